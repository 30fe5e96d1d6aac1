/*
 * Turns the picture's child controls into Qt widgets. A registry maps each kind id to a factory,
 * and TQtChildHost::CreateView looks up the control's kind, lets the factory build a TQtChildView
 * around its widget and links the view back to the host. The view pushes the control's bounds,
 * enabling, font, colours and visibility to the widget, moved down by the host's client offset,
 * and follows the control's content after Listen. In the other direction, an event filter turns
 * mouse presses, moves and releases into client coordinates for the control and then for the
 * host's AfterMouse.
 */
#include "animation/ui/ChildWidgets.h"

#include <QFont>
#include <QMouseEvent>
#include <QPalette>

#include <map>
#include <string>

namespace velix::anx {

namespace {

// The transparent comparator std::less<> lets a string_view key be looked up without building a
// std::string.
std::map<std::string, TChildWidgetFactory, std::less<>>& Kinds() {
  static std::map<std::string, TChildWidgetFactory, std::less<>> kinds;
  return kinds;
}

TChildMouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return TChildMouseButton::Left;
    case Qt::RightButton: return TChildMouseButton::Right;
    case Qt::MiddleButton: return TChildMouseButton::Middle;
    // Other buttons, and Qt::NoButton, which a mouse move reports, become None.
    default: return TChildMouseButton::None;
  }
}

}  // namespace

// Only the red, green and blue channels are carried over, so the colour is always opaque.
QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

TQtChildView::TQtChildView(TChildControl& control, QWidget* widget)
    : Control_(control), Widget_(widget) {
  // The window learns of the control's mouse events only through the element (the filter
  // below), never from a press the control leaves unused and Qt would hand to its parent.
  Widget_->setAttribute(Qt::WA_NoMousePropagation);
  Widget_->installEventFilter(this);
  // Compound widgets receive presses in their inner widgets, so those are filtered too. Only inner
  // widgets that exist at this point are covered.
  for (QWidget* inner : Widget_->findChildren<QWidget*>()) inner->installEventFilter(this);
  // Host_ is still null here, so the first placement has no offset. CreateView places the widget
  // again once the host is set.
  Update(control, ccAll);
}

TQtChildView::~TQtChildView() {
  // Detaches the listener first, so the content can no longer call into a view that is being
  // destroyed.
  Control_.Content().SetListener(nullptr);
  delete Widget_.data();  // null when the window already took it down
}

void TQtChildView::Listen() {
  Control_.Content().SetListener([this](int aspect) { ContentChanged(aspect); });
  // Calls ContentChanged once right away, so the widget shows the current content without waiting
  // for a change.
  ContentChanged(0);
}

void TQtChildView::ApplyColors() {
  QPalette pal = Widget_->palette();
  const QColor back = ToQColor(Control_.Color());
  const QColor text = ToQColor(Control_.Font().Color);
  pal.setColor(QPalette::Base, back);
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::WindowText, text);
  Widget_->setPalette(pal);
  // Without automatic fill the Window colour would not be painted behind the widget.
  Widget_->setAutoFillBackground(true);
}

void TQtChildView::Update(const TChildControl& c, unsigned what) {
  if (Widget_.isNull()) return;
  if (what & ccBounds) {
    const TRect& r = c.Bounds();
    // The widget sits lower by the client offset, and negative sizes are clamped to 0. For
    // example, a top of 10 with a 22-pixel menu bar gives a widget y of 32.
    const int top = Host_ != nullptr ? Host_->ClientOffset() : 0;
    Widget_->setGeometry(r.Left, r.Top + top, std::max(0, r.Width()), std::max(0, r.Height()));
  }
  if (what & ccEnabled) Widget_->setEnabled(c.Enabled());
  if (what & ccFont) {
    const TFont& f = c.Font();
    QFont font(QString::fromStdString(f.Name));
    font.setPointSize(std::max(1, f.Size));
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    Widget_->setFont(font);
  }
  // A font change also reapplies the colours, because the text colour comes from the font.
  if (what & (ccColor | ccFont)) ApplyColors();
  if (what & ccVisible) Widget_->setVisible(c.Visible());
}

bool TQtChildView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
    return false;
  // A control whose element hands on no mouse events (the combo box) gives the window none:
  // no selection, no design menu.
  if (!Control_.OnMouse) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  QWidget* window = Widget_.isNull() ? nullptr : Widget_->parentWidget();
  if (w == nullptr || window == nullptr) return false;
  const auto* m = static_cast<QMouseEvent*>(event);
  // Maps from the widget that received the event, which may be an inner one, to the window. The
  // offset is then subtracted: a press at window y 50 with a 22-pixel bar gives an e.Y of 28.
  const QPoint p = w->mapTo(window, m->position().toPoint());
  TChildMouse e;
  e.Kind = t == QEvent::MouseButtonPress ? TChildMouseKind::Down
           : t == QEvent::MouseMove      ? TChildMouseKind::Move
                                         : TChildMouseKind::Up;
  e.X = p.x();
  e.Y = p.y() - (Host_ != nullptr ? Host_->ClientOffset() : 0);
  e.Button = ButtonOf(m->button());
  e.Shift = m->modifiers() & Qt::ShiftModifier;
  e.Ctrl = m->modifiers() & Qt::ControlModifier;
  Control_.HandMouse(e);
  if (Host_ != nullptr && Host_->AfterMouse) Host_->AfterMouse(e);
  return false;  // the control still does what it does with the mouse
}

void RegisterChildWidgetKind(std::string_view kind, TChildWidgetFactory factory) {
  // A second registration for the same kind replaces the first factory.
  Kinds()[std::string(kind)] = std::move(factory);
}

bool HasChildWidgetKind(std::string_view kind) { return Kinds().find(kind) != Kinds().end(); }

std::unique_ptr<TChildView> TQtChildHost::CreateView(TChildControl& control) {
  const auto it = Kinds().find(control.Kind());
  // A kind with no registered factory gets no view.
  if (it == Kinds().end()) return nullptr;
  std::unique_ptr<TQtChildView> view = it->second(control, &Window_);
  if (view) {
    view->Host_ = this;
    view->Update(control, ccBounds);  // placed again, now below the window's menu bar
  }
  return view;
}

}  // namespace velix::anx
