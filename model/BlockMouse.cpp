// Mouse handling of a top-level block: selecting and moving, starting and finishing wires,
// the popup pins, the pin-value hint, and the commands of the block popup menu.
#include <utility>
#include <vector>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "shell/MainForm.h"

namespace velix::model {

void TBlock::BlockMouseDown(int button, unsigned shift, int x, int y) {
  if (button == mbLeft) LeftMouseDown(shift, x, y);
  else if (button == mbRight) RightMouseDown(x, y);
}

void TBlock::BlockMouseUp(int button, unsigned shift, int x, int y) {
  (void)shift;
  (void)x;
  (void)y;
  if (button == mbLeft) EndMove();
}

void TBlock::BlockDblClick() {
  if (owner_->ReadOnly || owner_->ConnectingActive) return;
  GetParameter();
}

namespace {

// Completes the wire being drawn at input i of `dest`; false when it may not end there.
bool FinishWire(TMainForm& form, TBlock& dest, int i) {
  TPaintWindow* pw = form.PaintWindow;
  if (i <= 0 || pw == nullptr || !pw->ConnectEndAllowed || form.ConnList.Count() == 0) return false;
  if (dest.Inputs[i].Source != nullptr) return false;
  TConnection* conn = form.ConnList.Get(form.ConnList.Count() - 1);
  if (conn->SourceBlock == &dest || conn->SourceBlock == nullptr) return false;
  conn->DestBlock = &dest;
  conn->DestInput = i;
  dest.Inputs[i] = {conn->SourceBlock, conn->SourceOutput};
  dest.ConnectionChanged();
  conn->SourceBlock->ConnectionChanged();
  dest.RepaintFace();
  form.ConnectingActive = false;
  pw->SetAutoPopup(true);
  return true;
}

void StartWire(TMainForm& form, TBlock& source, int output) {
  TPaintWindow* pw = form.PaintWindow;
  form.ConnectingActive = true;
  pw->ConnectEndAllowed = false;
  pw->SetAutoPopup(false);
  source.DragRect = source.GetDiagramRect();
  const int x = source.Rotated ? source.DragRect.Left : source.DragRect.Right;
  const int y = source.DragRect.Top + source.OutputPinY(output);
  pw->RubberRect = {x, y, x, y};
  form.ConnList.Add(new TConnection(&form, &source, output, form.NewConnectionColour));
}

}  // namespace

void TBlock::LeftMouseDown(unsigned shift, int x, int y) {
  TMainForm& form = *owner_;
  TPaintWindow* pw = form.PaintWindow;
  MouseDownX = x;
  MouseDownY = y;
  DragRect = GetDiagramRect();
  if (pw == nullptr) return;
  if (form.ConnectingActive) {
    FinishWire(form, *this, InputPinAt(x, y));
    pw->SetCursor(crDefault);
    return;
  }
  const int o = OutputPinAt(x, y);
  const int i = InputPinAt(x, y);
  const bool wiredInput = i > 0 && Inputs[i].Source != nullptr;
  if (o > 0 || wiredInput) {
    if (form.Running || form.ReadOnly) return;
    if (o > 0) StartWire(form, *this, o);
    else StartWire(form, *Inputs[i].Source, Inputs[i].Output);
    form.UpdateControls();
    return;
  }
  const bool toggle = (shift & (ssShift | ssCtrl)) != 0;
  if (!toggle && !Selected) {
    for (int b = 0; b < form.BlockList.Count(); ++b)
      if (TBlock* other = form.BlockList.Get(b); other->Selected) other->Deselect();
  }
  Selected = toggle ? !Selected : true;
  RepaintFace();
  if (Selected && !form.ReadOnly) {
    Dragging = true;
    pw->RubberRect = {0, 0, 0, 0};
    pw->ScrolledDuringMove = false;
    for (int b = 0; b < form.BlockList.Count(); ++b)
      if (TBlock* other = form.BlockList.Get(b); other->Selected)
        other->DragRect = other->GetDiagramRect();
  }
  form.UpdateControls();
}

void TBlock::RightMouseDown(int x, int y) {
  TMainForm& form = *owner_;
  if (form.ConnectingActive) return;
  form.PopupInputPin = InputPinAt(x, y);
  if (form.PopupInputPin > 0 && Inputs[form.PopupInputPin].Source == nullptr) form.PopupInputPin = 0;
  form.PopupOutputPin = OutputPinAt(x, y);
  if (form.PopupOutputPin > 0 && !IsOutputConnected(form.PopupOutputPin)) form.PopupOutputPin = 0;
}

namespace {

// The manual points in use of the wires among the selected blocks: those follow a move.
template <class F>
bool AllInnerRoutes(TMainForm& form, F&& f) {
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    TConnection* conn = form.ConnList.Get(c);
    if (conn->RoutingMode <= 0 || conn->SourceBlock == nullptr || conn->DestBlock == nullptr) continue;
    if (!conn->SourceBlock->Selected || !conn->DestBlock->Selected) continue;
    if (!f(*conn)) return false;
  }
  return true;
}

// Whether every selected block moved by (dx, dy), and the inner routes moved by the dragged
// block's whole move (routeDx, routeDy) as the move's end moves them, stay where a system file
// holds them.
bool SelectionMoveFits(TMainForm& form, int64_t dx, int64_t dy, int64_t routeDx, int64_t routeDy) {
  for (int b = 0; b < form.BlockList.Count(); ++b)
    if (const TBlock* other = form.BlockList.Get(b); other->Selected && !MovedBlockFits(*other, dx, dy))
      return false;
  return AllInnerRoutes(form, [&](const TConnection& conn) {
    return MovedRoutePointsFit(conn.Points, conn.ManualPointCount(), routeDx, routeDy);
  });
}

}  // namespace

