// The source and junction emitters and their C library against the engine: constant,
// simulation time, sine and pulse generator, and the junction's sum, product and quotient.
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Vco.h"
#include "codegen/emitters/EmitterSupport.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// Marked sources into marked junctions; every block's output also read by a probe.
void BuildSources(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* wave = c.Source([](int k) { return std::cos(0.7L * k) * 1.5L + 0.25L; });
  auto* konst = c.Marked(new blocks::TConst(f, 0, 0, false, -1), {});
  konst->C = 0.625L;
  auto* time = c.Marked(new blocks::TSimTime(f, 0, 0, false, -1), {});
  auto* width = c.Marked(new blocks::TSimTime(f, 0, 0, false, -1), {});
  width->Mode = blocks::TSimTime::kStepSize;
  auto* sine = c.Marked(new blocks::TGenerator(f, 0, 0, false, -1), {});
  sine->SignalType = blocks::TGenerator::kSine;
  sine->Amplitude = 1.25L, sine->Offset = 0.5L, sine->Omega = 2.5L, sine->TDelay = 0.25L;
  auto* pulse = c.Marked(new blocks::TGenerator(f, 0, 0, false, -1), {});
  pulse->SignalType = blocks::TGenerator::kPulse;
  pulse->Amplitude = 2, pulse->Offset = -0.5L, pulse->TWidth = 0.75L, pulse->TPeriod = 1.25L;
  pulse->TRise = 0.25L, pulse->TFall = 0.125L;
  sine->JumpAtZero = true;
  auto* sum = c.Marked(new blocks::TJunction(f, 0, 0, false, -1), {konst, wave, sine});
  sum->NumInputs = 3;
  sum->Negate[2] = 1;
  blocks::test::Wire(c.Form, sine, 1, sum, 3);
  auto* product = c.Marked(new blocks::TJunction(f, 0, 0, false, -1), {wave, konst});
  product->Operation = blocks::TJunction::kProduct;
  product->Negate[1] = 1;
  auto* quotient = c.Marked(new blocks::TJunction(f, 0, 0, false, -1), {wave, pulse});
  quotient->Operation = blocks::TJunction::kQuotient;
  (void)time;
  auto* vco = c.Marked(new blocks::TVCO(f, 0, 0, false, -1), {wave});
  vco->BaseOmega = 3, vco->Amplitude = 0.75L, vco->Offset = 0.125L;
  auto* vcoExp = c.Marked(new blocks::TVCO(f, 0, 0, false, -1), {wave});
  vcoExp->Exponential = 1, vcoExp->BaseOmega = 2;
  auto* curve = c.Marked(new blocks::TDrivingCurve(f, 0, 0, false, -1), {});
  curve->Amplitude = 1.5L, curve->TRunUp = 1.5L, curve->TSmooth = 0.5L;
  // Two noise sources draw from the one generator in evaluation order.
  for (long double delay : {0.0L, 0.35L}) {
    auto* noise = c.Marked(new blocks::TGenerator(f, 0, 0, false, -1), {});
    noise->SignalType = blocks::TGenerator::kNoise;
    noise->Amplitude = 0.75L, noise->Offset = 0.25L, noise->TDelay = delay;
  }
  // Without smoothing the curve is a ramp; a negative smoothing time runs by the same pieces.
  for (long double tv : {0.0L, -0.25L}) {
    auto* other = c.Marked(new blocks::TDrivingCurve(f, 0, 0, false, -1), {});
    other->Amplitude = 1.5L, other->TRunUp = 1.5L, other->TSmooth = tv;
  }
}

struct TCase {
  const char* Name;
  int FloatType;
  long double Tolerance;
};

class SourcesAgainstEngine : public ::testing::TestWithParam<TCase> {};

// Long double: the same operations on dyadic parameters, equal to the last bit.
TEST_P(SourcesAgainstEngine, EveryMemberFollowsTheEngine) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.1L, 0, tc.FloatType);
  BuildSources(c);
  blocks::SetRandSeed(0);  // the controller's generator starts from 0
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 15u);
  c.ExpectClose(tc.Tolerance, tc.Name);
}

INSTANTIATE_TEST_SUITE_P(Types, SourcesAgainstEngine,
                         ::testing::Values(TCase{"LongDouble", 2, 0}, TCase{"Double", 1, 1e-12L},
                                           TCase{"Float", 0, 1e-5L}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SourcesAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.1L, 0, 1);
  BuildSources(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
}

// A record holding a sign flag other than 0 or 1, or an operation of no kind, is run by the
// generated code as the block's step runs it: only a flag of 1 negates, and such an operation
// passes input 1 on.
TEST(SourcesAgainstEngineClean, StoredValuesOfNoKindRunAsTheBlockRunsThem) {
  TEngineCompare c(0.1L, 0, 1);
  TMainForm* f = &c.Form;
  model::TBlock* wave = c.Source([](int k) { return std::cos(0.7L * k) * 1.5L + 0.25L; });
  auto* konst = c.Marked(new blocks::TConst(f, 0, 0, false, -1), {});
  konst->C = 0.625L;
  for (uint8_t op : {0, 1, 2, 3, 7}) {
    auto* j = c.Marked(new blocks::TJunction(f, 0, 0, false, -1), {wave, konst});
    j->Operation = op;
    j->Negate[1] = 2;
    j->Negate[2] = op == 0 ? 2 : 1;
  }
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "NoKind");
}

