// Integration steps of the canonical form against their closed-form one-step maps and the
// exact step response of a PT2.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "model/DynamicIntegration.h"

using namespace velix::model;

namespace {

// PT2 2/((s + 1)(s + 2)) written as 2 / (2 + 3 s + s^2): companion A = [[0, 1], [-2, -3]].
TCoeffs Pt2A() {
  TCoeffs a{};
  a[0] = 2;
  a[1] = 3;
  a[2] = 1;
  return a;
}

TMatrix Pt2Companion() {
  TMatrix m{};
  At(m, 1, 2) = 1;
  At(m, 2, 1) = -2;
  At(m, 2, 2) = -3;
  return m;
}

TMatrix Identity2() {
  TMatrix m{};
  At(m, 1, 1) = 1;
  At(m, 2, 2) = 1;
  return m;
}

TMatrix Combine(const TMatrix& p, long double f, const TMatrix& q) {
  TMatrix r{};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) At(r, i, j) = At(p, i, j) + f * At(q, i, j);
  return r;
}

// Step response of x1 for u = 1: 1/2 - e^-t + e^-2t / 2.
long double ExactX1(long double t) { return 0.5L - std::exp(-t) + std::exp(-2 * t) / 2; }

long double RunToOne(int method, long double h) {
  const TCoeffs a = Pt2A();
  TMatrix phi{}, g{}, w{}, ac = Pt2Companion();
  TVector bv{}, hv{}, d{}, x{}, xn{};
  At(bv, 2) = 1;
  DiscretiseStateSpace(ac, phi, bv, d, g, w, 20, 1e-10L, 2, h, hv);
  const int steps = static_cast<int>(std::lround(1 / static_cast<double>(h)));
  long double uPrev = kUPrevUnset;
  for (int k = 0; k < steps; ++k) {
    if (method == imEuler) EulerStep(2, a, x, 1, h, xn);
    if (method == imRungeKutta) RungeKuttaStep(2, a, x, 1, uPrev, h, xn);
    if (method == imMatrixExp) MatrixExpStep(2, phi, hv, x, 1, xn);
    uPrev = 1;
    x = xn;
  }
  return At(x, 1);
}

}  // namespace

TEST(DynamicIntegration, EulerIsTheFirstOrderMap) {
  const TCoeffs a = Pt2A();
  const long double h = 0.05L, u = 0.7L;
  TVector x{}, xn{};
  At(x, 1) = 0.3L;
  At(x, 2) = -1.1L;
  EulerStep(2, a, x, u, h, xn);
  const TMatrix m = Combine(Identity2(), h, Pt2Companion());
  TVector expect{};
  MatVecMul(m, x, 2, expect);
  At(expect, 2) += h * u;
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(At(xn, i), At(expect, i), 4 * LDBL_EPSILON);
}

TEST(DynamicIntegration, RungeKuttaWithConstantInputIsTheFourthOrderTaylorMap) {
  const TCoeffs a = Pt2A();
  const long double h = 0.2L, u = 1.3L;
  TVector x{}, xn{};
  At(x, 1) = 0.4L;
  At(x, 2) = 0.9L;
  RungeKuttaStep(2, a, x, u, u, h, xn);
  // x* = P x + Q b u with P = sum_{k<=4} (hA)^k/k!, Q = h sum_{k<=3} (hA)^k/(k+1)!
  TMatrix ha = Pt2Companion();
  MatScale(ha, 2, 2, h);
  TMatrix p = Identity2(), q = Identity2(), power = Identity2();
  long double fact = 1;
  for (int k = 1; k <= 4; ++k) {
    MatMul(power, 2, 2, ha, 2, power);
    fact *= k;
    p = Combine(p, 1 / fact, power);
    if (k <= 3) q = Combine(q, 1 / (fact * (k + 1)), power);
  }
  TVector expect{}, qb{}, b{};
  At(b, 2) = 1;
  MatVecMul(p, x, 2, expect);
  MatVecMul(q, b, 2, qb);
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(At(xn, i), At(expect, i) + h * u * At(qb, i), 16 * LDBL_EPSILON);
}

TEST(DynamicIntegration, FirstOrderLagFirstSteps) {
  TCoeffs a{};
  a[0] = 1;
  a[1] = 1;
  TVector x{}, xn{};
  EulerStep(1, a, x, 1, 0.1L, xn);
  EXPECT_NEAR(At(xn, 1), 0.1L, LDBL_EPSILON);
  RungeKuttaStep(1, a, x, 1, kUPrevUnset, 0.1L, xn);
  EXPECT_NEAR(At(xn, 1), 0.0951625L, 4 * LDBL_EPSILON);
  // U = 2 after UPrev = 1: the second and third stages see 2.5, the fourth 3.
  const long double h = 0.1L;
  const long double k1 = 2, k2 = 2.5L - h / 2 * k1, k3 = 2.5L - h / 2 * k2, k4 = 3 - h * k3;
  RungeKuttaStep(1, a, x, 2, 1, h, xn);
  EXPECT_NEAR(At(xn, 1), h * (k1 + 2 * k2 + 2 * k3 + k4) / 6, 4 * LDBL_EPSILON);
}

TEST(DynamicIntegration, ErrorRatiosWhenHalvingTheStep) {
  const long double exact = ExactX1(1);
  const long double eulerRatio = std::fabs(RunToOne(imEuler, 0.02L) - exact) /
                                 std::fabs(RunToOne(imEuler, 0.01L) - exact);
  const long double rkRatio = std::fabs(RunToOne(imRungeKutta, 0.02L) - exact) /
                              std::fabs(RunToOne(imRungeKutta, 0.01L) - exact);
  EXPECT_NEAR(eulerRatio, 2.0L, 0.05L);
  EXPECT_NEAR(rkRatio, 16.0L, 0.8L);
  // The exact hold has no discretisation error for a step input: what is left is the series'
  // remainder, below 1e-10 / h in the integral over one step (|A| h < 1 here, no halving; the
  // series stops once the remainder's bound times h is below 1e-10), so below 1e-10 / h in H
  // and |A| 1e-10 / h in Phi (|A| = 4), over the 1/h steps with |x| < 1: at most
  // 1e-10 (1 + |A|) / h^2, still below Runge-Kutta's error at h = 0.1.
  const long double rkError = std::fabs(RunToOne(imRungeKutta, 0.1L) - exact);
  for (long double h : {0.01L, 0.1L}) {
    const long double bound = 1e-10L * (1 + 4) / (h * h);
    EXPECT_NEAR(RunToOne(imMatrixExp, h), exact, bound) << static_cast<double>(h);
  }
  EXPECT_LT(1e-10L * (1 + 4) / (0.1L * 0.1L), rkError);
}

TEST(DynamicIntegration, OutputOfProperAndStrictlyProperForms) {
  // (2 + s) / (1 + s): y = (b0/a1 - b1 a0/a1^2) x + b1/a1 v = x + v
  TCoeffs a{}, b{};
  a[0] = 1;
  a[1] = 1;
  b[0] = 2;
  b[1] = 1;
  TVector x{};
  At(x, 1) = 0.25L;
  EXPECT_EQ(CanonicalOutput(1, a, b, x, 3), 3.25L);
  // Order 0: b0/a0 times the present input.
  TCoeffs a0{}, b0{};
  a0[0] = 4;
  b0[0] = 2;
  EXPECT_EQ(CanonicalOutput(0, a0, b0, x, 3), 1.5L);
}
