#pragma once
// The diagram canvas without a screen: the 10000 x 10000 drawing surface behind the blocks, its
// editing modes (rubber band, new wire, route-point drag, paste and text insertion points, drop)
// and the mouse handling where no block lies. Blocks are not windows: the view hands every mouse
// event in diagram coordinates to ViewMouseDown/Move/Up/DblClick, which hit-test the top-level
// blocks top-most first and pass the event on to the block hit or to the canvas itself. The
// screen is reached through TCanvasHost; a view implements it, tests use a recording fake.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::model {

class TBlock;
class TVeToolTipWnd;

constexpr int kCanvasSize = 10000;

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
// Shift state bits of a mouse event.
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// Screen cursors by number (loaded by the view); 0 is the default arrow.
enum TCanvasCursor {
  crDefault = 0, crAutoConnection = 1, crManuConnection = 2, crAutoConnectionMark = 3,
  crManuConnectionMark = 4, crConnMoving = 5, crMeasure = 6, crPaste = 7, crTextInsert = 8,
  crDrag = 9, crBlock = 10  // the cross-hair over a block
};

// What the canvas needs of the screen. Coordinates are diagram coordinates.
class TCanvasHost {
 public:
  virtual ~TCanvasHost() = default;
  // Repaint everything, or only r (right and bottom inclusive).
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& r) = 0;
  virtual void SetCursor(int cursor) = 0;
  virtual void SetCapture(bool on) = 0;
  // Moves the mouse pointer (best effort; a further mouse move follows).
  virtual void SetPointer(TPoint p) = 0;
  // The scroll position changed (the view follows ScrollX/ScrollY of the canvas).
  virtual void Scrolled() = 0;
  // The canvas popup menu opens by itself on a right click (off while a wire is drawn).
  virtual void SetAutoPopup(bool on) = 0;
  // The ordinary hint of the control under the mouse: shown with `text`, or hidden.
  virtual void ShowHint(const std::string& text, bool show) { (void)text, (void)show; }
  // False while the canvas is not on the screen (nothing needs repainting then).
  virtual bool IsShowing() const { return true; }
  // True with the pointer's diagram position when the pointer is over the canvas.
  virtual bool PointerOverCanvas(TPoint& p) const { (void)p; return false; }
};

class TPaintWindow {
 public:
  explicit TPaintWindow(TMainForm& form, TCanvasHost* host = nullptr);

  TMainForm& Form() const { return form_; }
  void SetHost(TCanvasHost* host) { host_ = host; }
  TCanvasHost* Host() const { return host_; }

  // ---- fields --------------------------------------------------------------------------------
  int32_t MouseDownX = 0, MouseDownY = 0;
  int32_t DragConnIndex = -1, DragPointIndex = 0;
  TPoint PrevPoint, DragPoint, NextPoint;
  TRect PageRect;  // page rectangle, scale and grid of the print layout the page breaks show
  long double PageScale = 1;
  int32_t PageColumns = 1, PageRows = 1;
  TRect RubberRect;
  bool ScrolledDuringMove = false;
  bool RubberBandActive = false, DraggingRoutePoint = false;
  bool PasteMode = false, TextInsertMode = false, DropInProgress = false;
  bool ConnectEndAllowed = false;
  // Scroll position and viewport size of the scroll box, kept up to date by the view.
  int32_t ScrollX = 0, ScrollY = 0, ViewWidth = kCanvasSize, ViewHeight = kCanvasSize;
  // The block that took the last left mouse-down; it gets the moves and the release.
  TBlock* MouseBlock = nullptr;
  // The pin tool-tip window of the program (none in unattended runs and most tests).
  TVeToolTipWnd* TipWindow = nullptr;

