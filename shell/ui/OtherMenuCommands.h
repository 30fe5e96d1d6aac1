#pragma once
// The main-menu commands of merging a system file, the palette configuration, the simulation
// parameters' notices and the code-generation commands whose dialogs other parts build: bound
// to the command table, their dialogs reached through the record of dialog entry points.

namespace velix::ui {

class TMainWindow;

void BindOtherMenuCommands(TMainWindow& window);

}  // namespace velix::ui
