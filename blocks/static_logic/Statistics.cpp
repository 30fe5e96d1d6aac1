/*
 * Implements the statistics, extreme-value and max/min blocks. Statistics and extreme value share
 * a signal input and a reset input whose pin labels are drawn on screen and on export. The
 * statistics block keeps Sum, SumSq and Count. Whole-run modes add every step; window modes keep
 * the last window_ samples in Samples as a ring and subtract each sample that leaves it.
 * InitSimulation fixes the window length from the present step size and takes the first sample, so
 * it must run before Simulate; a rising reset edge clears the sums before the step's sample is
 * added.
 */
#include "blocks/static_logic/Statistics.h"

#include <algorithm>
#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/StaticSupport.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

int ReadMode(rtl::TTextReader& file) {
  int mode = 0;
  file.Read(mode);
  return mode;
}

}  // namespace

// ---- signal and reset inputs -----------------------------------------------------------------------

TSignalResetBlock::TSignalResetBlock(TMainForm* owner, const char* typeName, int32_t typeId, int x, int y,
                                     bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, 2, 1, x, y, 72, 52, passive, parentIndex) {}

void TSignalResetBlock::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "ER", 0);
}

void TSignalResetBlock::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                                int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "ER", offsetX, offsetY, scale);
}

// ---- statistics ----------------------------------------------------------------------------------

TStatistics::TStatistics(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TSignalResetBlock(owner, "STATISTIK", kTypeId, x, y, passive, parentIndex) {}

bool TStatistics::IsWindowMode(uint8_t mode) {
  // These modes use the sample ring; CanSimulate checks the window only for them.
  return mode == kMovingMean || mode == kMovingStdDev || mode == kMovingSum ||
         mode == kMovingSumSq || mode == kMovingRms;
}

int64_t TStatistics::WindowLength() const {
  // The window in whole steps: TimeWindow = 1 with StepSize = 0.01 gives 100. A negative result
  // gives 0; a huge result gives INT64_MAX.
  const long double n = std::nearbyint(TimeWindow / Owner()->StepSize);
  if (!(n < 9.0e18L)) return INT64_MAX;  // NaN included
  return n < 0 ? 0 : static_cast<int64_t>(n);
}

std::string TStatistics::WindowTooLongText() {
  return "Das Zeitfenster umfasst mehr als " + std::to_string(kMaxWindowSamples) + " Schritte.";
}

int64_t TStatistics::HeldSamples() const {
  const int64_t window = WindowLength();
  if (Owner()->Endless) return window;
  // A finite run never holds more than its own steps plus two. Example: EndTime 1, StepSize 0.01
  // and a window of 500 give 102 held samples.
  const long double steps = Owner()->EndTime / Owner()->StepSize + 2;
  if (!(steps < 9.0e18L)) return window;  // NaN included
  return steps < window ? static_cast<int64_t>(steps) : window;
}

void TStatistics::GetParameter() {
  // Parameters cannot be changed during a run; the request only beeps.
  if (Owner()->Running) {
    Owner()->Beep();
    return;
  }
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TStatistics::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(static_cast<int>(Mode)).Write("   ");
  file.WriteLn(TimeWindow);
}

void TStatistics::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // Only the low byte of the stored mode is kept.
  Mode = static_cast<uint8_t>(ReadMode(file) & 0xFF);
  file.Read(TimeWindow);
  file.ReadLn();
}

void TStatistics::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const kNames[] = {"Mittelwert",
                                       "Mittelwert des Betrages",
                                       "Standardabweichung",
                                       "Gleitender Mittelwert",
                                       "Gleitende Standardabweichung",
                                       "Gleitende Summe",
                                       "Gleitender Summe der Quadrate",
                                       "Stichprobenzähler",
                                       "Effektivwert",
                                       "Gleitender Effektivwert"};
  // A mode of 10 or more is documented with an empty name.
  WriteDocText(file, std::string("Kenngröße: ") + (Mode < 10 ? kNames[Mode] : ""));
  if (IsWindowMode(Mode)) WriteDocReal(file, "  Zeitfenster: ", TimeWindow);
}

