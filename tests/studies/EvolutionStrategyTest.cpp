// The generation loop on goal functions whose minimum is known, and the run properties: equal
// runs for one seed, the first individual at the start values, duplicate slots evaluated once,
// the QMin stop, diversity control and the stop flag.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "studies/EvolutionStrategy.h"
#include "studies/OptProtocol.h"

namespace velix::studies {
namespace {

float Sphere(const TParArray<float>& x, int32_t n) {
  double q = 0;
  for (int32_t k = 1; k <= n; ++k) q += static_cast<double>(x[k]) * x[k];
  return static_cast<float>(q);
}

float Rosenbrock(const TParArray<float>& x) {
  const double a = 1 - x[1], b = x[2] - static_cast<double>(x[1]) * x[1];
  return static_cast<float>(a * a + 100 * b * b);
}

class TRecorder : public TOptObserver {
 public:
  std::string Protocol;
  std::vector<int32_t> Variants;
  std::vector<int32_t> SelectedCopies;
  int32_t StopAfterStatus = -1;  // the stop flag rises after this many status texts
  int32_t Statuses = 0;
  size_t StopAfterGenerations = SIZE_MAX;  // the stop flag rises after this many generations
  void Status(const std::string&) override { ++Statuses; }
  void GenerationEnd(const TOptState& s) override {
    Protocol += ProtocolEntry(s);
    Variants.push_back(s.Variant);
    int32_t copies = 0;
    for (int32_t i = 1; i <= s.Set.nInd; ++i) copies += s.Offspring[1][i].Pending;
    SelectedCopies.push_back(copies);
  }
  bool StopRequested() override {
    return (StopAfterStatus >= 0 && Statuses > StopAfterStatus) || Variants.size() >= StopAfterGenerations;
  }
};

struct TRun {
  TOptState State;
  TRecorder Recorder;
  std::vector<TParArray<float>> Calls;
  bool Completed = false;
};

TRun Optimise(const TEsSettings& s, std::vector<float> start, std::vector<float> step, float bound,
              std::function<float(const TParArray<float>&)> goal, int32_t stopAfter = -1,
              size_t stopAfterGenerations = SIZE_MAX) {
  TRun run;
  run.Recorder.StopAfterGenerations = stopAfterGenerations;
  const size_t n = start.size();
  run.State.Init(s, start, step, std::vector<float>(n, -bound), std::vector<float>(n, bound));
  run.Recorder.StopAfterStatus = stopAfter;
  TEvolutionStrategy es(run.State, [&](const TParArray<float>& x) {
    run.Calls.push_back(x);
    return goal(x);
  }, run.Recorder);
  run.Completed = es.Run();
  return run;
}

TEST(EvolutionStrategy, SphereConvergesToTheOrigin) {
  for (int32_t n : {2, 5}) {
    TEsSettings s;
    s.nGen = 500;
    TRun run = Optimise(s, std::vector<float>(n, 3.0f), std::vector<float>(n, 0.3f), 10,
                        [n](const TParArray<float>& x) { return Sphere(x, n); });
    ASSERT_TRUE(run.Completed);
    EXPECT_LT(run.State.BestQ, 1e-4f) << "n " << n;
    for (int32_t k = 1; k <= n; ++k) EXPECT_NEAR(run.State.BestX[k], 0.0f, 1e-2f);
    EXPECT_EQ(run.State.nEval, static_cast<int32_t>(run.Calls.size()));
  }
}

TEST(EvolutionStrategy, RosenbrockApproachesItsValley) {
  TEsSettings s;
  s.nGen = 500;
  TRun run = Optimise(s, {-1.2f, 1.0f}, {0.12f, 0.1f}, 5, Rosenbrock);
  // The banana valley slows every strategy down: the run must get well below the start value
  // (24.2) toward the minimum 0 at (1, 1).
  EXPECT_LT(run.State.BestQ, 0.1f);
}

TEST(EvolutionStrategy, SameSeedGivesTheSameProtocolAndAnotherSeedDoesNot) {
  TEsSettings s;
  s.nGen = 60;
  auto goal = [](const TParArray<float>& x) { return Sphere(x, 3); };
  TRun a = Optimise(s, {1, 2, 3}, {0.1f, 0.2f, 0.3f}, 10, goal);
  TRun b = Optimise(s, {1, 2, 3}, {0.1f, 0.2f, 0.3f}, 10, goal);
  s.Seed = 777;
  TRun c = Optimise(s, {1, 2, 3}, {0.1f, 0.2f, 0.3f}, 10, goal);
  EXPECT_FALSE(a.Recorder.Protocol.empty());
  EXPECT_EQ(a.Recorder.Protocol, b.Recorder.Protocol);
  EXPECT_NE(a.Recorder.Protocol, c.Recorder.Protocol);
}

TEST(EvolutionStrategy, FirstIndividualIsEvaluatedAtTheStartValues) {
  TEsSettings s;
  s.nGen = 1;
  TRun run = Optimise(s, {1.25f, -0.5f}, {0.1f, 0.1f}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); });
  ASSERT_FALSE(run.Calls.empty());
  EXPECT_EQ(run.Calls[0][1], 1.25f);
  EXPECT_EQ(run.Calls[0][2], -0.5f);
}

