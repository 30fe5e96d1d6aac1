/*
 * Carries out the three delay blocks and the pulse-width modulator. Each delay step reads input 1
 * and compares it with PrevValue, the previous step's input, to find edges at the switching
 * threshold. An edge becomes a due time, the current time plus T1 or T2, and OutLevel switches
 * once the time reaches it. Finish then writes output 1 and stores the input. InitSimulation
 * copies the times into the Saved fields that AfterSimulation writes back for an exported block.
 */
#include "blocks/static_logic/Timers.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {
namespace {
constexpr long double kMaxTime = 1e30L;
}

// ---- shared ------------------------------------------------------------------------------

TDelayBase::TDelayBase(TMainForm* owner, const char* typeName, int32_t typeId, bool passive,
                       int32_t parentIndex)
    : TBlock(owner, typeName, typeId, 1, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TDelayBase::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// At the first step PrevValue is 0 from InitSimulation, so an input already above the threshold
// counts as rising only when the threshold is above 0.
bool TDelayBase::Rising(long double x) const {
  const long double t = SwitchingThreshold(*this);
  return x > t && PrevValue < t;
}

bool TDelayBase::Falling(long double x) const {
  const long double t = SwitchingThreshold(*this);
  return x < t && PrevValue > t;
}

// Must run last in a step: the edge tests of the next step compare with the PrevValue stored here.
void TDelayBase::Finish(long double x) {
  Outputs[1] = OutLevel;
  PrevValue = x;
}

void TSingleDelay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(T1).Write("  ").WriteLn(Exported ? 1 : 0);
}

void TSingleDelay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(T1);
  // Older records end after T1.
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TSingleDelay::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocReal(file, "T1\\~=\\~", T1); }

void TSingleDelay::AfterSimulation() {
  TBlock::AfterSimulation();
  if (Exported) T1 = SavedT1;
}

std::unique_ptr<model::TExportPar> TSingleDelay::GetExportPar(int) {
  return RealExportPar(*this, 1, "T1", 0, kMaxTime, T1);
}

void TSingleDelay::SetExportPar(int, const model::TExportPar& par) { T1 = ExportValue(par); }

// ---- on-delay ----------------------------------------------------------------------------

TOnDelay::TOnDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TSingleDelay(owner, "ONDELAY", kTypeId, passive, parentIndex) {}

void TOnDelay::InitSimulation() {
  SavedT1 = T1;
  SwitchTime = 0;
  PrevValue = 0;
  Pending = false;
  OutLevel = LowLevel(*this);
  TBlock::InitSimulation();
}

// Order matters. The switch-on check follows the rising edge, so T1 = 0 switches High in the
// edge's own step. The falling test comes last, so a fall in the step the delay expires leaves the
// output Low. Example: T1 = 2 and a rise at 1.0 give High at the first step with time >= 3.0; a
// fall at 2.5 cancels it.
void TOnDelay::Simulate(long double time, long double) {
  const long double x = GetInputValue(1, 0);
  if (Rising(x)) {
    SwitchTime = time + T1;
    Pending = true;
  }
  if (time >= SwitchTime && Pending) {
    OutLevel = HighLevel(*this);
    Pending = false;
  }
  if (Falling(x)) {
    OutLevel = LowLevel(*this);
    Pending = false;
  }
  Finish(x);
}

// ---- off-delay ---------------------------------------------------------------------------

TOffDelay::TOffDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TSingleDelay(owner, "OFFDELAY", kTypeId, passive, parentIndex) {}

void TOffDelay::InitSimulation() {
  SavedT1 = T1;
  SwitchTime = 0;
  PrevValue = 0;
  Pending = true;  // the step at time 0 ends Low unless it sees a rising edge
  OutLevel = LowLevel(*this);
  TBlock::InitSimulation();
}

// A fall schedules the switch-off, and a rise switches High at once and cancels it. The expiry
// check comes last, so T1 = 0 switches Low in the falling edge's own step. Example: T1 = 2 and a
// fall at 4.0 give Low from time 6.0 unless the input rises first.
void TOffDelay::Simulate(long double time, long double) {
  const long double x = GetInputValue(1, 0);
  if (Falling(x)) {
    SwitchTime = time + T1;
    Pending = true;
  }
  if (Rising(x)) {
    OutLevel = HighLevel(*this);
    Pending = false;
  }
  if (time >= SwitchTime && Pending) {
    OutLevel = LowLevel(*this);
    Pending = false;
  }
  Finish(x);
}

// ---- on/off-delay ------------------------------------------------------------------------

TOnOffDelay::TOnOffDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDelayBase(owner, "ONOFFDELAY", kTypeId, passive, parentIndex) {}

// Field order is T1, T2, TriggerMode, RetriggerMode, export flag, and ReadFromFile reads the same
// order. The documentation lists the retrigger mode first.
void TOnOffDelay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(T1).Write(" ").Write(T2).Write(" ").Write(TriggerMode ? 1 : 0).Write(" ");
  file.Write(RetriggerMode ? 1 : 0).Write(" ").WriteLn(Exported ? 1 : 0);
}

