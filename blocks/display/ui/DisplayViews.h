#pragma once
// Gives the display blocks of a form their Qt windows and parameter dialogs: installs the view
// factory and the dialog hook in the form's sink environment.
#include "blocks/display/SinkEnvironment.h"

class QWidget;

namespace velix::display::ui {

// dialogOwner: the main window the dialogs are modal to (null: none).
void InstallDisplayViews(TSinkEnvironment& env, QWidget* dialogOwner = nullptr);

}  // namespace velix::display::ui
