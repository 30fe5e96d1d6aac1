/*
 * Locks the program behind a password and guards every restore while it is locked.
 * Verriegeln1Click sets the password, locks the form and minimises the shown windows, remembering
 * them in minimised_. AskPassword restores exactly those windows. A filter on the whole
 * application watches the remembered windows for a restore while locked and checks it one event
 * round later. prompting_ mutes that filter while the password dialog is open.
 */
#include "shell/ui/LockCommands.h"

#include <QApplication>
#include <algorithm>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "shell/MainForm.h"
#include "shell/ProgramLock.h"
#include "shell/ui/GetPwdDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RTControlForm.h"
#include "shell/ui/SetPwdDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

// Parented to the main window, so the lock lives as long as it does; the filter on qApp sees every
// window's state changes.
TProgramLock::TProgramLock(TMainWindow& main) : QObject(&main), main_(main) { qApp->installEventFilter(this); }

void TProgramLock::Verriegeln1Click() {
  TSetPwdDialog dialog(&main_, main_.Form());
  // Cancelling the password dialog leaves the program unlocked.
  if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return;
  shell::LockProgram(main_.Form());
  MinimiseProgram();
  main_.UpdateControls();
}

void TProgramLock::MinimiseProgram() {
  TRTControlForm* panel = main_.ControlPanel();
  QWidget* standIn = panel ? panel->TrayStandIn() : nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The panel goes to the tray, whose stand-in window stays as the way back.
    if (!w->isVisible() || w == panel || w == standIn) continue;
    minimised_.emplace_back(w);
    w->showMinimized();
  }
  if (panel && panel->isVisible()) panel->MoveToTray();
}

bool TProgramLock::AskPassword() {
  // Raised around the dialog so that state changes made while it is open do not start a second
  // check.
  prompting_ = true;
  TGetPwdDialog dialog(&main_, main_.Form());
  const bool ok = ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  prompting_ = false;
  if (!ok) return false;
  for (const QPointer<QWidget>& w : minimised_)
    if (w) w->showNormal();
  minimised_.clear();
  return true;
}

bool TProgramLock::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowStateChange || prompting_ || !main_.Form().Locked) return false;
  auto* window = qobject_cast<QWidget*>(watched);
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Only the windows the lock minimised are watched: others change their state as they please.
  const bool ours = std::any_of(minimised_.begin(), minimised_.end(), [window](const QPointer<QWidget>& w) { return w == window; });
  // Restored means the old state was minimised and the current one is not.
  const bool restored = ours && (change->oldState() & Qt::WindowMinimized) && !(window->windowState() & Qt::WindowMinimized);
  if (restored) {
    QPointer<QWidget> w(window);
    // Checked on the next event round; the QPointer turns null if the window is deleted first.
    QTimer::singleShot(0, this, [this, w] { CheckRestoredWindow(w); });
  }
  return false;
}

void TProgramLock::CheckRestoredWindow(QWidget* window) {
  if (prompting_ || !main_.Form().Locked) return;
  // If the restore check passes, the control panel is brought back; otherwise the window goes back
  // to minimised.
  if (shell::CheckLockOnRestore(main_.Form())) {
    if (TRTControlForm* panel = main_.ControlPanel()) panel->Restore();
    return;
  }
  if (window && !(window->windowState() & Qt::WindowMinimized)) window->showMinimized();
}

void BindLockCommands(TMainWindow& window) {
  auto* lock = new TProgramLock(window);
  window.BindCommand("&Verriegeln...", [lock] { lock->Verriegeln1Click(); });
  // Without a display the form gets no prompt hook.
  if (!window.Unattended()) window.Form().AskLockPassword = [lock] { return lock->AskPassword(); };
}

}  // namespace velix::ui
