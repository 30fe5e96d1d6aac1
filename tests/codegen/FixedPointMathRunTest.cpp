// Fixed-point transcendental functions of the function blocks of one and two variables: the
// compiled controller equals, integer for integer, the model of tools/codegen_fixed_math.py, stays
// within the bounds docs/codegen-runtime.md states of the simulator's run, and the sine table the
// generator writes equals the model's conversion; one program per format, -Wall -Werror under the
// sanitizers.
#include "blocks/static_logic/Functions.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRowHelpers.h"

#include <functional>

namespace velix::codegen::test {
namespace {

// The model's inputs (tools/codegen_fixed_math.py), exact in both formats.
long double Fct1Input(int function, int k) {
  if (function <= 1) return (k - 10) * 0.71875L;
  if (function == 2) return (k - 10) * 0.140625L;
  if (function == 3) return k < 20 ? (k - 13) * 0.75L : 8.0L;
  return k == 0 ? -0.5L : (k - 1) * (k - 1) * (k - 1) / 16.0L;
}
long double Fct2X(int function, int k) {
  if (function == 6) return (k - 10) * 37.5L;
  if (function == 7) return (k % 7 - 3) * 0.5L;
  return ((3 * k) % 13 - 4) * 0.75L;
}
long double Fct2Y(int function, int k) {
  if (function == 6) return ((7 * k) % 11 - 5) * 80.0L;
  if (function == 7) return ((5 * k) % 9 - 4) * 0.625L;
  return ((5 * k) % 9 - 4) * (function == 4 ? 0.5L : 0.75L);
}

// The ends of a format (integers), as the model's edge() and edge_y().
long long Edge(long long hi, long long one, int k) {
  const long long v[] = {-hi, -hi + 1, -(hi / 2), -3 * one, -one, -(one / 2), -3, -1, 0, 1, 2,
                         3, one / 4, one / 2, one - 1, one, one + 1, 3 * one, hi / 3, hi - 1, hi};
  return v[k];
}
long long EdgeY(long long hi, long long one, int function, int k) {
  if (function >= 6) return Edge(hi, one, (8 * k) % 21);
  const long long v[] = {-3 * one, -2 * one, -(3 * one / 2), -one, -(one / 2), -(one / 3), -1,
                         0,        1,        one / 3,        one / 2, one - 1, one,        one + 1,
                         3 * one / 2, 2 * one, 3 * one,     one / 4, 1,       -one,       5 * one / 2};
  return v[k];
}

long long SignalMaxUnits(int bits) { return bits >= 32 ? 2147483647LL : (1LL << (bits - 1)) - 1; }

// The documented distance (reals) from the simulator's value v of a sample with inputs x, y; u is
// the unit of the format. Square roots round once; sine and cosine carry the table's rounding;
// arctan rounds a Q30 value; the others are the doc's estimates.
long double Bound(bool two, int function, long double x, long double y, long double v, long double u) {
  const long double rel = std::ldexp(1.0L, -24);
  if (!two) {
    switch (function) {
      case 0: case 1: return 1.125L * u;
      case 2: return 0.5L * u + 0.7L * u * (1 + std::fabs(v)) / std::fabs(std::cos(x));
      case 3: return 0.5L * u + rel * v;
      case 4: return 0.5L * u + rel;
      default: return 0.5L * u;
    }
  }
  switch (function) {
    case 4: return 0.5L * u + (std::fabs(y) + 2) * rel * std::fabs(v);
    case 5: return 0.5L * u + (1 / std::fabs(y) + 2) * rel * std::fabs(v);
    case 6: return 0.5L * u;
    default: return 0.5L * u + rel;
  }
}

// The entries of the written sine table.
std::vector<long long> SineTableOf(const std::string& text) {
  const std::string head = "SINUSVECTOR[MAX_SINUSVECTOR] = {";
  const size_t from = text.find(head), to = text.find("};", from);
  std::vector<long long> entries;
  if (from == std::string::npos || to == std::string::npos) return entries;
  std::istringstream in(text.substr(from + head.size(), to - from - head.size()));
  for (std::string item; std::getline(in, item, ',');) entries.push_back(std::stoll(item));
  return entries;
}

// The inputs (x, y) of sample k of a model row, reals.
using TInputsOf = std::function<std::pair<long double, long double>(const TModelRow&, int)>;

// Builds one program of the format's rows (a function block per row, fed by sources of its
// inputs), compiles and runs it and checks every row against the model and the engine.
void CheckRows(const std::vector<TModelRow>& rows, const std::string& format, const TInputsOf& inputs,
               const std::vector<std::string>& flags = StrictSanitizedFlags()) {
  const int fracPart = RowInt(rows.front(), 2);
  const long double unit = std::ldexp(1.0L, -fracPart);
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(RowInt(rows.front(), 1), fracPart);
  const long double max = SignalMaxUnits(c.Config.Params.SignalBitSize) * unit;
  std::vector<const TModelRow*> blocks;
  const TModelRow* sine = nullptr;
  for (const TModelRow& r : rows) {
    if (r.Words[0] == "SINE") {
      sine = &r;
      continue;
    }
    const auto x = [&inputs, &r](int k) { return inputs(r, k).first; };
    const auto y = [&inputs, &r](int k) { return inputs(r, k).second; };
    blocks::TFunctionChoiceBlock* b = nullptr;
    if (r.Words[0].back() == '1') b = c.Marked(new blocks::TFct1(&c.Form), {c.Source(x)});
    else b = c.Marked(new blocks::TFct2(&c.Form), {c.Source(x), c.Source(y)});
    b->FunctionType = static_cast<uint8_t>(RowInt(r, 3));
    blocks.push_back(&r);
  }
  const std::string error = c.Run(flags);
  ASSERT_EQ(error, "") << format << ": " << error;
  if (sine) {
    EXPECT_EQ(SineTableOf(ReadAll(c.Dir / "ctrl.c")), sine->Outputs) << format;
  }
  ASSERT_EQ(c.Compiled.size(), blocks.size()) << format;
  for (size_t o = 0; o < blocks.size(); ++o) {
    const TModelRow& r = *blocks[o];
    const bool two = r.Words[0].back() == '2';
    EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << RowText(r);
    for (size_t k = 0; k < c.Engine[o].size(); ++k) {
      const auto [x, y] = inputs(r, static_cast<int>(k));
      const long double v = std::clamp(c.Engine[o][k], -max, max);  // a value beyond the format saturates
      EXPECT_NEAR(c.Compiled[o][k], v, Bound(two, RowInt(r, 3), x, y, v, unit)) << RowText(r) << " sample " << k;
    }
  }
}

TEST(FixedPointMath, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  const auto formats = ModelRowsOf("fixedpoint_math_expected.txt", 2, {"SINE", "FCT1", "FCT2"});
  ASSERT_EQ(formats.size(), 2u);
  for (const auto& [format, rows] : formats)
    CheckRows(rows, format, [](const TModelRow& r, int k) {
      const int f = RowInt(r, 3);
      return r.Words[0] == "FCT1" ? std::pair{Fct1Input(f, k), 0.0L} : std::pair{Fct2X(f, k), Fct2Y(f, k)};
    });
}

// The inputs of an edge row: the ends of its format.
TInputsOf EdgeInputs(const TModelRow& first) {
  const int fracPart = RowInt(first, 2);
  const long long hi = SignalMaxUnits(RowInt(first, 1) + fracPart), one = 1LL << fracPart;
  return [hi, one, fracPart](const TModelRow& r, int k) {
    const int f = RowInt(r, 3);
    return std::pair{std::ldexp(static_cast<long double>(Edge(hi, one, k)), -fracPart),
                     std::ldexp(static_cast<long double>(EdgeY(hi, one, f, k)), -fracPart)};
  };
}

// The ends of the formats of 8, 16, 20 and 32 bits: saturation, reductions of large angles,
// logarithms of one unit, roots of the largest value, powers of negative bases.
TEST(FixedPointMath, EndsOfTheFormatsEqualTheModel) {
  const auto formats = ModelRowsOf("fixedpoint_math_expected.txt", 2, {"EDGE1", "EDGE2"});
  ASSERT_EQ(formats.size(), 4u);
  for (const auto& [format, rows] : formats) CheckRows(rows, format, EdgeInputs(rows.front()));
}

// The 32-bit target (gcc -m32, a 32-bit long as the signal type of 17 to 32 bits): the same
// integers, the undefined-behaviour sanitizer trapping an overflow of the narrower types.
TEST(FixedPointMath, EndsOfTheWideFormatsOnA32BitTarget) {
  const std::vector<std::string> flags = {"-m32", "-Wall", "-Werror", "-fsanitize=undefined", "-fno-sanitize-recover=all"};
  if (!CanLinkWith(flags)) GTEST_SKIP() << "gcc cannot link -m32 programs here (gcc-multilib)";
  const auto formats = ModelRowsOf("fixedpoint_math_expected.txt", 2, {"EDGE1", "EDGE2"});
  for (const char* format : {"20 12", "16 16"}) CheckRows(formats.at(format), format, EdgeInputs(formats.at(format).front()), flags);
}

// The passes' lines: the call forms, the sine table only for the sine-based functions and the
// arctan, the library blocks without any floating-point block or <math.h>.
TEST(FixedPointMath, CallFormsAndLibraryBlocks) {
  struct Case {
    bool two;
    int function;
    const char* call;
    const char* block;
    bool table;
  };
  const Case cases[] = {
      {false, 0, "=Sinus(I_VEC[0][0]);", "MEM_ATTRIBUTE SVartyp Sinus(", true},
      {false, 1, "=Cosinus(I_VEC[0][0]);", "MEM_ATTRIBUTE SVartyp Cosinus(", true},
      {false, 2, "=Tangens(I_VEC[0][0]);", "MEM_ATTRIBUTE SVartyp Tangens(", true},
      {false, 3, "=Expo(I_VEC[0][0]);", "MEM_ATTRIBUTE SVartyp Expo(", false},
      {false, 4, "=Loga(I_VEC[0][0],EXP1);", "MEM_ATTRIBUTE SVartyp Loga(", false},
      {false, 7, "=Sqroot(I_VEC[0][0]);", "MEM_ATTRIBUTE SVartyp Sqroot(", false},
      {true, 4, "=x_Pow_y(I_VEC[0][0],I_VEC[1][0]);", "MEM_ATTRIBUTE SVartyp x_Pow_y(", false},
      {true, 5, "=yndSqroot(I_VEC[0][0],I_VEC[1][0]);", "MEM_ATTRIBUTE SVartyp yndSqroot(", false},
      {true, 6, "=xyAbs(I_VEC[0][0],I_VEC[1][0]);", "MEM_ATTRIBUTE SVartyp xyAbs(", false},
      {true, 7, "=Arctan(I_VEC[0][0],I_VEC[1][0]);", "MEM_ATTRIBUTE SVartyp Arctan(", true},
  };
  for (const Case& k : cases) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(20, 12);
    model::TBlock* u = c.Source([](int) { return 0.5L; });
    blocks::TFunctionChoiceBlock* b = nullptr;
    if (k.two) b = c.Marked(new blocks::TFct2(&c.Form), {u, c.Source([](int) { return 2.0L; })});
    else b = c.Marked(new blocks::TFct1(&c.Form), {u});
    b->FunctionType = static_cast<uint8_t>(k.function);
    std::string error;
    const std::string text = c.GeneratedText(error);
    ASSERT_EQ(error, "") << k.call;
    EXPECT_NE(text.find(k.call), std::string::npos) << k.call << "\n" << text;
    EXPECT_NE(text.find(k.block), std::string::npos) << k.call;
    EXPECT_EQ(text.find("#define MAX_SINUSVECTOR 20L") != std::string::npos, k.table) << k.call;
    EXPECT_EQ(SineTableOf(text).size(), k.table ? 20u : 0u) << k.call;
    EXPECT_EQ(text.find("floatingpoint"), std::string::npos) << k.call;
    EXPECT_EQ(text.find("<math.h>"), std::string::npos) << k.call;
  }
}

}  // namespace
}  // namespace velix::codegen::test
