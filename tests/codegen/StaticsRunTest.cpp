// The static nonlinear blocks' and the controlling elements' emitters and their C library
// against the engine, the input sweeping every branch of each characteristic.
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

void BuildStatics(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  // -2 .. 2 and back, through 0 exactly.
  model::TBlock* u = c.Source([](int k) { return k <= 10 ? -2 + 0.4L * k : 2 - 0.4L * (k - 10); });
  auto* lim = c.Marked(new blocks::TLimiter(f), {u});
  lim->yMin = -0.75L, lim->yMax = 1.25L;
  auto* pre = c.Marked(new blocks::TPreLoad(f), {u});
  pre->K = 1.5L, pre->NegOffset = -0.25L, pre->PosOffset = 0.5L;
  auto* dz = c.Marked(new blocks::TDeadZone(f), {u});
  dz->xMin = -0.5L, dz->xMax = 0.75L, dz->KIn = 0.25L, dz->KOut = 2;
  auto* two = c.Marked(new blocks::TTwoPoint(f), {u});
  two->yMin = -3, two->yMax = 2;
  auto* three = c.Marked(new blocks::TThreePoint(f), {u});
  three->xMin = -0.5L, three->xMax = 1, three->yMin = -1, three->yMid = 0.25L, three->yMax = 3;
  auto* lin = c.Marked(new blocks::TLinSkal(f), {u});
  lin->a = -1.25L, lin->b = 0.375L;
  auto* hyst = c.Marked(new blocks::THysteresis(f), {u});
  hyst->H = 0.5L, hyst->K = 2, hyst->yMin = -2.5L, hyst->yMax = 3, hyst->y0 = 0.5L;
  auto* tph = c.Marked(new blocks::TTPHyst(f), {u});
  tph->x0 = 0.75L, tph->DeltaX = 0.5L, tph->yAP = 1.5L, tph->y0 = -1.5L;
  // The controlling elements, one starting from its y0, one from the input.
  auto* a1 = c.Marked(new blocks::TActuator1(f), {u});
  a1->yMin = -1.5L, a1->yMax = 1.75L, a1->vNeg = -2, a1->vPos = 3, a1->y0 = 0.5L;
  auto* a2 = c.Marked(new blocks::TActuator2(f), {u});
  a2->yMin = -1, a2->yMax = 1.25L, a2->vNeg = -1.5L, a2->vPos = 2.5L, a2->DeadZone = 0.5L, a2->y0FromInput = 1;
}

struct TCase {
  const char* Name;
  int FloatType;
  long double Tolerance;
};

class StaticsAgainstEngine : public ::testing::TestWithParam<TCase> {};

TEST_P(StaticsAgainstEngine, EveryMemberFollowsTheEngine) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.1L, 0, tc.FloatType);
  BuildStatics(c);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 10u);
  c.ExpectClose(tc.Tolerance, tc.Name);
}

// Float and double see the input rounded to their type, which can move a value on a switching
// point to the other side only where the engine's own input lies within that rounding of it.
INSTANTIATE_TEST_SUITE_P(Types, StaticsAgainstEngine,
                         ::testing::Values(TCase{"LongDouble", 2, 0}, TCase{"Double", 1, 1e-12L},
                                           TCase{"Float", 0, 1e-5L}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StaticsAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.1L, 0, 1);
  BuildStatics(c);
  const std::string error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "sanitized");
}

TEST(StaticsText, RegistryAndCallLines) {
  TEngineCompare c(0.1L, 0, 1);
  BuildStatics(c);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  ASSERT_EQ(g.Generate(), 0) << g.ErrorText();
  const std::string text = ReadAll(c.Dir / "ctrl.c");
  for (const char* piece : {"#include \"statics.h\"", "MEM_ATTRIBUTE_VAR LIMITERStruct BEGRENZER_V1;",
                            "BEGRENZER_V1.YMIN=-0.75;", "X_VEC[0][0]=Limiter(&BEGRENZER_V1,I_VEC[0][0]);",
                            "UNEMPFINDLICH_V5.YN=0.875;", "UNEMPFINDLICH_V5.YP=-1.3125;"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_EQ(g.RegisteredTag(1), "Limiter");
  EXPECT_EQ(g.RegisteredTag(7), "TwoPosElement");
  EXPECT_EQ(g.RegisteredTag(11), "linear_scale");
}

}  // namespace
}  // namespace velix::codegen::test
