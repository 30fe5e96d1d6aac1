#pragma once
// Binds the commands that put the diagram on paper and into files: printer setup, print options,
// printing, picture export, the two screenshots, the documentation, and the windows of the
// structure overview and the RTF viewer (created here at start-up).
namespace velix::ui {

class TMainWindow;

void InstallOutputCommands(TMainWindow& window);

}  // namespace velix::ui
