#pragma once
// The runtime control panel, the icon that stands for the program in the notification area
// (or, without one, a small window in its place), the background window and the splash window.
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;

namespace velix::ui {

class TMainWindow;

// The program's icon: the application's icon, and that of the control panel and its tray icon.
QIcon ProgramIcon();

class TRTControlForm : public QWidget {
 public:
  // Shown when the settings ask for it; the program main hides it right after.
  explicit TRTControlForm(TMainWindow& main);
  ~TRTControlForm() override;

  // Caption with the number of loaded blocks, button states from the command table, the
  // status line and the icon's tip.
  void UpdateControls();
  void EnableButton(const std::string& key, bool enabled);
  QToolButton* Button(const std::string& key) const;
  void RebuildHistoryMenu();
  QMenu* OpenMenu() const { return openMenu_; }
  QString StatusText() const;
  void SetStatusText(const QString& text);

  // The program goes to the notification area: the panel is hidden, the icon stays.
  void MoveToTray();
  // Shows the panel again (double click on the icon, "Wiederherstellen").
  void Restore();
  bool InTray() const { return inTray_; }
  // The icon's menu: "Wiederherstellen" and the system commands.
  QMenu* TrayMenu() const { return trayMenu_; }
  bool TrayIconAvailable() const;
  QWidget* TrayStandIn() const { return standIn_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void CreateButtons();
  void AddButton(const std::string& key, const QString& hint, int toolId, std::function<void()> click);
  void Post(const char* caption);
  void CreateTrayIcon();

  TMainWindow& main_;
  QToolBar* toolBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QMenu* openMenu_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  std::map<std::string, QToolButton*> buttons_;
  QSystemTrayIcon* tray_ = nullptr;
  QPointer<QWidget> standIn_;
  bool inTray_ = false;
};

// The borderless window that covers the desktop behind the program; it takes no input.
class TBackForm : public QWidget {
 public:
  explicit TBackForm(TMainWindow& main);
  void FitToWorkArea();
};

// The splash window: the program's icon and "Lade Runtime-Modul...".
class TLogoForm : public QWidget {
 public:
  TLogoForm();
};

}  // namespace velix::ui
