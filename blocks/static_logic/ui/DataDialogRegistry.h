#pragma once
// Registers the parameter dialogs of the table, parameter, state-file, routing, driving-curve,
// variable dead-time, quantizer and linear-scaling blocks with the core's dialog hook. Called
// once when the user interface starts; the owner is the main window.
class QWidget;

namespace velix::ui {

void RegisterDataDialogs(QWidget* owner = nullptr);
void UnregisterDataDialogs();

}  // namespace velix::ui
