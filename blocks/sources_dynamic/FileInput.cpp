#include "blocks/sources_dynamic/FileInput.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/ProjectInfo.h"
#include "foundation/RtfPieces.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

constexpr size_t kMaxValueChars = 1000;
constexpr size_t kListedLines = 10;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseDataLine(std::string_view line, TDataSample& sample) {
  std::string text(Trimmed(line));
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '\t' || c == ';') c = ' ';
  }
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  const std::string_view timeText = std::string_view(text).substr(0, blank);
  std::string_view valueText = Trimmed(std::string_view(text).substr(blank + 1));
  if (valueText.size() > kMaxValueChars) valueText = valueText.substr(0, kMaxValueChars);
  TDataSample s;
  if (!rtl::ParseReal(timeText, s.Time) || !rtl::ParseReal(valueText, s.Value)) return false;
  sample = s;
  return true;
}

TDataFileBody ReadDataFileBody(rtl::TTextReader& reader) {
  ReadProjectInfo(reader, nullptr, true);
  TDataFileBody body;
  while (!reader.Eof()) {
    const int line = reader.Line();
    TDataSample s;
    if (ParseDataLine(reader.ReadLn(), s))
      body.Samples.push_back(s);
    else
      body.SkippedLines.push_back(line);
  }
  return body;
}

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
  if (mode != kHold && mode != kLinear)
    throw model::ERecordError("Block \"" + BlockName + "\": Interpolation " + std::to_string(mode) +
                              " außerhalb von 0..1");
  Interpolation = static_cast<uint8_t>(mode);
}

void TFileInput::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("Dateiname: ")).Write(RtfEscape(FileName));
  WriteDocText(file, Interpolation == kLinear ? "  Interpolation: EIN" : "  Interpolation: AUS");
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
  rtl::TTextReader probe;
  if (Resolve() && probe.Open(resolved_)) return true;
  Owner()->MessageBox(SourceText(*this, 1224) + BlockName, SourceText(*this, 1116),
                   MB_OK | MB_ICONERROR);
  return false;
}

void TFileInput::ReportSkippedLines() {
  if (SkippedLines.empty()) return;
  std::string list;
  for (size_t i = 0; i < SkippedLines.size() && i < kListedLines; ++i)
    list += (i ? ", " : "") + std::to_string(SkippedLines[i]);
  if (SkippedLines.size() > kListedLines) list += ", ...";
  Owner()->MessageBox(
                   BlockName + ": " + std::to_string(SkippedLines.size()) +
                       " Zeilen ohne Zeit und Wert übergangen (Zeile " + list + ")",
                   SourceText(*this, 1001), MB_OK | MB_ICONWARNING);
}

void TFileInput::InitSimulation() {
  // The run check has found the file; a failure to read it now leaves the output at 0.
  rtl::TTextReader reader;
  if ((resolved_.empty() && !Resolve()) || !reader.Open(resolved_)) reader.SetText("");
  TDataFileBody body = ReadDataFileBody(reader);
  samples_ = std::move(body.Samples);
  SkippedLines = std::move(body.SkippedLines);
  ReportSkippedLines();
  T1 = T2 = Y1 = Y2 = 0;
  next_ = 0;
  if (!samples_.empty()) {
    T1 = T2 = samples_[0].Time;
    Y1 = Y2 = samples_[0].Value;
    next_ = 1;
  }
  if (samples_.size() > 1) {
    T2 = samples_[1].Time;
    Y2 = samples_[1].Value;
    next_ = 2;
  }
  AtEnd = samples_.size() < 2;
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
    AtEnd = next_ >= samples_.size();
    if (AtEnd) break;
    T1 = T2;
    Y1 = Y2;
    T2 = samples_[next_].Time;
    Y2 = samples_[next_].Value;
    ++next_;
  }
  if (Interpolation == kHold)
    Outputs[1] = AtEnd ? Y2 : Y1;
  else
    Outputs[1] = Interpolated(time);
}

void TFileInput::AfterSimulation() {
  samples_.clear();
  samples_.shrink_to_fit();
  next_ = 0;
}

void TFileInput::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
