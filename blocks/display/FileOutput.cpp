#include "blocks/display/FileOutput.h"

#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/RtfWriter.h"
#include "foundation/FloatText.h"
#include "foundation/StringLibrary.h"
#include "foundation/FileClaims.h"
#include "platform/UiServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "platform/rtl/FileExtension.h"

namespace velix::display {

TFileOutput::TFileOutput(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "FILEOUTPUT", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

std::string BatchCreatedLine(const std::string& systemFileName, double now) {
  return "! Created by Batch run from " + systemFileName + "  generated " + rtl::DateToStr(now) +
         " " + rtl::TimeToStr(now);
}

std::string TFileOutput::WithDefaultExtension(const std::string& name) {
  return rtl::HasFileExtension(name) ? name : name + ".SIM";
}

std::string TFileOutput::ResolveBatchName(const std::string& name) const {
  std::string upper = name;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  const size_t at = upper.find("{#B}");
  if (at == std::string::npos) return name;
  std::string result = name;
  result.erase(at, 4);
  if (Owner()->BatchRunActive) result.insert(at, std::to_string(Owner()->BatchRunNumber));
  return result;
}

void TFileOutput::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TFileOutput::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
  file.Write(OutputInterval).Write("   ").WriteLn(static_cast<int>(Offline));
}

void TFileOutput::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  long double interval = 0;
  int offline = 0;
  if (!file.Read(interval) || !file.Read(offline))
    throw model::ERecordError("Block \"" + BlockName + "\": Ausgabeintervall oder Modus fehlt");
  file.ReadLn();
  OutputInterval = interval;
  Offline = offline != 0 ? 1 : 0;
}

namespace {
// Upper case, backslashes doubled (and braces escaped): a literal text of the document.
std::string DocFileName(const std::string& name) { return RtfEscape(rtl::AnsiUpperCase(name)); }
}  // namespace

void TFileOutput::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TFileOutput::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "Ausgabedatei: " + DocFileName(FileName));
  WriteRtfText(file, "  Ausgabeintervall: " + FloatToStrCfg(OutputInterval));
  WriteRtfText(file, Offline == 1 ? "  Datenspeicherung: offline" : "  Datenspeicherung: online");
}

bool TFileOutput::CanSimulate() {
  // A name still holding a wildcard was never chosen.
  if (HasWildcard(FileName)) {
    Owner()->MessageBox(BlockName + ": " + NumberedText(1118), NumberedText(1116), MB_ICONERROR);
    return false;
  }
  const std::string file = HostFileName(ResolveBatchName(FileName));
  // Another writer of this run, or another run, has the file: refused before anything of the
  // file is touched (opening it here would cut the other one's file short).
  const TClaimResult claim = Owner()->FileClaims.Claim(BlockWriterName(BlockName), file);
  if (claim && CanWriteWithoutTruncating(file)) return true;
  // The system's text names the block; the file follows it, as every writer names its file.
  const TBoxText unwritable = BlockName + ": " + NumberedText(1118) + " (\"" + file + "\")";
  Owner()->MessageBox(
      claim ? unwritable
            : TBoxText(ClaimRefusalText(BlockName, "Ausgabedatei", file, claim, unwritable.Text), unwritable.Missing),
      NumberedText(1116), MB_ICONERROR);
  return false;
}

void TFileOutput::WriteBatchLines() {
  const TMainForm& form = *Owner();
  if (!form.BatchRunActive) return;
  file_.WriteLn(BatchCreatedLine(form.SystemFileName, SinkEnvironment(&form).Now()));
  file_.WriteLn("! " + form.BatchRunText);
}

void TFileOutput::WriteLine(long double time, long double value) {
  file_.WriteLn(rtl::RealToText23(time) + "   " + rtl::RealToText23(value));
}

void TFileOutput::InitSimulation() {
  ElapsedSinceOutput = 0;
  BufferedValues.Clear();
  openedName_ = HostFileName(ResolveBatchName(FileName));
  // The run's claim holds the file against other runs from the checks to the run's end.
  const bool opened = file_.Rewrite(openedName_);
  const long double v = GetInputValue(1, 0);
  if (Offline == 0) {
    WriteBatchLines();
    WriteLine(0, v);
  } else {
    BufferedValues.AddValue(v);
  }
  failureReported_ = !opened || file_.Failed();
  if (failureReported_) {
    Owner()->MessageBox(BlockName + ": " + NumberedText(1118) + " (\"" + openedName_ + "\")", NumberedText(1001),
                        MB_ICONERROR);
    Owner()->FileWriteFailed();
  }
}

// A write that did not reach the file (a full disk, a file size limit) leaves the file cut in
// the middle: the first is reported, naming block and file, and the run counts as ended on an
// error, so that an unattended job does not report success (an endless run ends at once).
void TFileOutput::CheckWrites() {
  if (!file_.Failed() || failureReported_) return;
  failureReported_ = true;
  Owner()->MessageBox(BlockName + ": Die Ausgabedatei \"" + openedName_ + "\" kann nicht geschrieben werden (" +
                          file_.FailureReason() + ").",
                      NumberedText(1116), MB_ICONERROR);
  Owner()->FileWriteFailed();
}

void TFileOutput::Simulate(long double time, long double stepSize) {
  const long double v = GetInputValue(1, 0);
  ElapsedSinceOutput += stepSize;
  if (ElapsedSinceOutput - OutputInterval > -1e-15L) {
    if (Offline == 0) {
      WriteLine(time, v);
      CheckWrites();
    } else {
      BufferedValues.AddValue(v);
    }
    ElapsedSinceOutput = 0;
  }
}

void TFileOutput::AfterSimulation() {
  if (Offline == 1 && file_.IsOpen() && BufferedValues.Count() > 0) {
    WriteBatchLines();
    WriteLine(0, BufferedValues.GetValue(0));
    const long double h = Owner()->StepSize;
    long double s = 0;
    int32_t next = 1;
    // Guarded against a step size that never reaches the interval.
    for (int64_t n = 1; next < BufferedValues.Count() && h > 0; ++n) {
      s += h;
      if (s - OutputInterval > -1e-15L) {
        WriteLine(static_cast<long double>(n) * h, BufferedValues.GetValue(next++));
        s = 0;
      }
    }
  }
  file_.Close();
  CheckWrites();
  if (file_.Failed()) Owner()->AbortRequested = true;
  // The letters its batch lines lost are told with the run's.
  Owner()->RunLostLetters.Add(openedName_, file_.TakeLacking());
}

}  // namespace velix::display
