/*
 * Converts between the PLC's watchdog, ALU and error-policy settings and the properties dialog's
 * values. It also decides which controls are enabled, edits the search folder list, and builds the
 * rows of the breakpoint and bracket-stack windows. EnablesFor and ApplyProperties work on the
 * settings that ReadProperties filled, whose label list decides whether the jump policy can be
 * chosen.
 */
#include "plc/editor/DialogRules.h"

#include <algorithm>
#include <cmath>

#include "plc/compiler/Compile.h"
#include "plc/engine/BraceStack.h"
#include "plc/engine/RelvoClass.h"
#include "platform/rtl/Rounding.h"

namespace velix::plc::editor {

namespace {
const char kLabelRequired[] = "Die Angabe eines Sprungziels ist für diese Einstellung erforderlich!";

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

PropertiesSettings ReadProperties(TRelvo_Class& plc) {
  PropertiesSettings s;
  TWatchDog& dog = plc.Watchdog();
  // The watchdog keeps milliseconds, so 250 becomes 0.25 s.
  s.cycleTimeSec = dog.CycleTime() / 1000.0;
  s.equalToStep = dog.EqualToStepWidth();
  s.supervision = dog.IsActive();
  s.overflowCheck = plc.Alu().OverflowCheck();
  s.timerWarning = plc.TimerWarning();
  s.labels = plc.ProgramCode().LabelTable().Names();
  // This writes back to the PLC itself, not only to the settings.
  if (s.labels.empty() && plc.RuntimeErrorMode() == 2) plc.SetRuntimeErrorMode(0);
  s.policy = plc.RuntimeErrorMode();
  const std::string& label = plc.ErrorJumpLabel();
  // A stored label that is no longer in the table leaves jumpLabel empty.
  if (std::find(s.labels.begin(), s.labels.end(), label) != s.labels.end()) s.jumpLabel = label;
  return s;
}

PropertiesEnables EnablesFor(const PropertiesSettings& s) {
  PropertiesEnables e;
  e.radios = s.supervision;
  e.cycleTime = s.supervision && !s.equalToStep;
  e.jumpPolicy = !s.labels.empty();
  e.jumpLabel = e.jumpPolicy && s.policy == 2;
  return e;
}

std::optional<std::string> ApplyProperties(TRelvo_Class& plc, const PropertiesSettings& s) {
  // Checked before any setter runs, so a refusal changes nothing.
  if (s.policy == 2 && s.jumpLabel.empty()) return std::string(kLabelRequired);
  TWatchDog& dog = plc.Watchdog();
  // Seconds to whole milliseconds as the run-time library rounds (halves to the even neighbour);
  // the field keeps the value within 0..20 s, so the result fits.
  dog.SetCycleTime(static_cast<int32_t>(rtl::Round(static_cast<long double>(s.cycleTimeSec * 1000.0))));
  dog.SetEqualToStepWidth(s.equalToStep);
  dog.SetEnabled(s.supervision);
  plc.Alu().SetOverflowCheck(s.overflowCheck);
  plc.SetTimerWarning(s.timerWarning);
  // A policy outside 0..2 keeps the PLC's mode, while the label is still taken over.
  if (s.policy >= 0 && s.policy <= 2) plc.SetRuntimeErrorMode(s.policy);
  plc.SetErrorJumpLabel(s.jumpLabel);
  return std::nullopt;
}

bool AddSearchFolder(std::vector<std::string>& folders, const std::string& folder) {
  // The comparison is exact and case sensitive, so differently written forms of one path are both
  // added.
  if (folder.empty() || std::find(folders.begin(), folders.end(), folder) != folders.end()) return false;
  folders.push_back(folder);
  return true;
}

int MoveSearchFolder(std::vector<std::string>& folders, int row, int direction) {
  // Only the sign of direction counts; moving row 0 up gives -1, so 0 comes back with nothing
  // swapped.
  const int to = row + (direction < 0 ? -1 : 1);
  if (row < 0 || row >= static_cast<int>(folders.size()) || to < 0 || to >= static_cast<int>(folders.size())) return row;
  std::swap(folders[static_cast<size_t>(row)], folders[static_cast<size_t>(to)]);
  return to;
}

std::vector<BreakpointRow> BreakpointRows(const TBreakPointList& list, const std::vector<std::string>& sourceLines) {
  std::vector<BreakpointRow> rows;
  for (int i = 0; i < list.Count(); ++i) {
    const TBReakPoint& bp = list.GetItem(i);
    BreakpointRow row;
    row.line = bp.GetLine();
    // Breakpoint lines count from 1 and sourceLines from 0; a line outside the text keeps an empty
    // instruction.
    if (row.line >= 1 && row.line <= static_cast<int>(sourceLines.size()))
      row.instruction = Trim(sourceLines[static_cast<size_t>(row.line - 1)]);
    row.condition = bp.IsConditional() ? "Akku=true" : "";
    row.valid = bp.IsValid();
    rows.push_back(row);
  }
  // The sort is stable, so breakpoints on the same line keep their list order.
  std::stable_sort(rows.begin(), rows.end(), [](const BreakpointRow& a, const BreakpointRow& b) { return a.line < b.line; });
  return rows;
}

std::vector<StackRow> BracketStackRows(TSPS_ALU& alu, int radix) {
  std::vector<StackRow> rows;
  TSPS_BraceStack& stack = alu.Stack();
  for (int i = 0; i < stack.Depth(); ++i) {
    const TStackElement& level = stack.GetElement(i);
    StackRow row{level.Value->GetTypeName(), level.Value->ValueToText(radix), {}};
    // A level without a pending operation leaves the column empty.
    if (level.Pending != nullptr) row.operation = PlcCommandList().FindMnemonicOfMethod(level.Pending->Name);
    rows.push_back(row);
  }
  return rows;
}

std::string RadixInfoTip(const TSPSVar& value, int shownRadix) {
  const uint8_t type = value.Type();
  if (type == spsBool || type == spsReal || type == spsTime) return {};
  std::string tip;
  // With base 10 shown, the tip has three lines: base 2, base 8 and base 16.
  for (int radix : {2, 8, 10, 16}) {
    if (radix == shownRadix) continue;
    if (!tip.empty()) tip += "\n";
    tip += value.ValueToText(radix);
  }
  return tip;
}

}  // namespace velix::plc::editor
