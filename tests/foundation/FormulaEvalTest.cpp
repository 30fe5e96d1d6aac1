// The evaluator: precedence and its quirks, the functions, every evaluation error, the
// per-formula compile state and the token forms only the evaluator reads.
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "foundation/FormulaFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace velix;

namespace {

const std::vector<std::string> kXY{"x", "y"};
constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct TOutcome {
  int32_t Error;
  long double Value;
};

TOutcome Evaluate(const std::string& formula, std::vector<long double> values = {3, 0.5}) {
  TFormulaCode code;
  const int32_t compiled = TranslateFormula(formula, code, kXY, 1);
  EXPECT_EQ(compiled, 0) << formula;
  long double value = -1;
  const int32_t error = EvaluateFormulaCode(code, values, value);
  return {error, value};
}

std::string Nested(int pending) {
  std::string s;
  for (int i = 0; i < pending; ++i) s += "1+(";
  s += "1";
  for (int i = 1; i < pending; ++i) s += ")";
  return s + (pending > 0 ? ")" : "");
}

}  // namespace

TEST(FormulaEval, PrecedenceAndItsQuirks) {
  // x = 3, y = 0.5
  struct Case { const char* formula; long double value; };
  const Case cases[] = {
      {"-2^2", 4},            // the minus belongs to the number
      {"-X^2", -9},           // ... but not to a variable
      {"-(2)^2", -4},         // nor to a bracket
      {"2^3^2", 64},          // left-associative
      {"2^(3^2)", 512},
      {"2^(-1)", 0.5},
      {"2*(-3)", -6},
      {"(-2)^3", -8},
      {"1-(-1)", 2},
      {"2-3-4", -5},
      {"8/2/2", 2},
      {"1+2*3^2", 19},
      {"-x*2+1", -5},
      {"-(2+3)*2", -10},
      {"x-2", 1},
      {"-x+y", -2.5},
      {"(1+x)*(y-1)", -2},
      {"2*SIN(PI/2)^2", 2},   // a function binds tighter than ^
      {"2^SIN(0)", 1},
      {"-SIN(PI/2)^2", -1},
      {"SQR(x)+SQRT(16)/Y", 17},
      {"SIN(+X)-SIN(X)", 0},
      {"x*X", 9},
      {"((((x))))", 3},
      {".5+7.", 7.5},
      {"1e1+2.5E-1", 10.25},
      {"2147483647", 2147483647.0L},
      {"100000000000000000000000000000000000000000000", 1E39L},  // a literal is cut to 40 characters
  };
  for (const Case& c : cases) {
    const TOutcome r = Evaluate(c.formula);
    EXPECT_EQ(r.Error, 0) << c.formula;
    EXPECT_EQ(r.Value, c.value) << c.formula;
  }
}

TEST(FormulaEval, FunctionsAndPowers) {
  struct Case { const char* formula; long double value; };
  const Case cases[] = {
      {"LN(EXP(2))", 2},        {"LOG(1000)", 3},          {"ABS(-3)", 3},
      {"INT(-2.5)", -2},        {"FRAC(-2.5)", -0.5},      {"SIGN(-0.1)", -1},
      {"SIGN(0)", 0},           {"SIGN(y)", 1},            {"SQR(-4)", 16},
      {"ASIN(1)", kPi / 2},     {"ASIN(-1)", -kPi / 2},    {"ACOS(0.5)", kPi / 3},
      {"ACOS(-0.5)", 2 * kPi / 3}, {"ACOS(0)", kPi / 2},      {"ATAN(1)*4", kPi},
      {"COSH(0)+SINH(0)+TANH(0)", 1},
      {"SIN(1E19)", 0},         {"COS(-1E19)", 0},         // beyond reduction: 0
      {"Step(0)", 1},           {"Step(-1E-30)", 0},       {"Round(2.5)", 2},
      {"Round(3.5)", 4},        {"Round(-2.5)", -2},       {"Round(2147483647.4)", 2147483647},
      {"Deg(PI)", 180},         {"Rad(180)", kPi},
      {"2^10", 1024},           {"(-2)^3", -8},            {"(-2)^2", 4},
      {"0.5^(-2)", 4},          {"0^3", 0},                {"0^0.5", 0},
      {"0^0", 0},               {"(x-3)^(y-y)", 0},        // a zero base gives 0, also to the power 0
      {"0^(-1)", 0},            {"0^(-0.5)", 0},           // and to a negative power
      {"1/3", 1.0L / 3},        {"0.1", 0.1L},             // extended, not double
      {"2^0.5", std::sqrt(2.0L)},
  };
  for (const Case& c : cases) {
    const TOutcome r = Evaluate(c.formula);
    EXPECT_EQ(r.Error, 0) << c.formula;
    EXPECT_LE(std::fabs(r.Value - c.value), 2e-19L * std::fabs(c.value)) << c.formula;
  }
  EXPECT_LT(std::fabs(Evaluate("TAN(PI/4)").Value - 1), 1e-18L);
}

