// Export parameters changed during a run come back at its end; bumpless rescaling of the lag
// states; parameters that would divide by zero or exhaust memory refuse the run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/StringLibrary.h"
#include "RunFixture.h"
#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "model/DynamicIntegration.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Writes every export parameter of its target at one step, as a parameter-modification block
// does: each real value doubled, with ParModActive set around the call. (An order cannot
// change during a run; that is checked on its own.)
class TParameterWriter : public model::TBlock {
 public:
  TParameterWriter(TMainForm* f, model::TBlock* target, int atStep)
      : TBlock(f, "WRITER", 9003, 0, 0, 0, 0, 72, 52, false, -1), target_(target), at_(atStep) {}
  void InitSimulation() override { step_ = 0; }
  void Simulate(long double, long double) override {
    if (++step_ != at_) return;
    for (int i = 1; i <= target_->GetExportParCount(); ++i) {
      auto par = target_->GetExportPar(i);
      if (par->Kind != 'F') continue;
      par->FloatValue = par->FloatValue * 2 + 1;
      target_->ParModActive = true;
      target_->SetExportPar(i, *par);
      target_->ParModActive = false;
      Applied.push_back(ExportValue(*target_->GetExportPar(i)) == ExportValue(*par));
    }
  }
  std::vector<bool> Applied;

 private:
  model::TBlock* target_;
  int at_;
  int step_ = 0;
};

std::vector<long double> ExportValues(model::TBlock& b) {
  std::vector<long double> v;
  for (int i = 1; i <= b.GetExportParCount(); ++i) v.push_back(ExportValue(*b.GetExportPar(i)));
  return v;
}

}  // namespace

TEST(ExportParameters, ValuesSetDuringARunAreRestoredAfterIt) {
  const std::vector<std::pair<const char*, std::function<model::TBlock*(TMainForm&)>>> makers = {
      {"PT1", [](TMainForm& f) { return new TPT1(&f); }},
      {"PT2", [](TMainForm& f) { return new TPT2(&f); }},
      {"PT1T2", [](TMainForm& f) { return new TPT1T2(&f); }},
      {"PTN", [](TMainForm& f) { return new TPTN(&f); }},
      {"P", [](TMainForm& f) { return new TP(&f); }},
      {"I", [](TMainForm& f) { return new TInt(&f); }},
      {"RESI", [](TMainForm& f) { return new TResInt(&f); }},
      {"PID", [](TMainForm& f) { return new TPID(&f); }},
      {"ADAPID", [](TMainForm& f) { return new TAdaPID(&f); }},
  };
  for (const auto& [name, make] : makers) {
    TMainForm form;
    SetRun(form, 0.1L, 20, 1);
    auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    model::TBlock* b = Add(form, make(form));
    b->Exported = true;
    const auto before = ExportValues(*b);
    ASSERT_FALSE(before.empty()) << name;
    auto* writer = Add(form, new TParameterWriter(&form, b, 5));
    Wire(form, src, 1, b, 1);
    ASSERT_TRUE(RunSystem(form)) << name;
    ASSERT_FALSE(writer->Applied.empty()) << name;
    for (bool applied : writer->Applied) EXPECT_TRUE(applied) << name;
    EXPECT_EQ(ExportValues(*b), before) << name;
  }
}

TEST(ExportParameters, LagOutputAndItsDerivativesGoOnWithoutAJump) {
  // A run of a few steps, then every real parameter changed by a parameter-modification
  // block: the output formula over the rescaled states gives the output and the derivatives
  // (y, y', ... = b0 x1, b0 x2, ...) the old states gave.
  const std::vector<std::pair<const char*, std::function<model::TDynamicBlock*(TMainForm&)>>>
      makers = {
          {"PT1", [](TMainForm& f) { return new TPT1(&f); }},
          {"PT2", [](TMainForm& f) { auto* b = new TPT2(&f); b->Zeta = 0.3L; return b; }},
          {"PT1T2", [](TMainForm& f) { auto* b = new TPT1T2(&f); b->T2 = 0.4L; return b; }},
          {"PTN", [](TMainForm& f) { auto* b = new TPTN(&f); b->N = 5; return b; }},
      };
  for (int method = 0; method < 3; ++method) {
    for (const auto& [name, make] : makers) {
      TMainForm form;
      SetRun(form, 0.1L, 8, method);
      auto* src = Add(form, new TSignal(&form, [](long double t) { return std::sin(t); }));
      auto* b = Add(form, make(form));
      b->Exported = true;
      Wire(form, src, 1, b, 1);
      b->InitSimulation();
      for (int k = 1; k <= 8; ++k) {
        b->BeginStep();
        src->Simulate(k * 0.1L, 0.1L);
        b->Simulate(k * 0.1L, 0.1L);
      }
      std::vector<long double> before;
      for (int i = 1; i <= b->Order; ++i) before.push_back(b->B[0] * model::At(b->X, i));
      b->ParModActive = true;
      for (int i = 1; i <= b->GetExportParCount(); ++i) {
        auto par = b->GetExportPar(i);
        if (par->Kind != 'F') continue;
        par->FloatValue = par->FloatValue * 1.75L + 0.5L;
        b->SetExportPar(i, *par);
      }
      for (int i = 1; i <= b->Order; ++i)
        EXPECT_NEAR(b->B[0] * model::At(b->X, i), before[i - 1],
                    1e-15L * (1 + std::fabs(before[i - 1])))
            << name << " method " << method << " derivative " << i - 1;
    }
  }
}

