// A formula that did not compile at run start, in each kind of block that evaluates one: after
// the compile message every evaluation of it outputs 0 and asks whether to end the run, as long
// as the user answers "Nein", whatever formulas of other blocks evaluated well in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RunFixture.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/static_logic/Functions.h"
#include "model/DynamicIntegration.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

constexpr int kSteps = 3;

TFct1* GoodFunction(TMainForm& form, model::TBlock* source) {
  auto* b = Add(form, new TFct1(&form));
  b->BlockName = "Gut";
  b->FunctionType = TFct1::kFormulaType;
  b->Formula = "x*3";
  Wire(form, source, 1, b, 1);
  return b;
}

TFct2* BrokenFunction(TMainForm& form, model::TBlock* source) {
  auto* b = Add(form, new TFct2(&form));
  b->BlockName = "Falsch";
  b->FunctionType = TFct2::kFormulaType;
  b->Formula = "x+z";
  Wire(form, source, 1, b, 1);
  return b;
}

TGenerator* FormulaGenerator(TMainForm& form, const char* name, const char* formula) {
  auto* g = Add(form, new TGenerator(&form, 0, 0, false, -1));
  g->BlockName = name;
  g->SignalType = TGenerator::kFormula;
  g->Formula = formula;
  return g;
}

TDglSys* BrokenOde(TMainForm& form, model::TBlock* source) {
  auto* ode = Add(form, new TDglSys(&form));
  ode->BlockName = "Dgl";
  ode->Equations[1] = "x1+zz";
  ode->OutputFormula = "x1+1";
  Wire(form, source, 1, ode, 1);
  return ode;
}

struct TRow {
  const char* Name;
  int Method;
  // Builds the diagram and returns the block whose formula does not compile.
  std::function<model::TBlock*(TMainForm&, model::TBlock* one)> Build;
  int Questions;          // stop questions of the broken block over the start pass and kSteps steps
  long double Output;     // what the broken block outputs at every sample
};

TEST(BrokenFormulaRun, EveryEvaluationAsksUntilTheUserEndsTheRun) {
  const TRow rows[] = {
      {"function block alone", model::imEuler,
       [](TMainForm& f, model::TBlock* one) { return BrokenFunction(f, one); }, 1 + kSteps, 0},
      {"after a good function block", model::imEuler,
       [](TMainForm& f, model::TBlock* one) {
         GoodFunction(f, one);
         return BrokenFunction(f, one);
       },
       1 + kSteps, 0},
      {"before a good function block", model::imEuler,
       [](TMainForm& f, model::TBlock* one) {
         auto* broken = BrokenFunction(f, one);
         GoodFunction(f, one);
         return broken;
       },
       1 + kSteps, 0},
      {"generator after a good generator", model::imEuler,
       [](TMainForm& f, model::TBlock*) {
         FormulaGenerator(f, "GutGen", "t*2");
         return FormulaGenerator(f, "BadGen", "x+1");
       },
       1 + kSteps, 0},
      // The start pass evaluates only the output formula, which compiled; each step evaluates
      // the equation once (Euler) or four times (Runge-Kutta). With "Nein" the derivative counts
      // as 0, so the output stays x1 + 1 = 1.
      {"ODE block, Euler", model::imEuler,
       [](TMainForm& f, model::TBlock* one) { return BrokenOde(f, one); }, kSteps, 1},
      {"ODE block, Runge-Kutta", model::imRungeKutta,
       [](TMainForm& f, model::TBlock* one) { return BrokenOde(f, one); }, 4 * kSteps, 1},
      {"ODE block after a good function block", model::imEuler,
       [](TMainForm& f, model::TBlock* one) {
         GoodFunction(f, one);
         return BrokenOde(f, one);
       },
       kSteps, 1},
  };
  for (const TRow& row : rows) {
    TMainForm form;
    UseNumberedTexts();
    SetRun(form, 0.1L, kSteps, row.Method);
    auto* one = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    model::TBlock* broken = row.Build(form, one);
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, broken, 1, probe, 1);
    TScriptedUiServices ui;
    ui.QueueAnswer(IDOK);  // the compile message
    for (int i = 0; i < 100; ++i) ui.QueueAnswer(IDNO);
    form.Ui = &ui;
    EXPECT_TRUE(RunSystem(form, ui)) << row.Name;
    form.Ui = nullptr;

    ASSERT_GE(ui.Boxes().size(), 1u) << row.Name;
    EXPECT_EQ(ui.Boxes()[0].Caption, "#1206") << row.Name;
    EXPECT_EQ(ui.Boxes()[0].Flags & MB_YESNO, 0u) << row.Name << ": the compile message comes first";
    int questions = 0;
    for (size_t k = 1; k < ui.Boxes().size(); ++k) {
      const auto& box = ui.Boxes()[k];
      EXPECT_EQ(box.Flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION)) << row.Name << " " << box.Text;
      EXPECT_EQ(box.Text.rfind(broken->BlockName + ": ", 0), 0u) << row.Name << " " << box.Text;
      ++questions;
    }
    EXPECT_EQ(questions, row.Questions) << row.Name;
    EXPECT_FALSE(form.AbortRequested) << row.Name;
    ASSERT_EQ((*probe)[1].size(), static_cast<size_t>(1 + kSteps)) << row.Name;
    for (long double y : (*probe)[1]) EXPECT_EQ(y, row.Output) << row.Name;
  }
}

// "Ja" at a later question ends the run there, also when a good formula evaluated just before.
TEST(BrokenFormulaRun, YesAtALaterStepEndsTheRun) {
  TMainForm form;
  UseNumberedTexts();
  SetRun(form, 0.1L, kSteps, model::imEuler);
  auto* one = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  GoodFunction(form, one);
  auto* broken = BrokenFunction(form, one);
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, broken, 1, probe, 1);
  TScriptedUiServices ui;
  ui.QueueAnswer(IDOK);
  ui.QueueAnswer(IDNO);  // start pass
  ui.QueueAnswer(IDNO);  // step 1
  ui.QueueAnswer(IDYES);  // step 2
  form.Ui = &ui;
  RunSystem(form, ui);
  form.Ui = nullptr;
  EXPECT_EQ(ui.Boxes().size(), 4u);
  EXPECT_TRUE(form.AbortRequested);
  EXPECT_LT((*probe)[1].size(), static_cast<size_t>(1 + kSteps));
}

}  // namespace
