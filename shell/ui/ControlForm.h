#pragma once
// The display mode: a borderless background window that covers the desktop and takes no input,
// and the display-mode window in front of it that carries the system tool bar on its first
// panel, a time panel and "Schließen", which gives the tool bar back and hides both.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QMainWindow;
class QToolBar;

namespace velix::ui {

class TControlBkgndForm : public QWidget {
  Q_OBJECT

 public:
  explicit TControlBkgndForm(QWidget* owner);
};

class TControlForm : public QWidget {
  Q_OBJECT

 public:
  TControlForm(QWidget* owner, TControlBkgndForm& background);

  QWidget* Panel1 = nullptr;   // the tool bar's place
  QLabel* TimePanel = nullptr;
  QPushButton* CloseBtn = nullptr;  // "Schließen"

  // Shows both windows with the main window's caption and the tool bar moved here.
  void Enter(QMainWindow& main, QToolBar& toolBar);
  // "Schließen": the tool bar goes back to the main window; both windows are hidden.
  void Leave();
  QToolBar* ToolBar() const { return toolBar_; }

 protected:
  // Closing the window is "Schließen": the tool bar must not stay behind in a hidden window.
  void closeEvent(QCloseEvent* event) override;

 private:
  TControlBkgndForm& background_;
  QMainWindow* main_ = nullptr;
  QToolBar* toolBar_ = nullptr;
};

}  // namespace velix::ui