// The loop runs while Gen < nGen: a generation limit of 0 or below (a hand-edited system file)
// ends the run after the initial population instead of looping until the stop flag.
TEST(EvolutionStrategy, GenerationLimitAtOrBelowZeroRunsNoGeneration) {
  for (const int32_t nGen : {0, -5}) {
    TEsSettings s;
    s.nGen = nGen;
    s.nInd = 4;
    TRun run = Optimise(s, {1, 2}, {0.1f, 0.1f}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); },
                        -1, /*stopAfterGenerations=*/3);
    EXPECT_TRUE(run.Completed) << nGen;
    EXPECT_EQ(run.State.Gen, 0) << nGen;
  }
}

// Equal slots cost one run, yet the call counter and the protocol's "Aufrufe bis Minimum"
// count every slot of the initial population.
TEST(EvolutionStrategy, EqualConsecutiveSlotsCostOneRun) {
  TEsSettings s;
  s.nGen = 1;
  s.QMin = 100;  // no generation: only the initial population is evaluated
  // Step 0: every normally distributed slot equals the start values.
  TRun run = Optimise(s, {1, 1}, {0, 0}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); });
  EXPECT_EQ(run.Calls.size(), 1u);
  EXPECT_EQ(run.State.Gen, 0);
  EXPECT_EQ(run.State.nEval, s.nInd);
  EXPECT_EQ(run.State.nEvalAtBest, s.nInd);
  EXPECT_NE(ProtocolEntry(run.State).find("Aufrufe bis Minimum: " + rtl::Format("%5d", {s.nInd})), std::string::npos);
}

TEST(EvolutionStrategy, QMinStopsAfterTheGenerationThatReachedIt) {
  TEsSettings s;
  s.nGen = 500;
  s.QMin = 0.01f;
  TRun run = Optimise(s, {3, 3}, {0.3f, 0.3f}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); });
  EXPECT_LE(run.State.BestQ, 0.01f);
  EXPECT_LT(run.State.Gen, 500);
  // The generation before the last had not reached it yet.
  EXPECT_EQ(run.Recorder.Variants.size(), static_cast<size_t>(run.State.Gen));
}

TEST(EvolutionStrategy, FullTargetDiversityRunsParentReplacementWithoutSelection) {
  TEsSettings s;
  s.nGen = 30;
  s.Sollvielfalt = 1;
  // Niching would switch to variant 0 while the best individual is a niche centre.
  s.nNisch = 0;
  TRun run = Optimise(s, {2, 2}, {0.3f, 0.3f}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); });
  ASSERT_EQ(run.Recorder.Variants.size(), 30u);
  for (size_t g = 0; g < 30; ++g) {
    EXPECT_EQ(run.Recorder.Variants[g], 1) << g + 1;
    if (g >= 1) {
      EXPECT_EQ(run.Recorder.SelectedCopies[g], 0) << g + 1;
    }
  }
}

TEST(EvolutionStrategy, StopDuringTheInitialPopulationEndsTheRun) {
  TEsSettings s;
  TRun run = Optimise(s, {2, 2}, {0.3f, 0.3f}, 10, [](const TParArray<float>& x) { return Sphere(x, 2); }, 3);
  EXPECT_FALSE(run.Completed);
  EXPECT_EQ(run.Calls.size(), 3u);
  EXPECT_EQ(run.State.Gen, 0);
}

