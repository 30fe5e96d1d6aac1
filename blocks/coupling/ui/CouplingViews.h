#pragma once
// Gives the outside-coupling blocks their Qt dialogs and the TCP blocks their status windows.
#include "blocks/display/SinkEnvironment.h"

class QWidget;

namespace velix {
class TMainForm;
}

namespace velix::coupling::ui {

// Chains the TCP status windows into the environment's view factory, registers the parameter
// dialogs of the DDE, TCP, hardware and model-library blocks (modal to `owner`) and hands the
// form's socket events to the Qt event loop (a pump owned by `owner`).
void InstallCouplingViews(TMainForm& form, display::TSinkEnvironment& env, QWidget* owner);

}  // namespace velix::coupling::ui
