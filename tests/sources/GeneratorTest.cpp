// The signal generator against reference tables (tools/make_source_tables.py,
// tools/make_noise_table.py): sine and pulse at sample times, the noise sequence of the
// process-wide random generator and its uniformity, the formula signal and its stop question,
// the pulse-period refusal, the jump at zero, the symbols and the preview.
#include <cmath>
#include <fstream>

#include "SourcesFixture.h"
#include "blocks/sources_dynamic/Generator.h"
#include "foundation/FormulaCode.h"
#include "foundation/FormulaErrors.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

long double OutputAt(TGenerator& g, long double t) {
  g.Simulate(t, 0.01L);
  return g.Outputs[1];
}

}  // namespace

TEST(Generator, SineMatchesTheClosedFormWithPhaseDelayAndOffset) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kSine;
  const auto rows = ReadTable("generator_sine.csv");
  ASSERT_EQ(rows.size(), 120u);
  for (const auto& r : rows) {
    g->Amplitude = Num(r[0]);
    g->Offset = Num(r[1]);
    g->Omega = Num(r[2]);
    g->Phase = Num(r[3]);
    g->TDelay = Num(r[4]);
    EXPECT_NEAR(OutputAt(*g, Num(r[5])), Num(r[6]), 1e-13L) << "t = " << r[5] << " phase " << r[3];
  }
}

TEST(Generator, PulseMatchesTheReferenceIncludingRampsDelayAndATinyPeriod) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  const auto rows = ReadTable("generator_pulse.csv");
  ASSERT_EQ(rows.size(), 560u);
  for (const auto& r : rows) {
    g->Amplitude = Num(r[0]);
    g->Offset = Num(r[1]);
    g->TWidth = Num(r[2]);
    g->TPeriod = Num(r[3]);
    g->TRise = Num(r[4]);
    g->TFall = Num(r[5]);
    g->TDelay = Num(r[6]);
    // The tiny period (2^-20) at t = 1e6 means about 1e12 periods: the reduction must not
    // depend on their number.
    EXPECT_NEAR(OutputAt(*g, Num(r[7])), Num(r[8]), 1e-12L) << "t = " << r[7] << " TP " << r[3];
  }
}

TEST(Generator, DefaultIsAUnitStepAndJumpAtZeroStartsAtZero) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  f.Form.StepSize = 0.5L;
  g->InitSimulation();
  EXPECT_EQ(g->Outputs[1], 1.0L);
  g->JumpAtZero = true;
  std::vector<long double> seen;
  RunSteps(f.Form, {g}, 3, [&](int, long double) { seen.push_back(g->Outputs[1]); });
  EXPECT_EQ(seen, (std::vector<long double>{1, 1, 1}));
  g->InitSimulation();
  EXPECT_EQ(g->Outputs[1], 0.0L);
}

TEST(Generator, NonPositivePulsePeriodIsRefusedAndNeverHangs) {
  for (long double period : {0.0L, -1.0L}) {
    TSourceForm f;
    auto* g = f.Add<TGenerator>();
    g->TPeriod = period;
    g->Offset = 0.25L;
    EXPECT_FALSE(g->CanSimulate());
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Caption, Txt(1116));
    EXPECT_NE(f.Ui.Boxes()[0].Text.find("GENERATOR: "), std::string::npos);
    // Stepped anyway (e.g. by a caller that skipped the check), it returns the offset.
    EXPECT_EQ(OutputAt(*g, 5), 0.25L);
  }
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kSine;
  g->TPeriod = 0;  // not a pulse: the period does not matter
  EXPECT_TRUE(g->CanSimulate());
}

