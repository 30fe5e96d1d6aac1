/*
 * Routes or holds analog values for the analog switch, the changeover switch, the multiple switch
 * and the periodic and edge-triggered sample-and-hold blocks. TAnaSwitch2 uses the protected
 * TAnaSwitch constructor, so it shares that class's drawing, parameter record and IsOn test; it
 * changes only the symbol name and what Simulate outputs. Each Simulate writes Outputs[1] from
 * numbered inputs read through GetInputValue. The two sample-and-hold blocks carry state between
 * steps, in Elapsed and PrevTrigger, and InitSimulation sets that state before the first step.
 */
#include "blocks/static_logic/Switches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

// ---- analog switch -------------------------------------------------------------------------

TAnaSwitch::TAnaSwitch(TMainForm* owner, bool passive, int32_t parentIndex)
    : TAnaSwitch(owner, "ANASWITCH", kTypeId, 2, 52, passive, parentIndex) {}

// numInputs and height separate the two-input switch from the three-input changeover switch. The
// width is always 72, and the block sits one grid pitch in from the origin, or at 0 when there is
// no owner.
TAnaSwitch::TAnaSwitch(TMainForm* owner, const char* typeName, int32_t typeId, int numInputs,
                       int height, bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, numInputs, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, height, passive, parentIndex) {}

// The choice is virtual and follows SwitchOnHigh, so the drawn symbol changes with the parameter.
// Both bitmap getters below therefore also serve TAnaSwitch2.
const char* TAnaSwitch::SymbolName() const {
  return SwitchOnHigh ? "ANASWITCHHIGH_BITMAP" : "ANASWITCHLOW_BITMAP";
}

TBitmap TAnaSwitch::GetSymbolBitmap() { return SymbolBitmap(*this, false, SymbolName()); }
TBitmap TAnaSwitch::GetPrintSymbolBitmap() { return SymbolBitmap(*this, true, SymbolName()); }

void TAnaSwitch::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  // PinLabels gives one letter per input pin: "ES" for the switch and "1S2" for the changeover
  // switch.
  if (!headerOnly) DrawInputPinLabels(canvas, PinLabels(), 0);
}

void TAnaSwitch::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                         int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, PinLabels(), offsetX, offsetY, scale);
}

void TAnaSwitch::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TAnaSwitch::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // SwitchOnHigh is stored as 1 or 0 on its own line after the base record, and ReadFromFile reads
  // it back in that order.
  file.WriteLn(SwitchOnHigh ? 1 : 0);
}

void TAnaSwitch::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  uint8_t v = 1;
  ReadByteLine(file, v);
  // Any nonzero byte reads as High.
  SwitchOnHigh = v != 0;
}

void TAnaSwitch::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, SwitchOnHigh ? "Einschaltbedingung: HIGH-Pegel" : "Einschaltbedingung: LOW-Pegel");
}

bool TAnaSwitch::IsOn() const {
  // The block is on when the level matches the setting. For example, with SwitchOnHigh false and a
  // control below the threshold, high is false, both are equal, and the signal passes.
  const bool high = GetInputValue(2, 0) >= SwitchingThreshold(*this);
  return SwitchOnHigh == high;
}

// When the switch is off, the output is 0 rather than the last value.
void TAnaSwitch::Simulate(long double, long double) { Outputs[1] = IsOn() ? GetInputValue(1, 0) : 0; }

// ---- changeover switch ---------------------------------------------------------------------

TAnaSwitch2::TAnaSwitch2(TMainForm* owner, bool passive, int32_t parentIndex)
    : TAnaSwitch(owner, "ANASWITCH2", kTypeId, 3, 77, passive, parentIndex) {}

const char* TAnaSwitch2::SymbolName() const {
  return SwitchOnHigh ? "ANASWITCH2HIGH_BITMAP" : "ANASWITCH2LOW_BITMAP";
}

void TAnaSwitch2::Simulate(long double, long double) {
  // The control is pin 2, which lies between the two signals, as the "1S2" labels show.
  Outputs[1] = IsOn() ? GetInputValue(1, 0) : GetInputValue(3, 0);
}

