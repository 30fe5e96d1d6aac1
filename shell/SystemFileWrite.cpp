// Saving system and superblock files, "&Neu", and the rebuild of the optimisation and batch
// rows from the blocks' export parameters. Files are written under a temporary name and put in
// place only when everything was written.
#include <cmath>
#include <filesystem>

#include "foundation/FileServices.h"
#include "model/Connection.h"
#include "model/ExportPar.h"
#include "model/PaintWindow.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix {

namespace {

bool ContainsNoCase(const std::string& text, const char* part) {
  return rtl::UpperCase(text).find(part) != std::string::npos;
}

// The connections a file holds: every one but a wire still being drawn, which is the last.
int32_t StoredConnectionCount(const TMainForm& form) {
  return form.ConnList.Count() - (form.WireBeingDrawn() ? 1 : 0);
}

// Whether output k of the block feeds a connection the file holds.
bool FeedsStoredConnection(const TMainForm& form, const model::TBlock& block, int k) {
  for (int32_t c = 0; c < StoredConnectionCount(form); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    if (conn->SourceBlock == &block && conn->SourceOutput == k) return true;
  }
  return false;
}

struct TOpenPins {
  int32_t Inputs = 0, Outputs = 0;
};

TOpenPins CountOpenPins(const TMainForm& form) {
  TOpenPins n;
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
    const model::TBlock& block = *form.BlockList.Get(b);
    for (int i = 1; i <= block.NumInputs; ++i)
      if (block.Inputs[i].Source == nullptr) ++n.Inputs;
    for (int k = 1; k <= block.NumOutputs; ++k)
      if (!FeedsStoredConnection(form, block, k)) ++n.Outputs;
  }
  return n;
}

}  // namespace

void TMainForm::WriteSimulationParameters(rtl::TTextWriter& file) const {
  file.Write(EndTime).Write("   ").Write(StepSize).Write("   ");
  file.Write(static_cast<int>(RealTime)).Write("   ").Write(static_cast<int>(ProgressDisplay));
  file.Write("   ").Write(static_cast<int>(TolerateLateness)).Write("  ").Write(1).Write("   ");
  file.Write(static_cast<int>(IntegrationMethod)).Write("   ");
  file.Write(static_cast<int>(RangeCheck)).Write("   ");
  file.Write(static_cast<int>(ShowValueInTitle) + 2 * static_cast<int>(ToolTipOutput));
  file.Write("   ").Write(static_cast<int>(BeepAtEnd)).Write("   ");
  file.WriteLn(static_cast<int>(ThreadPriority));
}

void TMainForm::WriteSystemBody(rtl::TTextWriter& file) {
  file.WriteLn("[Block Count]");
  file.WriteLn(BlockList.Count());
  for (int32_t i = 0; i < BlockList.Count(); ++i) BlockList.Get(i)->WriteToFile(file);
  file.WriteLn("[Connection Count]");
  const int32_t connections = StoredConnectionCount(*this);
  file.WriteLn(connections);
  for (int32_t i = 0; i < connections; ++i) ConnList.Get(i)->WriteToFile(file);
  file.WriteLn("[Simulation Parameters]");
  WriteSimulationParameters(file);
  file.WriteLn("[Logical Levels]");
  file.Write(LogicLow).Write("   ").Write(LogicHigh).Write("   ").WriteLn(LogicThreshold);
  file.WriteLn("[Frame Count]");
  file.WriteLn(FrameList.Count());
  for (int32_t i = 0; i < FrameList.Count(); ++i) FrameList.Get(i)->WriteToFile(file);
  RebuildOptParList();
  file.WriteLn("[Optimization Parameters Count]");
  file.WriteLn(OptParList.Count());
  for (int32_t i = 0; i < OptParList.Count(); ++i)
    studies::WriteOptParameter(*OptParList.Get(i), file);
  file.WriteLn("[Optimization Control Parameters]");
  studies::WriteOptControlPars(OptControlPars, file);
  RebuildBatchParList();
  file.WriteLn("[Batch Parameters Count]");
  file.WriteLn(BatchParList.Count());
  for (int32_t i = 0; i < BatchParList.Count(); ++i)
    studies::WriteBatchParameter(*BatchParList.Get(i), file);
  file.WriteLn("[Message Options]");
  file.WriteLn(MessageLogFileName);
}

bool TMainForm::CheckSuperblockInterface() {
  const TOpenPins open = CountOpenPins(*this);
  if (open.Inputs <= shell::kMaxSuperblockPins && open.Outputs <= shell::kMaxSuperblockPins)
    return true;
  MsgBox(1422, 1002, MB_ICONERROR);
  return false;
}

