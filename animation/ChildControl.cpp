/*
 * Keeps each child control's state in core and mirrors it to an optional view supplied by the
 * window's host. A control adds itself to its TChildControls list when built and removes itself
 * when destroyed. The list asks the host for a view when a control registers, and again for every
 * control whenever the host is replaced. Each setter stores the new value and passes a single
 * change bit to the view, which then reads the state back from the control.
 */
#include "animation/ChildControl.h"

#include "animation/Graph.h"
#include "animation/Picture.h"

#include <algorithm>

namespace velix::anx {

TChildControl::TChildControl(TChildControls& owner, std::unique_ptr<TChildContent> content)
    : Owner_(owner), Content_(std::move(content)) {
  Owner_.Add(*this);
}

TChildControl::~TChildControl() {
  // The view goes first: it may still read the content while it lets go of its widget.
  View_.reset();
  Owner_.Remove(*this);
}

void TChildControl::Notify(unsigned what) {
  if (View_) View_->Update(*this, what);
}

void TChildControl::SetBounds(const TRect& r) {
  if (r == Bounds_) return;
  Bounds_ = r;
  Notify(ccBounds);
}

void TChildControl::SetVisible(bool visible) {
  if (visible == Visible_) return;
  Visible_ = visible;
  Notify(ccVisible);
}

void TChildControl::SetEnabled(bool enabled) {
  if (enabled == Enabled_) return;
  Enabled_ = enabled;
  Notify(ccEnabled);
}

void TChildControl::SetColor(TColor color) {
  if (color == Color_) return;
  Color_ = color;
  Notify(ccColor);
}

void TChildControl::SetFont(const TFont& font) {
  if (font == Font_) return;
  Font_ = font;
  Notify(ccFont);
}

TChildControls::~TChildControls() {
  // Controls outlive their list only by a fault of their owner; they must not call back.
  SetHost(nullptr);
}

void TChildControls::Add(TChildControl& c) {
  Controls_.push_back(&c);
  // Without a host the control stays without a view until SetHost supplies one.
  if (Host_ != nullptr) c.View_ = Host_->CreateView(c);
}

void TChildControls::Remove(TChildControl& c) {
  Controls_.erase(std::remove(Controls_.begin(), Controls_.end(), &c), Controls_.end());
}

void TChildControls::SetHost(TChildControlHost* host) {
  for (TChildControl* c : Controls_) {
    // Every view and content listener is dropped first, so setting the same host again still
    // rebuilds all views.
    c->View_.reset();
    c->Content_->SetListener(nullptr);
  }
  Host_ = host;
  if (Host_ == nullptr) return;
  for (TChildControl* c : Controls_) c->View_ = Host_->CreateView(*c);
}

void ForwardChildMouseToWindow(TGraph& owner, const TChildMouse& event, bool ownRelease) {
  TPicture& window = *owner.Window;
  switch (event.Kind) {
    case TChildMouseKind::Down:
      // Only left-button presses reach the window; right and middle presses are dropped.
      if (event.Button == TChildMouseButton::Left)
        window.MousePress(event.X, event.Y, event.Shift, event.Ctrl);
      break;
    case TChildMouseKind::Move:
      if (window.DesignMode) window.MouseMove(event.X, event.Y);
      break;
    case TChildMouseKind::Up:
      if (ownRelease)
        owner.MouseUp();
      else if (window.DesignMode)
        window.MouseRelease();
      break;
  }
}

}  // namespace velix::anx