void TBlock::BlockMouseMove(unsigned shift, int x, int y) {
  TMainForm& form = *owner_;
  TPaintWindow* pw = form.PaintWindow;
  if (pw == nullptr) return;
  if (!form.Running || form.Paused) UpdateValueTip(x, y);
  else pw->ShowHint({}, false);
  if (!Dragging) {
    if (form.ConnectingActive && form.ConnList.Count() > 0 &&
        form.ConnList.Get(form.ConnList.Count() - 1)->SourceBlock == this) {
      // The canvas continues the rubber line.
      pw->MouseMove(shift, x + xPos, y + yPos);
    }
    return;
  }
  const int n = form.SelectedBlockCount();
  if (pw->RubberRect == TRect{0, 0, 0, 0}) {
    pw->CalcSelectionRect();
    pw->InvalidateBackground();
  }
  form.MovingActive = true;
  pw->SetCursor(crDrag);
  const int dx = x - MouseDownX, dy = y - MouseDownY;
  if (pw->RubberRect.Left + dx >= 0 && pw->RubberRect.Top + dy >= 0 &&
      SelectionMoveFits(form, dx, dy, int64_t{xPos} + dx - DragRect.Left,
                        int64_t{yPos} + dy - DragRect.Top)) {
    for (int b = 0; b < form.BlockList.Count(); ++b) {
      TBlock* other = form.BlockList.Get(b);
      if (!other->Selected) continue;
      other->xPos += dx;
      other->yPos += dy;
    }
    pw->RubberRect = {pw->RubberRect.Left + dx, pw->RubberRect.Top + dy,
                      pw->RubberRect.Right + dx, pw->RubberRect.Bottom + dy};
  }
  // The block moved under the mouse: its own coordinates of the pointer are unchanged.
  const bool scrolled = pw->AutoScroll(x + xPos, y + yPos, (shift & ssShift) != 0);
  pw->ScrolledDuringMove = pw->ScrolledDuringMove || scrolled;
  (void)n;
  pw->InvalidateBackground();
}

