#pragma once
// One integration step of a transfer function in controllable canonical form:
//   x_i' = x_(i+1) (i < n),  x_n' = u - sum a_(i-1)/a_n x_i,
//   y = sum (b_(i-1)/a_n - b_n a_(i-1)/a_n^2) x_i + b_n/a_n v.
// The dynamic block base calls these once per step; they allocate nothing.
#include "model/Simul.h"

namespace velix::model {

// Integration methods of a run.
enum TIntegrationMethod : int { imEuler = 0, imRungeKutta = 1, imMatrixExp = 2 };

// The "unset" mark of the previous Runge-Kutta input.
constexpr long double kUPrevUnset = 1.7e38L;

// x* by explicit Euler with input u.
void EulerStep(int n, const TCoeffs& a, const TVector& x, long double u, long double h,
               TVector& xNew);

// x* by classic fourth-order Runge-Kutta with the input extrapolated linearly from uPrev
// (u at mid-step for stages 2 and 3, at the step end for stage 4). uPrev equal to
// kUPrevUnset is taken as u.
void RungeKuttaStep(int n, const TCoeffs& a, const TVector& x, long double u, long double uPrev,
                    long double h, TVector& xNew);

// ratio[i - 1] = a_(i-1)/a_n for i = 1..n: the quotients every Runge-Kutta stage uses.
void CanonicalRatios(int n, const TCoeffs& a, TCoeffs& ratio);

// RungeKuttaStep with the quotients formed beforehand; the same result bit for bit.
void RungeKuttaStepWithRatios(int n, const TCoeffs& ratio, const TVector& x, long double u,
                              long double uPrev, long double h, TVector& xNew);

// x* = Phi x + H u.
void MatrixExpStep(int n, const TMatrix& phi, const TVector& hv, const TVector& x, long double u,
                   TVector& xNew);

// Output of the canonical form for state x and the input v present now.
long double CanonicalOutput(int n, const TCoeffs& a, const TCoeffs& b, const TVector& x,
                            long double v);

// The output's weights: c[i - 1] for x_i (i = 1..n) and c[n] for the feed-through.
void CanonicalOutputWeights(int n, const TCoeffs& a, const TCoeffs& b, TCoeffs& c);

// CanonicalOutput with the weights formed beforehand; the same result bit for bit.
long double CanonicalOutputWithWeights(int n, const TCoeffs& c, const TVector& x, long double v);

}  // namespace velix::model
