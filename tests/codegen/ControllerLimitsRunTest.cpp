// What the generated controller does where the simulated block would end the run: no memory for
// a ring, a delay input beyond the longest delay or not a number, a statistics window longer
// than a run may keep. The controller cannot stop: it says so on stderr once and goes on with a
// defined output; the window the generator can see is refused at generation.
#include <string>
#include <vector>

#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/VarDelay.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// Allocations of the controller above `kx_fail_above` bytes fail (the driver's hooks set it).
const char* const kFailingAllocations =
    "static size_t kx_fail_above = (size_t)-1;\n"
    "void *__real_malloc(size_t n);\nvoid *__real_calloc(size_t n, size_t size);\n"
    "void *__wrap_malloc(size_t n) { return n > kx_fail_above ? 0 : __real_malloc(n); }\n"
    "void *__wrap_calloc(size_t n, size_t size) { return n * size > kx_fail_above ? 0 : __real_calloc(n, size); }\n";
const std::vector<std::string> kWrapAllocations = {"-Wl,--wrap=malloc,--wrap=calloc"};

long double Input(int k) { return 1 + 0.5L * k; }

size_t CountOf(const std::vector<std::string>& lines, const std::string& piece) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.find(piece) != std::string::npos;
  return n;
}

// A variable delay whose delay input the controller alone sees (the engine's block reads an open
// input as 0) next to a twin delayed by a constant 0.3 s (3 steps at h = 0.1): where the first
// cannot take its new delay it keeps the 3 steps it has, so both give the same output.
struct TDelayCase {
  const char* Name;
  long double (*Delay)(int k);
  int FailFrom;  // the step from which allocations above FailAbove bytes fail (-1: never)
  long FailAbove;
  std::vector<const char*> Said;  // each said exactly once
};

TEST(VariableDelayLimits, KeepsTheDelayItHasAndSaysWhy) {
  const TDelayCase cases[] = {
      {"no memory to grow the ring", [](int k) { return k < 6 ? 0.3L : 0.9L; }, 5, 0,
       {"variable dead time: no memory for a delay of 9 steps"}},
      {"no memory to shrink the ring", [](int k) { return k < 6 ? 0.3L : 0.2L; }, 5, 0,
       {"variable dead time: no memory for a delay of 2 steps"}},
      {"delay not a number", [](int k) { return k < 6 ? 0.3L : NAN; }, -1, 0,
       {"variable dead time: the delay input is not a number, the delay stays 3 steps"}},
      {"delay beyond 10^7 steps, held there (no memory for that ring)",
       [](int k) { return k < 6 ? 0.3L : k < 12 ? 1e9L : 0.3L; }, 0, 1 << 20,
       {"variable dead time: a delay of more than 10000000 steps is held at that length",
        "variable dead time: no memory for a delay of 10000000 steps"}},
  };
  for (const TDelayCase& t : cases) {
    TEngineCompare c(0.1L, 0, 1);
    model::TBlock* u = c.Source(Input);
    auto* open = c.Marked(new blocks::TVarDelay(&c.Form), {u, nullptr});
    c.OpenInput(open, 2, t.Delay);
    auto* twin = c.Marked(new blocks::TVarDelay(&c.Form), {u, c.Source([](int) { return 0.3L; })});
    for (auto* d : {open, twin}) d->K = 2, d->y0 = 0.5L;
    c.Optimisation = "";
    c.DriverPrelude = kFailingAllocations;
    if (t.FailFrom >= 0) c.DriverHooks[t.FailFrom] = "kx_fail_above = " + std::to_string(t.FailAbove) + ";";
    const std::string error = c.Run(kWrapAllocations);
    ASSERT_EQ(error, "") << t.Name << ": " << error;
    ASSERT_EQ(c.Compiled.size(), 2u);
    for (size_t k = 0; k < c.Compiled[0].size(); ++k)
      EXPECT_EQ(c.Compiled[0][k], c.Compiled[1][k]) << t.Name << " k=" << k;
    EXPECT_EQ(c.Compiled[1][8], 2 * Input(5)) << t.Name << ": the twin is delayed by 3 steps";
    for (const char* said : t.Said) EXPECT_EQ(CountOf(c.Messages, said), 1u) << t.Name << ": " << said;
    EXPECT_EQ(c.Messages.size(), t.Said.size()) << t.Name;
  }
}

// Without memory for the first ring the output is K y0 from the first step on, as the history
// gives it before the input reaches its end, and it is said once (in both number formats).
TEST(VariableDelayLimits, NoFirstRingGivesKTimesY0) {
  for (const bool fixed : {false, true}) {
    TEngineCompare c(0.125L, 0, 1);
    if (fixed) c.SetFixedPoint(20, 12);
    model::TBlock* u = c.Source(Input);
    auto* d = c.Marked(new blocks::TVarDelay(&c.Form), {u, c.Source([](int) { return 0.5L; })});
    d->K = 2, d->y0 = 0.75L;
    c.Optimisation = "";
    c.DriverPrelude = kFailingAllocations;
    c.DriverHooks[0] = "kx_fail_above = 0;";
    const std::string error = c.Run(kWrapAllocations);
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Compiled.size(), 1u);
    EXPECT_EQ(c.Compiled[0][0], 0.75L) << "fixed " << fixed;
    for (size_t k = 1; k < c.Compiled[0].size(); ++k) EXPECT_EQ(c.Compiled[0][k], 1.5L) << "fixed " << fixed << " k=" << k;
    EXPECT_EQ(c.Messages, std::vector<std::string>{"variable dead time: no memory for a delay of 4 steps"}) << "fixed " << fixed;
  }
}