// A converged population (every run failed: one Q for all) runs nMut + 2 x (nMut div 2 + 1)
// mutation series a generation. A system file may hold any nMut: from 2^30 on that count leaves
// 32 bits, and a wrapped count would mutate nothing. Here a fault after a few evaluations ends
// the generation's mutation phase, as a fault ends any phase.
TEST(EvolutionStrategy, ConvergedPopulationMutatesForAnyStoredCount) {
  constexpr int64_t kCut = 40;
  const struct {
    int32_t nMut;
    int64_t Least, Most;  // evaluations in the generation
  } cases[] = {
      {1, 3, 9},  // 3 series of up to 3 attempts
      {1073741823, kCut, kCut},
      {1073741824, kCut, kCut},
      {2000000000, kCut, kCut},
      {INT32_MAX, kCut, kCut},
      {-1073741825, 0, 0},  // no series, no selections
      {INT32_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nMut);
    struct TCounter : TOptObserver {
      bool InGeneration = false;
      int64_t Evaluations = 0;
      void GenerationStart(const TOptState&) override { InGeneration = true; }
    } observer;
    TEsSettings s;
    s.nInd = 4;
    s.nMut = c.nMut;
    s.nGen = 1;
    TOptState state;
    state.Init(s, {1, 2}, {0.1f, 0.1f}, {-10, -10}, {10, 10});
    TEvolutionStrategy es(state, [&observer](const TParArray<float>&) {
      if (observer.InGeneration && ++observer.Evaluations >= kCut) throw std::runtime_error("cut");
      return kFailedRunQ;
    }, observer);
    ASSERT_TRUE(es.Run());
    EXPECT_TRUE(state.Converged);
    EXPECT_EQ(state.Gen, 1);
    EXPECT_GE(observer.Evaluations, c.Least);
    EXPECT_LE(observer.Evaluations, c.Most);
  }
}

TEST(EvolutionStrategy, FailedRunValueHasTheExpectedBits) {
  EXPECT_EQ(std::bit_cast<uint32_t>(kFailedRunQ), 0x7F7FC99Eu);
}

TEST(OptProtocol, EntryLayout) {
  TOptState s;
  s.n = 2;
  s.Gen = 20;
  s.nEvalAtBest = 345;
  s.BestQ = 0.5f;
  s.BestX[1] = 2, s.BestX[2] = -0.25f;
  EXPECT_EQ(ProtocolEntry(s),
            "Generation:  20\r\nAufrufe bis Minimum:   345\r\nGüteindex Q =:  5.000E-0001\r\n"
            "Parameter:   2.000E+0000   -2.500E-0001   \r\n" + std::string(42, '-') + "\r\n");
  rtl::TTextWriter w;
  WriteProtocolEntry(w, s, 10);
  s.Gen = 25;
  WriteProtocolEntry(w, s, 10);
  EXPECT_EQ(w.Bytes().find("Generation:  25"), std::string::npos);
  EXPECT_NE(w.Bytes().find("Generation:  20"), std::string::npos);
}

// An interval read from a system file may be negative: its multiples are those of its magnitude,
// so nOut -10 over 25 generations writes the entries of 10 and 20; 0 writes none.
TEST(OptProtocol, EntriesAtTheMultiplesOfTheInterval) {
  struct TCase {
    int32_t nOut;
    std::string gens;  // generations with an entry among 1..25
  };
  const TCase cases[] = {{10, " 10 20"}, {-10, " 10 20"}, {7, " 7 14 21"}, {-7, " 7 14 21"}, {0, ""},
                         {1, " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25"},
                         {-1, " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25"},
                         {INT32_MIN, ""}};
  for (const TCase& c : cases) {
    rtl::TTextWriter w;
    std::string gens;
    TOptState s;
    s.n = 1;
    for (s.Gen = 1; s.Gen <= 25; ++s.Gen) {
      const size_t before = w.Bytes().size();
      WriteProtocolEntry(w, s, c.nOut);
      if (w.Bytes().size() != before) gens += " " + std::to_string(s.Gen);
    }
    EXPECT_EQ(gens, c.gens) << c.nOut;
  }
}

}  // namespace
}  // namespace velix::studies
