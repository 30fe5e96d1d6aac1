#pragma once
// The fuzzy controller block: runs a rule base designed in the outside design program and
// stored as a *.FUZ file. Its inputs set the input variables, the rules fire, and every output
// variable is defuzzified into its output. The debugger window shows the firing during runs.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyDebugger.h"
#include "blocks/coupling/fuzzy/FuzzyFile.h"
#include "blocks/coupling/fuzzy/FuzzyInference.h"
#include "blocks/display/OutputBlock.h"

namespace velix::fuzzy {

class TFC : public display::TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 339;
  TFC(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  TLingVar VariableTable;
  TFuzzyRuleBase RuleBase;
  uint8_t InferenceMode = 0, DefuzzMethod = 0, NoRuleMode = 0;
  std::string FuzzyFileName = "*.FUZ";
  std::array<TTermDegrees, kMaxVariables + 1> TermDegrees{};  // [output position][term]
  std::array<long double, kMaxVariables + 1> LastOutputs{};
  uint8_t DebuggerActive = 1;
  uint8_t HasVersionLine = 0;
  TFCDebugger Debugger;  // what the debugger window shows (not stored)

  // Resolves the file through the search folders and reads it; the rule base is replaced only
  // when the whole file was read. A refusal is shown as a message.
  bool ReadFuzzyFile();
  // The last read was abandoned on a number it could not read (reported already).
  bool ReadAbandoned = false;
  // The crisp value of output variable v (previous: the output's value of the last step).
  long double InferOutput(int v, long double previous);

  // The debugger window is shown and fed exactly when DebuggerActive is 1.
  bool DebuggerShown() const { return DebuggerActive == 1; }

  // The parameter dialog's steps. Takes the edited name (".FUZ" added when it has no "."),
  // reads the file and refuses it (message 1105 or 1420, name put back into block and edit)
  // when inputs or outputs that would go away are connected.
  bool ApplyFuzzyFileName(std::string& editText);
  // "%2d: name" per input (or output) variable in pin order.
  std::vector<std::string> VariableListLines(bool inputs) const;
  // OK: pins follow the file's variables, the debugger is switched on or off; without a choice
  // (the box untouched) the stored byte stays, also one the box cannot show.
  void ConfirmFuzzyDialog(std::optional<bool> debuggerActive);
  // After a file was chosen: the debugger starts over with the first output.
  void NewFileChosen();
  // "Bearbeiten": the design program on the applied file. A name that cannot be applied is
  // put back into the edit's text as by ApplyFuzzyFileName, and nothing is started.
  bool EditInDesignProgram(std::string& editText);

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void AfterLoad() override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

 private:
  void ReadVersion0Line(rtl::TTextReader& file);
};

}  // namespace velix::fuzzy
