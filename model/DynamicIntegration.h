#pragma once
// One integration step of a transfer function in controllable canonical form:
//   x_i' = x_(i+1) (i < n),  x_n' = u - sum a_(i-1)/a_n x_i,
//   y = sum (b_(i-1)/a_n - b_n a_(i-1)/a_n^2) x_i + b_n/a_n v.
// The dynamic block base calls these once per step; they allocate nothing.
#include <string>

#include "model/Simul.h"

namespace velix::model {

// Integration methods of a run.
enum TIntegrationMethod : int { imEuler = 0, imRungeKutta = 1, imMatrixExp = 2 };

// A system file may carry any number as its method; the blocks step with these three only, so
// a run or a code generation with another one is refused with this text rather than computed
// with half-built models.
constexpr bool KnownIntegrationMethod(int method) { return method >= imEuler && method <= imMatrixExp; }
std::string UnknownIntegrationMethodText(int method);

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

// RungeKuttaStep with the quotients formed beforehand; the same result bit for bit. xNew may
// be x itself. Inline below.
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

// CanonicalOutput with the weights formed beforehand; the same result bit for bit. Inline
// below.
long double CanonicalOutputWithWeights(int n, const TCoeffs& c, const TVector& x, long double v);

// ---- inline: every dynamic block runs these in every step ----------------------------------

namespace detail {

// ratio[i - 1] = a_(i-1)/a_n, formed once per step: the stages use the very same quotients,
// so the result is bit for bit that of dividing in every stage, at a quarter of the divisions.
template <int N>
inline void Derivative(const TCoeffs& ratio, const TVector& z, long double v, TVector& k) {
  for (int i = 1; i < N; ++i) At(k, i) = At(z, i + 1);
  long double sum = 0;
  for (int i = 1; i <= N; ++i) sum += ratio[i - 1] * At(z, i);
  At(k, N) = v - sum;
}

// z := x + f k
template <int N>
inline void Shifted(const TVector& x, long double f, const TVector& k, TVector& z) {
  for (int i = 1; i <= N; ++i) At(z, i) = At(x, i) + f * At(k, i);
}

// The extended constant nearest to 1/6; multiplied, never divided.
constexpr long double kOneSixth = 1.0L / 6.0L;

// One step for the order N known when compiling, so that the loops unroll; the operations and
// their order are those of any N.
// The stage inputs (u at the start, mid-step and end) and the step size, passed together:
// extended reals go through memory one by one.
struct TStageInputs {
  long double U, U2, U4, H;
};

template <int N>
inline void RungeKuttaFixed(const TCoeffs& ratio, const TVector& x, const TStageInputs& in,
                            TVector& xNew) {
  const long double u = in.U, u2 = in.U2, u4 = in.U4, h = in.H;
  // Only elements 1..N are written and read; no need to clear the rest every step. Element i
  // of xNew is written after the last read of element i of x and of no other, so xNew may be
  // x.
  TVector k1, k2, k3, k4, z;
  Derivative<N>(ratio, x, u, k1);
  Shifted<N>(x, h * 0.5L, k1, z);
  Derivative<N>(ratio, z, u2, k2);
  Shifted<N>(x, h * 0.5L, k2, z);
  Derivative<N>(ratio, z, u2, k3);
  Shifted<N>(x, h, k3, z);
  Derivative<N>(ratio, z, u4, k4);
  for (int i = 1; i <= N; ++i)
    At(xNew, i) = At(x, i) +
                  h * (At(k2, i) * 2 + At(k1, i) + At(k3, i) * 2 + At(k4, i)) * kOneSixth;
}

// The states' part of CanonicalOutputFixed. It starts from +0, so it is never -0.
template <int N>
inline long double CanonicalStatesOutput(const TCoeffs& c, const TVector& x) {
  long double y = 0;
  for (int i = 1; i <= N; ++i) y += c[i - 1] * At(x, i);
  return y;
}

// CanonicalOutputWithWeights for the order N known when compiling.
template <int N>
inline long double CanonicalOutputFixed(const TCoeffs& c, const TVector& x, long double v) {
  return CanonicalStatesOutput<N>(c, x) + c[N] * v;
}

}  // namespace detail

inline void RungeKuttaStepWithRatios(int n, const TCoeffs& ratio, const TVector& x,
                                     long double u, long double uPrev, long double h,
                                     TVector& xNew) {
  if (n < 1) return;
  if (uPrev == kUPrevUnset) uPrev = u;
  const detail::TStageInputs in{u, u + (u - uPrev) * 0.5L, u + (u - uPrev), h};
  switch (n) {
    case 1: detail::RungeKuttaFixed<1>(ratio, x, in, xNew); break;
    case 2: detail::RungeKuttaFixed<2>(ratio, x, in, xNew); break;
    case 3: detail::RungeKuttaFixed<3>(ratio, x, in, xNew); break;
    case 4: detail::RungeKuttaFixed<4>(ratio, x, in, xNew); break;
    case 5: detail::RungeKuttaFixed<5>(ratio, x, in, xNew); break;
    case 6: detail::RungeKuttaFixed<6>(ratio, x, in, xNew); break;
    case 7: detail::RungeKuttaFixed<7>(ratio, x, in, xNew); break;
    case 8: detail::RungeKuttaFixed<8>(ratio, x, in, xNew); break;
    default: break;  // above the highest order: refused before a run
  }
}

inline long double CanonicalOutputWithWeights(int n, const TCoeffs& c, const TVector& x,
                                              long double v) {
  long double y = 0;
  for (int i = 1; i <= n; ++i) y += c[i - 1] * At(x, i);
  return y + c[n] * v;
}

}  // namespace velix::model
