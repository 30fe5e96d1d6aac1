// Fixed-point dynamic blocks: the compiled controller equals, integer for integer, the model of
// tools/make_codegen_fixedpoint.py and stays within the bound docs/codegen-runtime.md states
// of the simulator's run; compiled with -Wall -Werror under the address and undefined-behaviour
// sanitizers.
#include <algorithm>
#include <map>

#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

// The model's input (lag_input).
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

// The model's rows of one kind, grouped by their first `keyWords` words after the kind (one
// diagram each): the small values of make_codegen_fixedpoint.py, then the large ones of
// codegen_fixed_wide.py, whose products leave 32 bits.
std::map<std::string, std::vector<TModelRow>> ModelRows(const std::string& kind, size_t keyWords) {
  auto rows = ModelRowsOf("fixedpoint_expected.txt", keyWords, {kind});
  for (auto& [key, wide] : ModelRowsOf("fixedpoint_wide_expected.txt", keyWords, {kind}))
    rows[key].insert(rows[key].end(), wide.begin(), wide.end());
  return rows;
}

// One diagram per group of rows ("I F method"): h = 0.1, the group's format and integration
// method, the model's input as the first source.
struct TGroup {
  std::string Key;
  int FracPart = 0, Method = 0;
  std::vector<TModelRow> Rows;
  std::unique_ptr<TEngineCompare> Diagram;
  model::TBlock* Input = nullptr;
};

std::vector<TGroup> Groups(const std::string& kind) {
  std::vector<TGroup> groups;
  for (auto& [key, rows] : ModelRows(kind, 3)) {
    TGroup g{key, 0, 0, rows, nullptr, nullptr};
    int intPart = 0;
    std::istringstream(key) >> intPart >> g.FracPart >> g.Method;
    g.Diagram = std::make_unique<TEngineCompare>(0.1L, g.Method, 1);
    g.Diagram->SetFixedPoint(intPart, g.FracPart);
    g.Input = g.Diagram->Source(LagInput);
    groups.push_back(std::move(g));
  }
  return groups;
}

// The exact step factor of the method for a = h/T.
long double StepFactor(int method, long double a) {
  if (method == 1) return a - a * a / 2 + a * a * a / 6 - a * a * a * a / 24;
  if (method == 2) return -std::expm1(-a);
  return a;
}

// The blocks of the model's rows as marked blocks fed by `u` (the resettable integrators also
// by `reset`), in row order.
void AddLags(TEngineCompare& c, model::TBlock* u, const std::vector<TModelRow>& rows) {
  for (const TModelRow& r : rows) {
    auto* lag = c.Marked(new blocks::TPT1(&c.Form), {u});
    lag->K = r.Real(4), lag->T = r.Real(5), lag->Y0 = r.Real(6);
  }
}

void AddSecondOrderLags(TEngineCompare& c, model::TBlock* u, const std::vector<TModelRow>& rows) {
  for (const TModelRow& r : rows) {
    auto* lag = c.Marked(new blocks::TPT2(&c.Form), {u});
    lag->K = r.Real(4), lag->Omega = r.Real(5), lag->Zeta = r.Real(6), lag->Y0 = r.Real(7), lag->Yp0 = r.Real(8);
  }
}

long double ResetInput(int k) { return k % 7 == 4 ? 5.0L : 0.0L; }

void AddIntegrators(TEngineCompare& c, model::TBlock* u, const std::vector<TModelRow>& rows) {
  model::TBlock* reset = c.Source(ResetInput);
  for (const TModelRow& r : rows) {
    blocks::TInt* b = r.Words[4] == "1" ? c.Marked<blocks::TInt>(new blocks::TResInt(&c.Form), {u, reset})
                                        : c.Marked(new blocks::TInt(&c.Form), {u});
    b->TI = r.Real(5), b->YMax = r.Real(6), b->YMin = r.Real(7), b->Y0 = r.Real(8);
  }
}

