#pragma once
// The window of an output block: stays on top, starts minimised, closing only minimises it,
// a double click opens the block's parameter dialog; placement, size and state follow the
// block's window data both ways. TFixedSize... windows have a single border, only the close
// button, and are at least 100 pixels wide.
#include <QFrame>
#include <QMainWindow>
#include <QPoint>
#include <QSize>

class QTimer;

#include "blocks/display/OutputBlock.h"

namespace velix::display::ui {

class TOutputBlockWindow : public QMainWindow, public TOutputView {
 public:
  TOutputBlockWindow(TOutputBlock& block);
  TOutputBlock& Block() const { return block_; }

  void WindowDataChanged() override;
  void Invalidate() override {}
  void RepaintNow() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The block's data from the window (the user moved, resized, minimised it).
  void StoreWindowData();
  // A size the window system reports: the end of a wait for a placement's size, or its answer to
  // the size the window was mapped with, which asks for the placement's size again.
  void WindowSystemSize();

 private:
  // Gives the window the block's place and size.
  void ApplyPlacement();
  // Places the frame at `at` once the window system has framed the window.
  void PlaceWhenFramed(QPoint at);
  TOutputBlock& block_;
  bool applying_ = false;
  QTimer* framing_ = nullptr;  // runs while a placement waits for the frame
  QPoint placeAt_;
  int framingTries_ = 0;
  bool placePending_ = false;  // minimised when it was to be placed: placed when restored
  // A size asked for by a placement and not yet seen, with the size the window had before it:
  // the window system's answers to the earlier size (the window is mapped at its first size
  // before its record is read) are not the user's.
  QSize askedSize_, formerSize_;
  int reasks_ = 0;
};

// The panel under the tool bar that holds a plot's paint box.
class TOutputBlockPanel : public QFrame {
 public:
  explicit TOutputBlockPanel(QWidget* owner);
};

}  // namespace velix::display::ui
