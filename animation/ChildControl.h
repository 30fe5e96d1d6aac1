#pragma once
// Child controls of the picture window: real controls (a table, a list, a video, an edit box
// ...) that some elements own instead of drawing on the picture. The element keeps everything
// in core: the control's place, visibility, enabling, colours and font, and its content, a
// per-kind object that holds what only that kind shows (rows of a table, lines of a list ...).
// The window on the screen, when there is one, is a host that gives each control a view and
// keeps the view in step; headless the controls simply have none.
//
// A new kind needs no change here: a content class with its own kind id in core, and on the Qt
// side one widget factory registered for that id.
#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velix::anx {

class TGraph;
class TChildControl;

// What a control's view must follow when the control changes.
enum TChildChange : unsigned {
  ccBounds = 1,
  ccVisible = 2,
  ccEnabled = 4,
  ccColor = 8,
  ccFont = 16,
  ccAll = 31,
};

// A mouse event on a control, handed on in the picture window's client pixels.
enum class TChildMouseKind { Down, Move, Up };
enum class TChildMouseButton { None, Left, Right, Middle };
struct TChildMouse {
  TChildMouseKind Kind = TChildMouseKind::Down;
  int X = 0;
  int Y = 0;
  TChildMouseButton Button = TChildMouseButton::None;
  bool Shift = false;
  bool Ctrl = false;
};

// What one kind of control shows and reports. The view of the kind listens to it; the content
// tells what changed by a number of its own choosing (0: everything).
class TChildContent {
 public:
  virtual ~TChildContent() = default;
  // The kind's id, by which the host picks the widget; unique among the kinds.
  virtual std::string_view Kind() const = 0;
  void SetListener(std::function<void(int aspect)> listener) { Listener_ = std::move(listener); }

 protected:
  void Changed(int aspect = 0) {
    if (Listener_) Listener_(aspect);
  }

 private:
  std::function<void(int)> Listener_;
};

// The host's side of one control (a widget on the screen, or a test's record).
class TChildView {
 public:
  virtual ~TChildView() = default;
  // `what` is a set of TChildChange bits; the view reads the new state from the control.
  virtual void Update(const TChildControl& control, unsigned what) = 0;
};

class TChildControlHost {
 public:
  virtual ~TChildControlHost() = default;
  // A view for the control, made to show its present state; null for a kind the host does not
  // know (the control then stays without view).
  virtual std::unique_ptr<TChildView> CreateView(TChildControl& control) = 0;
};

class TChildControls;

class TChildControl {
 public:
  // Registers with the window's list; the host (if any) gives it a view at once.
  TChildControl(TChildControls& owner, std::unique_ptr<TChildContent> content);
  ~TChildControl();
  TChildControl(const TChildControl&) = delete;
  TChildControl& operator=(const TChildControl&) = delete;

  // Each setter tells the view only when the value really changes.
  void SetBounds(const TRect& r);
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetColor(TColor color);
  void SetFont(const TFont& font);

  const TRect& Bounds() const { return Bounds_; }
  bool Visible() const { return Visible_; }
  bool Enabled() const { return Enabled_; }
  TColor Color() const { return Color_; }
  const TFont& Font() const { return Font_; }

  TChildContent& Content() { return *Content_; }
  const TChildContent& Content() const { return *Content_; }
  std::string_view Kind() const { return Content_->Kind(); }
  template <class T>
  T& ContentAs() {
    return static_cast<T&>(*Content_);
  }
  TChildView* View() const { return View_.get(); }

  // Set by the owning element: where the mouse events of the control go. The host calls
  // HandMouse with the point already in the window's client pixels.
  std::function<void(const TChildMouse&)> OnMouse;
  void HandMouse(const TChildMouse& event) {
    if (OnMouse) OnMouse(event);
  }

 private:
  friend class TChildControls;
  void Notify(unsigned what);
  TChildControls& Owner_;
  std::unique_ptr<TChildContent> Content_;
  std::unique_ptr<TChildView> View_;
  TRect Bounds_{};
  bool Visible_ = true;
  bool Enabled_ = true;
  TColor Color_ = clWhite;
  TFont Font_;
};

// The live controls of one picture window and the host that shows them.
class TChildControls {
 public:
  TChildControls() = default;
  ~TChildControls();
  TChildControls(const TChildControls&) = delete;
  TChildControls& operator=(const TChildControls&) = delete;

  // Attaches a host (views made for every live control) or, with null, drops every view.
  void SetHost(TChildControlHost* host);
  TChildControlHost* Host() const { return Host_; }
  const std::vector<TChildControl*>& Controls() const { return Controls_; }

 private:
  friend class TChildControl;
  void Add(TChildControl& c);
  void Remove(TChildControl& c);
  TChildControlHost* Host_ = nullptr;
  std::vector<TChildControl*> Controls_;
};

// The usual hand-on of a control's mouse events to the picture window: a press goes to the
// window's press handling (every element, selection and dragging in design mode); moves and
// releases only in design mode, to the window's handling, or with `ownRelease` to the owner's
// own MouseUp.
void ForwardChildMouseToWindow(TGraph& owner, const TChildMouse& event, bool ownRelease);

}  // namespace velix::anx
