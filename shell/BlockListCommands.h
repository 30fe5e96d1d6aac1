#pragma once
// Commands that act on every block of the diagram without changing its structure: the check for
// export block names used twice, and the export-parameter commands.
#include <functional>
#include <string>
#include <vector>

#include "foundation/ObjectList.h"
#include "model/ExportPar.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

using TExportParList = TTypedObjectList<model::TExportPar>;

// Names of blocks with export parameters that another such block carries too, compared without
// regard to letter case; each once (in the spelling met second), sorted without regard to case.
std::vector<std::string> DuplicateBlockNames(const TMainForm& form);
// Shows the duplicates through form.ShowDuplicateBlockNames; without any, unless silent, the
// notice "Keine doppelten Blocknamen vorhanden!". True when duplicates exist.
bool CheckDuplicateBlockNames(TMainForm& form, bool silent);

// Every block's export-parameter descriptors, in block-list order.
void CollectExportPars(TMainForm& form, TExportParList& list);
// The edited descriptors back to their blocks, in the order they were collected; the system
// is then modified.
void HandBackExportPars(TMainForm& form, const TExportParList& list);
// "&Bearbeiten..." of the export parameters: `edit` shows the list and answers OK. A system
// without export parameters gets the error "System enthält keine Exportparameter!".
bool EditExportPars(TMainForm& form, const std::function<bool(TExportParList&)>& edit);
// "Alle &aktivieren" / "Alle &deaktivieren": Exported of every block.
void SetAllExported(TMainForm& form, bool exported);

}  // namespace velix::shell
