/*
 * Helpers behind the generator's dialogs: keeping the list of command lines, naming the
 * parameter-identifier columns, colouring and counting report lines, and showing or setting a
 * block's parameter identifier. AssignPIDView builds a short-lived TCodeGenerator only to ask
 * whether the block's emitter declares a parameter structure.
 */
#include "codegen/DialogRules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "codegen/CodeGenerator.h"
#include "codegen/EmitterTable.h"
#include "model/Block.h"
#include "model/PaintWindow.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::codegen {

// An existing text keeps its place and gives its index; a new one goes to the front and gives 0,
// e.g. "b" in {"a","b"} gives 1.
int CommitCommandText(std::vector<std::string>& items, const std::string& text) {
  const auto it = std::find(items.begin(), items.end(), text);
  if (it != items.end()) return static_cast<int>(it - items.begin());
  items.insert(items.begin(), text);
  return 0;
}

// The selected item comes first, then the rest, skipping duplicates without regard to case and
// stopping at kMaxCommandLines: {"make","MAKE","run"} with 2 selected stores {"run","make"}.
std::vector<std::string> CommandLinesToStore(const std::vector<std::string>& items, int selected) {
  std::vector<std::string> out, upper;
  auto add = [&](const std::string& s) {
    const std::string u = rtl::AnsiUpperCase(s);
    if (out.size() >= kMaxCommandLines || std::find(upper.begin(), upper.end(), u) != upper.end()) return;
    out.push_back(s);
    upper.push_back(u);
  };
  if (selected >= 0 && selected < static_cast<int>(items.size())) add(items[static_cast<size_t>(selected)]);
  for (const std::string& s : items) add(s);
  return out;
}

// Column count follows the identifier with the most attributes; the first entry numbered 0 names
// them, e.g. one named "Gain" with most 2 gives Identifier, Gain, Att. No.2.
std::vector<std::string> ParamIdentColumns(const std::vector<TParamIdent>& idents) {
  size_t most = 0;
  const TParamIdent* header = nullptr;
  for (const TParamIdent& p : idents) {
    most = std::max(most, p.Attributes.size());
    if (p.Number == 0 && header == nullptr) header = &p;
  }
  std::vector<std::string> columns = {"Identifier"};
  for (size_t k = 1; k <= most; ++k)
    columns.push_back(header != nullptr && k <= header->Attributes.size() ? header->Attributes[k - 1]
                                                                          : "Att. No." + std::to_string(k));
  return columns;
}

TReportView ColourReport(const std::vector<std::string>& lines) {
  TReportView v;
  TReportColour previous = TReportColour::Black;
  for (const std::string& l : lines) {
    const std::string u = rtl::AnsiUpperCase(l);
    // A line with a tab and neither keyword keeps the previous line's colour, so it continues that
    // error or warning.
    TReportColour c = previous;
    if (u.find("FEHLER") != std::string::npos) c = TReportColour::Red, ++v.Errors;
    else if (u.find("WARNUNG") != std::string::npos) c = TReportColour::Blue, ++v.Warnings;
    else if (l.find('\t') == std::string::npos) c = TReportColour::Black;
    v.Colours.push_back(c);
    previous = c;
  }
  return v;
}

std::string TReportView::Summary() const {
  return "Fehler : " + std::to_string(Errors) + "   Warnungen: " + std::to_string(Warnings);
}

int32_t ParamIdentOfItem(const std::string& item) {
  // The whole item must be a 32-bit number, as a conversion of the text would require.
  int32_t number = 0;
  // "0 (löschen)" and " 12" give 0 because conversion stops before the end or fails.
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
  return error == std::errc() && end == item.data() + item.size() ? number : 0;
}

namespace {
constexpr int32_t kSuperblockType = 383;
}

TAssignPIDView AssignPIDView(TMainForm& form, const TCCodeConfigObject& settings, model::TBlock& block) {
  TAssignPIDView v;
  v.Items.push_back("0 (löschen)");
  for (const TParamIdent& p : settings.ParamIdents) {
    if (p.Number == 0) continue;
    std::vector<model::TBlock*> carriers;
    form.BlockList.GetBlocksWithParam(p.Number, carriers);
    // Rows list the other blocks carrying each number; the stable sort keeps their list order
    // within a number.
    for (model::TBlock* b : carriers)
      if (b != &block) v.Rows.emplace_back(p.Number, b->BlockName);
    v.Items.push_back(std::to_string(p.Number));
    if (p.Number == block.ParamIdent) v.Selected = static_cast<int>(v.Items.size()) - 1;
  }
  std::stable_sort(v.Rows.begin(), v.Rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A superblock is never asked, so its HasStructure stays at the view's default.
  if (block.TypeId != kSuperblockType) {
    TCodeGenerator g(form, settings, form.EvalOrder, ProgramEmitters(), {});
    v.HasStructure = g.HasParameterStruct(block);
  }
  return v;
}

void AssignPID(model::TBlock& block, const std::string& item) {
  block.ParamIdent = ParamIdentOfItem(item);
  // Repaints the block so the new identifier shows.
  if (block.Owner() != nullptr && block.Owner()->PaintWindow != nullptr)
    block.Owner()->PaintWindow->Invalidate(block.GetDiagramRect());
}

}  // namespace velix::codegen
