// Statistics, extreme value and maximum/minimum: the worked sequences, the reset edges and the
// running and moving statistics of 10,000 steps against numpy.
#include <cmath>

#include "blocks/static_logic/Statistics.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

// Rounds t / h to the nearest step index k, so drift in the summed times never shifts a sample to
// its neighbour; the sum of the three terms stays between -2.25 and 4.75, inside the amplitude of
// 5 that the tolerances below use.
long double TestSignal(long double t, long double h) {
  const long double k = std::nearbyint(t / h);
  return 3.0L * std::sin(0.37L * k) + 0.5L * std::cos(1.3L * k) + 1.25L;
}

TEST_F(StaticTest, StatisticsWorkedSequences) {
  // Each case gives the mode, the window in seconds, one input per step and the expected output
  // after run start and after each step; e.g. the moving mean over 0.3 at steps of 0.1 averages
  // three samples, so step 3 gives (2 + 3 + 4) / 3 = 3.
  struct { uint8_t mode; long double window; std::vector<long double> in, out; } cases[] = {
      {TStatistics::kMean, 1, {1, 2, 3}, {1, 1.5L, 2}},
      {TStatistics::kMovingMean, 0.3L, {1, 2, 3, 4, 5}, {1, 1.5L, 2, 3, 4}},
      {TStatistics::kMovingSum, 0.25L, {1, 2, 3, 4, 5}, {1, 3, 5, 7, 9}},  // N = 2 (2.5 to even)
      {TStatistics::kCounter, 1, {9, 9, 9, 9}, {1, 2, 3, 4}},
      {TStatistics::kStdDev, 1, {2, 2, 2}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    TMainForm form;
    form.Ui = &ui_;
    auto* b = new TStatistics(&form);
    b->Mode = c.mode;
    b->TimeWindow = c.window;
    const auto in = c.in;
    // Maps time t to index round(10 t), clamped to the last value, so at steps of 0.1 each step
    // reads the next value.
    auto* s = Add(form, new TSignal(&form, [in](long double t) {
      return in[std::min<size_t>(in.size() - 1, std::llround(static_cast<double>(t * 10)))];
    }));
    Wire(form, s, 1, b, 1);
    Add(form, b);
    ASSERT_TRUE(b->CanSimulate());
    InitAll(form);
    // The output right after InitAll is the first expected value, so `out` ends with one entry per
    // input value.
    std::vector<long double> out{b->Outputs[1]};
    for (size_t k = 1; k < in.size(); ++k) {
      StepAll(form, static_cast<int>(k));
      out.push_back(b->Outputs[1]);
    }
    for (size_t k = 0; k < out.size(); ++k)
      EXPECT_NEAR(static_cast<double>(out[k]), static_cast<double>(c.out[k]), 1e-15) << int(c.mode) << " " << k;
    form.Ui = nullptr;
  }
}

// An endless run takes one sample per step; past 2^31 samples the count and the statistics
// over all samples go on as before.
TEST_F(StaticTest, StatisticsOverAllSamplesGoOnPastTwoToThe31Samples) {
  // Setting the running state by hand stands in for 2^31 real steps, which no test could run.
  struct {
    uint8_t mode;
    long double out;  // after two more samples of the value 2
  } cases[] = {
      {TStatistics::kCounter, 2147483649.0L},
      {TStatistics::kMean, 2},
      {TStatistics::kMeanAbs, 2},
      {TStatistics::kStdDev, 0},
      {TStatistics::kRms, 2},
  };
  for (const auto& c : cases) {
    TMainForm form;
    auto* b = Add(form, new TStatistics(&form));
    auto* s = Add(form, new TSignal(&form, [](long double) { return 2; }));
    Wire(form, s, 1, b, 1);
    b->Mode = c.mode;
    s->Outputs[1] = 2;
    // The state after 2^31 - 1 samples of 2.
    b->Count = 2147483647;
    // Sum and SumSq agree with Count samples of 2, so the two further samples of 2 must keep mean
    // 2, RMS sqrt(4) = 2 and deviation 0, and the counter reaches 2^31 + 1.
    b->Sum = 2.0L * b->Count;
    b->SumSq = 4.0L * b->Count;
    // With the previous reset level already high, the two calls below see no rising edge on the
    // reset input and do not clear the sums.
    b->PrevReset = form.LogicHigh;
    for (int k = 1; k <= 2; ++k) b->Simulate(k, 1);
    EXPECT_EQ(b->Count, 2147483649LL) << int(c.mode);
    // Exact equality: 2 * (2^31 + 1) / (2^31 + 1) is exactly 2 in long double.
    EXPECT_EQ(b->Outputs[1], c.out) << int(c.mode);
  }
}

// The refusal box holds the block name, a colon and the text; the same window of 0.2 is accepted,
// and a mode over all samples accepts even a zero window.
TEST_F(StaticTest, WindowShorterThanTwoStepsRefusesTheRun) {
  TStatistics b(&form_);
  b.BlockName = "Stat";
  b.Mode = TStatistics::kMovingRms;
  b.TimeWindow = 0.15L;
  EXPECT_FALSE(b.CanSimulate());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, "Stat: #1538");
  EXPECT_EQ(ui_.Boxes()[0].Caption, "#1116");
  b.TimeWindow = 0.2L;
  EXPECT_TRUE(b.CanSimulate());
  b.Mode = TStatistics::kRms;
  b.TimeWindow = 0;
  EXPECT_TRUE(b.CanSimulate());
}

