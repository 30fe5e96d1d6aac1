// The logic gates', the comparator's, maximum/minimum's and the switches' emitters and their C
// library against the engine, over inputs that cross the switching threshold in every
// combination.
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/Switches.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

void BuildLogic(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* a = c.Source([](int k) { return k % 2 == 0 ? 5.0L : 0.0L; });
  model::TBlock* b = c.Source([](int k) { return (k / 2) % 2 == 0 ? 5.0L : 0.0L; });
  model::TBlock* w = c.Source([](int k) { return std::sin(0.8L * k) * 4; });
  model::TBlock* x = c.Source([](int k) { return k % 3 == 0 ? std::sin(0.8L * k) * 4 : 1.0L; });
  c.Marked(new blocks::TLogic1(f), {w})->Mode = blocks::TLogic1::kNot;
  for (uint8_t mode : {blocks::TLogic2::kAnd, blocks::TLogic2::kOr, blocks::TLogic2::kNand, blocks::TLogic2::kNor,
                       blocks::TLogic2::kEquivalence, blocks::TLogic2::kAntivalence})
    c.Marked(new blocks::TLogic2(f), {a, b})->Mode = mode;
  for (uint8_t mode : {blocks::TLogic::kAnd, blocks::TLogic::kNor}) {
    auto* n = new blocks::TLogic(f);
    n->NumInputs = 3;
    c.Marked(n, {a, b, w})->Mode = mode;
  }
  for (uint8_t mode : {blocks::TComparator::kLessEqual, blocks::TComparator::kEqual, blocks::TComparator::kGreater})
    c.Marked(new blocks::TComparator(f), {w, x})->Mode = mode;
  // Maximum/minimum and the switches (written by the function emitters).
  for (uint8_t mode : {0, 1}) {
    auto* m = new blocks::TMaxMin(f);
    m->NumInputs = 3;
    c.Marked(m, {w, x, b})->Mode = mode;
  }
  c.Marked(new blocks::TAnaSwitch(f), {w, a})->SwitchOnHigh = true;
  c.Marked(new blocks::TAnaSwitch(f), {w, a})->SwitchOnHigh = false;
  c.Marked(new blocks::TAnaSwitch2(f), {w, b, x});
  c.Marked(new blocks::TSampleHold(f), {w})->T = 0.3L;
  c.Marked(new blocks::TTrigSampleHold(f), {w, b});
  // The selector runs over -1 .. 4.5 in halves: outside, halves to even, beyond the inputs.
  model::TBlock* sel = c.Source([](int k) { return -1 + 0.5L * (k % 12); });
  auto* multi = new blocks::TMultiSwitch(f);
  multi->NumInputs = 4;
  c.Marked(multi, {sel, w, x, a});
}

TEST(LogicalsAgainstEngine, GatesAndComparatorFollowTheEngine) {
  // The levels are exact in every type; maximum/minimum and the switches pass input values,
  // rounded to the signal type.
  for (const auto& [floatType, tolerance] : {std::pair{2, 0.0L}, std::pair{1, 1e-15L}, std::pair{0, 1e-6L}}) {
    TEngineCompare c(0.1L, 0, floatType);
    BuildLogic(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 20u);
    c.ExpectClose(tolerance, "float type " + std::to_string(floatType));
  }
}

TEST(LogicalsText, SeveralInputsCallLinesLineUp) {
  TEngineCompare c(0.1L, 0, 1);
  BuildLogic(c);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  ASSERT_EQ(g.Generate(), 0) << g.ErrorText();
  const std::string text = ReadAll(c.Dir / "ctrl.c");
  const std::string pad(std::string("X_VEC[7][0]=LogicN_fct(").size(), ' ');
  for (const std::string& piece :
       {std::string("#include \"digitals.h\""), std::string("LOGIK_V18.mode=0;\r\n  LOGIK_V18.n=2;"),
        "X_VEC[7][0]=LogicN_fct(&LOGIK_V18,\r\n  " + pad + "I_VEC[13][0],\r\n  " + pad + "I_VEC[14][0],\r\n  " + pad +
            "I_VEC[15][0]);",
        // the triggered sample-and-hold: stores the trigger and starts from 0, then calls
        std::string("EXTERNAH_V40.C0=I_VEC[40][0];\r\n  EXTERNAH_V40.Y0=0;\r\n  X_VEC[18][0]=EXTERNAH_V40.Y0;"),
        std::string("X_VEC[18][0]=conditional_hold(&EXTERNAH_V40,I_VEC[39][0],I_VEC[40][0]);"),
        std::string("MULTISWITCH_V43.n=3;")})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text.substr(text.find("LogicN_fct(&"), 300);
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The logic library under the sanitizers (float: signals promoted through "...").
TEST(LogicalsAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.1L, 0, 0);
  BuildLogic(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-6L, "sanitized");
}

}  // namespace
}  // namespace velix::codegen::test
