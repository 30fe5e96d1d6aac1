// Fixed-point static nonlinear blocks: the compiled controller equals, integer for integer, the
// model of tools/codegen_fixed_statics.py and stays within the bounds docs/codegen-runtime.md
// states of the simulator's run; compiled with -Wall -Werror under the address and
// undefined-behaviour sanitizers, one program per format (and table form); (10,6) also with the
// range check, where the sums that leave the signal range saturate.
#include <algorithm>
#include <functional>

#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/UserCurve.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRowHelpers.h"

namespace velix::codegen::test {
namespace {

// The model's inputs (triangle_input, lag_input).
long double TriangleInput(int k) { return k <= 10 ? -1.875L + 0.375L * k : 1.875L - 0.375L * (k - 10); }
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

// The model's curve points and map grid.
constexpr long double kCurveX[] = {-1, -0.5L, 0.25L, 1.5L}, kCurveY[] = {0.5L, -1, 2, 1.25L};
long double MapValue(int x, int y) { return 0.25L * x * x - 0.5L * y + (x == 2 && y == 3 ? 1.5L : 0); }

// One marked block per model row, its parameters in the row's order (words from 4 on).
model::TBlock* AddBlock(TEngineCompare& c, const TModelRow& r, model::TBlock* a, model::TBlock* b) {
  TMainForm* f = &c.Form;
  model::TBlock* in = r.Words[4] == "a" ? a : b;
  const std::string& k = r.Words[0];
  const auto p = [&](size_t n) { return r.Real(5 + n); };
  if (k == "LIMITER") {
    auto* x = c.Marked(new blocks::TLimiter(f), {in});
    return x->yMin = p(0), x->yMax = p(1), x;
  }
  if (k == "PRELOAD") {
    auto* x = c.Marked(new blocks::TPreLoad(f), {in});
    return x->K = p(0), x->NegOffset = p(1), x->PosOffset = p(2), x;
  }
  if (k == "DEADZONE") {
    auto* x = c.Marked(new blocks::TDeadZone(f), {in});
    return x->xMin = p(0), x->xMax = p(1), x->KIn = p(2), x->KOut = p(3), x;
  }
  if (k == "TWOPOINT") {
    auto* x = c.Marked(new blocks::TTwoPoint(f), {in});
    return x->yMin = p(0), x->yMax = p(1), x;
  }
  if (k == "THREEPOINT") {
    auto* x = c.Marked(new blocks::TThreePoint(f), {in});
    return x->xMin = p(0), x->xMax = p(1), x->yMin = p(2), x->yMid = p(3), x->yMax = p(4), x;
  }
  if (k == "HYST") {
    auto* x = c.Marked(new blocks::THysteresis(f), {in});
    return x->H = p(0), x->K = p(1), x->yMin = p(2), x->yMax = p(3), x->y0 = p(4), x;
  }
  if (k == "TPHYST") {
    auto* x = c.Marked(new blocks::TTPHyst(f), {in});
    return x->x0 = p(0), x->DeltaX = p(1), x->yAP = p(2), x->y0 = p(3), x;
  }
  if (k == "LINSCALE") {
    auto* x = c.Marked(new blocks::TLinSkal(f), {in});
    return x->a = p(0), x->b = p(1), x;
  }
  if (k == "QUANT") {
    auto* x = c.Marked(new blocks::TQuantizer(f), {in});
    x->Mode = RowInt(r, 5), x->QuantMode = RowInt(r, 6), x->Bits = RowInt(r, 7);
    return x->Res = p(3), x->Min = p(4), x->Max = p(5), x;
  }
  if (k == "CURVE") {
    auto* x = c.Marked(new blocks::TUserCurve(f), {in});
    x->PointCount = 4;
    for (size_t n = 0; n < 4; ++n) x->XValues[n + 1] = kCurveX[n], x->YValues[n + 1] = kCurveY[n];
    x->Interpolation = static_cast<uint8_t>(RowInt(r, 5)), x->OutputKind = static_cast<uint8_t>(RowInt(r, 6));
    return x;
  }
  if (k == "ACT1" || k == "ACT2") {
    const bool second = k == "ACT2";
    blocks::TActuatorBase* x = second ? c.Marked<blocks::TActuatorBase>(new blocks::TActuator2(f), {in})
                                      : c.Marked<blocks::TActuatorBase>(new blocks::TActuator1(f), {in});
    x->yMin = p(0), x->yMax = p(1), x->vNeg = p(2), x->vPos = p(3);
    if (second) static_cast<blocks::TActuator2*>(x)->DeadZone = p(4);
    x->y0 = p(second ? 5 : 4), x->y0FromInput = static_cast<uint8_t>(RowInt(r, second ? 11 : 10));
    return x;
  }
  auto* x = c.Marked(new blocks::TKennfeld(f), {a, b});
  x->nx = 3, x->ny = 4, x->xMin = -1, x->xMax = 1, x->yMin = -1.5L, x->yMax = 1.5L;
  x->interpolate = static_cast<uint8_t>(RowInt(r, 5));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) x->Z(i, j) = MapValue(i, j);
  return x;
}

// The documented distance from the simulator's sample k, in real units; negative: no bound
// stated (a map point beyond the grid, a product beyond the signal range `top`).
long double Bound(const TModelRow& r, int fracPart, int k, long double top) {
  const long double unit = std::ldexp(1.0L, -fracPart);
  const std::string& kind = r.Words[0];
  const long double x = r.Words[4] == "a" ? TriangleInput(k) : LagInput(k);
  if ((kind == "PRELOAD" || kind == "LINSCALE") && std::fabs(r.Real(5) * x) > top) return -1;
  if (kind == "DEADZONE" && std::fabs(r.Real(8) * x) > top) return -1;
  const auto gainError = [&](size_t n) { return std::fabs(FixedReal(r.Real(n), fracPart) - r.Real(n)) * std::fabs(x); };
  if (kind == "PRELOAD" || kind == "LINSCALE") return gainError(5) + unit;
  if (kind == "DEADZONE" || kind == "HYST") return unit;
  if (kind == "QUANT") return RowInt(r, 5) == 1 ? unit : 0;
  if (kind == "CURVE") {
    if (RowInt(r, 6) == 0) return unit;  // the slope: one DIV
    return RowInt(r, 5) == 1 ? (3 + 1) * unit : 0;  // (largest |y difference of neighbours| + 1) units
  }
  // The controlling elements: each move of a step is truncated (below 1 unit); the moves add up.
  if (kind == "ACT1" || kind == "ACT2") return k * unit;
  if (kind == "MAP") {
    if (RowInt(r, 5) != 1) return 0;
    const long double y = LagInput(k);
    if (x < -1 || x > 1 || y < -1.5L || y > 1.5L) return -1;
    // (Dx + Dy + 3) units: the grid's neighbours differ by at most 2 along x and 0.5 along y
    // (1.5 + 0.5 across the raised point).
    return (2 + 2 + 3) * unit;
  }
  return 0;
}

const char* const kModelFile = "fixedpoint_statics_expected.txt";

// Builds the rows' blocks (those `take` accepts) in the row's format, runs engine and compiled
// program and compares both ways; the map's flags follow its values in the model's row.
void CheckRows(const std::vector<TModelRow>& rows, bool constantTables, const std::function<bool(const TModelRow&)>& take) {
  const int intPart = RowInt(rows.front(), 1), fracPart = RowInt(rows.front(), 2);
  const bool rangeCheck = RowInt(rows.front(), 3) == 1;
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(intPart, fracPart);
  if (rangeCheck) c.Config.Params.Modus |= 8;
  c.Config.Params.ParameterAsConstant = constantTables;
  model::TBlock* a = c.Source(TriangleInput);
  model::TBlock* b = c.Source(LagInput);
  std::vector<const TModelRow*> taken;
  std::vector<std::pair<std::string, const TModelRow*>> lines;  // "V.member=" and its LINE row
  std::string v;
  for (const TModelRow& r : rows) {
    if (r.Words[0] == "LINE") {
      if (!v.empty()) lines.emplace_back(v + "." + r.Words[4] + "=", &r);
      continue;
    }
    v.clear();
    if (!take(r)) continue;
    v = c.StructOf(AddBlock(c, r, a, b));
    taken.push_back(&r);
  }
  const std::string error = c.Run(StrictSanitizedFlags());
  ASSERT_EQ(error, "") << RowText(rows.front()) << ": " << error;
  // Every parameter line holds the integer of the generator's conversion model.
  const std::string text = ReadAll(c.Dir / "ctrl.c");
  for (const auto& [head, r] : lines) {
    if (constantTables && r->Words[4].starts_with("P[")) continue;  // the curve's points stand in its table
    const std::string value = std::to_string(r->Outputs.at(0));
    const bool found = text.find(head + value + ";") != std::string::npos || text.find(head + value + "L;") != std::string::npos;
    EXPECT_TRUE(found) << RowText(*r) << ": " << head << value;
  }
  size_t o = 0;
  for (const TModelRow* r : taken) {
    const bool map = r->Words[0] == "MAP";
    ASSERT_LT(o + (map ? 1 : 0), c.Compiled.size());
    std::vector<long long> got = FormatIntegers(c.Compiled[o], fracPart);
    if (map) {
      const std::vector<long long> flags = FormatIntegers(c.Compiled[o + 1], fracPart);
      got.insert(got.end(), flags.begin(), flags.end());
      for (size_t k = 0; k < c.Engine[o + 1].size(); ++k)
        EXPECT_EQ(c.Compiled[o + 1][k], c.Engine[o + 1][k]) << RowText(*r) << " flag sample " << k;
    }
    EXPECT_EQ(got, r->Outputs) << RowText(*r) << (constantTables ? " (constant tables)" : "");
    // Where the simulator's value lies beyond the signal range the format saturates (range
    // check) or leaves it: only the model decides there.
    const long double top = std::ldexp(static_cast<long double>((1LL << (intPart + fracPart - 1)) - 1), -fracPart);
    for (size_t k = 0; k < c.Engine[o].size(); ++k) {
      const long double bound = Bound(*r, fracPart, static_cast<int>(k), top);
      if (bound < 0 || std::fabs(c.Engine[o][k]) > top) continue;
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << RowText(*r) << " sample " << k;
    }
    o += map ? 2 : 1;
  }
  EXPECT_EQ(o, c.Compiled.size());
}

TEST(FixedPointStatics, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  const auto formats = ModelRowsOf(kModelFile, 3);
  ASSERT_EQ(formats.size(), 3u);
  for (const auto& [format, rows] : formats) CheckRows(rows, false, [](const TModelRow&) { return true; });
}

// The constant tables of the curve and the map hold the same integers as the allocated ones.
TEST(FixedPointStatics, ConstantTablesGiveTheModelsOutputs) {
  for (const auto& [format, rows] : ModelRowsOf(kModelFile, 3))
    if (format.ends_with(" 0")) CheckRows(rows, true, [](const TModelRow& r) { return r.Words[0] == "CURVE" || r.Words[0] == "MAP"; });
}

// A parameter the format cannot hold ends the generation with error 3 and names the value the
// way the generator reports it (a constant table value by its pattern).
TEST(FixedPointStatics, OutOfRangeParameterIsError3WithItsReportedName) {
  struct TCase {
    std::function<void(TEngineCompare&, model::TBlock*)> Build;
    bool Constant;
    const char* Reported;
  };
  const TCase cases[] = {
      {[](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TPreLoad(&c.Form), {u})->PosOffset = 600; }, false,
       "y_Off+"},
      {[](TEngineCompare& c, model::TBlock* u) {
         auto* d = c.Marked(new blocks::TDeadZone(&c.Form), {u});
         d->xMin = -100, d->KIn = 0, d->KOut = 7;  // (Ki - Ka) xmin = 700
       },
       false, "x_min*(K_i-K_a)"},
      {[](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TLinSkal(&c.Form), {u})->b = -900; }, false, "offset"},
      {[](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TUserCurve(&c.Form), {u})->YValues[2] = 800; }, false,
       "P[1].y"},
      {[](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TUserCurve(&c.Form), {u})->YValues[2] = 800; }, true,
       "%s}"},
      {[](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TKennfeld(&c.Form), {u, u})->Z(2, 1) = -700; }, false,
       "z[1* "},
  };
  for (const TCase& tc : cases) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(10, 6);
    c.Config.Params.ParameterAsConstant = tc.Constant;
    tc.Build(c, c.Source(LagInput));
    std::string text;
    EXPECT_EQ(c.Generate(text), 3) << tc.Reported;
    EXPECT_NE(text.find(tc.Reported), std::string::npos) << tc.Reported << ": " << text;
  }
}

