#pragma once
// Real to integer conversions with the run-time library's rules.
#include <cstdint>

namespace velix::rtl {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values beyond the 64-bit
// range saturate to INT64_MIN / INT64_MAX; not-a-number gives 0 (use TryRound to detect these).
int64_t Round(long double x);

// As Round, but false (result untouched) for not-a-number and values outside the 64-bit range.
bool TryRound(long double x, int64_t& result);

// Integer part, rounded toward zero; saturates and treats not-a-number like Round.
int64_t Trunc(long double x);

// Fractional part x - (integer part of x), with the sign of x; not-a-number for infinities.
long double Frac(long double x);

}  // namespace velix::rtl
