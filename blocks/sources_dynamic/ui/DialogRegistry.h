#pragma once
// Registers the parameter dialogs of the source and dynamic blocks with the dialog hook of the
// core (blocks/sources_dynamic/ParameterDialog.h), so that a block's GetParameter shows its
// dialog. Called once when the user interface starts; the owner is the main window.
class QWidget;

namespace velix::ui {

void RegisterSourcesDynamicDialogs(QWidget* owner = nullptr);
// Removes them again (GetParameter then shows nothing).
void UnregisterSourcesDynamicDialogs();

}  // namespace velix::ui
