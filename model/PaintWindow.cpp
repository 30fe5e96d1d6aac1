// The canvas's editing state and its mouse handling where no block lies.
#include "model/PaintWindow.h"

#include <algorithm>
#include <cstdlib>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/Rounding.h"
#include "model/Router.h"
#include "model/ToolTipWindow.h"
#include "shell/MainForm.h"

namespace velix::model {

// host_ may be null (unattended runs, tests); every forwarder below checks it and then does
// nothing, so the canvas logic runs the same without a screen.
TPaintWindow::TPaintWindow(TMainForm& form, TCanvasHost* host) : form_(form), host_(host) {}

void TPaintWindow::InvalidateBackground() {
  if (host_ != nullptr) host_->Invalidate();
}

void TPaintWindow::Invalidate(const TRect& r) {
  // What lies outside the viewport needs no repaint: scrolling paints what it uncovers.
  if (r.Right < ScrollX || r.Left > ScrollX + ViewWidth || r.Bottom < ScrollY || r.Top > ScrollY + ViewHeight) return;
  // Touching edges still count as visible: with ScrollX 100 and ViewWidth 500, a rectangle whose
  // Left is 600 is passed on, one whose Left is 601 is dropped.
  if (host_ != nullptr) host_->InvalidateRect(r);
}

void TPaintWindow::SetCursor(int cursor) {
  if (host_ != nullptr) host_->SetCursor(cursor);
}

void TPaintWindow::SetCapture(bool on) {
  if (host_ != nullptr) host_->SetCapture(on);
}

void TPaintWindow::SetAutoPopup(bool on) {
  if (host_ != nullptr) host_->SetAutoPopup(on);
}

void TPaintWindow::ShowHint(const std::string& text, bool show) {
  if (host_ != nullptr) host_->ShowHint(text, show);
}

void TPaintWindow::HideTips() {
  // The ordinary hint is hidden with empty text, so no stale hint text is left behind.
  if (TipWindow != nullptr) TipWindow->Hide();
  ShowHint({}, false);
}

void TPaintWindow::ReleaseValueTip() {
  if (TipWindow != nullptr) TipWindow->Release();
}

void TPaintWindow::RefreshAfterStep(TBlock& block) {
  // Runs after every block of every step: the settings that show nothing come first, before the
  // canvas is asked anything. A canvas that is not on the screen shows neither header values nor tips.
  if (!form_.ShowValueInTitle && !form_.ToolTipOutput) return;
  // Blocks inside a superblock (ParentIndex 0 or more) are not drawn on the canvas, so they get
  // neither a header value nor a tip.
  if (block.ParentIndex >= 0 || host_ == nullptr || !host_->IsShowing()) return;
  if (form_.ShowValueInTitle) block.RepaintValueDisplay();
  TPoint p;
  // The value tip gets the pointer relative to the block's top-left corner, the same frame the
  // block's mouse handlers use.
  if (form_.ToolTipOutput && host_ != nullptr && host_->PointerOverCanvas(p))
    block.UpdateValueTip(p.X - block.xPos, p.Y - block.yPos);
}

void TPaintWindow::CalcSelectionRect() {
  // The bounding box of the selected blocks wherever they lie (a file may place them left of or
  // above the origin, or far beyond the canvas); the fixed rectangle only when none is selected.
  bool any = false;
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    const TBlock* block = form_.BlockList.Get(b);
    if (!block->Selected) continue;
    const TRect r{block->xPos, block->yPos, block->xPos + block->Width, block->yPos + block->Height};
    // The first selected block seeds the box; each further one only widens it.
    RubberRect = any ? TRect{std::min(RubberRect.Left, r.Left), std::min(RubberRect.Top, r.Top),
                             std::max(RubberRect.Right, r.Right), std::max(RubberRect.Bottom, r.Bottom)}
                     : r;
    any = true;
  }
  // Left and Top exceed Right and Bottom here, so the rectangle is inverted and holds no point.
  if (!any) RubberRect = {100000, 100000, 0, 0};
}