// ---- multiple switch -----------------------------------------------------------------------

TMultiSwitch::TMultiSwitch(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "MULTISWITCH", kTypeId, 3, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 77, passive, parentIndex) {
  UpdateSize();
}

std::string TMultiSwitch::PinLabels() const {
  // For 12 data inputs the result is "S123456789" followed by "1&0", "1&1" and "1&2".
  std::string labels = "S";
  for (int i = 1; i <= DataInputs(); ++i) {
    const std::string n = std::to_string(i);
    labels += n.size() == 1 ? n : n.substr(0, 1) + "&" + n.substr(1);
  }
  return labels;
}

void TMultiSwitch::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, PinLabels(), 0);
}

void TMultiSwitch::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                           int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, PinLabels(), offsetX, offsetY, scale);
}

void TMultiSwitch::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TMultiSwitch::Simulate(long double, long double) {
  const long double s = GetInputValue(1, 1);
  // Data input 1 is set first, so a selector outside 1..DataInputs() leaves it as the output.
  Outputs[1] = GetInputValue(2, 0);
  // A selector that is NaN or beyond the 32-bit range picks data input 1, checked before any
  // conversion to an integer.
  if (!(std::fabs(s) < 2147483647.0L)) return;
  const long k = std::lrint(s);  // halves to even under the default rounding mode
  // Data input k sits on pin k+1. With 3 data inputs (NumInputs 4), s = 2.6 gives k = 3 and pin 4.
  // Both s = 2.5 and s = 4 fall back differently: 2.5 rounds to 2, while 4 is not below NumInputs
  // and keeps data input 1.
  if (k > 0 && k < NumInputs) Outputs[1] = GetInputValue(static_cast<int>(k) + 1, 0);
}

// ---- periodic sample-and-hold --------------------------------------------------------------

TSampleHold::TSampleHold(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "AH", kTypeId, 1, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TSampleHold::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TSampleHold::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // T goes on its own line after the base record, and ReadFromFile reads it back in that order.
  file.WriteLn(T);
}

void TSampleHold::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(T);
  file.ReadLn();
}

void TSampleHold::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocReal(file, "T\\~=\\~", T); }

bool TSampleHold::CanSimulate() { return SampleTimeFits(*this, T); }

void TSampleHold::InitSimulation() {
  Elapsed = 0;
  // The output takes the input at the start of the run and holds it until the first sample is due.
  Outputs[1] = GetInputValue(1, 0);
}

void TSampleHold::Simulate(long double, long double stepSize) {
  // SampleDue decides from the accumulated time, T and the step size. A sample sets Elapsed back
  // to 0 rather than subtracting T.
  Elapsed = Elapsed + stepSize;
  if (SampleDue(Elapsed, T, stepSize)) {
    Outputs[1] = GetInputValue(1, 0);
    Elapsed = 0;
  }
}

// ---- triggered sample-and-hold -------------------------------------------------------------

TTrigSampleHold::TTrigSampleHold(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "EXTERNAH", kTypeId, 2, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TTrigSampleHold::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  // Pin 1 is labelled D for the data and pin 2 C for the trigger.
  if (!headerOnly) DrawInputPinLabels(canvas, "DC", 0);
}

void TTrigSampleHold::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                              int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "DC", offsetX, offsetY, scale);
}

void TTrigSampleHold::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TTrigSampleHold::InitSimulation() {
  // The trigger is taken from the control at the start, so a control that is already above the
  // threshold does not count as an edge. The test is strict here, unlike the switches' >=. The
  // output stays 0 until the first rising edge.
  PrevTrigger = GetInputValue(2, 0) > SwitchingThreshold(*this);
  Outputs[1] = 0;
}

void TTrigSampleHold::Simulate(long double, long double) {
  const bool c = GetInputValue(2, 0) > SwitchingThreshold(*this);
  // The block samples only on a change from not above the threshold to above it, and holds the
  // output otherwise.
  if (c && !PrevTrigger) Outputs[1] = GetInputValue(1, 0);
  PrevTrigger = c;
}

}  // namespace velix::blocks
