#include "shell/CommandLineApply.h"
#include "shell/DiagramHold.h"
#include "shell/EditCommands.h"
#include "shell/ui/BlockPalette.h"
#include "shell/ui/RevisionDialogs.h"
#include "shell/ui/OtherMenuCommands.h"
#include "shell/ui/ListCommands.h"
#include "shell/ui/EditingCommands.h"
#include "shell/ui/OutputCommands.h"
#include "shell/ui/SimulationCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ModelServices.h"
#include "platform/ui/ApplicationTitle.h"
#include "platform/ui/ScreenCursors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/ui/ToolBar.h"
#include "foundation/ui/ToolTipSwitch.h"
#include "model/ui/TextBlockDialog.h"
#include "foundation/MessageBoxes.h"
#include "blocks/coupling/ui/CouplingViews.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/SoundPlayer.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "blocks/display/ui/MessageForm.h"
#include "blocks/sources_dynamic/ui/DialogRegistry.h"
#include "blocks/static_logic/ui/CharacteristicDialogRegistry.h"
#include "blocks/sources_dynamic/ui/InduPIDWindow.h"
#include "blocks/static_logic/ui/LevelDialog.h"
#include "blocks/static_logic/ui/LogicDialogRegistry.h"
#include "codegen/CCodeConfig.h"
#include "codegen/ui/CodeGenCommands.h"
#include "blocks/static_logic/ui/DataDialogRegistry.h"
#include "platform/SettingsStore.h"
#include "platform/ui/QtUiServices.h"
#include "platform/rtl/WriteFailures.h"
#include "shell/ui/QtRunEnvironment.h"
#include "shell/ui/RTControlForm.h"
#include "shell/RunMessages.h"
#include "shell/RunOutcome.h"
#include "shell/SuperblockExpansion.h"
#include "shell/ui/SystemToolbar.h"
#include "shell/ui/TerminationSignals.h"
#include "studies/ui/DialogRegistry.h"
#include "studies/ui/StudyCommands.h"
#include "blocks/coupling/userdll/ui/DialogRegistry.h"

