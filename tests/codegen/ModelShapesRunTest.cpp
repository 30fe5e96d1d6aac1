// Shapes of the linear blocks that the dialogs and records allow beside the usual ones, and time
// ratios beyond the signal range, against the engine in the number configurations a user meets:
// floating point in its three types, fixed point in the settings' default format 10.6 with its
// default Modus 13 (range check on) and in the formats 4.12, 8.8, 16.16 and 24.8 with and without
// the range check, under every method; compiled with gcc -std=c99 -Wall -Werror at -O2 (and each
// shape alone at -O0 as well). The suite runs a core that holds every method, type, format and
// Modus once; VELIX_SWEEP_FULL=1 (tools/codegen_option_sweep.sh) runs every configuration.
//
// The bounds. Floating point: a few units in the last place of the type, relative to the
// output's peak (at least 1), growing by one such unit per step for a block with state. Fixed
// point, in quanta q = 2^-F: the state-space step truncates each of its n state changes once per
// step (twice under Runge-Kutta, whose sum divides by 6) and the output rounds n + 1 products, so
// after k steps a model of order n with output weights of sum W lies within
// (n + 1) + k W (n + 2) quanta of the engine (W and n stated per row); the input signals are
// dyadic and held by every format exactly.
#include <cmath>
#include <cstdlib>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/static_logic/VarDelay.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

bool FullSweep() { return std::getenv("VELIX_SWEEP_FULL") != nullptr; }

struct TConfig {
  std::string Name;
  int Method = 0, FloatType = 2, IntPart = 0, FracPart = 0, Modus = 0;
  bool Fixed() const { return IntPart > 0; }
};

TConfig Float(int method, int type) {
  return {"m" + std::to_string(method) + "f" + std::to_string(type), method, type};
}
TConfig Fixed(int method, int i, int f, int modus) {
  return {"m" + std::to_string(method) + "x" + std::to_string(i) + "_" + std::to_string(f) + "md" + std::to_string(modus),
          method, 2, i, f, modus};
}

// Every configuration: floating point 0, 1, 2; the fixed formats with (Modus 9) and without
// (Modus 1) the range check and the settings' default 10.6 with Modus 13; every method.
std::vector<TConfig> AllConfigs() {
  std::vector<TConfig> l;
  for (int method : {0, 1, 2}) {
    for (int type : {2, 1, 0}) l.push_back(Float(method, type));
    l.push_back(Fixed(method, 10, 6, 13));
    for (const auto& [i, f] : {std::pair{4, 12}, {8, 8}, {10, 6}, {16, 16}, {24, 8}})
      for (int modus : {1, 9}) l.push_back(Fixed(method, i, f, modus));
  }
  return l;
}

// The core: each method, each floating-point type, each format and each Modus at least once,
// the default configuration under every method.
bool Core(const std::string& name) {
  for (const char* c : {"m0f2", "m1f1", "m2f0", "m0x10_6md13", "m1x10_6md13", "m2x10_6md13", "m1x4_12md9", "m2x24_8md9",
                        "m0x16_16md1", "m1x8_8md1", "m2x4_12md1", "m0x8_8md9"})
    if (name == c) return true;
  return false;
}

std::vector<TConfig> Configs() {
  std::vector<TConfig> l;
  for (const TConfig& c : AllConfigs())
    if (FullSweep() || Core(c.Name)) l.push_back(c);
  return l;
}

TEngineCompare& Configure(TEngineCompare& c, const TConfig& cfg, long double h, int steps) {
  c.Steps = steps;
  blocks::test::SetRun(c.Form, h, steps, cfg.Method);
  if (cfg.Fixed()) {
    c.SetFixedPoint(cfg.IntPart, cfg.FracPart);
    c.Config.Params.Modus = cfg.Modus;
  }
  c.Form.RangeCheck = false;
  return c;
}

// A row: the block (marked, named), fed by `u`; Order and Weight state its fixed-point bound.
struct TShape {
  std::string Name;
  std::function<model::TBlock*(TEngineCompare&, model::TBlock* u)> Build;
  int Order = 0;
  long double Weight = 0;  // W: the sum of |CT| and |d| of the normalised model (or the gain)
};

template <class T>
T* Add(TEngineCompare& c, model::TBlock* u) {
  return c.Marked(new T(&c.Form), {u});
}

blocks::TTransFct* TransferFunction(blocks::TTransFct* b, int m, int n, std::vector<long double> num,
                                    std::vector<long double> den) {
  b->NumDegree = m, b->Order = n;
  for (size_t k = 0; k < num.size(); ++k) b->B[k] = num[k];
  for (size_t k = 0; k < den.size(); ++k) b->A[k] = den[k];
  return b;
}

