// Fixed-point PID controllers (plain and adaptive) and delays (dead time, unit delay, variable
// delay): the compiled controller equals, integer for integer, the model of
// tools/codegen_fixed_pid.py and stays within the bound docs/codegen-runtime.md states of
// the simulator's run; compiled with -Wall -Werror under the address and undefined-behaviour
// sanitizers. One program per format, arithmetic setting and integration method holds every
// block.
#include <algorithm>
#include <map>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/VarDelay.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

// The model's inputs (lag_input, ada_kr, ada_tn, ada_tv, ada_scale, var_tt1, var_tt2).
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }
long double AdaKr(int k) { return 1 + 0.25L * ((k * 3) % 5 - 2); }
long double AdaTn(int k) { return 0.75L + 0.25L * (k % 3 - 1); }
long double AdaTv(int k) { return k < 10 ? 0.5L : 0.25L; }
long double AdaScale(int k) { return k < 12 ? 1.5L : 0.75L; }
long double VarTt1(int k) { return k < 6 ? 0.3L : k < 13 ? 0.7L : 0.2L; }
long double VarTt2(int k) { return k < 5 ? 0.0L : k < 11 ? 0.4L : 1.0L; }

constexpr long double kStep = 0.1L;

// One row of the model: the words before ":" (kind, I, F, method, modus, then the block's values
// from word kFirst on) and the output integers after it.
constexpr size_t kFirst = 5;
struct TRow {
  std::vector<std::string> Words;
  std::vector<long long> Outputs;
  long double Real(size_t k) const { return std::stold(Words.at(k)); }
  int Int(size_t k) const { return std::stoi(Words.at(k)); }
};

