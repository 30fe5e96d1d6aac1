#pragma once
// Registers the parameter dialogs of the logic and switching blocks with the dialog hook of
// the core, so that a block's GetParameter shows its dialog. Called once when the user
// interface starts; the owner is the main window.
class QWidget;

namespace velix::ui {

void RegisterLogicDialogs(QWidget* owner = nullptr);
// Removes them again (GetParameter then shows nothing).
void UnregisterLogicDialogs();

}  // namespace velix::ui
