// The frequency-response plotter: points of real runs against scipy.signal's frequency
// response, the analysis's cases and failures, the automatic stop and the record.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <numbers>

#include "blocks/display/BodePlot.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Lag.h"
#include "foundation/DataFileDialogs.h"
#include "model/DynamicIntegration.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

struct TBodeRow {
  std::string Plant;
  double W, Gain, Phase;
};

std::vector<TBodeRow> LoadBodeTable() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/display/bode_table.txt");
  std::vector<TBodeRow> rows;
  TBodeRow r;
  while (in >> r.Plant >> r.W >> r.Gain >> r.Phase) rows.push_back(r);
  return rows;
}

model::TBlock* MakePlant(TMainForm& form, const std::string& name) {
  if (name == "PT1") {
    auto* p = new blocks::TPT1(&form);
    p->K = 2, p->T = 0.5L;
    return p;
  }
  if (name == "PT2") {
    auto* p = new blocks::TPT2(&form);
    p->K = 1, p->Omega = 2, p->Zeta = 0.5L;
    return p;
  }
  auto* p = new blocks::TDeadTime(&form);
  p->Tt = 1;
  return p;
}

TEST(BodePlot, PointsOfRunsMatchScipyFrequencyResponse) {
  const auto rows = LoadBodeTable();
  ASSERT_EQ(rows.size(), 40u);
  std::string plant;
  std::unique_ptr<TDisplayForm> f;
  TBodePlot* bode = nullptr;
  blocks::TGenerator* gen = nullptr;
  for (const TBodeRow& r : rows) {
    if (r.Plant != plant) {  // a new plant: the points of the previous one are done
      plant = r.Plant;
      f = std::make_unique<TDisplayForm>();
      gen = Add(f->Form, new blocks::TGenerator(&f->Form, 0, 0, false, -1));
      gen->SignalType = blocks::TGenerator::kSine;
      auto* p = Add(f->Form, MakePlant(f->Form, r.Plant));
      bode = Add(f->Form, new TBodePlot(&f->Form));
      bode->AutoStop = 1, bode->SettlePeriods = 5;
      Wire(f->Form, gen, 1, p, 1);
      Wire(f->Form, gen, 1, bode, 1);
      Wire(f->Form, p, 1, bode, 2);
    }
    gen->Omega = r.W;
    const long double period = 2 * kPi / r.W;
    // At least 5 periods and at least 10 s: the plants' own modes (time constants up to 1 s)
    // must have died away before the extremes count as settled, else at high frequencies the
    // slow transient dominates the small forced response.
    bode->SettlePeriods = std::max(5, static_cast<int>(std::ceil(10 / period)));
    // Far more time than settling needs: the automatic stop ends every run.
    blocks::test::SetRun(f->Form, period / 500, 500 * 60, model::imRungeKutta);
    const size_t before = bode->OmegaList.size();
    ASSERT_TRUE(RunSystem(f->Form)) << r.Plant << " " << r.W;
    ASSERT_EQ(bode->OmegaList.size(), before + 1) << r.Plant << " " << r.W << " error " << bode->LastError;
    EXPECT_LT(bode->TimeList.back(), 59 * period) << "no automatic stop at " << r.W;
    EXPECT_NEAR(bode->OmegaList.back(), r.W, 0.003 * r.W) << r.Plant;
    EXPECT_NEAR(bode->GainList.back(), r.Gain, 0.05) << r.Plant << " " << r.W;
    EXPECT_NEAR(bode->PhaseList.back(), r.Phase, 0.5 + 0.003 * std::fabs(r.Phase)) << r.Plant << " " << r.W;
  }
}

// Samples of excitation and response on a fine grid.
struct TRecord {
  std::vector<long double> T, U, Y;
};
TRecord Sample(long double h, long double end, long double (*u)(long double),
               const std::function<long double(long double)>& y) {
  TRecord r;
  for (long double t = 0; t <= end; t += h) r.T.push_back(t), r.U.push_back(u(t)), r.Y.push_back(y(t));
  return r;
}
long double Sine(long double t) { return std::sin(t); }

TEST(BodePlot, AnalysisOfKnownSignals) {
  struct Case {
    std::function<long double(long double)> Y;
    float Gain, Phase;
  } cases[] = {
      {[](long double t) { return 0.5L * std::sin(t - kPi / 4); }, -6.0206f, -45},
      {[](long double t) { return -std::sin(t); }, 0, -180},
      {[](long double t) { return 2 * std::sin(t + 100 * kPi / 180); }, 6.0206f, 100},
      {[](long double t) { return std::sin(t - 170 * kPi / 180); }, 0, -170},
  };
  for (const Case& c : cases) {
    const TRecord r = Sample(0.001L, 40, Sine, c.Y);
    const TBodeResult res = AnalyseBodeRun(r.T, r.U, r.Y, kNoPreviousPhase);
    EXPECT_EQ(res.ErrorCode, 0);
    EXPECT_NEAR(res.Omega, 1, 0.003);
    EXPECT_NEAR(res.GainDB, c.Gain, 0.01);
    EXPECT_NEAR(res.PhaseDeg, c.Phase, 0.5);
  }
}