namespace velix::ui {

namespace {

constexpr int kTextRefusedWhileRunning = 1125;

QString ProgramFolder() {
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.endsWith('/') ? dir : dir + '/';
}

}  // namespace

namespace {
// The form whose job a file that was not written counts against (the last main window made).
TMainForm* gJobForm = nullptr;

// A file the program did not write (a save, the documentation, an export, a run's file) ends a
// job with status 2; the writer has told which file. A session with a user is not judged by it.
void CountFailedWrite(const std::filesystem::path&) {
  if (gJobForm != nullptr) gJobForm->SwitchJobStatus = std::max<int32_t>(gJobForm->SwitchJobStatus, 2);
}

// A failure no caller shows (the settings keys the program makes when it starts) is shown once
// per file, in a box or, in a job, on stderr.
TUiServices* gReportUi = nullptr;
std::set<std::filesystem::path> gReportedFiles;
void ShowFailedWrite(const std::filesystem::path& file, const std::string& message) {
  if (gReportUi == nullptr || !gReportedFiles.insert(file).second) return;
  gReportUi->MessageBox(message, "RT-VELIX", MB_ICONERROR);
}
}  // namespace

TMainWindow::TMainWindow(const TOptions& options) : options_(options), form_(std::make_unique<TMainForm>()) {
  gJobForm = form_.get();
  rtl::SetWriteFailureObserver(&CountFailedWrite);
  setWindowTitle("VELIX");
  // No menu of the window's own for showing and hiding its tool bars: the menu items do that and
  // keep their check marks, and a right click on a colour button is the button's.
  setContextMenuPolicy(Qt::NoContextMenu);
  setObjectName("TMainForm");  // plug-ins find the host's main window by this name and the title
  ui_ = options_.Ui ? options_.Ui : &AppUiServices();
  gReportUi = ui_;
  gReportedFiles.clear();
  rtl::SetWriteFailureReporter(&ShowFailedWrite);
  if (options_.Clock) {
    clock_ = options_.Clock;
  } else {
    ownClock_ = std::make_unique<TSteadyClock>();
    clock_ = ownClock_.get();
  }
  ConnectForm();
  SetApplicationHints(form_->General.TooltipHelp);
  // A formula that does not compile in a block dialog says why, as it does during a run.
  outerFormulaSink_ = SetFormulaMessageSink([ui = ui_](int32_t textId, int32_t captionId) {
    MsgBoxIds(*ui, textId, captionId, MB_ICONSTOP | MB_OK);
  });
  if (options_.ShowSplash) ShowSplash();
  statusBar_ = new TKXStatusBar(this);
  statusBar_->SetPanels({88, 120, 160, 100, 0});
  statusBar_->SetPanelBevel(4, false);
  setStatusBar(statusBar_);
  BuildMenu();
  BindHandlers();
  toolBar_ = new TVeHToolbar(*this);
  toolBar_->Configure();
  addToolBar(toolBar_);
  InstallPaletteAndIndicators(*this);
  CreateState();
  velix::ui::RegisterProgramCursors();
  InstallBlockWindows();
  env_ = std::make_unique<TQtRunEnvironment>(*this, !options_.Unattended);
  run_ = std::make_unique<TQtSimulationRun>(*this, *form_, *ui_, *clock_, *env_);
  UpdateControls();
}

namespace {

// Runs an open or save dialog of system files from the form's request.
template <class TDialog>
bool RunFileDialog(TDialog& dialog, std::string& name, const std::string& filter, uint8_t& index) {
  dialog.FileName = QString::fromStdString(name);
  dialog.Filter = QString::fromStdString(filter);
  dialog.FilterIndex = index;
  if (!dialog.Execute()) return false;
  name = dialog.FileName.toStdString();
  index = static_cast<uint8_t>(dialog.FilterIndex);
  return true;
}

}  // namespace

void TMainWindow::ConnectForm() {
  TMainForm& f = *form_;
  f.Ui = ui_;
  // Message blocks beep through the same services as every other box of the program.
  display::MessagesOf(&f).Ui = ui_;
  f.OnPostCommand = [this](const std::string& caption) { PostCommand(caption); };
  f.OnUpdateControls = [this] { UpdateControls(); };
  f.OnHistoryChanged = [this] {
    if (panel_) panel_->RebuildHistoryMenu();
  };
  // A block holding its step serves the program's events; what ends it is what ends the run:
  // a stop of the run (the stop command, a block's fault) or the program's end (its signals).
  // During the run's checks no stop stands yet, only the program's end.
  f.ServeWhileHolding = [this] {
    ::velix::ui::ServePendingEvents();
    return !(ending_ || quitAfterRun_ || (form_->Running && (form_->StopRequested || form_->AbortRequested)));
  };
  // The project information the settings ask for on open and save goes through the program's
  // wait also without a display: there it is not shown, and says so on stderr.
  f.EditProjectInfo = [this](TProjectInfo& info) { return ::velix::ui::EditProjectInfo(this, info); };
  if (options_.Unattended) return;  // nobody to choose a file
  f.AskOpenFileName = [this](std::string& name, const std::string& filter, uint8_t& index) {
    TKXOpenDialog dialog(this, 1);
    return RunFileDialog(dialog, name, filter, index);
  };
  f.AskSaveFileName = [this](std::string& name, const std::string& filter, uint8_t& index) {
    TKXSaveDialog dialog(this);
    return RunFileDialog(dialog, name, filter, index);
  };
}

void TMainWindow::ShowSplash() {
  TLogoForm splash;
  splash.show();
  QElapsedTimer shown;
  shown.start();
  // Painted, but nobody's input is taken while it stands; a stop signal ends it at once.
  PassStartStage("splash");
  while (shown.elapsed() < 2000 && !TerminationSignalPending()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
}

void TMainWindow::CreateState() {
  TMainForm& f = *form_;
  f.ProgramDir = options_.ProgramDir.empty() ? ProgramFolder().toStdString() : options_.ProgramDir;
  if (options_.ReadSettings) {
    TSettingsStore store;
    f.FormCreate(store, {});  // the command line follows once the other windows exist
  } else {
    f.SetDefaults();
    f.SearchPaths.push_back(f.ProgramDir);
  }
  modelServices_ = std::make_unique<TModelServices>(f, f.ProgramDir);
}

void TMainWindow::InstallBlockWindows() {
  // The display blocks get their windows; a batch job keeps only their data.
  display::SetSinkEnvironment(form_.get(), &sinkEnv_);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    sinkEnv_.ScreenWidth = screen->geometry().width(), sinkEnv_.ScreenHeight = screen->geometry().height();
  // A block waiting for its peer serves the event loop in every run, with or without a display;
  // a batch job keeps serving its sockets at its steps.
  coupling::ui::InstallSocketEventPump(*form_, this, !options_.Unattended);
  if (options_.Unattended) return;
  display::ui::InstallDisplayViews(sinkEnv_, this);
  display::ui::InstallSoundPlayer(display::MessagesOf(form_.get()), form_.get());
  RegisterSourcesDynamicDialogs(this);
  RegisterTextBlockDialog(this);
  RegisterCharacteristicDialogs(this);
  RegisterLogicDialogs(this);
  RegisterDataDialogs(this);
  RegisterStudiesDialogs(this);
  RegisterUserDLLDialogs(this);
  coupling::ui::InstallCouplingViews(sinkEnv_, this);
  RegisterInduPIDFaceplates();
}

TMainWindow::~TMainWindow() {
  if (gJobForm == form_.get()) {
    gJobForm = nullptr;
    rtl::SetWriteFailureObserver(nullptr);
  }
  // The reporter shows through this window's services: it goes with them, whichever window
  // counts the job.
  if (gReportUi == ui_) {
    rtl::SetWriteFailureReporter(nullptr);
    gReportUi = nullptr;
  }
  // The blocks' windows go with the blocks, before the environment they were made through.
  form_->ClearModel();
  modelServices_.reset();
  display::SetSinkEnvironment(form_.get(), nullptr);
  SetFormulaMessageSink(std::move(outerFormulaSink_));
}

// ---- command table ---------------------------------------------------------------------------

void TMainWindow::BuildMenu() {
  QMenu* top = nullptr;
  QMenu* sub = nullptr;  // the last level-1 entry, as a submenu when level-2 entries follow
  QAction* last1 = nullptr;
  const auto entries = shell::MainMenuEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const shell::TMenuEntry& e = entries[i];
    const QString caption = QString::fromUtf8(e.Caption);
    if (e.Level == 0) {
      top = menuBar()->addMenu(caption);
      continue;
    }
    QMenu* parent = e.Level == 1 ? top : sub;
    if (!parent) continue;
    if (caption == "-") {
      parent->addSeparator();
      continue;
    }
    const bool opensSubmenu = e.Level == 1 && i + 1 < entries.size() && entries[i + 1].Level == 2;
    if (opensSubmenu) {
      sub = parent->addMenu(caption);
      last1 = sub->menuAction();
    } else {
      last1 = parent->addAction(caption);
      if (*e.Shortcut) last1->setShortcut(QKeySequence(QString::fromUtf8(e.Shortcut)));
      if (e.Tag) last1->setData(e.Tag);
    }
    // Block entries of the palette menus carry their type id and command nothing.
    if (!e.Tag) actions_.emplace(e.Caption, last1);
  }
}

void TMainWindow::Bind(const std::string& caption, std::function<void()> handler) {
  // A handler bound again replaces the first; the item still runs it once.
  const bool first = handlers_.count(caption) == 0;
  handlers_[caption] = handler;
  if (QAction* a = Action(caption); a && first)
    connect(a, &QAction::triggered, this, [this, caption] { RunCommand(caption); });
}

shell::TRunEnvironment& TMainWindow::RunEnvironment() { return *env_; }

void TMainWindow::BindHandlers() {
  using namespace shell;
  Bind("&Neu", [this] { Neu1Click(); });
  Bind(kCmdOpen, [this] { Dateiffnen1Click(); });
  Bind("Datei &speichern", [this] { Dateispeichern1Click(); });
  Bind("Datei speichern &unter...", [this] { Dateispeichernunter1Click(); });
  Bind(kCmdQuit, [this] { Beenden1Click(); });
  Bind(kCmdStart, [this] { run_->Start1Click(); });
  Bind(kCmdEndless, [this] { run_->StartEndlossimulation1Click(); });
  Bind(kCmdStop, [this] { run_->Stopp1Click(); });
  Bind(kCmdPause, [this] { run_->PauseEinzelschrittmodus1Click(); });
  Bind(kCmdSingleStep, [this] { run_->Einzelschrittausfhren1Click(); });
  Bind("S&ystemzustand in Anfangswerte", [this] { run_->SystemzustandinAnfangswerte1Click(); });
  Bind("&Meldungen/Alarme", [this] { MeldungenAlarme1Click(); });
  Bind("B&reakpoint löschen", [this] { run_->Breakpointlschen1Click(); });
  Bind("&Pegel...", [this] { ShowLevelDialog(this, *form_); });
  BindStudyCommands(*this, [this](const std::string& caption, std::function<void()> h) { Bind(caption, std::move(h)); });
  codegen::ui::BindCodeGenerationCommands(this, *form_, *ui_, [this]() -> shell::TRunEnvironment& { return *env_; },
                                          [this](const std::string& c, std::function<void()> f) { Bind(c, std::move(f)); });
  BindRevisionCommands(*this);
  BindOtherMenuCommands(*this);
  BindListCommands(*this);
  InstallDiagramEditor(*this);
  InstallOutputCommands(*this);
  BindSimulationAndViewCommands(*this, [this]() -> shell::TRunEnvironment& { return *env_; });
}

QAction* TMainWindow::Action(const std::string& caption) const {
  const auto it = actions_.find(caption);
  return it == actions_.end() ? nullptr : it->second;
}

void TMainWindow::PostCommand(const std::string& caption, bool clicked) {
  QMetaObject::invokeMethod(
      this,
      [this, caption, clicked] {
        if (clicked && caption != shell::kCmdStop && QApplication::activeModalWidget() != nullptr) return;
        // Never inside a step (a block's box handles events there): the command waits. A stop
        // only marks the run, so it is taken at once: it ends a wait a block holds its step in.
        if (InStep() && caption != shell::kCmdStop) {
          QTimer::singleShot(5, this, [this, caption, clicked] { PostCommand(caption, clicked); });
          return;
        }
        // A program that is ending carries out nothing the command line posted behind its end.
        if (ending_) return;
        // Only the command line posts the optimisation: a second "/O" comes while the first
        // one's job goes on (its window waits for its start, or it runs).
        if (caption == shell::kCmdOptimise) {
          if (optimiseSwitchTaken_) {
            RefuseSwitchStart(true);
            return;
          }
          optimiseSwitchTaken_ = true;
        }
        const bool ran = RunCommand(caption);
        if (!ran && caption == shell::kCmdOptimise) RefuseAutoOptimisation(*this);
        const bool isRun = caption == shell::kCmdStart || caption == shell::kCmdEndless;
        // The starts of the command line's switches come first; a refused one is the job's end.
        if (isRun && switchStarts_ > 0) {
          --switchStarts_;
          if (!ran) RefuseSwitchStart();
        }
        // A switch's job that was refused or failed ends the program now, before any command
        // posted behind it (its posted end comes too late for that), and also without /C
        // where nobody can answer.
        if (caption == shell::kCmdOptimise && form_->SwitchJobStatus != 0 &&
            (options_.Unattended || form_->CloseAfterRun))
          Quit(EndStatus());
      },
      Qt::QueuedConnection);
}

void TMainWindow::RefuseSwitchStart(bool firstJobGoesOn) {
  TMainForm& f = *form_;
  // With a display and without /C the program stays for the user, who starts again himself.
  if (!f.CloseAfterRun && !options_.Unattended) return;
  if (firstJobGoesOn || f.Running || runCommandActive_ || f.StudyRunning) {
    // A second start switch while the first one's run goes on: refused, and the job with it.
    ui_->MessageBox("Simulation läuft bereits: der weitere Start der Kommandozeile wird nicht ausgeführt.",
                    "RT-VELIX", MB_ICONERROR);
    f.SwitchJobStatus = std::max<int32_t>(f.SwitchJobStatus, 1);
  } else if (f.BlockList.Count() == 0) {
    // The start's own check, as the menu item's handler would make it.
    f.MsgBox(shell::kMsgNoBlocks, shell::kMsgSimulationErrorCaption, MB_ICONERROR);
  } else {
    std::cerr << "RTVelix: keine Simulation möglich\n";
  }
  // Nothing ran in the switch's place: a program that ends after its job ends now.
  Quit(std::max(1, EndStatus()));
}

bool TMainWindow::RunCommand(const std::string& caption) {
  QAction* a = Action(caption);
  return a && a->isEnabled() && RunHandler(caption);
}

bool TMainWindow::RunHandler(const std::string& caption) {
  const auto handler = handlers_.find(caption);
  if (handler == handlers_.end()) return false;
  try {
    // A command ends the drawing of a new wire: the wire is given up before the command acts.
    form_->GiveUpWire();
    handler->second();
  } catch (const std::exception& e) {
    ReportFault(e);
  }
  return true;
}

void TMainWindow::ReportFault(const std::exception& e) {
  ui_->MessageBox(e.what(), "RT-VELIX", MB_ICONERROR);
  if (options_.Unattended) Quit(2);
}

shell::TControlContext TMainWindow::Context() const {
  shell::TControlContext c;
  c.ControlPanelVisible = panel_ && panel_->isVisible();
  c.CopyFileReadable = shell::CopyFileReadable(*form_);
  c.FrameEnclosesSelection = shell::FindFrameOfSelection(*form_) != nullptr;
  c.SuperblockSelected = shell::SelectedSuperblock(*form_) != nullptr;
  c.BackgroundVisible = back_ && back_->isVisible();
  c.CodeGenerationNamesValid = form_->CCodeConfig && codegen::CodeGenerationNamesValid(form_->CCodeConfig->Params);
  return c;
}

void TMainWindow::UpdateControls() {
  states_ = shell::ComputeControlStates(*form_, Context());
  if (states_.TitleChanged) SetApplicationTitle(QString::fromStdString(states_.ApplicationTitle));
  setWindowTitle("VELIX");
  ApplyStates();
  if (panel_) panel_->UpdateControls();
  emit ControlsUpdated();
}

void TMainWindow::ApplyStates() {
  for (const auto& [key, state] : states_.Items) {
    if (key.rfind("tool:", 0) == 0) {
      const int id = std::stoi(key.substr(5));
      toolBar_->EnableByTag(id, state.Enabled);
      if (id == 1047) toolBar_->SetDownByTag(id, state.Checked);  // pause mode shows pressed
      continue;
    }
    QAction* a = Action(key);
    if (!a) continue;
    a->setEnabled(state.Enabled);
    if (state.Checked) a->setCheckable(true);
    if (a->isCheckable()) a->setChecked(state.Checked);
  }
}

// ---- outside messages and system commands ---------------------------------------------------

bool TMainWindow::HandleWindowMessage(int message) {
  using namespace shell;
  const char* caption = nullptr;
  switch (message) {
    case WM_SIM_START: caption = kCmdStart; break;
    case WM_SIM_START_ENDLESS: caption = kCmdEndless; break;
    case WM_SIM_STOP: caption = kCmdStop; break;
    case WM_SIM_PAUSE: caption = kCmdPause; break;
    case WM_SIM_SINGLE_STEP: caption = kCmdSingleStep; break;
    default: return false;
  }
  QAction* a = Action(caption);
  if (!a || !a->isEnabled()) return false;
  PostCommand(caption);
  return true;
}

bool TMainWindow::HandleSystemCommand(int command) {
  using namespace shell;
  switch (command) {
    case SC_TOGGLE_CONTROL_PANEL: ToggleControlPanel(); return true;
    case SC_TOGGLE_BACKGROUND: ToggleBackground(); return true;
    case SC_START_ENDLESS: PostCommand(kCmdEndless); return true;
    case SC_OPEN_FILE:
      // Inside a wait for the user it waits in the queue of outside commands, as theirs does;
      // one the queue refuses (during a run) is refused here with its message.
      if (!UserWaitOpen() || !HostCommand({TRemoteCommand::SystemCommand, SC_OPEN_FILE})) Dateiffnen1Click();
      return true;
    case SC_START: PostCommand(kCmdStart); return true;
    case SC_STOP: PostCommand(kCmdStop); return true;
    default: return false;
  }
}

namespace {

bool IsStop(const shell::TRemoteCommand& command) {
  using namespace shell;
  return command.Kind == TRemoteCommand::WindowMessage ? command.Value == WM_SIM_STOP : command.Value == SC_STOP;
}

}  // namespace

bool TMainWindow::HostCommand(const shell::TRemoteCommand& command) {
  if (hostQueue_.empty()) {
    const bool panel = panel_ && panel_->isVisible(), back = back_ && back_->isVisible();
    forecast_ = shell::ForecastOf(*form_, runCommandActive_, panel, back);
    // A stop carried out at once still has its run to end: a start that comes after it is judged
    // against the state the stop leaves, as if it had come in the same burst, and then waits in
    // the queue until the stopped run has ended. Another stop is judged by the run that is still
    // there, so that "OK" to a stop keeps telling an outside program that the run has not ended.
    if (forecast_.Running && stoppedRun_ == runsBegun_ && stoppedRun_ != 0 && !IsStop(command))
      shell::ForecastCommand(forecast_, {shell::TRemoteCommand::WindowMessage, shell::WM_SIM_STOP});
  }
  const shell::TRunForecast before = forecast_;
  const bool wasRunning = forecast_.Running;
  if (!shell::ForecastCommand(forecast_, command)) return false;
  // No run starts while a command's window holds the prepared diagram (a generation, a search):
  // the run's end would remove the expanded blocks it still works on.
  if (!wasRunning && forecast_.Running && shell::DiagramHeld(*form_)) {
    forecast_ = before;
    return false;
  }
  hostQueue_.push_back({command, !wasRunning && forecast_.Running});
  // A stop with nothing before it only marks the run: it is taken now, in the round of events
  // that read it, not in a later one (a block that holds its step serves few rounds).
  if (hostQueue_.size() == 1 && IsStop(command))
    RunQueuedHostCommands();
  else
    QMetaObject::invokeMethod(this, [this] { RunQueuedHostCommands(); }, Qt::QueuedConnection);
  return true;
}

namespace {

// Opens another system in place of this one (the open dialog).
bool ReplacesSystem(const shell::TRemoteCommand& command) {
  using namespace shell;
  return command.Kind == TRemoteCommand::SystemCommand && command.Value == SC_OPEN_FILE;
}

}  // namespace

void TMainWindow::RunQueuedHostCommands() {
  if (hostQueue_.empty()) return;
  // Never inside a step (a block's box handles events there): the queue waits, in order. A stop
  // at its front only marks the run, so it is taken at once: it ends a wait a block holds its
  // step in (a PLC's pause), which would otherwise hold the queue for ever.
  if (InStep() && !IsStop(hostQueue_.front().Command)) {
    QTimer::singleShot(5, this, [this] { RunQueuedHostCommands(); });
    return;
  }
  // Nor is another system opened inside a wait for the user (a box or dialog of a block, a
  // plug-in or the program): the old system would be freed under the window that waits and the
  // handler that opened it, which go on once it is closed. It waits, in order, until it is closed.
  if (ReplacesSystem(hostQueue_.front().Command) && UserWaitOpen()) {
    QTimer::singleShot(5, this, [this] { RunQueuedHostCommands(); });
    return;
  }
  // A start accepted behind a stop waits until the stopped run has ended, and one accepted
  // before a command's window took hold of the prepared diagram until that window has closed.
  if (hostQueue_.front().StartsRun &&
      (form_->Running || runCommandActive_ || form_->StudyRunning || shell::DiagramHeld(*form_))) {
    QTimer::singleShot(5, this, [this] { RunQueuedHostCommands(); });
    return;
  }
  const shell::TRemoteCommand command = hostQueue_.front().Command;
  hostQueue_.pop_front();
  if (IsStop(command) && (form_->Running || runCommandActive_ || form_->StudyRunning)) stoppedRun_ = runsBegun_;
  // A start carries out the whole run from here; the commands behind it run inside it.
  if (!hostQueue_.empty()) QMetaObject::invokeMethod(this, [this] { RunQueuedHostCommands(); }, Qt::QueuedConnection);
  CarryOut(command);
}

void TMainWindow::Stop() {
  // Answered "OK" once a start is under way: while its checks go on, before the run counts as
  // running and the command is enabled, the stop marks the run all the same.
  if (!RunCommand(shell::kCmdStop) && runCommandActive_) run_->Stopp1Click();
}

bool TMainWindow::UserWaitOpen() {
  // A modal window shown outside the one wait counts as well.
  return ::velix::ui::UserWaitOpen() || QApplication::activeModalWidget() != nullptr;
}

void TMainWindow::CarryOut(const shell::TRemoteCommand& command) {
  using namespace shell;
  form_->GiveUpWire();
  if (command.Kind == TRemoteCommand::WindowMessage) {
    switch (command.Value) {
      case WM_SIM_START: RunCommand(kCmdStart); return;
      case WM_SIM_START_ENDLESS: RunCommand(kCmdEndless); return;
      case WM_SIM_STOP: Stop(); return;
      case WM_SIM_PAUSE: RunCommand(kCmdPause); return;
      case WM_SIM_SINGLE_STEP: RunCommand(kCmdSingleStep); return;
      default: return;
    }
  }
  switch (command.Value) {
    case SC_TOGGLE_CONTROL_PANEL: ToggleControlPanel(); return;
    case SC_TOGGLE_BACKGROUND: ToggleBackground(); return;
    case SC_START_ENDLESS: RunCommand(kCmdEndless); return;
    case SC_OPEN_FILE: Dateiffnen1Click(); return;
    case SC_START: RunCommand(kCmdStart); return;
    case SC_STOP: Stop(); return;
    default: return;
  }
}

void TMainWindow::ToggleControlPanel() {
  if (!panel_) return;
  if (panel_->isVisible()) {
    panel_->hide();
  } else {
    panel_->Restore();  // refused while the program is locked
  }
  UpdateControls();
}

void TMainWindow::ToggleBackground() {
  if (!back_) return;
  back_->setVisible(!back_->isVisible());
  UpdateControls();
}

// ---- outside programs --------------------------------------------------------------------------

namespace {

// One connection of an outside program: lines in, one answer line per command out.
class TRemoteConnection : public QObject {
 public:
  TRemoteConnection(TMainWindow& window, int fd) : QObject(&window), window_(window), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Serve(); });
  }
  ~TRemoteConnection() override { ::close(fd_); }

  // Reads what has come and answers every whole line; ends the connection when the sender has
  // closed it. Called as soon as the connection is taken, so that a line sent with it is served
  // in the same round of events (a block may hold its step for long between two rounds).
  void Serve() {
    const bool open = reader_.ReadAvailable(fd_);
    std::string line;
    bool answered = true;
    while (answered && reader_.NextLine(line)) answered = Answer(line);
    if (answered && !open && reader_.LastLine(line)) Answer(line);
    if (!open) {
      notifier_.setEnabled(false);
      deleteLater();
    }
  }

 private:

  // Judges one line and answers it; false when the answer cannot be sent (the sender has gone:
  // no signal for that, the program goes on).
  bool Answer(const std::string& line) {
    const auto command = shell::ParseRemoteCommand(line);
    std::string answer;
    if (!command)
      answer = "ERR unknown command\n";
    else
      answer = window_.HostCommand(*command) ? "OK\n" : "ERR disabled\n";
    return ::send(fd_, answer.data(), answer.size(), MSG_NOSIGNAL) >= 0;
  }

  TMainWindow& window_;
  int fd_;
  QSocketNotifier notifier_;
  shell::TLineReader reader_;
};

}  // namespace

