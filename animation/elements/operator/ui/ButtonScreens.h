#pragma once
namespace velix::anx {
// Installs the screen side of the push button and the switch (clipboard, window manager,
// help, password prompt, messages); called once with the other operator screens.
void InstallButtonScreens();
}  // namespace velix::anx
