// A setting taken in a block's dialog during a run that gives the block direct feed-through: the
// run goes on in the order a run started now would take, so the block reads what its source gives
// in the same step, not what it gave a step earlier.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RunFixture.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/static_logic/FlipFlops.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

struct TRow {
  const char* Name;
  // The block under test with the setting that gives it a delay; the change the dialog takes.
  std::function<model::TBlock*(TMainForm&)> Make;
  std::function<void(model::TBlock&)> Change;
  long double (*Input)(long double t);
  long double (*Expected)(long double t);  // the output from the step after the change on
};

const TRow kRows[] = {
    {"lead-lag gets a numerator time constant",
     [](TMainForm& f) -> model::TBlock* {
       auto* b = Add(f, new TLeadLag(&f));
       b->K = 1, b->T1 = 0, b->T2 = 1;  // a pure lag
       return b;
     },
     [](model::TBlock& b) {
       auto& l = static_cast<TLeadLag&>(b);
       l.T1 = 1;  // equal time constants: the output is the input
       l.CalculateParameters();
     },
     [](long double t) { return t; }, [](long double t) { return t; }},
    {"RS flip-flop without run-time emulation",
     [](TMainForm& f) -> model::TBlock* { return Add(f, new TRSFlipFlop(&f)); },
     [](model::TBlock& b) { static_cast<TRSFlipFlop&>(b).RunTimeEmulation = false; },
     [](long double t) { return t >= 0.75L ? 5.0L : 0.0L; },
     [](long double t) { return t >= 0.75L ? 5.0L : 0.0L; }},
};

}  // namespace

// The block comes before its source in the list: the order built at the run's start, with the
// block's delay, steps it first.
TEST(DirectFeedThroughInARun, TheBlockFollowsItsSourceFromTheNextStep) {
  for (const TRow& row : kRows) {
    SCOPED_TRACE(row.Name);
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    SetRun(form, 0.1L, 12, 0);
    model::TBlock* block = row.Make(form);
    auto* src = Add(form, new TSignal(&form, row.Input));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, src, 1, block, 1);
    Wire(form, block, 1, probe, 1);
    ASSERT_TRUE(block->HasDelay());
    Add(form, new TAtTime(&form, 0.45L, [&] {
      row.Change(*block);
      block->ParametersChanged();  // as the base of every dialog's GetParameter does after OK
    }));
    ASSERT_TRUE(RunSystem(form, ui));
    EXPECT_FALSE(block->HasDelay());
    for (int k = 6; k <= 12; ++k) EXPECT_NEAR((*probe)[1][k], row.Expected(k * 0.1L), 1e-12L) << "step " << k;
  }
}