// Expects RubberRect normalised (Left not above Right, Top not above Bottom), as MouseUp leaves
// it. A top-level block must lie wholly inside: a block from x 50 to 90 with the band from 60 to
// 200 stays unselected.
void TPaintWindow::SelectBlocksInRect() {
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    TBlock* block = form_.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    const bool inside = block->xPos >= RubberRect.Left && block->yPos >= RubberRect.Top &&
                        block->Right() <= RubberRect.Right && block->Bottom() <= RubberRect.Bottom;
    // Only blocks whose state changes are repainted, so a large diagram with a small band repaints
    // few faces.
    if (inside == block->Selected) continue;
    block->Selected = inside;
    block->RepaintFace();
  }
}

bool TPaintWindow::AnyConnectionSelected() const {
  for (int c = 0; c < form_.ConnList.Count(); ++c)
    if (form_.ConnList.Get(c)->Selected) return true;
  return false;
}

bool TPaintWindow::FreeInputAt(int x, int y) const {
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    const TBlock* block = form_.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    const int i = block->InputPinAt(x - block->xPos, y - block->yPos);
    // Only an index above 0 counts as a pin; it is free while nothing feeds it (Source null).
    if (i > 0 && block->Inputs[i].Source == nullptr) return true;
  }
  return false;
}

TBlock* TPaintWindow::BlockAt(int x, int y) const {
  // The scan runs from the end of the list, so a later block, drawn over earlier ones, wins where
  // faces overlap. Edges are inclusive on all four sides.
  for (int b = form_.BlockList.Count() - 1; b >= 0; --b) {
    TBlock* block = form_.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    if (x >= block->xPos && x <= block->Right() && y >= block->yPos && y <= block->Bottom())
      return block;
  }
  return nullptr;
}

void TPaintWindow::ScrollToCentre(const TRect& r) {
  // The scroll range is [0, kCanvasSize - view]; a view wider than the canvas gets 0.
  const int maxX = std::max(0, kCanvasSize - ViewWidth), maxY = std::max(0, kCanvasSize - ViewHeight);
  const auto centre = [](int a, int b, int view) { return RoundHalfEven((a + b) / 2.0L - view / 2.0L); };
  // Example: r from 101 to 102 with ViewWidth 200 gives 101.5 - 100 = 1.5, rounded half-even to 2.
  // A centre left of half the view, such as 0.5 - 200, is clamped to 0.
  ScrollX = std::clamp(centre(r.Left, r.Right, ViewWidth), 0, maxX);
  ScrollY = std::clamp(centre(r.Top, r.Bottom, ViewHeight), 0, maxY);
  if (host_ != nullptr) host_->Scrolled();
}

bool TPaintWindow::AutoScroll(int x, int y, bool fast) {
  // Example: ScrollSpeed 2 scrolls 10 pixels a move, or 20 with Shift held (fast).
  const int step = form_.ScrollSpeed * (fast ? 10 : 5);
  const int maxX = std::max(0, kCanvasSize - ViewWidth), maxY = std::max(0, kCanvasSize - ViewHeight);
  const int oldX = ScrollX, oldY = ScrollY;
  // The right and bottom edge zones are 20 pixels wide, the left and top ones 5; one axis scrolls
  // one way at most per call.
  if (x >= ScrollX + ViewWidth - 20 && ScrollX < maxX) ScrollX = std::min(maxX, ScrollX + step);
  else if (x <= ScrollX + 5 && ScrollX > 0) ScrollX = std::max(0, ScrollX - step);
  if (y >= ScrollY + ViewHeight - 20 && ScrollY < maxY) ScrollY = std::min(maxY, ScrollY + step);
  else if (y <= ScrollY + 5 && ScrollY > 0) ScrollY = std::max(0, ScrollY - step);
  if (ScrollX != oldX || ScrollY != oldY) {
    scrolledInMove_ = true;
    if (host_ != nullptr) host_->Scrolled();
  }
  // This test uses the scroll position before this call: a point exactly 5 pixels in from the left
  // edge still counts as at the edge and returns true.
  const bool inside = x > oldX + 5 && x < oldX + ViewWidth - 20 && y > oldY + 5 &&
                      y < oldY + ViewHeight - 20;
  if (inside) return false;
  // The pointer stays where it is on the screen, which is (x, y) moved by the scroll: it keeps
  // resting at the edge, and its move keeps the scrolling going.
  if (host_ != nullptr) host_->SetPointer({x + ScrollX - oldX, y + ScrollY - oldY});
  return true;
}

