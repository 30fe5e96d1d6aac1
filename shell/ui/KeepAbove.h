#pragma once
// Keeps one of the program's stay-on-top windows (the control panel, the stand-in for its icon)
// above the others. The display windows stay on top as well, and the window manager lifts one
// of them above the kept window whenever it comes up, is activated, clicked or moved, and when
// a dialog opens (the window manager lifts a display window with it); the kept
// window is how the user reaches the program, so it goes back above such a window each time
// (above the dialog too: the window manager does not part the two).
#include <QObject>

class QWidget;

namespace velix::ui {

class TKeepAbove : public QObject {
 public:
  // Watches the application's windows for as long as `window` lives (it becomes the parent).
  explicit TKeepAbove(QWidget& window);
  // How often the window was put back on top (what a window manager then does with the request
  // is its own; tests look at the requests).
  int Raises() const { return raises_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Another window that stays on top, other than dialogs, menus and modal windows (they keep
  // their place above everything while the user answers them).
  bool MayCover(const QWidget& other) const;
  static bool IsDialog(const QWidget& window);
  // A dialog of the kept window itself (it stays above its window as it is).
  bool OwnedByKeptWindow(const QWidget& dialog) const;
  // Whether a window that may come up above the kept one is shown.
  bool CoveringWindowShown() const;
  // After the window manager has done its own raising (a move sends many events: one raise).
  void RaiseSoon();

  QWidget& window_;
  bool raisePending_ = false;
  int raises_ = 0;
};

}  // namespace velix::ui
