// The host block's record in the system file, the plug-in's own data lines in it, and the
// documentation text.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "blocks/coupling/userdll/MemoryFile.h"
#include "blocks/coupling/userdll/ParameterLines.h"
#include "blocks/coupling/userdll/User1.h"
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::coupling {

void TUser1::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(DllFileName);
  file.WriteLn(recordParameterFile_.ToWrite(RecordFileName(Params.ParameterFile, VELIX_PARFILE_SIZE)));
  file.Write(static_cast<int>(Params.SwitchCount)).Write(' ');
  file.Write(static_cast<int>(Params.IntCount)).Write(' ');
  file.Write(static_cast<int>(Params.FloatCount));
  if (Bound() && Exports().NumberOfLinesInSystemFile)
    file.Write("   ").Write(static_cast<int>(Exports().NumberOfLinesInSystemFile()));
  file.WriteLn();
  for (int k = 0; k < Params.SwitchCount; ++k) file.WriteLn(static_cast<int>(Params.SwitchValue[k]));
  for (int k = 0; k < Params.IntCount; ++k) file.WriteLn(static_cast<int>(Params.IntValue[k]));
  for (int k = 0; k < Params.FloatCount; ++k) file.WriteLn(FloatToStrCfgExact(Params.FloatValue[k]));
  if (Bound() && Exports().WriteToFile && Exports().ReadFromFile) WritePlugInData(file);
}

void TUser1::WritePlugInData(rtl::TTextWriter& file) {
  TMemoryFile memory;
  // The count line already announces the plug-in's lines: a record without them would be read
  // wrongly, so the write fails instead.
  if (memory.Fd() < 0) throw EInOutError(PlugInDataError(BlockName, "geschrieben"));
  Exports().WriteToFile(memory.Fd(), &Params);
  // The plug-in's lines are its own Windows-1252 bytes: taken over unchanged.
  file.WriteBytes(memory.All());
}

void TUser1::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  TMainForm& form = *Owner();
  DllFileName = file.ReadLn();
  recordParameterFile_.Read(Params.ParameterFile, VELIX_PARFILE_SIZE, FileNameOfRecordLine(file.ReadLn()));
  BindPlugInExports(TBindOrigin::SystemFile);
  const int switches = ReadParameterCount(file, BlockName);
  const int ints = ReadParameterCount(file, BlockName);
  const int floats = ReadParameterCount(file, BlockName);
  int lineCount = 0;
  if (!file.SeekEoln() && !file.Read(lineCount)) lineCount = 0;
  file.ClearError();
  file.ReadLn();
  ReadValueLines(file, switches, form, BlockName,
                 [&](int k, const std::string& line) { Params.SwitchValue[k] = SwitchValueOf(line, BlockName); });
  ReadValueLines(file, ints, form, BlockName,
                 [&](int k, const std::string& line) { Params.IntValue[k] = IntValueOf(line, BlockName); });
  ReadValueLines(file, floats, form, BlockName, [&](int k, const std::string& line) {
    Params.FloatValue[k] = RealValueOf(line, BlockName, std::numeric_limits<long double>::max());
  });
  if (!Bound()) {
    // Without the plug-in nobody declares the counts: the file's values are kept, so that
    // saving writes them back instead of dropping them.
    Params.SwitchCount = static_cast<uint8_t>(std::clamp(switches, 0, VELIX_MAX_PARAMS));
    Params.IntCount = static_cast<uint8_t>(std::clamp(ints, 0, VELIX_MAX_PARAMS));
    Params.FloatCount = static_cast<uint8_t>(std::clamp(floats, 0, VELIX_MAX_PARAMS));
  }
  ResetUnusedParameters();
  if (!Bound() && lineCount > 0) {
    for (int k = 0; k < lineCount && !file.Eof(); ++k) file.ReadLn();
    form.PluginDataSkipped = true;
  }
  pendingReader_ = Bound() && Exports().ReadFromFile ? &file : nullptr;
  SetSizePercent(SizePercent, true);
  form.RoutesDirty = true;
}

void TUser1::ReadPlugInData() {
  rtl::TTextReader& file = *pendingReader_;
  TMemoryFile memory;
  if (memory.Fd() < 0 || !memory.Put(file.RemainingBytes()))
    throw EInOutError(PlugInDataError(BlockName, "gelesen"));
  Exports().ReadFromFile(memory.Fd(), &Params);
  const long reached = memory.Position();
  if (reached > 0) file.SkipBytes(static_cast<size_t>(reached));
}

void TUser1::WriteParToDocFile(rtl::TTextWriter& file) {
  // The names as literal text: "\\" doubled, braces escaped.
  WriteRtfText(file, "DLL-Datei: " + RtfEscape(rtl::AnsiUpperCase(DllFileName)));
  WriteRtfText(file, "  Parameterdatei: " + RtfEscape(rtl::AnsiUpperCase(RecordFileName(Params.ParameterFile, VELIX_PARFILE_SIZE))));
  auto list = [&](const char* head, int count, auto text) {
    if (count <= 0) return;
    std::string s = head;
    for (int i = 1; i <= count; ++i)
      s += std::to_string(i) + ": " + "\\~" + text(i - 1) + (i < count ? ", " : ")");
    WriteRtfText(file, s);
  };
  list("  Schalter:  (", Params.SwitchCount,
       [&](int k) { return std::string(Params.SwitchValue[k] != 0 ? "EIN" : "AUS"); });
  list("  Ganzzahlparameter:  (", Params.IntCount,
       [&](int k) { return FloatToStrCfg(Params.IntValue[k]); });
  list("  Fließkommaparameter:  (", Params.FloatCount,
       [&](int k) { return FloatToStrCfg(Params.FloatValue[k]); });
  if (!Bound() || Exports().WriteParToDocFileDLL == nullptr) return;
  WriteRtfText(file, "   Sonstige: ");
  // Every text up to the plug-in's last (its answer 0 or less). A plug-in that never gives that
  // answer must not grow the document without end: past kMaxDocTextBytes of its texts the rest
  // is left out, and the user is told.
  size_t written = 0;
  for (int32_t index = 0;; ++index) {
    char text[VELIX_DOC_TEXT_SIZE + 1] = {};
    const int32_t more = Exports().WriteParToDocFileDLL(&Params, index, text);
    text[VELIX_DOC_TEXT_SIZE - 1] = '\0';
    const std::string shown = RtfEscape(rtl::Cp1252ToUtf8(text)) + "  ";
    WriteRtfText(file, shown);
    written += shown.size();
    if (more <= 0 || index == std::numeric_limits<int32_t>::max()) break;
    if (written > kMaxDocTextBytes) {
      Owner()->MessageBox("Block " + BlockName + " (" + TypeName + "): die Bibliothek liefert mehr als " +
                              std::to_string(kMaxDocTextBytes / (1024 * 1024)) +
                              " MB Dokumentationstext; die weiteren Texte fehlen in der Dokumentation.",
                          "RT-VELIX", MB_ICONWARNING);
      break;
    }
  }
}

}  // namespace velix::coupling
