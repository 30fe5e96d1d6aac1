#pragma once
// The rules behind the editor's smaller dialogs, without their widgets: the PLC properties
// (cycle-time supervision, checks, run-time error policy), the list of search folders, the rows
// of the breakpoint list and of the bracket-stack window.
#include <optional>
#include <string>
#include <vector>

namespace velix::plc {
class TRelvo_Class;
class TBreakPointList;
class TSPS_ALU;
class TSPSVar;
}  // namespace velix::plc

namespace velix::plc::editor {

// ---- properties ----
struct PropertiesSettings {
  double cycleTimeSec = 1.0;
  bool equalToStep = true;
  bool supervision = true;
  bool overflowCheck = false;
  bool timerWarning = true;
  int policy = 0;  // 0 stop and debug, 1 run RET, 2 jump to a label
  std::vector<std::string> labels;
  std::string jumpLabel;  // empty: none selected
};

// Reads the settings; a program without labels cannot jump, so policy 2 goes back to 0.
PropertiesSettings ReadProperties(TRelvo_Class& plc);

struct PropertiesEnables {
  bool cycleTime = false;  // the field and its unit
  bool radios = false;     // "equal to the step width" / "given cycle time"
  bool jumpPolicy = false;
  bool jumpLabel = false;
};
PropertiesEnables EnablesFor(const PropertiesSettings& s);

// Takes the settings over; the refusal text when the jump policy has no label (nothing taken).
std::optional<std::string> ApplyProperties(TRelvo_Class& plc, const PropertiesSettings& s);

// ---- search folders ----
// Appends unless empty or already listed (exact text); true when appended.
bool AddSearchFolder(std::vector<std::string>& folders, const std::string& folder);
// Swaps a row with its neighbour; the row's new index (unchanged at the ends).
int MoveSearchFolder(std::vector<std::string>& folders, int row, int direction);

// ---- breakpoint list ----
struct BreakpointRow {
  int line = 0;
  std::string instruction;  // the source line without outer blanks
  std::string condition;    // "Akku=true" for a conditional breakpoint
  bool valid = true;
};
// One row per breakpoint, sorted by line; sourceLines holds the program text by line (from 0).
std::vector<BreakpointRow> BreakpointRows(const TBreakPointList& list, const std::vector<std::string>& sourceLines);

// ---- bracket stack ----
struct StackRow {
  std::string type;
  std::string value;
  std::string operation;  // the instruction whose operation the closing bracket applies
};
// Row 0 is the base level.
std::vector<StackRow> BracketStackRows(TSPS_ALU& alu, int radix);
// The value in the radixes 2, 8, 10 and 16 except the shown one, one per line; empty for BOOL,
// REAL and TIME.
std::string RadixInfoTip(const TSPSVar& value, int shownRadix);

}  // namespace velix::plc::editor
