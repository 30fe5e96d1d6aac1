/*
 * Writes chosen input signals as lines of a text table during a simulation. CanSimulate checks and
 * claims the resolved file name and its backup before the run; InitSimulation creates or appends
 * to the file and writes the batch lines, heading and first line; Simulate decides at each step
 * whether to write a data line, opening and closing the file for it. When the day changes under a
 * dated name, or the file has gone, Simulate repeats InitSimulation. A write failure is reported
 * once and makes AfterSimulation request an abort.
 */
#include "blocks/display/TabFileOutput.h"

#include <cmath>

#include "blocks/display/FileOutput.h"
#include "blocks/display/OutputBlock.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FileClaims.h"
#include "foundation/FileServices.h"
#include "foundation/Settings.h"
#include "foundation/RtfWriter.h"
#include "foundation/FloatText.h"
#include "model/Connection.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TTabFileOutput::TTabFileOutput(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "TABFILEOUTPUT", kTypeId, 2, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

std::string TTabFileOutput::PinLabels() const {
  std::string labels;
  for (int i = 1; i <= DataInputs(); ++i)
    labels += i < 10 ? std::to_string(i) : std::to_string(i / 10) + "&" + std::to_string(i % 10);
  return labels + "C";
}

void TTabFileOutput::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, PinLabels(), 0);
}

void TTabFileOutput::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                             int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, PinLabels(), offsetX, offsetY, scale);
}

namespace {
std::string Two(int v) { return rtl::Format("%.2d", {v}); }

void ReplaceFirst(std::string& s, const std::string& what, const std::string& by) {
  const size_t at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), by);
}

// Widths count characters: the file holds one byte per character (Windows-1252), the text here
// is UTF-8.
std::string PadTo(std::string s, size_t width) {
  size_t chars = 0;
  // Bytes that are UTF-8 continuation bytes are not counted, so "ä" (two bytes) counts as one
  // character; text already at or past the width is left as is.
  for (const unsigned char c : s) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  if (chars < width) s.append(width - chars, ' ');
  return s;
}
}  // namespace

std::string TTabFileOutput::ResolveFileName() const {
  const TSinkEnvironment& env = SinkEnvironment(Owner());
  // The whole name is upper-cased before placeholders are looked for, so they match in any letter
  // case.
  std::string name = rtl::AnsiUpperCase(FileName);
  const size_t at = name.find("{#B}");
  if (at != std::string::npos) {
    name.erase(at, 4);
    // Outside a batch run "{#B}" is simply removed.
    if (Owner()->BatchRunActive) name.insert(at, std::to_string(Owner()->BatchRunNumber));
  }
  const rtl::TDateTime now = env.Now();
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0, ms = 0;
  rtl::DecodeDate(now, y, m, d);
  rtl::DecodeTime(now, hh, mm, ss, ms);
  // Only the first occurrence of each date placeholder is replaced: {#DATE} by day, month and
  // two-digit year, {#HDATE} by two-digit year, month, day and hour.
  ReplaceFirst(name, "{#DATE}", Two(d) + Two(m) + Two(y % 100));
  ReplaceFirst(name, "{#HDATE}", Two(y % 100) + Two(m) + Two(d) + Two(hh));
  return name;
}

std::string TTabFileOutput::NumberText(long double value, size_t width, bool comma) const {
  // Auto format gives up to 8 significant digits in 16 characters; otherwise the stored width and
  // decimals fill printf's * fields.
  std::string s = AutoFormat ? rtl::Format("%16.8g", {value})
                             : rtl::Format("%*.*f", {FixedWidth, FixedDecimals, value});
  s = PadTo(s, width);
  if (comma) {
    const size_t dot = s.find('.');
    // Only the first dot, the decimal point of the single number, becomes a comma.
    if (dot != std::string::npos) s[dot] = ',';
  }
  return s;
}

std::string TTabFileOutput::ClockText() const {
  const rtl::TDateTime now = SinkEnvironment(Owner()).Now();
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0, ms = 0;
  rtl::DecodeDate(now, y, m, d);
  rtl::DecodeTime(now, hh, mm, ss, ms);
  std::string s;
  // TimeColumn 3 puts the date with a four-digit year before the clock; any other value gives the
  // clock alone, padded to 24 characters.
  if (TimeColumn == 3) s = Two(d) + "." + Two(m) + "." + std::to_string(y) + " ";
  s += Two(hh) + ":" + Two(mm) + ":" + Two(ss);
  return PadTo(s, 24);
}

