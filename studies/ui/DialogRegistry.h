#pragma once
// Registers the dialogs of the superblock and study blocks with the dialog hook of the core
// (blocks/sources_dynamic/ParameterDialog.h), so that a block's GetParameter shows its dialog.
// Called once when the user interface starts; the owner is the main window.
class QWidget;

namespace velix::ui {

void RegisterStudiesDialogs(QWidget* owner = nullptr);
// Removes them again (GetParameter then shows nothing).
void UnregisterStudiesDialogs();

}  // namespace velix::ui