// The steps keep the quotients of the coefficients instead of dividing every step; a write of
// an export parameter during a run must renew them at once. The step after the write equals,
// bit for bit, the step formed from the new coefficients by dividing afresh.
TEST(ExportParameters, TheStepAfterAWriteUsesTheNewCoefficients) {
  const std::vector<std::pair<const char*, std::function<model::TDynamicBlock*(TMainForm&)>>>
      makers = {
          {"PT1", [](TMainForm& f) { return new TPT1(&f); }},
          {"PT2", [](TMainForm& f) { auto* b = new TPT2(&f); b->Zeta = 0.3L; return b; }},
          {"PT1T2", [](TMainForm& f) { auto* b = new TPT1T2(&f); b->T2 = 0.4L; return b; }},
          {"PTN", [](TMainForm& f) { auto* b = new TPTN(&f); b->N = 4; return b; }},
      };
  const long double h = 0.1L;
  for (int method = 0; method < 3; ++method) {
    for (const auto& [name, make] : makers) {
      TMainForm form;
      SetRun(form, h, 8, method);
      auto* src = Add(form, new TSignal(&form, [](long double t) { return std::sin(3 * t); }));
      auto* b = Add(form, make(form));
      b->Exported = true;
      Wire(form, src, 1, b, 1);
      b->InitSimulation();
      const auto step = [&](int k) {
        b->BeginStep();
        src->Simulate(k * h, h);
        b->Simulate(k * h, h);
      };
      for (int k = 1; k <= 3; ++k) step(k);
      const model::TCoeffs oldA = b->A;
      b->ParModActive = true;
      for (int i = 1; i <= b->GetExportParCount(); ++i) {
        auto par = b->GetExportPar(i);
        if (par->Kind != 'F') continue;
        par->FloatValue = par->FloatValue * 1.75L + 0.5L;
        b->SetExportPar(i, *par);
      }
      ASSERT_NE(b->A, oldA) << name;

      b->BeginStep();
      src->Simulate(4 * h, h);
      model::TVector x = b->X;
      if (method == model::imEuler) model::EulerStep(b->Order, b->A, b->X, b->U, h, x);
      if (method == model::imRungeKutta)
        model::RungeKuttaStep(b->Order, b->A, b->X, b->U, b->UPrev, h, x);
      if (method == model::imMatrixExp)
        model::MatrixExpStep(b->Order, b->Phi, b->H, b->X, b->U, x);
      const long double y =
          model::CanonicalOutput(b->Order, b->A, b->B, x, b->GetInputValue(1, 0));
      b->Simulate(4 * h, h);
      EXPECT_EQ(b->Outputs[1], y) << name << " method " << method;
      for (int i = 1; i <= b->Order; ++i)
        EXPECT_EQ(model::At(b->X, i), model::At(x, i)) << name << " method " << method << " " << i;
    }
  }
}

TEST(ExportParameters, TimeLikeParametersStayPositive) {
  TMainForm form;
  auto* pt1 = Add(form, new TPT1(&form));
  auto* ptn = Add(form, new TPTN(&form));
  auto* integ = Add(form, new TInt(&form));
  auto* pid = Add(form, new TPID(&form));
  model::TExportPar zero;
  zero.Kind = 'F';
  zero.FloatValue = 0;
  pt1->SetExportPar(2, zero);
  ptn->SetExportPar(2, zero);
  integ->SetExportPar(1, zero);
  pid->SetExportPar(2, zero);
  EXPECT_EQ(pt1->T, 1e-30L);
  EXPECT_EQ(ptn->T, 1e-30L);
  EXPECT_EQ(integ->TI, 1e-30L);
  EXPECT_EQ(pid->TN, 1e-30L);
  // A parameter-modification block cannot change the order during a run.
  model::TExportPar order;
  order.Kind = 'I';
  order.IntValue = 5;
  ptn->ParModActive = true;
  ptn->SetExportPar(3, order);
  EXPECT_EQ(ptn->N, 2);
  ptn->ParModActive = false;
  ptn->SetExportPar(3, order);
  EXPECT_EQ(ptn->N, 5);
  order.IntValue = 40;  // beyond the eight states
  ptn->SetExportPar(3, order);
  EXPECT_EQ(ptn->N, 8);
}

