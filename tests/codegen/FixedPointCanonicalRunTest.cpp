// Fixed-point lags of higher order (two time constants, n-th order) and the differentiator: the
// compiled controller equals, integer for integer, the model of tools/codegen_fixed_canonical.py
// and stays within the estimate docs/codegen-runtime.md states of the simulator's run; compiled
// with -Wall -Werror under the address and undefined-behaviour sanitizers, one program per
// format and integration method.
#include <algorithm>

#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/DynamicIntegration.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

constexpr const char* kModelFile = "fixedpoint_canonical_expected.txt";

// The model's input (lag_input).
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

std::vector<long double> Reals(const std::string& commaList) {
  std::vector<long double> v;
  std::istringstream in(commaList);
  for (std::string word; std::getline(in, word, ',');) v.push_back(std::stold(word));
  return v;
}

// The block of a model row, fed by `u`.
model::TBlock* AddBlock(TEngineCompare& c, const TModelRow& r, model::TBlock* u) {
  const std::string& kind = r.Words[0];
  if (kind == "PT1T2") {
    auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
    b->K = r.Real(4), b->T1 = r.Real(5), b->T2 = r.Real(6), b->Y0 = r.Real(7), b->Yp0 = r.Real(8);
    return b;
  }
  if (kind == "PTN") {
    auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
    b->K = r.Real(4), b->T = r.Real(5), b->N = std::stoi(r.Words[6]);
    const std::vector<long double> x0 = Reals(r.Words[7]);
    for (size_t k = 0; k < x0.size(); ++k) model::At(b->X0, static_cast<int>(k) + 1) = x0[k];
    return b;
  }
  auto* b = c.Marked(new blocks::TD(&c.Form), {u});
  b->TV = r.Real(4), b->Y0 = r.Real(5);
  return b;
}

// The estimate of the runtime notes for a lag: Cq units over q[0] (the exact h^n/(T1 T2) or
// (h/T)^n) times the larger of 1 and the peak of the simulator's run; the differentiator: the
// product's truncation, one unit.
long double Estimate(const TModelRow& r, const std::vector<long double>& engine, long double unit) {
  const std::string& kind = r.Words[0];
  if (kind == "D") return unit;
  long double peak = 1;
  for (long double v : engine) peak = std::max(peak, std::fabs(v));
  const long double q0 = kind == "PT1T2" ? 0.01L / (r.Real(5) * r.Real(6)) : std::pow(0.1L / r.Real(5), std::stoi(r.Words[6]));
  return 8 * unit / q0 * peak;
}

TEST(FixedPointCanonical, CompiledRunEqualsTheModelAndStaysWithinTheEstimate) {
  const auto groups = ModelRowsOf(kModelFile, 3);
  ASSERT_EQ(groups.size(), 6u);
  for (const auto& [key, rows] : groups) {
    int intPart = 0, fracPart = 0, method = 0;
    std::istringstream(key) >> intPart >> fracPart >> method;
    TEngineCompare c(0.1L, method, 1);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* u = c.Source(LagInput);
    for (const TModelRow& r : rows) AddBlock(c, r, u);
    const std::string error = c.Run({"-Wall", "-Werror", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    const long double unit = std::ldexp(1.0L, -fracPart);
    for (size_t o = 0; o < rows.size(); ++o) {
      const TModelRow& r = rows[o];
      std::string what = key;
      for (size_t w = 0; w < r.Words.size(); ++w) what += " " + r.Words[w];
      EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << what;
      const long double bound = Estimate(r, c.Engine[o], unit);
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << what << " sample " << k;
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test
