// Counts and sums a generated controller grows over a run that does not end: the statistics'
// sample count and sums, the simulation time's step counter and the delays' step counters. A
// controller at 1 ms passes 2^31 steps after 25 days. Rows run the compiled controller from a
// state set near a type's limit through the structure (the count, the sums that go with it)
// and then on for many steps, and compare with the exact values: the statistics' integers as
// the library's rule forms them (sums of the samples and their squares, truncating divisions,
// the integer root), the time k h, and the delays' switching steps of a run from the start.
//
// | row                                  | format, h        | start                        | steps         |
// |--------------------------------------|------------------|------------------------------|---------------|
// | standard deviation of a constant 500 | 10.6 Modus 13    | from the start               | 10^5          |
// | mean, std. deviation, RMS, moving    | 24.8 Modus 1     | from the start; samples      | 100           |
// |   std. deviation (5 samples)         |                  | 2^22 - 1/256 and 3/4 of it   |               |
// | mean, std. deviation, RMS, counter   | 10.6 Modus 13,   | count 2^31 - 50; 2^63 - 1 -  | 100; 10^6     |
// |   (a cycle of three samples)         | 24.8 Modus 1     | 10^6 (10^8 in the full sweep)| (10^8), in    |
// |                                      |                  | with the sums of those       | 24.8 past     |
// |                                      |                  |                              | 2^63 - 1      |
// | simulation time                      | 24.8 Modus 1,    | counter 2^31 - 10, 2^62      | 20            |
// |                                      | double           |                              |               |
// | on-, off- and on-off delay           | 10.6 Modus 13,   | counters 2^31 - 10; 2^63 -   | 120           |
// |                                      | double           | 1000 (double: 2^40)          |               |
#include <cstdlib>
#include <limits>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/Timers.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

using i128 = __int128;

bool FullSweep() { return std::getenv("VELIX_SWEEP_FULL") != nullptr; }

// The statistics' integer rule on exact sums (what the library must give at any count): the
// mean sum/n, the variance (sum of squares - sum^2/n)/n, the root rounded down, all truncated.
struct TExactStats {
  i128 N = 0, Sum = 0, SumSq = 0;
  void Add(long long v, long long times = 1) { N += times, Sum += i128(v) * times, SumSq += i128(v) * v * times; }
  static long long Root(i128 v) {
    long long r = static_cast<long long>(std::sqrt(static_cast<long double>(v)));
    while (i128(r) * r > v) --r;
    while (i128(r + 1) * (r + 1) <= v) ++r;
    return r;
  }
  long long Mean() const { return static_cast<long long>(Sum / N); }
  // sum^2 / n would leave 128 bits near the count's end: from sum = q n + r it is q^2 n + 2 q r
  // + r^2 / n, whose first two terms are whole.
  long long Std() const {
    const i128 q = Sum / N, r = Sum % N;
    return Root((SumSq - (q * q * N + 2 * q * r + r * r / N)) / N);
  }
  long long Rms() const { return Root(SumSq / N); }
};

std::string Int128Text(i128 v) {
  const bool negative = v < 0;
  unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::string digits;
  do digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10))), m /= 10;
  while (m != 0);
  return (negative ? "-" : "") + digits;
}

// C text that sets a statistics structure's count and sums (the two words of each sum).
std::string SetStats(const std::string& v, const TExactStats& s) {
  const auto wide = [&](const std::string& member, i128 x) {
    const unsigned __int128 u = static_cast<unsigned __int128>(x);
    return v + "." + member + ".Lo=" + std::to_string(static_cast<unsigned long long>(u)) + "ULL;" + v + "." + member +
           ".Hi=" + Int128Text(static_cast<long long>(u >> 64)) + "LL;";
  };
  return v + ".Count=" + Int128Text(s.N) + "LL;" + wide("ISum", s.Sum) + wide("ISumSq", s.SumSq);
}

