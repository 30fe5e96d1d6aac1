#pragma once
// The rules behind the generator's small dialogs, kept apart from the windows: the list of
// commands run after a generation, the columns of the parameter-identifier list and the
// colours and counts of the identifier check's report.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "codegen/CCodeConfig.h"

namespace velix::codegen {

// At most this many command lines are kept.
constexpr size_t kMaxCommandLines = 9;

// The typed text made an item: the first item equal to it (exact compare) is selected, else
// it is inserted as item 0. Returns the selected index.
int CommitCommandText(std::vector<std::string>& items, const std::string& text);
// The lines to keep: the selected item first, then every other item in list order not yet
// stored (compared without regard to case), up to kMaxCommandLines.
std::vector<std::string> CommandLinesToStore(const std::vector<std::string>& items, int selected);

// The captions of the identifier list: "Identifier", then one per attribute of the identifier
// with the most attributes, named by identifier 0's attribute where it has one, else
// "Att. No." and the number.
std::vector<std::string> ParamIdentColumns(const std::vector<TParamIdent>& idents);

// The report of the identifier check: a colour per line and the counts.
enum class TReportColour { Black, Red, Blue };
struct TReportView {
  std::vector<TReportColour> Colours;
  int Errors = 0, Warnings = 0;
  std::string Summary() const;
};
TReportView ColourReport(const std::vector<std::string>& lines);

// The number of an identifier item ("12", "0 (löschen)"): its leading integer, 0 when none.
int32_t ParamIdentOfItem(const std::string& item);

}  // namespace velix::codegen

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::codegen {

// What the identifier assignment of one block shows: the identifier items ("0 (löschen)" first),
// the selected item (-1: none), the rows (number, block name) of the other blocks sorted by number, and
// whether the block has a parameter structure to which an identifier can belong.
struct TAssignPIDView {
  std::vector<std::string> Items;
  int Selected = -1;  // no item when none equals the block's own number
  std::vector<std::pair<int32_t, std::string>> Rows;
  bool HasStructure = true;
};
TAssignPIDView AssignPIDView(TMainForm& form, const TCCodeConfigObject& settings, model::TBlock& block);
// The block's identifier from the chosen item (0 clears it); the block is repainted.
void AssignPID(model::TBlock& block, const std::string& item);

}  // namespace velix::codegen
