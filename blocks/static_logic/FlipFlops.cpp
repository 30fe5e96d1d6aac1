/*
 * Implements the shared flip-flop base and its RS, D and JK variants, with output 1 serving as
 * both the stored state and the output. Each Simulate first calls LatchForStep, which copies the
 * present inputs into LatchedInputs only when run-time emulation is off; with emulation on, the
 * BeginStep override fills them. Active then compares the latched values with the switching
 * threshold. The edge memories PrevS, PrevR and PrevClock are updated at the end of each step.
 * InitSimulation sets the initial level and seeds the edge memory from the present inputs only
 * when emulation is off.
 */
#include "blocks/static_logic/FlipFlops.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

// ---- shared ------------------------------------------------------------------------------

TFlipFlop::TFlipFlop(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
                     bool passive, int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, numInputs, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

// Unwired inputs latch 0; the input count (2 or 3) decides how many of the three slots are
// refreshed.
void TFlipFlop::BeginStep() {
  LatchedInputs[0] = GetInputValue(1, 0);
  if (NumInputs > 1) LatchedInputs[1] = GetInputValue(2, 0);
  if (NumInputs >= 3) LatchedInputs[2] = GetInputValue(3, 0);
}

void TFlipFlop::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// One line after the base record: initial level, triggering and emulation flag, in the order
// ReadFromFile expects them.
void TFlipFlop::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(static_cast<int>(InitialLevel)).Write("   ").Write(static_cast<int>(Triggering));
  file.Write("   ").WriteLn(RunTimeEmulation ? 1 : 0);
}

// When the third number cannot be read, RunTimeEmulation keeps its current value (true, or false
// for JK from its constructor); ReadLn then drops the rest of the line.
void TFlipFlop::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  uint8_t emulation = 0;
  ReadByte(file, InitialLevel);
  ReadByte(file, Triggering);
  if (ReadByte(file, emulation)) RunTimeEmulation = emulation != 0;
  file.ReadLn();
}

void TFlipFlop::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, std::string("Anfangspegel: ") + (InitialLevel == 1 ? "High" : "Low"));
  WriteDocText(file, std::string("  Laufzeit nachbilden: ") + (RunTimeEmulation ? "EIN" : "AUS"));
}

void TFlipFlop::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, PinLabels(), 0);
}

void TFlipFlop::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                        int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, PinLabels(), offsetX, offsetY, scale);
}

// An InitialLevel of 0 starts Low; any other byte starts High.
void TFlipFlop::StartOutput() { Outputs[1] = InitialLevel == 0 ? LowLevel(*this) : HighLevel(*this); }

void TFlipFlop::LatchForStep() {
  if (!RunTimeEmulation) BeginStep();
}

// The pin number i is 1-based, so pin 1 reads slot 0; a value exactly at the threshold is not
// active here, although HighAtStart counts it as high.
bool TFlipFlop::Active(int i) const { return LatchedInputs[i - 1] > SwitchingThreshold(*this); }

// An unwired input is never high at start.
bool TFlipFlop::HighAtStart(int i) const {
  return IsWired(*this, i) && GetInputValue(i, LowLevel(*this)) >= SwitchingThreshold(*this);
}

// ---- RS ----------------------------------------------------------------------------------

TRSFlipFlop::TRSFlipFlop(TMainForm* owner, bool passive, int32_t parentIndex)
    : TFlipFlop(owner, "RSFLIPFLOP", kTypeId, 2, passive, parentIndex) {}

void TRSFlipFlop::WriteToFile(rtl::TTextWriter& file) {
  TFlipFlop::WriteToFile(file);
  file.WriteLn(static_cast<int>(BothActiveRule));
}

void TRSFlipFlop::ReadFromFile(rtl::TTextReader& file) {
  TFlipFlop::ReadFromFile(file);
  BothActiveRule = kToggle;
  // Older records have no rule line, so the toggle rule stays and no line is consumed; a stored
  // rule outside 0..2 reaches the default case in Simulate and leaves the output unchanged.
  if (Owner()->FileVersion >= kRuleLineVersion) {
    int rule = kToggle;
    if (file.Read(rule)) BothActiveRule = rule;
    file.ReadLn();
  }
}

