// Fixed-point signal sources: the compiled controller equals, integer for integer, the model of
// tools/codegen_fixed_sources.py and stays within the bounds docs/codegen-runtime.md states of
// the simulator's run; compiled with -Wall -Werror under the address and undefined-behaviour
// sanitizers. Also the generator's checks of the fixed-point sources.
#include <algorithm>
#include <map>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/TabFileInput.h"
#include "codegen/NumberFormat.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

constexpr int kSteps = 40;

const char* const kModel = "fixedpoint_sources_expected.txt";

// The rows of the model by format ("I F"), in the file's order.
std::map<std::string, std::vector<TModelRow>> SourceRows() {
  return ModelRowsOf(kModel, 2, {"TIME", "SINE", "PULSE", "NOISE", "DRIVE", "VCO", "FKGEN", "FKGENDY", "FILE", "TAB"});
}

// The row of a data file's samples (no outputs).
TModelRow DataRow(const std::string& kind) { return ModelRowsOf(kModel, 0, {kind}).at("").at(0); }

// The steepest slope between samples of distinct times: (time, value) pairs from word `first`
// on, `stride` words a sample, the value `column` words after the time.
long double SteepestSlope(const TModelRow& samples, size_t first, size_t stride, size_t column) {
  long double slope = 0;
  for (size_t k = first; k + stride + column < samples.Words.size(); k += stride) {
    const long double dt = samples.Real(k + stride) - samples.Real(k);
    if (dt > 0) slope = std::max(slope, std::fabs(samples.Real(k + stride + column) - samples.Real(k + column)) / dt);
  }
  return slope;
}

// A diagram of h = 0.1 and 40 steps in the format.
std::unique_ptr<TEngineCompare> Diagram(int intPart, int fracPart) {
  auto c = std::make_unique<TEngineCompare>(0.1L, 0, 1);
  c->Steps = kSteps;
  blocks::test::SetRun(c->Form, 0.1L, kSteps, 0);
  c->SetFixedPoint(intPart, fracPart);
  return c;
}

blocks::TGenerator* Generator(TEngineCompare& c, uint8_t form, const TModelRow& r) {
  auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
  g->SignalType = form;
  g->JumpAtZero = r.Words[3] == "1";
  g->Amplitude = r.Real(4), g->Offset = r.Real(5), g->TDelay = r.Real(6);
  return g;
}

// The model's oscillator input (vco_input).
long double VcoInput(int k) { return ((k * 3) % 7 - 3) * 0.25L; }

// The model's inputs of the controllable driving curve (fk_target, fk_trigger).
long double FkTarget(int k) { return k < 10 ? 2.0L : -1.5L; }
long double FkTrigger(int k) { return k == 14 || k == 15 || k == 31 ? 5.0L : 0.0L; }

// The marked block of a row and its bound against the simulator's value at time t (units u).
struct TMarked {
  model::TBlock* Block = nullptr;
  std::function<long double(long double t)> Bound;
};

