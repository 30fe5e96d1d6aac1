// The strategy's random streams against the reference draws of tools/es_reference.py, and the
// index and normal draws built on them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "studies/EsRandom.h"

namespace velix::studies {
namespace {

TEST(EsStream, ReproducesReferenceDrawsOfBothStreams) {
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/studies/es_streams.txt"));
  ASSERT_TRUE(in) << "missing reference draws";
  std::string line;
  int blocks = 0;
  while (std::getline(in, line)) {
    int seed = 0, number = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "seed %d stream %d", &seed, &number), 2) << line;
    TEsStream s(number == 1 ? static_cast<long double>(seed) : static_cast<long double>(seed) * 0.1L);
    for (int row = 0; row < 100; ++row) {
      ASSERT_TRUE(std::getline(in, line));
      std::istringstream words(line);
      for (int j = 0; j < 10; ++j) {
        std::string hex;
        words >> hex;
        const uint32_t expected = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        const float u = s.Uniform(0, 1);
        ASSERT_EQ(std::bit_cast<uint32_t>(u), expected)
            << "seed " << seed << " stream " << number << " draw " << row * 10 + j + 1;
      }
    }
    ++blocks;
  }
  EXPECT_EQ(blocks, 28);
}

// A start of 1 or below rounds (halves to even) to the integer 0, and 0 times the factor stays 0:
// such a stream draws its lower bound for ever (stream 1 of seed 1, stream 2 of the seeds 1..10).
// Seed 11 is the first whose second stream (start 1.1) moves.
TEST(EsStream, StreamsStartingAtOneOrBelowStayAtZero) {
  struct TCase {
    long double Start;
    bool Stuck;
  };
  const TCase cases[] = {{0, true}, {0.1L, true}, {0.5L, true}, {1, true}, {1.1L, false}, {1.5L, false}, {2, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Start));
    TEsStream s(c.Start);
    bool allLow = true;
    for (int j = 0; j < 50; ++j) allLow = s.Uniform(-3, 4) == -3.0f && allLow;
    EXPECT_EQ(allLow, c.Stuck);
    if (c.Stuck) {
      EXPECT_EQ(s.State, 0.0L);
    }
  }
  TEsStream zero(1);
  EXPECT_EQ(zero.Gauss(2, 0.5f), -1.0f);  // mean - 6 sigma
  EXPECT_EQ(zero.RandomIndex(7), 1);
  EXPECT_EQ(zero.RandomIndex(200), 2);  // the draw is 0.01 as a float: 1.99999996 + 0.5
}

TEST(EsStream, IndexCoversOneToNAndOneIsAlwaysOne) {
  TEsStream s(12345);
  std::vector<int> seen(8, 0);
  for (int j = 0; j < 2000; ++j) {
    const int32_t i = s.RandomIndex(7);
    ASSERT_GE(i, 1);
    ASSERT_LE(i, 7);
    ++seen[i];
    ASSERT_EQ(s.RandomIndex(1), 1);
  }
  for (int i = 1; i <= 7; ++i) EXPECT_GT(seen[i], 150) << i;
}

TEST(EsStream, GaussHasTheRequestedMeanAndSpread) {
  TEsStream s(999999);
  double sum = 0, sq = 0;
  const int count = 20000;
  for (int j = 0; j < count; ++j) {
    const double g = s.Gauss(3.0f, 0.5f);
    sum += g, sq += g * g;
  }
  const double mean = sum / count, var = sq / count - mean * mean;
  EXPECT_NEAR(mean, 3.0, 0.02);
  EXPECT_NEAR(std::sqrt(var), 0.5, 0.02);
}

}  // namespace
}  // namespace velix::studies