TEST(FixedPointLag, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  std::vector<TGroup> groups = Groups("PT1");
  ASSERT_EQ(groups.size(), 6u);
  for (TGroup& group : groups) {
    TEngineCompare& c = *group.Diagram;
    const std::string& key = group.Key;
    const auto& rows = group.Rows;
    const int fracPart = group.FracPart, method = group.Method;
    AddLags(c, group.Input, rows);
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    const long double unit = std::ldexp(1.0L, -fracPart);
    // The step ratio h/T the row gives carries the lag form's bits.
    const int bits = fracPart + 20;
    for (size_t o = 0; o < rows.size(); ++o) {
      const TModelRow& r = rows[o];
      const long double gain = r.Real(4);
      EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << key << " K=" << r.Words[4];
      // (|a' - a| + 6 units)(M + D) + 8 units, over the exact step factor.
      const long double a = 0.1L / r.Real(5), e = StepFactor(method, a);
      long double m = 0, d = 0;
      for (size_t k = 1; k < c.Engine[o].size(); ++k) {
        m = std::max(m, std::fabs(gain * LagInput(static_cast<int>(k) - 1) - c.Engine[o][k - 1]));
        if (k >= 2) d = std::max(d, std::fabs(gain * (LagInput(static_cast<int>(k) - 1) - LagInput(static_cast<int>(k) - 2))));
      }
      const long double bound = ((std::fabs(std::ldexp(r.Real(7), -bits) - a) + 6 * unit) * (m + d) + 8 * unit) / e;
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << key << " K=" << r.Words[4] << " sample " << k;
    }
  }
}

// The second-order lag, damped below and above 1, a start with slope; Euler on the strongly
// damped one oscillates as the simulator's does.
TEST(FixedPointLag2, CompiledRunEqualsTheModel) {
  std::vector<TGroup> groups = Groups("PT2");
  ASSERT_EQ(groups.size(), 6u);
  for (TGroup& group : groups) {
    TEngineCompare& c = *group.Diagram;
    AddSecondOrderLags(c, group.Input, group.Rows);
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << group.Key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), group.Rows.size());
    for (size_t o = 0; o < group.Rows.size(); ++o) {
      EXPECT_EQ(FormatIntegers(c.Compiled[o], group.FracPart), group.Rows[o].Outputs) << group.Key << " K=" << group.Rows[o].Words[4];
      // 8 units over (h omega)^2 of the peak: what factors held to the format's quantum would give;
      // those of the guard bits stay far below it.
      long double peak = 0;
      for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
      const long double hw = 0.1L * group.Rows[o].Real(5);
      const long double bound = 8 * std::ldexp(1.0L, -group.FracPart) / (hw * hw) * peak;
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << group.Key << " K=" << group.Rows[o].Words[4] << " sample " << k;
    }
  }
}

// Both integrators, limits reached and a start outside them; the matrix exponential takes the
// Euler form. Against the simulator: k steps apart by at most k (|a' - a| U + 2 units), U the
// largest |u| + |change of u| / 2.
TEST(FixedPointIntegrator, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  std::vector<TGroup> groups = Groups("INT");
  ASSERT_EQ(groups.size(), 6u);
  for (TGroup& group : groups) {
    TEngineCompare& c = *group.Diagram;
    const std::string& key = group.Key;
    const auto& rows = group.Rows;
    const int fracPart = group.FracPart;
    AddIntegrators(c, group.Input, rows);
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    const long double unit = std::ldexp(1.0L, -fracPart);
    // The ratio h/Tn the row gives carries the lag form's bits.
    const int bits = fracPart + 20;
    long double big = 0;
    for (int k = 0; k <= c.Steps; ++k) big = std::max(big, std::fabs(LagInput(k)) + std::fabs(LagInput(k + 1) - LagInput(k)) / 2);
    for (size_t o = 0; o < rows.size(); ++o) {
      const TModelRow& r = rows[o];
      const std::string what = key + " reset " + r.Words[4] + " Tn=" + r.Words[5];
      EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << what;
      const long double perStep = std::fabs(std::ldexp(r.Real(9), -bits) - 0.1L / r.Real(5)) * big + 2 * unit;
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], k * perStep) << what << " sample " << k;
    }
  }
}