void TOnOffDelay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(T1), file.Read(T2);
  ReadFlag(file, TriggerMode);
  ReadFlag(file, RetriggerMode);
  ReadFlag(file, Exported);
  file.ReadLn();
}

void TOnOffDelay::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "T1\\~=\\~", T1);
  WriteDocReal(file, "  T2\\~=\\~", T2);
  WriteDocText(file, std::string("  Retrigger-Mode\\~=\\~") + (RetriggerMode ? "1" : "0"));
  WriteDocText(file, std::string("  Trigger-Mode\\~=\\~") + (TriggerMode ? "1" : "0"));
}

// With both pending and both times at 0, a first step without an edge switches High and then Low.
// The run therefore starts Low with OffPending cleared, which lets the first falling edge be
// taken.
void TOnOffDelay::InitSimulation() {
  SavedT1 = T1;
  SavedT2 = T2;
  OnTime = 0;
  OffTime = 0;
  PrevValue = 0;
  OnPending = true;
  OffPending = true;
  OutLevel = LowLevel(*this);
  TBlock::InitSimulation();
}

// When switch-on and switch-off fall due in the same step, the later check wins and the output
// ends Low. Example: T1 = T2 = 1, a rise at 0.5 and a fall at 1.0 give High from 1.5 and Low from
// 2.0. With TriggerMode, the fall cancels the switch-on and the output never goes High.
void TOnOffDelay::Simulate(long double time, long double) {
  const long double x = GetInputValue(1, 0);
  if (Rising(x)) {
    OnTime = time + T1;
    OnPending = true;
    if (RetriggerMode) OffPending = false;
  }
  // A falling edge while a switch-off is pending is ignored.
  if (Falling(x) && !OffPending) {
    OffTime = time + T2;
    OffPending = true;
    if (TriggerMode) OnPending = false;
  }
  if (time >= OnTime && OnPending) {
    OutLevel = HighLevel(*this);
    OnPending = false;
  }
  if (time >= OffTime && OffPending) {
    OutLevel = LowLevel(*this);
    OffPending = false;
  }
  Finish(x);
}

void TOnOffDelay::AfterSimulation() {
  TBlock::AfterSimulation();
  if (!Exported) return;
  T1 = SavedT1;
  T2 = SavedT2;
}

// Index 1 is T1 and index 2 is T2, matching the count of two given for an exported block.
std::unique_ptr<model::TExportPar> TOnOffDelay::GetExportPar(int i) {
  if (i == 1) return RealExportPar(*this, 1, "T1", 0, kMaxTime, T1);
  if (i == 2) return RealExportPar(*this, 2, "T2", 0, kMaxTime, T2);
  // Outside the list: no name and no value, but the same bounds as the two times.
  return RealExportPar(*this, i, "", 0, kMaxTime, 0);
}

void TOnOffDelay::SetExportPar(int i, const model::TExportPar& par) {
  if (i == 1) T1 = ExportValue(par);
  if (i == 2) T2 = ExportValue(par);
}

// ---- pulse-width modulator -----------------------------------------------------------------

TPWM::TPWM(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "PWM", kTypeId, 1, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TPWM::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TPWM::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(T0).Write("   ").WriteLn(x0);
}

void TPWM::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(T0), file.Read(x0);
  file.ReadLn();
}

void TPWM::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "T0\\~=\\~", T0);
  WriteDocReal(file, "   x0\\~=\\~", x0);
}

// Written as a negated comparison so that a T0 that is not a number also refuses the run.
bool TPWM::CanSimulate() {
  if (!(Owner()->StepSize <= T0)) {
    Owner()->MessageBox(BlockName + ": " + NumberedText(1100), NumberedText(1116),
                        MB_OK | MB_ICONSTOP);
    return false;
  }
  // Only x0 = 0 leaves the pulse width without a value; a negative x0 merely turns the
  // characteristic round (negative inputs give the pulses).
  if (x0 == 0)
    return RefuseParameter(*this, "Der Eingangswert x0 für max. Pulsbreite darf nicht 0 sein.");
  return true;
}

// The pulse width is proportional to the input: T0 = 1, x0 = 5 and input 2.5 give 0.5. An input
// beyond x0 keeps the output High for the whole period; zero or a negative input keeps it Low
// throughout.
void TPWM::StartPeriod() {
  Elapsed = 0;
  DutyTime = GetInputValue(1, 0) * T0 / x0;
  Outputs[1] = Level(*this, DutyTime > 0);
}

void TPWM::InitSimulation() { StartPeriod(); }

// Elapsed restarts at 0, not at the overshoot, so a period lasts the first whole number of steps
// whose sum exceeds T0. In exact arithmetic, h = 0.1 and T0 = 1 give eleven steps.
void TPWM::Simulate(long double, long double stepSize) {
  Elapsed = Elapsed + stepSize;
  if (Elapsed > T0) StartPeriod();
  else if (Elapsed > DutyTime) Outputs[1] = LowLevel(*this);
}

}  // namespace velix::blocks
