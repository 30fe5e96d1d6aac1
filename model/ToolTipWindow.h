#pragma once
// The pin tool-tip window: one small window for the whole program run that shows the value at
// a block pin while a run is in progress and not paused. It follows the mouse until a block
// pins it; the pinned block alone updates it after each step. The window itself is reached
// through TToolTipScreen, a frameless Qt window in the program and a recording fake in tests.
#include <cstdint>
#include <string>

#include "platform/Canvas.h"

namespace velix::model {

class TToolTipScreen {
 public:
  virtual ~TToolTipScreen() = default;
  // Width and height of the text in the window's font.
  virtual TPoint TextExtent(const std::string& text) = 0;
  virtual void SetSize(int width, int height) = 0;
  // Paints the text: the rectangle (1, 1, width - 2, height - 2) in the brush, the text at (2, 3).
  virtual void PaintText(const std::string& text) = 0;
  // The mouse pointer in screen coordinates.
  virtual TPoint CursorPos() = 0;
  virtual void MoveTo(TPoint screen) = 0;
  // Shows the window without taking the focus.
  virtual void ShowNoActivate() = 0;
  virtual void Hide() = 0;
};

class TVeToolTipWnd {
 public:
  explicit TVeToolTipWnd(TToolTipScreen* screen = nullptr) : screen_(screen) {}
  void SetScreen(TToolTipScreen* screen) { screen_ = screen; }

  std::string CurrentText;
  // Block-list index of the block the window follows; -1 while it follows the mouse.
  int32_t PinnedBlock = -1;
  int Width = 0, Height = 0;
  bool Visible = false;

  // Shows `text`; the same text again neither resizes nor repaints the window.
  void ShowText(const std::string& text);
  // Moves the window's top-left corner to the pointer, 10 pixels below it.
  void PlaceBelowCursor();
  void ShowNoActivate();
  void Hide();
  // Forgets the pinned block (it was deleted or the list renumbered) and hides the window.
  void Release();

 private:
  TToolTipScreen* screen_;
};

}  // namespace velix::model