// ---- the view's events ------------------------------------------------------------------------

void TPaintWindow::ViewMouseDown(TMouseButton button, unsigned shift, int x, int y) {
  // While a wire is drawn the canvas holds the mouse: a left click goes to the canvas wherever
  // it lies, and the canvas offers it to the blocks.
  const bool canvasTakes = PasteMode || TextInsertMode || button == mbMiddle ||
                           (form_.ConnectingActive && button == mbLeft);
  // In these modes no block is hit-tested: the canvas handlers get the press even over a block.
  TBlock* block = canvasTakes ? nullptr : BlockAt(x, y);
  if (block == nullptr) {
    // Clearing MouseBlock sends the following moves and the release to the canvas handlers.
    MouseBlock = nullptr;
    if (button == mbRight) {
      // A right click on empty canvas opens the popup only; MouseDown never sees it. While a wire
      // is drawn it does nothing.
      if (OnPopup && !form_.ConnectingActive) OnPopup(nullptr, {x, y});
      return;
    }
    MouseDown(button, shift, x, y);
    return;
  }
  // Only a left press makes the block the owner of the following moves and release; a right or
  // middle press on a block leaves no owner.
  MouseBlock = button == mbLeft ? block : nullptr;
  block->BlockMouseDown(button, shift, x - block->xPos, y - block->yPos);
  if (button == mbRight && OnPopup && !form_.ConnectingActive) OnPopup(block, {x, y});
}

void TPaintWindow::ArmAutoScroll(unsigned shift, int x, int y) {
  // Arms only when the move just dispatched scrolled the view; a move that did not scroll disarms
  // the repeat.
  autoScrollArmed_ = scrolledInMove_;
  if (!autoScrollArmed_) return;
  repeatShift_ = shift;
  // Where the pointer rests in the viewport (before this move's scrolling).
  repeatViewport_ = {x - scrollBefore_.X, y - scrollBefore_.Y};
  // -1 lets the first tick set the due time rather than repeat at once.
  repeatDue_ = -1;
}

bool TPaintWindow::AutoScrollTick(int64_t now, int64_t frequency) {
  if (!autoScrollArmed_) return false;
  // Example: a clock of 1000000 ticks a second gives 40000 ticks between repeats.
  const int64_t interval = frequency * kAutoScrollIntervalMs / 1000;
  if (repeatDue_ < 0) repeatDue_ = now + interval;
  if (now < repeatDue_) return true;
  const TPoint v = repeatViewport_;
  // The repeated move runs through ViewMouseMove, which re-arms only if it scrolled again; at the
  // canvas edge nothing scrolls, the repeat disarms and this returns false.
  ViewMouseMove(repeatShift_, v.X + ScrollX, v.Y + ScrollY);
  // ViewMouseMove re-arming left repeatDue_ at -1; setting it from now keeps the next repeat one
  // interval away instead of adding a waiting tick.
  if (autoScrollArmed_) repeatDue_ = now + interval;
  return autoScrollArmed_;
}

