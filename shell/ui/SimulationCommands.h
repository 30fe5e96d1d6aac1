#pragma once
// Binds the commands of the simulation dialogs (parameters, block order, breakpoint, last run),
// the settings dialog, the help and web pages, the display windows, the display mode and the
// watched-blocks window to the main menu.
#include <functional>
#include <string>

namespace velix::shell {
class TRunEnvironment;
}

namespace velix::ui {

class TMainWindow;

void BindSimulationAndViewCommands(TMainWindow& window, std::function<shell::TRunEnvironment&()> environment);

// Opens a page file in the desktop's viewer; true when the viewer started. Tests put their own.
std::function<bool(const std::string& path)>& HelpPageViewer();

}  // namespace velix::ui
