// Fixed-point state-space blocks: the parameter lines and the compiled controller equal, integer
// for integer, the model of tools/codegen_fixed_statespace.py, and the runs stay within the
// estimate docs/codegen-runtime.md states of the simulator's run; compiled with -Wall -Werror
// under the address and undefined-behaviour sanitizers.
#include <algorithm>
#include <map>

#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

// One row of the model: "<kind> I F method name : values".
struct TRow {
  std::string Key, Name;
  std::vector<std::string> Values;
};

std::map<std::string, std::vector<TRow>> Rows(const std::string& kind) {
  std::map<std::string, std::vector<TRow>> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/fixed_statespace_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string k, i, f, method, name, colon;
    w >> k >> i >> f >> method >> name >> colon;
    if (k != kind) continue;
    TRow r{i + " " + f + " " + method, name, {}};
    for (std::string v; w >> v;) r.Values.push_back(v);
    rows[r.Key].push_back(r);
  }
  return rows;
}

// The blocks of the model, by name, with the coefficients the model lists.
model::TBlock* AddBlock(TEngineCompare& c, const std::string& name, model::TBlock* u) {
  TMainForm* f = &c.Form;
  auto transfer = [&](blocks::TTransFct* t, std::vector<long double> b, std::vector<long double> a,
                      std::vector<long double> x0) {
    c.Marked(t, {u});
    t->Order = static_cast<int>(a.size()) - 1, t->NumDegree = static_cast<int>(b.size()) - 1;
    for (size_t k = 0; k < a.size(); ++k) t->A[k] = a[k];
    for (size_t k = 0; k < b.size(); ++k) t->B[k] = b[k];
    for (size_t k = 0; k < x0.size(); ++k) model::At(t->X0, static_cast<int>(k) + 1) = x0[k];
    return t;
  };
  if (name == "order1") return transfer(new blocks::TTransFct(f), {1.5L}, {1, 0.5L}, {0.25L});
  if (name == "order2d") return transfer(new blocks::TTransFct(f), {1, 0.5L, 0.25L}, {5, 2, 1}, {0.5L, -0.25L});
  if (name == "order3") return transfer(new blocks::TTransFct(f), {2, 1}, {2, 4, 3, 1}, {0.125L, 0, -0.25L});
  if (name == "stiff3") return transfer(new blocks::TTransFct(f), {5000}, {5000, 1350, 75, 1}, {0.00390625L, 0, 0});
  if (name == "z2" || name == "z1d") {
    auto* z = new blocks::TZTransFct(f);
    z->T = name == "z2" ? 0.2L : 0.1L;
    return name == "z2" ? transfer(z, {0.5L, 1}, {0.25L, -0.5L, 1}, {0.5L, 0})
                        : transfer(z, {0.5L, 2}, {-0.75L, 1}, {0.25L});
  }
  if (name == "dt1") {
    auto* d = c.Marked(new blocks::TDT1(f), {u});
    d->TD = 0.5L, d->T1 = 0.25L;
    return d;
  }
  if (name == "allpass2") {
    auto* a = c.Marked(new blocks::TAllpass2(f), {u});
    a->K = 1, a->T = 0.25L, a->Zeta = 0.5L, a->Omega = 2;
    return a;
  }
  if (name == "leadlag") {
    auto* l = c.Marked(new blocks::TLeadLag(f), {u});
    l->K = 2, l->T1 = 0.5L, l->T2 = 0.25L, l->X10 = 0.5L;
    return l;
  }
  ADD_FAILURE() << "no block for " << name;
  return nullptr;
}

// The integer of the line "<V>.<member>=<integer>..." of the generated text, or a text saying
// what is missing.
std::string LineValue(const std::string& text, const std::string& v, std::string member) {
  for (size_t at = member.find("V.n"); at != std::string::npos; at = member.find("V.n", at + v.size()))
    member.replace(at, 1, v);
  const std::string head = " " + v + "." + member + "=";
  const size_t at = text.find(head);
  if (at == std::string::npos) return "missing" + head;
  const size_t start = at + head.size();
  return text.substr(start, text.find_first_not_of("-0123456789", start) - start);
}

