#pragma once
// The main window of the runtime program. It owns the core main form (the state of the loaded
// system and its commands) and is never shown: its menu is the command table that the control
// panel, the tray icon, outside programs, plug-ins and the command line all end in. A posted
// command runs later from the event loop and only when its item is enabled at that moment.
#include <QMainWindow>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/FormulaErrors.h"
#include "platform/Clock.h"
#include "platform/Priorities.h"
#include "platform/UiServices.h"
#include "shell/CommandTable.h"
#include "shell/MainForm.h"
#include "shell/RemoteControl.h"
#include "shell/RemoteForecast.h"
#include "platform/ui/UserWait.h"
#include "shell/ui/PacingThread.h"

class QAction;
class QProgressBar;
class QSocketNotifier;

namespace velix::display::ui {
class TMessageForm;
}
namespace velix::shell {
class TRunEnvironment;
}

namespace velix::ui {

class TRTControlForm;
class TBackForm;
class TQtRunEnvironment;
class TQtSimulationRun;
class TKXStatusBar;
class TVeHToolbar;
class TModelServices;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  struct TOptions {
    bool Unattended = false;   // nobody answers boxes: they go to stderr, a refused run ends the program
    bool ShowSplash = true;
    TClock* Clock = nullptr;   // the pacing clock; the steady clock when null
    TPriorities* Priorities = nullptr;  // of the pacing; the system's when null
    TUiServices* Ui = nullptr; // the boxes; the program's services when null
    std::string ProgramDir;    // with a trailing "/"; the program's folder when empty
    bool ReadSettings = true;
  };
  explicit TMainWindow(const TOptions& options);
  ~TMainWindow() override;

  TMainForm& Form() { return *form_; }
  TUiServices& Ui() { return *ui_; }
  TClock& Clock() { return *clock_; }
  // What commands that prepare the diagram as for a run use (superblock expansion, messages).
  shell::TRunEnvironment& RunEnvironment();
  // Nobody answers dialogs (boxes go to stderr).
  bool Unattended() const { return options_.Unattended; }

  // ---- command table ----
  QAction* Action(const std::string& caption) const;
  // Runs the item's handler later, when it is still enabled then. `clicked`: posted by a click on
  // a window of the program (the control panel's buttons). A dialog that opened before it came to
  // run (the command of an earlier click opened it) holds the program's input: the click counts as
  // one on a window that dialog blocks, and nothing runs (a second click on the settings button
  // does not bring a second dialog after the first). A stop is never dropped.
  void PostCommand(const std::string& caption, bool clicked = false);
  // Runs the item's handler now when the item is enabled; false when it is not.
  bool RunCommand(const std::string& caption);
  // Runs the item's handler now whatever the item's state (a tool button has its own enabling);
  // false when the item has no handler.
  bool RunHandler(const std::string& caption);
  void UpdateControls();
  bool HasHandler(const std::string& caption) const { return handlers_.count(caption) > 0; }
  // Binds a menu item, by caption, to its handler (for the command files of each area).
  void BindCommand(const std::string& caption, std::function<void()> handler) { Bind(caption, std::move(handler)); }
  TVeHToolbar* SystemToolbar() const { return toolBar_; }
  const shell::TControlStates& States() const { return states_; }

  // ---- outside messages, system commands, plug-ins ----
  // A window message 0x7F0A..0x7F0E: posts its item's command when the item is enabled.
  bool HandleWindowMessage(int message);
  // A system command 94..99.
  bool HandleSystemCommand(int command);
  // Both, as outside programs and plug-ins send them: true when the command will be carried
  // out. Accepted commands are queued and carried out from the event loop in the order they
  // came (never inside a step); the answer is judged against the state the commands queued
  // before it will leave.
  bool HostCommand(const shell::TRemoteCommand& command);
  // Listens for outside programs at `path` (the user's default path when empty).
  bool ListenForOutsidePrograms(const std::string& path = {});
  const shell::TRemoteControlServer& RemoteServer() const { return remote_; }

  // ---- start-up ----
  // The program's arguments without the program name: opens the file and posts the switches.
  void ApplyCommandLine(const std::vector<std::string>& args);
  void SetControlPanel(TRTControlForm* panel) { panel_ = panel; }
  void SetBackForm(TBackForm* back) { back_ = back; }
  // The message window; its menu item "&Meldungen/Alarme" is checked while it is shown.
  void SetMessageForm(display::ui::TMessageForm* messages);
  display::ui::TMessageForm* MessageForm() const { return messages_; }
  TRTControlForm* ControlPanel() const { return panel_; }
  TBackForm* BackForm() const { return back_; }

