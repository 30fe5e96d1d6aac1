// Opening system and superblock files: the body's sections and the version gates. A file is
// read into the main form's lists only after the open system has been put aside; any fault
// frees what was read and puts the previous system back.
#include <cerrno>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "codegen/CCodeIOBlock.h"
#include "model/Connection.h"
#include "model/ExportPar.h"
#include "model/PaintWindow.h"
#include "model/ReadingBlocks.h"
#include "platform/SystemErrorText.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix {

namespace {

// Moves every item of `from` to the end of `to` without freeing any.
void MoveItems(TList& from, TList& to) {
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.Items(i));
  while (from.Count() > 0) from.Delete(from.Count() - 1);
}

// Every reader message names the line where reading stopped: the header's and the block
// records' own messages as those of the file's structure.
std::string WithLine(const rtl::TTextReader& file, const std::string& message) {
  if (message.rfind("Zeile ", 0) == 0) return message;
  const int line = file.Failed() ? file.ErrorLine() : file.Line();
  return "Zeile " + std::to_string(line) + ": " + message;
}

[[noreturn]] void Broken(const rtl::TTextReader& file, const std::string& what) {
  throw shell::EFileReadError(WithLine(file, what));
}

void CheckRead(const rtl::TTextReader& file, const char* what) {
  if (file.Failed()) Broken(file, std::string("Lesefehler in ") + what);
}

int32_t ReadCount(rtl::TTextReader& file, const char* what) {
  int count = 0;
  file.ReadLn(count);
  CheckRead(file, what);
  return count;  // a negative count reads no records
}

bool ContainsNoCase(const std::string& text, const char* part) {
  return rtl::UpperCase(text).find(part) != std::string::npos;
}

// The canvas paints the lists as they are when it paints; a read that replaced them asks for it.
void RepaintCanvas(TMainForm& form) {
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
}

}  // namespace

// The open system while another file is being read.
struct TMainForm::TSavedSystem {
  model::TBlockList Blocks;
  model::TConnList Conns;
  model::TFrameList Frames;
  studies::TOptParList OptRows;
  studies::TBatchParList BatchRows;
  std::vector<int32_t> ConnDrawOrder, EvalOrder;
  long double EndTime, StepSize, LogicLow, LogicHigh, LogicThreshold;
  uint8_t IntegrationMethod, ProgressDisplay, ThreadPriority;
  bool RealTime, TolerateLateness, RangeCheck, ShowValueInTitle, ToolTipOutput, BeepAtEnd;
  bool ReadOnly, Modified, PluginDataSkipped, RoutesDirty;
  studies::TParOptControlPars OptControlPars;
  std::string MessageLogFileName, SystemFileName;
  int32_t FileVersion;

  ~TSavedSystem() {
    Conns.Clear();
    Blocks.Clear();
  }
};

void TMainForm::PutSystemAside(TSavedSystem& s) {
  MoveItems(ConnList, s.Conns);
  MoveItems(BlockList, s.Blocks);
  MoveItems(FrameList, s.Frames);
  MoveItems(OptParList, s.OptRows);
  MoveItems(BatchParList, s.BatchRows);
  s.ConnDrawOrder = std::move(ConnDrawOrder);
  s.EvalOrder = std::move(EvalOrder);
  ConnDrawOrder.clear();
  EvalOrder.clear();
  s.EndTime = EndTime, s.StepSize = StepSize, s.LogicLow = LogicLow, s.LogicHigh = LogicHigh;
  s.LogicThreshold = LogicThreshold, s.IntegrationMethod = IntegrationMethod;
  s.ProgressDisplay = ProgressDisplay, s.ThreadPriority = ThreadPriority, s.RealTime = RealTime;
  s.TolerateLateness = TolerateLateness, s.RangeCheck = RangeCheck;
  s.ShowValueInTitle = ShowValueInTitle, s.ToolTipOutput = ToolTipOutput, s.BeepAtEnd = BeepAtEnd;
  s.ReadOnly = ReadOnly, s.Modified = Modified, s.PluginDataSkipped = PluginDataSkipped;
  s.RoutesDirty = RoutesDirty, s.OptControlPars = OptControlPars;
  s.MessageLogFileName = MessageLogFileName, s.SystemFileName = SystemFileName;
  s.FileVersion = FileVersion;
}