// The rows of every diagram, keyed "I F method modus", in file order.
std::map<std::string, std::vector<TRow>> Diagrams() {
  std::map<std::string, std::vector<TRow>> diagrams;
  std::istringstream in(ReadAll(FixtureDir() + "/fixedpoint_pid_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    TRow r;
    for (std::string word; w >> word && word != ":";) r.Words.push_back(word);
    for (long long v; w >> v;) r.Outputs.push_back(v);
    if (r.Words.size() > kFirst) diagrams[r.Words[1] + " " + r.Words[2] + " " + r.Words[3] + " " + r.Words[4]].push_back(r);
  }
  return diagrams;
}

// The bound of the runtime notes for a PID controller after k steps, in reals: a unit for the
// proportional part, k (dCI E + 3 units) for the integral part (one unit its product, two the
// reset anti-windup's share of the proportional part), and for the derivative part
// (Dmax dAlpha + max(E, DE) dCD + 2 units) / (1 - max(Alpha, Alpha')), Dmax = max(E, DE) CD / (1 - Alpha).
struct TPidBound {
  long double Unit, E, DE, DeltaCI, DeltaAlpha, DeltaCD, CDMax, Alpha, AlphaFixed;
  long double At(size_t k) const {
    const long double spread = std::max(E, DE), dMax = spread * CDMax / (1 - Alpha);
    return Unit + k * (DeltaCI * E + 3 * Unit) +
           (dMax * DeltaAlpha + spread * DeltaCD + 2 * Unit) / (1 - std::max(Alpha, AlphaFixed));
  }
};

// The largest |e| and |change of e| over the run.
void InputSpread(int steps, long double& e, long double& de) {
  e = de = 0;
  for (int k = 0; k <= steps; ++k) {
    e = std::max(e, std::fabs(LagInput(k)));
    if (k > 0) de = std::max(de, std::fabs(LagInput(k) - LagInput(k - 1)));
  }
}

// Builds the block of a row into the diagram.
struct TInputs {
  model::TBlock *U, *Kr, *Tn, *Tv, *Scale, *Tt1, *Tt2;
};

void SetPid(blocks::TPID& p, const TRow& r, size_t first) {
  const int parts = r.Int(first);
  p.POn = (parts & 1) != 0, p.IOn = (parts & 2) != 0, p.DOn = (parts & 4) != 0;
  p.Limit = r.Int(first + 1) != 0, p.AWMode = static_cast<uint8_t>(r.Int(first + 2) - 1);
  p.KR = r.Real(first + 3), p.TN = r.Real(first + 4), p.TV = r.Real(first + 5), p.TVz = r.Real(first + 6);
  p.YMin = r.Real(first + 7), p.YMax = r.Real(first + 8), p.Y0 = r.Real(first + 9);
}

void AddBlock(TEngineCompare& c, const TRow& r, const TInputs& in) {
  TMainForm* f = &c.Form;
  const std::string& kind = r.Words[0];
  if (kind == "PID") {
    SetPid(*c.Marked(new blocks::TPID(f), {in.U}), r, kFirst);
  } else if (kind == "ADA") {
    auto* a = c.Marked(new blocks::TAdaPID(f), {in.U, in.Kr, in.Tn, in.Tv, in.Scale});
    a->Variation = static_cast<uint8_t>(r.Int(kFirst));
    SetPid(*a, r, kFirst + 1);
  } else if (kind == "DEAD") {
    auto* d = c.Marked(new blocks::TDeadTime(f), {in.U});
    d->K = r.Real(kFirst), d->Tt = r.Real(kFirst + 1), d->Y0 = r.Real(kFirst + 2);
  } else if (kind == "UNIT") {
    auto* d = c.Marked(new blocks::TUnitDelay(f), {in.U});
    d->SampleIsStep = r.Int(kFirst) != 0, d->T = r.Real(kFirst + 1), d->Y0[1] = r.Real(kFirst + 2);
  } else {
    auto* d = c.Marked(new blocks::TVarDelay(f), {in.U, r.Int(kFirst) == 1 ? in.Tt1 : in.Tt2});
    d->K = r.Real(kFirst + 1), d->y0 = r.Real(kFirst + 2);
  }
}

// The bound of a row against the simulator's run at sample k: the delays pass K u of values the
// format holds, exactly; the controllers within their bound.
std::function<long double(size_t)> Bound(const TRow& r, int fracPart, int steps) {
  const long double unit = std::ldexp(1.0L, -fracPart);
  const std::string& kind = r.Words[0];
  if (kind != "PID" && kind != "ADA") return [](size_t) { return 0.0L; };
  long double e = 0, de = 0;
  InputSpread(steps, e, de);
  const size_t first = kind == "PID" ? kFirst : kFirst + 1;
  const long double kr = r.Real(first + 3), tn = r.Real(first + 4), tv = r.Real(first + 5);
  const long double alpha = std::exp(-kStep / r.Real(first + 6));
  const size_t factors = first + 10;
  const long double alphaFixed = r.Real(factors) * unit, deltaAlpha = std::fabs(alphaFixed - alpha);
  if (kind == "PID") {
    const long double cd = kr * tv / kStep * (1 - alpha);
    return [t = TPidBound{unit, e, de, std::fabs(r.Real(factors + 1) * unit - kr * kStep / tn), deltaAlpha,
                          std::fabs(r.Real(factors + 2) * unit - cd), std::fabs(cd), alpha, alphaFixed}](size_t k) {
      return t.At(k);
    };
  }
  // The adaptive controller's effective parameters are products and sums the format holds:
  // CI within a unit, CD within |Kr Tv / h| dAlpha + 1 unit at every step.
  long double cdMax = 0, deltaCD = 0;
  for (int k = 0; k <= steps; ++k) {
    const bool scaled = r.Int(kFirst) == 0;
    const long double krEff = scaled ? AdaKr(k) * kr : AdaKr(k) + kr, tvEff = scaled ? AdaTv(k) * tv : AdaTv(k) + tv;
    cdMax = std::max(cdMax, std::fabs(krEff * tvEff / kStep * (1 - alpha)));
    deltaCD = std::max(deltaCD, std::fabs(krEff * tvEff / kStep) * deltaAlpha + unit);
  }
  return [t = TPidBound{unit, e, de, unit, deltaAlpha, deltaCD, cdMax, alpha, alphaFixed}](size_t k) { return t.At(k); };
}

TEST(FixedPointPidAndDelays, CompiledRunsEqualTheModelAndStayWithinTheBound) {
  const auto diagrams = Diagrams();
  ASSERT_EQ(diagrams.size(), 9u);
  for (const auto& [key, rows] : diagrams) {
    int intPart = 0, fracPart = 0, method = 0, modus = 0;
    std::istringstream(key) >> intPart >> fracPart >> method >> modus;
    TEngineCompare c(kStep, method, 1);
    c.SetFixedPoint(intPart, fracPart);
    c.Config.Params.Modus = modus;
    const long double top = std::ldexp(std::ldexp(1.0L, intPart + fracPart - 1) - 1, -fracPart);
    const TInputs in{c.Source(LagInput), c.Source(AdaKr),  c.Source(AdaTn), c.Source(AdaTv),
                     c.Source(AdaScale), c.Source(VarTt1), c.Source(VarTt2)};
    for (const TRow& r : rows) AddBlock(c, r, in);
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size()) << key;
    for (size_t o = 0; o < rows.size(); ++o) {
      const TRow& r = rows[o];
      std::string what = key;
      for (size_t w = kFirst; w < r.Words.size(); ++w) what += " " + r.Words[w];
      EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << r.Words[0] << " " << what;
      // A run that leaves the signal range has no counterpart: the model alone says what the
      // range check makes of it.
      if (std::any_of(c.Engine[o].begin(), c.Engine[o].end(), [top](long double v) { return std::fabs(v) > top; })) continue;
      // A sample time the format holds a little above a whole multiple of the step (0.3 in 20.12)
      // counts a step more than the diagram: the model's period asserts the count it gives.
      if (r.Words[0] == "UNIT" && r.Words.size() > kFirst + 3 && r.Words[kFirst] == "0" &&
          std::stoi(r.Words[kFirst + 3]) != std::lround(r.Real(kFirst + 1) / kStep))
        continue;
      const auto bound = Bound(r, fracPart, c.Steps);
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound(k)) << r.Words[0] << " " << what << " sample " << k;
    }
  }
}

