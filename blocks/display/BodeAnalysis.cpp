/*
 * Computes one frequency-response point from a finished run's sample lists. Frequency, extremes
 * and mean crossings come from three separate scans, which AnalyseBodeRun combines into gain and
 * phase. Where a stage cannot be formed it records an error code, and a later failing stage
 * overwrites an earlier code. The phase is finally unwrapped against the previous point's phase.
 */
#include "blocks/display/BodeAnalysis.h"

#include <cmath>
#include <numbers>

#include "blocks/display/OutputBlock.h"

namespace velix::display {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

bool Finite(long double x) { return std::isfinite(x); }

// The latest two rising zero crossings of u give the period.
bool FindOmega(const std::vector<long double>& t, const std::vector<long double>& u, float& omega) {
  const int64_t n = static_cast<int64_t>(u.size());
  int64_t m1 = -1, m2 = -1;
  // Scans backwards from the last sample pair for rising crossings (u[m] <= 0 < u[m+1]) and stops
  // after the second; fewer than two crossings give false. Crossings at t = 3 and t = 1 give a
  // period of 2 and w = pi.
  for (int64_t m = n - 2; m >= 0 && m2 < 0; --m) {
    if (!(u[m + 1] > 0 && u[m] <= 0)) continue;
    if (m1 < 0)
      m1 = m;
    else
      m2 = m;
  }
  if (m2 < 0) return false;
  const long double period = t[m1] - t[m2];
  if (period == 0) return false;
  const long double w = 2 * kPi / period;
  if (!Finite(w)) return false;
  // Stored as every sample of the window: a frequency beyond the single range (a step far
  // shorter than any single time) is held at the largest single.
  omega = StoredSample(w);
  return true;
}

struct TExtremes {
  bool HaveUMin = false, HaveUMax = false, HaveYMin = false, HaveYMax = false;
  long double UMin = 0, UMax = 0, YMin = 0, YMax = 0;
  bool All() const { return HaveUMin && HaveUMax && HaveYMin && HaveYMax; }
};

bool IsValley(const std::vector<long double>& s, int64_t o) {
  // A valley is strictly below its left neighbour and not above the next sample or those two away,
  // so a flat bottom counts at its first sample. o must lie in 2..n-3.
  return s[o] < s[o - 1] && s[o] <= s[o + 1] && s[o] <= s[o - 2] && s[o] <= s[o + 2];
}
bool IsPeak(const std::vector<long double>& s, int64_t o) {
  return s[o] > s[o - 1] && s[o] >= s[o + 1] && s[o] >= s[o - 2] && s[o] >= s[o + 2];
}

// Scanning backwards: the last complete valleys and peaks of the run.
TExtremes FindExtremes(const std::vector<long double>& u, const std::vector<long double>& y) {
  TExtremes e;
  const int64_t n = static_cast<int64_t>(u.size());
  // Each of the four extremes is the one nearest the run's end, found independently; the scan
  // stops once all four are known.
  for (int64_t o = n - 3; o >= 2 && !e.All(); --o) {
    if (!e.HaveUMin && IsValley(u, o)) e.HaveUMin = true, e.UMin = u[o];
    if (!e.HaveUMax && IsPeak(u, o)) e.HaveUMax = true, e.UMax = u[o];
    if (!e.HaveYMin && IsValley(y, o)) e.HaveYMin = true, e.YMin = y[o];
    if (!e.HaveYMax && IsPeak(y, o)) e.HaveYMax = true, e.YMax = y[o];
  }
  return e;
}

struct TCrossings {
  int64_t U1 = -1, U2 = -1, Y1 = -1, Y2 = -1;
};

// The first two rising mean crossings of each signal, from the second half of the run.
TCrossings FindCrossings(const std::vector<long double>& u, const std::vector<long double>& y,
                         long double uMean, long double yMean) {
  TCrossings c;
  auto note = [](int64_t& first, int64_t& second, int64_t i) {
    if (first < 0)
      first = i;
    else if (second < 0)
      second = i;
  };
  const int64_t n = static_cast<int64_t>(u.size());
  for (int64_t i = 5; i <= n - 2; ++i) {
    if (u[i + 1] >= uMean && u[i] < uMean) note(c.U1, c.U2, i);
    if (y[i + 1] >= yMean && y[i] < yMean) note(c.Y1, c.Y2, i);
    if (c.U1 >= 0 && c.U2 >= 0 && c.Y1 >= 0 && c.Y2 >= 0) {
      // A complete set whose first excitation crossing lies in the first half is discarded, and
      // the search resumes after it. When the loop ends without breaking, only the crossings found
      // since the last reset are returned.
      if (c.U1 > n / 2) break;
      c = {};
    }
  }
  return c;
}

}  // namespace