void TPaintWindow::ViewMouseMove(unsigned shift, int x, int y) {
  // Reset before dispatch: only the handlers' AutoScroll calls set it, and ArmAutoScroll
  // afterwards reads it, so this order is needed.
  scrolledInMove_ = false;
  scrollBefore_ = {ScrollX, ScrollY};
  DispatchMove(shift, x, y);
  ArmAutoScroll(shift, x, y);
}

void TPaintWindow::DispatchMove(unsigned shift, int x, int y) {
  if (MouseBlock != nullptr) {
    // The owning block gets every move while the left button is held, even once the pointer has
    // left its face.
    MouseBlock->BlockMouseMove(shift, x - MouseBlock->xPos, y - MouseBlock->yPos);
    return;
  }
  // Without a button held on a block and with no canvas mode holding the mouse, the block under
  // the pointer gets the move (its pin hints and value tips).
  const bool canvasHolds = RubberBandActive || form_.ConnectingActive || DraggingRoutePoint ||
                           PasteMode || TextInsertMode;
  if (TBlock* block = canvasHolds ? nullptr : BlockAt(x, y)) {
    // The block cursor is set here; the block's own move handler may change it.
    SetCursor(crBlock);
    block->BlockMouseMove(shift, x - block->xPos, y - block->yPos);
    return;
  }
  MouseMove(shift, x, y);
}

void TPaintWindow::ViewMouseUp(TMouseButton button, unsigned shift, int x, int y) {
  // Any release stops the auto-scroll repeats.
  autoScrollArmed_ = false;
  // A left release goes to the owning block wherever the pointer is; the owner is cleared before
  // the call so the block's handler starts from no owner.
  if (TBlock* block = MouseBlock; block != nullptr && button == mbLeft) {
    MouseBlock = nullptr;
    block->BlockMouseUp(button, shift, x - block->xPos, y - block->yPos);
    return;
  }
  // Other releases, or a left release with no owner, go to the canvas, which ignores all but the
  // left button.
  MouseUp(button, shift, x, y);
}

void TPaintWindow::ViewDblClick(int x, int y) {
  // While a wire is drawn, a double click over a block goes to the canvas, which may give up the
  // wire.
  TBlock* block = form_.ConnectingActive ? nullptr : BlockAt(x, y);
  if (block != nullptr) {
    MouseBlock = nullptr;
    block->BlockDblClick();
    return;
  }
  DblClick();
}

// ---- the canvas's own handlers ----------------------------------------------------------------

void TPaintWindow::DeselectAllBlocks() {
  // Only selected blocks are deselected, so unselected ones are not repainted.
  for (int b = 0; b < form_.BlockList.Count(); ++b)
    if (TBlock* block = form_.BlockList.Get(b); block->Selected) block->Deselect();
}

