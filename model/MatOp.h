#pragma once
// Matrix and vector primitives on fixed 8 x 8 arrays of extended reals, and the diagonal
// balancing that keeps the matrix exponential well conditioned. Nothing here allocates.
#include <array>

namespace velix::model {

constexpr int kMaxOrder = 8;

// Row i, column j (both 1-based) at (i - 1) * 8 + (j - 1). Routines use the leading part
// given by their size arguments and leave the rest untouched.
using TMatrix = std::array<long double, kMaxOrder * kMaxOrder>;
// Elements 1..8 at index 0..7.
using TVector = std::array<long double, kMaxOrder>;

inline long double& At(TMatrix& m, int i, int j) { return m[(i - 1) * kMaxOrder + (j - 1)]; }
inline long double At(const TMatrix& m, int i, int j) { return m[(i - 1) * kMaxOrder + (j - 1)]; }
inline long double& At(TVector& v, int i) { return v[i - 1]; }
inline long double At(const TVector& v, int i) { return v[i - 1]; }

// Which of the input (B) and output (C) matrices take part in balancing.
enum TBalanceMode : int { bmMatrixOnly = 0, bmInput = 1, bmOutput = 2, bmBoth = 3 };

void MatScaleVector(TVector& v, int n, long double s);
// The three routines below work on copies, so the result may alias an input.
int MatAdd(const TMatrix& p, const TMatrix& q, int rows, int cols, TMatrix& r);
int MatMul(const TMatrix& p, int rows, int inner, const TMatrix& q, int cols, TMatrix& r);
void MatScale(TMatrix& m, int rows, int cols, long double s);
long double VecDot(const TVector& u, const TVector& v, int n);
void VecAdd(const TVector& u, const TVector& v, int n, TVector& w);
void MatVecMul(const TMatrix& m, const TVector& v, int n, TVector& w);
long double MatNorm1(const TMatrix& m, int rows, int cols);

// A := D^-1 A D with D a diagonal of powers of two (radix-2 Parlett-Reinsch scaling,
// no permutations). B is n x q, C is p x n; they take part by mode.
void BalanceMatrix(TMatrix& a, int n, TMatrix& b, TVector& d, int mode, int p, TMatrix& c, int q);
// The inverse of BalanceMatrix with the same D.
void UnbalanceMatrix(TMatrix& a, int n, TMatrix& b, const TVector& d, int mode, int p, TMatrix& c,
                     int q);
// BalanceMatrix with an input vector b and an output vector c.
void BalanceStateSpace(TMatrix& a, TVector& b, TVector& c, TVector& d, int mode, int n);

}  // namespace velix::model
