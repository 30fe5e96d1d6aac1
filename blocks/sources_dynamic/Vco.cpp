/*
 * Implements the VCO block: storing its parameters in a text record, writing them to the
 * documentation, and running it as a sine source whose phase is integrated step by step. The calls
 * are meant to run in the order PrepareSimulation2, InitSimulation, Simulate for each step, then
 * AfterSimulation. PrepareSimulation2 saves the owner's step size and may replace it, and
 * AfterSimulation puts the saved value back. LastOmega is written by Simulate and read by the next
 * run's PrepareSimulation2, so the step control always uses the frequency that the previous run
 * ended with.
 */
#include "blocks/sources_dynamic/Vco.h"

#include <cmath>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
// Stored as a reciprocal so that the phase wrap in Simulate multiplies instead of dividing.
constexpr long double kOneByTwoPi = 1.0L / kTwoPi;

}  // namespace

TVCO::TVCO(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "VCO", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TVCO::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(BaseOmega).Write("   ").Write(Amplitude).Write("   ").Write(Offset).Write("   ");
  file.Write(static_cast<int>(Exponential)).Write("   ").Write(static_cast<int>(StepControl));
  file.Write("   ").WriteLn(StepFactor);
}

void TVCO::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  int exponential = Exponential, control = 0;
  file.Read(BaseOmega), file.Read(Amplitude), file.Read(Offset), file.Read(exponential);
  // Both switches are bytes: the low byte is kept as stored, so a record saves as it was read;
  // any value but 0 is on.
  Exponential = static_cast<uint8_t>(exponential & 0xFF);
  // Defaults for records that end after the exponential switch. They are set before the optional
  // read, so a short record never keeps values from an earlier read.
  StepControl = 0;
  StepFactor = 0.02L;
  // The step factor is read only when a step-control value is present, and then only if the line
  // does not end after it.
  if (ReadOptionalInt(file, control)) {
    StepControl = static_cast<uint8_t>(control & 0xFF);
    if (!file.SeekEoln()) file.Read(StepFactor);
  }
  // Consumes the rest of the record's line, so the next record starts on a fresh line.
  file.ReadLn();
}

void TVCO::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "Grundfrequenz\\~=\\~", BaseOmega);
  WriteDocReal(file, "  Amplitude\\~=\\~", Amplitude);
  WriteDocReal(file, "  Offset\\~=\\~", Offset);
  WriteDocText(file, Exponential ? "  exponentielle\\~Betriebsart" : "  lineare\\~Betriebsart");
  WriteDocText(file, "  Schrittweitensteuerung \\~=\\~" + std::to_string(StepControl));
  WriteDocReal(file, "  w-Faktor \\~=\\~", StepFactor);
}

void TVCO::PrepareSimulation2() {
  SavedStepSize = Owner()->StepSize;
  // Only a positive frequency from a previous run replaces the step size: a fresh block (LastOmega
  // -1) keeps the configured one. With StepFactor 0.02 and LastOmega 10 the step becomes 0.002.
  if (StepControl && LastOmega > 0) Owner()->StepSize = StepFactor / LastOmega;
}

void TVCO::InitSimulation() {
  PhaseAngle = 0;
  // Matches what Simulate gives at phase 0: sin(0) times Amplitude plus Offset is Offset.
  Outputs[1] = Offset;
}

void TVCO::Simulate(long double, long double stepSize) {
  const long double u = GetInputValue(1, 1.0L);
  // With input 2 and BaseOmega 1, the exponential mode gives 10^2 = 100 and the linear mode gives
  // 2.
  const long double omega = Exponential ? std::pow(10.0L, u) * BaseOmega : u * BaseOmega;
  LastOmega = omega;
  long double phi = PhaseAngle + stepSize * omega;
  // Wraps the phase into [0, 2 pi), also for negative omega. For example, phi 7 gives floor(1.11)
  // = 1, so the phase becomes 0.717. Phi -1 gives floor(-0.16) = -1, so it becomes 5.283.
  phi -= std::floor(phi * kOneByTwoPi) * kTwoPi;
  PhaseAngle = phi;
  Outputs[1] = std::sin(phi) * Amplitude + Offset;
}

// Undoes PrepareSimulation2, so the controlled step size does not outlast the run.
void TVCO::AfterSimulation() { Owner()->StepSize = SavedStepSize; }

void TVCO::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
