// The ODE block: Euler and Runge-Kutta steps, the Van der Pol oscillator against solve_ivp,
// failing formulas, state file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>

#include "RunFixture.h"
#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/DglSys.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

struct TVanDerPol {
  std::vector<long double> T, X1, X2;
};

std::vector<long double> Numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<long double> v;
  double x;
  while (s >> x) v.push_back(x);
  return v;
}

TVanDerPol LoadReference() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/sources_dynamic/vanderpol.txt");
  std::string head, t, x1, x2;
  std::getline(in, head), std::getline(in, t), std::getline(in, x1), std::getline(in, x2);
  return {Numbers(t), Numbers(x1), Numbers(x2)};
}

// The Van der Pol oscillator as an ODE block with both states brought out to a probe.
TDglSys* AddVanDerPol(TMainForm& form, TProbe*& probe) {
  auto* ode = Add(form, new TDglSys(&form));
  ode->NumInputs = 0;
  ode->Order = 2;
  ode->Equations[1] = "x2";
  ode->Equations[2] = "(1-x1^2)*x2-x1";
  ode->OutputFormula = "x1";
  ode->StatesAsOutputs = true;
  ode->NumOutputs = 3;
  model::At(ode->X0, 1) = 2;
  probe = Add(form, new TProbe(&form, 2));
  Wire(form, ode, 2, probe, 1);
  Wire(form, ode, 3, probe, 2);
  return ode;
}

// Largest deviation of a probe's recording from the reference at its sampling times.
long double VanDerPolDeviation(TProbe& probe, long double h) {
  const TVanDerPol ref = LoadReference();
  long double worst = 0;
  for (size_t j = 0; j < ref.T.size(); ++j) {
    const int k = static_cast<int>(std::lround(ref.T[j] / h));
    worst = std::max(worst, std::fabs(probe[1][k] - ref.X1[j]));
    worst = std::max(worst, std::fabs(probe[2][k] - ref.X2[j]));
  }
  return worst;
}

// Largest deviation from the reference at its sampling times, for a run with step h.
long double VanDerPolError(int method, long double h) {
  const int steps = static_cast<int>(std::lround(5 / h));
  TMainForm form;
  SetRun(form, h, steps, method);
  TProbe* probe = nullptr;
  AddVanDerPol(form, probe);
  EXPECT_TRUE(RunSystem(form));
  return VanDerPolDeviation(*probe, h);
}

}  // namespace

TEST(DglSys, FirstStepsOfTheDefaultBlock) {
  for (int method : {0, 1, 2}) {
    TMainForm form;
    SetRun(form, 0.1L, 3, method);
    auto* one = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    auto* ode = Add(form, new TDglSys(&form));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, one, 1, ode, 1);
    Wire(form, ode, 1, probe, 1);
    ASSERT_TRUE(RunSystem(form));
    const auto& y = (*probe)[1];
    EXPECT_EQ(y[0], 0);
    if (method == 0) {
      EXPECT_NEAR(y[1], 0.1L, 1e-18L);
      EXPECT_NEAR(y[2], 0.19L, 1e-18L);
      EXPECT_NEAR(y[3], 0.271L, 1e-18L);
    } else {
      // k1 = 1, k2 = 0.95, k3 = 0.9525, k4 = 0.90475; the matrix exponential runs Runge-Kutta.
      EXPECT_NEAR(y[1], 0.1L / 6 * (1 + 2 * 0.95L + 2 * 0.9525L + 0.90475L), 1e-18L);
    }
  }
}

TEST(DglSys, VanDerPolConvergesAtTheOrderOfTheMethod) {
  // Reference: scipy solve_ivp (DOP853, rtol 1e-12) at t = 0, 0.5, ..., 5.
  const long double e1 = VanDerPolError(0, 1e-3L), e2 = VanDerPolError(0, 5e-4L);
  std::printf("Van der Pol max error: Euler h=1e-3 %.3Lg, h=5e-4 %.3Lg\n", e1, e2);
  EXPECT_LT(e1, 0.01L);
  EXPECT_NEAR(e1 / e2, 2, 0.15) << "Euler is first order";
  const long double r1 = VanDerPolError(1, 0.02L), r2 = VanDerPolError(1, 0.01L);
  std::printf("Van der Pol max error: RK4 h=0.02 %.3Lg, h=0.01 %.3Lg\n", r1, r2);
  EXPECT_LT(r1, 1e-6L);
  EXPECT_NEAR(r1 / r2, 16, 2.5) << "Runge-Kutta is fourth order";
}

