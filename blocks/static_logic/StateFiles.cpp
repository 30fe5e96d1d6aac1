#include "blocks/static_logic/StateFiles.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/DataSupport.h"
#include "foundation/FileClaims.h"
#include "foundation/FileServices.h"
#include "foundation/RtfPieces.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

void WriteDocFileName(rtl::TTextWriter& file, std::string_view label, const std::string& name) {
  file.Write(RtfText(label)).Write(RtfEscape(rtl::AnsiUpperCase(name)));
}

std::string WritePath(const std::string& fileName) { return TPathResolver().ResolveForWrite(fileName); }

}  // namespace

// ---- state output ------------------------------------------------------------------------------

TState2File::TState2File(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "STATE2FILE", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TState2File::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TState2File::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
  file.WriteLn(SaveOutputs ? 1 : 0);
}

void TState2File::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  int flag = SaveOutputs ? 1 : 0;
  file.ReadLn(flag);
  SaveOutputs = flag != 0;
}

void TState2File::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocFileName(file, "Ausgabedatei: ", FileName); }

bool TState2File::CanSimulate() {
  if (FileName.empty() || HasWildcard(FileName)) return RefuseWithNameBefore(*this, 1118, 1116);
  // Held from the checks to the run's end, when the state is written.
  const std::string path = WritePath(FileName);
  // The state is put in place as a new file once the run has ended: a state input of this run
  // on the same file has read its start state by then (a run that goes on from where the last
  // one ended).
  const TClaimResult claim = Owner()->FileClaims.Claim(BlockWriterName(BlockName), path, true);
  if (claim && CanWriteFile(path)) return true;
  if (claim || claim.Result == TClaimResult::Unwritable) {
    // The system's text names the block; the file follows it, as every writer names its file.
    Owner()->MessageBox(BlockName + ": " + SourceText(*this, 1118) + " (\"" + path + "\")", SourceText(*this, 1116),
                        MB_OK | MB_ICONERROR);
    return false;
  }
  Owner()->MessageBox(ClaimRefusalText(BlockName, "Zustandsdatei", path, claim), SourceText(*this, 1116),
                      MB_OK | MB_ICONERROR);
  return false;
}

std::vector<std::string> TState2File::StateLines() const {
  const TMainForm& form = *Owner();
  std::vector<std::string> lines = {"[System File]", form.SystemFileName};
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->StateToFile(lines, SaveOutputs);
  return lines;
}

void TState2File::EndSimulation() {
  rtl::TTextWriter text;
  for (const std::string& line : StateLines()) text.WriteLn(line);
  const std::string path = WritePath(FileName);
  const std::string error = WriteFileAtomically(path, text.Bytes(), true);
  if (error.empty()) {
    Owner()->RunLostLetters.Add(path, text.Lacking());
    return;
  }
  // The failure as it was met (the file beside it not made, the file not written or not put in
  // place), naming the file: text 1118 tells of a file that cannot be made at the run's start.
  Owner()->MessageBox(BlockName + ": " + error, SourceText(*this, 1116), MB_OK | MB_ICONERROR);
  // A run whose end state was lost did not complete: it ends as ended on an error, so that a
  // job run unattended reports it. The other blocks still end their run.
  Owner()->AbortRequested = true;
  Owner()->FileWriteFailed();
}

// ---- state input -------------------------------------------------------------------------------

TFile2State::TFile2State(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "FILE2STATE", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TFile2State::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TFile2State::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
}

void TFile2State::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
}

void TFile2State::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocFileName(file, "Eingabedatei: ", FileName); }

bool TFile2State::CanSimulate() {
  // A missing file keeps the run from starting, without a message of its own.
  resolved_ = ResolveDataFile(*this, FileName);
  if (resolved_.empty()) return false;
  // The start state is read after the message log has begun to write: a writer of this run on
  // the file would leave it cut short.
  const TClaimResult note = Owner()->FileClaims.NoteReader(BlockWriterName(BlockName), resolved_);
  if (note) return true;
  Owner()->MessageBox(ClaimRefusalText(BlockName, "Zustandsdatei", resolved_, note), SourceText(*this, 1116),
                      MB_OK | MB_ICONERROR);
  return false;
}

void TFile2State::PrepareSimulation() {
  TBlock::PrepareSimulation();
  if (resolved_.empty()) resolved_ = ResolveDataFile(*this, FileName);
  Owner()->InitialStateFile = std::make_unique<TIniFile>(resolved_);
}

}  // namespace velix::blocks
