// Controller design from recorded step responses: plant values and tuning against a table
// computed with scipy from exact step responses (tools/make_pid_design_table.py), the closed
// forms of the inflection tangent, the worked examples of the tuning table, and the cases in
// which a division fails.
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "blocks/display/PidDesign.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

long double Num(const std::string& s) {
  double v = 0;  // the table holds double texts of float32 values
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

struct Reference {
  std::string Name;
  std::vector<long double> T, Y;
  int Type = 0;
  long double K = 0, Tu = 0, Tg = 0;
  struct Row {
    bool Overshoot, Disturbance;
    int Kind;
    long double KR;
    std::string TN, TV;
  };
  std::vector<Row> Rows;
};

std::vector<Reference> LoadReferences() {
  std::ifstream in(std::string(VELIX_SOURCE_DIR) + "/tests/data/pid_design/step_responses.txt");
  std::vector<Reference> refs;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "case") {
      refs.emplace_back();
      s >> refs.back().Name;
    } else if (word == "plant") {
      std::string k, tu, tg;
      s >> refs.back().Type >> k >> tu >> tg;
      refs.back().K = Num(k), refs.back().Tu = Num(tu), refs.back().Tg = Num(tg);
    } else if (word == "tuning") {
      int o, d, kind;
      std::string kr, tn, tv;
      s >> o >> d >> kind >> kr >> tn >> tv;
      refs.back().Rows.push_back({o == 1, d == 1, kind, Num(kr), tn, tv});
    } else {
      std::string y;
      s >> y;
      refs.back().T.push_back(Num(word));
      refs.back().Y.push_back(Num(y));
    }
  }
  return refs;
}

void ExpectRel(long double got, long double want, const std::string& what) {
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), 1e-9 * std::max(1.0L, std::fabs(want))) << what;
}

TEST(PidDesign, PlantValuesAndTuningMatchTheScipyTable) {
  const auto refs = LoadReferences();
  ASSERT_EQ(refs.size(), 5u);
  for (const Reference& r : refs) {
    const TPlantAnalysis a = AnalyzeStepResponse(r.T, r.Y, [] { return TPlantType::Undecided; });
    ASSERT_TRUE(a.Done) << r.Name;
    EXPECT_EQ(a.Type, r.Type == 0 ? TPlantType::SelfRegulating : TPlantType::Integrating) << r.Name;
    ExpectRel(a.K, r.K, r.Name + " K");
    ExpectRel(a.Tu, r.Tu, r.Name + " Tu");
    if (r.Type == 0) ExpectRel(a.Tg, r.Tg, r.Name + " Tg");
    ASSERT_EQ(r.Rows.size(), 12u);
    for (const auto& row : r.Rows) {
      TTuningChoice c{r.Type == 0, row.Overshoot, row.Disturbance, static_cast<TControllerKind>(row.Kind)};
      const TTuning t = EvaluateParameters(c, a.K, a.Tu, a.Tg);
      const std::string what = r.Name + " row " + std::to_string(row.Overshoot) + std::to_string(row.Disturbance) +
                               std::to_string(row.Kind);
      ExpectRel(t.KR, row.KR, what + " KR");
      EXPECT_EQ(t.HasTN, row.TN != "-") << what;
      EXPECT_EQ(t.HasTV, row.TV != "-") << what;
      if (t.HasTN) ExpectRel(t.TN, Num(row.TN), what + " TN");
      if (t.HasTV) ExpectRel(t.TV, Num(row.TV), what + " TV");
    }
  }
}

