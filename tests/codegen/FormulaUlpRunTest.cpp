// The well-conditioned random formulas of tests/data/formula_table.txt (tools/make_formula_table.py)
// through the function of several variables: the compiled long double expression within 4 units
// in the last place of the engine's value (u1 and u2 of the table become x4 and x5).
#include <fstream>
#include <limits>
#include <regex>

#include "blocks/static_logic/Functions.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

struct TFormulaRow {
  std::string Formula;
  std::vector<long double> Values;
};

std::vector<TFormulaRow> FormulaRows() {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/formula_table.txt"));
  std::vector<TFormulaRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (line.compare(tab2 + 1, 6, "error ") == 0) continue;  // the evaluator's refusals
    TFormulaRow row{line.substr(0, tab1), {}};
    row.Formula = std::regex_replace(row.Formula, std::regex("u1", std::regex::icase), "x4");
    row.Formula = std::regex_replace(row.Formula, std::regex("u2", std::regex::icase), "x5");
    std::istringstream values(line.substr(tab1 + 1, tab2 - tab1 - 1));
    for (long double v; values >> v;) row.Values.push_back(v);
    rows.push_back(std::move(row));
  }
  return rows;
}

TEST(FormulaUlp, TableFormulasWithinFourUlpOfTheEngine) {
  TEngineCompare c(0.1L, 0, 2);
  c.Steps = 1;
  blocks::test::SetRun(c.Form, 0.1L, 1, 0);
  std::vector<TFormulaRow> rows = FormulaRows();
  ASSERT_GE(rows.size(), 300u);
  for (const TFormulaRow& row : rows) {
    std::vector<model::TBlock*> inputs;
    for (long double v : row.Values) inputs.push_back(c.Source([v](int) { return v; }));
    auto* f = new blocks::TFctn(&c.Form);
    f->NumInputs = static_cast<uint8_t>(inputs.size());
    f->Formula = row.Formula;
    c.Marked(f, inputs);
  }
  // Unoptimised: 400 formulas in two functions take gcc -O2 seconds; the library calls are the
  // same.
  const std::string error = c.Run({"-O0"});
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), rows.size());
  for (size_t o = 0; o < rows.size(); ++o) {
    const long double e = c.Engine[o][0], g = c.Compiled[o][0];
    // A zero has no exponent of its own: its ulp is that of the smallest normal value.
    const int exponent = e == 0 ? std::numeric_limits<long double>::min_exponent - 1 : std::ilogb(e);
    const long double ulp = std::ldexp(1.0L, exponent - 63);
    EXPECT_LE(std::fabs(g - e), 4 * ulp) << rows[o].Formula << ": engine " << static_cast<double>(e) << ", "
                                          << static_cast<double>(std::fabs(g - e) / ulp) << " ulp";
  }
}

}  // namespace
}  // namespace velix::codegen::test
