/*
 * Two delay blocks built on the dynamic block base. The unit delay latches each channel's input in
 * BeginStep. It moves the latched values into a held copy when a sample period begins (Tau = 0)
 * and shows them on the outputs once SampleDue reports the period over, so each sample appears one
 * sample time later. The dead time keeps a ring of Round(Tt/h) values that InitSimulation fills
 * with Y0. Each Simulate writes the input at the ring position, advances, and outputs K times the
 * slot it lands on, and AfterSimulation releases the ring.
 */
#include "blocks/sources_dynamic/Delay.h"

#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "model/Rounding.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// ---- unit delay --------------------------------------------------------------------------

TUnitDelay::TUnitDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "UNITDELAY", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

// One channel keeps T, Y0, SampleIsStep and ToAll on one line. Several channels put T and both
// flags on the first line and each Y0 on its own line, and ReadFromFile reads exactly this layout
// back.
void TUnitDelay::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  if (Channels() == 1) {
    file.Write(T).Write("   ").Write(Y0[1]).Write("   ");
    file.Write(static_cast<int>(SampleIsStep)).Write("   ").WriteLn(static_cast<int>(ToAll));
    return;
  }
  file.Write(T).Write("   ").Write(static_cast<int>(SampleIsStep)).Write("   ");
  file.WriteLn(static_cast<int>(ToAll));
  for (int i = 1; i <= Channels(); ++i) file.WriteLn(Y0[i]);
}

void TUnitDelay::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  // The channel count is the input count of the base record, and the output count follows it
  // whatever the record says: the generated C code passes every input and every output of the
  // block to a function that reads as many inputs as outputs, so unequal counts would make it
  // read arguments that were never passed or write a channel into an input.
  NumOutputs = NumInputs;
  if (Channels() == 1) {
    file.Read(T), file.Read(Y0[1]);
    ReadFlag(file, SampleIsStep);
    ReadOptionalFlag(file, ToAll);
    file.ReadLn();
    return;
  }
  file.Read(T);
  ReadFlag(file, SampleIsStep);
  ReadFlag(file, ToAll);
  file.ReadLn();
  for (int i = 1; i <= Channels(); ++i) file.ReadLn(Y0[i]);
}

void TUnitDelay::WriteParToDocFile(rtl::TTextWriter& file) {
  if (SampleIsStep)
    WriteDocText(file, "Abtastzeit\\~=\\~Simulationsschrittweite");
  else
    WriteDocReal(file, "Abtastzeit\\~=\\~", T);
  WriteDocText(file, "  y(t=0)\\~=");
  for (int i = 1; i <= Channels(); ++i) WriteDocReal(file, "\\~", Y0[i]);
}

// Copies the current outputs into Y0, so the next run starts where this one stopped.
void TUnitDelay::StateToInitialValues() {
  for (int i = 1; i <= Channels(); ++i) Y0[i] = Outputs[i];
}

void TUnitDelay::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  for (int i = 1; i <= Channels(); ++i)
    list.push_back("Out" + std::to_string(i) + "= " + rtl::GeneralRealText(Outputs[i]));
}

// Reads the keys Out1..OutN that StateToFile writes, passing Y0[i] as the fallback for each
// channel.
bool TUnitDelay::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  for (int i = 1; i <= Channels(); ++i)
    Outputs[i] = IniReal(ini, *this, "Out" + std::to_string(i), Y0[i]);
  return true;
}

// Only latches here: Simulate copies ULatched into UHeld just when a new sample period begins, so
// inputs between sample instants are not used.
void TUnitDelay::BeginStep() {
  for (int i = 1; i <= Channels(); ++i) ULatched[i] = GetInputValue(i, 0);
}

// With SampleIsStep, InitSimulation overwrites T with the step size, so only a chosen T needs
// SampleTimeFits.
bool TUnitDelay::CanSimulate() { return SampleIsStep || SampleTimeFits(*this, T); }

void TUnitDelay::InitSimulation() {
  for (int i = 1; i <= Channels(); ++i) Outputs[i] = Y0[i];
  Tau = 0;
  if (SampleIsStep) T = Owner()->StepSize;
}

