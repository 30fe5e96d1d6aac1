// Random property expressions against the reference table of tools/make_anx_expressions.py:
// its own compiler model gives the token bytes or the compile error, mpmath the value or the
// evaluation error. The cases are well-conditioned, so an 80-bit evaluation lies within 1e-15.
#include "GeometryCases.h"
#include "animation/Expressions.h"
#include "animation/Variables.h"
#include "platform/rtl/RealText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Writes each byte as two lowercase hex digits, high half first, so the token bytes compare as
// text with the table's third column; the byte 0x46 becomes "46" and 0x01 becomes "01".
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Searches the variable names in order, comparing each upper-cased name with the given text, and
// returns its 1-based number, or 0 when no name matches, which the ASSERT_GT below rejects.
int VariableNumber(const std::string& upperName) {
  const auto& names = VariableNames();
  for (int k = 0; k < kVariableCount; ++k)
    if (UpperCaseText(names[static_cast<std::size_t>(k)]) == upperName) return k + 1;
  return 0;
}

TEST(ExpressionTable, TokenBytesErrorsAndValuesMatchTheReference) {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/animation/anx_expressions.txt"), std::ios::binary);
  ASSERT_TRUE(in) << "reference table missing";
  std::string line;
  int cases = 0, values = 0;
  // Each row has four tab-separated fields: the expression, its variable assignments or "-", the
  // expected token bytes in hex, and the outcome ("compile N", "eval N", or a value after a
  // six-character prefix).
  while (std::getline(in, line)) {
    const auto f = SplitTabs(line);
    ASSERT_EQ(f.size(), 4u) << line;
    const std::string& text = f[0];
    TVariableValues vars;
    if (f[1] != "-") {
      std::istringstream assigns(f[1]);
      // Assignments are space-separated NAME=value pairs; the name before '=' is looked up
      // upper-cased.
      for (std::string a; assigns >> a;) {
        const auto eq = a.find('=');
        const int k = VariableNumber(a.substr(0, eq));
        ASSERT_GT(k, 0) << a;
        ASSERT_TRUE(rtl::ParseReal(a.substr(eq + 1), vars[k])) << a;
      }
    }
    ++cases;
    TExpressionCode code;
    const bool compiled = CompileExpression(text, code, VariableNames(), kVariableNameLength);
    const std::string& outcome = f[3];
    // A rfind at position 0 is a prefix test; a compile error must leave the code empty and set
    // the matching error number.
    if (outcome.rfind("compile ", 0) == 0) {
      EXPECT_FALSE(compiled) << text;
      EXPECT_EQ(ExpressionError(), std::stoi(outcome.substr(8))) << text;
      EXPECT_TRUE(code.Empty()) << text;
      continue;
    }
    ASSERT_TRUE(compiled) << text << " error " << ExpressionError();
    EXPECT_EQ(Hex(code.Bytes()), f[2]) << text;
    long double result = -1;
    const bool ok = EvaluateExpressionCode(code, vars.Span(), result);
    if (outcome.rfind("eval ", 0) == 0) {
      EXPECT_FALSE(ok) << text;
      EXPECT_EQ(ExpressionError(), std::stoi(outcome.substr(5))) << text;
      // A failed evaluation must also set the result to 0, not leave the -1 it started with.
      EXPECT_EQ(result, 0.0L) << text;
      continue;
    }
    ASSERT_TRUE(ok) << text << " error " << ExpressionError();
    long double expected = 0;
    ASSERT_TRUE(rtl::ParseReal(outcome.substr(6), expected)) << outcome;
    // The bound is relative, so an expected value of 0 demands an exact 0.
    EXPECT_LE(std::fabs(result - expected), 1e-15L * std::fabs(expected))
        << text << " = " << static_cast<double>(result) << ", expected " << outcome;
    // The property evaluation gives the same value (expressions are evaluated as typed).
    EXPECT_EQ(EvaluateExpression(text, vars), result) << text;
    ++values;
  }
  // These minimum counts catch a table that was cut short.
  EXPECT_GE(cases, 2000);
  EXPECT_GE(values, 1000);
}

TEST(ExpressionTable, RandomFollowsTheGeneratorModel) {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/animation/anx_random.txt"));
  ASSERT_TRUE(in);
  // The global seed is saved and restored so that this test's sequence, which starts from seed 0,
  // leaves later Random calls unchanged.
  const uint32_t saved = AnxRandom().Seed;
  AnxRandom().Seed = 0;  // as when the plug-in is loaded
  TVariableValues vars;
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    const auto f = SplitTabs(line);
    vars[1] = std::stold(f[0]);
    // The rows form one sequence from seed 0, so they must be evaluated in file order.
    EXPECT_EQ(EvaluateExpression("Random(I1)", vars), std::stold(f[1])) << "row " << rows;
    ++rows;
  }
  EXPECT_EQ(rows, 40);
  AnxRandom().Seed = saved;
}

}  // namespace
}  // namespace velix::anx
