// Optimisation and batch runs on a real diagram: the PT1 fit system, its goal index against
// quadrature, the fitted parameters, the protocol, the batch grid with its numbered output files
// and log, and the parameter values restored afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/SimulationRun.h"
#include "studies/BatchPar.h"
#include "studies/BatchRun.h"
#include "studies/Evaluation.h"
#include "studies/Optimisation.h"
#include "studies/OptPar.h"
#include "tests/studies/StudySystem.h"

namespace velix::studies::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

const fs::path kCommitted = fs::path(VELIX_TEST_DATA) / "studies" / "pt1_fit.bsy";

class StudySystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_studies_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous = fs::current_path();
    fs::current_path(dir);
    form.SetDefaults();
    form.CurrentDayNumber = [] { return 46000; };
    form.Ui = &ui;
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  void Open() {
    fs::copy_file(kCommitted, dir / "pt1_fit.bsy");
    ASSERT_TRUE(form.OpenSystemFile((dir / "pt1_fit.bsy").string(), false, true));
    // Thousands of runs in process: the response file is left to the program test.
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == "Antwort") form.BlockList.Get(i)->Passive = true;
  }
  std::function<bool()> Start() {
    return [this] { return run.RunToEnd(); };
  }
  blocks::TPT1* Block(const std::string& name) {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == name) return dynamic_cast<blocks::TPT1*>(form.BlockList.Get(i));
    return nullptr;
  }

  fs::path dir, previous;
  TMainForm form;
  TScriptedUiServices ui;
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run{form, ui, clock, env};
};

TEST_F(StudySystem, CommittedFileIsTheWritersOutput) {
  const fs::path written = dir / "pt1_fit.bsy";
  ASSERT_TRUE(WritePt1Fit(written.string()));
  if (std::getenv("VELIX_WRITE_EXAMPLES") != nullptr)
    fs::copy_file(written, kCommitted, fs::copy_options::overwrite_existing);
  EXPECT_EQ(Bytes(written), Bytes(kCommitted));
}

TEST_F(StudySystem, GoalIndexConvergesToQuadratureWhenTheStepHalves) {
  Open();
  form.StudyRunning = true;
  TStudyEvaluation eval(form, Start());
  ASSERT_EQ(eval.Count(), 2);
  std::ifstream table((std::string(VELIX_TEST_DATA) + "/studies/pt1_fit_q.txt"));
  int points = 0;
  for (double k, t, q; table >> k >> t >> q; ++points) {
    TParArray<float> x{};
    x[1] = static_cast<float>(k), x[2] = static_cast<float>(t);
    form.StepSize = 0.01L;
    const double coarse = eval.EvaluateIndividual(x) - q;
    form.StepSize = 0.005L;
    const double fine = eval.EvaluateIndividual(x) - q;
    // First-order discretisation error: it halves with the step.
    EXPECT_LT(std::fabs(coarse), 0.02 * q + 1e-3) << k << " " << t;
    EXPECT_NEAR(coarse / fine, 2.0, 0.3) << k << " " << t << " " << coarse << " " << fine;
  }
  EXPECT_EQ(points, 20);
}

class TQuietDisplay : public TOptObserver {
 public:
  std::vector<std::string> Texts;
  int StopAtStatus = -1;
  std::function<void(const TOptState&)> AtGenerationEnd;
  void Status(const std::string& text) override { Texts.push_back(text); }
  void GenerationEnd(const TOptState& s) override {
    if (AtGenerationEnd) AtGenerationEnd(s);
  }
  bool StopRequested() override { return StopAtStatus >= 0 && static_cast<int>(Texts.size()) > StopAtStatus; }
};

TEST_F(StudySystem, OptimisationFindsTheReferenceParametersAndWritesItsProtocol) {
  Open();
  TQuietDisplay display;
  // The protocol is made anew at the start and every entry is in the file when its generation
  // ends, so a long run can be followed.
  std::ofstream(dir / "OPT.DAT") << "alter Inhalt";
  std::map<int32_t, std::string> seen;
  display.AtGenerationEnd = [&](const TOptState& s) {
    if (s.Gen == 1 || s.Gen == 10) seen[s.Gen] = Bytes(dir / "OPT.DAT");
  };
  TOptimisation opt(form, Start(), display);
  ASSERT_EQ(opt.Run(), TOptOutcome::Finished);
  EXPECT_EQ(seen[1], "");
  EXPECT_EQ(seen[10].rfind("Generation:  10\r\n", 0), 0u) << seen[10];
  EXPECT_NEAR(opt.OptX[1], 2.0f, 2e-3f);
  EXPECT_NEAR(opt.OptX[2], 0.5f, 5e-4f);
  EXPECT_FALSE(form.StudyRunning);
  EXPECT_EQ(display.Texts.back(), "Optimierung beendet (optimale Parameter übernommen).");
  // The blocks hold the optimum.
  EXPECT_EQ(Block("Modell")->K, static_cast<long double>(opt.OptX[1]));
  const std::string protocol = Bytes(dir / "OPT.DAT");
  ASSERT_FALSE(protocol.empty());
  const int32_t gens = opt.State().Gen;
  for (int32_t g = 1; g <= gens; ++g) {
    char head[32];
    std::snprintf(head, sizeof head, "Generation: %3d\r\n", g);
    EXPECT_EQ(protocol.find(head) != std::string::npos, g % 10 == 0) << g;
  }
}