// A superblock's export list pairs a descriptor with the order by index only, so a real of
// any size can arrive there: it is bounded before it becomes the order.
TEST(ExportParameters, OrderFromARealDescriptorIsBoundedBeforeTheConversion) {
  const struct {
    long double Value;
    int32_t N;
  } cases[] = {{3.7L, 3}, {12, 8}, {1e30L, 8}, {-1e30L, 1}, {0.5L, 1}, {NAN, 1}, {INFINITY, 8}};
  for (const auto& c : cases) {
    TMainForm form;
    auto* ptn = Add(form, new TPTN(&form));
    model::TExportPar order;
    order.Kind = 'F';
    order.FloatValue = c.Value;
    ptn->SetExportPar(3, order);
    EXPECT_EQ(ptn->N, c.N) << static_cast<double>(c.Value);
  }
}

// Only a zero time constant or frequency divides by zero; a negative one gives an unstable
// lag that runs.
TEST(RunChecks, NegativeTimeConstantsRun) {
  const std::vector<std::pair<const char*, std::function<model::TBlock*(TMainForm&)>>> cases = {
      {"PT1 T<0", [](TMainForm& f) { auto* b = new TPT1(&f); b->T = -1; return b; }},
      {"PT2 w<0", [](TMainForm& f) { auto* b = new TPT2(&f); b->Omega = -2; return b; }},
      {"PT1T2 T1<0", [](TMainForm& f) { auto* b = new TPT1T2(&f); b->T1 = -1; return b; }},
  };
  for (const auto& [name, make] : cases) {
    TMainForm form;
    SetRun(form, 0.1L, 4, 0);
    auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    model::TBlock* b = Add(form, make(form));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, src, 1, b, 1);
    Wire(form, b, 1, probe, 1);
    TScriptedUiServices ui;
    form.Ui = &ui;
    EXPECT_TRUE(RunSystem(form, ui)) << name;
    EXPECT_TRUE(ui.Boxes().empty()) << name;
    ASSERT_EQ((*probe)[1].size(), 5u) << name;
    EXPECT_TRUE(std::isfinite(static_cast<double>((*probe)[1].back()))) << name;
    EXPECT_NE((*probe)[1].back(), 0) << name;
    form.Ui = nullptr;
  }
}

TEST(RunChecks, UnusableParametersRefuseTheRunWithAMessage) {
  // The messages name their block through the program's table, whichever test ran first.
  ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"));
  struct TBad {
    const char* Name;
    std::function<model::TBlock*(TMainForm&)> Make;
  };
  const std::vector<TBad> bad = {
      {"PT1 T=0", [](TMainForm& f) { auto* b = new TPT1(&f); b->T = 0; return b; }},
      {"PT2 w=0", [](TMainForm& f) { auto* b = new TPT2(&f); b->Omega = 0; return b; }},
      {"PT1T2 T2=0", [](TMainForm& f) { auto* b = new TPT1T2(&f); b->T2 = 0; return b; }},
      {"PTN T<0", [](TMainForm& f) { auto* b = new TPTN(&f); b->T = -1; return b; }},
      {"PTN N=12", [](TMainForm& f) { auto* b = new TPTN(&f); b->N = 12; return b; }},
      {"DT1 T1=0", [](TMainForm& f) { auto* b = new TDT1(&f); b->T1 = 0; return b; }},
      {"LEADLAG T2=0", [](TMainForm& f) { auto* b = new TLeadLag(&f); b->T2 = 0; return b; }},
      {"ALLPASS_1 Ka=0", [](TMainForm& f) { auto* b = new TAllpass1(&f); b->Ka = 0; return b; }},
      {"TF a_n=0", [](TMainForm& f) { auto* b = new TTransFct(&f); b->A[1] = 0; return b; }},
      {"I TI=0", [](TMainForm& f) { auto* b = new TInt(&f); b->TI = 0; return b; }},
      {"TOTZEIT Tt<0", [](TMainForm& f) { auto* b = new TDeadTime(&f); b->Tt = -1; return b; }},
      {"TOTZEIT Tt huge", [](TMainForm& f) { auto* b = new TDeadTime(&f); b->Tt = 1e30L; return b; }},
      {"TOTZEIT Tt NaN", [](TMainForm& f) { auto* b = new TDeadTime(&f); b->Tt = NAN; return b; }},
  };
  for (const auto& c : bad) {
    TMainForm form;
    SetRun(form, 0.1L, 10, 0);
    auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    model::TBlock* b = Add(form, c.Make(form));
    Wire(form, src, 1, b, 1);
    TScriptedUiServices ui;
    form.Ui = &ui;
    EXPECT_FALSE(RunSystem(form, ui)) << c.Name;
    ASSERT_EQ(ui.Boxes().size(), 1u) << c.Name;
    EXPECT_EQ(ui.Boxes()[0].Text.rfind(b->BlockName + ": ", 0), 0u) << c.Name;
    EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONSTOP) << c.Name;
    form.Ui = nullptr;
  }
}

