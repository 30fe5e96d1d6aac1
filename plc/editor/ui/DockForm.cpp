#include "plc/editor/ui/DockForm.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>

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
}

void DockForm::SnapMove(const QRect& proposed, const QPoint& mouse) {
  if (!Grabbed) {  // the first move of a drag: the mouse holds the window here
    Geometry.BeginMove({mouse.x(), mouse.y()}, {proposed.x(), proposed.y()});
    Grabbed = true;
  }
  PlaceFrame(Geometry.Moving(ToDock(proposed), ToDock(OwnerRect()), {mouse.x(), mouse.y()}));
}

void DockForm::SnapResize(const QRect& proposed) {
  PlaceFrame(Geometry.Sizing(ToDock(proposed), ToDock(OwnerRect())));
}

void DockForm::FollowOwner(const QRect& owner) {
  if (Geometry.State() == 0) return;
  PlaceFrame(Geometry.FollowOwner(ToDock(frameGeometry()), ToDock(owner)));
}

void DockForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Qt reports a move after the fact; a move the user makes with the mouse is snapped then.
  if (Adjusting || !isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) {
    Grabbed = false;
    return;
  }
  SnapMove(frameGeometry(), QCursor::pos());
}

void DockForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (Adjusting || !isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) return;
  SnapResize(frameGeometry());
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
  Geometry.SetState(l.dockState, l.dockState != 0 ? ToDock(OwnerRect()) : DockRect{});
}

}  // namespace velix::plc::editor
