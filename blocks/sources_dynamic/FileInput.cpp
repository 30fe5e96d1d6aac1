#include "blocks/sources_dynamic/FileInput.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FileClaims.h"
#include "foundation/RtfPieces.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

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
  // A name that stands for a file stays as written (in the letters it was given); a file found in
  // a search folder makes the block's name that folder with the name's own file part.
  resolved_.clear();
  std::string file;
  if (!Owner()->FindFileInSearchPaths(FileName, file)) return false;
  resolved_ = std::move(file);
  return true;
}

bool TFileInput::CanSimulate() {
  TDataFileStream probe;
  if (Resolve() && probe.Open(resolved_)) {
    // The recording is read on step by step: a writer of this run on it would cut it short
    // while it plays.
    const TClaimResult note = Owner()->FileClaims.NoteReader(BlockWriterName(BlockName), resolved_);
    if (note) return true;
    Owner()->MessageBox(ClaimRefusalText(BlockName, "Eingabedatei", resolved_, note), SourceText(*this, 1116),
                        MB_OK | MB_ICONERROR);
    return false;
  }
  Owner()->MessageBox(SourceText(*this, 1224) + BlockName, SourceText(*this, 1116),
                   MB_OK | MB_ICONERROR);
  return false;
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
  // Lines without a time and a value have been read as (0, 0) without a word.
  DataFile.Close();
}

void TFileInput::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