TEST(BodePlot, UnwrappingAgainstThePreviousPoint) {
  struct Case {
    float Raw, Previous, Shown;
  } cases[] = {{-180, kNoPreviousPhase, -180}, {135, kNoPreviousPhase, -225}, {-350, -20, 10},
               {-190, -170, -190}, {100, -300, -260}, {-10, -340, -370}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(UnwrapPhase(c.Raw, c.Previous), c.Shown) << c.Raw << " " << c.Previous;
}

TEST(BodePlot, FailuresGiveTheirCodeAndNoPoint) {
  // An offset larger than the amplitude: no zero crossing, no frequency.
  TRecord r = Sample(0.01L, 40, [](long double t) { return 2 + std::sin(t); }, [](long double t) { return std::sin(t); });
  EXPECT_EQ(AnalyseBodeRun(r.T, r.U, r.Y, kNoPreviousPhase).ErrorCode, 1);
  // A flat response has no extremes: no gain and no phase.
  r = Sample(0.01L, 40, Sine, [](long double) { return 0.0L; });
  TBodeResult res = AnalyseBodeRun(r.T, r.U, r.Y, -30);
  EXPECT_EQ(res.ErrorCode, 2);
  EXPECT_EQ(res.GainDB, 0);
  // Too short for any crossing pair after index 5.
  r = Sample(0.5L, 3, Sine, [](long double t) { return std::sin(t); });
  EXPECT_NE(AnalyseBodeRun(r.T, r.U, r.Y, kNoPreviousPhase).ErrorCode, 0);
  // Empty and tiny records end in an error, not a crash.
  EXPECT_EQ(AnalyseBodeRun({}, {}, {}, kNoPreviousPhase).ErrorCode, 2);
  EXPECT_EQ(AnalyseBodeRun({0, 1}, {0, 1}, {0, 1}, kNoPreviousPhase).ErrorCode, 2);

  // In the block a failed run leaves the previous phase alone.
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, Sine));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  Wire(f.Form, src, 1, bode, 1);  // response unwired: 0
  bode->PreviousPhase = -30;
  blocks::test::SetRun(f.Form, 0.01L, 3000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(bode->LastError, 2);
  EXPECT_TRUE(bode->OmegaList.empty());
  EXPECT_EQ(bode->PreviousPhase, -30);
  EXPECT_EQ(bode->StatusTexts(2)[0], "ERROR! (Gain)");
  // A response maximum of 0 keeps the scale settings of before.
  EXPECT_EQ(bode->Ranges.OutputMax, 0);
  EXPECT_EQ(bode->Ranges.SameScale, 1);
}

// Runs of the block one after another: a run whose frequency fails (an excitation without zero
// crossings) appends no point, but its phase, measured at the mean crossings with a frequency of
// 0, is 0 and becomes the reference of the next run's unwrapping; a run without extremes
// measures no phase and leaves the reference alone.
TEST(BodePlot, AMeasuredPhaseIsTheNextReferenceAlsoWhenTheRunFailed) {
  struct TRun {
    long double Offset, Lag;  // excitation sin t + Offset, response 0.5 sin(t - Lag)
    bool Flat;                // response 0: no extremes
    int Error;
    size_t Points;
    float Previous;           // PreviousPhase after the run
  };
  const TRun runs[] = {
      {0, kPi / 4, false, 0, 1, -45},
      {1.5L, kPi / 4, false, 1, 1, 0},        // no frequency: phase 0 x ... = 0
      {0, 100 * kPi / 180, false, 0, 2, 260},  // -100 after 0 is more than 90 away: +360
      {0, 0, true, 2, 2, 260},                 // no extremes, no phase: reference kept
      {0, 100 * kPi / 180, false, 0, 3, 260},
  };
  TDisplayForm f;
  const TRun* now = &runs[0];
  auto* u = Add(f.Form, new TSignal(&f.Form, [&now](long double t) { return std::sin(t) + now->Offset; }));
  auto* y = Add(f.Form, new TSignal(&f.Form, [&now](long double t) {
    return now->Flat ? 0.0L : 0.5L * std::sin(t - now->Lag);
  }));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  Wire(f.Form, u, 1, bode, 1);
  Wire(f.Form, y, 1, bode, 2);
  blocks::test::SetRun(f.Form, 0.001L, 20000, 0);
  for (const TRun& r : runs) {
    now = &r;
    ASSERT_TRUE(RunSystem(f.Form));
    EXPECT_EQ(bode->LastError, r.Error) << &r - runs;
    EXPECT_EQ(bode->OmegaList.size(), r.Points) << &r - runs;
    EXPECT_NEAR(bode->PreviousPhase, r.Previous, 0.1) << &r - runs;
  }
  EXPECT_NEAR(bode->PhaseList[1], 260, 0.1);
  EXPECT_NEAR(bode->PhaseList[2], 260, 0.1);
}

