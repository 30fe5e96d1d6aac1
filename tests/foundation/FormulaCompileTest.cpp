// The compiler: token layout, the errors it raises, its length limits and how it reports.
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "foundation/FormulaFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace velix;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

std::string ExtendedToken(long double v) {
  char raw[sizeof(long double)];
  std::memcpy(raw, &v, sizeof v);
  return "f" + std::string(raw, 10);
}

const std::vector<std::string> kXY{"x", "y"};

}  // namespace

TEST(FormulaCompile, TokenLayout) {
  const uint32_t step = *FindRegisteredFunction("STEP");
  struct Case { const char* formula; std::string tokens; };
  const Case cases[] = {
      // integers take the smallest type that holds them; 2147483647 is not taken as int32
      {"-5", Bytes({'a', 0xFB})},
      {"127", Bytes({'a', 0x7F})},
      {"-128", Bytes({'a', 0x80})},
      {"200", Bytes({'b', 0xC8})},
      {"255", Bytes({'b', 0xFF})},
      {"256", Bytes({'c', 0x00, 0x01, 0x00, 0x00})},
      {"300", Bytes({'c', 0x2C, 0x01, 0x00, 0x00})},
      {"-129", Bytes({'c', 0x7F, 0xFF, 0xFF, 0xFF})},
      {"2147483646", Bytes({'c', 0xFE, 0xFF, 0xFF, 0x7F})},
      {"-2147483648", Bytes({'c', 0x00, 0x00, 0x00, 0x80})},
      {"2147483647", ExtendedToken(2147483647.0L)},
      // a point or an exponent makes a real
      {"1E5", ExtendedToken(100000.0L)},
      {"2.0", ExtendedToken(2.0L)},
      {"0.1", ExtendedToken(0.1L)},
      // a function's opening bracket is implied, its closing one is kept
      {"SIN(X)", Bytes({'D', '#', 1, ')'})},
      {"sqrt(y)", Bytes({'J', '#', 2, ')'})},
      {"Step(x)", Bytes({'Z', int(step & 0xFF), int(step >> 8 & 0xFF), 0, 0, '#', 1, ')'})},
      {"pi", Bytes({0xE3})},
      {"-X", Bytes({'_', '#', 1})},
      {"(+X)", Bytes({'(', '#', 1, ')'})},
      {"SIN(+X)", Bytes({'D', '#', 1, ')'})},
      // a minus after "(" joins a following number, a minus after a value is an operator
      {"2*(-3)", Bytes({'a', 2, '*', '(', 'a', 0xFD, ')'})},
      {"x-2", Bytes({'#', 1, '-', 'a', 2})},
      {" 2 ^ y ", Bytes({'a', 2, '^', '#', 2})},
      {"+x", Bytes({'#', 1})},
  };
  for (const Case& c : cases) {
    TFormulaCode code;
    ASSERT_EQ(TranslateFormula(c.formula, code, kXY, 1), 0) << c.formula;
    EXPECT_EQ(code.Bytes(), c.tokens) << c.formula;
    EXPECT_TRUE(code.Compiled());
  }
}

TEST(FormulaCompile, ErrorsOneCaseEach) {
  const std::vector<std::string> xu{"x1", "u1"};
  const std::vector<std::string> none;
  struct Case { const char* formula; const std::vector<std::string>* names; int nameLen; int32_t error; };
  const Case cases[] = {
      {"", &kXY, 1, 401},            // empty
      {"   ", &kXY, 1, 401},         // only blanks
      {"+", &kXY, 1, 401},           // lone plus
      {"-", &kXY, 1, 401},           // lone minus
      {"*2", &kXY, 1, 401},          // starts with an operator
      {")", &kXY, 1, 401},
      {"2X", &kXY, 1, 401},          // number followed by a variable
      {"PI(2)", &kXY, 1, 401},       // PI is no function
      {"2^-1", &kXY, 1, 401},        // operator after operator
      {"2*-x", &kXY, 1, 401},
      {"SIN-X", &kXY, 1, 401},       // a function needs its bracket
      {"SIN+X", &kXY, 1, 401},
      {"X2", &kXY, 1, 403},          // letters then digits: one name, unknown here
      {"2+", &kXY, 1, 401},          // ends with an operator
      {"SIN", &kXY, 1, 401},         // ends with a function
      {"()", &kXY, 1, 401},
      {"x+y#", &kXY, 1, 402},        // no element
      {"x\t+1", &kXY, 1, 402},       // only blanks are removed
      {"2_3", &kXY, 1, 402},         // the unary-minus byte cannot be typed
      {"\xC3\xA4", &kXY, 1, 402},    // a letter beyond a-z
      {"Y", &xu, 3, 403},            // unknown name
      {"SIN X", &kXY, 1, 403},       // blanks vanish: the word SINX is no function
      {"xyzw", &kXY, 3, 403},        // longer than the name length
      {"x", &none, 3, 403},          // no variables at all
      {"u2", &xu, 3, 403},
      {"((1)", &kXY, 1, 405},
      {"(1))", &kXY, 1, 405},
      {"(1+", &kXY, 1, 405},
      {"3.4.5", &kXY, 1, 406},
      {"2E", &kXY, 1, 406},
      {"2E+", &kXY, 1, 406},
      {".", &kXY, 1, 406},
      {"1E5000", &kXY, 1, 406},      // beyond the extended range
  };
  for (const Case& c : cases) {
    TFormulaCode code;
    EXPECT_EQ(TranslateFormula(c.formula, code, *c.names, c.nameLen), c.error) << c.formula;
    EXPECT_TRUE(code.Empty()) << c.formula;
    EXPECT_EQ(code.CompileError(), c.error) << c.formula;
  }
}

