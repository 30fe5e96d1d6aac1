// Random formulas against values computed outside (mpmath at 60 digits, see
// tools/make_formula_table.py). The formulas are well-conditioned, so an 80-bit evaluation
// must agree to a relative 1e-15. The table ends with zero bases raised to every kind of
// exponent, whose value (0 for every exponent) the script states.
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace velix;

namespace {

long double ParseLongDouble(const std::string& text) {
  long double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
  return v;
}

struct TRow {
  std::string Formula;
  std::vector<long double> Values;
  long double Expected = 0;
  int32_t Error = 0;  // the evaluation fails with this code
};

std::vector<TRow> ReadTable() {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/formula_table.txt"));
  std::vector<TRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t');
    const auto tab2 = line.find('\t', tab1 + 1);
    TRow row{line.substr(0, tab1), {}};
    const std::string expected = line.substr(tab2 + 1);
    if (expected.rfind("error ", 0) == 0)
      row.Error = std::stoi(expected.substr(6));
    else
      row.Expected = ParseLongDouble(expected);
    std::istringstream values(line.substr(tab1 + 1, tab2 - tab1 - 1));
    for (std::string v; values >> v;) row.Values.push_back(ParseLongDouble(v));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

TEST(FormulaTable, RandomFormulasMatchHighPrecisionReference) {
  const std::vector<std::string> names{"x1", "x2", "x3", "u1", "u2"};
  const std::vector<TRow> rows = ReadTable();
  ASSERT_GE(rows.size(), 300u);
  long double worst = 0;
  int zeroBases = 0;
  for (const TRow& row : rows) {
    ASSERT_EQ(row.Values.size(), names.size()) << row.Formula;
    TFormulaCode code;
    ASSERT_EQ(TranslateFormula(row.Formula, code, names, 3), 0) << row.Formula;
    long double result = 0;
    ASSERT_EQ(EvaluateFormulaCode(code, row.Values, result), row.Error) << row.Formula;
    if (row.Error != 0 || row.Expected == 0) {
      EXPECT_EQ(result, row.Expected) << row.Formula;  // a failed evaluation leaves 0
      if (row.Error == 0) ++zeroBases;
      continue;
    }
    const long double error = std::fabs(result - row.Expected) / std::fabs(row.Expected);
    worst = std::max(worst, error);
    EXPECT_LE(error, 1e-15L) << row.Formula << " gave " << static_cast<double>(result);
  }
  EXPECT_GE(zeroBases, 6);  // zero bases, also to negative powers, give 0
  RecordProperty("WorstRelativeError", std::to_string(static_cast<double>(worst)));
  std::cout << "worst relative error " << static_cast<double>(worst) << "\n";
}