TEST(FormulaEval, EvaluationErrorsOneCaseEach) {
  struct Case { const char* formula; int32_t error; };
  const std::string deep = Nested(21);
  const std::string divideFirst = "1/0+" + deep;  // the division is applied before the 21st wait
  const std::string deepFirst = deep + "+1/0";
  const Case cases[] = {
      {"1/0", 200},              {"x/(x-3)", 200},
      {"SQR(1E2467)", 205},      {"EXP(1401)", 205},  {"SINH(1401)", 205},
      {"COSH(-1401)", 205},      {"TANH(1401)", 205},
      {"1E4000*1E4000", 205},    // overflow of the extended range
      {"Round(2147483647.5)", 205},
      {"LN(0)", 207},            {"LOG(-1)", 207},    {"SQRT(-1)", 207},
      {"ASIN(1.0000001)", 207},  {"ACOS(-1.0000001)", 207},
      {"ACOS(1)", 207},          {"ACOS(-1)", 207},
      {"TAN(1E19)", 207},        // its cosine is taken as 0
      {"(-8)^(1/3)", 207},       {"2^20000", 207},    {"0.5^(-3000)", 207},
      {deep.c_str(), 450},
      {divideFirst.c_str(), 200},
      {deepFirst.c_str(), 450},
  };
  for (const Case& c : cases) {
    const TOutcome r = Evaluate(c.formula);
    EXPECT_EQ(r.Error, c.error) << c.formula;
    EXPECT_EQ(r.Value, 0) << c.formula;  // the result stays 0
  }
  const TOutcome twenty = Evaluate(Nested(20));
  EXPECT_EQ(twenty.Error, 0);
  EXPECT_EQ(twenty.Value, 21);
  EXPECT_EQ(Evaluate("EXP(1400)").Error, 0);
}

// Empty code (a failed compile, or none) fails with its own compile error at every evaluation,
// also after other formulas compiled or evaluated well in between: the shared state they leave
// must not turn a broken formula into a valid 0.
TEST(FormulaEval, EmptyCodeFailsWithItsOwnCompileErrorAtEveryEvaluation) {
  TFormulaCode brackets, unknown, good, neverCompiled;
  const std::vector<long double> values{1, 2};
  long double r = -1;
  EXPECT_FALSE(CompileFormula("((x)", brackets, kXY, 1));
  EXPECT_FALSE(CompileFormula("x+z", unknown, kXY, 1));
  EXPECT_TRUE(CompileFormula("x+y", good, kXY, 1));
  struct Case {
    const TFormulaCode* Code;
    int32_t Error;
  };
  const Case cases[] = {{&brackets, 405}, {&unknown, 403}, {&neverCompiled, 401}};
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      // A good evaluation just before leaves the shared state at 0.
      r = -1;
      ASSERT_TRUE(EvaluateFormula(good, values, r, false));
      EXPECT_EQ(r, 3);
      EXPECT_EQ(FormulaErrorState(), 0);
      r = -1;
      EXPECT_EQ(EvaluateFormulaCode(*c.Code, values, r), c.Error) << round;
      EXPECT_EQ(r, 0);
      EXPECT_FALSE(EvaluateFormula(*c.Code, values, r, false)) << round;
      EXPECT_EQ(FormulaErrorState(), c.Error) << round;
      EXPECT_EQ(r, 0);
    }
  }
  // Another failed compile in between does not lend its error either.
  EXPECT_FALSE(CompileFormula("((x)", good, kXY, 1));
  EXPECT_EQ(EvaluateFormulaCode(unknown, values, r), 403);
  // A later successful compile of the same code object repairs it.
  EXPECT_TRUE(CompileFormula("x*y", brackets, kXY, 1));
  EXPECT_TRUE(EvaluateFormula(brackets, values, r, false));
  EXPECT_EQ(r, 2);
}

// A number literal is read from its first 40 characters only.
TEST(FormulaEval, LongLiteralsAreCutToFortyCharacters) {
  const std::string zeros40(40, '0');
  const struct {
    std::string Formula;
    long double Value;
  } cases[] = {
      {"1234567890123456789012345678901234567890123456789", 1.234567890123456789012345678901234567890e39L},
      {"0." + zeros40 + "1", 0},                           // the 1 lies beyond the cut
      {"1." + std::string(38, '0') + "E5", 1},             // the exponent is cut off
      {"2*(-" + std::string(40, '1') + ")", -2 * 1.11111111111111111111111111111111111111e38L},  // the sign counts
      {std::string(40, '2'), 2.222222222222222222222222222222222222222e39L},  // exactly 40: whole
  };
  for (const auto& c : cases) {
    const TOutcome r = Evaluate(c.Formula.c_str());
    EXPECT_EQ(r.Error, 0) << c.Formula;
    EXPECT_LE(std::fabs(r.Value - c.Value), 1e-18L * std::fabs(c.Value)) << c.Formula;
  }
}

