/*
 * Normalizes a value to a mantissa and a power of ten and picks the neighbouring step of the 1-2-5
 * sequence.
 */
#include "blocks/display/StepSequence.h"

#include <cmath>

namespace velix::display {
bool PositiveFinite(long double v) { return std::isfinite(v) && v > 0; }

long double StepUp(long double v) {
  if (!PositiveFinite(v)) return 1;
  int e = 0;
  long double m = v;
  while (m >= 10) m /= 10, ++e;
  while (m < 0.9999999999L) m *= 10, --e;
  // E.g. 0.3 becomes m 3, e -1, giving 0.5.
  const long double next = m < 1.9999999999L ? 2 : m < 4.9999999999L ? 5 : 10;
  return next * std::pow(10.0L, e);
}

long double StepDown(long double v) {
  if (!PositiveFinite(v)) return 1;
  int e = 0;
  long double m = v;
  while (m > 10.0000000001L) m /= 10, ++e;
  while (m <= 1.0000000001L) m *= 10, --e;  // 1e-20 scaled up is not exactly 10
  // E.g. 1 becomes m 10, e -1, giving 0.5.
  const long double next = m <= 2.0000000001L ? 1 : m <= 5.0000000001L ? 2 : 5;
  return next * std::pow(10.0L, e);
}

}  // namespace velix::display
