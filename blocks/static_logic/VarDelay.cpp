/*
 * Implements the variable dead time. BeginStep latches the signal and delay inputs. Simulate turns
 * the latched delay into a whole number of steps, pushes the latched signal into a ring history
 * and outputs K times an older entry. When the step count changes, Resample rebuilds the history
 * at the new length. InitSimulation resets the history and AfterSimulation frees it.
 */
#include "blocks/static_logic/VarDelay.h"

#include <cmath>
#include <stdexcept>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/CalculateSimulation.h"

namespace velix::blocks {

TVarDelay::TVarDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "VARDELAY", kTypeId, 2, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TVarDelay::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "ET&t", 0);
}

void TVarDelay::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                        int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "ET&t", offsetX, offsetY, scale);
}

void TVarDelay::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TVarDelay::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  // K and y0 share one line, and ReadFromFile reads them back in the same order.
  file.Write(K).Write("   ").WriteLn(y0);
}

void TVarDelay::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(K), file.ReadLn(y0);
}

void TVarDelay::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  y(t=0)\\~=\\~", y0);
}

long double TVarDelay::Entry(int32_t k) const {
  // Before the first step the ring is empty, and any k outside 0..size-1 also gives 0.
  if (ring_.empty() || k < 0 || static_cast<size_t>(k) >= ring_.size()) return 0;
  return ring_[(head_ + static_cast<size_t>(k)) % ring_.size()];
}

void TVarDelay::BeginStep() {
  LatchedInput = GetInputValue(1, 0);
  LatchedDelay = GetInputValue(2, 0);
}

void TVarDelay::InitSimulation() {
  DelaySteps = 0;
  Outputs[1] = y0;
  ring_.clear();
  head_ = 0;
}

void TVarDelay::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  ring_.clear();
  ring_.shrink_to_fit();
}

int32_t TVarDelay::DelayStepsFor(long double h) {
  // A delay under one step is raised to one step, so c is at least 1. Example: h = 0.01 and a
  // delay of 0.034 give ratio 3.4, so 3 steps.
  if (LatchedDelay < h) LatchedDelay = h;
  const long double ratio = LatchedDelay / h;
  if (std::isnan(ratio))
    throw shell::ESimulationFault(*this, "Die Totzeit am Eingang Tt ist keine Zahl.");
  if (!(ratio <= kMaxDelaySteps + 0.5L))
    throw shell::ESimulationFault(*this, "Die Totzeit am Eingang Tt braucht mehr als 10^7 Schritte.");
  const int32_t c = static_cast<int32_t>(rtl::Round(ratio));
  return c < 1 ? 1 : c;
}

void TVarDelay::Resample(int32_t c) {
  const int32_t n = DelaySteps;
  std::vector<long double> next(static_cast<size_t>(c) + 1, 0.0L);
  if (c <= n) {
    int32_t d = 0;
    for (int32_t i = 1; i <= n; ++i) {
      // The 64-bit product avoids overflow for counts up to 1e7. Each slot takes the first old
      // entry mapped onto it: n = 4, c = 2 keeps entries 2 and 4 in slots 1 and 2.
      const int32_t e = static_cast<int32_t>(static_cast<int64_t>(i) * c / n);
      if (e > d) {
        d = e;
        next[e] = Entry(i);
      }
    }
  } else {
    int32_t d = 0;
    for (int32_t e = 1; e <= c; ++e) {
      // Stretching repeats entries: n = 2, c = 4 gives slots 1..4 the old entries 1, 1, 2, 2, and
      // slot c always receives entry n, the oldest.
      const int32_t f = static_cast<int32_t>((static_cast<int64_t>(e) * n - 1) / c);
      if (f > d) d = f;
      next[e] = Entry(d + 1);
    }
  }
  next[0] = Entry(0);
  ring_ = std::move(next);
  head_ = 0;
}

void TVarDelay::Simulate(long double, long double stepSize) {
  const int32_t c = DelayStepsFor(stepSize);
  if (DelaySteps == 0) {
    // First step: the not yet filled history holds y0.
    ring_.assign(static_cast<size_t>(c) + 1, y0);
    head_ = 0;
    ring_[0] = LatchedInput;
  } else {
    // The oldest entry drops out and the newest goes in front.
    head_ = (head_ + ring_.size() - 1) % ring_.size();
    ring_[head_] = LatchedInput;
    if (c != DelaySteps) Resample(c);
  }
  DelaySteps = c;
  // With c = 1 the output is K times the input latched this step. While the delay stays at c = 3,
  // it is K times the input latched two steps earlier.
  Outputs[1] = K * Entry(c - 1);
}

}  // namespace velix::blocks
