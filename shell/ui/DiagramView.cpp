// The diagram canvas on the screen.
#include "shell/ui/DiagramView.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QApplication>
#include <QScrollBar>
#include <QToolTip>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/ConnectionDrawing.h"
#include "model/Router.h"
#include "model/Frame.h"
#include "model/Overview.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/ScreenCursors.h"
#include "shell/MainForm.h"
#include "shell/Palette.h"
#include "shell/ui/BlockPalette.h"

namespace velix::ui {

namespace {

// TColor keeps red in the low byte and blue in bits 16 to 23, so 0xFF0000 becomes QColor(0, 0,
// 255).
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

unsigned ShiftOf(const QMouseEvent* e) {
  unsigned s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= model::ssShift;
  if (e->modifiers() & Qt::ControlModifier) s |= model::ssCtrl;
  if (e->modifiers() & Qt::AltModifier) s |= model::ssAlt;
  return s;
}

// Buttons other than these three return false, so press and release ignore them.
bool ButtonOf(Qt::MouseButton b, model::TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = model::mbLeft; return true;
    case Qt::RightButton: out = model::mbRight; return true;
    case Qt::MiddleButton: out = model::mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

TDiagramView::TDiagramView(TMainForm& form, model::TPaintWindow& canvas, QWidget* parent)
    : QWidget(parent), form_(form), canvas_(canvas) {
  // The view always has the full canvas size; the enclosing scroll box does the scrolling.
  setFixedSize(model::kCanvasSize, model::kCanvasSize);
  setMouseTracking(true);
  // PaintDiagram fills the whole clip with the background first, so Qt need not clear it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAcceptDrops(true);
  canvas_.SetHost(this);
  // 10 ms between auto-scroll steps while the canvas keeps asking for them.
  autoScrollTimer_.setInterval(10);
  connect(&autoScrollTimer_, &QTimer::timeout, this, &TDiagramView::AutoScrollTick);
}

void TDiagramView::InvalidateRect(const TRect& r) {
  // Grows the rectangle by one pixel on every side; (10, 10)-(20, 20) repaints (9, 9)-(21, 21).
  update(QRect(QPoint(r.Left - 1, r.Top - 1), QPoint(r.Right + 1, r.Bottom + 1)));
}

void TDiagramView::SetCursor(int cursor) {
  // The canvas's own cursors are registered by number; the arrow and the drag hand are Qt's.
  if (cursor >= model::crAutoConnection && cursor <= model::crTextInsert) {
    setCursor(ScreenCursor(cursor));
    return;
  }
  static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::CrossCursor,  Qt::CrossCursor,
                                           Qt::PointingHandCursor, Qt::PointingHandCursor,
                                           Qt::SizeAllCursor,   Qt::CrossCursor,  Qt::DragCopyCursor,
                                           Qt::IBeamCursor,     Qt::ClosedHandCursor, Qt::CrossCursor};
  // Numbers outside 0..crBlock fall back to entry 0, the arrow.
  setCursor(QCursor(shapes[cursor >= 0 && cursor <= model::crBlock ? cursor : 0]));
}

void TDiagramView::SetCapture(bool on) {
  // Grabs only while visible and not already grabbing; releases only a grab this view holds.
  if (on && QWidget::mouseGrabber() != this && isVisible()) grabMouse();
  else if (!on && QWidget::mouseGrabber() == this) releaseMouse();
}

void TDiagramView::SetPointer(TPoint p) { QCursor::setPos(mapToGlobal(QPoint(p.X, p.Y))); }

void TDiagramView::ShowHint(const std::string& text, bool show) {
  // Control hints follow the "Tooltip Help" setting, as the program's other hints do.
  if (show && !text.empty() && form_.General.TooltipHelp)
    QToolTip::showText(QCursor::pos(), QString::fromStdString(text), this);
  else if (QToolTip::isVisible()) QToolTip::hideText();
}

// False when the pointer is not over this view or another widget covers it; p is written only on
// true.
bool TDiagramView::PointerOverCanvas(TPoint& p) const {
  const QPoint global = QCursor::pos();
  if (QApplication::widgetAt(global) != this) return false;
  const QPoint local = mapFromGlobal(global);
  p = {local.x(), local.y()};
  return true;
}

// Asks the nearest enclosing TVeScrollBox to move to the canvas's scroll position; without one
// nothing happens.
void TDiagramView::Scrolled() {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* box = qobject_cast<TVeScrollBox*>(w)) {
      box->ScrollToCanvas();
      return;
    }
}

void TDiagramView::PaintDiagram(QPainter& painter, const QRect& clip) {
  painter.fillRect(clip, ToQColor(form_.BackgroundColour));
  // Clamping to 1 keeps the divisions and grid steps defined for a pitch of 0.
  const int gx = std::max(1, form_.GridPitchX), gy = std::max(1, form_.GridPitchY);
  if (form_.ShowGrid && !form_.Overview.SlowBitmapExport) {
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // Dots run from the grid line at or before the clip to one past it; a clip from 35 with pitch
    // 10 starts at x = 30.
    for (int c = clip.left() / gx; c <= clip.right() / gx + 1; ++c)
      for (int r = clip.top() / gy; r <= clip.bottom() / gy + 1; ++r) painter.drawPoint(c * gx, r * gy);
  }
  {
    TQtCanvas canvas(painter);
    // Zero offsets make the model draw in plain canvas coordinates.
    form_.Overview.OffsetX = form_.Overview.OffsetY = 0;
    model::DrawCanvasPageBreaks(form_, canvas);
    for (int f = 0; f < form_.FrameList.Count(); ++f) form_.FrameList.Get(f)->PaintTo(canvas, 0, 0, 1);
    int count = form_.ConnList.Count();
    // While routing automatically, the connection being drawn is left out and the rubber line in
    // PaintOverlays stands for it.
    if (form_.ConnectingActive && form_.AutoRouter) --count;
    // A manual wire being drawn shows the segments it already has.
    if (form_.ConnectingActive && !form_.AutoRouter) model::PutLastInDrawOrder(form_, count);
    model::RouteAndDrawConnections(form_, canvas, count, 1, false, false, 0, 0);
  }
  // In a group move the selected blocks are not painted; PaintOverlays draws their dotted outlines
  // instead. A single moving block is still painted.
  const bool groupMove = form_.MovingActive && form_.SelectedBlockCount() != 1;
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    model::TBlock* block = form_.BlockList.Get(b);
    // Blocks with a parent index are not painted here.
    if (block->ParentIndex >= 0 || (groupMove && block->Selected)) continue;
    const QRect r(block->xPos, block->yPos, block->Width, block->Height);
    if (!r.intersects(clip)) continue;
    painter.save();
    painter.translate(block->xPos, block->yPos);
    // Each block paints in its own coordinates, clipped to its box; restore undoes both changes.
    painter.setClipRect(0, 0, block->Width, block->Height);
    {
      TQtCanvas canvas(painter);
      block->Paint(canvas, false);
    }
    painter.restore();
  }
  PaintOverlays(painter);
  // The overview refresh is skipped while blocks move or a route point is dragged.
  if (form_.Overview.Visible && !form_.MovingActive && !canvas_.DraggingRoutePoint) form_.Overview.RefreshOverview();
}