// A controller of statistics blocks fed by one input (a C expression of the step k in units of
// the format), run `steps` steps after `setup` (C text after the init call); prints each block's
// output at the steps `report` names.
struct TStatsRun {
  TEngineCompare C;
  std::vector<blocks::TStatistics*> Blocks;
  TStatsRun(int i, int f, int modus, long double h) : C(h, 0, 1) {
    C.SetFixedPoint(i, f, modus);
    C.Steps = 2;
  }
  blocks::TStatistics* Add(uint8_t mode, long double window = 1) {
    if (Blocks.empty()) x_ = C.Source([](int) { return 1.0L; }), r_ = C.Source([](int) { return 0.0L; });
    auto* b = C.Marked(new blocks::TStatistics(&C.Form), {x_, r_});
    b->Mode = mode, b->TimeWindow = window;
    b->BlockName = "S" + std::to_string(Blocks.size());
    Blocks.push_back(b);
    return b;
  }
  // Output o at each reported step.
  std::map<long long, std::vector<long long>> Run(const std::string& input, const std::string& setup, long long steps,
                                                  const std::vector<long long>& report, std::string& error) {
    error = C.RunEngine();
    if (!error.empty()) return {};
    // The sources' values at sample 0 name them: the data input 1, the reset input 0.
    std::string args;
    for (const auto& values : C.InputValues) args += std::string(args.empty() ? "" : ",") + (values(0) == 1 ? "x" : "0");
    for (size_t o = 0; o < C.Names.size(); ++o) args += ",&o[" + std::to_string(o) + "]";
    std::ostringstream d;
    d << "#include <stdio.h>\n#include \"ctrl.c\"\nint main(void)\n{\n  SVartyp o[" << C.Names.size() << "], x;\n"
      << "  long long k = 0;\n";
    char inv[64];
    std::snprintf(inv, sizeof inv, "%.10Lg", 1 / C.Form.StepSize);
    d << "  INVDELTAT=(SVartyp)(" << inv << "*(1<<FracPart));\n";
    d << "  x=(SVartyp)(" << input << ");\n  ctrlinitcontrol(" << args << ");\n  " << setup << "\n";
    d << "  for (k = 1; k <= " << steps << "LL; ++k)\n  {\n    x=(SVartyp)(" << input << ");\n    ctrlcontrol(" << args
      << ");\n    if (";
    for (size_t n = 0; n < report.size(); ++n) d << (n ? " || " : "") << "k == " << report[n] << "LL";
    d << ")\n    {\n      int j;\n      printf(\"%lld\", k);\n      for (j = 0; j < " << C.Names.size()
      << "; ++j) printf(\" %lld\", (long long)o[j]);\n      printf(\"\\n\");\n    }\n  }\n  ctrlfreecontrol();\n  return 0;\n}\n";
    const std::string driver = C.Dir / "long.c", exe = C.Dir / "long";
    std::ofstream(driver) << d.str();
    std::string log, out;
    if (!Compile(driver, exe, log, C.Dir.Path.string(), {"-I", C.Dir.Path.string(), "-O2"})) {
      error = "gcc: " + log;
      return {};
    }
    if (RunProgram({exe}, "", out, C.Dir.Path.string()) != 0) {
      error = "driver: " + out;
      return {};
    }
    std::map<long long, std::vector<long long>> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::istringstream row(line);
      long long k = 0, v = 0;
      row >> k;
      while (row >> v) rows[k].push_back(v);
    }
    return rows;
  }
  // The output of block b in a reported row.
  size_t Out(const blocks::TStatistics* b) const {
    for (size_t o = 0; o < C.Names.size(); ++o)
      if (C.OutputBlocks[o] == b->BlockName) return o;
    ADD_FAILURE() << "no output of " << b->BlockName;
    return 0;
  }

 private:
  model::TBlock *x_ = nullptr, *r_ = nullptr;
};

// The default fixed format's standard deviation of a constant: the sum of squares of 100,000
// samples of 500 (32000 units) is 1.0e14 units^2, its square 1.0e28 before the division: the
// 64-bit form turned 0 into 707 at sample 94,920.
TEST(LongRunCounters, StandardDeviationOfAConstantStaysZero) {
  TStatsRun r(10, 6, 13, 0.001L);
  auto* mean = r.Add(blocks::TStatistics::kMean);
  auto* deviation = r.Add(blocks::TStatistics::kStdDev);
  auto* rms = r.Add(blocks::TStatistics::kRms);
  std::string error;
  const auto rows = r.Run("500*One", "", 100000, {94919, 94921, 100000}, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [k, v] : rows) {
    EXPECT_EQ(v[r.Out(mean)], 32000) << "mean at " << k;
    EXPECT_EQ(v[r.Out(deviation)], 0) << "standard deviation at " << k;
    EXPECT_EQ(v[r.Out(rms)], 32000) << "effective value at " << k;
  }
}

