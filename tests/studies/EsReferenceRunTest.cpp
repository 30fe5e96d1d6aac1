// Whole runs against the model of tools/es_model.py: for each case the generation, the
// evaluation counts, the best goal index and the best parameters after every generation, bit for
// bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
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
  std::ifstream in(VELIX_TEST_DATA "/studies/es_runs.txt");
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

}  // namespace
}  // namespace velix::studies
