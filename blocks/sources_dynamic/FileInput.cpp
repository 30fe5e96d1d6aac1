#include "blocks/sources_dynamic/FileInput.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/RtfPieces.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

constexpr size_t kListedLines = TDataFileStream::kKeptSkippedLines;

}  // namespace

TFileInput::TFileInput(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "FILEINPUT", kTypeId, 0, 1, x, y, 72, 52, passive, parentIndex) {}

void TFileInput::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
  file.WriteLn(static_cast<int>(Interpolation));
}

void TFileInput::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  int mode = Interpolation;
  file.ReadLn(mode);
  Interpolation = static_cast<uint8_t>(mode);  // as stored: anything but hold interpolates
}

void TFileInput::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("Dateiname: ")).Write(RtfEscape(FileName));
  WriteDocText(file, Interpolation != kHold ? "  Interpolation: EIN" : "  Interpolation: AUS");
}

bool TFileInput::Resolve() {
  // The stored name stays as written; the file found for it is kept for the run.
  resolved_.clear();
  std::string name = FileName;
  if (!Owner()->FindFileInSearchPaths(name)) return false;
  resolved_ = std::move(name);
  return true;
}

bool TFileInput::CanSimulate() {
  TDataFileStream probe;
  if (Resolve() && probe.Open(resolved_)) return true;
  Owner()->MessageBox(SourceText(*this, 1224) + BlockName, SourceText(*this, 1116),
                   MB_OK | MB_ICONERROR);
  return false;
}

void TFileInput::ReportSkippedLines() {
  const size_t count = DataFile.SkippedCount();
  if (count == 0) return;
  const std::vector<int>& lines = DataFile.SkippedLines();
  std::string list;
  for (size_t i = 0; i < lines.size() && i < kListedLines; ++i)
    list += (i ? ", " : "") + std::to_string(lines[i]);
  if (count > lines.size()) list += ", ...";
  Owner()->MessageBox(
                   BlockName + ": " + std::to_string(count) +
                       " Zeilen ohne Zeit und Wert als 0 gelesen (Zeile " + list + ")",
                   SourceText(*this, 1001), MB_OK | MB_ICONWARNING);
}

void TFileInput::InitSimulation() {
  // The run check has found the file; a failure to open it now leaves the output at 0.
  if ((resolved_.empty() && !Resolve()) || !DataFile.Open(resolved_)) DataFile.SetBytes({});
  // The first two lines; a line beyond the end of the file, or one without a time and a value,
  // is the pair (0, 0).
  TDataSample first, second;
  DataFile.Next(first);
  DataFile.Next(second);
  T1 = first.Time, Y1 = first.Value;
  T2 = second.Time, Y2 = second.Value;
  AtEnd = false;
  Simulate(0, 0);
}

long double TFileInput::Interpolated(long double t) const {
  // Lines with equal or falling times give the later line's value instead of a division by 0.
  if (!(T2 > T1)) return Y2;
  return (t - T1) / (T2 - T1) * (Y2 - Y1) + Y1;
}

void TFileInput::Simulate(long double time, long double) {
  if (time < T2) {
    Outputs[1] = Interpolation == kHold ? Y1 : Interpolated(time);
    return;
  }
  while (!AtEnd && time >= T2) {
    AtEnd = DataFile.AtEnd();
    if (AtEnd) break;
    TDataSample next;
    DataFile.Next(next);
    T1 = T2;
    Y1 = Y2;
    T2 = next.Time;
    Y2 = next.Value;
  }
  if (Interpolation == kHold)
    Outputs[1] = AtEnd ? Y2 : Y1;
  else
    Outputs[1] = Interpolated(time);
}

void TFileInput::AfterSimulation() {
  ReportSkippedLines();
  DataFile.Close();
}

void TFileInput::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
