// What the fuzzy blocks' parameter dialogs do besides showing their controls: taking a file
// name, checking that no connection would be lost, listing the variables, confirming.
#include "blocks/coupling/fuzzy/FuzzyDialogLogic.h"

#include <cstdio>

#include "blocks/coupling/fuzzy/DesignProgram.h"
#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "foundation/FileClaims.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "platform/rtl/FileExtension.h"

namespace velix::fuzzy {

std::string WithFuzzyExtension(const std::string& text) {
  return rtl::HasFileExtension(text) ? text : text + ".FUZ";
}

bool ApplyFuzzyFile(model::TBlock& block, std::string& fileName, std::string& editText,
                    const std::function<bool(int& inputs, int& outputs, bool& abandoned)>& read) {
  const std::string previous = fileName;
  // The block's own name is read as it stands (no extension included), as the run reads it; only
  // a name the user gives takes the usual extension.
  if (editText != previous) fileName = WithFuzzyExtension(editText);
  int inputs = 0, outputs = 0;
  bool abandoned = false;
  bool ok = read(inputs, outputs, abandoned);
  // A read abandoned on an unreadable number leaves everything as the read left it.
  if (abandoned) return false;
  if (ok) {
    bool lostInput = false, lostOutput = false;
    for (int i = inputs + 1; i <= block.NumInputs; ++i) lostInput |= block.Inputs[static_cast<size_t>(i)].Source != nullptr;
    for (int k = outputs + 1; k <= block.NumOutputs; ++k) lostOutput |= block.IsOutputConnected(k);
    if (lostInput) block.Owner()->MsgBox(1105, 1100, MB_ICONERROR);
    else if (lostOutput) block.Owner()->MsgBox(1420, 1100, MB_ICONERROR);
    ok = !lostInput && !lostOutput;
  }
  if (!ok) {
    fileName = previous;
    editText = previous;
  }
  return ok;
}

bool OpenFuzzyFile(model::TBlock& block, std::string& fileName, rtl::TTextReader& file) {
  TMainForm& form = *block.Owner();
  // The name keeps the letters the user typed; the file is read where the search found it.
  std::string found = fileName;
  form.FindFileInSearchPaths(fileName, found);
  if (file.Open(found)) return true;
  form.MsgBoxText(form.Numbered(1224) + block.BlockName + "!", 0, MB_ICONERROR);
  return false;
}

bool NoteRunFuzzyFile(model::TBlock& block, std::string& fileName) {
  TMainForm& form = *block.Owner();
  std::string found = fileName;
  form.FindFileInSearchPaths(fileName, found);
  const TClaimResult note = form.FileClaims.NoteReader(BlockWriterName(block.BlockName), found);
  if (note) return true;
  form.MessageBox(ClaimRefusalText(block.BlockName, "Fuzzy-Datei", fileName, note), form.MessageText(1116),
                  MB_ICONERROR);
  return false;
}

void ShowFuzzyReadError(model::TBlock& block, const std::string& fileName, const TFuzzyReadError& error) {
  TMainForm& form = *block.Owner();
  TBoxText text = "";
  if (error.MessageId == 1113)
    text = form.Numbered(1113) + " " + block.BlockName + "!";
  else if (error.MessageId != 0)
    text = form.Numbered(error.MessageId) + block.BlockName + "!";
  else if (error.NumberFormat)
    text = "E/A-Fehler: ungültiges numerisches Format in der Datei " + fileName + ", Zeile " +
           std::to_string(error.Line) + " (" + error.What + ").";
  else
    text = block.BlockName + ": Fehler in der Fuzzy-Datei " + fileName + ", Zeile " + std::to_string(error.Line) +
           ": " + error.What + ".";
  form.MsgBoxText(text, 0, MB_ICONERROR);
}

std::vector<std::string> NumberedLines(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (size_t n = 0; n < names.size(); ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", static_cast<int>(n + 1));
    lines.push_back(std::string(number) + ": " + names[n]);
  }
  return lines;
}

bool TFC::ApplyFuzzyFileName(std::string& editText) {
  return ApplyFuzzyFile(*this, FuzzyFileName, editText, [this](int& inputs, int& outputs, bool& abandoned) {
    const bool read = ReadFuzzyFile();
    abandoned = ReadAbandoned;
    if (!read) return false;
    inputs = CountFuzzyInputVariables(VariableTable);
    outputs = CountFuzzyOutputVariables(VariableTable);
    return true;
  });
}

std::vector<std::string> TFC::VariableListLines(bool inputs) const {
  const int in = CountFuzzyInputVariables(VariableTable), out = CountFuzzyOutputVariables(VariableTable);
  std::vector<std::string> names;
  for (int n = 1; n <= (inputs ? in : out); ++n)
    names.push_back(VariableTable[VariableTable.VariableOrder[static_cast<size_t>(inputs ? n : in + n)]].Name);
  return NumberedLines(names);
}

void TFC::ConfirmFuzzyDialog(std::optional<bool> debuggerActive) {
  // The face is sized and placed anew only when the file brought other pin counts: a face the
  // record stores elsewhere or in another size stays as it came.
  const auto inputs = static_cast<uint8_t>(CountFuzzyInputVariables(VariableTable));
  const auto outputs = static_cast<uint8_t>(CountFuzzyOutputVariables(VariableTable));
  if (inputs != NumInputs || outputs != NumOutputs) {
    NumInputs = inputs, NumOutputs = outputs;
    UpdateSize();
  }
  Debugger.SizeGrids(*this);
  if (debuggerActive) DebuggerActive = *debuggerActive ? 1 : 0;
  NotifyWindow();
}

void TFC::NewFileChosen() {
  Debugger.ResetPlotState();
  Debugger.ResetRuleRows();
  Debugger.ResetRangeRows();
  InvalidateView();
}

bool TFC::EditInDesignProgram(std::string& editText) {
  if (!ApplyFuzzyFileName(editText)) return false;
  // The program is handed the file the search found: the typed name may differ from it in case.
  std::string file = WithFuzzyExtension(editText);
  Owner()->FindFileInSearchPaths(file);
  return StartDesignProgram(*Owner(), file);
}

}  // namespace velix::fuzzy