void TMainForm::WriteSuperblockInterface(rtl::TTextWriter& file) {
  const TOpenPins open = CountOpenPins(*this);
  file.Write(open.Inputs).Write("   ").WriteLn(open.Outputs);
  for (int32_t b = 0; b < BlockList.Count(); ++b) {
    const model::TBlock& block = *BlockList.Get(b);
    for (int i = 1; i <= block.NumInputs; ++i) {
      if (block.Inputs[i].Source != nullptr) continue;
      file.WriteLn(block.BlockName);
      file.Write(b).Write("   ").WriteLn(i);
    }
  }
  for (int32_t b = 0; b < BlockList.Count(); ++b) {
    const model::TBlock& block = *BlockList.Get(b);
    for (int k = 1; k <= block.NumOutputs; ++k) {
      if (FeedsStoredConnection(*this, block, k)) continue;
      file.WriteLn(block.BlockName);
      file.Write(b).Write("   ").WriteLn(k);
    }
  }
  std::vector<model::TBlock*> blocks;
  for (int32_t b = 0; b < BlockList.Count(); ++b) blocks.push_back(BlockList.Get(b));
  shell::WriteExportParRecords(file, blocks);
}

bool TMainForm::CommitSystemFile(rtl::TTextWriter& file) {
  if (!file.Commit()) {
    MsgBoxText(SystemFileName + ":\nDie Datei konnte nicht geschrieben werden (" + file.FailureReason() + ").", 1002,
               MB_ICONERROR);
    return false;
  }
  Modified = false;
  UpdateControls();
  AddToHistory(SystemFileName);
  ReportLostLetters(Ui, SystemFileName, file.Lacking());
  return true;
}

// A password whose stored form would hold a line end could never be entered again.
bool TMainForm::CheckStorablePassword() {
  if (FileAccessMode == 0 || FileAccessMode == 100 || shell::IsStorablePassword(FilePassword))
    return true;
  MsgBoxText("Das Kennwort enthält Zeichen, die in der Datei nicht gespeichert werden "
             "können. Die Datei wurde nicht gespeichert.",
             1002, MB_ICONERROR);
  return false;
}

bool TMainForm::SaveSystemFile() {
  if (PluginDataSkipped) {
    MsgBox(1547, 1002, MB_ICONERROR);
    return false;
  }
  if (!CheckStorablePassword()) return false;
  // The previous file is kept as name.~.ext (curve.bsy -> curve.~.bsy) when backups are wanted,
  // once the new file is whole.
  rtl::TWriteOptions options;
  if (General.CreateBakFiles) options.BackupName = BackupFileName(SystemFileName);
  rtl::TTextWriter file{std::filesystem::path(SystemFileName), options};
  WriteFileHeader(file, ProjectInfo);
  WriteSystemBody(file);
  return CommitSystemFile(file);
}

bool TMainForm::SaveSuperblockFile() {
  if (PluginDataSkipped) {
    MsgBox(1547, 1002, MB_ICONERROR);
    return false;
  }
  if (!CheckSuperblockInterface() || !CheckStorablePassword()) return false;
  rtl::TTextWriter file{std::filesystem::path(SystemFileName)};
  WriteFileHeader(file, ProjectInfo);
  WriteSuperblockInterface(file);
  WriteSystemBody(file);
  return CommitSystemFile(file);  // superblock files are replaced without a backup copy
}