// A parameter out of the format's range ends the generation with error 3 naming it: the PID's
// default lag TVz = 0.001 makes 1/Tvz = 1000 too large for (10,6), the default upper limit too
// large for any format; the delays report their initial output or sample time.
TEST(FixedPointPidAndDelays, OutOfRangeParameterIsError3WithItsName) {
  struct TCase {
    std::string Name;
    std::function<void(TEngineCompare&, model::TBlock*)> Build;
  };
  const std::vector<TCase> cases = {
      {"1/Tvz", [](TEngineCompare& c, model::TBlock* u) {
         auto* p = c.Marked(new blocks::TPID(&c.Form), {u});
         p->YMin = -4, p->YMax = 4;
       }},
      {"ymax", [](TEngineCompare& c, model::TBlock* u) {
         auto* p = c.Marked(new blocks::TPID(&c.Form), {u});
         p->TVz = 0.5L, p->YMin = -4;
       }},
      {"y(t=0)", [](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TDeadTime(&c.Form), {u})->Y0 = 600; }},
      {"y(t=0)", [](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TVarDelay(&c.Form), {u, u})->y0 = -600; }},
      {"DeltaT", [](TEngineCompare& c, model::TBlock* u) { c.Marked(new blocks::TUnitDelay(&c.Form), {u})->T = 1000; }},
  };
  for (const TCase& t : cases) {
    TEngineCompare c(kStep, 0, 1);
    c.SetFixedPoint(10, 6);
    t.Build(c, c.Source(LagInput));
    std::string text;
    EXPECT_EQ(c.Generate(text), 3) << t.Name;
    EXPECT_NE(text.find(t.Name), std::string::npos) << t.Name << ": " << text;
  }
}

