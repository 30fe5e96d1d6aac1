// The matrix-exponential discretisation against scipy's zero-order hold, closed forms and the
// invariants of balancing.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/Simul.h"

using namespace velix::model;

namespace {

struct ZohCase {
  int n = 0;
  double h = 0;
  std::vector<double> a, phi, gamma;
};

std::vector<double> ParseDoubles(std::istringstream& in) {
  std::vector<double> out;
  std::string word;
  while (in >> word) {
    double v = 0;
    auto res = std::from_chars(word.data(), word.data() + word.size(), v);
    EXPECT_EQ(res.ec, std::errc()) << word;
    out.push_back(v);
  }
  return out;
}

std::vector<ZohCase> LoadZohTable() {
  std::ifstream f((std::string(VELIX_TEST_DATA) + "/zoh_table.txt"));
  std::vector<ZohCase> cases;
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "case") {
      cases.emplace_back();
      std::string h;
      in >> cases.back().n >> h;
      std::from_chars(h.data(), h.data() + h.size(), cases.back().h);
    } else if (key == "a") {
      cases.back().a = ParseDoubles(in);
    } else if (key == "phi") {
      cases.back().phi = ParseDoubles(in);
    } else if (key == "gamma") {
      cases.back().gamma = ParseDoubles(in);
    }
  }
  return cases;
}

struct Discrete {
  TMatrix phi{};
  TVector hv{};
  TMatrix w{};
};

Discrete DiscretiseTf(int n, const TCoeffs& a, long double h) {
  TCoeffs b{};
  b[0] = 1;
  TMatrix ac{}, g{};
  TVector bv{}, c{}, d{};
  long double dd = 0;
  TransferFunctionToStateSpace(n, 0, a, b, ac, bv, c, dd);
  Discrete out;
  DiscretiseStateSpace(ac, out.phi, bv, d, g, out.w, 20, 1e-10L, n, h, out.hv);
  return out;
}

// How far the discretisation may lie from the exact hold. The series of the integral on the
// scaled step s (h halved until s |A| < 1 for the balanced A) stops once its error estimate,
// the bound of the remainder times s, is below the absolute tolerance 1e-10: the remainder of
// the integral over [0, s] is then below 1e-10 / s, and as that integral is at least about
// s / 2, its relative error below 2e-10 / s^2. A doubling G(2s) = 2 G + G A G turns an error
// dG into dG e^(As) + e^(As) dG while the integral about doubles too, so for stable systems
// the relative error stays where the series left it. Phi = I + A W then differs by that
// fraction of |A W| <= 1 + |Phi|. The bound is loose where the last term fell far below the
// tolerance, and reaches 2e-4 at h = 0.001.
long double RelativeTolerance(TMatrix a, int n, long double h) {
  TMatrix unused{};
  TVector d{};
  BalanceMatrix(a, n, unused, d, bmMatrixOnly, 0, unused, 0);
  long double s = h;
  for (long double v = h * MatNorm1(a, n, n); v >= 1; v *= 0.5L) s *= 0.5L;
  return 2e-10L / (s * s);
}

long double RelativeTolerance(int n, const TCoeffs& a, long double h) {
  TCoeffs b{};
  b[0] = 1;
  TMatrix ac{};
  TVector bv{}, c{};
  long double dd = 0;
  TransferFunctionToStateSpace(n, 0, a, b, ac, bv, c, dd);
  return RelativeTolerance(ac, n, h);
}

}  // namespace

