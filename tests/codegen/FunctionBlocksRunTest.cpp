// The functions of one, two and several variables, the statistics and the extreme value against
// the engine. The functions: every standard function and a formula of each block, inside the
// domain where block and C text agree by design (logarithm and root of positive inputs,
// divisors away from 0, tangent away from its poles).
#include "blocks/static_logic/Functions.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

void BuildFunctions(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* x = c.Source([](int k) { return 0.3L + 0.09L * k; });
  model::TBlock* y = c.Source([](int k) { return -1.5L + 0.17L * k; });
  // Zero every fifth sample, for the arctangent at x = 0 with y of both signs.
  model::TBlock* z = c.Source([](int k) { return k % 5 == 0 ? 0.0L : std::sin(0.9L * k); });
  model::TBlock* w = c.Source([](int k) { return std::cos(0.6L * k) * 1.75L; });
  for (uint8_t type = 0; type <= 9; ++type) {
    auto* f1 = c.Marked(new blocks::TFct1(f), {type == 8 || type == 9 ? w : x});
    f1->FunctionType = type, f1->BlockName = "f1 " + std::to_string(type);
    f1->Formula = "exp(x)*x^2-3*x+sin(x)/2";
  }
  for (uint8_t type = 0; type <= 10; ++type) {
    auto* f2 = c.Marked(new blocks::TFct2(f), {type == 7 ? z : type == 4 ? w : x, type == 7 ? w : y});
    f2->FunctionType = type, f2->BlockName = "f2 " + std::to_string(type);
    f2->Formula = "x*exp(-y*y)+y^3-x/y";
  }
  auto* fn = new blocks::TFctn(f);
  fn->NumInputs = 3;
  fn->Formula = "x1*x2+x3^2-exp(x1/4)";
  c.Marked(fn, {x, y, w});
}

TEST(FormulaFunctionsAgainstEngine, EveryFunctionFollowsTheEngineAndRunsClean) {
  for (const auto& [floatType, tolerance] : {std::pair{2, 5e-19L}, std::pair{1, 1e-13L}}) {
    TEngineCompare c(0.1L, 0, floatType);
    BuildFunctions(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 22u);
    ASSERT_EQ(c.Compiled.size(), c.Engine.size());
    for (size_t o = 0; o < c.Engine.size(); ++o) {
      long double peak = 0;
      for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
      for (size_t k = 0; k < c.Engine[o].size(); ++k) {
        // The arctangent at x = 0 is the constant PI_DIV_2, whose 10-digit text differs
        // from pi/2 by 2.1e-10.
        const bool halfPi = c.Names[o].find("f2 7") != std::string::npos && k % 5 == 0;
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], halfPi ? 2.2e-10L : tolerance * peak)
            << "float type " << floatType << " " << c.Names[o] << ", sample " << k;
      }
    }
  }
  TEngineCompare c(0.1L, 0, 1);
  BuildFunctions(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 22u);
}

