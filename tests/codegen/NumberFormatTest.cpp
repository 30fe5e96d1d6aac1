// Number format: types by bit size, fixed-point conversion with its rounding modes and range
// check, and the parameter writer's kinds.
#include <cmath>
#include <limits>

#include "foundation/FloatText.h"
#include "foundation/Settings.h"
#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

// Each case sets the integer and fraction parts, the signal bit size and the float type; the three
// 33-bit rows with a 0.0 format expect the floating-point types, chosen by FloatType 0, 1 or 2,
// all with limits of ±1e32, while the 8-, 16- and 32-bit rows expect integer types whose limits
// are the type's largest value.
TEST(NumberFormat, TypesLimitsAndLettersFollowTheBitSize) {
  struct Case { int i, f, bits, floatType; const char *type, *cast, *suffix, *printf, *scanf; long double max; };
  const Case cases[] = {
      {4, 4, 8, 1, "signed char", "int", "", "d", "d", 127},
      {10, 6, 16, 1, "int", "long", "", "d", "d", 32767},
      {20, 12, 32, 1, "long", "long", "L", "ld", "ld", 2147483647},
      {0, 0, 33, 0, "float", "float", "", "g", "g", 1e32L},
      {0, 0, 33, 1, "double", "double", "", "g", "lg", 1e32L},
      {0, 0, 33, 2, "long double", "long double", "", "Lg", "Lg", 1e32L},
  };
  for (const Case& c : cases) {
    TCCodeParameterstruct s;
    s.IntegerPart = c.i, s.FractionPart = c.f, s.SignalBitSize = c.bits, s.FloatType = c.floatType;
    const TNumberFormat f(s);
    EXPECT_EQ(f.SignalType, c.type) << c.bits;
    EXPECT_EQ(f.CastType, c.cast) << c.bits;
    EXPECT_EQ(f.Suffix, c.suffix) << c.bits;
    EXPECT_EQ(f.PrintfLetters, c.printf) << c.bits;
    EXPECT_EQ(f.ScanfLetters, c.scanf) << c.bits;
    EXPECT_EQ(f.SignalMax, c.max) << c.bits;
    EXPECT_EQ(f.SignalMin, -c.max) << c.bits;
  }
}

// From the cases, mode 0 rounds halves to the even neighbour (146.5 gives 146, 147.5 gives 148,
// -146.5 gives -146). Mode 1 rounds upward (147.2 gives 148, -147.2 gives -146). Mode 2 gives 147
// for 147.9.
TEST(NumberFormat, FixedPointRoundingModesAndRange) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case { long double x; int mode; bool inRange; long long value; };
  // F = 6: x * 64; range +-32767.
  const Case cases[] = {
      {1.5L, 0, true, 96},           {600, 0, false, 38400},
      {147.2L / 64, 1, true, 148},   {147.0L / 64, 1, true, 147},
      {147.9L / 64, 2, true, 147},   {146.5L / 64, 0, true, 146},
      {147.5L / 64, 0, true, 148},   {-146.5L / 64, 0, true, -146},
      {-147.2L / 64, 1, true, -146}, {32767.0L / 64, 0, true, 32767},
      {32768.0L / 64, 0, false, 32768}, {nan, 0, false, 0},
      {inf, 0, false, 0},            {1e30L, 0, false, 0},
  };
  // The value is compared only for finite inputs below 1e20; NaN, infinity and 1e30 check InRange
  // alone. A finite value out of range still keeps its scaled number: 600 × 64 = 38400, flagged
  // out of range.
  for (const Case& c : cases) {
    const TFixedResult r = FixedPointValue(c.x, 6, -32767, 32767, c.mode);
    EXPECT_EQ(r.InRange, c.inRange) << c.x << " mode " << c.mode;
    if (std::isfinite(c.x) && std::fabs(c.x) < 1e20L) {
      EXPECT_EQ(r.Value, c.value) << c.x << " mode " << c.mode;
    }
  }
}