void TUnitDelay::Simulate(long double time, long double stepSize) {
  (void)time;
  // Example with T = 3h, if SampleDue fires when Tau reaches 3h: step 1 holds u(0) and Tau becomes
  // h; step 3 brings Tau to 3h, shows u(0) and resets Tau; step 4 holds the next sample.
  if (Tau == 0)
    for (int i = 1; i <= Channels(); ++i) UHeld[i] = ULatched[i];
  Tau = Tau + stepSize;
  if (SampleDue(Tau, T, stepSize)) {
    for (int i = 1; i <= Channels(); ++i) Outputs[i] = UHeld[i];
    Tau = 0;
  }
}

// ---- dead time ---------------------------------------------------------------------------

TDeadTime::TDeadTime(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "TOTZEIT", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

// True just when Round(Tt/h) gives at least one entry: Tt = 0.5h rounds half-even to 0 and is
// false, and anything above rounds to 1 or more.
bool TDeadTime::HasDelay() { return Tt > 0.5L * Owner()->StepSize; }

void TDeadTime::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteRealItem(file, K);
  WriteRealItem(file, Tt);
  WriteRealItem(file, Y0);
  file.WriteLn(static_cast<int>(Exported));
}

void TDeadTime::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(K), file.Read(Tt), file.Read(Y0);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TDeadTime::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  Tt\\~=\\~", Tt);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
}

std::string TDeadTime::Refusal(long double h) const {
  // Negated comparisons make a NaN Tt or h fail as well. For example, Tt = 1 with h = 1e-8 needs
  // 1e8 entries and exceeds kMaxBufferLength.
  if (!(Tt >= 0)) return "Die Totzeit Tt darf nicht negativ sein.";
  if (!(h > 0) || !(Tt / h <= kMaxBufferLength)) return "Die Totzeit Tt ist zu groß für die Schrittweite.";
  return {};
}

bool TDeadTime::CanSimulate() {
  const std::string why = Refusal(Owner()->StepSize);
  return why.empty() || RefuseParameter(*this, why);
}

void TDeadTime::InitSimulation() {
  const long double h = Owner()->StepSize;
  // Example: Tt = 0.25 with h = 0.1 gives ratio 2.5, which rounds half-even to 2 entries; Tt = 1
  // with h = 0.3 gives 3.33 and 3 entries.
  const long double ratio = Tt / h;
  // A ratio the run-start check refused never gets here; the bounds keep the buffer sane
  // when a caller skips that check.
  BufferLength = (ratio >= 0 && ratio <= kMaxBufferLength) ? model::RoundHalfEven(ratio) : 0;
  Buffer.clear();
  Buffer.reserve(static_cast<size_t>(BufferLength));
  // Without a ring the output is K·u from the start, as in Simulate; with a ring it starts at Y0.
  Outputs[1] = BufferLength <= 0 ? K * GetInputValue(1, 0) : Y0;
  BufferPos = 1;
  Buffer.assign(static_cast<size_t>(BufferLength), Y0);
}

void TDeadTime::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  if (BufferLength == 0) {
    Outputs[1] = K * GetInputValue(1, 0);
    return;
  }
  // With BufferLength 3, steps 1 to 3 output K·Y0, K·Y0 and K·u1, where u1 is the U written in
  // step 1; each slot is read one step before it is overwritten.
  Buffer[static_cast<size_t>(BufferPos - 1)] = U;
  if (++BufferPos > BufferLength) BufferPos = 1;
  Outputs[1] = K * Buffer[static_cast<size_t>(BufferPos - 1)];
}

void TDeadTime::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  Buffer.clear();
  Buffer.shrink_to_fit();
}

std::unique_ptr<model::TExportPar> TDeadTime::GetExportPar(int i) {
  if (i == 1) return RealExportPar(*this, 1, "K", -1e30L, 1e30L, K);
  if (i == 2) return RealExportPar(*this, 2, "Tt", 0, 1e30L, Tt);
  return TDynamicBlock::GetExportPar(i);
}

void TDeadTime::SetExportPar(int i, const model::TExportPar& par) {
  if (i == 1) K = ExportValue(par);
  if (i == 2) Tt = ExportValue(par);
}

}  // namespace velix::blocks