TEST(BodePlot, AutomaticStopWaitsForTheSettlePeriods) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(kPi * t); }));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  Wire(f.Form, src, 1, bode, 1);
  Wire(f.Form, src, 1, bode, 2);
  bode->AutoStop = 1, bode->SettlePeriods = 5;  // period 2: not before t = 10
  blocks::test::SetRun(f.Form, 0.001L, 100000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  const long double end = bode->TimeList.back();
  EXPECT_GT(end, 10);
  EXPECT_LT(end, 12.5);
  EXPECT_EQ(bode->LastError, 0);
  EXPECT_NEAR(bode->GainList.back(), 0, 0.01);
  // Without the automatic stop the run goes to its end.
  bode->AutoStop = 0;
  blocks::test::SetRun(f.Form, 0.01L, 3000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_NEAR(bode->TimeList.back(), 30, 1e-6);
  EXPECT_EQ(bode->OmegaList.size(), 2u);
}

TEST(BodePlot, RangesStatusAndNyquistPoints) {
  TDisplayForm f;
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  const TBodeRanges& g = bode->Ranges;
  EXPECT_EQ(g.TimeMax, 10);
  EXPECT_EQ(g.OmegaMin, 0.1f);
  EXPECT_EQ(g.PhaseMin, -90);
  EXPECT_EQ(bode->StatusTexts(0), (std::vector<std::string>{"w = 0", "G = 0 dB", "P = 0"}));
  bode->TimeList = {0, 1, 2}, bode->InputList = {-1, 0, 1}, bode->OutputList = {-0.05L, 0, 0.05L};
  bode->UpdateRanges();
  EXPECT_EQ(g.SameScale, 0);  // ratio 20
  bode->OutputList = {-0.2L, 0, 0.2L};
  bode->UpdateRanges();
  EXPECT_EQ(g.SameScale, 1);  // ratio 5
  bode->OmegaList = {1, 2}, bode->GainList = {0, 20}, bode->PhaseList = {-90, 0};
  std::vector<float> re, im;
  bode->NyquistPoints(re, im);
  EXPECT_NEAR(re[0], 0, 1e-6);
  EXPECT_NEAR(im[0], -1, 1e-6);
  EXPECT_NEAR(re[1], 10, 1e-5);
  bode->Reset();
  EXPECT_TRUE(bode->OmegaList.empty());
  EXPECT_EQ(bode->PreviousPhase, kNoPreviousPhase);
}

TEST(BodePlot, RecordRoundTripAndLayout) {
  TDisplayForm f;
  auto* a = Add(f.Form, new TBodePlot(&f.Form));
  auto* b = Add(f.Form, new TBodePlot(&f.Form));
  a->AutoStop = 1, a->SettlePeriods = 12, a->NyquistDown = 1, a->PenWidthDown = 1, a->SignalPlotHeight = 200;
  a->Window = {"BODEPLOT", 440, 287, 448, 359, false, false};
  const auto [first, second] = RoundTrip(*a, *b);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("0 440 287 448 359\r\n1 0 0 1  200\r\n1 12\r\n"), std::string::npos) << first;
  EXPECT_EQ(b->SettlePeriods, 12);
  EXPECT_EQ(b->SignalPlotHeight, 200);
}

// A save dialog that answers with a fixed path.
struct TAnswerDialogs : TDataFileDialogs {
  std::string Path;
  bool ExecuteSave(std::string& fileName, const std::string&) override {
    fileName = Path;
    return true;
  }
  bool ExecuteOpen(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return true; }
};

// The rows the independent numpy reader finds in a data file.
std::vector<std::vector<double>> ReadWithNumpy(const std::string& file) {
  const std::string command = "/usr/bin/python3 '" + std::string(VELIX_SOURCE_DIR) + "/tools/read_datafile.py' '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) pclose(pipe);
  std::vector<std::vector<double>> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream values(line);
    std::vector<double> row;
    for (double v; values >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

TEST(BodePlot, SavedPointsReadBackByNumpy) {
  TDisplayForm f;
  TBodePlot b(&f.Form);
  TAnswerDialogs dialogs;
  std::string name = "*.BD";
  EXPECT_FALSE(b.SavePoints(dialogs, name, true));  // no points: nothing written
  b.OmegaList = {0.5f, 2, 8}, b.GainList = {-0.5f, -6, -30}, b.PhaseList = {-20, -90, -190};
  for (const uint8_t nyquist : {0, 1}) {
    b.NyquistDown = nyquist;
    dialogs.Path = f.File(nyquist ? "p.ok" : "p.bd");
    ASSERT_TRUE(b.SavePoints(dialogs, name, true));
    const auto rows = ReadWithNumpy(dialogs.Path);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(rows[i].size(), 3u);
      EXPECT_NEAR(rows[i][0], b.OmegaList[i], 1e-6);
      const double r = std::pow(10.0, b.GainList[i] / 20.0), p = b.PhaseList[i] * std::numbers::pi / 180;
      EXPECT_NEAR(rows[i][1], nyquist ? r * std::cos(p) : b.GainList[i], 1e-5);
      EXPECT_NEAR(rows[i][2], nyquist ? r * std::sin(p) : b.PhaseList[i], 1e-5);
    }
  }
}

}  // namespace
}  // namespace velix::display::test
