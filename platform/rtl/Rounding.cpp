/*
 * Converts long double to int64 by round-half-to-even (Round, TryRound) or toward zero (Trunc);
 * out-of-range or infinite input makes TryRound return false and makes Round and Trunc saturate,
 * with NaN giving 0.
 */
#include "platform/rtl/Rounding.h"

#include <cmath>
#include <limits>

namespace velix::rtl {
namespace {

// 2^63: every long double below it in magnitude fits int64 after rounding toward zero.
constexpr long double kTwo63 = 9223372036854775808.0L;

int64_t Saturate(long double x) {
  if (std::isnan(x)) return 0;
  return x < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

long double RoundHalfEven(long double x) {
  const long double f = std::floor(x);
  const long double diff = x - f;  // exact for every finite long double
  if (diff > 0.5L) return f + 1;
  if (diff < 0.5L) return f;
  // An exact half picks the even neighbour: x = -2.5 gives f = -3 and fmod(-3, 2) = -1, so the
  // result is -2.
  return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

}  // namespace

bool TryRound(long double x, int64_t& result) {
  if (!std::isfinite(x)) return false;
  const long double r = RoundHalfEven(x);
  if (r >= kTwo63 || r < -kTwo63) return false;
  result = static_cast<int64_t>(r);
  return true;
}

int64_t Round(long double x) {
  int64_t r = 0;
  return TryRound(x, r) ? r : Saturate(x);
}

int64_t Trunc(long double x) {
  const long double t = std::trunc(x);
  // Written as a negated range test so that NaN, which fails every comparison, also reaches
  // Saturate and gives 0.
  if (!(t < kTwo63 && t >= -kTwo63)) return Saturate(x);
  return static_cast<int64_t>(t);
}

long double Frac(long double x) { return x - std::trunc(x); }

}  // namespace velix::rtl
