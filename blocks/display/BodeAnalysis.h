#pragma once
// The frequency-response point of one run: angular frequency from the excitation's rising
// zero crossings, gain from the peak-to-peak values of excitation and response, phase from the
// time shift of their rising mean crossings, unwrapped against the previous point.
#include <cstdint>
#include <vector>

namespace velix::display {

inline constexpr float kNoPreviousPhase = 1e10f;

struct TBodeResult {
  int32_t ErrorCode = 0;  // 0 ok, 1 no frequency, 2 no gain, 3 no phase
  float Omega = 0, GainDB = 0, PhaseDeg = 0;
  // The phase was measured (and unwrapped), also in a run whose frequency or gain failed: it
  // becomes the previous phase the next point is unwrapped against.
  bool PhaseMeasured = false;
  float InputMin = 0, InputMax = 0, OutputMin = 0, OutputMax = 0;
};

// t, u, y: the step times, excitation and response of the run (equal length).
TBodeResult AnalyseBodeRun(const std::vector<long double>& t, const std::vector<long double>& u,
                           const std::vector<long double>& y, float previousPhase);

// Moves a raw phase into the range the curve continues in: above 120 degrees it is taken as a
// lag, and a jump of more than 90 degrees from the previous point is a full turn.
float UnwrapPhase(float phase, float previousPhase);

}  // namespace velix::display
