#pragma once
// Binds the list, search, colour, tool-bar, protection and lock commands of the main menu and
// fills the form's hooks for their dialogs (file password, duplicate names, lock prompt).
namespace velix::ui {

class TMainWindow;

void BindListCommands(TMainWindow& window);

}  // namespace velix::ui