TMarked MarkRow(TEngineCompare& c, const TModelRow& r, int fracPart) {
  const long double u = std::ldexp(1.0L, -fracPart);
  const auto fixedValue = [&](long double x) {
    return FixedPointValue(x, fracPart, -2147483647.0L, 2147483647.0L, 0).Value * u;
  };
  const std::string& kind = r.Words[0];
  if (kind == "TIME") {
    auto* b = c.Marked(new blocks::TSimTime(&c.Form, 0, 0, false, -1), {});
    b->Mode = static_cast<int32_t>(r.Real(3));
    EXPECT_EQ(r.Real(4), c.Form.EndTime);
    return {b, [u](long double) { return u; }};
  }
  if (kind == "SINE") {
    auto* g = Generator(c, blocks::TGenerator::kSine, r);
    g->Omega = r.Real(7), g->Phase = r.Real(8);
    // |A| (|w' - w| (t - d) + (|w| + |w' - w|) u + |phi' - phi| + 4 u) + 2 u
    const long double a = std::fabs(g->Amplitude), w = g->Omega, dw = std::fabs(fixedValue(w) - w);
    const long double phi = g->Phase * std::numbers::pi_v<long double> / 180, dphi = std::fabs(fixedValue(phi) - phi);
    const long double d = g->TDelay;
    return {g, [=](long double t) { return a * (dw * std::max(t - d, 0.0L) + (std::fabs(w) + dw) * u + dphi + 4 * u) + 2 * u; }};
  }
  if (kind == "PULSE") {
    auto* g = Generator(c, blocks::TGenerator::kPulse, r);
    g->TWidth = r.Real(7), g->TPeriod = r.Real(8), g->TRise = r.Real(9), g->TFall = r.Real(10);
    // the steepest ramp over a unit of time, and 2 units
    long double slope = 0;
    for (long double ramp : {g->TRise, g->TFall})
      if (ramp > 0) slope = std::max(slope, std::fabs(g->Amplitude) / ramp);
    return {g, [=](long double) { return slope * u + 2 * u; }};
  }
  if (kind == "NOISE") {
    auto* g = Generator(c, blocks::TGenerator::kNoise, r);
    const long double a = std::fabs(g->Amplitude);
    return {g, [=](long double) { return 2 * a * std::ldexp(1.0L, -16) + 2 * u; }};
  }
  if (kind == "VCO") {
    auto* o = c.Marked(new blocks::TVCO(&c.Form, 0, 0, false, -1), {c.Source(VcoInput)});
    o->Exponential = r.Words[3] == "1" ? 0 : 1;
    o->BaseOmega = r.Real(4), o->Amplitude = r.Real(5), o->Offset = r.Real(6);
    // The angle's error summed over the steps, in units of 2^-2F (u^2): h W held as a whole unit
    // (below one, times |u| or 10^u), the step's product truncated (two), the turn held to half a
    // unit (a wrap per 2 pi of the step); 10^u within 7 parts in 2^30 of itself (the model's
    // check); the output |AM| (angle error + 4 u) + 2 u. W is exact in the format.
    const bool linear = o->Exponential == 0;
    const long double w = std::fabs(o->BaseOmega), am = std::fabs(o->Amplitude), h = c.Form.StepSize;
    return {o, [=](long double t) {
              long double angle = 0;
              for (int j = 1; j <= std::lround(t / h); ++j) {
                const long double m = linear ? std::fabs(VcoInput(j)) : std::pow(10.0L, VcoInput(j)), omega = w * m;
                angle += (m + 3) * u * u + h * omega * (linear ? 0 : std::ldexp(7.0L, -30)) + h * omega * u * u;
              }
              return am * (angle + 4 * u) + 2 * u;
            }};
  }
  // The part of a unit of time the sources take their time to (2^-F of a unit up to 16 fraction
  // bits, 2^(F-32) beyond), in seconds.
  const long double part = std::ldexp(u, -(fracPart <= 16 ? fracPart : 32 - fracPart));
  if (kind == "FILE") {
    // Held: the value's rounding (half a unit); interpolated: the steepest slope over a part of a
    // unit of time (the time is taken to its parts, not to whole units), both ends' rounding and
    // the truncation.
    auto* in = c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {});
    in->FileName = FixtureDir() + "/fixed_sources_input.sim";
    in->Interpolation = r.Words[3] == "1" ? blocks::TFileInput::kLinear : blocks::TFileInput::kHold;
    const long double bound = r.Words[3] == "1" ? SteepestSlope(DataRow("FILEDATA"), 1, 2, 1) * part + 2 * u : u / 2;
    return {in, [=](long double) { return bound; }};
  }
  if (kind == "TAB") {
    // Interpolated as the file input; its second column is the second output of the block.
    const long double bound = SteepestSlope(DataRow("TABDATA"), 2, 3, r.Real(3) == 1 ? 1 : 2) * part + 2 * u;
    if (r.Words[3] != "1") return {nullptr, [=](long double) { return bound; }};
    auto* tab = new blocks::TTabFileInput(&c.Form);
    tab->FileName = FixtureDir() + "/fixed_sources_table.txt";
    tab->SepMode = blocks::TTabFileInput::kTab, tab->FirstLine = 2, tab->TimeColumn = 1;
    tab->ReadTable();
    EXPECT_EQ(tab->NumOutputs, 2);
    return {c.Marked(tab, {}), [=](long double) { return bound; }};
  }
  if (kind == "FKGEN" || kind == "FKGENDY") {
    // The profile within the driving curve's estimate for the larger target over the shorter
    // ramp; its change per step over h within twice that over h plus a unit. The second row
    // is the second output of the block the first row marked.
    const long double th = r.Real(3), tb = r.Real(4), tv1 = r.Real(6), tv2 = r.Real(7);
    const long double profile = 2 * u / std::min(th - tv1, tb - tv2) + 4 * u;
    if (kind == "FKGENDY") return {nullptr, [=, h = c.Form.StepSize](long double) { return 2 * profile / h + u; }};
    auto* k = c.Marked(new blocks::TCtrlDrivingCurve(&c.Form), {c.Source(FkTarget), c.Source(FkTrigger)});
    k->TH = th, k->TB = tb, k->TW = r.Real(5), k->TV1 = tv1, k->TV2 = tv2;
    return {k, [=](long double) { return profile; }};
  }
  auto* d = c.Marked(new blocks::TDrivingCurve(&c.Form, 0, 0, false, -1), {});
  d->Amplitude = r.Real(3), d->TRunUp = r.Real(4), d->TSmooth = r.Real(5);
  const long double slope = std::fabs(d->Amplitude) / (d->TRunUp - d->TSmooth);
  return {d, [=](long double) { return slope * u + 4 * u; }};
}

