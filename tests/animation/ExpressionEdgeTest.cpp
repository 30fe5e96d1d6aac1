// The stated edge cases of property expressions: token bytes, precedence quirks, the error
// codes, the power rule with a zero base and the 20-operator stack.
#include "animation/Expressions.h"
#include "animation/Variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace velix::anx {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

bool Compile(std::string_view text, TExpressionCode& code) {
  return CompileExpression(text, code, VariableNames(), kVariableNameLength);
}

TEST(ExpressionCode, ByteExamples) {
  TExpressionCode code;
  ASSERT_TRUE(Compile("2*(i1-1)", code));
  EXPECT_EQ(code.Bytes(), std::string("a\x02*(#\x01\x00-a\x01)", 11));
  ASSERT_TRUE(Compile("SIN(PI/2)", code));
  EXPECT_EQ(code.Bytes(), std::string("D\xE3/a\x02)", 6));
  ASSERT_TRUE(Compile("s i n ( i1 )", code));
  EXPECT_EQ(code.Bytes(), std::string("D#\x01\x00)", 5));
  ASSERT_TRUE(Compile("SIN+(I1)", code));
  EXPECT_EQ(code.Bytes(), std::string("D#\x01\x00)", 5));
  ASSERT_TRUE(Compile("e200", code));  // entry 326 = 0x0146
  EXPECT_EQ(code.Bytes(), std::string("#\x46\x01", 3));
  ASSERT_TRUE(Compile("Random(6)", code));  // "Random" is the fifth registry entry
  EXPECT_EQ(code.Bytes(), std::string("Z\x04\x00\x00\x00" "a\x06)", 8));
}

struct TCase {
  const char* text;
  int error;           // 0: the value below
  long double value;
};

TEST(ExpressionCode, EdgeTable) {
  TVariableValues vars;
  vars[1] = 3;  // I1
  const TCase cases[] = {
      {"2*-3", 401, 0},        {"2*(-3)", 0, -6},        {"--3", 401, 0},
      {"+-3", 401, 0},         {"-3", 0, -3},            {"+3", 0, 3},
      {"(1", 405, 0},          {"1)", 405, 0},           {"1+", 401, 0},
      {"3,5", 402, 0},         {"2PI", 401, 0},          {"PI", 0, kPi},
      {"2^0.5", 0, std::sqrt(2.0L)},                     {"(-8)^(1/3)", 207, 0},
      {"(-2)^3", 0, -8},       {"0^0", 0, 0},            {"0^(-1)", 0, 0},
      {"ACOS(1)", 0, 0},       {"ACOS(-1)", 0, kPi},     {"ASIN(1)", 0, kPi / 2},
      {"ASIN(2)", 207, 0},     {"1/0", 200, 0},          {"EXP(1400.1)", 205, 0},
      {"Round(2.5)", 0, 2},    {"Round(3.5)", 0, 4},     {"Round(-2.5)", 0, -2},
      {"2^3^2", 0, 64},        {"8/4/2", 0, 1},          {"-2^2", 0, 4},
      {"-I1^2", 0, -9},        {"", 401, 0},             {"+", 401, 0},
      {"-", 401, 0},           {"*2", 401, 0},           {"1.2.3", 406, 0},
      {"1E", 406, 0},          {"2EXP(1)", 406, 0},      {"foo", 403, 0},
      {"I1_", 402, 0},         {"ABCDE", 403, 0},        {"Step(-1)+Deg(PI)", 0, 180},
      {"SIN(", 405, 0},        {"SIN", 401, 0},          {"LN(0)", 207, 0},
      {"SQRT(-1)", 207, 0},    {"SIGN(-4)", 0, -1},      {"FRAC(-2.5)", 0, -0.5L},
      {"INT(-2.5)", 0, -2},    {"1+(2)*3", 0, 7},
  };
  for (const TCase& c : cases) {
    TExpressionCode code;
    const bool compiled = Compile(c.text, code);
    long double value = -1;
    const bool ok = compiled && EvaluateExpressionCode(code, vars.Span(), value);
    EXPECT_EQ(ExpressionError(), c.error) << c.text;
    EXPECT_EQ(ok, c.error == 0) << c.text;
    if (c.error == 0) {
      EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), 1e-15) << c.text;
    }
    // A property evaluation gives the value, or 0 on any failure (a text the number reader
    // takes, such as 3,5, never reaches the compiler).
    long double number = 0;
    if (!TryParseFloat(c.text, number)) {
      EXPECT_EQ(EvaluateExpression(c.text, vars), c.error == 0 ? value : 0.0L) << c.text;
    }
  }
}

TEST(ExpressionCode, ExpOf1400NeedsTheExtendedRange) {
  TVariableValues vars;
  long double v = 0;
  EXPECT_TRUE(TryEvaluateExpression("EXP(1400)", vars, v));
  EXPECT_GT(v, 1e600L);
  EXPECT_TRUE(TryEvaluateExpression("SQR(1E2466)", vars, v));
  EXPECT_FALSE(TryEvaluateExpression("SQR(1E2467)", vars, v));
  EXPECT_EQ(ExpressionError(), 205);
}