TEST(MatrixExp, MatchesScipyZeroOrderHoldOrders1To8) {
  const auto cases = LoadZohTable();
  ASSERT_EQ(cases.size(), 40u);
  for (const auto& zc : cases) {
    SCOPED_TRACE("n=" + std::to_string(zc.n) + " h=" + std::to_string(zc.h));
    const int n = zc.n;
    TCoeffs a{};
    for (int i = 0; i <= n; ++i) a[i] = zc.a[i];
    const Discrete dm = DiscretiseTf(n, a, zc.h);
    long double phiErr = 0, phiRef = 0, hErr = 0, hRef = 0;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        const long double ref = zc.phi[(i - 1) * n + (j - 1)];
        phiErr = std::max(phiErr, std::fabs(At(dm.phi, i, j) - ref));
        phiRef = std::max(phiRef, std::fabs(ref));
      }
      hErr = std::max(hErr, std::fabs(At(dm.hv, i) - (long double)zc.gamma[i - 1]));
      hRef = std::max(hRef, std::fabs((long double)zc.gamma[i - 1]));
    }
    const long double rel = RelativeTolerance(n, a, zc.h);
    EXPECT_LE(phiErr, rel * (1 + phiRef));
    EXPECT_LE(hErr, rel * hRef);
  }
}

// PT2 1/((1 + s)(1 + s/2)) = 2/(s^2 + 3s + 2): its exact hold in closed form, at short and long
// steps.
TEST(MatrixExp, SecondOrderMatchesItsClosedForm) {
  TCoeffs a{};
  a[0] = 2;
  a[1] = 3;
  a[2] = 1;
  for (long double h : {0.001L, 0.01L, 0.1L, 1.0L}) {
    SCOPED_TRACE(static_cast<double>(h));
    const Discrete dm = DiscretiseTf(2, a, h);
    const long double e1 = std::exp(-h), e2 = std::exp(-2 * h);
    const long double m1 = -std::expm1(-h), m2 = -std::expm1(-2 * h);
    const long double phi[2][2] = {{2 * e1 - e2, e1 - e2}, {-2 * e1 + 2 * e2, -e1 + 2 * e2}};
    const long double hv[2] = {m1 - m2 / 2, -m1 + m2};
    const long double rel = RelativeTolerance(2, a, h);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_NEAR(At(dm.hv, i), hv[i - 1], rel * std::max(std::fabs(hv[0]), std::fabs(hv[1])));
      for (int j = 1; j <= 2; ++j) EXPECT_NEAR(At(dm.phi, i, j), phi[i - 1][j - 1], 2 * rel);
    }
  }
}

// The series stops as soon as its error estimate is below the absolute tolerance: for A = (-1)
// and h = 0.1 (no halving) after the term for i = 6, so that the integral is the sum of the
// terms s^i / i! with alternating signs up to i = 6, short of 1 - e^(-0.1) by about 0.1^7 / 7!.
TEST(MatrixExp, SeriesEndsAfterTheTermBelowTheTolerance) {
  TMatrix a{}, phi{}, g{}, w{};
  TVector d{};
  At(a, 1, 1) = -1;
  MatrixExpIntegral(a, 1, phi, 20, 1e-10L, d, g, w, 0.1L);
  long double sum = 0, term = 1;
  for (int i = 1; i <= 6; ++i) {
    term *= 0.1L / i;
    sum += i % 2 ? term : -term;
  }
  EXPECT_NEAR(At(w, 1, 1), sum, 1e-18L);
  EXPECT_NEAR(At(phi, 1, 1), 1 - sum, 1e-18L);
  EXPECT_NEAR(At(w, 1, 1), -std::expm1(-0.1L), 1e-10L);
  EXPECT_NEAR(At(phi, 1, 1), std::exp(-0.1L), 1e-10L);
}

TEST(MatrixExp, FirstOrderAndZeroMatrix) {
  TCoeffs a{};
  a[0] = 1;
  a[1] = 1;
  for (long double h : {0.1L, 10.0L}) {
    const Discrete dm = DiscretiseTf(1, a, h);
    const long double rel = RelativeTolerance(1, a, h);
    EXPECT_NEAR(At(dm.phi, 1, 1), std::exp(-h), 2 * rel);
    EXPECT_NEAR(At(dm.w, 1, 1), -std::expm1(-h), rel * -std::expm1(-h));
  }
  TMatrix zero{}, phi{}, g{}, w{};
  TVector d{};
  MatrixExpIntegral(zero, 3, phi, 20, 1e-10L, d, g, w, 0.25L);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(At(phi, i, j), i == j ? 1.0L : 0.0L);
      EXPECT_EQ(At(w, i, j), i == j ? 0.25L : 0.0L);
    }
}