void TPaintWindow::MouseDown(TMouseButton button, unsigned shift, int x, int y) {
  (void)shift;
  if (button == mbMiddle) {
    if (OnMiddleButton) OnMiddleButton();
    return;
  }
  if (button != mbLeft) return;
  const TPoint p{x, y};
  MouseDownX = x;
  // Kept for DblClick, which works at the press point rather than at its own position.
  MouseDownY = y;
  if (PasteMode) {
    // Paste and text insertion are one-shot: the click ends the mode and releases the capture
    // before the callback runs.
    PasteMode = false;
    SetCapture(false);
    if (OnPaste) OnPaste(p);
    return;
  }
  if (TextInsertMode) {
    TextInsertMode = false;
    SetCapture(false);
    if (OnInsertText) OnInsertText(p);
    return;
  }
  if (!form_.ConnectingActive && !form_.MovingActive && AnyConnectionSelected()) {
    for (int c = 0; c < form_.ConnList.Count(); ++c) {
      TConnection* conn = form_.ConnList.Get(c);
      // The first connection with a route point at the press starts a drag; this needs some wire
      // selected and no wire being drawn or moved.
      const int i = conn->RoutePointAt(p);
      if (i < 0) continue;
      const TPinPositions pins = conn->GetPinPositions(false, false);
      DragConnIndex = c;
      DragPointIndex = i;
      DraggingRoutePoint = true;
      DragPoint = conn->Points[i];
      // The dragged point's neighbours: point 1 follows the source pin, the last manual point
      // precedes the destination pin; manual points are numbered from 1.
      PrevPoint = i == 1 ? TPoint{pins.sx, pins.sy} : conn->Points[i - 1];
      NextPoint = i == conn->ManualPointCount() ? TPoint{pins.dx, pins.dy} : conn->Points[i + 1];
      return;
    }
  }
  if (!form_.ConnectingActive && !form_.MovingActive) {
    // A hit is segment * 65536 + connection index, 0 for none: 131075 is segment 2 of connection
    // 3.
    if (const int32_t hit = FindManualConnectionAt(form_, p); hit != 0) {
      const int index = hit % 65536;
      // Selects only the wire hit, deselecting every other.
      for (int c = 0; c < form_.ConnList.Count(); ++c) form_.ConnList.Get(c)->Selected = c == index;
      InvalidateBackground();
      return;
    }
  }
  if (form_.ConnectingActive) LeftMouseDownConnecting(p);
  // A click that ended the connecting (the autorouter gives a wire up on empty canvas) starts
  // a rubber band as well.
  if (!form_.ConnectingActive) {
    RubberBandActive = true;
    RubberRect = {x, y, x, y};
  }
  // Every left click that reaches this point deselects all blocks.
  DeselectAllBlocks();
  if (!form_.ConnectingActive && AnyConnectionSelected()) {
    for (int c = 0; c < form_.ConnList.Count(); ++c) form_.ConnList.Get(c)->Selected = false;
    InvalidateBackground();
  }
  // With the autorouter every canvas click leaves the canvas idle: popup back on, default cursor.
  if (form_.AutoRouter) {
    form_.ConnectingActive = false;
    SetAutoPopup(true);
    SetCursor(crDefault);
  }
  InvalidateBackground();
  form_.UpdateControls();
}

void TPaintWindow::LeftMouseDownConnecting(TPoint p) {
  bool accepted = false;
  // Each top-level block is offered the click until one ends the connecting; accepted records
  // whether one did.
  for (int b = 0; b < form_.BlockList.Count() && form_.ConnectingActive; ++b) {
    TBlock* block = form_.BlockList.Get(b);
    // Blocks inside a superblock are not on the canvas: a wire may not end there.
    if (block->ParentIndex >= 0) continue;
    block->LeftMouseDown(0, p.X - block->xPos, p.Y - block->yPos);
    accepted = !form_.ConnectingActive;
  }
  // The wire being drawn is the last connection in the list.
  TConnection* conn = form_.ConnList.Get(form_.ConnList.Count() - 1);
  if (form_.AutoRouter) {
    if (!accepted) {
      // An unaccepted autorouted wire is removed; its source block's face is repainted first,
      // while the connection still exists.
      if (conn->SourceBlock != nullptr) conn->SourceBlock->RepaintFace();
      form_.ConnList.DeleteAndFree(form_.ConnList.Count() - 1);
    } else {
      form_.Modified = true;
      conn->AutoRoute();
      PutLastInDrawOrder(form_, form_.ConnList.Count());
      InvalidateBackground();
    }
    form_.ConnectingActive = false;
    SetAutoPopup(true);
    SetCapture(false);
    return;
  }
  if (!accepted) {
    // In manual mode a click that no block accepts adds a route point instead.
    AddManualPoint(p);
    return;
  }
  form_.Modified = true;
  conn->AutoRoute();
  PutLastInDrawOrder(form_, form_.ConnList.Count());
  InvalidateBackground();
  const int n = conn->ManualPointCount();
  if (form_.SnapToGrid && n > 0) {
    const int pinY = conn->GetPinPositions(false, false).dy;
    const int d = std::abs(conn->Points[n].Y - pinY);
    // A last point 1 to 9 pixels off the destination pin's height is moved onto it: pin Y 203 and
    // point Y 198 differ by 5, so the point gets Y 203.
    if (d >= 1 && d <= 9) conn->Points[n].Y = pinY;
  }
  SetCapture(false);
}