TEST(PidDesign, InflectionTangentsOfPtnPlantsMatchTheirClosedForms) {
  const auto refs = LoadReferences();
  const long double T = 0.8L;
  struct Case {
    const char* Name;
    double Tu, Tg, Tolerance;
  } cases[] = {{"PT2", 0.282, 2.718, 0.005}, {"PT3", 0.806, 3.695, 0.005}, {"IPT1", 1, 0, 0.01}, {"IPT2", 2, 0, 0.01}};
  for (const Case& c : cases) {
    const auto it = std::find_if(refs.begin(), refs.end(), [&](const Reference& r) { return r.Name == c.Name; });
    ASSERT_NE(it, refs.end());
    const TPlantAnalysis a = AnalyzeStepResponse(it->T, it->Y, {});
    EXPECT_NEAR(static_cast<double>(a.Tu / T), c.Tu, c.Tu * c.Tolerance) << c.Name;
    if (c.Tg > 0) {
      EXPECT_NEAR(static_cast<double>(a.Tg / T), c.Tg, c.Tg * c.Tolerance) << c.Name;
    }
  }
}

TEST(PidDesign, WorkedExamplesOfTheTuningTable) {
  const TTuning a = EvaluateParameters({true, false, false, TControllerKind::PID}, 2, 0.5L, 4);
  EXPECT_NEAR(static_cast<double>(a.KR), 2.36, 1e-15);
  EXPECT_EQ(a.TN, 4);
  EXPECT_EQ(a.TV, 0.25L);
  const TTuning b = EvaluateParameters({false, true, false, TControllerKind::PI}, 0.5L, 1, 0);
  EXPECT_NEAR(static_cast<double>(b.KR), 1.18, 1e-15);
  EXPECT_EQ(b.TN, 100000);
  EXPECT_FALSE(b.HasTV);
  // Zero plant values count as 1e-10; P leaves TN and TV alone.
  const TTuning c = EvaluateParameters({true, false, true, TControllerKind::P}, 0, -1, 1);
  EXPECT_NEAR(static_cast<double>(c.KR), 0.3 / 1e-20, 1e6);
  EXPECT_FALSE(c.HasTN);
}

std::vector<long double> Times(size_t n, long double h) {
  std::vector<long double> t(n);
  for (size_t k = 0; k < n; ++k) t[k] = k * h;
  return t;
}

TEST(PidDesign, UndecidedNegativeShortAndFailingDivisions) {
  // Too few samples: nothing happens.
  EXPECT_FALSE(AnalyzeStepResponse(Times(9, 0.1L), std::vector<long double>(9, 1), {}).Done);
  // A negative end value: message 1460.
  std::vector<long double> neg(20, -1);
  EXPECT_EQ(AnalyzeStepResponse(Times(20, 0.1L), neg, {}).MessageId, 1460);
  // A curve still rising ever faster asks for the type; the answer decides, giving up changes nothing.
  std::vector<long double> rising(20);
  for (size_t k = 0; k < rising.size(); ++k) rising[k] = std::exp(0.3L * k);
  int asked = 0;
  auto giveUp = [&] { ++asked; return TPlantType::Undecided; };
  EXPECT_FALSE(AnalyzeStepResponse(Times(20, 0.1L), rising, giveUp).Done);
  EXPECT_EQ(asked, 1);
  const auto chosen = AnalyzeStepResponse(Times(20, 0.1L), rising, [] { return TPlantType::Integrating; });
  EXPECT_TRUE(chosen.Done);
  EXPECT_EQ(chosen.Type, TPlantType::Integrating);
  // An end value of 0 makes the relative change fail: not self-regulating; a flat end then
  // reads as integrating with a final slope of 0, whose division fails: Tu = 1e10.
  std::vector<long double> zero(20, 0);
  const auto flat = AnalyzeStepResponse(Times(20, 0.1L), zero, {});
  EXPECT_EQ(flat.Type, TPlantType::Integrating);
  EXPECT_EQ(flat.K, 0);
  EXPECT_EQ(flat.Tu, 1e10L);
  // A short ramp is integrating; the user can still switch the type.
  std::vector<long double> ramp(20);
  for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = k < 5 ? 0 : 0.5L * (k - 5) * 0.1L;
  const auto r = AnalyzeStepResponse(Times(20, 0.1L), ramp, {});
  EXPECT_EQ(r.Type, TPlantType::Integrating);
  EXPECT_NEAR(static_cast<double>(r.K), 0.5, 1e-12);
}