void TDiagramView::PaintOverlays(QPainter& painter) {
  QPen dotted(Qt::black, 1, Qt::DotLine);
  const TRect& r = canvas_.RubberRect;
  if (canvas_.RubberBandActive) {
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // normalized() keeps a band dragged up or to the left drawable.
    painter.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized());
  } else if (form_.ConnectingActive || canvas_.DraggingRoutePoint) {
    // The rubber line and polyline: a solid white pen that inverts what lies under it.
    painter.save();
    // XOR only where the paint engine supports raster operations; elsewhere the line is plain
    // white.
    if (painter.paintEngine() != nullptr && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    if (form_.ConnectingActive) {
      // While connecting, RubberRect holds the two ends of the rubber line.
      painter.drawLine(r.Left, r.Top, r.Right, r.Bottom);
    } else {
      const QPoint pts[] = {{canvas_.PrevPoint.X, canvas_.PrevPoint.Y},
                            {canvas_.DragPoint.X, canvas_.DragPoint.Y},
                            {canvas_.NextPoint.X, canvas_.NextPoint.Y}};
      // The two segments meet at the dragged route point.
      painter.drawPolyline(pts, 3);
    }
    painter.restore();
  } else if (form_.MovingActive) {
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    for (int b = 0; b < form_.BlockList.Count(); ++b) {
      const model::TBlock* block = form_.BlockList.Get(b);
      // Width - 1 keeps the outline inside the block's box.
      if (block->Selected) painter.drawRect(block->xPos, block->yPos, block->Width - 1, block->Height - 1);
    }
  }
}

