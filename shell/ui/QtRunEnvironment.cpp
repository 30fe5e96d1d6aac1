/*
 * Connects a simulation run to this program's windows by forwarding each run-environment hook to
 * the main window or to one of its parts: the status bar, the progress bar, the control panel, the
 * message form and the canvas. Each hook first looks up its widget and does nothing when that
 * widget is absent, so a run can call any of them whatever windows exist. The hasUser_ flag
 * chooses between dialogs for a user and plain boxes, or nothing, without one. TQtSimulationRun
 * only hands its start command to the window's RunSimulation.
 */
#include "shell/ui/QtRunEnvironment.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QProgressBar>

#include "blocks/display/ui/MessageForm.h"
#include "blocks/static_logic/ui/InitErrorDialog.h"
#include "platform/UiServices.h"
#include "foundation/ui/ToolBar.h"
#include "model/PaintWindow.h"
#include "shell/CommandTable.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RTControlForm.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

void TQtRunEnvironment::UpdateControls() { window_.UpdateControls(); }

void TQtRunEnvironment::SetStatusPanel(int panel, const std::string& text) {
  // A panel index at or past the bar's panel count is dropped, as is any text when the window has
  // no status bar.
  if (TKXStatusBar* bar = window_.StatusBar(); bar && panel < bar->PanelCount())
    bar->SetPanelText(panel, QString::fromStdString(text));
}

void TQtRunEnvironment::ShowRunTime(const std::string& text) { window_.ShowRunTime(QString::fromStdString(text)); }

// The same percent goes to both places: the bar gets it unchanged, and the panel's status line
// gets the text ControlPanelProgress builds from the form and the percent.
void TQtRunEnvironment::ShowProgress(int percent) {
  if (QProgressBar* bar = window_.ProgressBar()) bar->setValue(percent);
  // The bar sits in the main window's status bar, which this program never shows.
  if (TRTControlForm* panel = window_.ControlPanel())
    panel->SetStatusText(QString::fromStdString(shell::ControlPanelProgress(window_.Form(), percent)));
}

void TQtRunEnvironment::FreeProgressBar() { window_.FreeProgressBar(); }

void TQtRunEnvironment::EnableSingleStep(bool enabled) {
  if (QAction* a = window_.Action(shell::kCmdSingleStep)) a->setEnabled(enabled);
  // The menu action follows `enabled` alone, while the panel's step button also needs at least one
  // loaded block, so with an empty block list it stays disabled.
  if (TRTControlForm* panel = window_.ControlPanel())
    panel->EnableButton(shell::kPanelStep, enabled && window_.Form().BlockList.Count() >= 1);
}

void TQtRunEnvironment::ProcessMessages() { window_.ProcessRunEvents(); }

void TQtRunEnvironment::PostClose() { window_.PostCommand(shell::kCmdQuit); }

void TQtRunEnvironment::ClearMessages() {
  if (auto* m = window_.MessageForm()) m->ClearMessages();
}

void TQtRunEnvironment::LockFileOptions() {
  if (auto* m = window_.MessageForm()) m->LockFileOptions();
}

void TQtRunEnvironment::UnlockFileOptions() {
  if (auto* m = window_.MessageForm()) m->UnlockFileOptions();
}

void TQtRunEnvironment::ShowMessageWindow() {
  // Without a user the message window is never opened.
  if (hasUser_) window_.MeldungenAlarme1Click();
}

void TQtRunEnvironment::ShowAlgebraicLoop(const shell::TLoopDisplay& display) {
  model::TPaintWindow* canvas = window_.Form().PaintWindow;
  if (canvas == nullptr) return;
  // The wanted scroll position is clamped to the canvas: with a view 800 wide, X ends between 0
  // and kCanvasSize - 800, and a view wider than the canvas gives maxX 0, so X becomes 0.
  const TPoint p = shell::LoopScrollPosition(display, canvas->ViewWidth, canvas->ViewHeight);
  const int maxX = std::max(0, model::kCanvasSize - canvas->ViewWidth);
  const int maxY = std::max(0, model::kCanvasSize - canvas->ViewHeight);
  canvas->ScrollX = std::clamp(p.X, 0, maxX);
  canvas->ScrollY = std::clamp(p.Y, 0, maxY);
  // The host is told about the new scroll offsets before the background is invalidated, so the
  // repaint uses them.
  if (canvas->Host() != nullptr) canvas->Host()->Scrolled();
  canvas->InvalidateBackground();
}

void TQtRunEnvironment::RefreshAfterStep(model::TBlock& block) {
  // After every block of every step: a run that shows neither header values nor tips (the
  // canvas asks the same) goes no further.
  const TMainForm& form = window_.Form();
  if (!form.ShowValueInTitle && !form.ToolTipOutput) return;
  if (model::TPaintWindow* canvas = form.PaintWindow) canvas->RefreshAfterStep(block);
}

void TQtRunEnvironment::ShowInitErrors(const std::string& stateFileName, const std::vector<std::string>& lines) {
  if (hasUser_) {
    TInitErrorDialog dialog(&window_, stateFileName, lines);
    ::velix::ui::ExecModal(dialog);
    return;
  }
  // Without a user the missing blocks are joined one per line under a heading and shown as a
  // single warning box through the form.
  std::string text = "Beim Einlesen der Initialisierungsdatei " + stateFileName +
                     " wurden nachfolgend aufgelistete Blöcke nicht gefunden:";
  for (const std::string& line : lines) text += "\n" + line;
  window_.Form().MessageBox(text, "Warnung-Initialisierungsfehler", MB_ICONWARNING);
}

// The run's start result is exactly what the window's RunSimulation returns.
bool TQtSimulationRun::Start1Click() { return window_.RunSimulation(); }

}  // namespace velix::ui