bool TMainWindow::ListenForOutsidePrograms(const std::string& path) {
  const std::string where = path.empty() ? shell::RemoteControlSocketPath() : path;
  if (where.empty() || !remote_.Listen(where)) return false;
  remoteNotifier_ = std::make_unique<QSocketNotifier>(remote_.Fd(), QSocketNotifier::Read);
  connect(remoteNotifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptOutsideProgram(); });
  return true;
}

void TMainWindow::AcceptOutsideProgram() {
  for (int fd = remote_.Accept(); fd >= 0; fd = remote_.Accept()) (new TRemoteConnection(*this, fd))->Serve();
}

// ---- start-up and end -------------------------------------------------------------------------------

void TMainWindow::ApplyCommandLine(const std::vector<std::string>& args) {
  form_->AutoOptimise = false;
  form_->CloseAfterRun = false;
  const shell::TCommandLine cmd = shell::ParseCommandLine(args);
  const auto has = [&cmd](char c) { return std::ranges::count(cmd.Switches, c) > 0; };
  switchStarts_ = static_cast<int>(std::ranges::count_if(cmd.Switches, [](char c) { return c == 'S' || c == 'E'; }));
  optimiseSwitchTaken_ = false;
  if (!args.empty()) {
    // A missing file is passed over; whoever started the program from a shell or a script
    // reads why on stderr.
    const auto echo = [](const std::string& line) { std::cerr << line << "\n" << std::flush; };
    const shell::TCommandLineResult result = shell::ApplyCommandLine(*form_, args, echo);
    // A file the reader refused has asked for the program's end: that end is a failure.
    if (result.FileRefused) fileRefused_ = true;
    // Nothing to run and told to end after the run, or nobody to see or answer anything (no
    // display): end now, or the program would wait for ever. With a display and without /C the
    // program stays after a file it could not read, as after a missing one.
    if ((result.FileMissing || result.FileBroken) && (form_->CloseAfterRun || options_.Unattended)) Quit(1);
  }
  // Without a display nothing but the socket reaches the program. With no system named it has
  // nothing the socket could start; told to end after its run (/C) without a switch that starts
  // one, it would wait for a run nobody asked for. Either ends now, as nothing to run.
  if (options_.Unattended && !fileRefused_) {
    const char* nothing = nullptr;
    if (cmd.FileName.empty())
      nothing = "RTVelix: keine Systemdatei angegeben: nichts zu simulieren";
    else if (form_->CloseAfterRun && !has('S') && !has('E') && !has('O'))
      nothing = "RTVelix: /C ohne /S, /E oder /O: nichts zu simulieren";
    if (nothing != nullptr) {
      std::cerr << nothing << "\n" << std::flush;
      Quit(1);
    }
  }
  UpdateControls();
}

