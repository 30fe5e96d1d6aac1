#pragma once
// The data-file dialogs of the display windows: the program's own save and open dialogs (German
// labels, filter texts, default extension, the project information when the settings ask).
#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::display::ui {

using TQtDataFileDialogs = velix::ui::TQtDataFileDialogs;

}  // namespace velix::display::ui
