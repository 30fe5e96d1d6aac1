#include "shell/ui/ProgramMain.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/ui/DialogStacking.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"
#include "shell/CommandLine.h"
#include "shell/ui/RuntimeProgram.h"
#include "shell/ui/TerminationSignals.h"

namespace velix::ui {

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// The offscreen platform reports every window operation it does not carry out; a batch job's
// stderr keeps only what matters.
void BatchMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith("This plugin does not support")) return;
  if (qtDefaultHandler) qtDefaultHandler(type, context, text);
}

}  // namespace

int RunProgram(int argc, char* argv[], const std::function<void(TRuntimeProgram&)>& started) {
  // SIGTERM and SIGINT are caught before anything is made: a signal during the start-up ends
  // the program as one during a run does (with 128 + the signal, every file whole), never by
  // the signal's default action half-way through a settings write.
  CatchTerminationSignals();
  PassStartStage("start");
  // A write beyond a file-size limit then fails with EFBIG and is reported as any other failed
  // write, instead of the kernel's signal ending the program without a word mid-line.
  std::signal(SIGXFSZ, SIG_IGN);
  // Without a display the program runs on the offscreen platform: unattended, as a batch job.
  // A variable set but empty names none (`DISPLAY= program` in a shell).
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
  };
  if (!named("QT_QPA_PLATFORM") && !named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string startFolder = std::filesystem::current_path().string();

  TGuardedApplication app(argc, argv);
  PassStartStage("application");
  app.setQuitOnLastWindowClosed(false);
  InstallQtTranslations();
  InstallDialogStacking();
  const bool unattended = !TQtUiServices::HasDisplay();
  if (unattended) qtDefaultHandler = qInstallMessageHandler(BatchMessageFilter);
  const auto args = AbsoluteArguments(argc, argv, startFolder);
  // Boxes nobody can answer are written to stderr and take their default button. So are those
  // of a program told to end after its run (/C): it must end, whether or not anyone watches.
  const auto switches = shell::ParseCommandLine(args).Switches;
  const bool closeAfterRun = std::find(switches.begin(), switches.end(), 'C') != switches.end();
  TQtUiServices services(nullptr, &std::cerr);
  services.SetUnattended(unattended || closeAfterRun);
  SetAppUiServices(&services);

  TMainWindow::TOptions options;
  options.Unattended = unattended;
  options.ShowSplash = !unattended;
  TRuntimeProgram program;
  program.Open(options);
  PassStartStage("windows");
  // Before the command line: a system it loads may open a dialog (an element of a picture stored
  // pressed), which must know already whether anybody can answer it.
  SetWaitEnds(program.Main->WaitEnds());
  // A program asked to end before it took its command line loads and starts nothing.
  if (!TerminationSignalPending()) program.Main->ApplyCommandLine(args);
  PassStartStage("command line");
  const TTerminationSignals terminationSignals(*program.Main);
  if (started) started(program);
  QTimer::singleShot(0, &app, [] { PassStartStage("event loop"); });
  const int status = terminationSignals.ExitStatus(app.exec());
  ClearWaitEnds();
  SetAppUiServices(nullptr);
  return status;
}

}  // namespace velix::ui
