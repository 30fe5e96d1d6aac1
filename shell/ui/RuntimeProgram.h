#pragma once
// The runtime program as its main starts it: the main window (never shown) with its state and
// command table, the background window, the control panel (hidden after start-up; the icon in
// the notification area stands for it) and the socket for outside programs; then the command
// line. Tests start the same program in their own process.
#include <memory>
#include <string>
#include <vector>

#include "blocks/display/ui/MessageForm.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RTControlForm.h"

namespace velix::ui {

struct TRuntimeProgram {
  std::unique_ptr<TMainWindow> Main;
  std::unique_ptr<TBackForm> Back;
  std::unique_ptr<display::ui::TMessageForm> Messages;
  std::unique_ptr<TRTControlForm> Panel;

  // `socketPath` empty: the user's default path; "-": no socket.
  void Start(const TMainWindow::TOptions& options, const std::vector<std::string>& args,
             const std::string& socketPath = {});
  // Start's first half: the windows and the socket, without the command line (which may load a
  // system, and a loaded system may open a dialog: the program's main sets the waits between).
  void Open(const TMainWindow::TOptions& options, const std::string& socketPath = {});
  ~TRuntimeProgram();
};

// The program's arguments with relative file names made absolute against `folder` (the folder
// the program was started in): start-up changes the current folder before it opens the file.
std::vector<std::string> AbsoluteArguments(int argc, char** argv, const std::string& folder);

}  // namespace velix::ui