const std::vector<TShape>& Shapes() {
  static const std::vector<TShape> shapes = {
      // Equal degrees with a zero leading numerator coefficient: no delay, no feed-through.
      {"TF m=n b_n=0",
       [](TEngineCompare& c, model::TBlock* u) {
         return TransferFunction(Add<blocks::TTransFct>(c, u), 2, 2, {1, 0.5L, 0}, {2, 3, 1});
       },
       2, 1.5L},
      {"TF m=n b_n=0, x0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = TransferFunction(Add<blocks::TTransFct>(c, u), 2, 2, {1, 0.5L, 0}, {2, 3, 1});
         model::At(b->X0, 1) = 0.25L, model::At(b->X0, 2) = -0.5L;
         return b;
       },
       2, 1.5L},
      // Order 0: the gain b0/a0.
      {"TF order 0",
       [](TEngineCompare& c, model::TBlock* u) {
         return TransferFunction(Add<blocks::TTransFct>(c, u), 0, 0, {3}, {2});
       },
       0, 1.5L},
      {"ZTF m=n b_n=0, T=h",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = static_cast<blocks::TZTransFct*>(
             TransferFunction(Add<blocks::TZTransFct>(c, u), 1, 1, {0.5L, 0}, {-0.75L, 1}));
         b->T = c.Form.StepSize;
         return b;
       },
       1, 0.5L},
      {"ZTF m=n b_n=0, T=2h",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = static_cast<blocks::TZTransFct*>(
             TransferFunction(Add<blocks::TZTransFct>(c, u), 2, 2, {0.5L, 1, 0}, {0.25L, -0.5L, 1}));
         b->T = 2 * c.Form.StepSize;
         return b;
       },
       2, 1.5L},
      {"ZTF strict, T=2h",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = static_cast<blocks::TZTransFct*>(
             TransferFunction(Add<blocks::TZTransFct>(c, u), 1, 2, {0.5L, 1}, {0.25L, -0.5L, 1}));
         b->T = 2 * c.Form.StepSize;
         model::At(b->X0, 1) = 0.5L;
         return b;
       },
       2, 1.5L},
      {"ZTF feed-through, T=2h",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = static_cast<blocks::TZTransFct*>(
             TransferFunction(Add<blocks::TZTransFct>(c, u), 1, 1, {0.5L, 2}, {-0.75L, 1}));
         b->T = 2 * c.Form.StepSize;
         return b;
       },
       1, 4.5L},
      {"ZTF order 0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = static_cast<blocks::TZTransFct*>(TransferFunction(Add<blocks::TZTransFct>(c, u), 0, 0, {3}, {2}));
         b->T = c.Form.StepSize;
         return b;
       },
       0, 1.5L},
      // DT1 with TD = 0 (a record value; the dialog keeps TD above 0): no delay, d = 0.
      {"DT1 TD=0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = Add<blocks::TDT1>(c, u);
         b->TD = 0, b->T1 = 0.25L;
         return b;
       },
       1, 0},
      // DT1 starts from zero states whatever initial states its record carries.
      {"DT1, record x0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = Add<blocks::TDT1>(c, u);
         b->TD = 0.25L, b->T1 = 0.5L;
         model::At(b->X0, 1) = 0.75L;
         return b;
       },
       1, 1.5L},
      // The all-pass blocks start from x1(t=0), x2(t=0).
      {"Allpass1 x0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = Add<blocks::TAllpass1>(c, u);
         b->K = 2, b->T = 0.5L, b->Ka = 2;
         model::At(b->X0, 1) = 1, model::At(b->X0, 2) = 0;
         return b;
       },
       2, 8},
      {"Allpass2 x0",
       [](TEngineCompare& c, model::TBlock* u) {
         auto* b = Add<blocks::TAllpass2>(c, u);
         b->K = 1, b->T = 0.25L, b->Zeta = 0.5L, b->Omega = 2;
         model::At(b->X0, 1) = 0.5L, model::At(b->X0, 2) = -1;
         return b;
       },
       2, 5},
  };
  return shapes;
}

// A smooth dyadic input: every format holds it exactly.
long double Input(int k) { return std::ldexp(std::round(std::ldexp(std::sin(0.7L * k) * 1.5L + 0.25L, 8)), -8); }

void ExpectWithinBound(const TEngineCompare& c, const TConfig& cfg, const std::vector<const TShape*>& rows) {
  ASSERT_EQ(c.Compiled.size(), rows.size()) << cfg.Name;
  const long double q = std::ldexp(1.0L, -cfg.FracPart);
  const long double ulp = cfg.FloatType == 2 ? 1.1e-19L : cfg.FloatType == 1 ? 2.3e-16L : 1.2e-7L;
  for (size_t o = 0; o < rows.size(); ++o) {
    const TShape& r = *rows[o];
    ASSERT_EQ(c.Compiled[o].size(), c.Engine[o].size());
    long double peak = 1;
    for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
    for (size_t k = 0; k < c.Engine[o].size(); ++k) {
      const long double bound = cfg.Fixed() ? ((r.Order + 1) + k * r.Weight * (r.Order + 2)) * q : 64 * ulp * (k + 1) * peak;
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << cfg.Name << " " << r.Name << ", sample " << k;
    }
  }
}

