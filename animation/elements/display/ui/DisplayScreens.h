#pragma once
// Installs the screen side of the display elements (the info text's hint, beep, dialog and
// viewer) once a Qt application runs.
namespace velix::anx {

void InstallDisplayScreens();

}  // namespace velix::anx