// An optimisation that ends before its first generation has written an entry still made its
// protocol anew: the file must not show the previous optimisation's entries as its own.
TEST_F(StudySystem, OptimisationEndingBeforeAnEntryLeavesAnEmptyProtocol) {
  struct TCase {
    const char* Name;
    float QMin;
    int StopAtStatus;
    TOptOutcome Outcome;
  };
  const TCase cases[] = {
      {"goal met by the initial population", 1e30f, -1, TOptOutcome::Finished},
      {"stopped during the initial population", 1e-9f, 4, TOptOutcome::Stopped},
  };
  Open();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(dir / "OPT.DAT") << "Generation:  10\r\nvoriges Protokoll\r\n";
    form.OptControlPars.QMin = c.QMin;
    TQuietDisplay display;
    display.StopAtStatus = c.StopAtStatus;
    TOptimisation opt(form, Start(), display);
    ASSERT_EQ(opt.Run(), c.Outcome);
    EXPECT_EQ(opt.State().Gen, 0);
    ASSERT_TRUE(fs::exists(dir / "OPT.DAT"));
    EXPECT_EQ(Bytes(dir / "OPT.DAT"), "");
  }
}

TEST_F(StudySystem, UnacceptedOrStoppedOptimisationLeavesTheSavedFileUnchanged) {
  for (int stopAt : {-1, 4}) {
    TMainForm fresh;
    fresh.SetDefaults();
    fresh.CurrentDayNumber = [] { return 46000; };
    fresh.Ui = &ui;
    fs::remove(dir / "pt1_fit.bsy");
    fs::copy_file(kCommitted, dir / "pt1_fit.bsy");
    ASSERT_TRUE(fresh.OpenSystemFile((dir / "pt1_fit.bsy").string(), false, true));
    fresh.OptControlPars.AutoAccept = 0;
    fresh.OptControlPars.nGen = 5;
    shell::TSimulationRun freshRun(fresh, ui, clock, env);
    TQuietDisplay display;
    display.StopAtStatus = stopAt;
    TOptimisation opt(fresh, [&] { return freshRun.RunToEnd(); }, display);
    EXPECT_EQ(opt.Run(), stopAt < 0 ? TOptOutcome::Finished : TOptOutcome::Stopped);
    fresh.OptControlPars.AutoAccept = 1;
    fresh.OptControlPars.nGen = 500;
    ASSERT_TRUE(fresh.SaveAs((dir / "saved.bsy").string()));
    EXPECT_EQ(Bytes(dir / "saved.bsy"), Bytes(kCommitted)) << "stop at " << stopAt;
  }
}

// A point whose run is refused at its checks (which say why in their own message) is logged like
// every other point, and the batch goes on with the next point: every point is tried.
TEST_F(StudySystem, ARefusedBatchPointIsLoggedAndTheSweepGoesOn) {
  Open();
  form.RebuildBatchParList();
  TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 4, k.Step = 1;
  int calls = 0;
  form.BatchRunActive = true;
  {
    TBatchRun batch(form, [&] { return ++calls != 2 && run.RunToEnd(); });  // the second point's is refused
    batch.RunAll();
    ASSERT_EQ(batch.Log.size(), 2u + 4u);
    EXPECT_EQ(batch.Log[3].rfind("Lauf    2/4:", 0), 0u) << batch.Log[3];
    EXPECT_EQ(batch.Log[5].rfind("Lauf    4/4:", 0), 0u) << batch.Log[5];
  }
  form.BatchRunActive = false;
  EXPECT_EQ(calls, 4);
}