TEST(ExpressionCode, TwentyPendingOperatorsAreTheLimit) {
  auto nested = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "1+(";
    s += "1";
    s += std::string(static_cast<std::size_t>(n), ')');
    return s;
  };
  TVariableValues vars;
  long double v = 0;
  EXPECT_TRUE(TryEvaluateExpression(nested(20), vars, v));
  EXPECT_EQ(v, 21);
  EXPECT_FALSE(TryEvaluateExpression(nested(21), vars, v));
  EXPECT_EQ(ExpressionError(), 450);
  EXPECT_EQ(v, 0);
}

TEST(ExpressionCode, EveryNameReadsItsOwnEntry) {
  TVariableValues vars;
  for (int k = 1; k <= kVariableCount; ++k) vars[k] = 1000 + k;
  for (int k = 1; k <= kVariableCount; ++k) {
    const std::string& name = VariableNames()[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(EvaluateExpression(name, vars), 1000 + k) << name;
    EXPECT_EQ(EvaluateExpression(UpperCaseText(name) + "*1", vars), 1000 + k) << name;
  }
}

TEST(ExpressionCode, LengthLimits) {
  TVariableValues vars;
  // Two-digit literals keep the working text's length ("10" -> 'a', 10).
  std::string sum = "10";
  while (sum.size() < 254) sum += "+10";
  ASSERT_EQ(sum.size(), 254u);
  EXPECT_EQ(EvaluateExpression(sum + " ", vars), 850);  // 255 characters as typed
  long double v = 1;
  // A longer text is cut to its first 255 characters before it is compiled.
  EXPECT_TRUE(TryEvaluateExpression(sum + "  ", vars, v));
  EXPECT_EQ(v, 850);
  EXPECT_EQ(EvaluateExpression(sum + " +10", vars), 850);  // the "+10" beyond 255 is not read
  EXPECT_TRUE(CompilesAsExpression(sum + " ???"));
  // A one-digit literal grows the working text by one byte.
  std::string ones = "1";
  while (ones.size() < 253) ones += "+1";
  EXPECT_FALSE(TryEvaluateExpression(ones, vars, v));
  EXPECT_EQ(ExpressionError(), 404);
  // A variable's three bytes grow the working text by one as well.
  std::string names = "I1";
  while (names.size() < 254) names += "+I1";
  EXPECT_FALSE(TryEvaluateExpression(names, vars, v));
  EXPECT_EQ(ExpressionError(), 404);
  EXPECT_EQ(EvaluateExpression("3,5", vars), 3.5L);  // the number reader's comma repair
}

TEST(ExpressionCode, EmptyCodeKeepsTheErrorState) {
  TExpressionCode failed;
  EXPECT_FALSE(Compile("(", failed));
  TVariableValues vars;
  long double v = 5;
  EXPECT_FALSE(EvaluateExpressionCode(failed, vars.Span(), v));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(ExpressionError(), 405);
  TExpressionCode good;
  ASSERT_TRUE(Compile("1", good));
  TExpressionCode empty;
  EXPECT_TRUE(EvaluateExpressionCode(empty, vars.Span(), v));  // state 0 from the compile
}

TEST(ExpressionCode, RegisteredFunctionsAreFoundInListOrder) {
  RegisterExpressionFunction("Twice", [](long double x) { return 2 * x; });
  TVariableValues vars;
  EXPECT_EQ(EvaluateExpression("TWICE(4)+twice(1)", vars), 10);
  // A later registration under a name already in the list is a new entry that is never
  // reached: the first entry of the name answers, the unit's own "Step" included.
  RegisterExpressionFunction("Step", [](long double) { return 42.0L; });
  RegisterExpressionFunction("twice", [](long double x) { return 5 * x; });
  EXPECT_EQ(EvaluateExpression("Step(1)+TWICE(4)", vars), 9);
  EXPECT_EQ(EvaluateExpression("Step(-1)", vars), 0);
  // The simulator's own formula registry does not know the plug-in's functions.
  EXPECT_FALSE(FindRegisteredFunction("RANDOM").has_value());
}

}  // namespace
}  // namespace velix::anx

namespace velix::anx {
namespace {

// The cache of compiled texts answers like a fresh compile, also for the error state, and
// forgets what a new function registration changes.
TEST(ExpressionCache, SameResultsAndErrorsAsAFreshCompile) {
  TVariableValues vars;
  vars[1] = 2;
  for (int round = 0; round < 2; ++round) {
    long double v = -1;
    EXPECT_FALSE(TryEvaluateExpression("(I1", vars, v));
    EXPECT_EQ(ExpressionError(), 405);
    EXPECT_TRUE(TryEvaluateExpression("I1*3", vars, v));
    EXPECT_EQ(v, 6);
    EXPECT_EQ(ExpressionError(), 0);
    EXPECT_FALSE(TryEvaluateExpression("1/(I1-2)", vars, v));
    EXPECT_EQ(ExpressionError(), 200);
  }
  long double v = -1;
  EXPECT_FALSE(TryEvaluateExpression("Thrice(2)", vars, v));
  EXPECT_EQ(ExpressionError(), 403);
  RegisterExpressionFunction("Thrice", [](long double x) { return 3 * x; });
  EXPECT_TRUE(TryEvaluateExpression("Thrice(2)", vars, v));
  EXPECT_EQ(v, 6);
}

}  // namespace
}  // namespace velix::anx