class ModelShapes : public ::testing::TestWithParam<TConfig> {};

// All shapes in one controller per configuration, each on its own input.
TEST_P(ModelShapes, EveryShapeFollowsTheEngine) {
  const TConfig& cfg = GetParam();
  TEngineCompare c(0.125L, cfg.Method, cfg.FloatType);
  Configure(c, cfg, 0.125L, 24);
  std::vector<const TShape*> rows;
  for (const TShape& r : Shapes()) {
    r.Build(c, c.Source(Input))->BlockName = "S" + std::to_string(rows.size());
    rows.push_back(&r);
  }
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << cfg.Name;
  ExpectWithinBound(c, cfg, rows);
}

INSTANTIATE_TEST_SUITE_P(Configurations, ModelShapes, ::testing::ValuesIn(Configs()),
                         [](const auto& info) { return info.param.Name; });

// Each shape alone, its input the controller's first signal (the block's input address is then
// the start of I_VEC): at -O2 under the address and undefined-behaviour sanitizers against the
// engine, and at -O0 compiled with every warning an error.
TEST(ModelShapesAlone, OnTheFirstSignalAtBothOptimisationLevels) {
  for (const TConfig& cfg : {Float(2, 2), Fixed(0, 10, 6, 13), Fixed(1, 24, 8, 9)}) {
    for (const TShape& r : Shapes()) {
      SCOPED_TRACE(cfg.Name + " " + r.Name);
      TEngineCompare c(0.125L, cfg.Method, cfg.FloatType);
      Configure(c, cfg, 0.125L, 12);
      r.Build(c, c.Source(Input));
      const std::string error = c.Run(kStrictAndSanitized);
      ASSERT_EQ(error, "");
      ExpectWithinBound(c, cfg, {&r});
      std::string log;
      EXPECT_TRUE(Compile(c.Dir / "ctrl.c", c.Dir / "ctrl.o", log, c.Dir.Path.string(),
                          {"-c", "-O0"}))
          << log;
    }
  }
}