bool TStatistics::CanSimulate() {
  if (!IsWindowMode(Mode)) return true;
  // The negated test also refuses a NaN window. A window needs at least two steps: StepSize 0.01
  // needs TimeWindow of at least 0.02.
  if (!(TimeWindow >= 2 * Owner()->StepSize)) {
    Owner()->MessageBox(BlockName + ": " + NumberedText(1538), NumberedText(1116),
                        MB_OK | MB_ICONERROR);
    return false;
  }
  // The window's samples are kept in memory; a run shorter than the window never fills it.
  if (HeldSamples() > kMaxWindowSamples)
    return RefuseParameter(*this, WindowTooLongText());
  return true;
}

void TStatistics::Reset() {
  Sum = 0;
  SumSq = 0;
  Count = 0;
  RingIndex = 0;
  Samples.clear();  // keeps its storage: the window is filled again without allocating
}

void TStatistics::InitSimulation() {
  Reset();
  // The previous reset value is seeded from the present input, so the first Simulate finds no edge
  // unless the input changes.
  PrevReset = GetInputValue(2, Owner()->LogicHigh);
  window_ = WindowLength();
  // The reservation is capped at 2^20 samples even when the window is longer; further samples grow
  // the vector.
  if (IsWindowMode(Mode)) Samples.reserve(static_cast<size_t>(std::min<int64_t>(HeldSamples(), 1 << 20)));
  // The sample at time 0 is taken here, so Count starts at 1.
  Simulate(0, 0);
}

void TStatistics::WindowStep(long double x) {
  // kMovingRms adds squares into SumSq, kMovingSumSq adds squares into Sum (its output), and
  // kMovingStdDev adds values into Sum and squares into SumSq.
  const bool squared = Mode == kMovingSumSq || Mode == kMovingRms;
  auto add = [this, squared](long double v, long double sign) {
    if (Mode == kMovingRms) {
      SumSq += sign * v * v;
    } else {
      Sum += sign * (squared ? v * v : v);
      if (Mode == kMovingStdDev) SumSq += sign * v * v;
    }
  };
  // The ring fills by push_back until Count reaches window_. After that RingIndex runs 1..Count
  // and points at the oldest sample. Example with a window of 3: after a, b, c, the sample d
  // replaces a at index 0 and then e replaces b.
  if (Count < window_) {
    ++Count;
    Samples.push_back(x);
  } else {
    if (++RingIndex > Count) RingIndex = 1;
    add(Samples[RingIndex - 1], -1);
    Samples[RingIndex - 1] = x;
  }
  add(x, 1);
}

void TStatistics::OutputRoot(long double radicand) {
  // A negative radicand, which round-off can give for a variance near 0, or a NaN leaves the
  // output at its previous value.
  if (radicand >= 0) Outputs[1] = std::sqrt(radicand);
}

void TStatistics::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  const long double r = GetInputValue(2, Owner()->LogicHigh);
  const long double threshold = Owner()->LogicThreshold;
  // The edge is previous value at or below the threshold and present value at or above it. The
  // reset comes before this step's sample, so a mean right after a reset equals x.
  if (PrevReset <= threshold && r >= threshold) Reset();
  PrevReset = r;
  switch (Mode) {
    case kMean: ++Count; Sum += x; Outputs[1] = Sum / Count; break;
    case kMeanAbs: ++Count; Sum += std::fabs(x); Outputs[1] = Sum / Count; break;
    case kStdDev:
      ++Count;
      Sum += x;
      SumSq += x * x;
      // Population variance (SumSq - Sum²/n)/n: the samples 1 and 3 give (10 - 16/2)/2 = 1, so the
      // output is 1.
      OutputRoot((SumSq - Sum * Sum / Count) / Count);
      break;
    case kMovingMean: WindowStep(x); Outputs[1] = Sum / Count; break;
    case kMovingStdDev: WindowStep(x); OutputRoot((SumSq - Sum * Sum / Count) / Count); break;
    case kMovingSum:
    case kMovingSumSq: WindowStep(x); Outputs[1] = Sum; break;
    // The count includes the sample taken at run start.
    case kCounter: ++Count; Outputs[1] = Count; break;
    case kRms: ++Count; SumSq += x * x; OutputRoot(SumSq / Count); break;
    case kMovingRms: WindowStep(x); OutputRoot(SumSq / Count); break;
    // An unknown mode leaves the output unchanged.
    default: break;
  }
}

