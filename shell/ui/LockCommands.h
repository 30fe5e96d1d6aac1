#pragma once
// "&Verriegeln...": sets a lock password, minimises every window of the program and puts the
// control panel in the notification area. While locked, every way of restoring the program
// (the panel's restore, the icon, a window brought back by the desktop) asks for the password:
// OK unlocks and restores the windows, Cancel leaves the program minimised.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace velix::ui {

class TMainWindow;

class TProgramLock : public QObject {
 public:
  explicit TProgramLock(TMainWindow& main);
  // The menu command: the password dialog, then the lock.
  void Verriegeln1Click();
  // The prompt of a restore while locked; true (windows restored) after the right password.
  bool AskPassword();
  // Every shown window of the program minimised, the control panel in the tray.
  void MinimiseProgram();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckRestoredWindow(QWidget* window);

  TMainWindow& main_;
  std::vector<QPointer<QWidget>> minimised_;
  bool prompting_ = false;
};

// Binds the command and the form's restore prompt.
void BindLockCommands(TMainWindow& window);

}  // namespace velix::ui