// PIDT1_SetParam and _GetParam take and give real values: a change of each parameter between two
// steps reads back exactly (dyadic values) and the run goes on within the bound of the
// simulator's run after the same change (a value taken unscaled would move the output by whole
// units of the signal).
TEST(FixedPointPidAndDelays, ParameterAccessTakesRealValues) {
  const auto diagrams = Diagrams();
  const TRow& row = diagrams.at("20 12 0 1").front();
  ASSERT_EQ(row.Words[0], "PID");
  constexpr int kChangeAt = 6;
  TEngineCompare c(kStep, 0, 1);
  c.SetFixedPoint(20, 12);
  struct TChange {
    int Number;
    long double Value;
  };
  const std::vector<TChange> changes = {{1, 0.75L}, {2, 0.5L}, {3, 0.125L}};
  model::TBlock* pid = nullptr;
  blocks::test::Add(c.Form, new blocks::test::TSignal(&c.Form, [&](long double t) {
    if (std::lround(t / kStep) == kChangeAt)
      for (const TChange& ch : changes) {
        std::unique_ptr<model::TExportPar> par = pid->GetExportPar(ch.Number);
        par->FloatValue = ch.Value;
        pid->ParModActive = true;
        pid->SetExportPar(ch.Number, *par);
      }
    return 0.0L;
  }));
  auto* p = c.Marked(new blocks::TPID(&c.Form), {c.Source(LagInput)});
  SetPid(*p, row, kFirst);
  pid = p;
  const std::string v = c.StructOf(p);
  std::string hook;
  for (const TChange& ch : changes) {
    char value[64];
    std::snprintf(value, sizeof value, "%.17Lg", ch.Value);
    const std::string n = std::to_string(ch.Number);
    hook += "      if (PIDT1_SetParam(&" + v + "," + n + "," + value + ") != 0) return 3;\n";
    hook += "      { double x = 0; int r = PIDT1_GetParam(&" + v + "," + n + ",&x); printf(\"# %d %.17g\\n\", r, x); }\n";
  }
  hook += "      { double x = 0; printf(\"# %d %d\\n\", PIDT1_SetParam(&" + v + ",4,1.0), PIDT1_GetParam(&" + v + ",0,&x)); }\n";
  c.DriverHooks[kChangeAt] = hook;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), changes.size() + 1);
  for (size_t n = 0; n < changes.size(); ++n) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "# 0 %.17g", static_cast<double>(changes[n].Value));
    EXPECT_EQ(c.Comments[n], expected) << changes[n].Number;
  }
  EXPECT_EQ(c.Comments.back(), "# 1 1");  // numbers the block does not export
  // Before the change the row's own bound; after it CI within a unit (Tn / h lies in the format)
  // and CD within |Kr Tv / h| dAlpha + 1 unit, the run's drift so far carried on.
  const auto before = Bound(row, 12, c.Steps);
  const long double unit = std::ldexp(1.0L, -12), alpha = std::exp(-kStep / row.Real(kFirst + 6));
  long double e = 0, de = 0;
  InputSpread(c.Steps, e, de);
  const long double alphaFixed = row.Real(kFirst + 10) * unit, dAlpha = std::fabs(alphaFixed - alpha);
  const long double cd = 0.75L * 0.125L / kStep * (1 - alpha);
  const TPidBound after{unit, e, de, unit, dAlpha, std::fabs(0.75L * 0.125L / kStep) * dAlpha + unit, cd, alpha, alphaFixed};
  ASSERT_EQ(c.Engine.size(), 1u);
  for (size_t k = 0; k < c.Engine[0].size(); ++k) {
    const long double bound = k < kChangeAt ? before(k) : before(kChangeAt) + after.At(k);
    EXPECT_NEAR(c.Compiled[0][k], c.Engine[0][k], bound) << "sample " << k;
  }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The derivative part's first kick Kr Tv/h (1 - e^(-h/Tvz)) at short steps: Tv/h multiplies
