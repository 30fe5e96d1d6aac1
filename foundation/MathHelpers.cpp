#include "foundation/MathHelpers.h"

#include <cmath>

namespace velix {

long double RealPower(long double base, long double exponent) {
    // The magnitude comes from the library's power, as the formula's "^" does: exp(y ln x) misses
    // exact integer powers in the last bits (2^14 = 16383.99...), which INT() and comparisons show.
    if (base > 0) return std::pow(base, exponent);
    if (base == 0) return exponent == 0 ? 1.0L : 0.0L;
    const long double magnitude = std::pow(-base, exponent);
    const long double nearest = std::nearbyint(exponent);  // default rounding: halves to even
    return std::fmod(nearest, 2.0L) != 0 ? -magnitude : magnitude;
}

namespace {

// n! for any n a difference of two 32-bit integers can give; 1 for n <= 0. Up to 20 the product
// is formed in 64-bit integers (exact); beyond, in reals, stopping once it is infinite, since
// no further factor changes it.
long double FactorialOf(int64_t n) {
    if (n > 20) {
        long double product = 1;
        for (int64_t i = 2; i <= n && !std::isinf(product); ++i) product *= static_cast<long double>(i);
        return product;
    }
    int64_t product = 1;
    for (int64_t i = 2; i <= n; ++i) product *= i;
    return static_cast<long double>(product);
}

}  // namespace

long double Factorial(int32_t n) { return FactorialOf(n); }

long double Binomial(int32_t n, int32_t k) {
    if (n < k) return 0;
    const int64_t nk = static_cast<int64_t>(n) - k;  // k may be negative: n - k can pass 2^31
    if (n > 20) return std::nearbyint(FactorialOf(n) / (FactorialOf(nk) * FactorialOf(k)));
    const auto kFact = static_cast<int64_t>(FactorialOf(k));
    const long double quotient = FactorialOf(n) / (FactorialOf(nk) * static_cast<long double>(kFact));
    return static_cast<long double>(std::llrint(quotient));
}

long double MinExt(long double a, long double b) { return a > b ? b : a; }
long double MaxExt(long double a, long double b) { return a >= b ? a : b; }
int32_t MinInteger(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxInteger(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace velix
