// Every way a run can end, each mapped to the exit status the README gives a program that ends
// after its run: 0 ended normally or stopped, 1 refused or nothing to run, 2 ended on an error.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "shell/CalculateSimulation.h"
#include "shell/RunOutcome.h"
#include "tests/shell/RunFixture.h"

namespace velix::shell::test {
namespace {

// Runs the bench's system to its end as a runner does: a fault that comes out of the run ends
// it too. The exit status of that end.
int StatusOfRun(TRunBench& bench) {
  bool started = false, faulted = false;
  try {
    started = bench.Run.RunToEnd();
  } catch (const std::exception&) {
    faulted = true;
  }
  return ExitStatusOf(ClassifyRunEnd(bench.Form, started, faulted || bench.Run.AbortedInStartPass()));
}

// A block that does `act` once the run's time reaches 0.5.
void AtHalfTime(TRunBench& b, std::function<void(TTestBlock&)> act) {
  b.Add("A")->OnSimulate = [act](TTestBlock& block, long double t) {
    if (t >= 0.5L) act(block);
  };
}

TEST(RunOutcome, EveryEndHasTheStatusOfTheReadme) {
  struct TCase {
    const char* Name;
    std::function<void(TRunBench&)> Setup;
    int Status;
  };
  const TCase cases[] = {
      {"ran to its end", [](TRunBench& b) { b.Add("A"); }, 0},
      {"stopped by the stop command (menu, panel, socket)",
       [](TRunBench& b) { AtHalfTime(b, [&b](TTestBlock&) { b.Run.Stopp1Click(); }); }, 0},
      {"refused by the run checks: an algebraic loop",
       [](TRunBench& b) {
         auto* a = b.Add("A");
         TRunBench::Wire(a, a);
       },
       1},
      {"refused by a block's CanSimulate", [](TRunBench& b) { b.Add("A")->Refuse = true; }, 1},
      {"nothing to run: more steps than a run can count",
       [](TRunBench& b) {
         b.Add("A");
         b.Form.EndTime = 1e12L;
       },
       1},
      {"ended by a block's own fault",
       [](TRunBench& b) {
         AtHalfTime(b, [](TTestBlock& block) {
           throw ESimulationFault(block, "Die Totzeit am Eingang Tt braucht mehr als 10^7 Schritte.");
         });
       },
       2},
      {"a block's fault before the first step",
       [](TRunBench& b) { b.Add("A")->OnInit = [](TTestBlock&) { throw std::runtime_error("kaputt"); }; }, 2},
      {"a block's abort in the start pass (a formula error answered Yes at t = 0)",
       [](TRunBench& b) { b.Add("A")->OnInit = [&b](TTestBlock&) { b.Form.AbortRequested = true; }; }, 2},
      {"ended by a block's abort request",
       [](TRunBench& b) { AtHalfTime(b, [&b](TTestBlock&) { b.Form.AbortRequested = true; }); }, 2},
      {"ended by the range check",
       [](TRunBench& b) { AtHalfTime(b, [](TTestBlock& block) { block.Outputs[1] = 1e30L; }); }, 2},
      {"ended by real time lost",
       [](TRunBench& b) {
         b.Form.RealTime = true;
         b.Form.TolerateLateness = false;
         AtHalfTime(b, [&b](TTestBlock&) { b.Clock.Advance(b.Clock.Frequency()); });  // ten steps late
       },
       2},
      {"real time lost with lateness tolerated",
       [](TRunBench& b) {
         b.Form.RealTime = true;
         b.Form.TolerateLateness = true;
         AtHalfTime(b, [&b](TTestBlock&) { b.Clock.Advance(b.Clock.Frequency()); });
       },
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRunBench bench;
    bench.Form.StepSize = 0.1L;
    bench.Form.EndTime = 1;
    bench.Form.RealTime = false;
    c.Setup(bench);
    EXPECT_EQ(StatusOfRun(bench), c.Status);
    EXPECT_FALSE(bench.Form.Running);
  }
}

}  // namespace
}  // namespace velix::shell::test
