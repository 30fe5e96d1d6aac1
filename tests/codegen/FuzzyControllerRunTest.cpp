// The fuzzy controller's emitter and its C library against the engine: rule bases covering every
// inference and defuzzification method, hold and default when no rule fires, negated terms,
// singletons, ties and vertical edges, each swept over its input ranges and beyond, in the
// allocated and the constant form.
#include <algorithm>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

constexpr int kSteps = 60;

std::string FuzzyFile(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/fuzzy/" + name + ".FUZ"; }

// The edge-case rule bases; with `all` also random ones covering every defuzzification method
// under both inference methods.
// A double run leaves out the rule bases built on exact ties of two degrees: the sweep hits
// the tie, which rounding to double may break either way.
std::vector<std::string> RuleBases(bool all, bool ties = true) {
  std::vector<std::string> names = {"negation_weight", "no_rule_hold", "no_rule_default", "singleton_sp",
                                    "singleton_spm",   "spm_first_term", "tie_ll",        "tie_lr",
                                    "tie_mh",          "tie_mhr",        "tie_mhl",       "vertical_edges",
                                    "product_order"};
  if (!ties) std::erase_if(names, [](const std::string& n) { return n.rfind("tie_", 0) == 0; });
  for (int k = 0; all && k < 14; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "random_%03d", k);
    names.push_back(name);
  }
  return names;
}

fuzzy::TFC* AddController(TEngineCompare& c, const std::string& ruleBase) {
  auto* fc = new fuzzy::TFC(&c.Form);
  fc->BlockName = "Regler " + ruleBase;
  fc->FuzzyFileName = FuzzyFile(ruleBase);
  fc->DebuggerActive = 0;
  if (!fc->ReadFuzzyFile()) ADD_FAILURE() << ruleBase;
  fc->NumInputs = static_cast<uint8_t>(fuzzy::CountFuzzyInputVariables(fc->VariableTable));
  fc->NumOutputs = static_cast<uint8_t>(fuzzy::CountFuzzyOutputVariables(fc->VariableTable));
  // Each input walks its variable's range and an eighth beyond on both sides, the inputs in
  // different orders so that their combinations vary.
  std::vector<model::TBlock*> inputs;
  for (int k = 1; k <= fc->NumInputs; ++k) {
    const auto& var = fc->VariableTable[fc->VariableTable.VariableOrder[static_cast<size_t>(k)]];
    const long double width = var.RangeMax - var.RangeMin, lo = var.RangeMin - width / 8;
    const int stride = 2 * k + 5;
    inputs.push_back(c.Source([=](int s) { return lo + width * 1.25L * ((s * stride) % (kSteps + 1)) / kSteps; }));
  }
  return c.Marked(fc, inputs);
}

void BuildFuzzy(TEngineCompare& c, bool constant, bool all, bool ties = true) {
  c.Steps = kSteps;
  blocks::test::SetRun(c.Form, 0.125L, kSteps, 0);
  c.Config.Params.ParameterAsConstant = constant;
  for (const std::string& name : RuleBases(all, ties)) AddController(c, name);
}

struct TCase {
  const char* Name;
  int FloatType;
  bool Constant;
  long double Tolerance;  // of each output's peak
};

class FuzzyControllerAgainstEngine : public ::testing::TestWithParam<TCase> {};

TEST_P(FuzzyControllerAgainstEngine, EveryRuleBaseFollowsTheEngine) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.125L, 0, tc.FloatType);
  BuildFuzzy(c, tc.Constant, true, tc.FloatType == 2);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_GE(c.Engine.size(), RuleBases(true, tc.FloatType == 2).size());
  c.ExpectClose(tc.Tolerance, tc.Name);
}