// Slow blocks at a short step (h/T = 0.01) in the settings' default format 10.6 with Modus 13:
// the change of a step lies far below the format's quantum (an integrator's h/Tn u of 0.015 is
// a quarter of it), and second-order factors (h omega)^2 = 1e-4 are not even one quantum. Every
// method follows the engine within one quantum at every sample: the output's rounding (half a
// quantum) over states and factors whose roundings lie 16 guard bits below it; the PID
// controllers' I parts add their part's rounding once, the P part is off. The limited rows run
// into their limit of 2 between steps 78 and 120 and leave it after the error's change of sign
// at step 150: the anti-windup sets the integral part anew at every step on the limit (halt:
// clamped, reset: the limited sum), and the guard bits must start there.
TEST(FixedPointDynamics, SlowBlocksAtAShortStepFollowTheEngine) {
  struct TCase {
    const char* Name;
    std::function<model::TBlock*(TEngineCompare&, model::TBlock*, model::TBlock*)> Add;
  };
  const auto constant = [](TEngineCompare& c, long double v) { return c.Source([v](int) { return v; }); };
  // The adaptive controller: gain and reset time from their inputs, scaled (Kr h/Tn = 0.015) or
  // shifted (0.01).
  const auto adaptive = [constant](uint8_t variation, bool limit, uint8_t awMode) {
    return [=](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
      const bool scaled = variation == 0;
      auto* b = c.Marked(new blocks::TAdaPID(&c.Form), {u, constant(c, scaled ? 1.5L : 0.5L), constant(c, scaled ? 0.5L : 0.75L),
                                                        constant(c, 1), constant(c, 1)});
      b->Variation = variation;
      b->KR = scaled ? 1 : 0.5L, b->TN = scaled ? 2 : 0.25L, b->TV = 0.25L, b->TVz = 0.0625L, b->Y0 = 0.25L;
      b->YMin = limit ? -2 : -7.5L, b->YMax = limit ? 2 : 7.5L, b->Limit = limit, b->AWMode = awMode;
      b->POn = false, b->IOn = true, b->DOn = false;
      return b;
    };
  };
  // The industrial controller: the error is the set point (the input) less the actual value 0.25.
  const auto industrial = [constant](bool limit, uint8_t awMode) {
    return [=](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
      auto* b = c.Marked(new blocks::TInduPID(&c.Form), {u, constant(c, 0.25L)});
      b->KR = 1.25L, b->TN = 1.5L, b->TV = 0.25L, b->TVz = 0.0625L, b->Y0 = 0.75L;
      b->YMin = limit ? -2 : -7.5L, b->YMax = limit ? 2 : 7.5L, b->Limit = limit, b->AWMode = awMode;
      b->POn = false, b->IOn = true, b->DOn = false;
      return b;
    };
  };
  const std::vector<TCase> cases = {
      {"PT1", [](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
         auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
         b->K = 1.5L, b->T = 1, b->Y0 = 0.25L;
         return b;
       }},
      {"PT2", [](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
         auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
         b->K = 1, b->Omega = 1, b->Zeta = 0.5L, b->Y0 = 0, b->Yp0 = 0.5L;
         return b;
       }},
      {"I", [](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
         auto* b = c.Marked(new blocks::TInt(&c.Form), {u});
         b->TI = 1, b->Y0 = 0.125L, b->YMin = -8, b->YMax = 8;
         return b;
       }},
      {"RESI", [](TEngineCompare& c, model::TBlock* u, model::TBlock* reset) -> model::TBlock* {
         auto* b = c.Marked<blocks::TInt>(new blocks::TResInt(&c.Form), {u, reset});
         b->TI = 1, b->Y0 = -0.25L, b->YMin = -8, b->YMax = 8;
         return b;
       }},
      {"PID (I part)", [](TEngineCompare& c, model::TBlock* u, model::TBlock*) -> model::TBlock* {
         auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
         b->KR = 1, b->TN = 1, b->TV = 0.25L, b->TVz = 0.0625L, b->Y0 = 0, b->YMin = -7.5L, b->YMax = 7.5L;
         b->POn = false, b->IOn = true, b->DOn = false;
         return b;
       }},
      {"adaptive PID (I part), scaled", adaptive(0, false, 0)},
      {"adaptive PID (I part), shifted, limit 2, anti-windup halt", adaptive(1, true, 0)},
      {"adaptive PID (I part), scaled, limit 2, anti-windup reset", adaptive(0, true, 1)},
      {"industrial PID (I part)", industrial(false, 0)},
      {"industrial PID (I part), limit 2, anti-windup halt", industrial(true, 0)},
      {"industrial PID (I part), limit 2, anti-windup reset", industrial(true, 1)},
  };
  for (int method : {0, 1, 2}) {
    TEngineCompare c(0.01L, method, 1);
    c.Steps = 300;
    blocks::test::SetRun(c.Form, 0.01L, c.Steps, method);
    c.SetFixedPoint(10, 6, 13);
    model::TBlock* u = c.Source([](int k) { return k < 150 ? 1.5L : -0.75L; });
    model::TBlock* reset = c.Source([](int k) { return k == 220 ? 5.0L : 0.0L; });
    // The controller output of every row: its first (the industrial controller's second one
    // repeats its set point and holds no integral part).
    std::vector<size_t> first;
    size_t outputs = 0;
    for (const TCase& row : cases) first.push_back(outputs), outputs += static_cast<size_t>(row.Add(c, u, reset)->NumOutputs);
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << method << ": " << error;
    ASSERT_EQ(c.Compiled.size(), outputs);
    for (size_t n = 0; n < cases.size(); ++n)
      for (size_t k = 0; k < c.Engine[first[n]].size(); ++k)
        EXPECT_NEAR(c.Compiled[first[n]].at(k), c.Engine[first[n]][k], 1.0L / 64)
            << "method " << method << " " << cases[n].Name << " sample " << k;
  }
}