void TPaintWindow::AddManualPoint(TPoint p) {
  TConnection* conn = form_.ConnList.Get(form_.ConnList.Count() - 1);
  const int n = conn->ManualPointCount();
  // Once kMaxRoutePoints are placed, further clicks add nothing.
  if (n >= kMaxRoutePoints) return;
  const TPinPositions pins = conn->GetPinPositions(false, false);
  const TPoint prev = n == 0 ? TPoint{pins.sx, pins.sy} : conn->Points[n];
  if (form_.SnapToGrid) {
    // Within 10 pixels the point aligns with the previous one, giving level or upright segments:
    // previous (100, 200) and click (106, 240) give (100, 240).
    if (std::abs(p.X - prev.X) < 10) p.X = prev.X;
    if (std::abs(p.Y - prev.Y) < 10) p.Y = prev.Y;
  }
  conn->RoutingMode = static_cast<int8_t>(n + 1);
  conn->Points[n + 1] = p;
  // The pointer jumps to the snapped point, and the rubber line restarts there; MouseMove then
  // moves only its Right and Bottom.
  if (host_ != nullptr) host_->SetPointer(p);
  RubberRect = {p.X, p.Y, p.X, p.Y};
}

void TPaintWindow::MouseMove(unsigned shift, int x, int y) {
  // No block lies under the pointer here, so pin tips and hints go.
  HideTips();
  ConnectEndAllowed = true;
  const bool fast = (shift & ssShift) != 0;
  // The modes are tested in this order; the first active one handles the move.
  if (RubberBandActive) {
    RubberRect.Right = x;
    RubberRect.Bottom = y;
    AutoScroll(x, y, fast);
    InvalidateBackground();
  } else if (form_.ConnectingActive) {
    SetCapture(true);
    const bool freeInput = FreeInputAt(x, y);
    SetCursor(form_.AutoRouter ? (freeInput ? crAutoConnectionMark : crAutoConnection)
                               : (freeInput ? crManuConnectionMark : crManuConnection));
    RubberRect.Right = x;
    RubberRect.Bottom = y;
    AutoScroll(x, y, fast);
    InvalidateBackground();
  } else if (DraggingRoutePoint) {
    SetCursor(crConnMoving);
    DragPoint = {x, y};
    AutoScroll(x, y, fast);
    InvalidateBackground();
  } else if (PasteMode || TextInsertMode) {
    SetCursor(PasteMode ? crPaste : crTextInsert);
    SetCapture(true);
    AutoScroll(x, y, fast);
  } else {
    SetCursor(crDefault);
  }
}

void TPaintWindow::MouseUp(TMouseButton button, unsigned shift, int x, int y) {
  if (button != mbLeft) return;
  if (RubberBandActive) {
    RubberBandActive = false;
    const TRect r = RubberRect;
    // Only a band over 20 pixels in both directions selects; a shorter drag counts as a click,
    // leaving blocks as MouseDown deselected them.
    if (std::abs(r.Right - r.Left) > 20 && std::abs(r.Bottom - r.Top) > 20) {
      // The drag may run up or left, so the corners are sorted before SelectBlocksInRect.
      RubberRect = {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom),
                    std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
      SelectBlocksInRect();
      form_.UpdateControls();
    }
    InvalidateBackground();
    return;
  }
  if (DraggingRoutePoint) {
    DraggingRoutePoint = false;
    SetCursor(crDefault);
    TPoint p{x, y};
    const unsigned mods = shift & (ssShift | ssAlt | ssCtrl);
    if (mods == ssShift || mods == ssCtrl)
      p = {RoundHalfEven(x * 0.2L) * 5 + 1, RoundHalfEven(y * 0.2L) * 5 + 1};
    // The stored indexes are checked again before use, and a point index outside 1 to the manual
    // count writes nothing.
    if (DragConnIndex >= 0 && DragConnIndex < form_.ConnList.Count()) {
      TConnection* conn = form_.ConnList.Get(DragConnIndex);
      if (DragPointIndex >= 1 && DragPointIndex <= conn->ManualPointCount())
        conn->Points[DragPointIndex] = p;
      form_.Modified = true;
    }
    InvalidateBackground();
  }
}