void TMainForm::RestoreSystem(TSavedSystem& s) {
  ClearModel();
  MoveItems(s.Conns, ConnList);
  MoveItems(s.Blocks, BlockList);
  MoveItems(s.Frames, FrameList);
  MoveItems(s.OptRows, OptParList);
  MoveItems(s.BatchRows, BatchParList);
  ConnDrawOrder = std::move(s.ConnDrawOrder);
  EvalOrder = std::move(s.EvalOrder);
  EndTime = s.EndTime, StepSize = s.StepSize, LogicLow = s.LogicLow, LogicHigh = s.LogicHigh;
  LogicThreshold = s.LogicThreshold, IntegrationMethod = s.IntegrationMethod;
  ProgressDisplay = s.ProgressDisplay, ThreadPriority = s.ThreadPriority, RealTime = s.RealTime;
  TolerateLateness = s.TolerateLateness, RangeCheck = s.RangeCheck;
  ShowValueInTitle = s.ShowValueInTitle, ToolTipOutput = s.ToolTipOutput, BeepAtEnd = s.BeepAtEnd;
  ReadOnly = s.ReadOnly, Modified = s.Modified, PluginDataSkipped = s.PluginDataSkipped;
  RoutesDirty = s.RoutesDirty, OptControlPars = s.OptControlPars;
  MessageLogFileName = s.MessageLogFileName, SystemFileName = s.SystemFileName;
  FileVersion = s.FileVersion;
  if (OnMessageLogFileNameRead) OnMessageLogFileNameRead();
  // A box shown while the file was read lets the canvas paint the half-read diagram: the system
  // put back is painted over it.
  RepaintCanvas(*this);
  // A file given up may have read another I/O description before it failed; the blocks put
  // back were counted in the list it replaced.
  codegen::RecountIOUses(*this);
}