// every unit the factor 1 - e^(-h/Tvz) is off by, so the factor needs its own relative
// precision, not the lag form's absolute one (16.16 at h = 1 ms, Tv = 16, Tvz = 1: 1 - e^(-0.001)
// is 2097 units of 2^-21 there, and the kick came out 200 quanta low). Bound on the kick: the
// output's rounding (half a quantum), the factor and the product each truncated by a unit of
// the lag form's b bits (Kr (Tv/Tvz) (1 - e^(-x))/x from 31-bit parts: below 2^-28 of itself), the
// product of the error's step d with it by one more: q/2 + (2 + |d|) 2^-b + 2^-28 |kick|. The
// second sample adds the decay factor e^(-a) of b bits on the kick (a = h/Tvz rounded by half a
// unit, the series' terms truncated: within 4 units) and the product's rounding (a unit).
TEST(FixedPointPidAndDelays, FirstDerivativeKickFollowsTheEngineAtShortSteps) {
  struct TFormat {
    int I, F, Modus;
  };
  struct TParts {
    long double Kr, Tv, Tvz;
  };
  int rows = 0;
  for (const TFormat fmt : {TFormat{10, 6, 13}, TFormat{16, 16, 9}, TFormat{24, 8, 1}, TFormat{12, 20, 9}, TFormat{8, 8, 1}})
    for (long double h : {0.01L, 0.001L}) {
      TEngineCompare c(h, 0, 1);
      c.Steps = 3;
      c.SetFixedPoint(fmt.I, fmt.F, fmt.Modus);
      const long double q = std::ldexp(1.0L, -fmt.F), top = std::ldexp(1.0L, fmt.I - 1) - q;
      const int bits = fmt.F + 20;
      // The error's step; a kick beyond half the format's range is left out (8.8 at Tv/Tvz = 16).
      const long double d = 4.15625L, limit = std::min(100.0L, std::floor(top / 2));
      model::TBlock* u = c.Source([d](int k) { return k < 1 ? 0.0L : d; });
      const auto one = [&c]() { return c.Source([](int) { return 1.0L; }); };
      struct TPlaced {
        std::string Name;
        long double Kick;
      };
      std::vector<TPlaced> placed;
      for (const TParts parts : {TParts{1, 16, 1}, TParts{1.25L, 0.5L, 0.0625L}})
        for (const bool adaptive : {false, true}) {
          const long double kick = parts.Kr * parts.Tv / h * (1 - std::exp(-h / parts.Tvz)) * d;
          if (kick > top / 2) continue;
          model::TBlock* b = nullptr;
          if (adaptive) {
            auto* a = c.Marked(new blocks::TAdaPID(&c.Form), {u, one(), one(), one(), one()});
            a->KR = parts.Kr, a->TV = parts.Tv, a->TVz = parts.Tvz, a->TN = 1, a->Variation = 0, a->YMin = -limit, a->YMax = limit;
            a->POn = false, a->IOn = false, a->DOn = true, b = a;
          } else {
            auto* p = c.Marked(new blocks::TPID(&c.Form), {u});
            p->KR = parts.Kr, p->TV = parts.Tv, p->TVz = parts.Tvz, p->TN = 1, p->YMin = -limit, p->YMax = limit;
            p->POn = false, p->IOn = false, p->DOn = true, b = p;
          }
          b->BlockName = "K" + std::to_string(placed.size());
          placed.push_back({b->BlockName, kick});
        }
      ASSERT_EQ(c.Run(), "") << fmt.I << "." << fmt.F << " h=" << static_cast<double>(h);
      for (size_t o = 0; o < c.Names.size(); ++o) {
        const auto it = std::find_if(placed.begin(), placed.end(), [&](const TPlaced& p) { return p.Name == c.OutputBlocks[o]; });
        ASSERT_NE(it, placed.end());
        const long double unit = std::ldexp(1.0L, -bits), kick = c.Engine[o][1];
        const long double bound = q / 2 + (2 + d) * unit + std::ldexp(std::fabs(kick), -28);
        EXPECT_NEAR(static_cast<double>(kick), static_cast<double>(it->Kick), 1e-9 * static_cast<double>(it->Kick));
        EXPECT_NEAR(c.Compiled[o][1], kick, bound)
            << c.Names[o] << " " << fmt.I << "." << fmt.F << " md" << fmt.Modus << " h=" << static_cast<double>(h) << ": "
            << static_cast<double>((c.Compiled[o][1] - kick) / q) << " quanta";
        EXPECT_NEAR(c.Compiled[o][2], c.Engine[o][2], bound + (4 * std::fabs(kick) + 1) * unit) << c.Names[o] << " sample 2";
        ++rows;
      }
    }
  EXPECT_EQ(rows, 36);
}

// The fixed-point text: the PID's lines scaled (1/Tvz and the output preset too), the unit
// delay's set flag as -1 scaled, the variable delay without <math.h>, and the fixed-point library
// blocks in place of the floating-point ones.
TEST(FixedPointPidAndDelays, GeneratedTextHoldsScaledLinesAndTheFixedPointBlocks) {
  TEngineCompare c(kStep, 0, 1);
  c.SetFixedPoint(10, 6);
  model::TBlock* u = c.Source(LagInput);
  auto* pid = c.Marked(new blocks::TPID(&c.Form), {u});
  pid->KR = 1.25L, pid->TVz = 0.0625L, pid->Y0 = 0.125L, pid->YMin = -4, pid->YMax = 4;
  auto* unit = c.Marked(new blocks::TUnitDelay(&c.Form), {u});
  unit->SampleIsStep = true;
  auto* var = c.Marked(new blocks::TVarDelay(&c.Form), {u, u});
  var->K = -0.5L;
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_NE(text, "") << error;
  const std::string p = c.StructOf(pid), d = c.StructOf(unit), v = c.StructOf(var);
  for (const std::string& line : std::vector<std::string>{p + ".Kr=80;", p + ".INVTvz=1024;", p + ".ymin=-256;", p + ".AW=1;", "X_VEC[0][0]=8;",
                                  d + ".EqualsDT=-64;", v + ".K=-32;", "PIDT1_SetParam", "KX_FxExpNeg", "KX_DelaySteps"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  for (const char* absent : {"#include <math.h>", "KX_PidSum(", "fmin("})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

}  // namespace
}  // namespace velix::codegen::test