// Long double: the weights reach the library as w/100 where the engine multiplies by 0.01, a
// difference in the last bits of the firing degrees.
INSTANTIATE_TEST_SUITE_P(Forms, FuzzyControllerAgainstEngine,
                         ::testing::Values(TCase{"AllocatedLongDouble", 2, false, 1e-15L},
                                           TCase{"ConstantLongDouble", 2, true, 1e-15L},
                                           TCase{"ConstantDouble", 1, true, 1e-12L}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FuzzyControllerAgainstEngineClean, BothFormsRunCleanUnderTheSanitizersAndFreeWhatTheyTook) {
  for (const bool constant : {false, true}) {
    TEngineCompare c(0.125L, 0, 2);
    BuildFuzzy(c, constant, false);
    const std::string error = c.Run({"-O1", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << error;
    c.ExpectClose(1e-15L, constant ? "constant" : "allocated");
  }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

fuzzy::TFuzzySet Set(fuzzy::TTermShape shape, long double a, long double b, long double c, long double d, long double h = 1) {
  fuzzy::TFuzzySet t;
  t.Name = "S";
  t.Shape = static_cast<uint8_t>(shape);
  t.LeftFoot = a, t.LeftShoulder = b, t.RightShoulder = c, t.RightFoot = d, t.Height = h;
  return t;
}

// Two inputs of three triangles each, one output of five sets (a trapezoid, three triangles, a
// singleton); twelve rules with conclusions spread over the slots, one slot with a premise only.
fuzzy::TFC* TextController(TEngineCompare& c) {
  using fuzzy::TTermShape;
  model::TBlock* u = c.Source([](int) { return 0.0L; });
  auto* fc = new fuzzy::TFC(&c.Form);
  fc->BlockName = "FR";
  fc->DebuggerActive = 0;
  auto& t = fc->VariableTable;
  t.Count = 3;
  for (int v = 1; v <= 2; ++v) {
    t[v].Name = v == 1 ? "e" : "de";
    t[v].TermCount = 3;
    for (int k = 1; k <= 3; ++k) t[v].Terms[static_cast<size_t>(k)] = Set(TTermShape::Triangle, k - 2, k - 1, 0, k);
  }
  t[3].Name = "u", t[3].Kind = fuzzy::kOutputVariable, t[3].TermCount = 5, t[3].DefaultValue = 0.25L;
  t[3].Terms[1] = Set(TTermShape::Trapezoid, -4, -3, -2, -1);
  for (int k = 2; k <= 4; ++k) t[3].Terms[static_cast<size_t>(k)] = Set(TTermShape::Triangle, k - 4, k - 3, 0, k - 2);
  t[3].Terms[5] = Set(TTermShape::Singleton, 3, 0, 0, 0, 0.5L);
  fuzzy::BuildVariableOrder(t);
  fuzzy::ClearFuzzyRuleBase(fc->RuleBase);
  auto& e = fc->RuleBase.Entries;
  const int slots[] = {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 40};
  for (int n = 0; n < 12; ++n) {
    const auto r = static_cast<size_t>(slots[n]);
    e[r][1] = static_cast<int8_t>(n % 3 + 1), e[r][2] = static_cast<int8_t>(n % 4 == 3 ? 0 : -(n % 3 + 1));
    e[r][3] = static_cast<int8_t>(n % 5 + 1);
    fc->RuleBase.Weights[r] = 50 + n;
  }
  e[7][1] = 2;  // a premise without a conclusion
  fc->NumInputs = 2, fc->NumOutputs = 1;
  c.Marked(fc, {u, u});
  return fc;
}

std::string FuzzyText(bool constant) {
  TEngineCompare c(0.125L, 0, 1);
  c.Config.Params.ParameterAsConstant = constant;
  TextController(c);
  std::string text;
  EXPECT_EQ(c.Generate(text), 0) << text;
  return text;
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (auto p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
  return n;
}

// The part of the C text between the initialising function's head and the first call block.
std::string InitPart(const std::string& text) {
  const auto from = text.find("void ctrlinitcontrol(");
  const auto to = text.find("/* calls of the used functions", from);
  return text.substr(from, to - from);
}

TEST(FuzzyControllerText, AllocatedForm) {
  const std::string text = FuzzyText(false);
  // 2 inputs x 3 triangles x 3 points, x and y each; the output's points follow its default.
  const std::string init = InitPart(text);
  EXPECT_EQ(Count(init, "].p["), 2 * 3 * 3 * 2 + (4 + 3 + 3 + 3 + 1) * 2u) << init;
  EXPECT_NE(init.find("FR_V1.iL[1].s[2].p[2].x=3;\r\n  FR_V1.iL[1].s[2].p[2].y=0;\r\n  FR_V1.nO=1;"), std::string::npos);
  const auto defaultValue = text.find("FR_V1.oL[0].defaultvalue=0.25;");
  EXPECT_NE(defaultValue, std::string::npos);
  EXPECT_LT(defaultValue, text.find("FR_V1.oL[0].s[0].p[0].x=-4;"));
  for (const char* piece :
       {"#include \"Fuzzy.h\"", "MEM_ATTRIBUTE_VAR TFCStruct FR_V1;", "FR_V1.nR=12;",
        // the singleton: one point (position, height)
        "FR_V1.oL[0].s[4].n=1;", "FR_V1.oL[0].s[4].p[0].x=3;\r\n  FR_V1.oL[0].s[4].p[0].y=0.5;",
        // rule 4 names no set of "de"; rule 2 its negated set 2
        "FR_V1.pre[3*FR_V1.nI+1]=0;", "FR_V1.pre[1*FR_V1.nI+1]=-2;", "FR_V1.w[11]=0.61;",
        "FR_V1.steps=61;\r\n  FR_V1.inf=0;\r\n  FR_V1.defuzzy=0;\r\n  FR_V1.OnNoHitChooseDefault=0;",
        "  {\r\n    SVartyp e[2];\r\n    SVartyp a[1];\r\n", "FC_fct(&FR_V1,e,a);", "FC_free(&FR_V1);"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // The premise-only slot 7 is not written: twelve rules, the weights of the slots in order.
  EXPECT_EQ(text.find("FR_V1.pre[12*"), std::string::npos);
  EXPECT_NE(text.find("FR_V1.w[0]=0.5;\r\n  FR_V1.w[1]=0.51;"), std::string::npos);
}

TEST(FuzzyControllerText, ConstantForm) {
  const std::string text = FuzzyText(true);
  EXPECT_EQ(text.find("malloc"), std::string::npos);
  const std::string init = InitPart(text);
  EXPECT_EQ(Count(init, "FR_V1."), 12u) << init;
  for (const char* piece :
       {"FR_V1.iL=FR_1_IL;", "FR_V1.oL=FR_1_OL;", "FR_V1.pre=(const char *)FR_V1_pre;", "FR_V1.w=(const SVartyp *)FR_V1_w;",
        "const SVartypPoint FR_V1_O1_5[1]={\r\n    {3,0.5}};",
        "const SVartyp FR_V1_w[12]={\r\n    0.5,0.51,0.52,0.53,0.54,0.55,0.56,0.57,0.58,0.59,\r\n    0.6,0.61};",
        "const char FR_V1_pre[24]={\r\n    1,-1,\r\n    2,-2,", "    1,0,\r\n",
        "{3, (const SVartypPoint *)FR_V1_O1_4},", "const TFCLingVarOutStruct FR_1_OL[1]={\r\n    {5, FR_1_O1_S, 0.25}};",
        "FC_free(&FR_V1);"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

// A point outside the fixed-point signal range ends the run with error 3 naming the set.
TEST(FuzzyControllerText, FixedPointRangeErrorNamesTheSet) {
  TEngineCompare c(0.125L, 0, 1);
  c.SetFixedPoint(10, 6);
  fuzzy::TFC* fc = TextController(c);
  fc->VariableTable[2].Terms[3].RightFoot = 4000;
  fc->VariableTable[2].Terms[3].Name = "gross";
  std::string text;
  EXPECT_EQ(c.Generate(text), 3);
  EXPECT_NE(text.find("linguistische Variable:de  Set:gross"), std::string::npos) << text;
}

}  // namespace
}  // namespace velix::codegen::test