// The stop command (menu, control panel, an outside program) during a study's run, or a file
// the run could not write, ends an optimisation and a batch run before their next run: the runs
// are counted, and neither gives a result. The stop button of the optimisation's own window keeps
// its reading (the generation ends), asserted above.
TEST_F(StudySystem, StopCommandAndFileFaultEndTheStudyBeforeItsNextRun) {
  Open();
  form.OptControlPars.nGen = 50;
  form.RebuildBatchParList();
  TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 20, k.Step = 1;
  struct TCase {
    const char* Name;
    std::function<void(TMainForm&, shell::TSimulationRun&)> During;  // what run 3 meets
    TOptOutcome Outcome;
  };
  const TCase cases[] = {
      {"the stop command", [](TMainForm&, shell::TSimulationRun& r) { r.Stopp1Click(); }, TOptOutcome::Stopped},
      {"a file that could not be written", [](TMainForm& f, shell::TSimulationRun&) { f.FileWriteFailed(); },
       TOptOutcome::Failed},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int runs = 0;
    auto start = [&] {
      const bool started = run.RunToEnd();
      if (++runs == 3) c.During(form, run);
      return started;
    };
    const long double origK = Block("Modell")->K;
    TQuietDisplay display;
    TOptimisation opt(form, start, display);
    EXPECT_EQ(opt.Run(), c.Outcome);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Block("Modell")->K, origK) << "no result";
    EXPECT_FALSE(form.StudyStopRequested) << "a stop is the study's own";
    // The same for a batch run.
    runs = 0;
    form.BatchRunActive = true;
    {
      TBatchRun batch(form, start);
      batch.RunAll();
      EXPECT_EQ(runs, 3);
      EXPECT_EQ(batch.Log.size(), 2u + 3u);
    }
    form.BatchRunActive = false;
    EXPECT_FALSE(form.StudyStopRequested);
  }
}

TEST_F(StudySystem, RefusedAndRangeStoppedRunsGiveTheFailedValue) {
  Open();
  form.StudyRunning = true;
  TStudyEvaluation eval(form, Start());
  TParArray<float> x{};
  x[1] = 2, x[2] = 0.5f;
  EXPECT_LT(eval.EvaluateIndividual(x), 1e-6f);
  form.StepSize = 0;  // refused before the first step
  EXPECT_EQ(eval.EvaluateIndividual(x), kFailedRunQ);
  form.StepSize = 0.01L;
  x[1] = 1e25f;  // the fitted PT1's output leaves the allowed range
  Block("Modell")->K = 1;
  EXPECT_EQ(eval.EvaluateIndividual(x), kFailedRunQ);
  x[1] = 2;
  EXPECT_LT(eval.EvaluateIndividual(x), 1e-6f);
}

TEST_F(StudySystem, StartIsRefusedWithoutGoalIndexBlockOrProtocolFile) {
  Open();
  TQuietDisplay display;
  {
    form.OptControlPars.ProtFilename = (dir / "no" / "such" / "OPT.DAT").string();
    TOptimisation opt(form, Start(), display);
    EXPECT_EQ(opt.Run(), TOptOutcome::Refused);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_FALSE(form.StudyRunning);
  }
  for (int32_t i = form.BlockList.Count() - 1; i >= 0; --i)
    if (form.BlockList.Get(i)->TypeId == 451) form.BlockList.Get(i)->DeleteFromSystem(false);
  TOptimisation opt(form, Start(), display);
  EXPECT_EQ(opt.Run(), TOptOutcome::Refused);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].Text, kNoQualityBlockText);
}

// The strategy sizes its tables from the population size and ranks from slot 1: a size outside
// 1..500 (a system file may hold any) refuses the start with a message naming it.
TEST_F(StudySystem, StartIsRefusedForAPopulationSizeTheStrategyCannotHold) {
  Open();
  struct TCase {
    int32_t nInd;
    bool starts;
  };
  const TCase cases[] = {{1, true}, {500, true}, {0, false}, {-1, false}, {501, false}, {INT32_MAX, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.nInd);
    form.OptControlPars.nInd = c.nInd;
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(TOptimisation::CanStart(form), c.starts);
    ASSERT_EQ(ui.Boxes().size(), boxes + (c.starts ? 0 : 1));
    if (!c.starts) {
      EXPECT_NE(ui.Boxes().back().Text.find("Populationsgröße " + std::to_string(c.nInd)), std::string::npos);
    }
  }
}

// ---- batch ----------------------------------------------------------------------------------------

