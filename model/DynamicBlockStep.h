#pragma once
// The Runge-Kutta step of a dynamic block for an order known when compiling, for the block's
// own source and for a run's step, which writes the first-order step into its loop.
#include <cassert>

#include "model/DynamicBlock.h"
#include "model/DynamicIntegration.h"

namespace velix::model {

namespace detail {

// The first-order Runge-Kutta step of RungeKuttaFixed<1>, every operation the same and in the
// same order (the stages' sums start from +0 there as here), written for the eight registers of
// the extended format: the weighted sum grows as the stages come and no stage array is kept,
// so at most one intermediate value goes to memory and back.
inline long double RungeKutta1(long double r, long double x, long double u, long double uPrev, const long double& h) {
  const long double d = u - uPrev;
  const long double u2 = u + d * 0.5L, u4 = u + d;
  const long double k1 = u - (0 + r * x);
  const long double k2 = u2 - (0 + r * (x + h * 0.5L * k1));
  long double sum = k2 * 2 + k1;
  const long double k3 = u2 - (0 + r * (x + h * 0.5L * k2));
  sum = sum + k3 * 2;
  const long double k4 = u4 - (0 + r * (x + h * k3));
  sum = sum + k4;
  return x + h * sum * kOneSixth;
}

}  // namespace detail

// The Runge-Kutta step and the output for an order known when compiling: the operations of
// RungeKuttaStepWithRatios and CanonicalOutputWithWeights, with no call and no loop left.
// Extended reals are loaded and stored by microcoded instructions that cost more than the
// arithmetic around them, so each is read once and written once.
template <int N>
inline long double TDynamicBlock::RungeKuttaAndOutput(const long double& stepSize) {
  if constexpr (N > 0) {
    const long double u = U;
    // The unset mark is a value of one form, so its bytes tell (and no constant is loaded).
    const long double uPrev = SameExtendedBits(UPrev, kUPrevUnset) ? u : UPrev;
    if constexpr (N == 1) {
      At(X, 1) = detail::RungeKutta1(ratio_[0], At(X, 1), u, uPrev, stepSize);
    } else {
      const detail::TStageInputs in{u, u + (u - uPrev) * 0.5L, u + (u - uPrev), stepSize};
      detail::RungeKuttaFixed<N>(ratio_, X, in, X);  // in place, see there
    }
  }
  CopyExtended(UPrev, U);
  // The feed-through uses the input present now, not the value latched at the step start. Its
  // weight is most often zero: then it adds a zero to the states' part, which is never -0, and
  // so changes nothing unless the input is no finite number.
  long double y = detail::CanonicalStatesOutput<N>(weight_, X);
  const long double* v = InputSourceValue(1);
  if (!noFeedThrough_ || (v != nullptr && !ZeroTimesIsZero(*v)))
    y = y + weight_[N] * (v != nullptr ? *v : 0);
  Outputs[1] = y;
  return y;
}

inline long double TDynamicBlock::StepRungeKuttaHere(const long double& stepSize) {
  if (firstOrder_ && Order == 1) {
    assert(CanonicalFormCurrent() && "coefficients changed without CalculateParameters");
    return RungeKuttaAndOutput<1>(stepSize);
  }
  return StepRungeKutta(stepSize);
}

}  // namespace velix::model