// The 32-bit target (gcc -m32): there the signal type of up to 32 bits is a 32-bit long and the
// products long long, and every lag and integrator still gives the model's integers, also where
// a product leaves 32 bits (the bound against the simulator follows from the native runs above).
// One program per format and method, under the undefined-behaviour sanitizer, which traps an
// overflow of the narrower long.
TEST(FixedPointDynamics32Bit, CompiledRunsEqualTheModel) {
  const std::vector<std::string> flags = {"-m32", "-Wall", "-Werror", "-fsanitize=undefined", "-fno-sanitize-recover=all"};
  if (!CanLinkWith(flags)) GTEST_SKIP() << "gcc cannot link -m32 programs here (gcc-multilib)";
  std::vector<TGroup> groups = Groups("PT1");
  const auto lags2 = ModelRows("PT2", 3), integrators = ModelRows("INT", 3);
  ASSERT_EQ(groups.size(), 6u);
  for (TGroup& group : groups) {
    TEngineCompare& c = *group.Diagram;
    std::vector<TModelRow> rows = group.Rows;
    AddLags(c, group.Input, group.Rows);
    for (const auto* more : {&lags2.at(group.Key), &integrators.at(group.Key)}) rows.insert(rows.end(), more->begin(), more->end());
    AddSecondOrderLags(c, group.Input, lags2.at(group.Key));
    AddIntegrators(c, group.Input, integrators.at(group.Key));
    const std::string error = c.Run(flags);
    ASSERT_EQ(error, "") << group.Key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    for (size_t o = 0; o < rows.size(); ++o)
      EXPECT_EQ(FormatIntegers(c.Compiled[o], group.FracPart), rows[o].Outputs) << group.Key << " -m32 " << c.Names[o];
  }
}

