#include "model/DynamicIntegration.h"

namespace velix::model {

void EulerStep(int n, const TCoeffs& a, const TVector& x, long double u, long double h,
               TVector& xNew) {
  if (n < 1) return;
  for (int i = 1; i < n; ++i) At(xNew, i) = At(x, i) + h * At(x, i + 1);
  long double last = At(x, n) + h * u;
  for (int i = 1; i <= n; ++i) last = last - (h * a[i - 1] / a[n]) * At(x, i);
  At(xNew, n) = last;
}

namespace {

// ratio[i - 1] = a_(i-1)/a_n, formed once per step: the stages use the very same quotients,
// so the result is bit for bit that of dividing in every stage, at a quarter of the divisions.
void Derivative(int n, const TCoeffs& ratio, const TVector& z, long double v, TVector& k) {
  for (int i = 1; i < n; ++i) At(k, i) = At(z, i + 1);
  long double sum = 0;
  for (int i = 1; i <= n; ++i) sum += ratio[i - 1] * At(z, i);
  At(k, n) = v - sum;
}

// z := x + f k
void Shifted(int n, const TVector& x, long double f, const TVector& k, TVector& z) {
  for (int i = 1; i <= n; ++i) At(z, i) = At(x, i) + f * At(k, i);
}

// The extended constant nearest to 1/6; multiplied, never divided.
constexpr long double kOneSixth = 1.0L / 6.0L;

}  // namespace

void CanonicalRatios(int n, const TCoeffs& a, TCoeffs& ratio) {
  for (int i = 1; i <= n; ++i) ratio[i - 1] = a[i - 1] / a[n];
}

void RungeKuttaStep(int n, const TCoeffs& a, const TVector& x, long double u, long double uPrev,
                    long double h, TVector& xNew) {
  if (n < 1) return;
  TCoeffs ratio;  // only 0..n-1 are read
  CanonicalRatios(n, a, ratio);
  RungeKuttaStepWithRatios(n, ratio, x, u, uPrev, h, xNew);
}

void RungeKuttaStepWithRatios(int n, const TCoeffs& ratio, const TVector& x, long double u,
                              long double uPrev, long double h, TVector& xNew) {
  if (n < 1) return;
  if (uPrev == kUPrevUnset) uPrev = u;
  const long double u2 = u + (u - uPrev) * 0.5L;
  const long double u4 = u + (u - uPrev);
  // Only elements 1..n are written and read; no need to clear the rest every step.
  TVector k1, k2, k3, k4, z;
  Derivative(n, ratio, x, u, k1);
  Shifted(n, x, h * 0.5L, k1, z);
  Derivative(n, ratio, z, u2, k2);
  Shifted(n, x, h * 0.5L, k2, z);
  Derivative(n, ratio, z, u2, k3);
  Shifted(n, x, h, k3, z);
  Derivative(n, ratio, z, u4, k4);
  for (int i = 1; i <= n; ++i)
    At(xNew, i) = At(x, i) +
                  h * (At(k2, i) * 2 + At(k1, i) + At(k3, i) * 2 + At(k4, i)) * kOneSixth;
}

void MatrixExpStep(int n, const TMatrix& phi, const TVector& hv, const TVector& x, long double u,
                   TVector& xNew) {
  xNew = x;
  long double unusedY = 0;
  const TVector zeroC{};
  DiscreteStep(phi, hv, zeroC, n, 0, u, xNew, unusedY);
}

long double CanonicalOutput(int n, const TCoeffs& a, const TCoeffs& b, const TVector& x,
                            long double v) {
  TCoeffs c;
  CanonicalOutputWeights(n, a, b, c);
  return CanonicalOutputWithWeights(n, c, x, v);
}

void CanonicalOutputWeights(int n, const TCoeffs& a, const TCoeffs& b, TCoeffs& c) {
  for (int i = 1; i <= n; ++i) c[i - 1] = b[i - 1] / a[n] - b[n] * a[i - 1] / (a[n] * a[n]);
  c[n] = b[n] / a[n];
}

long double CanonicalOutputWithWeights(int n, const TCoeffs& c, const TVector& x, long double v) {
  long double y = 0;
  for (int i = 1; i <= n; ++i) y += c[i - 1] * At(x, i);
  return y + c[n] * v;
}

}  // namespace velix::model