TEST(RunChecks, NegativeIntegrationTimeIntegratesWithTheOppositeSign) {
  TMainForm form;
  SetRun(form, 0.1L, 4, 0);
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* b = Add(form, new TInt(&form));
  b->TI = -2;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, src, 1, b, 1);
  Wire(form, b, 1, probe, 1);
  TScriptedUiServices ui;
  form.Ui = &ui;
  ASSERT_TRUE(RunSystem(form, ui)) << (ui.Boxes().empty() ? "" : ui.Boxes()[0].Text);
  const std::vector<long double> expected = {0, -0.05L, -0.1L, -0.15L, -0.2L};
  ASSERT_EQ((*probe)[1].size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR((*probe)[1][k], expected[k], 1e-15L) << k;
  form.Ui = nullptr;
}

// Only TI = 0 is refused: a TI that is no number (a record may hold "NAN") runs, and its
// output is no number either, as with any parameter that is none.
TEST(RunChecks, IntegrationTimeThatIsNoNumberRuns) {
  TMainForm form;
  SetRun(form, 0.1L, 2, 0);
  form.RangeCheck = false;  // with it, the run's own check stops at the first value that is none
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* b = Add(form, new TInt(&form));
  b->TI = NAN;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, src, 1, b, 1);
  Wire(form, b, 1, probe, 1);
  TScriptedUiServices ui;
  form.Ui = &ui;
  ASSERT_TRUE(RunSystem(form, ui)) << (ui.Boxes().empty() ? "" : ui.Boxes()[0].Text);
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_EQ((*probe)[1].size(), 3u);
  EXPECT_EQ((*probe)[1][0], 0);
  EXPECT_TRUE(std::isnan((*probe)[1][2]));
  form.Ui = nullptr;
}

TEST(RunChecks, ZeroGainIsALegalValueAndGivesOutputZero) {
  // A gain of 0 has no states that give the initial output; the run starts from zero states
  // instead of refusing the block or dividing by K.
  struct TLag {
    const char* Name;
    std::function<model::TBlock*(TMainForm&)> Make;
  };
  const std::vector<TLag> lags = {
      {"PT1", [](TMainForm& f) { auto* b = new TPT1(&f); b->K = 0; return b; }},
      {"PT2", [](TMainForm& f) { auto* b = new TPT2(&f); b->K = 0; return b; }},
      {"PT1T2", [](TMainForm& f) { auto* b = new TPT1T2(&f); b->K = 0; return b; }},
      {"PTN", [](TMainForm& f) { auto* b = new TPTN(&f); b->K = 0; return b; }},
  };
  for (const TLag& c : lags) {
    for (int method : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.Name) + " method " + std::to_string(method));
      TMainForm form;
      SetRun(form, 0.1L, 10, method);
      auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
      model::TBlock* b = Add(form, c.Make(form));
      auto* probe = Add(form, new TProbe(&form));
      Wire(form, src, 1, b, 1);
      Wire(form, b, 1, probe, 1);
      TScriptedUiServices ui;
      form.Ui = &ui;
      ASSERT_TRUE(RunSystem(form, ui)) << (ui.Boxes().empty() ? "" : ui.Boxes()[0].Text);
      EXPECT_TRUE(ui.Boxes().empty());
      ASSERT_EQ((*probe)[1].size(), 11u);
      for (long double y : (*probe)[1]) EXPECT_EQ(y, 0);
      form.Ui = nullptr;
    }
  }
}