// Transfer functions of order 1, 2 (with feed-through) and 3, DT1, all-pass 2, lead-lag and two
// z-transfer functions (one with feed-through), one diagram per format and method; under the
// matrix exponential also a stiff third order whose discretisation halves the step.
TEST(FixedPointStateSpace, ParameterLinesAndCompiledRunEqualTheModel) {
  const auto params = Rows("SSPAR"), runs = Rows("SS"), extra = Rows("SSX");
  ASSERT_EQ(runs.size(), 6u);
  for (const auto& [key, rows] : runs) {
    int intPart = 0, fracPart = 0, method = 0;
    std::istringstream(key) >> intPart >> fracPart >> method;
    TEngineCompare c(0.1L, method, 1);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* u = c.Source(LagInput);
    std::vector<model::TBlock*> blocks;
    for (const TRow& r : rows) blocks.push_back(AddBlock(c, r.Name, u));
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    const std::string text = ReadAll(c.Dir / "ctrl.c");
    const std::vector<TRow>& lines = params.at(key);
    for (size_t o = 0; o < rows.size(); ++o) {
      const std::string what = key + " " + rows[o].Name;
      ASSERT_EQ(lines[o].Name, rows[o].Name);
      for (const std::string& member : lines[o].Values) {
        const size_t eq = member.find('=');
        EXPECT_EQ(LineValue(text, c.StructOf(blocks[o]), member.substr(0, eq)), member.substr(eq + 1)) << what;
      }
      std::vector<std::string> got;
      for (long double v : c.Compiled[o]) got.push_back(std::to_string(std::llround(std::ldexp(v, fracPart))));
      EXPECT_EQ(got, rows[o].Values) << what;
      // The estimate of the runtime notes: the output rounded once (half a unit) over states
      // whose own roundings lie b - F guard bits below the unit (b the lag form's bits); under
      // the matrix exponential each entry of Phi and H carries up to phi = (n + 1) 2^(e - b)
      // (series, then e squarings), which a step multiplies by the states (S the largest sum of
      // |state| of the fixed-point run), carried on by the model's slowest mode: where it counts
      // (the stiff model, six halvings) that mode keeps e^-0.5 of it per step, 2.5 times in all;
      // four. Elsewhere phi S stays below a hundredth of a unit. It does not grow with the step.
      // The z-transfer function steps its difference equation on states with the same guard
      // bits: each product truncates to a guard unit g = 2^-b, so a state loses up to n + 1 of
      // them per sample and the output n + 1 more before its rounding (half a unit); its
      // estimate is a unit + (n + 1) (1 + 2 k (sum |CT[i]| + |d|)) g at sample k.
      int order = 0;
      long double weights = 0;
      for (const std::string& member : lines[o].Values) {
        const long double v = std::fabs(std::stold(member.substr(member.find('=') + 1)));
        if (member.starts_with("CT[") || member.starts_with("d=")) weights += std::ldexp(v, -fracPart);
        order += member.starts_with("X[") ? 1 : 0;
      }
      const bool difference = rows[o].Name.starts_with("z");
      const TRow& states = extra.at(key)[o];
      ASSERT_EQ(states.Name, rows[o].Name);
      const int halvings = std::stoi(states.Values.at(0));
      const int bits = fracPart + 20;
      const long double unit = std::ldexp(1.0L, -fracPart), peak = std::stold(states.Values.at(1)) * unit;
      const long double phi = halvings <= 0 ? 0 : (order + 1) * std::ldexp(1.0L, halvings - bits);
      // A sample time the format holds a little above a whole multiple of the step counts a step
      // more than the diagram (the first step that reaches it): the model asserts that count.
      long double held = -1;
      for (const std::string& member : lines[o].Values)
        if (member.starts_with("SampleTime=")) held = std::ldexp(std::stold(member.substr(11)), -fracPart);
      if (difference && held > 0 && std::ceil(held / 0.1L - 1e-12L) != std::nearbyint(held / 0.1L)) continue;
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k],
                    difference ? unit + (order + 1) * (1 + 2 * k * weights) * std::ldexp(1.0L, -bits) : unit + 4 * phi * peak)
            << what << " sample " << k;
    }
  }
}

