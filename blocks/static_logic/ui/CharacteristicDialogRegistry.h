#pragma once
// Registers the parameter dialogs of the static characteristic, formula, statistics, actuator,
// curve and map blocks with the dialog hook of the core. Called once when the user interface
// starts; the owner is the main window.
class QWidget;

namespace velix::ui {

void RegisterCharacteristicDialogs(QWidget* owner = nullptr);
void UnregisterCharacteristicDialogs();

}  // namespace velix::ui