TEST(MatrixExp, CallersMatrixIsRestored) {
  TMatrix a{};
  At(a, 1, 1) = -1;
  At(a, 1, 2) = 1000;
  At(a, 2, 1) = -0.001L;
  At(a, 2, 2) = -2;
  const TMatrix before = a;
  TMatrix phi{}, g{}, w{};
  TVector d{};
  MatrixExpIntegral(a, 2, phi, 20, 1e-10L, d, g, w, 0.5L);
  EXPECT_EQ(a, before);
  EXPECT_NE(At(d, 1), 1.0L);
}

TEST(TransferFunctionToStateSpace, CanonicalForms) {
  TMatrix ac{};
  TVector bv{}, c{};
  long double d = -1;
  TCoeffs a{}, b{};
  a[0] = 1;
  a[1] = 1;
  b[0] = 1;
  TransferFunctionToStateSpace(1, 0, a, b, ac, bv, c, d);
  EXPECT_EQ(At(ac, 1, 1), -1.0L);
  EXPECT_EQ(At(bv, 1), 1.0L);
  EXPECT_EQ(At(c, 1), 1.0L);
  EXPECT_EQ(d, 0.0L);
  b[0] = 2;
  b[1] = 1;
  TransferFunctionToStateSpace(1, 1, a, b, ac, bv, c, d);
  EXPECT_EQ(At(c, 1), 1.0L);
  EXPECT_EQ(d, 1.0L);
  // Third order with a[n] = 4: the last row holds -a/a[n], the others shift.
  TCoeffs a3{}, b3{};
  a3[0] = 8;
  a3[1] = 4;
  a3[2] = 2;
  a3[3] = 4;
  b3[0] = 4;
  b3[1] = 8;
  TransferFunctionToStateSpace(3, 1, a3, b3, ac, bv, c, d);
  EXPECT_EQ(At(ac, 1, 2), 1.0L);
  EXPECT_EQ(At(ac, 2, 3), 1.0L);
  EXPECT_EQ(At(ac, 1, 1), 0.0L);
  EXPECT_EQ(At(ac, 3, 1), -2.0L);
  EXPECT_EQ(At(ac, 3, 2), -1.0L);
  EXPECT_EQ(At(ac, 3, 3), -0.5L);
  EXPECT_EQ(At(bv, 3), 1.0L);
  EXPECT_EQ(At(c, 1), 1.0L);
  EXPECT_EQ(At(c, 2), 2.0L);
  EXPECT_EQ(At(c, 3), 0.0L);
}

TEST(Balancing, ScalesByPowersOfTwoAndUnbalancesExactly) {
  TMatrix a{}, unused{};
  At(a, 1, 1) = 1;
  At(a, 1, 2) = 1000;
  At(a, 2, 1) = 0.001L;
  At(a, 2, 2) = 1;
  const TMatrix original = a;
  TVector d{};
  BalanceMatrix(a, 2, unused, d, bmMatrixOnly, 0, unused, 0);
  for (int i = 1; i <= 2; ++i) {
    int exp2 = 0;
    EXPECT_EQ(std::frexp(At(d, i), &exp2), 0.5L);
  }
  EXPECT_EQ(At(a, 1, 1), 1.0L);
  EXPECT_EQ(At(a, 2, 2), 1.0L);
  EXPECT_GT(At(a, 1, 2), 0.25L);
  EXPECT_LT(At(a, 1, 2), 4.0L);
  EXPECT_GT(At(a, 2, 1), 0.25L);
  EXPECT_LT(At(a, 2, 1), 4.0L);
  UnbalanceMatrix(a, 2, unused, d, bmMatrixOnly, 0, unused, 0);
  EXPECT_EQ(a, original);
}