// The quantizer brings the floating-point helpers only in floating point.
TEST(FixedPointStatics, QuantizerTakesNoFloatingPointHelpers) {
  for (const bool fixed : {false, true}) {
    TEngineCompare c(0.1L, 0, 1);
    if (fixed) c.SetFixedPoint(10, 6);
    c.Marked(new blocks::TQuantizer(&c.Form), {c.Source(LagInput)});
    std::string text;
    ASSERT_EQ(c.Generate(text), 0) << text;
    EXPECT_EQ(text.find("__Pow") != std::string::npos, !fixed) << text;
  }
}

// The linear scaling's parameters are real values in fixed point too: a change between two
// steps reads back exactly and the run follows the simulator's after the same change.
TEST(FixedPointStatics, LinearScaleParametersAreRealValues) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(20, 12);
  constexpr int kStep = 7;
  blocks::TLinSkal* lin = nullptr;
  blocks::test::Add(c.Form, new blocks::test::TSignal(&c.Form, [&lin, h = c.Form.StepSize](long double t) {
    if (std::lround(t / h) == kStep)
      for (const auto& [number, value] : {std::pair{1, -0.625L}, std::pair{2, 1.75L}}) {
        std::unique_ptr<model::TExportPar> par = lin->GetExportPar(number);
        par->FloatValue = value;
        lin->ParModActive = true;
        lin->SetExportPar(number, *par);
      }
    return 0.0L;
  }));
  lin = c.Marked(new blocks::TLinSkal(&c.Form), {c.Source(LagInput)});
  lin->a = 1.5L, lin->b = -0.25L;
  const std::string v = c.StructOf(lin);
  c.DriverHooks[kStep] = "      if (linear_scale_SetParam(&" + v + ",1,-0.625) != 0 || linear_scale_SetParam(&" + v +
                         ",2,1.75) != 0 || linear_scale_SetParam(&" + v + ",3,1) != 1) return 3;\n" +
                         "      { double a = 0, b = 0; int r = linear_scale_GetParam(&" + v + ",1,&a) + linear_scale_GetParam(&" +
                         v + ",2,&b); printf(\"# %d %.17g %.17g\\n\", r, a, b); }\n";
  const std::string error = c.Run(StrictSanitizedFlags());
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), 1u);
  EXPECT_EQ(c.Comments[0], "# 0 -0.625 1.75");
  ASSERT_EQ(c.Engine.size(), 1u);
  for (size_t k = 0; k < c.Engine[0].size(); ++k)
    EXPECT_NEAR(c.Compiled[0][k], c.Engine[0][k], std::ldexp(1.0L, -12)) << "sample " << k;
  // The new values act from the step of the change on.
  EXPECT_NEAR(c.Compiled[0][kStep], -0.625L * LagInput(kStep) + 1.75L, std::ldexp(1.0L, -12));
}

}  // namespace
}  // namespace velix::codegen::test