  // Left click in PasteMode / TextInsertMode at the point; middle-button function.
  std::function<void(TPoint)> OnPaste, OnInsertText;
  std::function<void()> OnMiddleButton;
  // A right click on a block (after its pins were noted) or on empty canvas (nullptr).
  std::function<void(TBlock*, TPoint)> OnPopup;
  // The colour dialog (false when cancelled), the block info dialog, the parameter-identifier
  // dialog and the block's parameter dialog; unset ones do nothing.
  std::function<bool(TColor&)> ChooseColour;
  std::function<void(TBlock&)> OnShowInfo, OnAssignPID;

  // ---- operations ----------------------------------------------------------------------------
  void InvalidateBackground();
  void Invalidate(const TRect& r);
  void SetCursor(int cursor);
  void SetCapture(bool on);
  void SetAutoPopup(bool on);
  void ShowHint(const std::string& text, bool show);
  // Hides the pin tool-tip window and the ordinary hint (the mouse left the blocks).
  void HideTips();
  // Releases the pin tool-tip window: it follows no block any more and is hidden. The window
  // belongs to a run that is going on and not paused, with the pointer over the canvas; the
  // run's pause and end and the pointer leaving the canvas release it.
  void ReleaseValueTip();
  // After a block's step: its header value, and its value tip while the pointer is over the
  // canvas (top-level blocks only).
  void RefreshAfterStep(TBlock& block);
  void CalcSelectionRect();
  void SelectBlocksInRect();
  bool AnyConnectionSelected() const;
  bool FreeInputAt(int x, int y) const;
  bool AutoScroll(int x, int y, bool fast);
  // Auto-scroll goes on while the pointer rests at an edge: a move that scrolled the view is
  // repeated, at the same place in the viewport, once kAutoScrollIntervalMs have passed on the
  // caller's clock (ticks of `frequency` a second). True while further repeats are due.
  static constexpr int kAutoScrollIntervalMs = 40;
  bool AutoScrollArmed() const { return autoScrollArmed_; }
  bool AutoScrollTick(int64_t now, int64_t frequency);
  // Scrolls so that r's centre lies in the middle of the visible area (kept on the canvas).
  void ScrollToCentre(const TRect& r);
  // The top-most top-level block whose face holds the point, nullptr when none.
  TBlock* BlockAt(int x, int y) const;
  // The visible right edge of the scroll box (width plus horizontal scroll position).
  int32_t VisibleRight() const { return ScrollX + ViewWidth; }

  // Events of the view, diagram coordinates.
  void ViewMouseDown(TMouseButton button, unsigned shift, int x, int y);
  void ViewMouseMove(unsigned shift, int x, int y);
  void ViewMouseUp(TMouseButton button, unsigned shift, int x, int y);
  void ViewDblClick(int x, int y);

  // The canvas's own handlers (no block under the mouse).
  void MouseDown(TMouseButton button, unsigned shift, int x, int y);
  void MouseMove(unsigned shift, int x, int y);
  void MouseUp(TMouseButton button, unsigned shift, int x, int y);
  void DblClick();
  // A palette button with tag t dropped at the point; true when a block was added.
  bool DropToolButton(int tag, int x, int y, const std::function<bool(int)>& insert);
  // Ends the drawing of a new wire without completing it: the unfinished wire is removed and
  // the canvas is idle again (nothing when no wire is being drawn).
  void GiveUpWire();

 private:
  void LeftMouseDownConnecting(TPoint p);
  void AddManualPoint(TPoint p);
  void DeselectAllBlocks();

  void DispatchMove(unsigned shift, int x, int y);
  void ArmAutoScroll(unsigned shift, int x, int y);

  TMainForm& form_;
  TCanvasHost* host_;
  // The last move that scrolled: its shift state and viewport position; the tick it repeats at
  // (-1: at the first tick).
  bool scrolledInMove_ = false, autoScrollArmed_ = false;
  unsigned repeatShift_ = 0;
  TPoint repeatViewport_, scrollBefore_;
  int64_t repeatDue_ = -1;
};

}  // namespace velix::model
