#pragma once
// Gives the outside-coupling blocks their Qt dialogs and the TCP blocks their status windows.
#include "blocks/display/SinkEnvironment.h"

class QWidget;

namespace velix::coupling::ui {

// Chains the TCP status windows into the environment's view factory and registers the
// parameter dialogs of the DDE, TCP, hardware and model-library blocks (modal to `owner`).
void InstallCouplingViews(display::TSinkEnvironment& env, QWidget* owner);

}  // namespace velix::coupling::ui