// Every source of a format in one diagram: equal to the model, within its bound of the engine.
// (10,6) also with the range check and the product over the power table: no value of the rows
// leaves the signal range and both products truncate, so the integers are the same.
TEST(FixedPointSignalSources, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  const auto groups = SourceRows();
  ASSERT_EQ(groups.size(), 4u);
  std::vector<std::pair<std::string, int>> runs;  // format key, option bits
  for (const auto& group : groups) runs.emplace_back(group.first, 1);
  runs.emplace_back("10 6", 8);
  for (const auto& [key, modus] : runs) {
    const std::vector<TModelRow>& rows = groups.at(key);
    int intPart = 0, fracPart = 0;
    std::istringstream(key) >> intPart >> fracPart;
    auto c = Diagram(intPart, fracPart);
    c->Config.Params.Modus = modus;
    std::vector<TMarked> marked;
    for (const TModelRow& r : rows) marked.push_back(MarkRow(*c, r, fracPart));
    blocks::SetRandSeed(0);  // the controller's generator starts from 0
    const std::string error = c->Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c->Compiled.size(), rows.size());
    for (size_t o = 0; o < rows.size(); ++o) {
      std::string what = key + " option " + std::to_string(modus) + ":";
      for (const std::string& w : rows[o].Words) what += " " + w;
      EXPECT_EQ(FormatIntegers(c->Compiled[o], fracPart), rows[o].Outputs) << what;
      for (size_t k = 0; k < c->Engine[o].size(); ++k)
        EXPECT_NEAR(c->Compiled[o][k], c->Engine[o][k], marked[o].Bound(k * 0.1L)) << what << " sample " << k;
    }
  }
}

// The generator's checks in fixed point (10,6): amplitude plus offset outside the signal range
// is error 12, a parameter outside it error 3 with its reported name, a formula error 13.
TEST(FixedPointSignalSources, GeneratorChecksOfTheFormat) {
  struct TCase {
    uint8_t Form;
    long double Amplitude, Offset, Omega;
    int Error;
    const char* Reported;
  } cases[] = {
      {blocks::TGenerator::kSine, 400, 200, 1, 12, ""},  {blocks::TGenerator::kSine, 400, 100, 1, 0, ""},
      {blocks::TGenerator::kPulse, -400, -200, 1, 12, ""}, {blocks::TGenerator::kNoise, 500, 100, 1, 12, ""},
      {blocks::TGenerator::kSine, 1, 0, 600, 3, "Omega"},  {blocks::TGenerator::kPulse, 1, 700, 1, 3, "Offset"},
      {blocks::TGenerator::kFormula, 1, 0, 1, 13, ""},
  };
  for (const TCase& tc : cases) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(10, 6);
    auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    g->SignalType = tc.Form, g->Amplitude = tc.Amplitude, g->Offset = tc.Offset, g->Omega = tc.Omega;
    g->TPeriod = 1, g->TWidth = 0.5L, g->Formula = "sin(t)";
    std::string text;
    EXPECT_EQ(c.Generate(text), tc.Error) << int(tc.Form) << " " << tc.Amplitude << " " << tc.Offset;
    if (tc.Error == 3) {
      EXPECT_NE(text.find(tc.Reported), std::string::npos) << text;
    }
  }
}

