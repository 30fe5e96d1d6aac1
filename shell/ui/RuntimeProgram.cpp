#include "shell/ui/RuntimeProgram.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

#include "shell/CommandLine.h"

namespace velix::ui {

void TRuntimeProgram::Start(const TMainWindow::TOptions& options, const std::vector<std::string>& args,
                            const std::string& socketPath) {
  Open(options, socketPath);
  Main->ApplyCommandLine(args);
}

void TRuntimeProgram::Open(const TMainWindow::TOptions& options, const std::string& socketPath) {
  // Every window without an icon of its own shows the application's, the about box among them.
  QApplication::setWindowIcon(ProgramIcon());
  Main = std::make_unique<TMainWindow>(options);
  Messages = std::make_unique<display::ui::TMessageForm>(display::MessagesOf(&Main->Form()));
  Main->SetMessageForm(Messages.get());
  // The message window shows the log name of every system loaded (section "[Message Options]").
  Main->Form().OnMessageLogFileNameRead = [this] {
    if (Messages) Messages->ShowMessageFileName();
  };
  Back = std::make_unique<TBackForm>(*Main);
  Main->SetBackForm(Back.get());
  Panel = std::make_unique<TRTControlForm>(*Main);
  Main->SetControlPanel(Panel.get());
  Panel->hide();
  if (socketPath != "-" && !Main->ListenForOutsidePrograms(socketPath))
    std::cerr << "RTVelix: kein Socket für andere Programme unter "
              << (socketPath.empty() ? shell::RemoteControlSocketPath() : socketPath) << "\n";
}

TRuntimeProgram::~TRuntimeProgram() {
  // The windows point at the main window: they go first.
  if (Main) {
    Main->SetControlPanel(nullptr);
    Main->SetBackForm(nullptr);
    Main->SetMessageForm(nullptr);
    Main->Form().OnMessageLogFileNameRead = nullptr;
  }
  Panel.reset();
  Messages.reset();
  Back.reset();
  Main.reset();
}

std::vector<std::string> AbsoluteArguments(int argc, char** argv, const std::string& folder) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The command line's own rule: a switch is "/" and one character, so "-S" is a name.
    if (!shell::IsSwitchArgument(a) && !a.empty() && a[0] != '/') a = (std::filesystem::path(folder) / a).lexically_normal().string();
    args.push_back(a);
  }
  return args;
}

}  // namespace velix::ui