// The window's samples arrive one per step: only a window that the run can fill beyond what
// memory holds is refused, whatever its nominal length.
TEST_F(StaticTest, LongWindowIsRefusedOnlyWhenTheRunCanFillIt) {
  // At a step of 0.01 a window of 4e5 s spans 4e7 steps; an end time of 1 gives 101 samples (times
  // 0 to 1), so such a window is never filled and is accepted, however long.
  struct {
    const char* name;
    long double window, endTime;
    bool endless, accepted;
  } cases[] = {
      {"window of 4e7 steps, run of 101", 4e5L, 1, false, true},
      {"window of 1e22 steps, run of 101", 1e20L, 1, false, true},
      {"window of 4e7 steps, run of 1e8", 4e5L, 1e6L, false, false},
      {"window of 4e7 steps, endless run", 4e5L, 1, true, false},
      {"window of 1e6 steps, endless run", 1e4L, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStatistics b(&form_);
    b.BlockName = "Stat";
    b.Mode = TStatistics::kMovingMean;
    b.TimeWindow = c.window;
    form_.StepSize = 0.01L;
    form_.EndTime = c.endTime;
    form_.Endless = c.endless;
    // The fixture's box list grows across cases, so each case checks that only its own refusal
    // added exactly one box.
    const size_t boxes = ui_.Boxes().size();
    EXPECT_EQ(b.CanSimulate(), c.accepted);
    EXPECT_EQ(ui_.Boxes().size(), boxes + (c.accepted ? 0 : 1));
    if (!c.accepted) {
      // rfind with position 0 checks that the text starts with the block name.
      EXPECT_EQ(ui_.Boxes().back().Text.rfind("Stat: ", 0), 0u);
    }
  }
  form_.Endless = false;
}

TEST_F(StaticTest, StatisticsDialogIsNotShownDuringARunOnlyABeep) {
  TStatistics b(&form_);
  form_.Running = true;
  b.GetParameter();
  EXPECT_EQ(ui_.Beeps(), 1);
  form_.Running = false;
}

// The counter's reset rises at step 2 and restarts the count at 1; the extreme value's reset rises
// at step 4 and restarts the maximum from that step's input 2.
TEST_F(StaticTest, ResetEdgesOfStatisticsAndExtremeValue) {
  auto* st = new TStatistics(&form_);
  st->Mode = TStatistics::kCounter;
  auto* ex = new TExtrValue(&form_);
  Feed(st, 1, {0});
  // Reset low, low, rising edge at step 2, high, low, then held exactly at the threshold.
  Feed(st, 2, {0, 0, 5, 5, 0, 2.5L, 2.5L});
  Feed(ex, 1, {3, 1, 4, 0, 2, 9, 1});
  Feed(ex, 2, {0, 0, 0, 0, 5, 2.5L, 2.5L});
  Add(form_, st);
  Add(form_, ex);
  InitAll(form_);
  std::vector<long double> counts{st->Outputs[1]}, extremes{ex->Outputs[1]};
  for (int k = 1; k <= 6; ++k) {
    StepAll(form_, k);
    counts.push_back(st->Outputs[1]);
    extremes.push_back(ex->Outputs[1]);
  }
  EXPECT_EQ(counts, (std::vector<long double>{1, 2, 1, 2, 3, 1, 1}));
  EXPECT_EQ(extremes, (std::vector<long double>{3, 3, 4, 4, 2, 9, 9}));
}

// Outputs runs InitAll and one step for every block, so the max/min block is also run; its default
// mode gives the largest input 5, and mode 1 gives the smallest, 1.
TEST_F(StaticTest, MaximumOfMagnitudeStartsFromZeroAndMaxMinPicksTheExtreme) {
  auto* ex = new TExtrValue(&form_);
  ex->Mode = TExtrValue::kMaxAbs;
  Feed(ex, 1, {-2});
  auto* mm = new TMaxMin(&form_);
  mm->NumInputs = 3;
  Feed(mm, 1, {1});
  Feed(mm, 2, {5});
  Feed(mm, 3, {3});
  Add(form_, ex);
  Add(form_, mm);
  auto y = Outputs(ex, 1);
  EXPECT_EQ(y[0], 2.0L);
  EXPECT_EQ(mm->Outputs[1], 5.0L);
  mm->Mode = 1;
  mm->Simulate(0, 0.1L);
  EXPECT_EQ(mm->Outputs[1], 1.0L);
}

TEST_F(StaticTest, MaxMinRecordWithOneOrNoInputIsReadAndRuns) {
  // One input passes it on; none leaves input 1 unwired, which reads 0.
  for (const uint8_t n : {uint8_t{1}, uint8_t{0}}) {
    TMaxMin written(&form_);
    written.NumInputs = n;
    written.Mode = 1;
    TMaxMin read(&form_);
    form_.FileVersion = 300;
    // Each count is written to a record and read into a fresh block, which must take the same
    // count and mode.
    ASSERT_NO_THROW(ReadRecord(read, RecordOf(written))) << int(n);
    EXPECT_EQ(read.NumInputs, n);
    EXPECT_EQ(read.Mode, 1);
  }
  auto* mm = new TMaxMin(&form_);
  mm->NumInputs = 1;
  Feed(mm, 1, {-4});
  Add(form_, mm);
  // Index 1 is the output after the first step; a single input passes its -4 on unchanged.
  EXPECT_EQ(Outputs(mm, 1)[1], -4.0L);
}

// The table file holds, per table, a head line "S mode window count" (the window in steps) and
// then count lines "step value"; 25 tables are expected.
TEST_F(StaticTest, TenThousandStepsMatchNumpy) {
  const auto lines = TableLines("statistics.txt");
  ASSERT_FALSE(lines.empty());
  size_t at = 0, tables = 0;
  while (at < lines.size()) {
    const auto head = Words(lines[at++]);
    ASSERT_EQ(head[0], "S");
    const int mode = std::stoi(head[1]);
    const int window = std::stoi(head[2]);
    const int count = std::stoi(head[3]);
    TMainForm form;
    form.StepSize = 0.01L;
    auto* b = new TStatistics(&form);
    b->Mode = static_cast<uint8_t>(mode);
    b->TimeWindow = window * form.StepSize;
    // An end time of 100 at steps of 0.01 is the 10,000-step run.
    form.EndTime = 100;
    auto* s = Add(form, new TSignal(&form, [](long double t) { return TestSignal(t, 0.01L); }));
    Wire(form, s, 1, b, 1);
    Add(form, b);
    InitAll(form);
    int step = 0;
    for (int r = 0; r < count; ++r) {
      const auto w = Words(lines[at++]);
      const int k = std::stoi(w[0]);
      while (step < k) StepAll(form, ++step);
      const long double expected = Real(w[1]);
      // 1e-12 of the signal's amplitude (sums scale with the window).
      const double tol = 1e-12 * 5 * (mode == 5 || mode == 6 ? window * 5 : 1) * (mode == 7 ? 0 : 1);
      ASSERT_NEAR(static_cast<double>(b->Outputs[1]), static_cast<double>(expected), tol)
          << "mode " << mode << " window " << window << " step " << k;
    }
    ++tables;
  }
  EXPECT_EQ(tables, 25u);
}

// A window of 5 samples is full after step 4; the buffer's address taken then must stay the same
// through step 11, so later samples overwrite slots instead of growing the buffer.
TEST_F(StaticTest, WindowRingIsFilledOnceAndThenOverwrittenInPlace) {
  auto* b = new TStatistics(&form_);
  b->Mode = TStatistics::kMovingMean;
  b->TimeWindow = 0.5L;  // N = 5
  Feed(b, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Add(form_, b);
  form_.EndTime = 1.2L;
  InitAll(form_);
  const long double* storage = nullptr;
  for (int k = 1; k <= 11; ++k) {
    StepAll(form_, k);
    if (k == 4) storage = b->Samples.data();
  }
  EXPECT_EQ(b->Samples.size(), 5u);
  EXPECT_EQ(b->Samples.data(), storage);
  // At step 11 the clamped input is 12, so the ring holds 8 to 12.
  EXPECT_EQ(b->Outputs[1], 10.0L);  // mean of 8..12
}

}  // namespace
}  // namespace velix::blocks::test