bool TMainForm::Save() {
  if (Running) {
    MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  // A read-only system (its file opened without the password, or a protected file merged into
  // it) is never written over; the user is told so, and the system stays as it is.
  if (ReadOnly) {
    MsgBoxText("Das System ist schreibgeschützt und wird nicht gespeichert:\n" + SystemFileName, 0, MB_ICONERROR);
    return false;
  }
  return Dateispeichern1Click();
}

bool TMainForm::Dateispeichern1Click() {
  if (SystemFileName.find('*') != std::string::npos) return Dateispeichernunter1Click();
  if (ContainsNoCase(SystemFileName, ".SBL")) return SaveSuperblockFile();
  return SaveSystemFile();
}

std::string TMainForm::SystemFileFilter(bool forSave) const {
  return MessageText(1490) + (forSave ? " (*.bsy)|*.bsy|" : " (*.bsy)|*.BSY|") + MessageText(1491) +
         (forSave ? " (*.sbl)|*.sbl" : " (*.sbl)|*.SBL");
}

bool TMainForm::Dateispeichernunter1Click() {
  std::string name = SystemFileName;
  if (!name.empty() && name.back() == '*') name.pop_back();
  // The superblock filter is preselected for ".SBL" as written; which kind is saved ignores case.
  uint8_t filter = SystemFileName.find(".SBL") != std::string::npos ? 2 : 1;
  if (!AskSaveFileName || !AskSaveFileName(name, SystemFileFilter(true), filter)) return false;
  SystemFileName = name;
  EditNewFileInfo(ProjectInfo);
  return SaveAs(name);
}

void TMainForm::EditNewFileInfo(TProjectInfo& info) {
  if (General.AutoInfoSave && EditProjectInfo) EditProjectInfo(info);
}

bool TMainForm::Dateiffnen1Click() {
  std::string name = OpenFilterIndex == 2 ? "*.SBL" : "*.BSY";
  uint8_t filter = OpenFilterIndex;
  if (!AskOpenFileName || !AskOpenFileName(name, SystemFileFilter(false), filter)) return false;
  OpenFilterIndex = filter;
  return OpenSystemFile(name, false, false);
}

bool TMainForm::SaveAs(const std::string& name) {
  SystemFileName = name;
  if (ContainsNoCase(name, ".BSY")) return Save();
  if (ContainsNoCase(name, ".SBL")) return CheckSuperblockInterface() && SaveSuperblockFile();
  return false;
}

void TMainForm::Neu1Click() {
  if (Running) {
    MsgBox(1125, 0, MB_ICONERROR);
    return;
  }
  // A read-only system's changes are asked about as any others: Cancel keeps them, Yes is told
  // that the save is refused and keeps them too.
  if (Modified) {
    const int answer = MsgBox(1126, 0, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    // A save that was refused, failed or cancelled keeps the system the user chose to keep.
    if (answer == IDYES && !Save()) return;
  }
  ClearModel();
  // The cleared model holds no block whose plug-in data a read passed over: the new system saves.
  PluginDataSkipped = false;
  ProjectInfo.Clear(General);
  RoutesDirty = true;
  // The canvas shows what the lists hold only when it paints: the cleared diagram must not wait
  // for the window to be uncovered.
  if (PaintWindow != nullptr) PaintWindow->InvalidateBackground();
  Modified = false;
  SetDefaults();
  shell::ResetScroll(*this);
  UpdateControls();
}

namespace {

// Replaces the rows of `list` by one new row per real-valued export parameter of every block;
// a new row that denotes the parameter of an old row takes over all of its values.
template <class TRow, class TList, class TFill, class TSame, class TCopy>
void RebuildRows(const model::TBlockList& blocks, TList& list, TFill fill, TSame same,
                 TCopy copy) {
  std::vector<TRow*> rows;
  // Blocks of one name (a superblock inserted twice) denote their parameters alike: each old
  // row is taken over by one new row only, in list order, so that every block keeps its own.
  std::vector<bool> taken(static_cast<std::size_t>(list.Count()), false);
  for (int32_t b = 0; b < blocks.Count(); ++b) {
    model::TBlock* block = blocks.Get(b);
    for (int32_t i = 1; i <= block->GetExportParCount(); ++i) {
      const std::unique_ptr<model::TExportPar> par = block->GetExportPar(i);
      if (par == nullptr || par->Kind != 'F') continue;
      auto* row = new TRow;
      fill(*row, *par);
      for (int32_t k = 0; k < list.Count(); ++k)
        if (!taken[static_cast<std::size_t>(k)] && same(*row, *list.Get(k))) {
          copy(*row, *list.Get(k));
          taken[static_cast<std::size_t>(k)] = true;
          break;
        }
      rows.push_back(row);
    }
  }
  list.Clear();
  for (TRow* row : rows) list.Add(row);
}

}  // namespace

void TMainForm::RebuildOptParList() {
  RebuildRows<studies::TOptPar>(
      BlockList, OptParList,
      [](studies::TOptPar& row, const model::TExportPar& par) {
        row.AssignExportPar(par);
        row.StartStep = par.FloatValue != 0 ? 0.1L * std::fabs(par.FloatValue) : 0.1L;
      },
      studies::SameOptParameter, studies::AssignOptPar);
}

void TMainForm::RebuildBatchParList() {
  RebuildRows<studies::TBatchPar>(
      BlockList, BatchParList,
      [](studies::TBatchPar& row, const model::TExportPar& par) {
        row.AssignExportPar(par);
        row.Step = 0.1L;
      },
      studies::SameBatchParameter, studies::AssignBatchPar);
}

}  // namespace velix

namespace velix::shell {

void WriteExportParRecords(rtl::TTextWriter& file, const std::vector<model::TBlock*>& blocks) {
  std::vector<std::unique_ptr<model::TExportPar>> records;
  for (model::TBlock* block : blocks)
    for (int32_t i = 1; i <= block->GetExportParCount(); ++i)
      if (std::unique_ptr<model::TExportPar> par = block->GetExportPar(i)) records.push_back(std::move(par));
  file.WriteLn("[Export Parameter Count]");
  file.WriteLn(static_cast<int32_t>(records.size()));
  for (const auto& par : records) par->WriteToFile(file);
}

void ResetScroll(TMainForm& form) {
  model::TPaintWindow* canvas = form.PaintWindow;
  if (canvas == nullptr) return;
  canvas->ScrollX = canvas->ScrollY = 0;
  if (canvas->Host() != nullptr) canvas->Host()->Scrolled();
}

}  // namespace velix::shell
