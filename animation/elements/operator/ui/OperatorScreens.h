#pragma once
// Installs the screen side of the operator elements (beep, key state, analysis dialog, error
// messages) once a Qt application runs.
namespace velix::anx {

void InstallOperatorScreens();

}  // namespace velix::anx
