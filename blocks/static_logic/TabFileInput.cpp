#include "blocks/static_logic/TabFileInput.h"

#include <cmath>
#include <filesystem>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/DataSupport.h"
#include "foundation/FileClaims.h"
#include "foundation/RtfPieces.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TTabFileInput::TTabFileInput(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "TABFILEINPUT", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TTabFileInput::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TTabFileInput::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
  file.Write(SepMode).Write("   ").Write(FirstLine).Write("   ").WriteLn(TimeColumn);
  file.WriteLn(rtl::Cp1252ToUtf8(std::string(1, SepChar)));
}

void TTabFileInput::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  int mode = SepMode, first = FirstLine, column = TimeColumn;
  file.Read(mode), file.Read(first), file.ReadLn(column);
  SepMode = mode, FirstLine = first, TimeColumn = column;
  // One character; an empty line keeps the default.
  const std::string sep = rtl::Utf8ToCp1252(file.ReadLn());
  if (!sep.empty()) SepChar = sep[0];
}

void TTabFileInput::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("Dateiname: ")).Write(RtfEscape(FileName));
}

std::string TTabFileInput::Separator() const {
  if (SepMode == kSemicolon) return ";";
  if (SepMode == kOwnChar) return rtl::Cp1252ToUtf8(std::string(1, SepChar));
  return "\t";
}

bool TTabFileInput::CanSimulate() {
  resolved_ = ResolveDataFile(*this, FileName);
  rtl::TTextReader probe;
  std::error_code error;  // a folder of that name opens, but is no table
  if (resolved_.empty() || !std::filesystem::is_regular_file(resolved_, error) || !probe.Open(resolved_))
    return RefuseWithNameAfter(*this, 1224, 1116);
  // The table is read at the run's start, after the outputs and the message log have begun to
  // write: a writer of this run on it would leave it cut short.
  const TClaimResult note = Owner()->FileClaims.NoteReader(BlockWriterName(BlockName), resolved_);
  if (note) return true;
  Owner()->MessageBox(ClaimRefusalText(BlockName, "Eingabedatei", resolved_, note), SourceText(*this, 1116),
                      MB_OK | MB_ICONERROR);
  return false;
}

void TTabFileInput::ReportUnreadable(const std::string& name) const {
  Owner()->MessageBox("E/A-Fehler: Datei \"" + name + "\" kann nicht gelesen werden", "RT-VELIX",
                      MB_OK | MB_ICONERROR);
}

bool TTabFileInput::ReadTable() {
  const TMainForm& form = *Owner();
  resolved_ = ResolveDataFile(*this, FileName);
  TTableText text;
  Columns.Clear();
  if (resolved_.empty()) return false;
  if (!LoadTableText(resolved_, text)) {
    ReportUnreadable(resolved_);
    return false;
  }
  TTableLayout layout;
  layout.Separator = Separator();
  layout.FirstLine = FirstLine;
  layout.TimeColumn = TimeColumn;
  layout.Today = form.CurrentDayNumber ? form.CurrentDayNumber() : static_cast<int32_t>(std::floor(rtl::Date()));
  if (!blocks::ReadTable(text.Lines, layout, Columns)) {
    Owner()->MsgBox(1007, 1100, MB_ICONERROR);
    return false;
  }
  int32_t n = Columns.Count() - 1;
  if (n > kMaxDataColumns) n = kMaxDataColumns;
  if (n < 0) n = 0;
  if (LastConnectedOutput() > n) {
    Owner()->MsgBox(1420, 1100, MB_ICONERROR);
    return false;
  }
  if (n != NumOutputs) {
    NumOutputs = static_cast<uint8_t>(n);
    UpdateSize();
  }
  return true;
}

void TTabFileInput::InitSimulation() {
  ReadTable();
  TBlock::InitSimulation();
}

void TTabFileInput::Simulate(long double time, long double) {
  if (Columns.Count() == 0) return;
  if (TimeColumn < 1 || TimeColumn > Columns.Count()) return;
  const int32_t c = TimeColumn - 1;
  const TDoubleList& t = Columns.GetColumn(c);
  const int32_t rows = t.Count();
  if (rows == 0) return;
  int32_t b;
  if (time <= t.GetValue(0))
    b = 0;
  else if (time > t.GetValue(rows - 1))
    b = rows - 2;
  else
    b = t.FindRow(static_cast<double>(time));
  // After the time of a single row the segment would start one row before the table: there
  // is no value to take, and the outputs stay as they are.
  if (b < 0) return;
  // The segment's time span in the table's 64-bit reals; the rest in 80-bit reals.
  const bool segment = b + 1 < rows;
  const double span = segment ? t.GetValue(b + 1) - t.GetValue(b) : 0.0;
  int out = 1;
  for (int32_t k = 0; k < Columns.Count() && out <= kMaxDataColumns; ++k) {
    if (k == c) continue;
    const TDoubleList& v = Columns.GetColumn(k);
    const long double vb = v.GetValue(b);
    if (segment && span != 0) {
      const long double vn = v.GetValue(b + 1);
      Outputs[out] = (time - t.GetValue(b)) / span * (vn - vb) + vb;
    } else {
      Outputs[out] = vb;
    }
    ++out;
  }
}

}  // namespace velix::blocks
