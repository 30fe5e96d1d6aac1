// The fuzzy controller in fixed point against the engine: the library converts its inputs and
// tables to reals (value / One), computes in double and rounds the outputs to the nearest unit.
// With rule bases and inputs the format holds exactly, every output lies within half a unit
// (plus the double arithmetic's error) of the engine's, for every inference and defuzzification
// method, hold and default when no rule fires, negated terms, in the allocated and the constant
// form.
#include <algorithm>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

constexpr int kSteps = 60;

// The rule bases of the floating-point comparison whose points, heights, weights and defaults
// are multiples of 2^-6 (the coarser format), so that the conversion of the tables is exact.
const std::vector<std::string> kRuleBases = {
    "negation_weight", "no_rule_hold", "no_rule_default", "singleton_sp", "singleton_spm", "spm_first_term",
    "tie_ll",          "tie_lr",       "tie_mh",          "tie_mhr",      "tie_mhl",       "vertical_edges",
    "product_order",   "random_000",   "random_005",      "random_012",   "random_013",    "random_018",
    "random_022",      "random_025",   "random_036",      "random_042",   "random_051",    "random_053"};

bool Exact(long double v, int fracPart) {
  const long double s = std::ldexp(v, fracPart);
  return s == std::nearbyint(s);
}

// Every value the generator converts for this controller, with what it is.
std::vector<std::pair<std::string, long double>> TableValues(const fuzzy::TFC& fc) {
  std::vector<std::pair<std::string, long double>> values;
  for (int v = 1; v <= fc.VariableTable.Count; ++v) {
    const auto& var = fc.VariableTable[v];
    values.emplace_back(var.Name + " default", var.DefaultValue);
    for (int t = 1; t <= var.TermCount; ++t) {
      const auto& s = var.Terms[static_cast<size_t>(t)];
      for (long double x : {s.LeftFoot, s.LeftShoulder, s.RightShoulder, s.RightFoot, s.Height})
        values.emplace_back(var.Name + " " + s.Name, x);
    }
  }
  for (int r = 1; r <= fuzzy::kMaxRules; ++r)
    if (fuzzy::RuleHasConclusion(fc.RuleBase, fc.VariableTable, r))
      values.emplace_back("weight " + std::to_string(r), fc.RuleBase.Weights[static_cast<size_t>(r)] / 100.0L);
  return values;
}

// The controller of a rule base, each input walking its variable's range and an eighth beyond
// on both sides in steps rounded to the format's unit (inputs in different orders, so that their
// combinations vary).
fuzzy::TFC* AddController(TEngineCompare& c, const std::string& ruleBase, int fracPart) {
  auto* fc = new fuzzy::TFC(&c.Form);
  fc->BlockName = "Regler " + ruleBase;
  fc->FuzzyFileName = std::string(VELIX_TEST_DATA) + "/fuzzy/" + ruleBase + ".FUZ";
  fc->DebuggerActive = 0;
  if (!fc->ReadFuzzyFile()) ADD_FAILURE() << ruleBase;
  fc->NumInputs = static_cast<uint8_t>(fuzzy::CountFuzzyInputVariables(fc->VariableTable));
  fc->NumOutputs = static_cast<uint8_t>(fuzzy::CountFuzzyOutputVariables(fc->VariableTable));
  for (const auto& [what, value] : TableValues(*fc))
    EXPECT_TRUE(Exact(value, fracPart)) << ruleBase << " " << what << " " << static_cast<double>(value);
  std::vector<model::TBlock*> inputs;
  for (int k = 1; k <= fc->NumInputs; ++k) {
    const auto& var = fc->VariableTable[fc->VariableTable.VariableOrder[static_cast<size_t>(k)]];
    const long double width = var.RangeMax - var.RangeMin, lo = var.RangeMin - width / 8;
    const int stride = 2 * k + 5;
    inputs.push_back(c.Source([=](int s) {
      const long double x = lo + width * 1.25L * ((s * stride) % (kSteps + 1)) / kSteps;
      return std::ldexp(std::nearbyint(std::ldexp(x, fracPart)), -fracPart);
    }));
  }
  return c.Marked(fc, inputs);
}

struct TCase {
  const char* Name;
  int IntPart, FracPart;
  bool Constant;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

class FixedPointFuzzy : public ::testing::TestWithParam<TCase> {};

// |y_fixed - y| <= unit / 2 (the rounding of the output) + 1e-12 of the output's peak (double
// against the engine's long double, as the floating-point double comparison allows).
TEST_P(FixedPointFuzzy, OutputsAreTheEnginesRoundedToTheUnit) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.125L, 0, 1);
  c.SetFixedPoint(tc.IntPart, tc.FracPart);
  c.Steps = kSteps;
  blocks::test::SetRun(c.Form, 0.125L, kSteps, 0);
  c.Config.Params.ParameterAsConstant = tc.Constant;
  for (const std::string& name : kRuleBases) AddController(c, name, tc.FracPart);
  // The sanitizer slows gcc down tenfold on the allocated form's long initialising function.
  const std::string error =
      c.Run(tc.Constant ? std::vector<std::string>{"-fsanitize=undefined", "-fno-sanitize-recover=all"} : std::vector<std::string>{});
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Compiled.size(), c.Engine.size());
  ASSERT_GE(c.Engine.size(), kRuleBases.size());
  const long double unit = std::ldexp(1.0L, -tc.FracPart);
  for (size_t o = 0; o < c.Engine.size(); ++o) {
    ASSERT_EQ(c.Compiled[o].size(), c.Engine[o].size()) << c.Names[o];
    long double peak = 0;
    for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
    const long double bound = unit / 2 + 1e-12L * peak;
    for (size_t k = 0; k < c.Engine[o].size(); ++k) {
      EXPECT_TRUE(Exact(c.Compiled[o][k], tc.FracPart)) << c.Names[o] << " sample " << k;
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << tc.Name << " " << c.Names[o] << " sample " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FixedPointFuzzy,
                         ::testing::Values(TCase{"Allocated10_6", 10, 6, false}, TCase{"Constant10_6", 10, 6, true},
                                           TCase{"Allocated20_12", 20, 12, false}, TCase{"Constant20_12", 20, 12, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test