void TTabFileOutput::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

bool TTabFileOutput::SetDataInputCount(int m) {
  const int n = DataInputs();
  // NumInputs holds the data inputs plus the trigger, so 49 data inputs give 50.
  if (m < 1 || m > 49) return false;
  // Shrinking is refused before anything changes when an input that would go is wired; when
  // growing, this loop is empty.
  for (int i = m + 1; i <= n; ++i) {
    if (Inputs[i].Source != nullptr) {
      Owner()->MessageBox(NumberedText(1105), NumberedText(1100), MB_ICONERROR);
      return false;
    }
  }
  if (m == n) return true;
  // The trigger sits at input n+1 and must move to m+1; both the connection records and the input
  // slot are renumbered, e.g. going from 3 to 5 data inputs moves the trigger from 4 to 6.
  if (Inputs[n + 1].Source != nullptr) {
    model::TConnList& conns = Owner()->ConnList;
    for (int32_t k = 0; k < conns.Count(); ++k) {
      model::TConnection* c = model::ConnListItem(conns, k);
      if (c->DestBlock == this && c->DestInput == n + 1) c->DestInput = m + 1;
    }
    Inputs[m + 1] = Inputs[n + 1];
    Inputs[n + 1] = {};
  }
  NumInputs = static_cast<uint8_t>(m + 1);
  UpdateSize();
  return true;
}

void TTabFileOutput::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The file name has a line of its own, read with ReadLn before the numbers; the field order must
  // stay the same in ReadFromFile.
  file.WriteLn(FileName);
  file.Write(OutputInterval);
  for (int v : {int(WriteNames), int(TimeColumn), int(SemicolonSeparator), int(FirstColumnComma),
                int(OtherColumnsComma), int(EdgeTrigger)})
    file.Write("   ").Write(v);
  for (int v : {int(AutoFormat), FixedWidth, FixedDecimals, int(AppendToFile)}) file.Write(' ').Write(v);
  file.WriteLn();
}

void TTabFileOutput::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  OutputInterval = ReadRecordReal(file, *this, "Ausgabeintervall");
  auto flag = [&](const char* what) { return ReadRecordInt(file, *this, what) != 0; };
  WriteNames = flag("Blocknamen");
  TimeColumn = ReadRecordLowByte(file, *this, "Zeitausgabe");
  SemicolonSeparator = flag("Spaltentrennzeichen");
  FirstColumnComma = flag("Dezimalseparator");
  // Both decimal separators are read under the same label, first column then other columns.
  OtherColumnsComma = flag("Dezimalseparator");
  EdgeTrigger = flag("Triggerung");
  AutoFormat = flag("Zahlenformat");
  // The format is taken as stored, also beyond the dialog's choices: a line is formed once per
  // output, so even a huge width only makes long lines.
  FixedWidth = ReadRecordInt(file, *this, "Vorkommastellen");
  FixedDecimals = ReadRecordInt(file, *this, "Nachkommastellen");
  AppendToFile = false;
  // A record that ends before the append flag leaves appending off.
  if (!file.SeekEoln()) AppendToFile = flag("Anhängen");
  file.ReadLn();
}

void TTabFileOutput::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TTabFileOutput::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "Ausgabedatei: " + RtfEscape(rtl::AnsiUpperCase(FileName)));
  WriteRtfText(file, "  Ausgabeintervall: " + FloatToStrCfg(OutputInterval));
  static const char* const kTime[] = {nullptr, "  Zeitwerte: Simulationszeit", "  Zeitwerte: Uhrzeit",
                                      "  Zeitwerte: Uhrzeit/Datum"};
  if (TimeColumn >= 1 && TimeColumn <= 3) WriteRtfText(file, kTime[TimeColumn]);
  WriteRtfText(file, SemicolonSeparator ? "  Spaltentrennzeichen: Semikolon" : "  Spaltentrennzeichen: Tabulator");
  WriteRtfText(file, FirstColumnComma ? "  Erste Spalte: Komma" : "  Erste Spalte: Punkt");
  WriteRtfText(file, OtherColumnsComma ? "  Weitere Spalten: Komma" : "  Weitere Spalten: Punkt");
  WriteRtfText(file, EdgeTrigger ? "  Triggerung: positive Flanke" : "  Triggerung: statischer High-Pegel");
  WriteRtfText(file, AutoFormat ? std::string("  Zahlen-Darstellung: autom.")
                                        : "  Zahlen-Darstellung: " + std::to_string(FixedWidth) + "." +
                                              std::to_string(FixedDecimals));
}

