#pragma once
// Numeric helpers the blocks share beyond the standard library; reals are 80-bit.
#include <cstdint>

namespace velix {

// base^exponent, also for negative bases: |base|^exponent negated when the nearest integer
// of the exponent (halves to even) is odd. 0^0 = 1, 0^x = 0 for every other x.
long double RealPower(long double base, long double exponent);
// 1 for n <= 0; exact up to 20, beyond that the real product (the 64-bit range ends there).
long double Factorial(int32_t n);
// 0 when n < k; n - k is formed in 64 bits, so every pair of 32-bit arguments is defined.
long double Binomial(int32_t n, int32_t k);
long double MinExt(long double a, long double b);
long double MaxExt(long double a, long double b);
int32_t MinInteger(int32_t a, int32_t b);
int32_t MaxInteger(int32_t a, int32_t b);

}  // namespace velix
