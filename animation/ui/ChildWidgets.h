#pragma once
// The picture window's child controls as Qt widgets: one view per control, made by the widget
// factory registered for the control's kind, kept at the control's place, visibility,
// enabling, colours and font, with the widget's mouse events handed back to the control in
// the window's client pixels.
#include "animation/ChildControl.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

namespace velix::anx {

class TPicture;
class TQtChildHost;

QColor ToQColor(TColor c);

// The view of one control. A kind's factory makes the widget, hands it over and overrides
// ContentChanged to follow its content.
class TQtChildView : public QObject, public TChildView {
 public:
  // Takes the widget (a child of the window) and shows the control's present state.
  TQtChildView(TChildControl& control, QWidget* widget);
  ~TQtChildView() override;
  void Update(const TChildControl& control, unsigned what) override;
  QWidget* Widget() const { return Widget_; }
  TChildControl& Control() const { return Control_; }

 protected:
  // The content told `aspect` (its own numbering); the base does nothing.
  virtual void ContentChanged(int /*aspect*/) {}
  // For kinds whose widget shows colours itself (a list drawing lines in their colours).
  virtual void ApplyColors();
  // Starts following the content; kinds call it at the end of their constructor, once their
  // widget is complete.
  void Listen();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TQtChildHost;
  TChildControl& Control_;
  QPointer<QWidget> Widget_;
  TQtChildHost* Host_ = nullptr;
};

// Makes the view of a kind's control inside `parent`.
using TChildWidgetFactory = std::function<std::unique_ptr<TQtChildView>(TChildControl&, QWidget*)>;
// Registers (or replaces) the widget of a kind id.
void RegisterChildWidgetKind(std::string_view kind, TChildWidgetFactory factory);
bool HasChildWidgetKind(std::string_view kind);

// The host the picture window is for its controls.
class TQtChildHost : public TChildControlHost {
 public:
  explicit TQtChildHost(QWidget& window) : Window_(window) {}
  std::unique_ptr<TChildView> CreateView(TChildControl& control) override;
  // Runs after a control's mouse event went to its owner (the window repaints in design mode,
  // opens its design menu on a right press).
  std::function<void(const TChildMouse&)> AfterMouse;
  // How far the window's client area starts below the window's top (a menu bar above it):
  // controls are placed and report the mouse in client pixels.
  std::function<int()> ClientTop;
  int ClientOffset() const { return ClientTop ? ClientTop() : 0; }

 private:
  QWidget& Window_;
};

}  // namespace velix::anx