// 32-bit samples: 2^22 - 1 in 24.8 is 2^30 - 256 units, its square near 2^60; eight of them
// left a 64-bit sum of squares.
TEST(LongRunCounters, SquaresOfThirtyTwoBitSamplesAreSummedExactly) {
  TStatsRun r(24, 8, 1, 0.01L);
  auto* mean = r.Add(blocks::TStatistics::kMean);
  auto* deviation = r.Add(blocks::TStatistics::kStdDev);
  auto* rms = r.Add(blocks::TStatistics::kRms);
  auto* moving = r.Add(blocks::TStatistics::kMovingStdDev, 0.05L);
  std::string error;
  // Samples alternate between the top of the range and 3/4 of it.
  const long long top = (1LL << 30) - 256, low = 3 * (1LL << 28);
  const auto rows = r.Run("(k % 2 == 0) ? 1073741568LL : 805306368LL", "", 100, {7, 8, 9, 99, 100}, error);
  ASSERT_EQ(error, "");
  TExactStats all, window;
  for (long long k = 0; k <= 100; ++k) {
    const long long v = k % 2 == 0 ? top : low;
    all.Add(v);
    if (const auto it = rows.find(k); it != rows.end()) {
      window = {};
      for (long long j = std::max(0LL, k - 4); j <= k; ++j) window.Add(j % 2 == 0 ? top : low);
      EXPECT_EQ(it->second[r.Out(mean)], all.Mean()) << "mean at " << k;
      EXPECT_EQ(it->second[r.Out(deviation)], all.Std()) << "standard deviation at " << k;
      EXPECT_EQ(it->second[r.Out(rms)], all.Rms()) << "effective value at " << k;
      EXPECT_EQ(it->second[r.Out(moving)], window.Std()) << "moving standard deviation at " << k;
    }
  }
  // The values themselves: the mean near 7/8 of the top, the deviation an eighth of it.
  EXPECT_NEAR(static_cast<double>(rows.at(100)[r.Out(deviation)]), 0.125 * top, 0.01 * top);
}