// The junction's forms as the generator writes them.
TEST(JunctionText, SumProductAndQuotientForms) {
  TEngineCompare c(0.1L, 0, 1);
  BuildSources(c);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  ASSERT_EQ(g.Generate(), 0) << g.ErrorText();
  const std::string text = ReadAll(c.Dir / "ctrl.c");
  for (const char* piece :
       {"  X_VEC[5][0]=+X_VEC[0][0]\r\n              -I_VEC[0][0]\r\n              +X_VEC[3][0];\r\n",
        "  X_VEC[6][0]=MUL(-I_VEC[1][0],FracPart,\r\n              +X_VEC[0][0]);\r\n",
        "  if (X_VEC[4][0]!=0)\r\n    X_VEC[7][0]=DIV(+I_VEC[2][0],FracPart,\r\n                +X_VEC[4][0]);\r\n"
        "  else\r\n    X_VEC[7][0]=(I_VEC[2][0]>=0)? SignalMax : SignalMin;\r\n",
        "MEM_ATTRIBUTE_VAR CONSTANTStruct CONST_V1;", "  CONST_V1.c=0.625;"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  EXPECT_EQ(g.RegisteredTag(1), "Constant");
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// Fixed point: the constant, the proportional element and the junction's sum and product have
// their fixed-point form (MUL of the format); they follow the engine within the quantisation of
// the inputs (half a unit of 2^-F each) and of the product. A block whose library computes in
// floating point only ends the run with error 18.
TEST(FixedPointSources, ConstantGainAndJunctionFollowTheEngineWithinTheQuantisation) {
  for (const auto& [intPart, fracPart] : {std::pair{10, 6}, std::pair{20, 12}}) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* wave = c.Source([](int k) { return std::cos(0.7L * k) * 1.5L + 0.25L; });
    auto* konst = c.Marked(new blocks::TConst(&c.Form, 0, 0, false, -1), {});
    konst->C = 0.625L;
    auto* gain = c.Marked(new blocks::TP(&c.Form), {wave});
    gain->KR = -2.5L;
    c.Marked(new blocks::TJunction(&c.Form, 0, 0, false, -1), {konst, wave});
    auto* product = c.Marked(new blocks::TJunction(&c.Form, 0, 0, false, -1), {wave, konst});
    product->Operation = blocks::TJunction::kProduct;
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    const long double unit = std::ldexp(1.0L, -fracPart);
    ASSERT_EQ(c.Engine.size(), 4u);
    for (size_t o = 0; o < c.Engine.size(); ++o)
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], 3 * unit) << c.Names[o] << " F=" << fracPart << ", sample " << k;
  }
}

// Every block with an emitter now has a fixed-point library; the refusal an emitter gives a
// library without one still reads error 18 naming the block type and the number format.
TEST(FixedPointSources, FloatingPointOnlyLibraryIsError18) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(10, 6);
  auto* time = c.Marked(new blocks::TSimTime(&c.Form, 0, 0, false, -1), {});
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  EXPECT_EQ(emitters::FloatingPointOnly(g, *time), 18);
  EXPECT_EQ(g.ErrorDetail, time->TypeName + ": Festkomma");
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The formula form: t is the step counter over INVDELTAT (k/10) where the engine has k * 0.1,
// which may differ in the last bit; the formula's own operations then follow the engine's.
TEST(FormulaGenerator, FollowsTheEngineWithinTheTimeRounding) {
  for (const auto& [floatType, tolerance] : {std::pair{2, 1e-15L}, std::pair{1, 1e-12L}}) {
    TEngineCompare c(0.1L, 0, floatType);
    auto* gen = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    gen->SignalType = blocks::TGenerator::kFormula;
    gen->Formula = "sin(2*t)+0.5*t*t-exp(-t)";
    auto* zero = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    zero->SignalType = blocks::TGenerator::kFormula;
    zero->Formula = "1+t";
    zero->JumpAtZero = true;
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 2u);
    c.ExpectClose(tolerance, "formula, float type " + std::to_string(floatType));
    EXPECT_EQ(c.Compiled[1][0], 0) << "the first sample of a zero start";
  }
  TEngineCompare fixed(0.1L, 0, 1);
  fixed.SetFixedPoint(10, 6);
  fixed.Marked(new blocks::TGenerator(&fixed.Form, 0, 0, false, -1), {})->SignalType = blocks::TGenerator::kFormula;
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(fixed.Form, ui, env));
  TCodeGenerator g(fixed.Form, fixed.Config, fixed.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  EXPECT_EQ(g.Generate(), 13);
}

}  // namespace
}  // namespace velix::codegen::test
