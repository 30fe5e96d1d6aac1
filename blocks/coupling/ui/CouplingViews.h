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

// Lets a block waiting for its peer serve the Qt event loop (a pump owned by `owner`): runs with
// and without a display need it alike, as the control socket and the termination signals are
// served through that loop. With `betweenSteps` the form's socket events go to the loop too, so
// servers answer between the steps of a paced run at once.
void InstallSocketEventPump(TMainForm& form, QObject* owner, bool betweenSteps);

}  // namespace velix::coupling::ui