float UnwrapPhase(float phase, float previousPhase) {
  // For example, 175 becomes -185; against a previous -170 the jump is 15 and the value stays
  // -185.
  if (phase > 120) phase -= 360;
  if (previousPhase < kNoPreviousPhase && std::fabs(phase - previousPhase) > 90)
    phase += phase < previousPhase ? 360 : -360;
  return phase;
}

TBodeResult AnalyseBodeRun(const std::vector<long double>& t, const std::vector<long double>& u,
                           const std::vector<long double>& y, float previousPhase) {
  TBodeResult r;
  if (!FindOmega(t, u, r.Omega)) r.Omega = 0, r.ErrorCode = 1;
  const TExtremes e = FindExtremes(u, y);
  r.InputMin = StoredSample(e.UMin), r.InputMax = StoredSample(e.UMax);
  r.OutputMin = StoredSample(e.YMin), r.OutputMax = StoredSample(e.YMax);
  if (!e.All()) {
    // Without both extremes of both signals there are no means to measure the phase at.
    r.GainDB = 0, r.ErrorCode = 2;
    return r;
  }
  // Peak-to-peak ratio: a response of 0.5 over an excitation of 2 gives 0.25 and 20 log10 0.25 =
  // -12.04 dB. A zero, negative or non-finite ratio is error 2, but the phase is still measured.
  const long double ratio = (e.YMax - e.YMin) / (e.UMax - e.UMin);
  const long double gain = 20 * std::log10(ratio);
  if (!Finite(ratio) || !(ratio > 0) || !Finite(gain))
    r.GainDB = 0, r.ErrorCode = 2;
  else
    r.GainDB = StoredSample(gain);
  const long double uMean = (e.UMax + e.UMin) / 2, yMean = (e.YMax + e.YMin) / 2;
  const TCrossings c = FindCrossings(u, y, uMean, yMean);
  auto tu = [&](int64_t j) { return t[j] - u[j] / (u[j + 1] - u[j]) * (t[j + 1] - t[j]); };
  // Interpolates linearly between samples j and j+1 the time at which the response reaches its
  // mean.
  auto ty = [&](int64_t j) { return t[j] - (y[j] - yMean) / (y[j + 1] - y[j]) * (t[j + 1] - t[j]); };
  long double phase;
  // The time shift is averaged over two crossing pairs when both exist, and negated so that a
  // lagging response is negative: a shift of 0.25 at w = pi gives -45 degrees.
  if (c.U2 >= 0 && c.Y2 >= 0)
    phase = -((ty(c.Y1) - tu(c.U1)) + (ty(c.Y2) - tu(c.U2))) * r.Omega * 0.5L * 180 / kPi;
  else if (c.U1 >= 0 && c.Y1 >= 0)
    phase = -(ty(c.Y1) - tu(c.U1)) * r.Omega * 180 / kPi;
  else
    phase = NAN;
  if (!Finite(phase)) {
    r.PhaseDeg = 0, r.ErrorCode = 3;
    return r;
  }
  r.PhaseDeg = UnwrapPhase(StoredSample(phase), previousPhase);
  r.PhaseMeasured = true;
  return r;
}

}  // namespace velix::display
