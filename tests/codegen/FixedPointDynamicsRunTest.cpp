// Fixed-point dynamic blocks: the compiled controller equals, integer for integer, the model of
// tools/make_codegen_fixedpoint.py and stays within the bound docs/codegen-runtime.md states
// of the simulator's run; compiled with -Wall -Werror under the address and undefined-behaviour
// sanitizers.
#include <algorithm>
#include <map>

#include "blocks/sources_dynamic/Lag.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// The model's input (lag_input).
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

struct TLagRow {
  long double K, T, Y0;
  long long Alpha;
  std::vector<long long> Outputs;
};

// PT1 rows of the model, keyed by "I F method".
std::map<std::string, std::vector<TLagRow>> ModelLagRows() {
  std::map<std::string, std::vector<TLagRow>> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/fixedpoint_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string kind, i, f, method, colon;
    TLagRow r;
    double k = 0, t = 0, y0 = 0;
    if (!(w >> kind) || kind != "PT1") continue;
    w >> i >> f >> method >> k >> t >> y0 >> r.Alpha >> colon;
    r.K = k, r.T = t, r.Y0 = y0;
    for (long long v; w >> v;) r.Outputs.push_back(v);
    rows[i + " " + f + " " + method].push_back(r);
  }
  return rows;
}

// The exact step factor of the method for a = h/T.
long double StepFactor(int method, long double a) {
  if (method == 1) return a - a * a / 2 + a * a * a / 6 - a * a * a * a / 24;
  if (method == 2) return -std::expm1(-a);
  return a;
}

TEST(FixedPointLag, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  const auto groups = ModelLagRows();
  ASSERT_EQ(groups.size(), 6u);
  for (const auto& [key, rows] : groups) {
    int intPart = 0, fracPart = 0, method = 0;
    std::istringstream(key) >> intPart >> fracPart >> method;
    TEngineCompare c(0.1L, method, 1);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* u = c.Source(LagInput);
    for (const TLagRow& r : rows) {
      auto* lag = c.Marked(new blocks::TPT1(&c.Form), {u});
      lag->K = r.K, lag->T = r.T, lag->Y0 = r.Y0;
    }
    const std::string error = c.Run({"-Wall", "-Werror", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << key << ": " << error;
    ASSERT_EQ(c.Compiled.size(), rows.size());
    const long double unit = std::ldexp(1.0L, -fracPart);
    for (size_t o = 0; o < rows.size(); ++o) {
      const TLagRow& r = rows[o];
      ASSERT_EQ(c.Compiled[o].size(), r.Outputs.size()) << key;
      std::vector<long long> got;
      for (long double v : c.Compiled[o]) got.push_back(std::llround(v / unit));
      EXPECT_EQ(got, r.Outputs) << key << " K=" << static_cast<double>(r.K);
      // (|a' - a| + 6 units)(M + D) + 8 units, over the exact step factor.
      const long double a = 0.1L / r.T, e = StepFactor(method, a);
      long double m = 0, d = 0;
      for (size_t k = 1; k < c.Engine[o].size(); ++k) {
        m = std::max(m, std::fabs(r.K * LagInput(static_cast<int>(k) - 1) - c.Engine[o][k - 1]));
        if (k >= 2) d = std::max(d, std::fabs(r.K * (LagInput(static_cast<int>(k) - 1) - LagInput(static_cast<int>(k) - 2))));
      }
      const long double bound = ((std::fabs(r.Alpha * unit - a) + 6 * unit) * (m + d) + 8 * unit) / e;
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << key << " K=" << static_cast<double>(r.K) << " sample " << k;
    }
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
