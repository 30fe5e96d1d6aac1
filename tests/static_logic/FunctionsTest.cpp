// FKT1, FKT2 and FKTN: the standard functions against numpy.longdouble, random formulas against
// Python, the question a failing formula asks, and the run refused for a formula that does not
// compile.
#include <cmath>
#include <functional>

#include "blocks/static_logic/Functions.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

TEST(StandardFunctions, MatchNumpyLongDouble) {
  const auto lines = TableLines("functions.txt");
  ASSERT_GT(lines.size(), 300u);
  for (const std::string& line : lines) {
    const auto w = Words(line);
    const int kind = std::stoi(w[0]);
    const auto type = static_cast<uint8_t>(std::stoi(w[1]));
    const long double x = Real(w[2]), y = Real(w[3]), expected = Real(w[4]);
    long double out = 0;
    ASSERT_TRUE(kind == 1 ? Fct1Value(type, x, out) : Fct2Value(type, x, y, out)) << line;
    const long double tol = 4e-18L * std::max(1.0L, std::fabs(expected));
    EXPECT_NEAR(static_cast<double>(out - expected), 0.0, static_cast<double>(tol)) << line;
  }
}

TEST(StandardFunctions, GuardedCasesAndOverflowFault) {
  long double y = 0;
  ASSERT_TRUE(Fct1Value(2, std::acos(0.0L), y));
  EXPECT_EQ(y, 1.7e38L);
  Fct2Value(3, 0, 0, y);
  EXPECT_EQ(y, 0.0L);
  Fct2Value(5, 2, 0, y);
  EXPECT_EQ(y, 1e20L);
  Fct2Value(5, -2, 0, y);
  EXPECT_EQ(y, -1e20L);
  Fct2Value(5, 10, 1e-4000L, y);  // the power leaves the number range
  EXPECT_EQ(y, 1e20L);
  // 1/y itself leaves the number range (a subnormal y): a failure, whatever the power would give.
  for (long double x : {0.5L, 2.0L, -0.5L, 0.0L}) {
    ASSERT_TRUE(Fct2Value(5, x, 1e-4940L, y));
    EXPECT_EQ(y, x > 0 ? 1e20L : -1e20L) << static_cast<double>(x);
    ASSERT_TRUE(Fct2Value(5, x, -1e-4940L, y));
    EXPECT_EQ(y, x > 0 ? 1e20L : -1e20L) << static_cast<double>(x);
  }
  Fct2Value(7, 1e-4000L, 1e4000L, y);  // the quotient overflows
  EXPECT_EQ(y, std::acos(0.0L));
  Fct2Value(7, 1, 1, y);
  EXPECT_NEAR(static_cast<double>(y), M_PI / 4, 1e-15);
  EXPECT_FALSE(Fct1Value(8, 1, y));
  EXPECT_FALSE(Fct2Value(11, 1, 1, y));
  EXPECT_THROW(Fct1Value(3, 20000, y), std::runtime_error);
  EXPECT_THROW(Fct2Value(2, 1e4000L, 1e4000L, y), std::runtime_error);
}

// The function block's x^y and the formula block's "^" read a power alike: the same value to the
// last bit, whole powers exact (INT of 2^14 is 16384 in both).
TEST(StandardFunctions, PowerMatchesTheFormulasPower) {
  TMainForm form;
  TFctn b(&form);
  const long double pairs[][2] = {{2, 14}, {128, 2}, {3, 2}, {1.5L, 7}, {10, -3}, {2, 0.5L},
                                  {0.3L, 2.7L}, {-2, 14}, {-3, 3}, {7, 1.0L / 3}};
  TFormulaCode code;
  ASSERT_EQ(TranslateFormula("x1^x2", code, std::span(b.VarNames.data(), 2), 3), 0);
  for (const auto& p : pairs) {
    long double block = 0, formula = 0;
    ASSERT_TRUE(Fct2Value(4, p[0], p[1], block));
    const long double values[] = {p[0], p[1]};
    // The formula refuses a negative base with a fractional exponent; with a whole one both agree.
    if (p[0] > 0 || std::trunc(p[1]) == p[1]) {
      ASSERT_EQ(EvaluateFormulaCode(code, values, formula), 0);
      EXPECT_EQ(block, formula) << static_cast<double>(p[0]) << "^" << static_cast<double>(p[1]);
    }
    if (std::trunc(p[0]) == p[0] && std::trunc(p[1]) == p[1] && p[1] > 0) {
      EXPECT_EQ(block, std::trunc(block)) << static_cast<double>(p[0]) << "^" << static_cast<double>(p[1]);
    }
  }
}