// A gain of 600 does not fit the 16-bit signal format. Generate returns 3, the C file still gets
// the parameter line, marked with the error text, and ErrorDetail names the parameter and its
// value.
TEST(NumberFormat, OutOfRangeParameterWritesTheErrorTextAndEndsWithError3) {
  TChain chain(1.0L, 600.0L);
  chain.Config.Params.SignalBitSize = 16;
  TCodeGenerator* g = nullptr;
  EXPECT_EQ(chain.Generate(&g), 3);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  EXPECT_NE(c.find("Verstaerker_1_V1.K= 600 --> ERROR;"), std::string::npos);
  EXPECT_EQ(g->ErrorDetail, "K=600");
  EXPECT_EQ(chain.P->GenerateCode(), -1);  // the failing block carries the error mark
  delete g;
}

// The value out of range is written in the user's number format, not in a fixed one.
TEST(NumberFormat, OutOfRangeValueTextFollowsTheUsersNumberFormat) {
  // The global settings are restored right after Generate and before any check, so a failing
  // expectation cannot leave the changed notation for later tests.
  const TKXOptions saved = GeneralSettings();
  TKXOptions fixed = saved;
  fixed.DefaultFloatNotation = 2;  // "%*.*f"
  fixed.DefaultFloatWidth = 1;
  fixed.DefaultFloatPrecision = 3;
  SetGeneralSettings(fixed);
  TChain chain(1.0L, 600.12345678901L);
  chain.Config.Params.SignalBitSize = 16;
  TCodeGenerator* g = nullptr;
  const int result = chain.Generate(&g);
  SetGeneralSettings(saved);
  EXPECT_EQ(result, 3);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  // Width 1 and precision 3 turn 600.12345678901 into 600.123, both in the file line and in
  // ErrorDetail.
  EXPECT_NE(c.find("Verstaerker_1_V1.K= 600.123 --> ERROR;"), std::string::npos);
  EXPECT_EQ(g->ErrorDetail, "K=600.123");
  delete g;
}

// One generator serves every case, so each case resets its error code and clears the body. The
// check then sees only the lines and error of that single EmitParameter call.
TEST(NumberFormat, ParameterKinds) {
  TChain chain(1.0L);
  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
  struct Case { int kind; TCValue value; std::vector<std::string> lines; int error; };
  const std::string s = "Verstaerker_1_V1.";
  // Kind 8 empties the string field and then appends with strncat bounded by sizeof minus 1, with
  // backslashes and quotes escaped. Kind 11 writes its text unchanged. Kinds 12 and 13 write
  // nothing and fail with 18 and 24.
  const Case cases[] = {
      {2, TCValue(1.25L), {s + "X=1.25;"}, 0},
      {6, TCValue(true), {s + "X=1;"}, 0},
      {6, TCValue(false), {s + "X=0;"}, 0},
      {7, TCValue(int32_t{12}), {s + "X=12L;"}, 0},
      {8, TCValue(std::string("C:\\a \"b\"")), {s + "X[0]=0;", "strncat(" + s + "X,\"C:\\\\a \\\"b\\\"\",sizeof(" + s + "X)-1);"}, 0},
      {9, TCValue(std::string("c")), {s + "X='c';"}, 0},
      {11, TCValue(std::string("free text;")), {"free text;"}, 0},
      {12, TCValue(std::string("v")), {}, 18},
      {13, TCValue(std::string("v")), {}, 24},
  };
  for (const Case& c : cases) {
    g.ErrorCode = 0;
    TFileStringList& body = g.CBody();
    body.Lines.clear();
    g.EmitParameter(c.kind, chain.P, c.value, "", "X", 1);
    EXPECT_EQ(body.Lines, c.lines) << "kind " << c.kind;
    EXPECT_EQ(g.ErrorCode, c.error) << "kind " << c.kind;
  }
  // A format text an outside supplier got wrong ends the generation with error 18 naming it.
  for (int kind : {0, 1, 4, 5}) {
    g.ErrorCode = 0;
    g.CBody().Lines = {"x"};
    g.HeaderBody().Lines = {"y"};
    // With no block and "%q" as the format argument, each of these kinds ends with error 18.
    // ErrorDetail carries that format text.
    g.EmitParameter(kind, nullptr, TCValue(int32_t{7}), "n", "%q", 1);
    EXPECT_EQ(g.ErrorCode, 18) << "kind " << kind;
    EXPECT_EQ(g.ErrorDetail, "%q") << "kind " << kind;
  }
}

}  // namespace
}  // namespace velix::codegen::test
