#include "model/Simul.h"

#include <cmath>

namespace velix::model {

void TransferFunctionToStateSpace(int n, int m, TCoeffs a, TCoeffs b, TMatrix& ac, TVector& bv,
                                  TVector& c, long double& d) {
  const long double an = a[n];
  for (int k = 0; k <= m; ++k) b[k] = b[k] / an;
  for (int k = 0; k <= n; ++k) a[k] = a[k] / an;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(ac, i, j) = 0;
  for (int t = 1; t < n; ++t) At(ac, t, t + 1) = 1;
  for (int j = 1; j <= n; ++j) At(ac, n, j) = -a[j - 1];
  for (int i = 1; i <= n; ++i) At(bv, i) = 0;
  if (n >= 1) At(bv, n) = 1;
  for (int i = 1; i <= n; ++i) {
    At(c, i) = i <= m + 1 ? b[i - 1] : 0;
    if (m == n) At(c, i) = At(c, i) - b[n] * a[i - 1];
  }
  d = m == n ? b[n] : 0;
}

namespace {

void SetScaledIdentity(TMatrix& m, int n, long double s) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(m, i, j) = i == j ? s : 0;
}

}  // namespace

void MatrixExpIntegral(TMatrix& a, int n, TMatrix& phi, int maxTerms, long double tol, TVector& d,
                       TMatrix& g, TMatrix& w, long double h) {
  TMatrix unusedB{}, unusedC{};
  BalanceMatrix(a, n, unusedB, d, bmMatrixOnly, 0, unusedC, 0);

  long double s = h;
  int k = 0;
  long double v = h * MatNorm1(a, n, n);
  // An infinite norm (or a product that overflows) cannot be halved below 1: the series then
  // runs unscaled, Phi and W come out infinite or not a number, and the block's output is caught
  // by the range check of the run.
  while (v >= 1 && std::isfinite(v)) {
    v *= 0.5L;
    s *= 0.5L;
    ++k;
  }

  // Taylor series of the integral over [0, s]: G = s I + A s^2/2! + A^2 s^3/3! + ...
  // T holds the last term A^(i-1) s^i / i!; the next term is at most |T| v / (i + 1), and the
  // whole remainder at most that times (i + 2) / (i + 1) since v < 1. The estimate e is that
  // bound times s, compared with the absolute tolerance: the remainder of the integral over
  // [0, s] ends below tol / s.
  TMatrix t{};
  SetScaledIdentity(t, n, s);
  SetScaledIdentity(g, n, s);
  int i = 1;
  long double e;
  do {
    ++i;
    MatMul(a, n, n, t, n, w);
    t = w;
    MatScale(t, n, n, s / i);
    MatAdd(t, g, n, n, g);
    e = MatNorm1(t, n, n) * v * ((i + 2.0L) / (i + 1)) * s / (i + 1);
  } while (!(tol > e || i > maxTerms));

  // Doubling: integral over [0, 2s] = G + e^(A s) G = 2 G + G A G.
  for (int step = 0; step < k; ++step) {
    MatMul(a, n, n, g, n, phi);
    MatMul(g, n, n, phi, n, w);
    MatAdd(w, g, n, n, w);
    MatAdd(w, g, n, n, g);
  }

  w = g;
  MatMul(a, n, n, g, n, phi);
  for (int j = 1; j <= n; ++j) At(phi, j, j) = At(phi, j, j) + 1;

  UnbalanceMatrix(a, n, unusedB, d, bmMatrixOnly, 0, unusedC, 0);
  UnbalanceMatrix(phi, n, unusedB, d, bmMatrixOnly, 0, unusedC, 0);
  UnbalanceMatrix(w, n, unusedB, d, bmMatrixOnly, 0, unusedC, 0);
}

void DiscretiseStateSpace(TMatrix& a, TMatrix& phi, const TVector& bv, TVector& d, TMatrix& g,
                          TMatrix& w, int maxTerms, long double tol, int n, long double h,
                          TVector& hv) {
  MatrixExpIntegral(a, n, phi, maxTerms, tol, d, g, w, h);
  MatVecMul(w, bv, n, hv);
}

void DiscreteStep(const TMatrix& phi, const TVector& hv, const TVector& c, int n, long double d,
                  long double u, TVector& x, long double& y) {
  MatVecMul(phi, x, n, x);
  TVector scaled = hv;
  MatScaleVector(scaled, n, u);
  VecAdd(x, scaled, n, x);
  y = VecDot(c, x, n) + u * d;
}

}  // namespace velix::model
