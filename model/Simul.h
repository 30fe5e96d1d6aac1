#pragma once
// Transfer function to state space, the exact zero-order-hold discretisation by the
// matrix exponential and its integral, and one discrete step of the result.
#include "model/MatOp.h"

namespace velix::model {

// Coefficient of s^i at index i, i = 0..8.
using TCoeffs = std::array<long double, kMaxOrder + 1>;

// Controllable canonical form of (b0 + ... + bm s^m) / (a0 + ... + an s^n); a[n] must not be 0.
void TransferFunctionToStateSpace(int n, int m, TCoeffs a, TCoeffs b, TMatrix& ac, TVector& bv,
                                  TVector& c, long double& d);

// Phi := e^(A h), W := integral of e^(A t) over [0, h], by balancing, scaling and squaring.
// A is balanced in place and restored. The series of the integral on the scaled step s runs
// until its error estimate (the remainder's bound times s) falls below the absolute tolerance
// tol, at most maxTerms + 1 terms.
void MatrixExpIntegral(TMatrix& a, int n, TMatrix& phi, int maxTerms, long double tol, TVector& d,
                       TMatrix& g, TMatrix& w, long double h);

// MatrixExpIntegral, then Hv := W bv.
void DiscretiseStateSpace(TMatrix& a, TMatrix& phi, const TVector& bv, TVector& d, TMatrix& g,
                          TMatrix& w, int maxTerms, long double tol, int n, long double h,
                          TVector& hv);

// x := Phi x + Hv u; y := c . x + d u.
void DiscreteStep(const TMatrix& phi, const TVector& hv, const TVector& c, int n, long double d,
                  long double u, TVector& x, long double& y);

}  // namespace velix::model