void TRSFlipFlop::WriteParToDocFile(rtl::TTextWriter& file) {
  TFlipFlop::WriteParToDocFile(file);
  WriteDocText(file, std::string("  Triggerung: ") + (Triggering == 0 ? "statisch" : "dynamisch"));
}

void TRSFlipFlop::InitSimulation() {
  StartOutput();
  // With emulation on, PrevS starts false, so in dynamic mode an S that is already active in the
  // first step counts as a rising edge.
  PrevS = !RunTimeEmulation && HighAtStart(1);
  PrevR = !RunTimeEmulation && HighAtStart(2);
}

void TRSFlipFlop::Simulate(long double, long double) {
  LatchForStep();
  const bool s = Active(1);
  const bool r = Active(2);
  // Dynamic mode sets only on the step where S becomes active; for latched S values 0, 1, 1, set
  // is true in the second step only.
  const bool set = Triggering == 0 ? s : s && !PrevS;
  const bool reset = Triggering == 0 ? r : r && !PrevR;
  if (set && !reset) {
    Outputs[1] = HighLevel(*this);
  } else if (reset && !set) {
    Outputs[1] = LowLevel(*this);
  } else if (set && reset) {
    switch (BothActiveRule) {
      // Toggle reads the present output against the threshold, so a High output goes Low and a Low
      // output goes High.
      case kToggle: Outputs[1] = Level(*this, !(Outputs[1] > SwitchingThreshold(*this))); break;
      case kSetDominates: Outputs[1] = HighLevel(*this); break;
      case kResetDominates: Outputs[1] = LowLevel(*this); break;
      default: break;
    }
  }
  // The raw levels are stored in both triggering modes, so the edge memory stays current even in
  // static mode.
  PrevS = s;
  PrevR = r;
}

// ---- D -----------------------------------------------------------------------------------

TDFlipFlop::TDFlipFlop(TMainForm* owner, bool passive, int32_t parentIndex)
    : TFlipFlop(owner, "DFLIPFLOP", kTypeId, 2, passive, parentIndex) {}

void TDFlipFlop::InitSimulation() {
  StartOutput();
  PrevClock = !RunTimeEmulation && HighAtStart(2);
}

void TDFlipFlop::Simulate(long double, long double) {
  LatchForStep();
  const bool c = Active(2);
  // On a rising clock edge, the output takes the level of D; between edges it holds its value.
  if (c && !PrevClock) Outputs[1] = Level(*this, Active(1));
  PrevClock = c;
}

// ---- JK ----------------------------------------------------------------------------------

TJKFlipFlop::TJKFlipFlop(TMainForm* owner, bool passive, int32_t parentIndex)
    : TFlipFlop(owner, "JKFLIPFLOP", kTypeId, 3, passive, parentIndex) {
  // JK starts with emulation off; a value read from a record can still override this.
  RunTimeEmulation = false;
}

void TJKFlipFlop::InitSimulation() {
  StartOutput();
  PrevClock = !RunTimeEmulation && HighAtStart(2);
}

void TJKFlipFlop::Simulate(long double, long double) {
  LatchForStep();
  const bool c = Active(2);
  // J and K are sampled only on the rising clock edge. J and K both active toggles the output; an
  // output below the threshold goes High. Neither active keeps the output.
  if (c && !PrevClock) {
    const bool j = Active(1);
    const bool k = Active(3);
    if (j && !k) Outputs[1] = HighLevel(*this);
    else if (k && !j) Outputs[1] = LowLevel(*this);
    else if (j && k) Outputs[1] = Level(*this, Outputs[1] < SwitchingThreshold(*this));
  }
  PrevClock = c;
}

}  // namespace velix::blocks
