#include "foundation/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace velix {
namespace {

TEST(MathHelpers, RealPowerTable) {
    struct Case { long double base, exponent, expected; };
    const Case cases[] = {
        {2, 10, 1024}, {10, -1, 0.1L}, {0, 0, 1}, {0, -2, 0}, {0, 3, 0},
        {-2, 3, -8},   {-2, 2, 4},     {-8, 1.0L / 3, 2},     {-4, 0.5L, 2}, {-4, 1.5L, 8},
        {-4, 2.5L, 32},  // 2.5 goes to the even 2: positive
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(RealPower(c.base, c.exponent)), static_cast<double>(c.expected),
                    1e-15 * static_cast<double>(c.expected < 0 ? -c.expected : c.expected) + 1e-18)
            << c.base << "^" << c.exponent;
}

// Whole powers come out exact, as the formula's "^" gives them: INT() of a power and comparisons
// with a whole number must not fall one below (exp(14 ln 2) is 16383.99...).
TEST(MathHelpers, RealPowerIsExactForWholePowers) {
    struct Case { long double base, exponent, expected; };
    const Case cases[] = {
        {2, 14, 16384}, {128, 2, 16384}, {3, 2, 9},     {10, 3, 1000},   {7, 5, 16807},
        {-2, 14, 16384}, {-3, 3, -27},   {-128, 2, 16384}, {0.5L, -10, 1024}, {1e5L, 3, 1e15L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RealPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
        EXPECT_EQ(std::trunc(RealPower(c.base, c.exponent)), c.expected) << c.base << "^" << c.exponent;
    }
}

TEST(MathHelpers, FactorialAndBinomial) {
    EXPECT_EQ(Factorial(0), 1.0L);
    EXPECT_EQ(Factorial(-3), 1.0L);
    EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
    EXPECT_EQ(Binomial(8, 3), 56.0L);
    EXPECT_EQ(Binomial(3, 8), 0.0L);
    EXPECT_EQ(Binomial(20, 10), 184756.0L);
}

// Beyond 20 the product leaves the integer range; it must still end promptly and without
// integer overflow, whatever n and k a caller passes.
TEST(MathHelpers, FactorialAndBinomialAtTheIntegerLimits) {
    EXPECT_EQ(Factorial(21), 51090942171709440000.0L);
    EXPECT_TRUE(std::isinf(Factorial(2000)));
    EXPECT_TRUE(std::isinf(Factorial(std::numeric_limits<int32_t>::max())));
    struct Case { int32_t n, k; long double expected; };
    const Case cases[] = {
        {0, std::numeric_limits<int32_t>::min(), 0},  // 0! / (2^31)!: the quotient rounds to 0
        {21, -2147483000, 0},
        {5, -2, 0},                                    // 5! / 7! rounds to 0
        {2, -1, 0},                                    // 2! / 3! = 1/3
        {3, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Binomial(c.n, c.k), c.expected) << c.n << " over " << c.k;
}

TEST(MathHelpers, MinMaxOnEquality) {
    EXPECT_EQ(MinExt(2, 2), 2.0L);
    EXPECT_EQ(MaxExt(2, 2), 2.0L);
    EXPECT_EQ(MinExt(3, -1), -1.0L);
    EXPECT_EQ(MaxExt(3, -1), 3.0L);
    EXPECT_EQ(MinInteger(-5, 4), -5);
    EXPECT_EQ(MaxInteger(-5, 4), 4);
}

}  // namespace
}  // namespace velix