TEST(FormulaCompile, NamesMatchWithoutCaseAndDigitsMayExceedTheNameLength) {
  const std::vector<std::string> names{"x1", "U12", "abcd"};
  TFormulaCode code;
  EXPECT_EQ(TranslateFormula("X1+x1", code, names, 1), 0);
  EXPECT_EQ(code.Bytes(), Bytes({'#', 1, '+', '#', 1}));
  EXPECT_EQ(TranslateFormula("u12", code, names, 1), 0);
  EXPECT_EQ(code.Bytes(), Bytes({'#', 2}));
  EXPECT_EQ(TranslateFormula("abcd", code, names, 3), 403);  // four letters, limit three
  EXPECT_EQ(TranslateFormula("abcd", code, names, 4), 0);
}

TEST(FormulaCompile, WorkingTextLimits) {
  // Brackets keep their length, the literal 1 grows to two bytes: 255 + 1 reaches the limit.
  const std::string ones = std::string(127, '(') + "1" + std::string(127, ')');
  TFormulaCode code;
  EXPECT_EQ(TranslateFormula(ones, code, kXY, 1), 404);
  const std::string pi = std::string(126, '(') + "PI" + std::string(126, ')');
  EXPECT_EQ(TranslateFormula(pi, code, kXY, 1), 0);
  EXPECT_EQ(code.Bytes().size(), 253u);
  // Reals grow from three characters to eleven bytes.
  std::string reals = "1.5";
  for (int i = 0; i < 30; ++i) reals += "+1.5";
  EXPECT_EQ(TranslateFormula(reals, code, kXY, 1), 404);
  // A one-letter variable grows to two bytes; without room that is a name error.
  const std::string x127 = std::string(127, '(') + "x" + std::string(127, ')');
  EXPECT_EQ(TranslateFormula(x127, code, kXY, 1), 403);
  const std::string x126 = std::string(126, '(') + "x" + std::string(126, ')');
  EXPECT_EQ(TranslateFormula(x126, code, kXY, 1), 0);
  EXPECT_EQ(code.Bytes().size(), 254u);
  // More than a formula can hold.
  EXPECT_EQ(TranslateFormula(std::string(256, '1'), code, kXY, 1), 404);
}

TEST(FormulaCompile, CompileFormulaSetsTheSharedStateAndShowsFailures) {
  std::vector<std::pair<int32_t, int32_t>> shown;
  SetFormulaMessageSink([&](int32_t text, int32_t caption) { shown.emplace_back(text, caption); });
  TFormulaCode code;
  EXPECT_FALSE(CompileFormula("(x", code, kXY, 1));
  EXPECT_EQ(FormulaErrorState(), 405);
  EXPECT_EQ(FormulaErrorStringId(), 1214);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(1214, 1206));
  EXPECT_TRUE(CompileFormula("x*y", code, kXY, 1));
  EXPECT_EQ(FormulaErrorState(), 0);
  EXPECT_EQ(FormulaErrorStringId(), 0);
  EXPECT_EQ(shown.size(), 1u);
  SetFormulaMessageSink(nullptr);
}

TEST(FormulaCompile, ErrorTextIds) {
  const std::pair<int32_t, int32_t> ids[] = {{0, 0},      {200, 1207}, {205, 1208}, {207, 1209},
                                             {401, 1210}, {402, 1211}, {403, 1212}, {404, 1213},
                                             {405, 1214}, {406, 1215}, {450, 1216}, {201, 0}};
  for (const auto& [code, id] : ids) EXPECT_EQ(FormulaErrorStringId(code), id) << code;
}

TEST(FormulaCompile, RegisteredNamesAreCutAndUpperCased) {
  const std::string longName = std::string(79, 'q') + "zz";  // 81 letters
  RegisterFunction(longName, +[](long double x) { return x + 1; });
  const std::string cut = std::string(79, 'Q') + "Z";
  ASSERT_TRUE(FindRegisteredFunction(cut).has_value());
  TFormulaCode code;
  EXPECT_EQ(TranslateFormula(cut + "(1)", code, kXY, 1), 0);
  EXPECT_EQ(code.Bytes()[0], 'Z');
  EXPECT_EQ(TranslateFormula(longName + "(1)", code, kXY, 1), 403);  // no such name
}

// Random texts from the formula alphabet and random token bytes: every outcome is one of the
// known codes, and nothing reads outside its buffers (run under the sanitizers as well).
TEST(FormulaCompile, RandomInputGivesKnownOutcomes) {
  const std::set<int32_t> known{0, 200, 205, 207, 401, 402, 403, 404, 405, 406, 450};
  const std::string alphabet = "0123456789.eE+-*/^()  xyXYsinqrtSINLOGPIpiStepRound#_\t";
  std::mt19937 rng(7);
  const std::vector<long double> values{0.5L, -2};
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text(rng() % 40, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    TFormulaCode code;
    const int32_t error = TranslateFormula(text, code, kXY, 1);
    ASSERT_TRUE(known.count(error)) << text;
    long double r = 0;
    ASSERT_TRUE(known.count(EvaluateFormulaCode(code, values, r))) << text;
    compiled += error == 0;
  }
  EXPECT_GT(compiled, 100);  // the alphabet does produce valid formulas
  for (int i = 0; i < 20000; ++i) {
    std::string tokens(1 + rng() % 60, ' ');
    for (char& c : tokens) c = static_cast<char>(rng() % 256);
    TFormulaCode code;
    ASSERT_TRUE(code.SetTokens(tokens));
    long double r = 0;
    ASSERT_TRUE(known.count(EvaluateFormulaCode(code, values, r)));
  }
}