bool TTabFileOutput::CanSimulate() {
  std::string unwritable = BlockName + ": " + LoadResString(1008);
  claimedName_.clear();
  TClaimResult claim;
  // A name with a wildcard skips the claim and falls through to the unwritable message.
  if (!HasWildcard(FileName)) {
    const std::string name = HostFileName(ResolveFileName());
    // The system's text names the block; the file follows it, as every writer names its file.
    unwritable += " (\"" + name + "\")";
    // Whether the file existed is noted before claiming; RefusedBackup considers a backup only
    // when it was there.
    oldFile_ = FileExists(name);
    claim = Owner()->FileClaims.Claim(BlockWriterName(BlockName), name);
    if (claim && CanWriteWithoutTruncating(name)) {
      claimedName_ = name;
      return ClaimBackup(name);
    }
    // A granted claim on a file that cannot be written without truncating falls through to the
    // generic message below.
    if (!claim) {
      Owner()->MessageBox(ClaimRefusalText(BlockName, "Ausgabedatei", name, claim, unwritable), NumberedText(1116),
                          MB_ICONERROR);
      return false;
    }
  }
  Owner()->MessageBox(unwritable, NumberedText(1116), MB_ICONERROR);
  return false;
}

std::string TTabFileOutput::RefusedBackup(const std::string& name) {
  // A new file keeps the existing one under its backup name when the settings ask for it: that
  // name is written too, and must be no other writer's file (of this run or another program).
  const bool kept = !AppendToFile && GeneralSettings().CreateBakFiles && oldFile_ && FileExists(name);
  const std::string backup = kept ? BackupFileName(name) : std::string();
  if (backup.empty()) return {};
  const TClaimResult claim = Owner()->FileClaims.Claim("die Sicherungskopie des Blocks \"" + BlockName + "\"", backup);
  return claim ? std::string() : ClaimRefusalText(BlockName, "Sicherungskopie", backup, claim);
}

bool TTabFileOutput::ClaimBackup(const std::string& name) {
  const std::string refused = RefusedBackup(name);
  if (refused.empty()) return true;
  Owner()->MessageBox(refused, NumberedText(1116), MB_ICONERROR);
  return false;
}

void TTabFileOutput::ClaimFile(const std::string& name) {
  TFileClaims& claims = Owner()->FileClaims;
  const std::string writer = BlockWriterName(BlockName);
  // The claim made by CanSimulate is reused when the name is unchanged and still held; a new dated
  // name is claimed afresh.
  if (name == claimedName_ && claims.Holds(writer)) return;
  // A new day's file (or a first file for a block that was not checked): claimed as at the start.
  oldFile_ = FileExists(name);
  const TClaimResult claim = claims.Claim(writer, name);
  if (!claim) throw EInOutError(ClaimRefusalText(BlockName, "Ausgabedatei", name, claim));
  claimedName_ = name;
  // Its backup too, as at the start: a day's file can be there from an earlier run.
  if (const std::string refused = RefusedBackup(name); !refused.empty()) throw EInOutError(refused);
}

int32_t TTabFileOutput::Today() const {
  // Whole days of the date-time value, which Simulate compares to see a day change.
  return static_cast<int32_t>(std::floor(SinkEnvironment(Owner()).Now()));
}

bool TTabFileOutput::TriggerHigh() const {
  return GetInputValue(TriggerInput(), 0) > Owner()->LogicThreshold;
}

void TTabFileOutput::WriteCells(TLineFile& f, const std::string& timeCell, bool heading, long double) {
  const std::string sep = Separator();
  if (TimeColumn != 0) {
    f.Write(timeCell);
    f.Write(sep);
  }
  const int last = DataInputs();
  for (int i = 1; i <= last; ++i) {
    // An unwired data input gives no column.
    if (Inputs[i].Source == nullptr) continue;
    f.Write(heading ? PadTo(Inputs[i].Source->BlockName, 16)
                    : NumberText(GetInputValue(i, 0), 16, OtherColumnsComma));
    if (i != last) f.Write(sep);
  }
  f.WriteLn();
}

void TTabFileOutput::WriteDataLine(TLineFile& f, long double time) {
  const std::string cell = TimeColumn == 1 ? NumberText(time, 24, FirstColumnComma) : ClockText();
  WriteCells(f, cell, false, time);
}