// Two sine generators, an oscillator and the function block's sine share one size line and one
// table, written before the first structure line of a sine source, and compile together; a
// floating-point run writes neither.
TEST(FixedPointSignalSources, OneSineTableBeforeTheSineSources) {
  for (const bool fixed : {true, false}) {
    TEngineCompare c(0.1L, 0, 1);
    if (fixed) c.SetFixedPoint(20, 12);
    model::TBlock* sines[2];
    for (auto*& s : sines) {
      auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
      g->SignalType = blocks::TGenerator::kSine;
      s = g;
    }
    c.Marked(new blocks::TVCO(&c.Form, 0, 0, false, -1), {c.Source(VcoInput)});
    c.Marked(new blocks::TFct1(&c.Form), {c.Source(VcoInput)})->FunctionType = 0;
    std::string error;
    const std::string text = c.GeneratedText(error);
    ASSERT_EQ(error, "");
    const auto count = [&](const std::string& what) {
      size_t n = 0;
      for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("#define MAX_SINUSVECTOR 20"), fixed ? 1u : 0u);
    EXPECT_EQ(count("SINUSVECTOR[MAX_SINUSVECTOR] = {"), fixed ? 1u : 0u);
    if (fixed) {
      // sin(pi/4) in (20,12) is 2896.3 -> entry 5
      EXPECT_NE(text.find("2896"), std::string::npos);
      EXPECT_LT(text.find("SINUSVECTOR[MAX_SINUSVECTOR]"), text.find("SINUSGENERATORStruct " + c.StructOf(sines[0])));
      EXPECT_EQ(c.Run({"-Wall", "-Werror"}), "");
    }
  }
}

// The phase in degrees is written in radians: ten digits in floating point, pi/2 64 = 100.53
// rounded in (10,6).
TEST(FixedPointSignalSources, PhaseLineInRadians) {
  for (const auto& [fixed, line] : {std::pair{false, ".Phase=1.570796327;"}, std::pair{true, ".Phase=101;"}}) {
    TEngineCompare c(0.1L, 0, 1);
    if (fixed) c.SetFixedPoint(10, 6);
    auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    g->SignalType = blocks::TGenerator::kSine, g->Phase = 90;
    std::string error;
    const std::string text = c.GeneratedText(error);
    ASSERT_EQ(error, "");
    EXPECT_NE(text.find(c.StructOf(g) + line), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The constant's parameter access in fixed point takes and gives real values: a value set
// between two steps reads back and is the output from that step on.
TEST(FixedPointSignalSources, ConstantParameterIsARealValue) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(20, 12);
  auto* k = c.Marked(new blocks::TConst(&c.Form, 0, 0, false, -1), {});
  k->C = 0.5L;
  const std::string v = c.StructOf(k);
  c.DriverHooks[6] = "      if (Constant_SetParam(&" + v + ",1,-2.75) != 0) return 3;\n"
                     "      { double x = 0; int r = Constant_GetParam(&" + v + ",1,&x); printf(\"# %d %.17g\\n\", r, x); }\n";
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments, std::vector<std::string>{"# 0 -2.75"});
  ASSERT_EQ(c.Compiled.size(), 1u);
  for (size_t n = 0; n < c.Compiled[0].size(); ++n) EXPECT_EQ(c.Compiled[0][n], n < 6 ? 0.5L : -2.75L) << n;
}

}  // namespace
}  // namespace velix::codegen::test