// Runs that start near the count's limit, with the sums the samples before would have left:
// the statistics of the whole run at the end, and after 2^63 - 1 samples the output held.
TEST(LongRunCounters, StatisticsNearTheCountsLimitGiveTheRunsValues) {
  const long long steps = FullSweep() ? 100000000LL : 1000000LL;
  struct TCase {
    int I, F, Modus;
    long long Start;
    long long Run;
  };
  const long long top = std::numeric_limits<long long>::max();
  for (const TCase& t : {TCase{10, 6, 13, (1LL << 31) - 50, 100}, TCase{10, 6, 13, top - steps, steps},
                         TCase{24, 8, 1, (1LL << 31) - 50, 100}, TCase{24, 8, 1, top - steps, steps + 10}}) {
    SCOPED_TRACE(std::to_string(t.I) + "." + std::to_string(t.F) + " from " + std::to_string(t.Start) + ", " +
                 std::to_string(t.Run) + " steps");
    TStatsRun r(t.I, t.F, t.Modus, 0.001L);
    auto* mean = r.Add(blocks::TStatistics::kMean);
    auto* deviation = r.Add(blocks::TStatistics::kStdDev);
    auto* rms = r.Add(blocks::TStatistics::kRms);
    auto* count = r.Add(blocks::TStatistics::kCounter);
    // A cycle of three samples (1, 2 and 6 in 10.6; in 24.8 near the top of its range).
    const long long unit = t.F == 6 ? 64 : 1LL << 27;
    const std::vector<long long> cycle = {1 * unit, 2 * unit, 6 * unit};
    const std::string input = "(k % 3 == 0 ? " + std::to_string(cycle[0]) + "LL : k % 3 == 1 ? " + std::to_string(cycle[1]) +
                              "LL : " + std::to_string(cycle[2]) + "LL)";
    // The state after Start samples (sample 0, the init call's, among them): whole cycles
    // starting with sample 0's value.
    TExactStats before;
    for (int j = 0; j < 3; ++j) before.Add(cycle[j], t.Start / 3 + (j < t.Start % 3 ? 1 : 0));
    std::string setup;
    for (auto* b : r.Blocks)
      if (b != count) setup += SetStats(r.C.StructOf(b), before);
    setup += r.C.StructOf(count) + ".Count=" + std::to_string(t.Start) + "LL;";
    std::string error;
    const long long last = t.Run;
    const auto rows = r.Run(input, setup, last, {1, last / 2, last}, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(rows.size(), 3u);
    TExactStats s = before;
    long long k = 0;
    for (const auto& [at, v] : rows) {
      // The driver's samples k + 1 .. at (sample j is cycle[j % 3]); none after 2^63 - 1.
      for (; k < at; ++k)
        if (s.N < top) s.Add(cycle[(k + 1) % 3]);
      const long long max = (1LL << (t.I + t.F - 1)) - 1;
      EXPECT_EQ(v[r.Out(mean)], s.Mean()) << "mean at " << at;
      EXPECT_EQ(v[r.Out(deviation)], s.Std()) << "standard deviation at " << at;
      EXPECT_EQ(v[r.Out(rms)], s.Rms()) << "effective value at " << at;
      // The counter in the format: held at the range's end with the range check (10.6, Modus 13),
      // the count times One beyond it in the C type without (held at the long long's end).
      const i128 counted = i128(t.Start) + at > top ? top : i128(t.Start) + at;
      const i128 units = counted * (1LL << t.F);
      const long long expected = t.Modus == 13 ? max : units > top ? top : static_cast<long long>(units);
      EXPECT_EQ(v[r.Out(count)], expected) << "counter at " << at;
    }
    // The mean and deviation of the cycle (3 and sqrt(14/3) in units of the cycle's unit).
    // (Truncated: 10.6 gives 191 units for 192.)
    EXPECT_NEAR(static_cast<double>(rows.at(last)[r.Out(mean)]), 3.0 * unit, std::max(1.0, 0.01 * unit));
    EXPECT_NEAR(static_cast<double>(rows.at(last)[r.Out(deviation)]), std::sqrt(14.0 / 3) * unit, std::max(1.0, 0.01 * unit));
  }
}

// The controller's time, counted from a step counter set near 2^31 and near 2^62: k h from the
// count, not a time that turns negative at 2^31.
TEST(LongRunCounters, SimulationTimeCountsOnPastTwoToThe31) {
  struct TCase {
    int I, F, Modus;  // 0: double
    long double H;
    long long Start;
  };
  for (const TCase& t : {TCase{24, 8, 1, 1.0L / 256, (1LL << 31) - 10}, TCase{0, 0, 0, 0.001L, (1LL << 31) - 10},
                         TCase{0, 0, 0, 0.001L, 1LL << 62}}) {
    SCOPED_TRACE(std::to_string(t.I) + "." + std::to_string(t.F) + " from " + std::to_string(t.Start));
    TEngineCompare c(t.H, 0, 1);
    if (t.I > 0) c.SetFixedPoint(t.I, t.F, t.Modus);
    auto* b = c.Marked(new blocks::TSimTime(&c.Form, 0, 0, false, -1), {});
    b->Mode = blocks::TSimTime::kTime;
    // Before the call of sample 1: that call reads count Start + 1 - 1.
    c.DriverHooks[1] = c.StructOf(b) + ".Counter=" + std::to_string(t.Start) + "LL;";
    ASSERT_EQ(c.Run(), "");
    ASSERT_EQ(c.Compiled.size(), 1u);
    for (int k = 1; k <= c.Steps; ++k) {
      const long double expected = static_cast<long double>(t.Start + k - 1) * (t.I > 0 ? t.H : static_cast<double>(t.H));
      EXPECT_NEAR(c.Compiled[0][k], expected, t.I > 0 ? 0 : 4e-16L * expected) << "sample " << k;
    }
  }
}

// The delays count their steps: from a counter set near 2^31 or near 2^63 each switches at the
// step it switches at from the start (the engine's run).
TEST(LongRunCounters, DelaysSwitchOnTimeFromALargeCount) {
  // Floating point compares the steps' times in long double, which resolves a step of 10 ms up
  // to about 2^50 steps; fixed point compares counts, up to the count's end.
  for (const bool fixed : {true, false})
    for (const long long start : {(1LL << 31) - 10, fixed ? std::numeric_limits<long long>::max() - 1000 : 1LL << 40}) {
      SCOPED_TRACE(std::string(fixed ? "10.6" : "double") + " from " + std::to_string(start));
      TEngineCompare c(0.01L, 0, 1);
      c.Steps = 120;
      blocks::test::SetRun(c.Form, 0.01L, c.Steps, 0);
      if (fixed) c.SetFixedPoint(10, 6, 13);
      // High from step 5 to step 60 and from step 100 on.
      model::TBlock* u = c.Source([](int k) { return (k >= 5 && k < 60) || k >= 100 ? 5.0L : 0.0L; });
      auto* on = c.Marked(new blocks::TOnDelay(&c.Form), {u});
      auto* off = c.Marked(new blocks::TOffDelay(&c.Form), {u});
      auto* both = c.Marked(new blocks::TOnOffDelay(&c.Form), {u});
      // Times off the steps' grid (17/64 s is 26.5625 steps): no tie for the sums to decide.
      on->T1 = 17.0L / 64, off->T1 = 9.0L / 64, both->T1 = 17.0L / 64, both->T2 = 9.0L / 64;
      std::string hook;
      for (model::TBlock* b : std::initializer_list<model::TBlock*>{on, off, both})
        hook += c.StructOf(b) + ".Counter=" + std::to_string(start) + "LL;";
      c.DriverHooks[1] = hook;
      ASSERT_EQ(c.Run(), "");
      ASSERT_EQ(c.Compiled.size(), 3u);
      for (size_t o = 0; o < 3; ++o) {
        EXPECT_EQ(c.Compiled[o], c.Engine[o]) << c.Names[o];
        // The engine's series switches (the on-delay at 5 + 27).
        EXPECT_NE(std::find(c.Engine[o].begin(), c.Engine[o].end(), 5.0L), c.Engine[o].end()) << c.Names[o];
      }
      EXPECT_EQ(c.Engine[0][31], 0);
      EXPECT_EQ(c.Engine[0][32], 5);
    }
}

}  // namespace
}  // namespace velix::codegen::test