void TBlock::EndMove() {
  if (!Dragging) return;
  TMainForm& form = *owner_;
  TPaintWindow* pw = form.PaintWindow;
  if (pw != nullptr) pw->SetCursor(crDefault);
  form.MovingActive = false;
  Dragging = false;
  const bool moved = xPos != DragRect.Left || yPos != DragRect.Top;
  std::vector<std::pair<TBlock*, TPoint>> dropped;  // where the mouse left each selected block
  for (int b = 0; b < form.BlockList.Count(); ++b)
    if (TBlock* other = form.BlockList.Get(b); other->Selected) {
      dropped.push_back({other, {other->xPos, other->yPos}});
      other->FindFreePlace();
    }
  // The inner routes follow this block's whole move. Where snapping or the free-place search
  // would carry one of their points beyond what a system file holds, the blocks stay where the
  // mouse left them (the last place that fitted while dragging).
  const auto routesFit = [&] {
    return AllInnerRoutes(form, [&](const TConnection& conn) {
      return MovedRoutePointsFit(conn.Points, conn.ManualPointCount(), int64_t{xPos} - DragRect.Left,
                                 int64_t{yPos} - DragRect.Top);
    });
  };
  if (!routesFit())
    for (auto& [other, place] : dropped) other->xPos = place.X, other->yPos = place.Y;
  const bool moved2 = xPos != DragRect.Left || yPos != DragRect.Top;
  const int dx = xPos - DragRect.Left, dy = yPos - DragRect.Top;
  if (moved2) form.RoutesDirty = true;
  const bool scrolled = pw != nullptr && pw->ScrolledDuringMove;
  if (moved2 || scrolled || (moved && form.SelectedBlockCount() > 1)) {
    for (int c = 0; c < form.ConnList.Count(); ++c) {
      TConnection* conn = form.ConnList.Get(c);
      if (conn->RoutingMode <= 0 || conn->SourceBlock == nullptr || conn->DestBlock == nullptr)
        continue;
      if (!conn->SourceBlock->Selected || !conn->DestBlock->Selected) continue;
      for (int k = 1; k <= conn->ManualPointCount(); ++k) {
        conn->Points[k].X += dx;
        conn->Points[k].Y += dy;
      }
    }
  }
  if (pw != nullptr) pw->InvalidateBackground();
  if (moved2) form.Modified = true;
  form.UpdateControls();
}

namespace {

void ColourCommand(TBlock& block, int pin, bool inputs) {
  TPaintWindow* pw = block.Owner()->PaintWindow;
  if (pw == nullptr || !pw->ChooseColour) return;
  TColor colour = block.Owner()->NewConnectionColour;
  if (!pw->ChooseColour(colour)) return;
  if (inputs) block.SetInputConnectionColor(pin, colour, true);
  else block.SetOutputConnectionColor(pin, colour, true);
}

// Commands 600..1399 name a pin in their last two digits (99 = every pin). `refused` tells a
// switch to manual routing that was refused.
bool PinCommand(TBlock& block, int tag, bool& refused) {
  const int group = tag / 100, rest = tag % 100;
  if (group < 6 || group > 13 || (rest > kMaxPins && rest != 99)) return false;
  const int pin = rest == 99 ? 0 : rest;
  switch (group) {
    case 6: block.DeleteInputConnections(pin, true); break;
    case 7: block.DeleteOutputConnections(pin, true); break;
    case 8: ColourCommand(block, pin, true); break;
    case 9: ColourCommand(block, pin, false); break;
    case 10: refused = !block.SetInputRoutingMode(pin, false, true); break;
    case 11: refused = !block.SetOutputRoutingMode(pin, false, true); break;
    case 12: block.SetInputRoutingMode(pin, true, true); break;
    case 13: block.SetOutputRoutingMode(pin, true, true); break;
  }
  return true;
}

}  // namespace

void TBlock::PopupCommand(int tag) {
  TMainForm& form = *owner_;
  TPaintWindow* pw = form.PaintWindow;
  bool refused = false;  // a refused command leaves the changed flag as it was
  switch (tag) {
    case 1: SetPassive(true); break;
    case 2: SetActive(true); break;
    case 3: Rotate(true); break;
    case 4:
      DeleteFromSystem(true);  // frees this block
      form.Modified = true;
      return;
    case 5:
      if (pw != nullptr && pw->OnShowInfo) pw->OnShowInfo(*this);
      break;
    case 6: DeleteInputConnections(0, true); break;
    case 7: DeleteOutputConnections(0, true); break;
    case 8: ColourCommand(*this, 0, true); break;
    case 9: ColourCommand(*this, 0, false); break;
    case 10: refused = !SetInputRoutingMode(0, false, true); break;
    case 11: refused = !SetOutputRoutingMode(0, false, true); break;
    case 12: SetInputRoutingMode(0, true, true); break;
    case 13: SetOutputRoutingMode(0, true, true); break;
    case 14:
    case 15:
      SetGenerateCode(tag == 14 ? 1 : 0);
      RepaintFace();
      break;
    case 16:
      if (pw != nullptr && pw->OnAssignPID) pw->OnAssignPID(*this);
      break;
    default: PinCommand(*this, tag, refused); break;
  }
  if (!refused) form.Modified = true;
}

}  // namespace velix::model