TEST(FixedPointLag, OutOfRangeParameterIsError3WithItsName) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(10, 6);
  auto* lag = c.Marked(new blocks::TPT1(&c.Form), {c.Source(LagInput)});
  lag->Y0 = 600;  // 600 * 64 lies above 32767
  std::string text;
  EXPECT_EQ(c.Generate(text), 3);
  EXPECT_NE(text.find("y(t=0)"), std::string::npos) << text;
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// Parameter access in fixed point takes and gives real values: a change between two steps reads
// back exactly (dyadic values) and the run goes on as the simulator's after the same change.
TEST(FixedPointParamAccess, ValuesAreRealUnitsAndTheRunFollowsTheChange) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(20, 12);
  TMainForm* f = &c.Form;
  struct TChange {
    model::TBlock* Block;
    std::string Tag;
    int Number;
    long double Value;
  };
  std::vector<TChange> changes;
  constexpr int kStep = 6;
  blocks::test::Add(c.Form, new blocks::test::TSignal(f, [&changes, h = c.Form.StepSize](long double t) {
    if (std::lround(t / h) == kStep)
      for (const TChange& ch : changes) {
        std::unique_ptr<model::TExportPar> par = ch.Block->GetExportPar(ch.Number);
        par->FloatValue = ch.Value;
        ch.Block->ParModActive = true;
        ch.Block->SetExportPar(ch.Number, *par);
      }
    return 0.0L;
  }));
  model::TBlock* u = c.Source(LagInput);
  auto* p = c.Marked(new blocks::TP(f), {u});
  p->KR = 1.5L;
  auto* lag = c.Marked(new blocks::TPT1(f), {u});
  lag->T = 0.5L;
  auto* lagT = c.Marked(new blocks::TPT1(f), {u});
  auto* in = c.Marked(new blocks::TInt(f), {u});
  in->TI = 0.5L, in->YMax = 4;
  auto* lag2 = c.Marked(new blocks::TPT2(f), {u});
  lag2->Omega = 4, lag2->Zeta = 0.5L;
  changes = {{p, "P", 1, -0.75L}, {lag, "PT1", 1, 2.5L}, {lagT, "PT1", 2, 0.25L}, {in, "I", 4, 0.375L},
             {lag2, "PT2", 3, 2.5L}};
  std::string hook;
  for (const TChange& ch : changes) {
    const std::string v = TCodeGenerator::StructName(*ch.Block, ch.Block->GetIndex());
    char value[64];
    std::snprintf(value, sizeof value, "%.17Lg", ch.Value);
    hook += "      if (" + ch.Tag + "_SetParam(&" + v + "," + std::to_string(ch.Number) + "," + value + ") != 0) return 3;\n";
    hook += "      { double x = 0; int r = " + ch.Tag + "_GetParam(&" + v + "," + std::to_string(ch.Number) +
            ",&x); printf(\"# %d %.17g\\n\", r, x); }\n";
  }
  c.DriverHooks[kStep] = hook;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), changes.size());
  for (size_t n = 0; n < changes.size(); ++n) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "# 0 %.17g", static_cast<double>(changes[n].Value));
    EXPECT_EQ(c.Comments[n], expected) << changes[n].Tag << " " << changes[n].Number;
  }
  // Every h/T here lies within a unit of its format value: the runs stay a few units apart
  // (a change read unscaled would move them by whole units of the signal); the second-order
  // lag within its estimate for the smaller h omega (0.25).
  const long double unit = std::ldexp(1.0L, -12);
  for (size_t o = 0; o < c.Engine.size(); ++o) {
    long double peak = 0;
    for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
    const long double bound = c.Names[o].starts_with("PT2") ? 8 * unit / (0.25L * 0.25L) * peak : 4 * unit;
    for (size_t k = 0; k < c.Engine[o].size(); ++k)
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << c.Names[o] << " sample " << k;
  }
}

}  // namespace
}  // namespace velix::codegen::test