TEST(FormulaEval, ErrorStateAndMessageOfEvaluation) {
  int shown = 0;
  SetFormulaMessageSink([&](int32_t text, int32_t caption) {
    EXPECT_EQ(text, 1207);
    EXPECT_EQ(caption, 1206);
    ++shown;
  });
  TFormulaCode code;
  ASSERT_TRUE(CompileFormula("1/x", code, kXY, 1));
  const std::vector<long double> zero{0, 0};
  long double r = -1;
  EXPECT_FALSE(EvaluateFormula(code, zero, r, false));
  EXPECT_EQ(FormulaErrorState(), 200);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(EvaluateFormula(code, zero, r, true));
  EXPECT_EQ(shown, 1);
  const std::vector<long double> two{2, 0};
  EXPECT_TRUE(EvaluateFormula(code, two, r, true));
  EXPECT_EQ(FormulaErrorState(), 0);
  EXPECT_EQ(r, 0.5);
  SetFormulaMessageSink(nullptr);
}

TEST(FormulaEval, VariablesReadTheCallersSlotsByPosition) {
  const std::vector<std::string> names{"x1", "x2", "u1"};
  TFormulaCode code;
  ASSERT_EQ(TranslateFormula("x1*10+X2-u1/4", code, names, 3), 0);
  std::vector<long double> slots{1, 2, 8};
  long double r = 0;
  EXPECT_EQ(EvaluateFormulaCode(code, slots, r), 0);
  EXPECT_EQ(r, 10);
  slots[0] = 5;  // the block writes new values into its slots between steps
  EXPECT_EQ(EvaluateFormulaCode(code, slots, r), 0);
  EXPECT_EQ(r, 50);
  // Fewer slots than the compile's names: refused, nothing is read out of bounds.
  EXPECT_EQ(EvaluateFormulaCode(code, std::span(slots).first(2), r), 403);
}

TEST(FormulaEval, TokensOnlyTheEvaluatorReads) {
  struct Case { std::string tokens; int32_t error; long double value; };
  const Case cases[] = {
      {std::string("d\x34\x12", 3), 0, 0x1234},
      {std::string("e\xFB\xFF\xFF\xFF", 5), 0, -5},
      {std::string("b\x02\x01\xE0+b\x03", 7), 0, 5},  // unknown bytes are skipped
      {std::string("f\x00\x00", 3), 401, 0},           // cut constant
      {std::string("#\x03", 2), 403, 0},               // no third slot
      {std::string("Z\xFF\xFF\x00\x00" "b\x01)", 8), 401, 0},  // no such registered function
  };
  for (const Case& c : cases) {
    TFormulaCode code;
    ASSERT_TRUE(code.SetTokens(c.tokens));
    long double r = -1;
    const std::vector<long double> values{1, 2};
    EXPECT_EQ(EvaluateFormulaCode(code, values, r), c.error);
    EXPECT_EQ(r, c.value);
  }
}

TEST(FormulaEval, RegisteredFunctionsCanBeReplacedUnderTheirIndex) {
  RegisterFunction("Twice", +[](long double x) { return 2 * x; });
  TFormulaCode code;
  ASSERT_EQ(TranslateFormula("twice(x)+1", code, kXY, 1), 0);
  const std::vector<long double> values{4, 0};
  long double r = 0;
  EXPECT_EQ(EvaluateFormulaCode(code, values, r), 0);
  EXPECT_EQ(r, 9);
  RegisterFunction("TWICE", +[](long double x) { return 3 * x; });
  EXPECT_EQ(EvaluateFormulaCode(code, values, r), 0);
  EXPECT_EQ(r, 13);
}

// A literal of the number syntax below the extended range is its nearest value (a denormal or
// 0), not a malformed number; only one beyond the range is.
TEST(FormulaEval, LiteralsBelowTheExtendedRangeReadAsTheirNearestValue) {
  const struct {
    const char* formula;
    long double value;
  } cases[] = {
      {"1E-4930", 1e-4930L},
      {"1E-4940", 1e-4940L},                           // a denormal
      {"0.00000000000000000000001E-4930", 0},          // 1E-4953: below the smallest denormal too
      {"1E-5000", 0},                                  // below the smallest denormal
      {"-1E-5000", 0},
  };
  for (const auto& c : cases) {
    const TOutcome r = Evaluate(c.formula);
    EXPECT_EQ(r.Error, 0) << c.formula;
    EXPECT_EQ(r.Value, c.value) << c.formula;
  }
}

// An entry of the value table is the result as it stands, infinite or undefined; what the
// arithmetic makes of it is checked.
TEST(FormulaEval, TableEntriesAreTakenAsTheyStand) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  TOutcome r = Evaluate("x", {inf, 0});
  EXPECT_EQ(r.Error, 0);
  EXPECT_EQ(r.Value, inf);
  r = Evaluate("-x", {inf, 0});
  EXPECT_EQ(r.Error, 0);
  EXPECT_EQ(r.Value, -inf);
  r = Evaluate("y", {0, nan});
  EXPECT_EQ(r.Error, 0);
  EXPECT_TRUE(std::isnan(r.Value));
  for (const char* arithmetic : {"x+0", "x*2", "y-1"}) {
    r = Evaluate(arithmetic, {inf, nan});
    EXPECT_EQ(r.Error, 205) << arithmetic;
    EXPECT_EQ(r.Value, 0) << arithmetic;
  }
}
