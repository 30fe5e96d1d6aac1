// The static nonlinear blocks' and the controlling elements' emitters and their C library
// against the engine, the input sweeping every branch of each characteristic.
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// Builds one input that ramps in steps of 0.4 from -2 (k = 0) to 2 (k = 10) and back to -2 (k =
// 20). It also adds ten marked blocks, all fed by that input, which is why the tests expect ten
// compared outputs.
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
  // With y0 = 0.5, the first controlling element starts from its own initial value rather than
  // from the input.
  a1->yMin = -1.5L, a1->yMax = 1.75L, a1->vNeg = -2, a1->vPos = 3, a1->y0 = 0.5L;
  auto* a2 = c.Marked(new blocks::TActuator2(f), {u});
  // y0FromInput = 1 makes the second element start from the input's first sample, -2.
  a2->yMin = -1, a2->yMax = 1.25L, a2->vNeg = -1.5L, a2->vPos = 2.5L, a2->DeadZone = 0.5L, a2->y0FromInput = 1;
}

// FloatType picks the generated number type: 2 is long double, 1 is double and 0 is float.
// Tolerance is the allowed difference from the engine, so 0 demands equal values.
struct TCase {
  const char* Name;
  int FloatType;
  long double Tolerance;
};

class StaticsAgainstEngine : public ::testing::TestWithParam<TCase> {};

// Runs the engine and the compiled program over the same diagram, checks that all ten blocks were
// recorded, and compares every sample within the case's tolerance.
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

// Uses the double build under the sanitizers and still compares against the engine, so a sanitized
// build must also reproduce the values.
TEST(StaticsAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.1L, 0, 1);
  BuildStatics(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "sanitized");
}

// Generates ctrl.c without running it and looks for the statics header, the limiter's struct and
// its parameter and call lines.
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
  // Slot numbers in the registry are fixed by the block order built in BuildStatics, so reordering
  // that builder changes these expectations.
  EXPECT_EQ(g.RegisteredTag(1), "Limiter");
  EXPECT_EQ(g.RegisteredTag(7), "TwoPosElement");
  EXPECT_EQ(g.RegisteredTag(11), "linear_scale");
}

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/UserCurve.h"

namespace velix::codegen::test {
namespace {

// Characteristic curves (linear, held, slope), maps (interpolated and by cell) and quantizers
// (resolution and converter, cut off and rounded), the inputs reaching beyond every table.
void BuildTables(TEngineCompare& c) {
  // Builds two inputs, then three characteristic curves, two maps and four quantizers. Each map
  // yields two outputs, giving 3 + 2*2 + 4 = 11 compared signals.
  TMainForm* f = &c.Form;
  // Through every support point and grid line exactly, and beyond both ends.
  model::TBlock* u = c.Source([](int k) { return -2 + 0.25L * k; });
  // Stays within [-2, 2], which passes beyond the map's y range [-1.5, 1.5] and the quantizers'
  // [-1, 2.5].
  model::TBlock* w = c.Source([](int k) { return std::sin(0.7L * k) * 2; });
  // The three (interpolation, kind) pairs cover interpolated and held output of one kind, and
  // interpolated output of the other kind.
  for (const auto& [interpolation, kind] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}}) {
    auto* curve = c.Marked(new blocks::TUserCurve(f), {u});
    curve->PointCount = 4;
    const long double xs[] = {-1, -0.5L, 0.25L, 1.5L}, ys[] = {0.5L, -1, 2, 1.25L};
    // Tables are indexed from 1, so the four points go into slots 1..4.
    for (int k = 0; k < 4; ++k) curve->XValues[static_cast<size_t>(k + 1)] = xs[k], curve->YValues[static_cast<size_t>(k + 1)] = ys[k];
    curve->Interpolation = static_cast<uint8_t>(interpolation), curve->OutputKind = static_cast<uint8_t>(kind);
  }
  for (const uint8_t interpolate : {1, 0}) {
    auto* map = c.Marked(new blocks::TKennfeld(f), {u, w});
    map->nx = 3, map->ny = 4, map->xMin = -1, map->xMax = 1, map->yMin = -1.5L, map->yMax = 1.5L;
    map->interpolate = interpolate;
    for (int x = 1; x <= 3; ++x)
      for (int y = 1; y <= 4; ++y) map->Z(x, y) = 0.25L * x * x - 0.5L * y + (x == 2 && y == 3 ? 1.5L : 0);
  }
  // Four quantizers cover every combination of Mode and QuantMode with the same resolution, bit
  // count and range.
  for (const auto& [mode, quant] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
    auto* q = c.Marked(new blocks::TQuantizer(f), {w});
    q->Mode = mode, q->QuantMode = quant, q->Res = 0.25L, q->Bits = 3, q->Min = -1, q->Max = 2.5L;
  }
}