void TDiagramView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  PaintDiagram(painter, event->rect());
}

void TDiagramView::mousePressEvent(QMouseEvent* event) {
  model::TMouseButton b;
  if (!ButtonOf(event->button(), b)) return;
  const QPoint p = event->position().toPoint();
  canvas_.ViewMouseDown(b, ShiftOf(event), p.x(), p.y());
}

void TDiagramView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  canvas_.ViewMouseMove(ShiftOf(event), p.x(), p.y());
  // The first step runs at once; the timer repeats it until AutoScrollTick returns false.
  if (canvas_.AutoScrollArmed() && !autoScrollTimer_.isActive()) {
    canvas_.AutoScrollTick(clock_->Now(), clock_->Frequency());
    autoScrollTimer_.start();
  }
}

void TDiagramView::AutoScrollTick() {
  if (!canvas_.AutoScrollTick(clock_->Now(), clock_->Frequency())) autoScrollTimer_.stop();
}

void TDiagramView::mouseReleaseEvent(QMouseEvent* event) {
  model::TMouseButton b;
  if (!ButtonOf(event->button(), b)) return;
  const QPoint p = event->position().toPoint();
  canvas_.ViewMouseUp(b, ShiftOf(event), p.x(), p.y());
}

void TDiagramView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  canvas_.ViewDblClick(p.x(), p.y());
}

void TDiagramView::leaveEvent(QEvent* event) {
  // Off the canvas no block shows its values: the pin value window would otherwise stay where
  // the pointer left it, as no block under the pointer updates it any more.
  canvas_.ReleaseValueTip();
  QWidget::leaveEvent(event);
}

void TDiagramView::dragEnterEvent(QDragEnterEvent* event) {
  // Only palette drags are accepted; any other drag is refused and cannot drop here.
  if (event->mimeData()->hasFormat(kToolButtonMime)) event->acceptProposedAction();
}

void TDiagramView::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasFormat(kToolButtonMime)) return;
  event->acceptProposedAction();
  const QPoint p = event->position().toPoint();
  // The canvas scrolls while a palette drag nears its edge.
  canvas_.AutoScroll(p.x(), p.y(), false);
}

void TDiagramView::dropEvent(QDropEvent* event) {
  if (DropToolButton(event->mimeData(), event->position().toPoint())) event->acceptProposedAction();
}

bool TDiagramView::DropToolButton(const QMimeData* data, QPoint p) {
  int tag = 0;
  QString hint;
  if (!ReadToolButtonMimeData(data, tag, hint)) return false;
  const std::string h = hint.toStdString();
  // The lambda holds h by reference, so it may only run during this call.
  canvas_.DropToolButton(tag, p.x(), p.y(), [this, &h](int t) { return shell::InsertDroppedToolButton(form_, t, h); });
  // The commands and palette states follow the inserted block.
  form_.UpdateControls();
  return true;
}

TVeScrollBox::TVeScrollBox(TMainForm& form, model::TPaintWindow& canvas, QWidget* parent)
    : QScrollArea(parent), form_(form), canvas_(canvas), view_(new TDiagramView(form, canvas)) {
  setWidget(view_);
  // With resizing off, the view keeps its fixed canvas size and the bars scroll over it.
  setWidgetResizable(false);
  // One arrow step moves by one grid pitch, clamped to at least 1.
  horizontalScrollBar()->setSingleStep(std::max(1, form_.GridPitchX));
  verticalScrollBar()->setSingleStep(std::max(1, form_.GridPitchY));
}

void TVeScrollBox::ScrollToCanvas() {
  // Setting one bar reads both back into the canvas: take both targets first.
  const int x = canvas_.ScrollX, y = canvas_.ScrollY;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

// Runs after every resize and scroll, so the canvas always knows its visible part.
void TVeScrollBox::SyncCanvas() {
  canvas_.ScrollX = horizontalScrollBar()->value();
  canvas_.ScrollY = verticalScrollBar()->value();
  canvas_.ViewWidth = viewport()->width();
  canvas_.ViewHeight = viewport()->height();
}

void TVeScrollBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  SyncCanvas();
}

void TVeScrollBox::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  SyncCanvas();
}

}  // namespace velix::ui
