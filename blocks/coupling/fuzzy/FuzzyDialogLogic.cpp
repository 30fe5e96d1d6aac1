// What the fuzzy controller's parameter dialog does besides showing its controls: taking a
// file name, checking that no connection would be lost, listing the variables, confirming.
#include <cstdio>

#include "blocks/coupling/fuzzy/DesignProgram.h"
#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::fuzzy {

namespace {

std::string WithExtension(const std::string& text) {
  return text.find('.') == std::string::npos ? text + ".FUZ" : text;
}

}  // namespace

bool TFC::ApplyFuzzyFileName(std::string& editText) {
  const std::string previous = FuzzyFileName;
  FuzzyFileName = WithExtension(editText);
  bool ok = ReadFuzzyFile();
  if (ok) {
    const int inputs = CountFuzzyInputVariables(VariableTable), outputs = CountFuzzyOutputVariables(VariableTable);
    bool lostInput = false, lostOutput = false;
    for (int i = inputs + 1; i <= NumInputs; ++i) lostInput |= Inputs[static_cast<size_t>(i)].Source != nullptr;
    for (int k = outputs + 1; k <= NumOutputs; ++k) lostOutput |= IsOutputConnected(k);
    if (lostInput) Owner()->MsgBox(1105, 1100, MB_ICONERROR);
    else if (lostOutput) Owner()->MsgBox(1420, 1100, MB_ICONERROR);
    ok = !lostInput && !lostOutput;
  }
  if (!ok) {
    FuzzyFileName = previous;
    editText = previous;
  }
  return ok;
}

std::vector<std::string> TFC::VariableListLines(bool inputs) const {
  const int in = CountFuzzyInputVariables(VariableTable), out = CountFuzzyOutputVariables(VariableTable);
  std::vector<std::string> lines;
  for (int n = 1; n <= (inputs ? in : out); ++n) {
    const int v = VariableTable.VariableOrder[static_cast<size_t>(inputs ? n : in + n)];
    char number[16];
    std::snprintf(number, sizeof number, "%2d", n);
    lines.push_back(std::string(number) + ": " + VariableTable[v].Name);
  }
  return lines;
}

void TFC::ConfirmFuzzyDialog(bool debuggerActive) {
  NumInputs = static_cast<uint8_t>(CountFuzzyInputVariables(VariableTable));
  NumOutputs = static_cast<uint8_t>(CountFuzzyOutputVariables(VariableTable));
  UpdateSize();
  Debugger.SizeGrids(*this);
  DebuggerActive = debuggerActive ? 1 : 0;
  NotifyWindow();
}

void TFC::NewFileChosen() {
  Debugger.ResetPlotState();
  Debugger.ResetRuleRows();
  Debugger.ResetRangeRows();
  InvalidateView();
}

bool TFC::EditInDesignProgram(std::string editText) {
  if (!ApplyFuzzyFileName(editText)) return false;
  return StartDesignProgram(*Owner(), WithExtension(editText));
}

}  // namespace velix::fuzzy
