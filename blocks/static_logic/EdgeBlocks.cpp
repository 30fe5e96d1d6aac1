/*
 * Edge-driven logic blocks built on TEdgeBlockBase, which gives each block one output and opens
 * the shared parameter dialog. Each block carries its previous input state or value from
 * InitSimulation into Simulate, so a step reacts only to a change between two steps. The zero
 * detector reacts to a sign change and the logic edge detector to a level edge. The monoflop
 * reacts to a rising edge by starting a High pulse of length T, and the counter reacts to rising
 * edges on its count and reset inputs. Levels and the switching threshold come from the
 * LogicSupport helpers.
 */
#include "blocks/static_logic/EdgeBlocks.h"

#include <cmath>
#include <string>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

// A null owner places the block at 0, 0. The width is always 72, and the height and the input
// count are set per type.
TEdgeBlockBase::TEdgeBlockBase(TMainForm* owner, const char* typeName, int32_t typeId,
                               int numInputs, int height, bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, numInputs, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, height, passive, parentIndex) {}

void TEdgeBlockBase::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// ---- zero-crossing detector ----------------------------------------------------------------

TZeroDetect::TZeroDetect(TMainForm* owner, bool passive, int32_t parentIndex)
    : TEdgeBlockBase(owner, "NULLDURCHGANG", kTypeId, 1, 52, passive, parentIndex) {}

void TZeroDetect::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The mode takes a line of its own, which ReadByteLine reads back.
  WriteByteLine(file, Mode);
}

void TZeroDetect::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadByteLine(file, Mode);
}

void TZeroDetect::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const texts[] = {
      "Ausgangsimpuls für Vorzeichenwechsel von positiv -> negativ",
      "Ausgangsimpuls für Vorzeichenwechsel von negativ -> positiv",
      "Ausgangsimpuls für Vorzeichenwechsel in beiden Richtungen"};
  // A stored Mode above kBoth writes no text.
  if (Mode <= kBoth) WriteDocText(file, texts[Mode]);
}

void TZeroDetect::InitSimulation() {
  // Taking the starting value here means a sign already present at the start gives no pulse on the
  // first step.
  PrevValue = GetInputValue(1, 0);
  Outputs[1] = LowLevel(*this);
}

void TZeroDetect::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // A value of exactly 0 ends a crossing but never starts one.
  const bool down = PrevValue > 0 && x <= 0;
  // Example in kPosToNeg mode with inputs 1, 0, -1: the step to 0 is a down crossing and pulses.
  // The step to -1 starts from 0, which is not above 0, so it gives no second pulse. In kNegToPos
  // mode, -1 followed by 0 pulses.
  const bool up = PrevValue < 0 && x >= 0;
  const bool pulse = (Mode == kPosToNeg && down) || (Mode == kNegToPos && up) ||
                     (Mode == kBoth && (down || up));
  // The output is High only on the step where the crossing is seen. It drops on the next step
  // unless another crossing follows.
  Outputs[1] = Level(*this, pulse);
  PrevValue = x;
}

// ---- logic edge detector -------------------------------------------------------------------

TLogChange::TLogChange(TMainForm* owner, bool passive, int32_t parentIndex)
    : TEdgeBlockBase(owner, "LOGCHANGE", kTypeId, 1, 52, passive, parentIndex) {}

TBitmap TLogChange::Symbol(bool print) const {
  static const char* const names[] = {"LOGCHANGE_BITMAP", "LOGCHANGELH_BITMAP", "LOGCHANGEHL_BITMAP"};
  // A stored Mode above kFalling gives an empty bitmap.
  return Mode <= kFalling ? SymbolBitmap(*this, print, names[Mode]) : TBitmap();
}

TBitmap TLogChange::GetSymbolBitmap() { return Symbol(false); }
TBitmap TLogChange::GetPrintSymbolBitmap() { return Symbol(true); }

void TLogChange::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // Mode and InitialLevel are written as integers on one line and read back as bytes.
  file.Write(static_cast<int>(Mode)).Write("   ").WriteLn(static_cast<int>(InitialLevel));
}

void TLogChange::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadByte(file, Mode);
  ReadByte(file, InitialLevel);
  file.ReadLn();
}

void TLogChange::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const modes[] = {"L --> H, H --> L", "L --> H", "H --> L"};
  WriteDocText(file, std::string("Betriebsart: ") + (Mode <= kFalling ? modes[Mode] : ""));
  // Only InitialLevel == 1 means High, as in InitSimulation; any other value is documented as LOW.
  WriteDocText(file, InitialLevel == 1 ? "  Anfangspegel: HIGH" : "  Anfangspegel: LOW");
}

void TLogChange::InitSimulation() {
  // An unwired input reads as High here, so PrevInput starts true whenever High is at or above the
  // threshold.
  PrevInput = GetInputValue(1, HighLevel(*this)) >= SwitchingThreshold(*this);
  // This level lasts only until the first Simulate step overwrites it.
  Outputs[1] = Level(*this, InitialLevel == 1);
}