TEST(DglSys, FailingEquationAsksAndYesStopsTheRun) {
  for (int answer : {IDYES, IDNO}) {
    TMainForm form;
    UseNumberedTexts();
    SetRun(form, 0.1L, 5, 0);
    auto* ode = Add(form, new TDglSys(&form));
    ode->Equations[1] = "1/x1";
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, ode, 1, probe, 1);
    TScriptedUiServices ui;
    for (int i = 0; i < 10; ++i) ui.QueueAnswer(answer);
    form.Ui = &ui;
    RunSystem(form, ui);
    form.Ui = nullptr;
    ASSERT_GE(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].Caption, "#1206");
    EXPECT_EQ(ui.Boxes()[0].Text.rfind("DGLSYS: #", 0), 0u);
    EXPECT_NE(ui.Boxes()[0].Text.find("\n\r#1470"), std::string::npos);
    if (answer == IDYES) {
      EXPECT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ((*probe)[1].size(), 1u) << "the step was abandoned";
    } else {
      // dx1/dt counted as 0: x1 stays 0, every step asks again.
      EXPECT_EQ((*probe)[1].size(), 6u);
      for (long double y : (*probe)[1]) EXPECT_EQ(y, 0);
    }
  }
}

// A formula that does not compile at run start shows the compiler's message, the run starts, and
// every evaluation of that formula fails with the same error and asks; with "Nein" it counts as
// 0 (Euler: one evaluation of each equation per step).
TEST(DglSys, FormulaThatDoesNotCompileAsksAtEveryEvaluationAfterItsMessage) {
  struct Case {
    const char* Equation2;
    const char* Output;
    std::vector<std::string> Boxes;  // text | caption
    std::vector<long double> Y;
  };
  const Case cases[] = {
      // dx2/dt counts as 0: x2 stays 2, x1 rises by 0.2 a step; each step asks.
      {"(1-x1^2)*x2-x1)", "x1",
       {"#1214|#1206", "DGLSYS: #1214\n\r#1470|#1206", "DGLSYS: #1214\n\r#1470|#1206",
        "DGLSYS: #1214\n\r#1470|#1206"},
       {1, 1.2L, 1.4L, 1.6L}},
      // The output formula is evaluated at the start and after every step: each asks.
      {"0", "x1+",
       {"#1210|#1206", "DGLSYS: #1210\n\r#1470|#1206", "DGLSYS: #1210\n\r#1470|#1206",
        "DGLSYS: #1210\n\r#1470|#1206", "DGLSYS: #1210\n\r#1470|#1206"},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TMainForm form;
    UseNumberedTexts();
    SetRun(form, 0.1L, 3, 0);
    auto* ode = Add(form, new TDglSys(&form));
    ode->NumInputs = 0;
    ode->Order = 2;
    ode->Equations[1] = "x2";
    ode->Equations[2] = c.Equation2;
    ode->OutputFormula = c.Output;
    model::At(ode->X0, 1) = 1;
    model::At(ode->X0, 2) = 2;
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, ode, 1, probe, 1);
    TScriptedUiServices ui;
    ui.QueueAnswer(IDOK);  // the compiler's message
    for (int i = 0; i < 10; ++i) ui.QueueAnswer(IDNO);  // go on
    form.Ui = &ui;
    EXPECT_TRUE(RunSystem(form, ui)) << c.Output;
    form.Ui = nullptr;
    std::vector<std::string> boxes;
    for (const auto& b : ui.Boxes()) boxes.push_back(b.Text + "|" + b.Caption);
    EXPECT_EQ(boxes, c.Boxes) << c.Output;
    ASSERT_EQ((*probe)[1].size(), c.Y.size()) << c.Output;
    for (size_t k = 0; k < c.Y.size(); ++k) EXPECT_NEAR((*probe)[1][k], c.Y[k], 1e-15L) << c.Output << " " << k;
  }
}

TEST(DglSys, StateFileRoundTrip) {
  TMainForm form;
  SetRun(form, 0.1L, 3, 1);
  auto* ode = Add(form, new TDglSys(&form));
  ode->NumInputs = 0;
  ode->Order = 2;
  ode->Equations[1] = "x2";
  ode->Equations[2] = "-x1";
  ode->OutputFormula = "x1*10+x2";
  model::At(ode->X0, 1) = 1;
  ASSERT_TRUE(RunSystem(form));
  std::vector<std::string> lines;
  ode->StateToFile(lines, false);
  ASSERT_EQ(lines.size(), 5u);
  std::map<std::string, std::string> keys;
  for (const auto& l : lines) {
    const auto eq = l.find("= ");
    if (eq != std::string::npos) keys[l.substr(0, eq)] = l.substr(eq + 2);
  }
  const long double x1 = model::At(ode->X, 1), x2 = model::At(ode->X, 2);
  ode->InitSimulation();  // back to the initial values
  const model::TIniLookup ini = [&keys](std::string_view section, std::string_view key) {
    EXPECT_EQ(section, "Block #0");
    auto it = keys.find(std::string(key));
    return it == keys.end() ? std::string() : it->second;
  };
  ASSERT_TRUE(ode->FileToState(ini));
  EXPECT_NEAR(model::At(ode->X, 1), x1, 1e-14L);
  EXPECT_NEAR(model::At(ode->X, 2), x2, 1e-14L);
  EXPECT_NEAR(ode->Outputs[1], x1 * 10 + x2, 1e-13L);
}
