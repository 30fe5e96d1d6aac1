#pragma once
// Gives the outside-coupling blocks their Qt dialogs and the TCP blocks their status windows.
#include "blocks/display/SinkEnvironment.h"

class QObject;
class QWidget;

namespace velix {
class TMainForm;
}

namespace velix::coupling::ui {

// Chains the TCP status windows into the environment's view factory and registers the parameter
// dialogs of the DDE, TCP, hardware and model-library blocks (modal to `owner`).
void InstallCouplingViews(display::TSinkEnvironment& env, QWidget* owner);

// Hands the form's socket events to the Qt event loop and lets a block waiting for its peer
// serve the loop's events (a pump owned by `owner`). Runs with and without a display need it
// alike: the control socket and the termination signals are served through the same loop.
void InstallSocketEventPump(TMainForm& form, QObject* owner);

}  // namespace velix::coupling::ui
