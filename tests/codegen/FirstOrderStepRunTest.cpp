// The first-order Runge-Kutta step of the canonical form leaves out the 0 that starts the
// simulator's sums: every output still equals the engine's bit for bit, the sign of a zero
// included, also with inputs of -0 and +0, states starting at -0 (negative gain, y0 = 0) and a
// feed-through term. Long double, so that every value is the engine's to the last bit.
#include <cmath>

#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double SignedZeros(int k) {
  static const long double values[] = {-0.0L, 0.0L, 0.5L, -0.0L, -0.25L, 0.0L, 0.0L, -0.0L};
  return values[k % 8];
}

TEST(FirstOrderStep, OutputsEqualTheEngineBitForBitWithSignedZeros) {
  TEngineCompare c(0.125L, 1, 2);
  model::TBlock* u = c.Source(SignedZeros);
  model::TBlock* negativeZero = c.Source([](int) { return -0.0L; });
  for (const auto& [gain, y0] : {std::pair{-2.0L, 0.0L}, {2.0L, 0.0L}, {-0.5L, -0.25L}}) {
    auto* lag = c.Marked(new blocks::TPT1(&c.Form), {u});
    lag->K = gain, lag->T = 0.5L, lag->Y0 = y0;
  }
  // A state starting at -0 (0 T / K with K < 0) under an input of -0: every stage sum and
  // product is a zero.
  auto* still = c.Marked(new blocks::TPT1(&c.Form), {negativeZero});
  still->K = -2, still->T = 0.5L, still->Y0 = 0;
  // (1 - 0.5 s) / (2 + s): one state with feed-through.
  auto* tf = c.Marked(new blocks::TTransFct(&c.Form), {u});
  tf->Order = 1, tf->NumDegree = 1;
  tf->A[0] = 2, tf->A[1] = 1, tf->B[0] = 1, tf->B[1] = -0.5L;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Compiled.size(), 5u);
  for (size_t o = 0; o < c.Engine.size(); ++o)
    for (size_t k = 0; k < c.Engine[o].size(); ++k) {
      EXPECT_EQ(c.Compiled[o][k], c.Engine[o][k]) << c.Names[o] << " sample " << k;
      EXPECT_EQ(std::signbit(c.Compiled[o][k]), std::signbit(c.Engine[o][k])) << c.Names[o] << " sample " << k;
    }
}

}  // namespace
}  // namespace velix::codegen::test