TEST(FktnFormulas, MatchPythonEval) {
  const auto lines = TableLines("fktn.txt");
  ASSERT_EQ(lines.size(), 1000u);
  TMainForm form;
  TFctn b(&form);
  std::vector<long double> values;
  for (const std::string& line : lines) {
    const auto w = Words(line);
    const int n = std::stoi(w[0]);
    values.assign(n, 0);
    for (int i = 0; i < n; ++i) values[i] = Real(w[1 + i]);
    const long double expected = Real(w[1 + n]);
    const std::string formula = line.substr(line.rfind(' ') + 1);
    TFormulaCode code;
    ASSERT_EQ(TranslateFormula(formula, code, std::span(b.VarNames.data(), n), 3), 0) << formula;
    long double y = 0;
    ASSERT_TRUE(EvaluateOrAsk(b, code, values, y)) << formula;
    EXPECT_NEAR(static_cast<double>(y), static_cast<double>(expected),
                1e-12 * std::max(1.0, std::fabs(static_cast<double>(expected))))
        << formula;
  }
}

TEST_F(StaticTest, FktnEvaluatesOverItsInputsAndUnwiredInputsCountAsZero) {
  auto* b = new TFctn(&form_);
  b->NumInputs = 3;
  b->Formula = "x1*x2-x3";
  Feed(b, 1, {2});
  Feed(b, 3, {1});
  Add(form_, b);
  EXPECT_TRUE(b->CanSimulate());
  EXPECT_EQ(Outputs(b, 1)[1], -1.0L);
  Feed(b, 2, {3});
  EXPECT_EQ(Outputs(b, 1)[1], 5.0L);
  EXPECT_TRUE(ui_.Boxes().empty());
}

// The input count lives in the base record, which takes 0 to 50 (the variable names there are);
// a block without inputs evaluates its formula as it stands.
TEST_F(StaticTest, FktnRecordTakesEveryInputCountTheBaseRecordTakes) {
  const struct {
    int n;
    bool read;
  } cases[] = {{0, true}, {1, true}, {50, true}, {51, false}};
  form_.FileVersion = 300;
  for (const auto& c : cases) {
    TFctn written(&form_);
    written.NumInputs = c.n;
    written.Formula = "1+2*3";
    const std::string bytes = RecordOf(written);
    TFctn read(&form_);
    if (!c.read) {
      EXPECT_THROW(ReadRecord(read, bytes), model::ERecordError) << c.n;
      continue;
    }
    ASSERT_NO_THROW(ReadRecord(read, bytes)) << c.n;
    EXPECT_EQ(read.NumInputs, c.n);
    EXPECT_EQ(read.Formula, "1+2*3");
    EXPECT_EQ(RecordOf(read), bytes);
    read.InitSimulation();
    EXPECT_EQ(read.Outputs[1], 7.0L) << c.n;
  }
  EXPECT_TRUE(ui_.Boxes().empty());
}

// The formula holds up to 255 characters; characters outside ASCII take more than one byte in
// memory, so a cut at 255 bytes would lose some of them and split the last one.
TEST_F(StaticTest, FormulaOf255CharactersOutsideAsciiReadsBackWhole) {
  std::string umlauts;
  for (int k = 0; k < 255; ++k) umlauts += "\xC3\xA4";  // "ä", one byte in the file
  const struct {
    const char* name;
    std::function<TFormulaBlock*(TMainForm*)> make;
    std::string formula, expected;
  } cases[] = {
      {"FKT1", [](TMainForm* f) -> TFormulaBlock* { return new TFct1(f); }, umlauts, umlauts},
      {"FKT2", [](TMainForm* f) -> TFormulaBlock* { return new TFct2(f); }, "x+" + umlauts,
       "x+" + umlauts.substr(0, 2 * 253)},
      {"FKTN", [](TMainForm* f) -> TFormulaBlock* { return new TFctn(f); }, umlauts + "x", umlauts},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TFormulaBlock> written(c.make(&form_));
    written->Formula = c.formula;
    std::unique_ptr<TFormulaBlock> read(c.make(&form_));
    ASSERT_NO_THROW(ReadRecord(*read, RecordOf(*written))) << c.name;
    EXPECT_EQ(read->Formula.size(), c.expected.size()) << c.name;
    EXPECT_TRUE(read->Formula == c.expected) << c.name;
  }
}