TEST(Balancing, DiagonalAndFirstOrderUntouched) {
  TMatrix a{}, unused{};
  At(a, 1, 1) = 5;
  At(a, 2, 2) = -7;
  At(a, 3, 3) = 1e-9L;
  const TMatrix original = a;
  TVector d{};
  BalanceMatrix(a, 3, unused, d, bmMatrixOnly, 0, unused, 0);
  EXPECT_EQ(a, original);
  TMatrix one{};
  At(one, 1, 1) = 1e6L;
  BalanceMatrix(one, 1, unused, d, bmMatrixOnly, 0, unused, 0);
  EXPECT_EQ(At(d, 1), 1.0L);
}

TEST(Balancing, StateSpaceVectorsFollowTheScaling) {
  TMatrix a{};
  At(a, 1, 2) = 1;
  At(a, 2, 1) = -4096;
  At(a, 2, 2) = -3;
  TVector b{}, c{}, d{};
  At(b, 2) = 1;
  At(c, 1) = 4096;
  const TMatrix a0 = a;
  const TVector b0 = b, c0 = c;
  BalanceStateSpace(a, b, c, d, bmBoth, 2);
  // The transfer function c (sI - A)^-1 b is kept: D^-1 b and c D.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(At(b, i) * At(d, i), At(b0, i));
    EXPECT_EQ(At(c, i) / At(d, i), At(c0, i));
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(At(d, i) * At(a, i, j) / At(d, j), At(a0, i, j));
  }
  EXPECT_NE(At(d, 1), At(d, 2));
}

TEST(Balancing, InputAndOutputMatricesTakePart) {
  TMatrix a{}, b{}, c{};
  At(a, 1, 2) = 1;
  At(a, 2, 1) = -1024;
  At(a, 2, 2) = -3;
  At(b, 2, 1) = 64;
  At(b, 2, 2) = 1;
  At(c, 1, 1) = 512;
  const TMatrix a0 = a, b0 = b, c0 = c;
  TVector d{};
  BalanceMatrix(a, 2, b, d, bmBoth, 1, c, 2);
  EXPECT_NE(At(d, 1), At(d, 2));
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(At(b, i, k) * At(d, i), At(b0, i, k));
    EXPECT_EQ(At(c, 1, i) / At(d, i), At(c0, 1, i));
  }
  UnbalanceMatrix(a, 2, b, d, bmBoth, 1, c, 2);
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  EXPECT_EQ(c, c0);
}

// A matrix with an infinite or undefined entry, or a step so long that h times the norm
// overflows, cannot be scaled or balanced: the exponential still returns (with Phi not finite,
// for the run's range check to catch) instead of halving or balancing for ever.
TEST(MatrixExp, EntriesBeyondTheExtendedRangeEndTheComputation) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    const char* what;
    int n;
    long double a11, a12, a21, a22, h;
  };
  const Case cases[] = {
      {"first order, -inf", 1, -inf, 0, 0, 0, 0.1L},
      {"first order, h * norm overflows", 1, -1e1000L, 0, 0, 0, 1e4000L},
      {"second order, -inf in the last row", 2, 0, 1, -inf, -1, 0.1L},
      {"second order, NaN in the last row", 2, 0, 1, nan, -1, 0.1L},
      {"second order, +inf above the diagonal", 2, -1, inf, 0, -1, 0.1L},
  };
  for (const Case& c : cases) {
    TMatrix a{}, phi{}, g{}, w{};
    TVector d{};
    At(a, 1, 1) = c.a11;
    At(a, 1, 2) = c.a12;
    At(a, 2, 1) = c.a21;
    At(a, 2, 2) = c.a22;
    MatrixExpIntegral(a, c.n, phi, 20, 1e-10L, d, g, w, c.h);
    bool finite = true;
    for (int i = 1; i <= c.n; ++i)
      for (int j = 1; j <= c.n; ++j) finite = finite && std::isfinite(At(phi, i, j));
    EXPECT_FALSE(finite) << c.what;
    for (int i = 1; i <= c.n; ++i) EXPECT_EQ(At(d, i), 1.0L) << c.what << ": nothing to balance";
  }
}