// Fixed point: a delay input of more than 10^7 + 1/2 steps is held at 10^7 and said (there is no
// "not a number" in integers); 10^7 + 0.49 steps round to 10^7, unsaid. Either ring is too big
// for the allocations the test lets through.
TEST(VariableDelayLimits, FixedPointHoldsAnOverlongDelay) {
  for (const auto& [delay, said] : {std::pair{1e5L + 21.0L / 4096, true}, std::pair{1e5L + 20.0L / 4096, false}}) {
    TEngineCompare c(0.01L, 0, 1);
    c.SetFixedPoint(20, 12);
    model::TBlock* u = c.Source(Input);
    auto* d = c.Marked(new blocks::TVarDelay(&c.Form), {u, nullptr});
    const long double tt = delay;
    c.OpenInput(d, 2, [tt](int) { return tt; });
    d->K = 1, d->y0 = 0.5L;
    c.Optimisation = "";
    c.DriverPrelude = kFailingAllocations;
    c.DriverHooks[0] = "kx_fail_above = 1 << 20;";
    const std::string error = c.Run(kWrapAllocations);
    ASSERT_EQ(error, "") << error;
    EXPECT_EQ(CountOf(c.Messages, "is held at that length"), said ? 1u : 0u) << static_cast<double>(delay);
    EXPECT_EQ(CountOf(c.Messages, "no memory for a delay of 10000000 steps"), 1u) << static_cast<double>(delay);
  }
}

// A moving window whose samples cannot be had never fills: every sample since the start counts,
// which over a run shorter than the window is what the block gives; said once per block.
TEST(StatisticsLimits, NoMemoryForTheWindowCountsEverySample) {
  for (const bool fixed : {false, true}) {
    TEngineCompare c(0.25L, 0, 1);
    if (fixed) c.SetFixedPoint(20, 12);
    model::TBlock* x = c.Source([](int k) { return 0.5L * k - 2; });
    model::TBlock* r = c.Source([](int) { return 0.0L; });
    for (const uint8_t mode : {blocks::TStatistics::kMovingMean, blocks::TStatistics::kMovingStdDev,
                               blocks::TStatistics::kMovingSum, blocks::TStatistics::kMovingSumSq,
                               blocks::TStatistics::kMovingRms}) {
      auto* st = c.Marked(new blocks::TStatistics(&c.Form), {x, r});
      st->Mode = mode, st->TimeWindow = 25;  // 100 samples, more than the run's 21
    }
    c.Optimisation = "";
    c.DriverPrelude = kFailingAllocations;
    c.DriverHooks[0] = "kx_fail_above = 0;";
    const std::string error = c.Run(kWrapAllocations);
    ASSERT_EQ(error, "") << error;
    c.ExpectClose(fixed ? 1e-3L : 1e-12L, fixed ? "fixed point" : "floating point");
    EXPECT_EQ(CountOf(c.Messages, "statistics: no memory for a window of 100 steps"), 5u) << (fixed ? "fixed" : "floating");
    EXPECT_EQ(c.Messages.size(), 5u);
  }
}

// The controller runs without end and so fills its window: one of more than 2^25 samples is
// refused at generation, naming the block; the bound itself and functions without a window pass.
TEST(StatisticsLimits, GeneratorRefusesAWindowTooLongToKeep) {
  constexpr long double h = 1.0L / 1024, limit = blocks::TStatistics::kMaxWindowSamples;  // windows fit 20.12
  struct TRow {
    uint8_t Mode;
    long double Samples;
    bool Refused;
  };
  for (const TRow& row : {TRow{blocks::TStatistics::kMovingMean, limit, false},
                          TRow{blocks::TStatistics::kMovingMean, limit + 1, true},
                          TRow{blocks::TStatistics::kMovingRms, 2 * limit, true},
                          TRow{blocks::TStatistics::kMean, 2 * limit, false}}) {
    for (const bool fixed : {false, true}) {
      TEngineCompare c(h, 0, 1);
      if (fixed) c.SetFixedPoint(20, 12);
      auto* st = c.Marked(new blocks::TStatistics(&c.Form), {c.Source(Input), nullptr});
      st->Mode = row.Mode, st->TimeWindow = row.Samples * h, st->BlockName = "Window";
      std::string text;
      const int result = c.Generate(text);
      const std::string what = std::to_string(row.Mode) + " " + std::to_string(static_cast<double>(row.Samples)) +
                               (fixed ? " fixed" : " floating");
      if (!row.Refused) {
        EXPECT_EQ(result, 0) << what << ": " << text;
        continue;
      }
      EXPECT_EQ(result, 29) << what;
      EXPECT_NE(text.find("Window"), std::string::npos) << what << ": " << text;
      EXPECT_NE(text.find("Das Zeitfenster umfasst mehr als 33554432 Schritte."), std::string::npos) << what << ": " << text;
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test