int TMainWindow::EndStatus() const { return std::max<int>(exitStatus_, form_->SwitchJobStatus); }

void TMainWindow::Quit(int status) {
  exitStatus_ = status;
  // A study stops before its next run, whether or not one of its runs goes on now.
  form_->StudyStopRequested = true;
  if (form_->Running) {
    // The run ends first; its own status may only make the end worse, never hide this one.
    form_->StopRequested = true;
    quitAfterRun_ = true;
    quitStatus_ = std::max(quitStatus_, status);
    return;
  }
  ending_ = true;
  form_->AutoOptimise = false;  // nor does an optimisation's window start one now
  emit QuitRequested(status);
  QMetaObject::invokeMethod(qApp, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

TWaitEnds TMainWindow::WaitEnds() {
  TWaitEnds ends;
  ends.Ending = [this] { return ending_ || quitAfterRun_; };
  ends.RunStopped = [this] { return !form_->Running || form_->StopRequested || form_->AbortRequested; };
  // Without a display nobody can answer a dialog. With one a user can, also under /C: there only
  // the messages go to the log, as they do for every unattended box.
  ends.NobodyAnswers = [this] { return options_.Unattended; };
  ends.EndRunOnFault = [this](const std::string& text, const std::string& caption) {
    ui_->MessageBox(text, caption, MB_ICONERROR);
    if (form_->Running) form_->AbortRequested = true;
  };
  return ends;
}

void TMainWindow::Beenden1Click() {
  if (fileRefused_) {
    Quit(1);
    return;
  }
  Quit(options_.Unattended || form_->CloseAfterRun ? EndStatus() : 0);
}

void TMainWindow::SetMessageForm(display::ui::TMessageForm* messages) {
  if (messages_) messages_->OnClosed = nullptr;
  messages_ = messages;
  if (!messages_) return;
  messages_->OnClosed = [this] {
    if (QAction* a = Action("&Meldungen/Alarme")) a->setChecked(false);
  };
}

void TMainWindow::MeldungenAlarme1Click() {
  if (!messages_) return;
  messages_->showNormal();
  messages_->raise();
  if (QAction* a = Action("&Meldungen/Alarme")) {
    a->setCheckable(true);
    a->setChecked(true);
  }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  Beenden1Click();
}

// ---- files ------------------------------------------------------------------------------------------

void TMainWindow::Dateiffnen1Click() {
  TMainForm& f = *form_;
  f.GiveUpWire();  // also when the control panel or a system command asks
  // The open system is what the running steps work on: no other file while it runs, whoever
  // asks (menu, panel, system command).
  if (f.Running) {
    f.MsgBox(kTextRefusedWhileRunning, 0, MB_ICONERROR);
    return;
  }
  if (f.Locked) {  // a locked program opens nothing, whoever asks: only the password unlocks it
    f.Beep();
    return;
  }
  f.Dateiffnen1Click();
  UpdateControls();
}

void TMainWindow::OpenHistoryEntry(int n) {
  form_->GiveUpWire();
  if (form_->Locked) {
    form_->Beep();
    return;
  }
  form_->OpenHistoryEntry(n);
  UpdateControls();
}

void TMainWindow::Neu1Click() {
  form_->Neu1Click();
  UpdateControls();
}

void TMainWindow::Dateispeichern1Click() {
  form_->Dateispeichern1Click();
  UpdateControls();
}

void TMainWindow::Dateispeichernunter1Click() {
  form_->Dateispeichernunter1Click();
  UpdateControls();
}

// ---- the run ----------------------------------------------------------------------------------------

bool TMainWindow::RunSimulation() {
  TMainForm& f = *form_;
  // Nor inside a command that holds the prepared diagram (a generation, a search): the run's
  // end would remove the expanded blocks it still works on.
  if (f.Running || shell::DiagramHeld(f)) return false;
  if (f.Locked) {  // a locked program starts nothing, whoever asks
    f.Beep();
    return false;
  }
  emit RunStarted();
  bool started = false, failed = false;
  runCommandActive_ = true;
  ++runsBegun_;
  try {
    started = RunWithPacingThread(*run_, handOver_, options_.Priorities ? *options_.Priorities : SystemPriorities());
  } catch (const std::exception& e) {
    failed = true;
    // Such a fault (a file that could not be written) is no result of a study's parameters:
    // the study ends with it.
    f.RunFault = true;
    runCommandActive_ = false;
    ui_->MessageBox(e.what(), "RT-VELIX", MB_ICONERROR);
  }
  runCommandActive_ = false;
  if (started) ++completedRuns_;
  const shell::TRunEnd end = shell::ClassifyRunEnd(f, started, failed || run_->AbortedInStartPass());
  exitStatus_ = shell::ExitStatusOf(end);
  emit RunEnded();
  UpdateControls();
  // Unattended, or told to end after the run: a refused or faulty run ends the program too,
  // with its status. A run of a study (an optimisation, a batch run) is one of many: the study
  // judges its runs and ends the job with its own outcome; a batch run's window stays.
  const bool ownJob = !f.StudyRunning && !f.BatchRunActive;
  if (quitAfterRun_ || ((options_.Unattended || f.CloseAfterRun) && ownJob && end != shell::TRunEnd::Completed)) {
    const int asked = quitAfterRun_ ? quitStatus_ : 0;
    quitAfterRun_ = false;
    quitStatus_ = 0;
    Quit(std::max({asked, exitStatus_, static_cast<int>(f.SwitchJobStatus)}));
  }
  return started;
}

void TMainWindow::ProcessRunEvents() { ::velix::ui::ProcessRunEvents(handOver_, *form_, run_->Stepper()); }

QProgressBar* TMainWindow::ProgressBar() {
  if (!progress_) {
    progress_ = new QProgressBar(statusBar_);
    progress_->setRange(0, 100);
    progress_->setGeometry(statusBar_->rect());
    progress_->show();
  }
  return progress_;
}

void TMainWindow::FreeProgressBar() {
  delete progress_;
  progress_ = nullptr;
}

void TMainWindow::ShowRunTime(const QString& text) {
  if (statusBar_->PanelCount() > 2) statusBar_->SetPanelText(2, text);
  if (panel_) panel_->SetStatusText(QString::fromStdString(shell::ControlPanelRunTime(*form_, text.toStdString())));
}

}  // namespace velix::ui
