#pragma once
// The diagram canvas on the screen: a scroll box (steps = grid pitches) holding one 10000 x
// 10000 view that paints the background layer (grid, frames, wires), then the top-level blocks
// through TQtCanvas, only inside the exposed region, then the editing overlays (rubber band,
// rubber line, dragged route point, outlines of a moved group). Blocks are not widgets; every
// mouse event goes to the core canvas in diagram coordinates.
#include <QScrollArea>
#include <QTimer>

class QMimeData;
#include <QWidget>

#include "platform/Clock.h"

#include "model/PaintWindow.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TDiagramView : public QWidget, public model::TCanvasHost {
  Q_OBJECT

 public:
  TDiagramView(TMainForm& form, model::TPaintWindow& canvas, QWidget* parent = nullptr);

  void Invalidate() override { update(); }
  void InvalidateRect(const TRect& r) override;
  void SetCursor(int cursor) override;
  void SetCapture(bool on) override;
  void SetPointer(TPoint p) override;
  void Scrolled() override;
  void SetAutoPopup(bool on) override { autoPopup_ = on; }
  void ShowHint(const std::string& text, bool show) override;
  bool PointerOverCanvas(TPoint& p) const override;
  bool IsShowing() const override { return isVisible(); }

  // The clock the auto-scroll repeats are timed on (the steady clock until set).
  void SetClock(TClock* clock) { clock_ = clock; }
  // One tick of the auto-scroll timer; public for tests that drive it by a fake clock.
  void AutoScrollTick();

  // A tool button's drag payload dropped at p: the block it names inserted there; false when
  // the payload is no tool button.
  bool DropToolButton(const QMimeData* data, QPoint p);

  // Draws the diagram as the view shows it (background, blocks, overlays) inside `clip`.
  void PaintDiagram(QPainter& painter, const QRect& clip);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Palette and plug-in tool buttons dragged onto the canvas.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PaintOverlays(QPainter& painter);

  TMainForm& form_;
  model::TPaintWindow& canvas_;
  bool autoPopup_ = true;
  TSteadyClock steady_;
  TClock* clock_ = &steady_;
  QTimer autoScrollTimer_;
};

// The scroll box around the view; it keeps the canvas's scroll position and viewport size.
class TVeScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  TVeScrollBox(TMainForm& form, model::TPaintWindow& canvas, QWidget* parent = nullptr);
  TDiagramView* View() const { return view_; }
  // Follows the canvas's scroll position.
  void ScrollToCanvas();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void SyncCanvas();

  TMainForm& form_;
  model::TPaintWindow& canvas_;
  TDiagramView* view_;
};

}  // namespace velix::ui
