// The pin tool-tip window's state; the screen does the drawing.
#include "model/ToolTipWindow.h"

namespace velix::model {

void TVeToolTipWnd::ShowText(const std::string& text) {
  if (text == CurrentText) return;
  CurrentText = text;
  // CurrentText is kept even without a screen, so the same text later is still skipped.
  if (screen_ == nullptr) return;
  const TPoint extent = screen_->TextExtent(text);
  // An extent of 50 by 13 gives a window of 54 by 19.
  Width = extent.X + 4;
  Height = extent.Y + 6;
  screen_->SetSize(Width, Height);
  screen_->PaintText(text);
}

void TVeToolTipWnd::PlaceBelowCursor() {
  if (screen_ == nullptr) return;
  const TPoint p = screen_->CursorPos();
  screen_->MoveTo({p.X, p.Y + 10});
}

void TVeToolTipWnd::ShowNoActivate() {
  Visible = true;
  if (screen_ != nullptr) screen_->ShowNoActivate();
}

void TVeToolTipWnd::Hide() {
  Visible = false;
  if (screen_ != nullptr) screen_->Hide();
}

void TVeToolTipWnd::Release() {
  // Hide keeps CurrentText, so the same text after a release neither resizes nor repaints.
  PinnedBlock = -1;
  Hide();
}

}  // namespace velix::model