// ---- extreme value -------------------------------------------------------------------------------

TExtrValue::TExtrValue(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TSignalResetBlock(owner, "EXTREMWERT", kTypeId, x, y, passive, parentIndex) {}

long double TExtrValue::StartValue() const {
  switch (Mode) {
    case kMin:
    // The extreme start values let the first sample replace them at once; kMaxAbs starts from 0,
    // since no absolute value is below it.
    case kMinAbs: return 1.7e38L;
    case kMax: return -1.7e38L;
    default: return 0;
  }
}

void TExtrValue::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TExtrValue::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(static_cast<int>(Mode));
}

void TExtrValue::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Mode = static_cast<uint8_t>(ReadMode(file) & 0xFF);
  file.ReadLn();
}

void TExtrValue::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const kNames[] = {"Minimum", "Maximum", "Minimum des Absolutwerts",
                                       "Maximum des Absolutwerts"};
  WriteDocText(file, std::string("Mode: ") + (Mode < 4 ? kNames[Mode] : ""));
}

void TExtrValue::InitSimulation() {
  // The start value is set here; the Simulate call then takes the sample at time 0, with ResetHigh
  // false so that a reset input already high at start reloads the same value.
  Outputs[1] = StartValue();
  ResetHigh = false;
  Simulate(0, 0);
}

void TExtrValue::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  const long double r = GetInputValue(2, 0);
  const long double threshold = Owner()->LogicThreshold;
  // A reset needs r strictly above the threshold after a step at or below it, and an unwired reset
  // reads 0. The reload comes before the comparison, so for kMax with x = 3 the output becomes 3.
  if (!ResetHigh && r > threshold) Outputs[1] = StartValue();
  long double& y = Outputs[1];
  switch (Mode) {
    case kMin: if (x < y) y = x; break;
    case kMax: if (x > y) y = x; break;
    case kMinAbs: if (std::fabs(x) < y) y = std::fabs(x); break;
    case kMaxAbs: if (std::fabs(x) > y) y = std::fabs(x); break;
    default: break;
  }
  // Stored after the step, so holding the reset high reloads only once.
  ResetHigh = r > threshold;
}

// ---- maximum / minimum ---------------------------------------------------------------------------

TMaxMin::TMaxMin(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "MAXMIN", kTypeId, 2, 1, x, y, 72, 52, passive, parentIndex) {}

void TMaxMin::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TMaxMin::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(static_cast<int>(Mode));
}

void TMaxMin::ReadFromFile(rtl::TTextReader& file) {
  // The count is the base record's (at most 50); one or no input still gives a defined output.
  TBlock::ReadFromFile(file);
  Mode = static_cast<uint8_t>(ReadMode(file) & 0xFF);
  file.ReadLn();
}

void TMaxMin::WriteParToDocFile(rtl::TTextWriter& file) {
  // Mode 0 is documented as maximum and any other value as minimum, as Simulate treats them.
  WriteDocText(file, "Eingänge: " + std::to_string(NumInputs) + "  Betriebsart: " +
                         (Mode == 0 ? "Maximum" : "Minimum"));
}

void TMaxMin::Simulate(long double, long double) {
  // A mode other than 0 or 1 (only a hand-made record holds one) takes the minimum.
  long double d = GetInputValue(1, 0);
  for (int i = 2; i <= NumInputs && i <= model::kMaxPins; ++i) {
    const long double v = GetInputValue(i, 0);
    // Example: inputs 2, 5 and -1 give 5 in mode 0 and -1 in mode 1. Each comparison is strict, so
    // the first of two equal inputs is kept.
    if (Mode == 0 ? v > d : v < d) d = v;
  }
  Outputs[1] = d;
}

}  // namespace velix::blocks