void TTabFileOutput::PrepareSimulation() {
  TBlock::PrepareSimulation();
  // Cleared per run, so each run reports its own first failure.
  writeFailed_ = false;
}

void TTabFileOutput::AfterSimulation() {
  TBlock::AfterSimulation();
  if (writeFailed_) Owner()->AbortRequested = true;
}

void TTabFileOutput::InitSimulation() {
  ElapsedSinceOutput = 0;
  LastWriteDate = Today();
  // The trigger's level at the start is kept so that a trigger already high is not taken as a
  // rising edge in the first step.
  TriggerWasHigh = TriggerWired() && TriggerHigh();
  const std::string name = HostFileName(ResolveFileName());
  ClaimFile(name);
  TLineFile f;
  // The file is appended to only when it exists; otherwise it is written anew, keeping an earlier
  // file as backup when oldFile_ is set.
  const bool append = AppendToFile && FileExists(name);
  if (!(append ? f.Append(name) : f.RewriteWithBackup(name, oldFile_)))
    throw EInOutError(BlockName + ": Datei \"" + name + "\" kann nicht angelegt werden");
  // A kept backup took the held file aside: the claim's lock moves to the new file.
  if (!Owner()->FileClaims.Renew(BlockWriterName(BlockName))) {
    TClaimResult held;
    held.Result = TClaimResult::HeldElsewhere;
    throw EInOutError(ClaimRefusalText(BlockName, "Ausgabedatei", name, held));
  }
  const TMainForm& form = *Owner();
  // The batch lines head only a newly written file, not an appended one.
  if (!append && form.BatchRunActive) {
    f.WriteLn(BatchCreatedLine(form.SystemFileName, SinkEnvironment(&form).Now()));
    f.WriteLn("! " + form.BatchRunText);
  }
  if (WriteNames) WriteCells(f, PadTo(LoadResString(1268), 24), true, 0);
  // The line at time 0 is written when untriggered or when a level trigger is already high; an
  // edge trigger waits for a rising edge.
  if (!TriggerWired() || (!EdgeTrigger && TriggerWasHigh)) WriteDataLine(f, 0);
  f.Close();
  // The letters its heading and batch lines lost are told with the run's.
  Owner()->RunLostLetters.Add(name, f.Lacking());
  if (f.Failed()) throw EInOutError(BlockName + ": Datei \"" + name + "\" kann nicht geschrieben werden");
}

void TTabFileOutput::Simulate(long double time, long double stepSize) {
  const std::string upper = rtl::AnsiUpperCase(FileName);
  const bool dated = upper.find("{#DATE}") != std::string::npos || upper.find("{#HDATE}") != std::string::npos;
  // A day change matters only for a name with a date placeholder, while a missing file is
  // recreated in any case; InitSimulation then writes heading and first line, and this step writes
  // nothing more.
  if ((Today() != LastWriteDate && dated) || !FileExists(HostFileName(ResolveFileName()))) {
    InitSimulation();
    return;
  }
  LastWriteDate = Today();
  ElapsedSinceOutput += stepSize;
  const bool high = TriggerHigh();
  // Untriggered, a line is due once the elapsed time reaches the interval, with 1e-15 of slack for
  // sums of steps, e.g. two steps of 0.05 against 0.1; an interval of 0 writes every step. A level
  // trigger writes at each high step, an edge trigger only from low to high.
  const bool write = (!TriggerWired() && ElapsedSinceOutput - OutputInterval > -1e-15L) ||
                     (TriggerWired() && !EdgeTrigger && high) ||
                     (TriggerWired() && EdgeTrigger && !TriggerWasHigh && high);
  if (write) {
    TLineFile f;
    const std::string name = HostFileName(ResolveFileName());
    if (f.Append(name)) {
      WriteDataLine(f, time);
      f.Close();
    }
    // Only the first failure is told; later lines are still tried, and AfterSimulation then asks
    // for an abort.
    if (f.Failed() && !writeFailed_) {
      writeFailed_ = true;
      Owner()->MessageBox(BlockName + ": Die Ausgabedatei \"" + name + "\" kann nicht geschrieben werden (" +
                              f.FailureReason() + ").",
                          NumberedText(1116), MB_ICONERROR);
      Owner()->FileWriteFailed();
    }
    // The interval count restarts on every written line, triggered output included.
    ElapsedSinceOutput = 0;
  }
  // Kept for the next step's rising-edge test; false while the trigger is unwired.
  TriggerWasHigh = TriggerWired() && high;
}

}  // namespace velix::display