TEST_F(StaticTest, FailingFormulaAsksInEveryFailingStepAndYesEndsTheRun) {
  auto* b = new TFct2(&form_);
  b->BlockName = "F2";
  b->FunctionType = TFct2::kFormulaType;
  b->Formula = "x/y";
  Feed(b, 1, {1});
  Feed(b, 2, {1, 0, 0, 2});
  Add(form_, b);
  ASSERT_TRUE(b->CanSimulate());
  ui_.QueueAnswer(IDNO);
  ui_.QueueAnswer(IDYES);
  const auto y = Outputs(b, 3);
  EXPECT_EQ(y[0], 1.0L);
  EXPECT_EQ(y[1], 0.0L);
  EXPECT_EQ(y[2], 0.0L);
  EXPECT_EQ(y[3], 0.5L);
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_EQ(ui_.Boxes()[0].Text, "F2: #1207\n\r#1470");
  EXPECT_EQ(ui_.Boxes()[0].Caption, "#1206");
  EXPECT_EQ(ui_.Boxes()[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(form_.AbortRequested);
}

TEST_F(StaticTest, FormulaThatDoesNotCompileStartsTheRunAndItsFirstStepAsksToEndIt) {
  // The compile message comes at the run start, the run starts anyway, and the first evaluation
  // fails with the same error and asks; Yes ends the run.
  struct {
    std::function<TFormulaBlock*(TMainForm*)> make;
    const char* formula;
  } cases[] = {
      {[](TMainForm* f) -> TFormulaBlock* {
         auto* b = new TFct1(f);
         b->FunctionType = TFct1::kFormulaType;
         return b;
       }, "x+z"},
      {[](TMainForm* f) -> TFormulaBlock* {
         auto* b = new TFct2(f);
         b->FunctionType = TFct2::kFormulaType;
         return b;
       }, "x*(y"},
      {[](TMainForm* f) -> TFormulaBlock* { return new TFctn(f); }, "x1+x3"}};
  for (auto& c : cases) {
    TMainForm form;
    form.Ui = &ui_;
    TFormulaBlock* f = c.make(&form);
    f->BlockName = "Blk";
    f->Formula = c.formula;
    Add(form, f);
    SetRun(form, 0.1L, 5, 0);
    TFormulaCode code;
    const int32_t error = TranslateFormula(c.formula, code, std::span(f->VarNames.data(), f->VariableCount()), f->NameLength());
    ASSERT_NE(error, 0) << c.formula;
    const std::string compileText = "#" + std::to_string(FormulaErrorStringId(error));
    EXPECT_TRUE(f->CanSimulate()) << c.formula;
    const size_t before = ui_.Boxes().size();
    ui_.QueueAnswer(IDOK);
    ui_.QueueAnswer(IDYES);
    RunSystem(form, ui_);
    ASSERT_EQ(ui_.Boxes().size(), before + 2) << c.formula;
    EXPECT_EQ(ui_.Boxes()[before].Text, compileText) << c.formula;
    EXPECT_EQ(ui_.Boxes()[before].Caption, "#1206");
    EXPECT_EQ(ui_.Boxes()[before + 1].Text, "Blk: " + compileText + "\n\r#1470") << c.formula;
    EXPECT_EQ(ui_.Boxes()[before + 1].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(form.AbortRequested) << c.formula;
    form.Ui = nullptr;
  }
}

TEST_F(StaticTest, StandardTypeIgnoresABrokenFormulaAndAnUnknownTypeKeepsTheOutput) {
  auto* b = new TFct1(&form_);
  b->Formula = "((";
  b->FunctionType = 9;
  Feed(b, 1, {-2});
  Add(form_, b);
  EXPECT_TRUE(b->CanSimulate());
  EXPECT_EQ(Outputs(b, 1)[1], 2.0L);
  b->FunctionType = 12;
  b->Outputs[1] = 7;
  b->Simulate(0, 0.1L);
  EXPECT_EQ(b->Outputs[1], 7.0L);
}

TEST_F(StaticTest, OverflowOfAnUnguardedFunctionEndsTheRunAsAFaultOfTheBlock) {
  auto* b = new TFct1(&form_);
  b->BlockName = "Exp";
  b->FunctionType = 3;
  Feed(b, 1, {1, 20000});
  Add(form_, b);
  form_.RangeCheck = false;
  SetRun(form_, 0.1L, 3, 0);
  try {
    RunSystem(form_, ui_);
    FAIL() << "the run went on";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Exp (FKT1)"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velix::blocks::test