  // ---- run state for the senders and the program's end ----
  // Exit status of an unattended program: 0 after a run that ended normally, 1 when a run was
  // refused or nothing could be run, 2 when a run ended on an error.
  int ExitStatus() const { return exitStatus_; }
  int CompletedRuns() const { return completedRuns_; }
  TKXStatusBar* StatusBar() const { return statusBar_; }
  QProgressBar* ProgressBar();
  void FreeProgressBar();
  void ShowRunTime(const QString& text);
  // The run loop's event handling: events, and the faults of steps handed over meanwhile.
  void ProcessRunEvents();
  bool InStep() const { return handOver_.InCall(); }
  // Whether a wait for the user is open: a box or dialog shown modally, of the program, a block
  // or a plug-in. The user's own commands cannot reach the main window then; an outside
  // program's command that opens another system waits until it is closed.
  static bool UserWaitOpen();
  TStepHandOver& HandOver() { return handOver_; }

  // ---- handlers of the menu items that this program carries out ----
  void Dateiffnen1Click();
  void Neu1Click();
  void Dateispeichern1Click();
  void Dateispeichernunter1Click();
  void Beenden1Click();
  void MeldungenAlarme1Click();
  void OpenHistoryEntry(int n);
  bool RunSimulation();  // the run command with its pacing thread
  // Ends the program with `status`: a run in progress is stopped first, as by the stop command
  // (its end sequence writes and closes every file), a study stops before its next run, and
  // nothing posted behind starts any more.
  void Quit(int status);
  // What ends the program's waits for a user (boxes, dialogs, a block's pause): its end, and
  // the stop, fault or end of the run the wait began in. The program started by main() hands
  // them to the one wait.
  TWaitEnds WaitEnds();

 signals:
  void RunStarted();
  void RunEnded();
  void ControlsUpdated();
  void QuitRequested(int status);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectForm();
  void ShowSplash();
  void CreateState();
  void InstallBlockWindows();
  void BuildMenu();
  void BindHandlers();
  void Bind(const std::string& caption, std::function<void()> handler);
  void ApplyStates();
  void ToggleControlPanel();
  void ToggleBackground();
  void AcceptOutsideProgram();
  void RunQueuedHostCommands();
  void CarryOut(const shell::TRemoteCommand& command);
  // The stop command of an outside program: it marks the run, also while a start's checks go on.
  void Stop();
  // The status of a program that ends after its job: the last run's, or worse when a switch's
  // job was refused or failed.
  int EndStatus() const;
  // A start posted by /S, /E or /O that could not run, or that came while the first start's
  // job goes on: why, and the job's end.
  void RefuseSwitchStart(bool firstJobGoesOn = false);
  void ReportFault(const std::exception& e);
  shell::TControlContext Context() const;

  TOptions options_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TModelServices> modelServices_;  // what the model reads from the program
  TUiServices* ui_ = nullptr;
  std::unique_ptr<TClock> ownClock_;
  TClock* clock_ = nullptr;
  TFormulaMessageSink outerFormulaSink_;
  std::unique_ptr<TQtRunEnvironment> env_;
  std::unique_ptr<TQtSimulationRun> run_;
  TStepHandOver handOver_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, std::function<void()>> handlers_;
  shell::TControlStates states_;
  TRTControlForm* panel_ = nullptr;
  TBackForm* back_ = nullptr;
  display::ui::TMessageForm* messages_ = nullptr;
  display::TSinkEnvironment sinkEnv_;
  TKXStatusBar* statusBar_ = nullptr;
  TVeHToolbar* toolBar_ = nullptr;
  QProgressBar* progress_ = nullptr;
  shell::TRemoteControlServer remote_;
  std::unique_ptr<QSocketNotifier> remoteNotifier_;
  struct TQueuedCommand {
    shell::TRemoteCommand Command;
    bool StartsRun = false;  // judged to start a run after the commands before it
  };
  std::deque<TQueuedCommand> hostQueue_;
  shell::TRunForecast forecast_;  // the state after the queued commands; valid while any wait
  bool runCommandActive_ = false;
  // Runs begun so far, and the one a stop from the queue was carried out in (0: none): until that
  // run has ended, the lines that come after the stop are judged against the state it will leave.
  uint64_t runsBegun_ = 0, stoppedRun_ = 0;
  bool quitAfterRun_ = false;
  int quitStatus_ = 0;  // the status asked for by a quit that waits for the run's end
  int switchStarts_ = 0;  // starts posted by /S and /E not yet carried out
  bool ending_ = false;  // the program's end is asked for and no run holds it
  bool optimiseSwitchTaken_ = false;  // the command line's "/O" came: a second one is refused
  bool fileRefused_ = false;
  int exitStatus_ = 1;
  int completedRuns_ = 0;
};

}  // namespace velix::ui
