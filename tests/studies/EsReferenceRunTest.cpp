// Whole runs against the model of tools/es_model.py: for each case the generation, the
// evaluation counts, the best goal index and the best parameters after every generation, bit for
// bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "studies/EvolutionStrategy.h"

namespace velix::studies {
namespace {

class TLogger : public TOptObserver {
 public:
  std::vector<std::string> Lines;
  void GenerationEnd(const TOptState& s) override {
    std::string line = std::to_string(s.Gen) + " " + std::to_string(s.nEval) + " " + std::to_string(s.nEvalAtBest);
    auto hex = [&line](float v) {
      char buf[16];
      std::snprintf(buf, sizeof buf, " %08X", std::bit_cast<uint32_t>(v));
      line += buf;
    };
    hex(s.BestQ);
    for (int32_t k = 1; k <= s.n; ++k) hex(s.BestX[k]);
    Lines.push_back(line);
  }
};

float Goal(const std::string& name, const TParArray<float>& x, int32_t n) {
  if (name == "rosenbrock") {
    const double a = 1 - static_cast<double>(x[1]), b = x[2] - static_cast<double>(x[1]) * x[1];
    return static_cast<float>(a * a + 100 * b * b);
  }
  double q = 0;
  for (int32_t k = 1; k <= n; ++k) q += static_cast<double>(x[k]) * x[k];
  return static_cast<float>(q);
}

TEST(EsReferenceRun, MatchesTheModelGenerationForGeneration) {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/studies/es_runs.txt"));
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  int cases = 0;
  while (!line.empty()) {
    char goal[32] = {};
    int n = 0, seed = 0, ngen = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "case %31s n=%d seed=%d ngen=%d", goal, &n, &seed, &ngen), 4) << line;
    std::vector<std::string> expected;
    line.clear();
    while (std::getline(in, line) && line.rfind("case ", 0) != 0) expected.push_back(line);
    if (line.rfind("case ", 0) != 0) line.clear();
    const std::string name = goal;
    TEsSettings s;
    s.Seed = seed;
    s.nGen = ngen;
    const bool sphere = name == "sphere";
    TOptState state;
    state.Init(s, sphere ? std::vector<float>(n, 3.0f) : std::vector<float>{-1.2f, 1.0f},
               sphere ? std::vector<float>(n, 0.3f) : std::vector<float>{0.12f, 0.1f}, std::vector<float>(n, -10.0f),
               std::vector<float>(n, 10.0f));
    TLogger log;
    TEvolutionStrategy es(state, [&](const TParArray<float>& x) { return Goal(name, x, n); }, log);
    ASSERT_TRUE(es.Run());
    ASSERT_EQ(log.Lines.size(), expected.size()) << name << " seed " << seed;
    for (size_t g = 0; g < expected.size(); ++g)
      ASSERT_EQ(log.Lines[g], expected[g]) << name << " n " << n << " seed " << seed << " first difference";
    ++cases;
  }
  EXPECT_EQ(cases, 4);
}

// Final best Q and the evaluations up to the first best Q <= 1e-4, for the first seeds of each
// goal of the model's table. The table holds 40 seeds per goal; each run is 500 generations, so
// the suite takes the even seeds below 1010 (an odd seed 2k + 1 starts both streams exactly as
// 2k does, since the state minus 0.5 rounds half to even). VELIX_ES_ALL_SEEDS=1 checks all.
TEST(EsReferenceRun, FinalResultsMatchTheModelTable) {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/studies/es_stats.txt"));
  ASSERT_TRUE(in);
  int checked = 0;
  for (std::string goal; in >> goal;) {
    int n = 0, seed = 0, reached = 0, total = 0;
    std::string bits;
    in >> n >> seed >> bits >> reached >> total;
    if (std::getenv("VELIX_ES_ALL_SEEDS") == nullptr && (seed >= 1010 || seed % 2 != 0)) continue;
    const bool sphere = goal == "sphere";
    TEsSettings s;
    s.Seed = seed;
    s.nGen = 500;
    TOptState state;
    state.Init(s, sphere ? std::vector<float>(n, 3.0f) : std::vector<float>{-1.2f, 1.0f},
               sphere ? std::vector<float>(n, 0.3f) : std::vector<float>{0.12f, 0.1f}, std::vector<float>(n, -10.0f),
               std::vector<float>(n, 10.0f));
    class TReach : public TOptObserver {
     public:
      int Evaluations = -1;
      void GenerationEnd(const TOptState& st) override {
        if (Evaluations < 0 && st.BestQ <= 1e-4f) Evaluations = st.nEvalAtBest;
      }
    } reach;
    TEvolutionStrategy es(state, [&](const TParArray<float>& x) { return Goal(goal, x, n); }, reach);
    ASSERT_TRUE(es.Run());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", std::bit_cast<uint32_t>(state.BestQ));
    EXPECT_EQ(hex, bits) << goal << " n " << n << " seed " << seed;
    EXPECT_EQ(reach.Evaluations < 0 ? state.nEval : reach.Evaluations, reached) << goal << " n " << n << " seed " << seed;
    EXPECT_EQ(state.nEval, total) << goal << " n " << n << " seed " << seed;
    ++checked;
  }
  EXPECT_EQ(checked, std::getenv("VELIX_ES_ALL_SEEDS") == nullptr ? 20 : 160);
}

}  // namespace
}  // namespace velix::studies