// The generated lines: an all-pass block's initial states (over the balancing scales under the
// matrix exponential) and the delay flag that chose the input's address.
TEST(ModelShapesLines, InitialStatesAndDelayFlagReachTheStructure) {
  TEngineCompare c(0.125L, 0, 2);
  blocks::test::SetRun(c.Form, 0.125L, 4, 0);
  model::TBlock* u = c.Source(Input);
  auto* ap = Add<blocks::TAllpass1>(c, u);
  ap->K = 2, ap->T = 0.5L, ap->Ka = 2;
  model::At(ap->X0, 1) = 0.75L, model::At(ap->X0, 2) = -0.25L;
  auto* tf = TransferFunction(Add<blocks::TTransFct>(c, u), 2, 2, {1, 0.5L, 0}, {2, 3, 1});
  auto* dt1 = Add<blocks::TDT1>(c, u);
  model::At(dt1->X0, 1) = 0.5L;
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  const std::string a = c.StructOf(ap), t = c.StructOf(tf), d = c.StructOf(dt1);
  for (const std::string& line : {a + ".X[0]=0.75;", a + ".X[1]=-0.25;", a + ".HasDelay=1;", t + ".HasDelay=0;",
                                  d + ".X[0]=0;", d + ".HasDelay=0;"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// ---- time ratios and step counts beyond the signal range ------------------------------------------

// With the range check a product MUL(t, INVDELTAT) stops at the signal limit M: 8 in 4.12, 511 in
// 10.6. Every ratio of a time to the step width and every step count here lies above M.
struct TRatio {
  std::string Name;
  std::function<model::TBlock*(TEngineCompare&, model::TBlock* u, int m)> Build;
  long double Quanta;  // the row's bound: a delay's output is K u (exact for these inputs), a
                       // lag's or a controller's the roundings of its steps, carried by its state
  bool WithState = true;  // shown only where the format holds the step's factor h/T well
};

// An input whose steps stay small, so that a derivative of it stays in the 4.12 range; dyadic.
long double SlowInput(int k) { return 0.03125L * ((k * 3) % 7) + 0.25L; }

const std::vector<TRatio>& Ratios() {
  static const std::vector<TRatio> rows = {
      {"DeadTime Tt=(M+1)h",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TDeadTime>(c, u);
         b->K = 1.5L, b->Tt = (m + 1) * c.Form.StepSize, b->Y0 = 0.25L;
         return b;
       },
       1, false},
      {"UnitDelay T=(M+1)h",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TUnitDelay>(c, u);
         b->SampleIsStep = false, b->T = (m + 1) * c.Form.StepSize, b->Y0[1] = -0.5L;
         return b;
       },
       0, false},
      {"VarDelay (M-2)h..(M+2)h",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         const long double h = c.Form.StepSize;
         model::TBlock* delay = c.Source([h, m](int k) { return h * (m - 2 + k % 5); });
         auto* b = c.Marked(new blocks::TVarDelay(&c.Form), {u, delay});
         b->K = 1.5L, b->y0 = -0.25L;
         return b;
       },
       1, false},
      {"ZTF T=(M+1)h",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = static_cast<blocks::TZTransFct*>(
             TransferFunction(Add<blocks::TZTransFct>(c, u), 0, 1, {0.5L}, {-0.5L, 1}));
         b->T = (m + 1) * c.Form.StepSize;
         return b;
       },
       2, false},
      {"D TD=2Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TD>(c, u);
         b->TV = 2 * m * c.Form.StepSize;
         return b;
       },
       1, false},
      {"PT1 T=2Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TPT1>(c, u);
         b->K = 1, b->T = 2 * m * c.Form.StepSize, b->Y0 = -0.5L;
         return b;
       },
       16},  // its MUL truncates once per step, carried over T/h = 2M steps
      {"I TI=2Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TInt>(c, u);
         b->TI = 2 * m * c.Form.StepSize, b->Y0 = 0.125L, b->YMin = -4, b->YMax = 4;
         return b;
       },
       4},
      {"PID TN=2Mh TV=2Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TPID>(c, u);
         b->KR = 0.5L, b->TN = 2 * m * c.Form.StepSize, b->TV = 2 * m * c.Form.StepSize, b->TVz = 2 * c.Form.StepSize;
         b->YMin = -4, b->YMax = 4;
         return b;
       },
       8},
      {"PTn n=3 T=2Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TPTN>(c, u);
         b->K = 1.25L, b->T = 2 * m * c.Form.StepSize, b->N = 3;
         return b;
       },
       2},
      {"PT1T2 T1=2Mh T2=1.5Mh",
       [](TEngineCompare& c, model::TBlock* u, int m) {
         auto* b = Add<blocks::TPT1T2>(c, u);
         b->K = 1.25L, b->T1 = 2 * m * c.Form.StepSize, b->T2 = 1.5L * m * c.Form.StepSize;
         return b;
       },
       2},
  };
  return rows;
}

struct TRatioConfig {
  TConfig Config;
  long double Step;
  int Limit;  // M, at or above the format's largest whole signal value
  int Steps;
  bool States;  // the rows with state too (their factor h/T = 1/(2M) is many quanta)
};

class TimeRatios : public ::testing::TestWithParam<TRatioConfig> {};

TEST_P(TimeRatios, FollowTheEngineBeyondTheSignalRange) {
  const TRatioConfig& rc = GetParam();
  const TConfig& cfg = rc.Config;
  TEngineCompare c(rc.Step, cfg.Method, cfg.FloatType);
  Configure(c, cfg, rc.Step, rc.Steps);
  std::vector<const TRatio*> rows;
  for (const TRatio& r : Ratios())
    if (rc.States || !r.WithState) {
      r.Build(c, c.Source(SlowInput), rc.Limit)->BlockName = "R" + std::to_string(rows.size());
      rows.push_back(&r);
    }
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << cfg.Name;
  ASSERT_EQ(c.Compiled.size(), rows.size());
  const long double q = std::ldexp(1.0L, -cfg.FracPart);
  for (size_t o = 0; o < rows.size(); ++o)
    for (size_t k = 0; k < c.Engine[o].size(); ++k)
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], rows[o]->Quanta * q + q / 2)
          << cfg.Name << " " << rows[o]->Name << ", sample " << k;
}

std::vector<TRatioConfig> RatioConfigs() {
  std::vector<TRatioConfig> l;
  for (int method : {0, 1, 2}) {
    for (int modus : {9, 13}) l.push_back({Fixed(method, 4, 12, modus), 0.125L, 8, 24, true});
    // The default format holds 511.98 at most: h = 1/64, ratios above 520 steps (a cut count
    // would round to 512), a run past them.
    l.push_back({Fixed(method, 10, 6, 13), 1.0L / 64, 520, 560, false});
  }
  if (!FullSweep()) l = {l[0], l[3 + 2], l[6 + 1]};  // Euler 4.12 md9, RK 10.6 md13, ME 4.12 md13
  return l;
}

INSTANTIATE_TEST_SUITE_P(RangeCheck, TimeRatios, ::testing::ValuesIn(RatioConfigs()),
                         [](const auto& info) { return info.param.Config.Name; });

}  // namespace
}  // namespace velix::codegen::test