// The edges of the one-variable functions' domains, where the C functions have no value or
// another one than the block: the logarithm and the root at and below 0 give 0, the tangent where
// the cosine vanishes (|cos x| <= 1e-10) gives 1.7E38. The tangent's pole needs an input the
// controller holds within 1e-10 of pi/2: double and long double (float's nearest is 4e-8 off).
TEST(FormulaFunctionsAgainstEngine, DomainEdgesFollowTheEngine) {
  struct TCase {
    uint8_t Type;
    long double (*Input)(int);
    std::vector<int> FloatTypes;
  } cases[] = {
      {4, [](int k) { return 1.5L - 0.25L * k; }, {0, 1, 2}},
      {7, [](int k) { return 1.5L - 0.25L * k; }, {0, 1, 2}},
      {2, [](int k) { return k % 2 == 0 ? std::acos(0.0L) : -std::acos(0.0L) + 0.5L; }, {1, 2}},
  };
  for (const TCase& tc : cases)
    for (int floatType : tc.FloatTypes) {
      TEngineCompare c(0.1L, 0, floatType);
      auto* f = c.Marked(new blocks::TFct1(&c.Form), {c.Source(tc.Input)});
      f->FunctionType = tc.Type;
      ASSERT_EQ(c.Run(), "");
      ASSERT_EQ(c.Engine.size(), 1u);
      // The C functions compute in double whatever the signal type (float rounds once more).
      const long double eps = floatType == 0 ? 1.2e-7L : 2.3e-16L;
      for (size_t k = 0; k < c.Engine[0].size(); ++k)
        EXPECT_NEAR(c.Compiled[0][k], c.Engine[0][k], 4 * eps * std::fabs(c.Engine[0][k]) + eps)  // NaN fails too
            << "function " << int(tc.Type) << ", float type " << floatType << ", sample " << k;
    }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// Generates one function block of `type` in the given format; returns the error code and the C text.
template <class T>
std::pair<int, std::string> OneFunction(uint8_t type, int intPart, int fracPart, const std::string& formula = "x") {
  TEngineCompare c(0.1L, 0, 1);
  if (intPart > 0) c.SetFixedPoint(intPart, fracPart);
  model::TBlock* u = c.Source([](int) { return 1.0L; });
  auto* b = new T(&c.Form);
  b->BlockName = "F";
  if constexpr (std::is_same_v<T, blocks::TFctn>) b->NumInputs = 2;
  else b->FunctionType = type;
  b->Formula = formula;
  c.Marked(b, std::vector<model::TBlock*>(static_cast<size_t>(b->NumInputs), u));
  std::string text;
  const int e = c.Generate(text);
  return {e, e == 0 ? text : std::string()};
}

TEST(FormulaFunctionsText, LinesOfTheFormats) {
  struct TCase {
    std::pair<int, std::string> Result;
    int Error;
    std::string Piece;
  } cases[] = {
      {OneFunction<blocks::TFct1>(4, 0, 0), 0, "X_VEC[0][0]=(I_VEC[0][0]>0)?log(I_VEC[0][0]):0;"},
      {OneFunction<blocks::TFct1>(7, 0, 0), 0, "X_VEC[0][0]=(I_VEC[0][0]>0)?sqrt(I_VEC[0][0]):0;"},
      {OneFunction<blocks::TFct1>(7, 10, 6), 0, "X_VEC[0][0]=Sqroot(I_VEC[0][0]);"},
      {OneFunction<blocks::TFct1>(9, 10, 6), 0, "X_VEC[0][0]=abs(I_VEC[0][0]);"},
      {OneFunction<blocks::TFct1>(9, 8, 9), 0, "X_VEC[0][0]=labs(I_VEC[0][0]);"},
      {OneFunction<blocks::TFct1>(6, 10, 6), 0, "X_VEC[0][0]=MUL(I_VEC[0][0],FracPart,MUL(I_VEC[0][0],FracPart,I_VEC[0][0]));"},
      {OneFunction<blocks::TFct1>(8, 0, 0, "Exp(X)+x"), 0, "X_VEC[0][0]=exp(I_VEC[0][0])+I_VEC[0][0];"},
      {OneFunction<blocks::TFct1>(8, 10, 6), 13, ""},
      {OneFunction<blocks::TFct2>(3, 0, 0), 0,
       "if (I_VEC[1][0]!=0)\r\n    X_VEC[0][0]=DIV(I_VEC[0][0],FracPart,I_VEC[1][0]);\r\n  else\r\n    X_VEC[0][0]=(I_VEC[0][0]<0)? SignalMin : SignalMax;"},
      {OneFunction<blocks::TFct2>(7, 0, 0), 0, "X_VEC[0][0]=(I_VEC[1][0]>0)? PI_DIV_2 : -PI_DIV_2;"},
      {OneFunction<blocks::TFct2>(8, 0, 0, "x*exp(y)"), 0, "X_VEC[0][0]=I_VEC[0][0]*exp(I_VEC[1][0]);"},
      {OneFunction<blocks::TFctn>(0, 0, 0, "x2-x1*x12"), 0, "X_VEC[0][0]=I_VEC[1][0]-I_VEC[0][0]*I_VEC[0][0]2;"},
      {OneFunction<blocks::TFctn>(0, 10, 6, "x1"), 13, ""},
      // Only the x-k names are replaced in a formula of several variables; its other text stays.
      {OneFunction<blocks::TFctn>(0, 0, 0, "x1+ezp*x2"), 0, "X_VEC[0][0]=I_VEC[0][0]+ezp*I_VEC[1][0];"},
      {OneFunction<blocks::TFctn>(0, 0, 0, "exp(x2)/EZP"), 0, "X_VEC[0][0]=exp(I_VEC[1][0])/ezp;"},
  };
  for (const TCase& tc : cases) {
    EXPECT_EQ(tc.Result.first, tc.Error) << tc.Piece;
    if (!tc.Piece.empty()) {
      EXPECT_NE(tc.Result.second.find(tc.Piece), std::string::npos) << tc.Piece;
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/static_logic/Statistics.h"

namespace velix::codegen::test {
namespace {

// Every statistics function and extreme value with two resets on the way; the windows of
// 0.4 and 0.7 s hold 4 and 7 samples.
void BuildStatistics(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* x = c.Source([](int k) { return std::sin(0.7L * k) * 1.5L + 0.25L; });
  model::TBlock* r = c.Source([](int k) { return k == 8 || k == 9 || k == 15 ? 5.0L : 0.0L; });
  for (uint8_t mode = 0; mode <= 9; ++mode) {
    auto* st = c.Marked(new blocks::TStatistics(f), {x, r});
    st->Mode = mode, st->TimeWindow = mode % 2 == 0 ? 0.4L : 0.7L;
  }
  for (uint8_t mode = 0; mode <= 3; ++mode) c.Marked(new blocks::TExtrValue(f), {x, r})->Mode = mode;
}

TEST(StatisticsAgainstEngine, EveryFunctionAndExtremeValueFollowTheEngine) {
  for (const auto& [floatType, tolerance] : {std::pair{2, 0.0L}, std::pair{1, 1e-13L}}) {
    TEngineCompare c(0.1L, 0, floatType);
    BuildStatistics(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 14u);
    c.ExpectClose(tolerance, "float type " + std::to_string(floatType));
  }
  TEngineCompare c(0.1L, 0, 1);
  BuildStatistics(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-13L, "sanitized");
}

TEST(StatisticsText, StartValuesAndFreeLines) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(20, 12);
  model::TBlock* u = c.Source([](int) { return 0.0L; });
  for (uint8_t mode = 0; mode <= 3; ++mode) {
    auto* e = c.Marked(new blocks::TExtrValue(&c.Form), {u, u});
    e->Mode = mode, e->BlockName = "E" + std::to_string(mode);
  }
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  for (const char* piece : {"E0_V1.X0=SignalMax;", "E1_V3.X0=SignalMin;", "E2_V5.X0=SignalMax;", "E3_V7.X0=0L;",
                            "=AbsMaximum(&E3_V7,I_VEC[6][0],I_VEC[7][0]);"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;

  TEngineCompare d(0.1L, 0, 1);
  BuildStatistics(d);
  std::string stats;
  ASSERT_EQ(d.Generate(stats), 0) << stats;
  // Windows 3 to 6 free their samples; 9 (a window too) writes no line.
  for (int mode = 0; mode <= 9; ++mode) {
    const std::string line = "Statistic_free(&STATISTIK_V" + std::to_string(2 + 2 * mode) + ");";
    EXPECT_EQ(stats.find(line) != std::string::npos, mode >= 3 && mode <= 6) << line;
  }
  EXPECT_NE(stats.find("=Mean_init((STATISTICStruct *)&STATISTIK_V2,"), std::string::npos);
}

// In floating point the functions of one and two variables include <math.h> and nothing that
// redefines the plain names (<tgmath.h> would bring <complex.h> and its macro I along).
TEST(FormulaFunctionsText, FloatingPointIncludesMathOnly) {
  const auto includes = [](auto* block, uint8_t type) {
    TEngineCompare c(0.1L, 0, 2);
    model::TBlock* u = c.Source([](int) { return 1.0L; });
    block = new std::remove_pointer_t<decltype(block)>(&c.Form);
    block->FunctionType = type;
    c.Marked(block, std::vector<model::TBlock*>(static_cast<size_t>(block->NumInputs), u));
    std::string text;
    std::unique_ptr<TCodeGenerator> g;
    EXPECT_EQ(c.Generate(text, &g), 0) << text;
    return g ? g->Section("Include").Lines : std::vector<std::string>{};
  };
  // The sine of one variable; the arctangent of two.
  for (const std::vector<std::string>& lines :
       {includes(static_cast<blocks::TFct1*>(nullptr), 0), includes(static_cast<blocks::TFct2*>(nullptr), 7)}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#include <math.h>"), lines.end());
    for (const std::string& l : lines) EXPECT_EQ(l.find("tgmath"), std::string::npos) << l;
  }
}

}  // namespace
}  // namespace velix::codegen::test
