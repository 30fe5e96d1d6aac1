/*
 * Turns the input into one amplitude spectrum per completed time window and keeps the window's
 * settings in the record. InitSimulation starts the sampler with the first input value. Each
 * Simulate step feeds the input to the sampler. When a window fills, the step transforms it into
 * Frequencies and Amplitudes, redraws the view and starts the next window. Connection and source
 * changes refresh the shown source name.
 */
#include "blocks/display/FFTBlock.h"

#include "blocks/display/SinkEnvironment.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TFFT::TFFT(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "FFT", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  // By default one time window spans the model's whole end time.
  Period = owner->EndTime;
  CreateWindow("FFT", 150, 100, 350, 280, false);
}

void TFFT::UpdateSourceNames() { SourceName = GetInputSourceName(1, ""); }

void TFFT::ConnectionChanged() {
  UpdateSourceNames();
  InvalidateView();
}

model::TBlock* TFFT::SourceChanged() {
  model::TBlock* result = TBlock::SourceChanged();
  UpdateSourceNames();
  InvalidateView();
  return result;
}

void TFFT::GetParameter() {
  // The parameters cannot be edited while a run is going.
  if (Owner()->Running) return;
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
  InvalidateView();
}

void TFFT::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // Three record lines; ReadFromFile reads them back in exactly this order, so both must change
  // together.
  file.Write(Period).Write("   ").Write(PointCount).WriteLn();
  file.Write(static_cast<int>(AutoFreq)).Write("   ").Write(static_cast<long double>(FreqMax)).WriteLn();
  file.Write(static_cast<int>(LineWidth)).Write("   ").Write(static_cast<int>(Grid)).Write("   ");
  WriteWindowGroup(file, true);
  file.WriteLn();
}


void TFFT::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Period = ReadRecordReal(file, *this, "Zeitfenster");
  // The count is checked before it is stored, so a bad record leaves PointCount as it was.
  const int32_t n = ReadRecordInt(file, *this, "Stützpunkte");
  // The transform needs a power of two that fits the sample arrays.
  if (!SpectrumPointCountValid(n))
    throw model::ERecordError("Block \"" + BlockName + "\": Stützpunktzahl " + std::to_string(n) +
                              " ist keine Zweierpotenz von 2 bis 1024");
  PointCount = n;
  file.ReadLn();
  AutoFreq = ReadRecordLowByte(file, *this, "Frequenzachse");
  FreqMax = ReadRecordSingle(file, *this, "Frequenzachse");
  file.ReadLn();
  LineWidth = ReadRecordLowByte(file, *this, "Liniendicke");
  Grid = ReadRecordLowByte(file, *this, "Raster");
  ReadWindowGroup(file, true);
  file.ReadLn();
}

void TFFT::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TFFT::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "T\\~=\\~" + rtl::GeneralRealText(Period));
  WriteRtfText(file, "  Stützpunkte: " + std::to_string(PointCount));
  // Any value other than 1 shows the fixed upper limit FreqMax.
  if (AutoFreq == 1)
    WriteRtfText(file, "  Frequenzachse: automatisch");
  else
    WriteRtfText(file, "  Frequenzachse bis w\\~=\\~" + rtl::GeneralRealText(FreqMax));
}

void TFFT::InitSimulation() {
  UpdateSourceNames();
  Sampler.Start(GetInputValue(1, 0));
  Frequencies.fill(0);
  Amplitudes.fill(0);
  InvalidateView();
  // The window keeps drawing as many lines as the run started with.
  ShownPointCount = PointCount;
}

void TFFT::Simulate(long double, long double stepSize) {
  const long double u = GetInputValue(1, 0);
  // Step is true only once the window holds all PointCount samples; until then this step does
  // nothing more.
  if (!Sampler.Step(stepSize, u, PointCount, Period)) return;
  ComputeSpectrum(Sampler.Samples.data(), PointCount, Period, Frequencies.data(), Amplitudes.data());
  if (View()) View()->StepDone();
  RepaintView();
  // This step's input becomes sample 1 of the next window, so consecutive windows share their
  // boundary instant.
  Sampler.Start(u);
}

}  // namespace velix::display
