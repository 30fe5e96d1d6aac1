#include "model/MatOp.h"

#include <cmath>

namespace velix::model {

void MatScaleVector(TVector& v, int n, long double s) {
  for (int i = 1; i <= n; ++i) At(v, i) = s * At(v, i);
}

int MatAdd(const TMatrix& p, const TMatrix& q, int rows, int cols, TMatrix& r) {
  const TMatrix pc = p, qc = q;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) At(r, i, j) = At(pc, i, j) + At(qc, i, j);
  return rows * cols;
}

int MatMul(const TMatrix& p, int rows, int inner, const TMatrix& q, int cols, TMatrix& r) {
  const TMatrix pc = p, qc = q;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      long double sum = 0;
      for (int k = 1; k <= inner; ++k) sum += At(pc, i, k) * At(qc, k, j);
      At(r, i, j) = sum;
    }
  return rows * cols;
}

void MatScale(TMatrix& m, int rows, int cols, long double s) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) At(m, i, j) = s * At(m, i, j);
}

long double VecDot(const TVector& u, const TVector& v, int n) {
  long double sum = 0;
  for (int i = 1; i <= n; ++i) sum += At(u, i) * At(v, i);
  return sum;
}

void VecAdd(const TVector& u, const TVector& v, int n, TVector& w) {
  const TVector uc = u, vc = v;
  for (int i = 1; i <= n; ++i) At(w, i) = At(uc, i) + At(vc, i);
}

void MatVecMul(const TMatrix& m, const TVector& v, int n, TVector& w) {
  const TVector vc = v;
  for (int i = 1; i <= n; ++i) {
    long double sum = 0;
    for (int j = 1; j <= n; ++j) sum += At(m, i, j) * At(vc, j);
    At(w, i) = sum;
  }
}

long double MatNorm1(const TMatrix& m, int rows, int cols) {
  long double best = 0;
  for (int j = 1; j <= cols; ++j) {
    long double sum = 0;
    for (int i = 1; i <= rows; ++i) sum += std::fabs(At(m, i, j));
    if (!(best >= sum)) best = sum;
  }
  return best;
}

namespace {

// The factor f (a power of two) that brings the column sum c near the row sum r, or 1. A sum
// that is infinite or not a number leaves the row unscaled: the loops would never end on it
// (inf / 4 stays inf, and no comparison with NaN holds), and nothing can balance such a matrix.
long double BalanceFactor(long double c, long double r) {
  if (!std::isfinite(c) || !std::isfinite(r)) return 1;
  long double f = 1;
  const long double s = c + r;
  while (c < r * 0.5L && c != 0) {
    f *= 2;
    c *= 4;
  }
  // c * 4 above can overflow only when r is near the largest extended; stop there as well.
  while (!(c < r * 2) && r != 0 && std::isfinite(c)) {
    f *= 0.5L;
    c /= 4;
  }
  return (c + r) / f < s * 0.95L ? f : 1;
}

void ScaleRowAndColumn(TMatrix& a, int n, int i, long double f) {
  for (int j = 1; j <= n; ++j) At(a, i, j) *= 1 / f;
  for (int j = 1; j <= n; ++j) At(a, j, i) *= f;
}

}  // namespace

void BalanceMatrix(TMatrix& a, int n, TMatrix& b, TVector& d, int mode, int p, TMatrix& c, int q) {
  for (int i = 1; i <= n; ++i) At(d, i) = 1;
  if (n == 1) return;
  const bool withB = mode == bmInput || mode == bmBoth;
  const bool withC = mode == bmOutput || mode == bmBoth;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 1; i <= n; ++i) {
      long double r = 0, col = 0;
      for (int j = 1; j <= n; ++j)
        if (j != i) {
          r += std::fabs(At(a, i, j));
          col += std::fabs(At(a, j, i));
        }
      if (withB)
        for (int k = 1; k <= q; ++k) r += std::fabs(At(b, i, k));
      if (withC)
        for (int k = 1; k <= p; ++k) col += std::fabs(At(c, k, i));
      const long double f = BalanceFactor(col, r);
      if (f == 1) continue;
      At(d, i) = f * At(d, i);
      ScaleRowAndColumn(a, n, i, f);
      if (withB)
        for (int k = 1; k <= q; ++k) At(b, i, k) *= 1 / f;
      if (withC)
        for (int k = 1; k <= p; ++k) At(c, k, i) *= f;
      changed = true;
    }
  }
}

void UnbalanceMatrix(TMatrix& a, int n, TMatrix& b, const TVector& d, int mode, int p, TMatrix& c,
                     int q) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(a, i, j) = At(d, i) * At(a, i, j) / At(d, j);
  if (mode == bmInput || mode == bmBoth)
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= q; ++k) At(b, i, k) = At(b, i, k) * At(d, i);
  if (mode == bmOutput || mode == bmBoth)
    for (int k = 1; k <= p; ++k)
      for (int j = 1; j <= n; ++j) At(c, k, j) = At(c, k, j) / At(d, j);
}

void BalanceStateSpace(TMatrix& a, TVector& b, TVector& c, TVector& d, int mode, int n) {
  // The single input and output as an n x 1 and a 1 x n matrix; the factors are powers of two,
  // so the scaled vectors are the same as scaling them directly.
  TMatrix bm{}, cm{};
  for (int i = 1; i <= n; ++i) At(bm, i, 1) = At(b, i), At(cm, 1, i) = At(c, i);
  BalanceMatrix(a, n, bm, d, mode, 1, cm, 1);
  for (int i = 1; i <= n; ++i) At(b, i) = At(bm, i, 1), At(c, i) = At(cm, 1, i);
}

}  // namespace velix::model
