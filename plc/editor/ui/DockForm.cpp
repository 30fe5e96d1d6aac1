#include "plc/editor/ui/DockForm.h"

#include <QCloseEvent>
#include <QCursor>

#include "platform/ui/PointerButtons.h"

namespace velix::plc::editor {

namespace {
DockRect ToDock(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

DockForm::DockForm(QWidget* editor, const QString& caption)
    : QWidget(editor, Qt::Tool | Qt::WindowStaysOnTopHint), Editor(editor), BaseCaption(caption) {
  setWindowTitle(caption);
  hide();
}

// Snapping works on window rectangles with their frames, as the user sees the edges.
QRect DockForm::OwnerRect() const { return Editor->frameGeometry(); }

void DockForm::PlaceFrame(const DockRect& r) {
  const QRect frame = frameGeometry(), client = geometry();
  Adjusting = true;
  setGeometry(r.left + (client.left() - frame.left()), r.top + (client.top() - frame.top()),
              r.Width() - (frame.width() - client.width()), r.Height() - (frame.height() - client.height()));
  Adjusting = false;
  Placed = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void DockForm::SnapMove(const QRect& proposed, const QPoint& mouse) {
  // A move first reported where it ends is held here; a grab point never carries over from an
  // earlier move (the pointer holds the window elsewhere now).
  if (!MoveUnderWay) Geometry.BeginMove({mouse.x(), mouse.y()}, {proposed.x(), proposed.y()});
  MoveUnderWay = false;
  PlaceFrame(Geometry.Moving(ToDock(proposed), ToDock(OwnerRect()), {mouse.x(), mouse.y()}));
}

void DockForm::SnapResize(const QRect& proposed) {
  PlaceFrame(Geometry.Sizing(ToDock(proposed), ToDock(OwnerRect())));
}

void DockForm::FollowOwner(const QRect& owner) {
  if (Geometry.State() == 0) return;
  PlaceFrame(Geometry.FollowOwner(ToDock(frameGeometry()), ToDock(owner)));
}

bool DockForm::UserChanged(const QRect& frame) {
  // The window system reports the program's own placing again once it carried it out.
  if (Adjusting || !isVisible() || frame == Placed) return false;
  // A window manager that puts the window back where the user left it, after it was snapped
  // from there, keeps it there: snapping again would move it to and fro without end.
  if (frame == Refused) return false;
  return true;
}

void DockForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Qt reports a move after the fact. Whatever the program did not place itself is the user's:
  // a drag by the title bar or the window manager's own move gesture is carried out by the
  // window manager, which holds the pointer meanwhile (the program sees no button pressed).
  // Placing the window while it still moves it would make the two fight over the window, and
  // the window would leave the pointer: the window is snapped once, when the move has ended.
  const QRect frame = frameGeometry();
  if (!UserChanged(frame)) return;
  const QPoint mouse = QCursor::pos();
  if (::velix::ui::PointerButtonHeld().value_or(false)) {
    // The window manager still carries the window: its first report gives the point the
    // pointer holds.
    if (!MoveUnderWay) Geometry.BeginMove({mouse.x(), mouse.y()}, {frame.x(), frame.y()});
    MoveUnderWay = true;
    return;
  }
  SnapMove(frame, mouse);
  Refused = Placed != frame ? frame : QRect();
}

void DockForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QRect frame = frameGeometry();
  if (!UserChanged(frame)) return;
  SnapResize(frame);
  Refused = Placed != frame ? frame : QRect();
}

void DockForm::closeEvent(QCloseEvent* e) {
  e->ignore();
  hide();
  emit closedByUser();
}

ToolWindowLayout DockForm::Layout() const {
  ToolWindowLayout l;
  const QRect g = geometry();
  l.bounds = {g.y(), g.x(), g.width(), g.height()};
  l.dockState = Geometry.State();
  l.shown = isVisible();
  l.valid = true;
  return l;
}

void DockForm::ApplyLayout(const ToolWindowLayout& l) {
  if (!l.valid) return;
  Adjusting = true;
  setGeometry(l.bounds.left, l.bounds.top, l.bounds.width, l.bounds.height);
  Adjusting = false;
  Placed = frameGeometry();
  Geometry.SetState(l.dockState, l.dockState != 0 ? ToDock(OwnerRect()) : DockRect{});
}

}  // namespace velix::plc::editor