void TPaintWindow::GiveUpWire() {
  if (!form_.ConnectingActive) return;
  TBlock* source = nullptr;
  if (form_.WireBeingDrawn()) {
    // The source is read before the delete frees the connection.
    source = form_.ConnList.Get(form_.ConnList.Count() - 1)->SourceBlock;
    form_.ConnList.DeleteAndFree(form_.ConnList.Count() - 1);
  }
  if (source != nullptr) source->RepaintFace();
  form_.ConnectingActive = false;
  SetAutoPopup(true);
  SetCapture(false);
  SetCursor(crDefault);
  InvalidateBackground();
  form_.UpdateControls();
}

void TPaintWindow::DblClick() {
  if (form_.ConnectingActive) {
    // With the autorouter a double click while connecting does nothing.
    if (!form_.AutoRouter) GiveUpWire();
    return;
  }
  const int32_t hit = FindManualConnectionAt(form_, {MouseDownX, MouseDownY});
  if (hit == 0) return;
  const int segment = hit / 65536, index = hit % 65536;
  TConnection* conn = form_.ConnList.Get(index);
  const int n = conn->ManualPointCount();
  if (n < kMaxRoutePoints) {
    const TPinPositions pins = conn->GetPinPositions(false, false);
    // Segment s runs from point s - 1 (the source pin for s = 1) to point s (the destination pin
    // for s = n + 1).
    const TPoint a = segment == 1 ? TPoint{pins.sx, pins.sy} : conn->Points[segment - 1];
    const TPoint b = segment == n + 1 ? TPoint{pins.dx, pins.dy} : conn->Points[segment];
    TPoint q;
    if (a.X == b.X) {
      q = {a.X, MouseDownY};
    } else {
      // Y follows the line at the press X: a = (100, 100), b = (200, 300) and X 150 give 100 + 50
      // / 100 * 200 = 200.
      q = {MouseDownX, a.Y + RoundHalfEven(static_cast<long double>(MouseDownX - a.X) /
                                           (b.X - a.X) * (b.Y - a.Y))};
    }
    // Later points shift up by one to free index segment for the new point.
    for (int k = n; k >= segment; --k) conn->Points[k + 1] = conn->Points[k];
    conn->Points[segment] = q;
    conn->RoutingMode = static_cast<int8_t>(n + 1);
  }
  // A wire already full of points gets no new point but is still marked modified and selected.
  form_.Modified = true;
  for (int c = 0; c < form_.ConnList.Count(); ++c) form_.ConnList.Get(c)->Selected = c == index;
  InvalidateBackground();
}

bool TPaintWindow::DropToolButton(int tag, int x, int y, const std::function<bool(int)>& insert) {
  DropInProgress = true;
  const int before = form_.BlockList.Count();
  // A block counts as added only when insert exists, reports success and the list grew; the new
  // block is then the last one.
  const bool ok = insert && insert(tag) && form_.BlockList.Count() > before;
  if (ok) {
    TBlock* block = form_.BlockList.Get(form_.BlockList.Count() - 1);
    block->xPos = x;
    block->yPos = y;
    block->SnapPosition();
  }
  // The flag is cleared whether or not a block was added.
  DropInProgress = false;
  InvalidateBackground();
  return ok;
}

}  // namespace velix::model