TEST(PidDesign, WritingIntoControllersSetsPartsAndMarksTheSystemModified) {
  TDisplayForm f;
  auto* pid = Add(f.Form, new blocks::TPID(&f.Form));
  auto* ada = Add(f.Form, new blocks::TAdaPID(&f.Form));
  auto* indu = Add(f.Form, new blocks::TInduPID(&f.Form));
  int redraws = 0;
  indu->RedrawFaceplate = [&](bool full) { redraws += full ? 1 : 0; };
  const TTuning v{2.5L, 3, 0.5L, true, true};
  f.Form.Modified = false;
  ASSERT_TRUE(WriteIntoPID(*pid, v, TControllerKind::PI));
  EXPECT_TRUE(f.Form.Modified);
  EXPECT_EQ(pid->KR, 2.5L);
  EXPECT_EQ(pid->TN, 3);
  EXPECT_EQ(pid->TV, 0.5L);
  EXPECT_TRUE(pid->POn && pid->IOn && !pid->DOn);
  // The run values follow at once: the integral gain per step is KR h / TN.
  EXPECT_NEAR(static_cast<double>(pid->CI), static_cast<double>(2.5L * f.Form.StepSize / 3), 1e-15);
  ASSERT_TRUE(WriteIntoPID(*ada, v, TControllerKind::PID));
  EXPECT_TRUE(ada->POn && ada->IOn && ada->DOn);
  EXPECT_EQ(ada->KR, 2.5L);
  ASSERT_TRUE(WriteIntoPID(*indu, v, TControllerKind::P));
  EXPECT_TRUE(indu->POn && !indu->IOn && !indu->DOn);
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(IsPidController(*ada));
  blocks::test::TSignal other(&f.Form, [](long double) { return 0.0L; });
  EXPECT_FALSE(WriteIntoPID(other, v, TControllerKind::P));
  EXPECT_FALSE(IsPidController(other));
}

// During a run the design writes its gains into an integral controller that breaks an algebraic
// loop, but not the P part, which would make the loop direct: a beep, and P stays off.
TEST(PidDesign, WritingIntoAnIntegralControllerThatBreaksALoopDuringARunKeepsPOff) {
  for (const bool industrial : {false, true}) {
    SCOPED_TRACE(industrial ? "INDUPID" : "PID");
    TDisplayForm f;
    TScriptedUiServices ui;
    f.Form.Ui = &ui;
    model::TBlock* controller = nullptr;
    bool* pOn = nullptr;
    long double* kr = nullptr;
    if (industrial) {
      auto* b = Add(f.Form, new blocks::TInduPID(&f.Form));
      b->POn = b->DOn = false;
      controller = b, pOn = &b->POn, kr = &b->KR;
    } else {
      auto* b = Add(f.Form, new blocks::TPID(&f.Form));
      b->POn = b->DOn = false;
      controller = b, pOn = &b->POn, kr = &b->KR;
    }
    auto* gain = Add(f.Form, new blocks::TP(&f.Form));
    Wire(f.Form, controller, 1, gain, 1);
    Wire(f.Form, gain, 1, controller, industrial ? 2 : 1);
    const TTuning v{2.5L, 3, 0.5L, true, false};
    f.Form.Running = true;
    ASSERT_TRUE(WriteIntoPID(*controller, v, TControllerKind::PI));
    EXPECT_FALSE(*pOn);
    EXPECT_EQ(*kr, 2.5L);
    EXPECT_EQ(ui.Beeps(), 1);
    f.Form.Running = false;
    ASSERT_TRUE(WriteIntoPID(*controller, v, TControllerKind::PI));
    EXPECT_TRUE(*pOn) << "between runs the next run refuses the loop itself";
    EXPECT_EQ(ui.Beeps(), 1);
  }
}

}  // namespace
}  // namespace velix::display::test
