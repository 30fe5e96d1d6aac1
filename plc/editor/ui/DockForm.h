#pragma once
// A small stay-on-top tool window of the editor that snaps to the editor window's edges when
// the user drags or resizes it near them and from then on moves along with it.
#include <QWidget>

#include <functional>

#include "plc/editor/DockSnap.h"
#include "plc/editor/WindowLayout.h"

namespace velix::plc::editor {

class DockForm : public QWidget {
  Q_OBJECT
 public:
  DockForm(QWidget* editor, const QString& caption);

  void SetBlockName(const QString& prefix) { setWindowTitle(prefix + BaseCaption); }
  const QString& BaseTitle() const { return BaseCaption; }
  int DockState() const { return Geometry.State(); }
  // The user's move of the window (its frame) ended at `proposed` with the pointer at `mouse`
  // (screen coordinates); the window lands snapped. moveEvent calls it when a move the program
  // did not make itself has ended, as resizeEvent calls SnapResize for a resize.
  void SnapMove(const QRect& proposed, const QPoint& mouse);
  void SnapResize(const QRect& proposed);
  // The editor window's frame now covers `owner`: a docked window keeps its place beside it.
  void FollowOwner(const QRect& owner);
  ToolWindowLayout Layout() const;
  void ApplyLayout(const ToolWindowLayout& layout);

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QRect OwnerRect() const;
  // Whether the window's frame now at `frame` was moved or sized by the user (directly or
  // through the window manager), not by the program.
  bool UserChanged(const QRect& frame);
  void PlaceFrame(const DockRect& r);
  QWidget* Editor;
  QString BaseCaption;
  TDockGeometry Geometry;
  bool Adjusting = false;
  bool MoveUnderWay = false;  // the window manager reported a move it still carries out
  QRect Placed;   // the frame the program last gave the window
  QRect Refused;  // where the user left the window before it was last snapped
};

}  // namespace velix::plc::editor