TEST_F(StudySystem, BatchGridRunsInProductOrderWithNumberedFilesAndLog) {
  Open();
  auto* fit = Block("Modell");
  auto* out = dynamic_cast<display::TFileOutput*>(form.CreateBlock(373, false, true, true, -1, false));
  ASSERT_NE(out, nullptr);
  out->BlockName = "Datei";
  out->FileName = "OUT{#B}.SIM";
  auto* c = new model::TConnection(&form, fit, 1, RGB(0, 0, 255));
  c->DestBlock = out, c->DestInput = 1;
  out->Inputs[1] = {fit, 1};
  form.ConnList.Add(c);
  out->ConnectionChanged();
  form.RebuildBatchParList();
  ASSERT_EQ(form.BatchParList.Count(), 2);
  // K: 1, 1.5, 2; T: 0.25, 0.75.
  TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 2, k.Step = 0.5L;
  TBatchPar& t = *form.BatchParList.Get(1);
  t.Active = 1, t.LowerBound = 0.25L, t.UpperBound = 0.75L, t.Step = 0.5L;
  const long double origK = fit->K, origT = fit->T;
  form.BatchRunActive = true;
  {
    TBatchRun batch(form, Start(), [] { return rtl::EncodeDate(2026, 12, 13) + rtl::EncodeTime(1, 2, 3, 0); });
    EXPECT_EQ(batch.CountLine(), "6 Simulationen durchzuführen.");
    batch.RunAll();
    const std::vector<std::string> expectedLog = {
        "Batch-Lauf zu Datei " + form.SystemFileName + " gestartet " +
            rtl::DateTimeToStr(rtl::EncodeDate(2026, 12, 13) + rtl::EncodeTime(1, 2, 3, 0)),
        "",
        "Lauf    1/6:  K (Modell) =     1.0000   T (Modell) =     0.2500   ",
        "Lauf    2/6:  K (Modell) =     1.0000   T (Modell) =     0.7500   ",
        "Lauf    3/6:  K (Modell) =     1.5000   T (Modell) =     0.2500   ",
        "Lauf    4/6:  K (Modell) =     1.5000   T (Modell) =     0.7500   ",
        "Lauf    5/6:  K (Modell) =     2.0000   T (Modell) =     0.2500   ",
        "Lauf    6/6:  K (Modell) =     2.0000   T (Modell) =     0.7500   ",
    };
    EXPECT_EQ(batch.Log, expectedLog);
    EXPECT_EQ(form.BatchValuesText, "K=2 T=0.75");
  }
  form.BatchRunActive = false;
  EXPECT_EQ(fit->K, origK);
  EXPECT_EQ(fit->T, origT);
  // Each file holds the response of its point.
  const double ks[] = {1, 1, 1.5, 1.5, 2, 2}, ts[] = {0.25, 0.75, 0.25, 0.75, 0.25, 0.75};
  for (int i = 1; i <= 6; ++i) {
    std::ifstream f(dir / ("OUT" + std::to_string(i) + ".SIM"));
    ASSERT_TRUE(f) << i;
    std::string line;
    bool runLine = false;
    int values = 0;
    double worst = 0;
    while (std::getline(f, line)) {
      if (line.rfind("! Lauf", 0) == 0) runLine = true;
      if (line.empty() || line[0] == '!') continue;
      double time = 0, y = 0;
      if (std::sscanf(line.c_str(), "%lf %lf", &time, &y) != 2) continue;
      ++values;
      // Euler's recursion y(n+1) = y(n) + h / T (K - y(n)) from y(0) = 0 in closed form; the value
      // written at time t is the state after round(t / h) - 1 steps.
      const long double steps = std::max(0.0L, std::nearbyintl(time / 0.01L) - 1);
      const long double expected = ks[i - 1] * (1 - std::pow(1 - 0.01L / ts[i - 1], steps));
      worst = std::max(worst, static_cast<double>(std::fabs(y - expected) / std::max<long double>(1e-300L, std::fabs(expected))));
    }
    EXPECT_TRUE(runLine) << i;
    EXPECT_GT(values, 400) << i;
    EXPECT_LT(worst, 1e-13) << i;  // the 15 digits of the text form
  }
}

