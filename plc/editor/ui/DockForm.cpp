#include "plc/editor/ui/DockForm.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>

namespace velix::plc::editor {

namespace {
DockRect ToDock(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect ToQt(const DockRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
}  // namespace

DockForm::DockForm(QWidget* editor, const QString& caption)
    : QWidget(editor, Qt::Tool | Qt::WindowStaysOnTopHint), Editor(editor), BaseCaption(caption) {
  setWindowTitle(caption);
  hide();
}

QRect DockForm::OwnerRect() const { return Editor->geometry(); }

void DockForm::SnapMove(const QRect& proposed, const QPoint& mouse) {
  if (!Grabbed) {  // the first move of a drag: the mouse holds the window here
    Geometry.BeginMove({mouse.x(), mouse.y()}, {proposed.x(), proposed.y()});
    Grabbed = true;
  }
  const DockRect r = Geometry.Moving(ToDock(proposed), ToDock(OwnerRect()), {mouse.x(), mouse.y()});
  Adjusting = true;
  setGeometry(ToQt(r));
  Adjusting = false;
}

void DockForm::SnapResize(const QRect& proposed) {
  const DockRect r = Geometry.Sizing(ToDock(proposed), ToDock(OwnerRect()));
  Adjusting = true;
  setGeometry(ToQt(r));
  Adjusting = false;
}

void DockForm::FollowOwner(const QRect& owner) {
  if (Geometry.State() == 0) return;
  const DockRect r = Geometry.FollowOwner(ToDock(geometry()), ToDock(owner));
  Adjusting = true;
  setGeometry(ToQt(r));  // client rectangles throughout: move() would place the frame
  Adjusting = false;
}

void DockForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Qt reports a move after the fact; a move the user makes with the mouse is snapped then.
  if (Adjusting || !isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) {
    Grabbed = false;
    return;
  }
  SnapMove(geometry(), QCursor::pos());
}

void DockForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (Adjusting || !isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) return;
  SnapResize(geometry());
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
  if (l.bounds.width > 0 && l.bounds.height > 0) {
    Adjusting = true;
    setGeometry(l.bounds.left, l.bounds.top, l.bounds.width, l.bounds.height);
    Adjusting = false;
  }
  Geometry.SetState(l.dockState, l.dockState != 0 ? ToDock(OwnerRect()) : DockRect{});
}

}  // namespace velix::plc::editor
