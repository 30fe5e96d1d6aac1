#include "foundation/AxisScale.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Rounding.h"

namespace velix {

void TTickList::Add(float position, uint8_t kind) {
  if (static_cast<int>(Ticks.size()) < MaxEntries) Ticks.push_back({position, kind});
}

void TTickList::AddLabelled(float position, uint8_t kind, float label) {
  if (static_cast<int>(Ticks.size()) >= MaxEntries) return;
  Ticks.push_back({position, kind});
  if (static_cast<int>(Labels.size()) < MaxEntries) Labels.push_back(label);
}

namespace {

constexpr TStepTable kDecimalSteps{
    {1, 2, 5, 10},
    {{1, 2, 5, 10}, {1, 2, 4, 10}, {1, 5, 10, 10}, {1, 2, 5, 10}},
    {{0, 1, 0, 5}, {0, 1, 2, 5}, {0, 0, 2, 2}, {0, 1, 0, 5}}};

// Hours, minutes and seconds divide by 12, 6 and 3 more naturally than by 10.
constexpr TStepTable kTimeSteps{
    {1.2f, 3, 6, 12},
    {{1, 2, 4, 8}, {1, 1, 3, 6}, {1, 2, 3, 6}, {1, 2, 4, 8}},
    {{0, 1, 1, 2}, {0, 0, 1, 2}, {0, 1, 1, 2}, {0, 1, 2, 4}}};

// Degrees: steps of 18, 90 and 180 with subdivisions into thirds and sixths.
constexpr TStepTable kAngleSteps{
    {1.8f, 1.8f, 9, 18},
    {{1, 2, 4, 6}, {1, 2, 4, 6}, {1, 2, 3, 9}, {1, 2, 4, 6}},
    {{0, 0, 2, 3}, {0, 0, 2, 3}, {0, 0, 0, 3}, {0, 0, 2, 3}}};

long double Power10(int n) { return std::pow(10.0L, static_cast<long double>(n)); }

}  // namespace

const TStepTable& StepTableFor(int axisStepMode, long double range) {
  if (axisStepMode == 1 && range >= 60) return kTimeSteps;
  if (axisStepMode == 2 && range >= 90) return kAngleSteps;
  return kDecimalSteps;
}

float RoundTo(int digits, long double x) {
  if (digits < 0 || digits > 5) digits = 5;
  const long double f = Power10(digits);
  const long double half = x > 0 ? 0.5L : (x < 0 ? -0.5L : 0.0L);
  return static_cast<float>(std::trunc(x * f + half) / f);
}

int DecimalsNeeded(long double x) {
  const long double a = std::fabs(x);
  int intDigits = 0;  // 0 up to 1, 1 up to 10, 2 up to 100, ...
  while (intDigits < 40 && a > Power10(intDigits)) ++intDigits;
  const int i = 5 - intDigits;
  const long double tolerance = Power10(-(i + 1));
  for (int j = 0; j <= i; ++j) {
    if (std::fabs(x - RoundTo(j, x)) < tolerance) return j;
  }
  return i;
}

int IntegerDigits(long double x) {
  int k = 1;
  while (k < 40 && Power10(k) <= x) ++k;
  return k;
}

int32_t LabelFormat(int n, long double first, long double last) {
  const long double step = n > 1 ? (last - first) / (n - 1) : 0;
  int width = 0;
  int decimals = 0;
  long double v = first;
  // The count bound keeps a step below the resolution of v from looping; it never cuts a proper
  // axis. A single label (n <= 1) has no step to test against and takes the first value; a
  // reversed or empty axis (first >= last) takes none.
  for (int i = 0; i < std::max(n, 1); ++i) {
    if ((n > 1 || i > 0) && !(v < last + step / 2)) break;
    width = std::max(width, IntegerDigits(std::fabs(v)) + (v < 0 ? 1 : 0));
    decimals = std::max(decimals, DecimalsNeeded(std::fabs(v)));
    v += step;
  }
  const int total = decimals > 0 ? width + decimals + 1 : width;
  return decimals | (total << 8);
}

int EngineeringExponent(long double a, long double b) {
  a = std::fabs(a);
  b = std::fabs(b);
  // Two zeros (and non-finite ends) have no scale to factor out; the loops would not end.
  if ((a == 0 && b == 0) || !std::isfinite(a) || !std::isfinite(b)) return 0;
  auto within = [](long double v) { return v >= 0.000999L && v <= 10000; };
  if (within(a) && within(b)) return 0;
  int e = 0;
  while (a < 0.001L && b < 0.001L) {
    e -= 3;
    a *= 1000;
    b *= 1000;
  }
  while (a >= 10000 || b >= 10000) {
    e += 3;
    a *= 0.001L;
    b *= 0.001L;
  }
  return e;
}

}  // namespace velix