TEST(BatchSteps, TruncatesTheQuotientAndFallsBackForStepsThatCannotBeComputed) {
  struct TCase {
    long double lo, hi, step;
    int32_t steps;
  };
  // 0.9 / 0.3 is 2.99999999999999999978 in extended precision: trunc gives 2, so 3 points.
  // A lower bound beyond the upper one in the step's direction counts by the formula (0 or
  // below); only a count beyond 32 bits cannot be computed.
  const TCase cases[] = {{0, 0.9L, 0.3L, 3},  {0, 1, 0.3L, 4},     {0, 1, 0.1L, 11},     {0, 6, 0.6L, 11},
                         {1, 2, 0.5L, 3},     {0, 1, 1, 2},        {0, 1, 0, 100000},    {0, 1, -1, 0},
                         {0, 1, NAN, 100000}, {2, 1, 0.5L, -1},    {1, 0, -0.25L, 5},    {2, 0, -1, 3},
                         {0, 0, 0, 100000},   {1, 0, 0.1L, -9},    {0, 1, -0.3L, -2},    {0, -1e10L, 1, 100000},
                         {0, 3e9L, 1, 100000}, {0, -2147483649.0L, 1, INT32_MIN}};
  for (const TCase& c : cases) {
    TBatchPar row;
    row.LowerBound = c.lo, row.UpperBound = c.hi, row.Step = c.step;
    EXPECT_EQ(BatchSteps(row), c.steps) << c.lo << " " << c.hi << " " << c.step;
  }
}

TEST(BatchPlan, StridesGiveTheFullFactorialOrder) {
  TBatchPlan plan;
  TBatchPar a, b, c;
  a.LowerBound = 10, a.Step = 1;
  b.LowerBound = 20, b.Step = 1;
  c.LowerBound = 30, c.Step = 1;
  plan.Rows = {&a, &b, &c};
  plan.Steps = {3, 2, 4};
  plan.Compute();
  EXPECT_EQ(plan.Total, 24);
  std::vector<std::array<int, 3>> seen;
  for (int64_t i = 1; i <= plan.Total; ++i)
    seen.push_back({plan.Index(0, i), plan.Index(1, i), plan.Index(2, i)});
  std::vector<std::array<int, 3>> product;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 4; ++z) product.push_back({x, y, z});
  EXPECT_EQ(seen, product);
  EXPECT_EQ(plan.Value(2, 2), 31);
  plan.Steps = {100000, 100000, 1};
  plan.Compute();
  EXPECT_FALSE(plan.TotalFits());
}

// Counts of 0 or below (a lower bound beyond the upper one) multiply as they stand: one such row
// gives a negative total that runs no point, two give a positive one whose points take the
// indexes of the truncating division and remainder; a product beyond 32 bits is refused without
// overflowing on the way.
TEST(BatchPlan, CountsBelowOneMultiplyAsTheyStand) {
  TBatchPar a, b, c;
  a.LowerBound = 1, a.UpperBound = 0, a.Step = 0.1L;
  b.LowerBound = 0, b.UpperBound = 1, b.Step = -0.3L;
  c.LowerBound = 0, c.UpperBound = 1, c.Step = 1;
  struct TCase {
    std::vector<TBatchPar*> Rows;
    std::vector<int32_t> Steps;
    int64_t Total;
    bool Fits;
  };
  const TCase cases[] = {
      {{&a}, {-9}, -9, true},
      {{&a, &b}, {-9, -2}, 18, true},
      {{&a, &c}, {-9, 0}, 0, true},
      {{&c, &c, &c}, {INT32_MIN, INT32_MIN, INT32_MIN}, 0, false},
      {{&c, &c, &c}, {INT32_MAX, 1 << 20, 1 << 20}, 0, false},
      {{&c, &c, &c}, {INT32_MAX, INT32_MAX, 0}, 0, true},
  };
  for (const TCase& k : cases) {
    TBatchPlan plan;
    plan.Rows = k.Rows;
    plan.Steps = k.Steps;
    plan.Compute();
    EXPECT_EQ(plan.TotalFits(), k.Fits) << k.Steps[0];
    if (k.Fits) {
      EXPECT_EQ(plan.Total, k.Total) << k.Steps[0];
    }
  }
  // (first row, second row) indexes of the 3 x 2-like grid with counts -9 and -2.
  TBatchPlan plan;
  plan.Rows = {&a, &b};
  plan.Steps = {-9, -2};
  plan.Compute();
  const std::vector<std::array<int, 2>> expected = {{0, 0}, {0, 1}, {-1, 0}, {-1, 1}, {-2, 0}};
  for (int64_t i = 1; i <= 5; ++i)
    EXPECT_EQ((std::array<int, 2>{plan.Index(0, i), plan.Index(1, i)}), expected[i - 1]) << i;
  EXPECT_EQ(plan.Index(0, 18), -8);
  EXPECT_EQ(plan.Value(0, 3), 1 - 0.1L);
  EXPECT_EQ(plan.Value(1, 2), -0.3L);
}

}  // namespace
}  // namespace velix::studies::test