TEST(Generator, NoiseReproducesTheProcessWideSequence) {
  const auto rows = ReadTable("noise_sequence.csv");
  ASSERT_EQ(rows.size(), 2000u);
  SetRandSeed(0);
  TSourceForm f;
  auto* a = f.Add<TGenerator>();
  auto* b = f.Add<TGenerator>();
  for (auto* g : {a, b}) g->SignalType = TGenerator::kNoise;
  a->Amplitude = 2;
  a->Offset = 1;
  // Two noise generators take alternate values of the one sequence.
  for (size_t n = 0; n + 1 < rows.size(); n += 2) {
    a->Simulate(1, 0.1L);
    b->Simulate(1, 0.1L);
    const long double ra = static_cast<long double>(std::stoull(rows[n][1])) / 4294967296.0L;
    const long double rb = static_cast<long double>(std::stoull(rows[n + 1][1])) / 4294967296.0L;
    ASSERT_EQ(a->Outputs[1], ra * 4 - 2 + 1) << "draw " << rows[n][0];
    ASSERT_EQ(b->Outputs[1], rb * 2 - 1) << "draw " << rows[n + 1][0];
  }
  EXPECT_EQ(std::to_string(RandSeed()), rows.back()[1]);
  // Before the delay the output is the offset and no value is drawn.
  a->TDelay = 10;
  a->Simulate(1, 0.1L);
  EXPECT_EQ(a->Outputs[1], 1.0L);
  EXPECT_EQ(std::to_string(RandSeed()), rows.back()[1]);
}

TEST(Generator, NoiseIsUniformByChiSquare) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/sources/noise_chi2.txt");
  std::string header;
  std::getline(in, header);
  int draws = 0, bins = 0;
  double level = 0, critical = 0, reference = 0;
  in >> draws >> bins >> level >> critical >> reference;
  ASSERT_GT(draws, 0);
  SetRandSeed(0);
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kNoise;
  g->Amplitude = 0.5L;
  g->Offset = 0.5L;  // uniform in [0, 1)
  std::vector<int> counts(static_cast<size_t>(bins));
  for (int n = 0; n < draws; ++n) {
    g->Simulate(0, 0);
    const long double y = g->Outputs[1];
    ASSERT_TRUE(y >= 0 && y < 1) << y;
    ++counts[static_cast<size_t>(y * bins)];
  }
  const double expected = static_cast<double>(draws) / bins;
  double statistic = 0;
  for (int c : counts) statistic += (c - expected) * (c - expected) / expected;
  EXPECT_NEAR(statistic, reference, 1e-6);
  EXPECT_LT(statistic, critical);
}

TEST(Generator, FormulaOfTimeIgnoresCaseAndOffset) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->Formula = "sin(T)+2*t";
  g->Offset = 100;  // not added to a formula
  g->TDelay = 5;    // nor does the delay apply
  g->InitSimulation();
  EXPECT_TRUE(f.Ui.Boxes().empty());
  for (long double t : {0.0L, 0.5L, 3.0L})
    EXPECT_NEAR(OutputAt(*g, t), std::sin(t) + 2 * t, 1e-15L);
}

TEST(Generator, FormulaNamingAnotherVariableFailsToCompile) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->Formula = "x+1";
  EXPECT_FALSE(g->CompileSignalFormula());
  EXPECT_EQ(g->FormulaCode.CompileError(), formula_error::UnknownName);
}

// A formula that does not compile does not refuse the run: its run start shows the compiler's
// message, and each evaluation of the empty code fails with that error and asks the stop
// question; Yes stops the run.
TEST(Generator, FormulaThatDoesNotCompileShowsItsMessageAndAsksAtEachStep) {
  TSourceForm f;
  f.Form.StepSize = 1;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->Formula = "x+1";
  std::vector<int32_t> compileMessages;
  const TFormulaMessageSink before =
      SetFormulaMessageSink([&](int32_t text, int32_t) { compileMessages.push_back(text); });
  EXPECT_TRUE(g->CanSimulate());
  EXPECT_TRUE(f.Ui.Boxes().empty());
  f.Ui.QueueAnswer(IDNO);   // at the run start's value
  f.Ui.QueueAnswer(IDNO);   // step 1
  f.Ui.QueueAnswer(IDYES);  // step 2: stop
  std::vector<long double> seen;
  RunSteps(f.Form, {g}, 5, [&](int, long double) { seen.push_back(g->Outputs[1]); });
  SetFormulaMessageSink(before);
  EXPECT_EQ(compileMessages, std::vector<int32_t>{FormulaErrorStringId(formula_error::UnknownName)});
  ASSERT_EQ(f.Ui.Boxes().size(), 3u);
  for (const auto& box : f.Ui.Boxes()) {
    EXPECT_EQ(box.Text, "GENERATOR: " + Txt(FormulaErrorStringId(formula_error::UnknownName)) + "\n\r" + Txt(1470));
    EXPECT_EQ(box.Flags, MB_YESNO | MB_ICONQUESTION);
  }
  EXPECT_TRUE(f.Form.AbortRequested);
  EXPECT_EQ(seen, (std::vector<long double>{0, 0}));
}