// Long double must match the engine exactly whether the tables are emitted as constant arrays or
// allocated at run time; afterwards one double build runs under the sanitizers.
TEST(StaticTablesAgainstEngine, CurvesMapsAndQuantizersInBothTableForms) {
  for (const bool constant : {false, true}) {
    TEngineCompare c(0.1L, 0, 2);
    c.Config.Params.ParameterAsConstant = constant;
    BuildTables(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 3 + 2 * 2 + 4u);
    c.ExpectClose(0, constant ? "constant tables" : "allocated tables");
  }
  TEngineCompare c(0.1L, 0, 1);
  BuildTables(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "sanitized");
}

// With parameters as constants, a two-point curve and a 2-by-3 map must appear as const arrays.
// The map array runs one row per x (10x+y gives 11,12,13 / 21,22,23), and no malloc may appear
// anywhere.
TEST(StaticTablesText, CurveAndMapTables) {
  TEngineCompare c(0.1L, 0, 1);
  c.Config.Params.ParameterAsConstant = true;
  model::TBlock* u = c.Source([](int) { return 0.0L; });
  auto* curve = c.Marked(new blocks::TUserCurve(&c.Form), {u});
  curve->BlockName = "K";
  curve->XValues[1] = 0, curve->YValues[1] = 1, curve->XValues[2] = 1, curve->YValues[2] = 1;
  auto* map = c.Marked(new blocks::TKennfeld(&c.Form), {u, u});
  map->BlockName = "F";
  map->nx = 2, map->ny = 3;
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y) map->Z(x, y) = 10 * x + y;
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  for (const char* piece :
       {"const SVartypPoint K_V1_C[2]={\r\n  {0,1},\r\n  {1,1}};", "K_V1.n=1;\r\n  K_V1.P=(SVartypPoint *)K_V1_C;",
        "const SVartyp F_V3_C[6]={\r\n    11,12,13,\r\n    21,22,23};\r\n    \r\n", "F_V3.z=(SVartyp *)F_V3_C;",
        "Field_fct(&F_V3,I_VEC[1][0],I_VEC[2][0], &X_VEC[1][0],&X_VEC[2][0]);", "CharacCurve_free(&K_V1);",
        "Field_free(&F_V3);"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_EQ(text.find("malloc"), std::string::npos);
}

// A curve of 1000 points: n = 999 and 2000 point lines allocated, 1000 table lines constant.
TEST(StaticTablesText, ThousandPointCurve) {
  for (const bool constant : {false, true}) {
    TEngineCompare c(0.1L, 0, 1);
    c.Config.Params.ParameterAsConstant = constant;
    model::TBlock* u = c.Source([](int) { return 0.0L; });
    auto* curve = c.Marked(new blocks::TUserCurve(&c.Form), {u});
    curve->BlockName = "K", curve->PointCount = blocks::TUserCurve::kMaxPoints;
    for (int k = 1; k <= curve->PointCount; ++k) curve->XValues[static_cast<size_t>(k)] = k, curve->YValues[static_cast<size_t>(k)] = -k;
    std::string text;
    ASSERT_EQ(c.Generate(text), 0) << text;
    EXPECT_NE(text.find("K_V1.n=999;"), std::string::npos);
    size_t points = 0, rows = 0;
    // In the allocated form each point is written as two assignments, x and y, giving 2000
    // "K_V1.P[" occurrences; the constant form writes none.
    for (size_t at = text.find("K_V1.P["); at != std::string::npos; at = text.find("K_V1.P[", at + 1)) ++points;
    // The digit test works here only because every x is positive, so each point row starts "{"
    // followed by a digit.
    for (size_t at = text.find("\r\n  {"); at != std::string::npos; at = text.find("\r\n  {", at + 1))
      rows += std::isdigit(static_cast<unsigned char>(text[at + 5])) ? 1 : 0;  // a point line "{x,y}"
    EXPECT_EQ(points, constant ? 0u : 2000u);
    if (constant) {
      EXPECT_EQ(rows, 1000u);
    }
    EXPECT_NE(text.find(constant ? "  {1000,-1000}};" : "K_V1.P[999].y=-1000;"), std::string::npos);
  }
}

}  // namespace
}  // namespace velix::codegen::test
