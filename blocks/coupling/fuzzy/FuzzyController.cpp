#include "blocks/coupling/fuzzy/FuzzyController.h"

#include "blocks/coupling/fuzzy/FuzzyDialogLogic.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "foundation/TextUtils.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::fuzzy {

TFC::TFC(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "FC", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  ClearFuzzyRuleBase(RuleBase);
  Debugger.ResetPlotState();
  CreateWindow("FC", 120, 70, 350, 300, false);
}

bool TFC::ReadFuzzyFile() {
  ReadAbandoned = false;
  rtl::TTextReader file;
  if (!OpenFuzzyFile(*this, FuzzyFileName, file)) return false;
  // Read aside, so that a refused file leaves the rule base of the last good read in place.
  auto data = std::make_unique<TFuzzyFileData>();
  data->Modes = {InferenceMode, DefuzzMethod, NoRuleMode};
  TFuzzyReadError error;
  if (!ReadFuzzyRuleBase(file, *data, error)) {
    ShowFuzzyReadError(*this, FuzzyFileName, error);
    ReadAbandoned = error.NumberFormat;
    return false;
  }
  VariableTable = data->Table;
  RuleBase = data->Rules;
  InferenceMode = data->Modes.InferenceMode;
  DefuzzMethod = data->Modes.DefuzzMethod;
  NoRuleMode = data->Modes.NoRuleMode;
  HasVersionLine = data->HasVersionLine ? 1 : 0;
  return true;
}

long double TFC::InferOutput(int v, long double previous) {
  int s = 0;
  for (int u = 1; u <= v; ++u)
    if (VariableTable[u].Kind == kOutputVariable) ++s;
  TTermDegrees& degrees = TermDegrees[static_cast<size_t>(s)];
  const TLingVar1& var = VariableTable[v];
  long double result = 0;
  if (ComputeTermDegrees(RuleBase, VariableTable, v, degrees)) {
    if (EffectiveMethod(var, DefuzzMethod) > 6) return previous;
    if (Defuzzify(var, degrees, InferenceMode, DefuzzMethod, result)) return result;
  }
  return NoRuleMode == 0 ? previous : var.DefaultValue;
}

bool TFC::CanSimulate() {
  // The rule base is the block's own definition, read here for the run: a writer of the run on
  // its file would empty it once the run starts.
  if (!NoteRunFuzzyFile(*this, FuzzyFileName)) return false;
  const bool read = ReadFuzzyFile();
  if (read && CountFuzzyInputVariables(VariableTable) == NumInputs &&
      CountFuzzyOutputVariables(VariableTable) == NumOutputs)
    return true;
  // A read abandoned on an unreadable number ends the run start with that one report.
  if (!read && ReadAbandoned) return false;
  Owner()->MsgBoxText(Owner()->Numbered(1421) + " " + BlockName + "!", 0, MB_ICONERROR);
  return false;
}

void TFC::InitSimulation() {
  if (DebuggerShown()) Debugger.RunStart(*this);
  LastOutputs.fill(0);
  TBlock::InitSimulation();
  for (int j = 1; j <= NumOutputs; ++j) LastOutputs[static_cast<size_t>(j)] = Outputs[static_cast<size_t>(j)];
  if (DebuggerShown()) {
    Debugger.RunActive = 1;
    Debugger.OutputMenuEnabled = false;
    RepaintView();
  }
}

void TFC::Simulate(long double, long double) {
  for (int i = 1; i <= NumInputs; ++i)
    VariableTable[VariableTable.VariableOrder[static_cast<size_t>(i)]].Value = GetInputValue(i, 0);
  for (int j = 1; j <= NumOutputs; ++j) {
    const int v = VariableTable.VariableOrder[static_cast<size_t>(NumInputs + j)];
    Outputs[static_cast<size_t>(j)] = InferOutput(v, LastOutputs[static_cast<size_t>(j)]);
    LastOutputs[static_cast<size_t>(j)] = Outputs[static_cast<size_t>(j)];
  }
  if (DebuggerActive == 1) {
    Debugger.StepUpdate(*this);
    if (View()) View()->StepDone();
  }
}

void TFC::AfterSimulation() {
  TBlock::AfterSimulation();
  if (DebuggerShown()) {
    Debugger.OutputMenuEnabled = true;
    InvalidateView();
  }
}

void TFC::GetParameter() {
  if (Owner()->Running) return;
  display::ShowParameterDialog(*this);
  TBlock::GetParameter();
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TFC::AfterLoad() {
  TOutputBlock::AfterLoad();
  NotifyWindow();
}

void TFC::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FuzzyFileName);
  WriteWindowGroup(file, true);
  file.Write("  ").WriteLn(static_cast<int>(DebuggerActive));
}

void TFC::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  if (Owner()->FileVersion < 1) {
    ReadVersion0Line(file);
    return;
  }
  FuzzyFileName = file.ReadLn();
  ReadWindowGroup(file, true);
  if (!file.SeekEoln()) DebuggerActive = display::ReadRecordLowByte(file, *this, "Fuzzy Debugger");
  file.ReadLn();
}

// Old files hold the file name and the window group on one line; the name ends at the first blank.
void TFC::ReadVersion0Line(rtl::TTextReader& file) {
  const std::string line = file.ReadLn();
  const size_t blank = line.find(' ');
  FuzzyFileName = line.substr(0, blank);
  rtl::TTextReader rest;
  rest.SetText(blank == std::string::npos ? std::string() : line.substr(blank + 1));
  ReadWindowGroup(rest, true);
  if (!rest.SeekEoln()) DebuggerActive = display::ReadRecordLowByte(rest, *this, "Fuzzy Debugger");
}

void TFC::WriteParToDocFile(rtl::TTextWriter& file) {
  // A backslash doubled and braces escaped: the file name is never read as RTF syntax.
  WriteRtfText(file, "Systemdatei: " + RtfEscape(FuzzyFileName));
}

}  // namespace velix::fuzzy