void TLogChange::Simulate(long double, long double) {
  const long double th = SwitchingThreshold(*this);
  // Unwired inputs read as High; the edge tests include the threshold, the stored state not.
  const long double x = GetInputValue(1, HighLevel(*this));
  bool r = false;
  if ((Mode == kBothEdges || Mode == kRising) && !PrevInput && x >= th) r = true;
  if ((Mode == kBothEdges || Mode == kFalling) && !r && PrevInput && x <= th) r = true;
  // Example in rising mode with th = 2.5: inputs 0 then 5 give one pulse at the step to 5, and
  // that step also sets PrevInput, so a following 5 gives none.
  PrevInput = x > th;
  Outputs[1] = Level(*this, r);
}

// ---- monoflop ------------------------------------------------------------------------------

TMonoFlop::TMonoFlop(TMainForm* owner, bool passive, int32_t parentIndex)
    : TEdgeBlockBase(owner, "MONOFLOP", kTypeId, 1, 52, passive, parentIndex) {}

void TMonoFlop::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(T);
}

void TMonoFlop::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(T);
  file.ReadLn();
}

void TMonoFlop::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocReal(file, "T\\~=\\~", T); }

void TMonoFlop::InitSimulation() {
  const long double th = SwitchingThreshold(*this);
  // Unlike the edge detector, an unwired input counts as not High here, so an unwired monoflop
  // never fires.
  PrevInput = IsWired(*this, 1) && GetInputValue(1, LowLevel(*this)) >= th;
  Outputs[1] = LowLevel(*this);
}

void TMonoFlop::Simulate(long double, long double stepSize) {
  const long double th = SwitchingThreshold(*this);
  const bool in = IsWired(*this, 1) && GetInputValue(1, LowLevel(*this)) > th;
  // While the output is at or above th a pulse is running. New edges are ignored until it ends,
  // but PrevInput is still updated below.
  if (Outputs[1] >= th) {
    Elapsed = Elapsed + stepSize;
    // Example with T = 1 and steps of 0.5: the trigger step sets High with Elapsed 0. The next
    // steps reach 0.5 and 1.0 and stay High, and at 1.5 the output drops, so High lasts three
    // steps.
    if (Elapsed > T) Outputs[1] = LowLevel(*this);
  } else if (!PrevInput && in) {
    Elapsed = 0;
    Outputs[1] = HighLevel(*this);
  }
  PrevInput = in;
}

// ---- counter -------------------------------------------------------------------------------

TCounter::TCounter(TMainForm* owner, bool passive, int32_t parentIndex)
    : TEdgeBlockBase(owner, "ZAEHLER", kTypeId, 3, 77, passive, parentIndex) {}

void TCounter::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "CRD", 0);
}

void TCounter::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                       int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "CRD", offsetX, offsetY, scale);
}

void TCounter::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(static_cast<int>(InitialValue)).Write("   ").WriteLn(static_cast<int>(Direction));
}

void TCounter::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  int v = 0;
  // A value that fails to read leaves the field at its previous value.
  if (file.Read(v)) InitialValue = v;
  if (file.Read(v)) Direction = v;
  file.ReadLn();
}

void TCounter::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, "Anfangswert\\~=\\~" + std::to_string(InitialValue));
  const char* dir = Direction == kForwards    ? "vorwärts"
                    : Direction == kBackwards ? "rückwärts"
                    : Direction == kByInput   ? "extern gesteuert"
                                              : "";
  WriteDocText(file, std::string("  Zählrichtung: ") + dir);
}

void TCounter::InitSimulation() {
  const long double th = SwitchingThreshold(*this);
  const long double low = LowLevel(*this);
  // Taking the input states here means a count or reset input already High at the start is not an
  // edge on the first step.
  PrevCount = IsWired(*this, 1) && GetInputValue(1, low) >= th;
  PrevReset = IsWired(*this, 2) && GetInputValue(2, low) >= th;
  Outputs[1] = InitialValue;
}

void TCounter::Simulate(long double, long double) {
  const long double th = SwitchingThreshold(*this);
  const long double low = LowLevel(*this);
  const bool c = IsWired(*this, 1) && GetInputValue(1, low) > th;
  const bool r = IsWired(*this, 2) && GetInputValue(2, low) > th;
  // A reset edge wins over a count edge in the same step. That count edge is lost, because
  // PrevCount is still updated below.
  if (r && !PrevReset) {
    Outputs[1] = InitialValue;
  } else if (c && !PrevCount) {
    // An unwired input 3 reads as the low level. kBackwards, kByInput with a low input 3, and any
    // unknown Direction all count down.
    const bool up = Direction == kForwards || (Direction == kByInput && GetInputValue(3, low) > th);
    const long double next = Outputs[1] + (up ? 1 : -1);
    // Rounded to the nearest 32-bit integer; the count cannot leave that range in any run
    // of fewer than two thousand million steps, the clamp keeps the conversion defined.
    Outputs[1] = std::nearbyint(std::fmin(std::fmax(next, -2147483648.0L), 2147483647.0L));
  }
  // Both states are stored on every step, so an edge counts only on the step it first appears.
  PrevCount = c;
  PrevReset = r;
}

}  // namespace velix::blocks