bool TMainForm::OpenSystemFile(const std::string& name, bool quitOnRefusal, bool noHistory,
                               TOpenOutcome* outcome) {
  TOpenOutcome scratch = TOpenOutcome::Broken;
  TOpenOutcome& result = outcome != nullptr ? *outcome : scratch;
  result = TOpenOutcome::Broken;
  // Reading replaces the lists the steps of a run are working on.
  if (Running) {
    MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  std::error_code ec;
  // A folder of that name is no system file: it does not exist as one.
  if (!std::filesystem::exists(name, ec) || std::filesystem::is_directory(name, ec)) {
    result = TOpenOutcome::Missing;
    MsgBox(1141, 1008, MB_ICONERROR);
    return false;
  }
  rtl::TTextReader file;
  if (!file.Open(name)) {
    // There, but not readable (no permission): the run-time library's I/O error.
    int error = EIO;
    if (::access(name.c_str(), R_OK) != 0) error = errno;
    MsgBoxText("E/A-Fehler: Datei \"" + name + "\" kann nicht gelesen werden (" + SystemErrorText(error) + ")", 1002,
               MB_ICONERROR);
    return false;
  }
  TSavedSystem saved;
  PutSystemAside(saved);
  try {
    shell::THeaderResult header;
    if (ReadFileHeader(file, name, header) == 2) {
      RestoreSystem(saved);
      result = TOpenOutcome::Refused;
      MsgBox(1588, 1002, MB_ICONERROR);
      if (quitOnRefusal) PostCommand("&Beenden");
      return false;
    }
    SystemFileName = name;
    if (ContainsNoCase(name, ".SBL")) SkipSuperblockInterface(file);
    ReadSystemBody(file);
    FileAccessMode = header.Mode;
    FilePassword = header.Password;
    ProjectInfo = header.Info;
  } catch (const shell::EFileReadError& e) {
    // A body that cannot be read ends the command with its box, not the program.
    RestoreSystem(saved);
    if (e.what()[0] != '\0') MsgBoxText(name + ":\n" + WithLine(file, e.what()), 1002, MB_ICONERROR);
    return false;
  } catch (const std::exception& e) {
    // A record a block refused, or any other fault while reading: the file is not taken.
    RestoreSystem(saved);
    MsgBoxText(name + ":\n" + WithLine(file, e.what()), 1002, MB_ICONERROR);
    return false;
  }
  result = TOpenOutcome::Opened;
  if (!noHistory) AddToHistory(name);
  shell::ResetScroll(*this);
  return true;
}

void TMainForm::SkipSuperblockInterface(rtl::TTextReader& file) {
  int nIn = 0, nOut = 0;
  file.Read(nIn);
  file.ReadLn(nOut);
  CheckRead(file, "der Superblock-Schnittstelle");
  // The pin lines are only passed over; a count beyond the file ends at its end.
  const int64_t pinLines = 2 * (static_cast<int64_t>(nIn) + nOut);
  for (int64_t k = 0; k < pinLines && !file.Eof(); ++k) file.ReadLn();
  if (FileVersion > 0) {
    file.ReadLn();
    const int32_t count = ReadCount(file, "der Export-Parameter-Anzahl");
    model::TExportPar scratch;
    for (int32_t k = 0; k < count; ++k) {
      if (file.Eof()) Broken(file, "Export-Parameter fehlen");
      scratch.ReadFromFile(file);
      CheckRead(file, "einem Export-Parameter");
    }
  }
}

void TMainForm::ReadSection(rtl::TTextReader& file, const char* header) {
  // Lines before the section that nobody read (a record of a newer version, a plug-in's data
  // without its library) would be gone after a save: the system is marked so that it is not saved.
  if (FileVersion > 0 && !shell::SkipToLineContaining(file, header, &PluginDataSkipped))
    Broken(file, std::string("Abschnitt ") + header + " fehlt");
}

void TMainForm::ReadSystemBody(rtl::TTextReader& file) {
  ClearModel();
  RepaintCanvas(*this);
  PluginDataSkipped = false;
  ReadBlockSection(file);
  ReadConnectionSection(file);
  ReadParameterSections(file);
  ReadFrameSection(file);
  if (FileVersion > 35) ReadOptimisationSections(file);
  if (FileVersion > 201) ReadBatchSection(file);
  if (FileVersion > 207) {
    ReadSection(file, "[Message Options]");
    if (file.Eof()) Broken(file, "Name der Meldungsdatei fehlt");
    MessageLogFileName = file.ReadLn();
    if (OnMessageLogFileNameRead) OnMessageLogFileNameRead();
  }
  // Sections of a newer version after the last one read are data a save would drop as well.
  if (FileVersion > 0 && shell::DataLinesFollow(file)) PluginDataSkipped = true;
  if (PluginDataSkipped) MsgBox(1547, 1001, MB_ICONWARNING);
  RoutesDirty = true;
  RepaintCanvas(*this);
  Modified = false;
  UpdateControls();
}

void TMainForm::ReadBlockSection(rtl::TTextReader& file) {
  ReadSection(file, "[Block Count]");
  const int32_t count = ReadCount(file, "der Blockanzahl");
  const model::TReadingBlocks reading(*this);
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<int32_t> typeId = shell::ReadBlockRecordHeader(*this, file, &PluginDataSkipped);
    CheckRead(file, "einem Blockkopf");
    if (!typeId) Broken(file, "Block " + std::to_string(i) + " fehlt");
    // Any id without a class (a keyword of no type included) is reported by the factory.
    model::TBlock* block = CreateBlock(*typeId, false, true, false, -1, false);
    // An unknown type has been reported by the factory; the rest of the file cannot be placed.
    if (block == nullptr) throw shell::EFileReadError("");
    block->ReadFromFile(file);
    CheckRead(file, ("Block " + std::to_string(i)).c_str());
    block->PlaceOnDiagram(false);
    block->AfterLoad();
  }
}

