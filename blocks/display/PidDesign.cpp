/*
 * Turns a recorded unit step response into controller settings. AnalyzeStepResponse cuts both
 * vectors to the shorter length, classifies the tail with PlantTypeOf (asking the caller when the
 * rule cannot decide) and derives K, Tu and, for a self-regulating plant, Tg from the tangent at
 * FindInflection's steepest point. EvaluateParameters scales a tuning-table row by those values,
 * and WriteIntoPID stores the result in a PID block and marks the model modified.
 */
#include "blocks/display/PidDesign.h"

#include <cmath>

#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"
#include "shell/MainForm.h"

namespace velix::display {

// Settled means the last five samples moved no more than the five before. Example: a tail ending
// 1.000, 1.000 has last = 0, so it is self-regulating; a ramp y = i has equal differences, (1 - 1)
// / 1 = 0 < 0.01, so it is integrating.
TPlantType PlantTypeOf(const std::vector<long double>& y) {
  const size_t n = y.size();
  if (n < 10) return TPlantType::Undecided;
  const long double last = y[n - 1] - y[n - 2];
  const bool settled = std::fabs(y[n - 1] - y[n - 6]) <= std::fabs(y[n - 5] - y[n - 10]);
  // A zero end value makes the relative change fail: not settled by this rule.
  if (settled && y[n - 1] != 0 && std::fabs(last / y[n - 1]) <= 0.001L) return TPlantType::SelfRegulating;
  // The floor keeps a flat end, where the last difference is 0, from dividing by zero.
  const long double d = std::max(1e-10L, std::fabs(last));
  if ((std::fabs(last) - std::fabs(y[n - 2] - y[n - 3])) / d < 0.01L) return TPlantType::Integrating;
  return TPlantType::Undecided;
}

// The slope at sample k - 1 is the five-point central difference over samples k - 3 to k + 1, as
// an absolute value. The scan stops at the first drop, so the first local maximum wins, and a tie
// keeps scanning. Fewer than five samples leave the loop unrun: Index 0, Time 0 and the floor
// slope.
TInflection FindInflection(const std::vector<long double>& y, long double h) {
  TInflection r;
  r.Slope = -1;
  const int n = static_cast<int>(y.size());
  for (int k = 3; k <= n - 2; ++k) {
    const long double s = std::fabs(y[k - 3] - 8 * y[k - 2] + 8 * y[k] - y[k + 1]) / (12 * h);
    if (s < r.Slope) break;
    r.Slope = s;
    r.Time = (k - 1) * h;
    r.Index = k - 1;
  }
  if (r.Slope <= 0) r.Slope = 1e-10L;
  return r;
}

TPlantAnalysis AnalyzeStepResponse(const std::vector<long double>& t, const std::vector<long double>& y,
                                   const std::function<TPlantType()>& askType) {
  TPlantAnalysis a;
  const size_t n = std::min(t.size(), y.size());
  if (n < 10) return a;
  if (y[n - 1] < 0) {
    a.MessageId = 1460;
    return a;
  }
  // The step is taken from the first two times, so the samples must be equally spaced.
  const long double h = t[1] - t[0];
  std::vector<long double> curve(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  a.Type = PlantTypeOf(curve);
  if (a.Type == TPlantType::Undecided) a.Type = askType ? askType() : TPlantType::Undecided;
  if (a.Type == TPlantType::Undecided) return a;
  const TInflection w = FindInflection(curve, h);
  if (a.Type == TPlantType::SelfRegulating) {
    a.K = (y[n - 1] + y[n - 2] + y[n - 3]) / 3;
    // Tu is where the tangent crosses zero, and Tg is the time the tangent takes to climb to K.
    // Example: slope 0.5 at t = 2 with y = 0.4 and K = 1 gives Tu = 2 - 0.8 = 1.2 and Tg = 2.
    a.Tu = w.Time - std::fabs(y[w.Index] / w.Slope);
    if (a.Tu < 0) a.Tu = 1e-10L;
    a.Tg = std::fabs(a.K / w.Slope);
  } else {
    // Here K is the final slope, and the tangent's zero crossing uses it in place of the
    // inflection slope.
    a.K = (y[n - 1] - y[n - 2]) / h;
    // A final slope of 0 makes the division fail.
    a.Tu = a.K != 0 ? w.Time - std::fabs(y[w.Index] / a.K) : 1e10L;
  }
  a.Done = true;
  return a;
}

namespace {

// One row of the tuning table: c, TN with and without compensation, TV (factors of Tu or Tg).
struct TRow {
  long double C;
  long double TNFactor;
  bool TNOfTg;  // TN is a factor of Tg (with compensation) or 100000 (without), not of Tu
  long double TVFactor;
};

// [overshoot][disturbance][kind]
const TRow kTable[2][2][3] = {
    // without overshoot
    {{{0.3L, 0, false, 0}, {0.34L, 1.2L, true, 0}, {0.59L, 1, true, 0.5L}},  // set point
     {{0.3L, 0, false, 0}, {0.59L, 4, false, 0}, {0.95L, 2.4L, false, 0.42L}}},  // disturbance
    // with overshoot
    {{{0.71L, 0, false, 0}, {0.59L, 1, true, 0}, {0.95L, 1.35L, true, 0.47L}},
     {{0.71L, 0, false, 0}, {0.71L, 2.3L, false, 0}, {1.2L, 2.0L, false, 0.42L}}},
};

}  // namespace

// Example: PI, no overshoot, set point, with compensation, K = 2, Tu = 1, Tg = 5 gives KR = 0.34 *
// 5 / 2 = 0.85 and TN = 1.2 * 5 = 6, while TV stays 0 with HasTV false. Kind indexes the table
// directly, so it must be one of the three enum values.
TTuning EvaluateParameters(const TTuningChoice& choice, long double k, long double tu, long double tg) {
  if (k < 1e-10L) k = 1e-10L;
  if (tu < 1e-10L) tu = 1e-10L;
  const int kind = static_cast<int>(choice.Kind);
  const TRow& row = kTable[choice.Overshoot ? 1 : 0][choice.Disturbance ? 1 : 0][kind];
  TTuning r;
  r.KR = choice.WithCompensation ? row.C * tg / (k * tu) : row.C / (k * tu);
  if (choice.Kind != TControllerKind::P) {
    r.HasTN = true;
    if (row.TNOfTg)
      r.TN = choice.WithCompensation ? row.TNFactor * tg : 100000;
    else
      r.TN = row.TNFactor * tu;
  }
  if (choice.Kind == TControllerKind::PID) {
    r.HasTV = true;
    r.TV = row.TVFactor * tu;
  }
  return r;
}

bool IsPidController(const model::TBlock& block) {
  return block.TypeId == blocks::TPID::kTypeId || block.TypeId == blocks::TAdaPID::kTypeId ||
         block.TypeId == blocks::TInduPID::kTypeId;
}

bool WriteIntoPID(model::TBlock& block, const TTuning& v, TControllerKind kind) {
  const bool i = kind != TControllerKind::P, d = kind == TControllerKind::PID;
  if (auto* pid = dynamic_cast<blocks::TPID*>(&block)) {
    pid->KR = v.KR, pid->TN = v.TN, pid->TV = v.TV;
    blocks::SwitchPidParts(*pid, pid->POn, pid->IOn, pid->DOn, true, i, d);
    // While a run is going the run copies are set too, so the current run uses the new gains.
    if (pid->Owner()->Running) pid->KRRun = v.KR, pid->TNRun = v.TN, pid->TVRun = v.TV;
    pid->CalculateParameters();
  } else if (auto* indu = dynamic_cast<blocks::TInduPID*>(&block)) {
    indu->KR = v.KR, indu->TN = v.TN, indu->TV = v.TV;
    blocks::SwitchPidParts(*indu, indu->POn, indu->IOn, indu->DOn, true, i, d);
    indu->CalculateParameters();
    if (indu->RedrawFaceplate) indu->RedrawFaceplate(true);
  } else {
    return false;
  }
  // Without this a close would lose the written values without a question.
  block.Owner()->Modified = true;
  return true;
}

}  // namespace velix::display