// Slow models at a short step (h/T = 0.01) in the settings' default format 10.6 with Modus 13:
// a change per step far below the format's quantum, and a matrix exponential within a quantum of
// the identity. Every method follows the engine within a unit at every sample (the output's
// rounding and the states' guard bits), where the format alone left the output at its start.
TEST(FixedPointStateSpace, SlowModelsAtAShortStepFollowTheEngine) {
  for (int method : {0, 1, 2}) {
    TEngineCompare c(0.01L, method, 1);
    c.Steps = 300;
    blocks::test::SetRun(c.Form, 0.01L, c.Steps, method);
    c.SetFixedPoint(10, 6);
    c.Config.Params.Modus = 13;
    model::TBlock* u = c.Source([](int k) { return k < 150 ? 1.5L : -0.75L; });
    auto* lag = c.Marked(new blocks::TTransFct(&c.Form), {u});
    lag->Order = 1, lag->NumDegree = 0, lag->A[0] = 1, lag->A[1] = 1, lag->B[0] = 1;
    auto* pair = c.Marked(new blocks::TTransFct(&c.Form), {u});
    pair->Order = 2, pair->NumDegree = 1, pair->A[0] = 2, pair->A[1] = 3, pair->A[2] = 1, pair->B[0] = 4, pair->B[1] = 2;
    auto* dt1 = c.Marked(new blocks::TDT1(&c.Form), {u});
    dt1->TD = 0.5L, dt1->T1 = 0.25L;
    auto* lead = c.Marked(new blocks::TLeadLag(&c.Form), {u});
    lead->K = 2, lead->T1 = 0.5L, lead->T2 = 0.25L, lead->X10 = 0.5L;
    const std::string error = c.Run(kStrictAndSanitized);
    ASSERT_EQ(error, "") << method << ": " << error;
    ASSERT_EQ(c.Compiled.size(), 4u);
    for (size_t o = 0; o < c.Engine.size(); ++o)
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o].at(k), c.Engine[o][k], 1.0L / 64) << "method " << method << " " << c.Names[o] << " sample " << k;
  }
}

// A model value outside the signal range of (10, 6) (+-511.98) ends the generation with error 3
// naming the line; the balanced layout of the matrix exponential brings a denominator that the
// compact layout cannot hold into the range.
TEST(FixedPointStateSpace, OutOfRangeModelValueIsError3WithItsName) {
  struct TCase {
    int Method;
    std::vector<long double> B, A;
    long double X1;
    const char* Name;  // empty: generates
  };
  const TCase cases[] = {
      {0, {1000}, {1, 1}, 0, "CT[0]=Z[0]-Z[1]*N[0]"},
      {1, {1}, {600, 1, 1}, 0, "A[,0]=N[0]"},
      {2, {1}, {600, 1, 1}, 0, ""},  // balanced: A[0][1] = 32, A[1][0] = -18.75
      {2, {1}, {1, 600, 1}, 0, "A[1][1]"},  // the diagonal keeps its value
      {0, {1}, {1, 1}, 600, "X[1]"},
  };
  for (const TCase& tc : cases) {
    TEngineCompare c(0.1L, tc.Method, 1);
    c.SetFixedPoint(10, 6);
    auto* t = c.Marked(new blocks::TTransFct(&c.Form), {c.Source(LagInput)});
    t->Order = static_cast<int>(tc.A.size()) - 1, t->NumDegree = static_cast<int>(tc.B.size()) - 1;
    for (size_t k = 0; k < tc.A.size(); ++k) t->A[k] = tc.A[k];
    for (size_t k = 0; k < tc.B.size(); ++k) t->B[k] = tc.B[k];
    model::At(t->X0, 1) = tc.X1;
    std::string text;
    const int error = c.Generate(text);
    const std::string what = std::to_string(tc.Method) + " " + tc.Name;
    if (*tc.Name == 0) {
      EXPECT_EQ(error, 0) << what << ": " << text;
      continue;
    }
    EXPECT_EQ(error, 3) << what;
    EXPECT_NE(text.find(tc.Name), std::string::npos) << what << ": " << text;
  }
}

}  // namespace
}  // namespace velix::codegen::test