void TMainForm::ReadConnectionSection(rtl::TTextReader& file) {
  ReadSection(file, "[Connection Count]");
  const int32_t count = ReadCount(file, "der Verbindungsanzahl");
  for (int32_t i = 0; i < count; ++i) {
    if (file.Eof()) Broken(file, "Verbindung " + std::to_string(i) + " fehlt");
    auto* conn = new model::TConnection(this, nullptr, 0, 0);
    ConnList.Add(conn);
    conn->ReadFromFile(file);
    CheckRead(file, ("Verbindung " + std::to_string(i)).c_str());
  }
}

void TMainForm::ReadParameterSections(rtl::TTextReader& file) {
  ReadSection(file, "[Simulation Parameters]");
  int realTime = 0, progress = 0, tolerate = 0, reserved = 0, method = 0, rangeCheck = 0;
  file.Read(EndTime), file.Read(StepSize), file.Read(realTime), file.Read(progress);
  file.Read(tolerate), file.Read(reserved), file.Read(method), file.Read(rangeCheck);
  int priority = 4;
  if (!file.SeekEoln()) {
    int display = 0, beep = 0;
    file.Read(display), file.Read(beep);
    ShowValueInTitle = (display & 1) != 0;
    ToolTipOutput = display > 1;
    BeepAtEnd = beep != 0;
    if (!file.SeekEoln()) file.Read(priority);
  }
  file.ReadLn();
  CheckRead(file, "den Simulationsparametern");
  // Kept as the file gives them: an unknown progress display shows nothing, an unknown
  // priority runs at normal priority, and the parameter dialog offers Euler for an unknown method.
  RealTime = realTime != 0;
  ProgressDisplay = static_cast<uint8_t>(progress);
  TolerateLateness = tolerate != 0;
  IntegrationMethod = static_cast<uint8_t>(method);
  RangeCheck = rangeCheck != 0;
  ThreadPriority = static_cast<uint8_t>(priority);

  ReadSection(file, "[Logical Levels]");
  file.Read(LogicLow), file.Read(LogicHigh), file.Read(LogicThreshold);
  file.ReadLn();
  CheckRead(file, "den Logikpegeln");
}

void TMainForm::ReadFrameSection(rtl::TTextReader& file) {
  ReadSection(file, "[Frame Count]");
  const int32_t count = ReadCount(file, "der Rahmenanzahl");
  for (int32_t i = 0; i < count; ++i) {
    if (file.Eof()) Broken(file, "Rahmen " + std::to_string(i) + " fehlt");
    auto* frame = new model::TFrame(this);
    FrameList.Add(frame);
    frame->ReadFromFile(file);
    CheckRead(file, ("Rahmen " + std::to_string(i)).c_str());
  }
}

void TMainForm::ReadOptimisationSections(rtl::TTextReader& file) {
  ReadSection(file, "[Optimization Parameters Count]");
  const int32_t count = ReadCount(file, "der Optimierungsparameter-Anzahl");
  for (int32_t i = 0; i < count; ++i) {
    if (file.Eof()) Broken(file, "Optimierungsparameter fehlen");
    auto* row = new studies::TOptPar;
    OptParList.Add(row);
    studies::ReadOptParameter(*row, file);
    CheckRead(file, "einem Optimierungsparameter");
  }
  ReadSection(file, "[Optimization Control Parameters]");
  studies::ReadOptControlPars(OptControlPars, file);
  CheckRead(file, "den Optimierungs-Steuerparametern");
}

void TMainForm::ReadBatchSection(rtl::TTextReader& file) {
  ReadSection(file, "[Batch Parameters Count]");
  const int32_t count = ReadCount(file, "der Batch-Parameter-Anzahl");
  for (int32_t i = 0; i < count; ++i) {
    if (file.Eof()) Broken(file, "Batch-Parameter fehlen");
    auto* row = new studies::TBatchPar;
    BatchParList.Add(row);
    studies::ReadBatchParameter(*row, file);
    CheckRead(file, "einem Batch-Parameter");
  }
}

}  // namespace velix
