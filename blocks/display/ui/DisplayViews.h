#pragma once
// Gives the output blocks of a form their Qt windows: installs the view factory in the form's
// sink environment.
#include "blocks/display/SinkEnvironment.h"

namespace velix::display::ui {

void InstallDisplayViews(TSinkEnvironment& env);

}  // namespace velix::display::ui