TEST(Generator, FailingFormulaAsksUntilTheUserStops) {
  TSourceForm f;
  f.Form.StepSize = 1;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->Formula = "1/(t-2)";
  f.Ui.QueueAnswer(IDNO);   // first run: go on
  f.Ui.QueueAnswer(IDYES);  // second run: stop
  std::vector<long double> seen;
  RunSteps(f.Form, {g}, 5, [&](int, long double) { seen.push_back(g->Outputs[1]); });
  // t = 0, 1 fine; t = 2 divides by zero: output 0, question answered No; t = 3, 4, 5 fine.
  ASSERT_EQ(f.Ui.Boxes().size(), 1u);
  const auto& box = f.Ui.Boxes()[0];
  EXPECT_EQ(box.Caption, Txt(1206));
  EXPECT_EQ(box.Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(box.Text.substr(0, 11), "GENERATOR: ");
  EXPECT_NE(box.Text.find("\n\r" + Txt(1470)), std::string::npos);
  EXPECT_FALSE(f.Form.AbortRequested);
  EXPECT_EQ(seen, (std::vector<long double>{-1, 0, 1, 0.5L, 1.0L / 3}));
  // Yes ends the run.
  RunSteps(f.Form, {g}, 5, [&](int, long double) {});
  EXPECT_TRUE(f.Form.AbortRequested);
  EXPECT_EQ(g->Outputs[1], 0.0L);
}

TEST(Generator, SymbolFollowsSignalTypeWidthRampsAndEndTime) {
  struct Case {
    uint8_t type;
    long double width, rise, endTime;
    const char* symbol;
  };
  const Case cases[] = {
      {TGenerator::kSine, 1, 0, 10, "GENERATORSINUS_BITMAP"},
      {TGenerator::kNoise, 1, 0, 10, "GENERATORNOISE_BITMAP"},
      {TGenerator::kFormula, 1, 0, 10, "GENERATOR_BITMAP"},
      {TGenerator::kPulse, 100000, 0, 10, "GENERATORJUMP_BITMAP"},
      {TGenerator::kPulse, 4, 1, 10, "GENERATORTRIANG_BITMAP"},
      {TGenerator::kPulse, 4, 0, 10, "GENERATORPULSE_BITMAP"},
      {TGenerator::kPulse, 4, 1, 3, "GENERATORJUMP_BITMAP"},
  };
  struct TNames : TBitmapLibrary {
    mutable std::string Last;
    TBitmap Find(std::string_view name) const override {
      Last = name;
      return TBitmap();
    }
  } lib;
  for (const Case& c : cases) {
    TSourceForm f;
    f.Form.ScreenBitmapLib = &lib;
    f.Form.EndTime = c.endTime;
    auto* g = f.Add<TGenerator>();
    g->SignalType = c.type;
    g->TWidth = c.width;
    g->TRise = c.rise;
    g->GetSymbolBitmap();
    EXPECT_EQ(lib.Last, c.symbol);
  }
}

TEST(Generator, PreviewSamplesTheSignalAndStopsWhenTheUserDoes) {
  TSourceForm f;
  f.Form.StepSize = 0.5L;
  auto* g = f.Add<TGenerator>();
  g->TWidth = 1;
  g->TPeriod = 2;
  g->JumpAtZero = true;
  std::vector<float> times, values;
  g->ComputePreview(3, times, values);
  EXPECT_EQ(times, (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2.5f, 3}));
  // The high level lasts up to and including the end of the width (c < TW - TF + 1e-15).
  EXPECT_EQ(values, (std::vector<float>{0, 1, 1, 0, 1, 1, 1}));

  g->SignalType = TGenerator::kFormula;
  g->Formula = "1/(t-1)";
  f.Ui.QueueAnswer(IDYES);
  g->ComputePreview(3, times, values);
  EXPECT_EQ(times, (std::vector<float>{0, 0.5f}));
  EXPECT_EQ(values, (std::vector<float>{0, -2}));
}
