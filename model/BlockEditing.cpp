// Editing operations of a block: passive/active, rotating, deleting, wire colours, deleting
// wires, routing modes, selection, snapping and the free-place search.
#include <algorithm>
#include <cmath>

#include "model/Block.h"
#include "model/RecordBounds.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/ToolTipWindow.h"
#include "model/Rounding.h"
#include "model/Router.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

bool RectsIntersect(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

void InvalidateBackground(TMainForm& form) {
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
}

}  // namespace

void TBlock::RepaintFace() {
  if (ParentIndex < 0 && owner_->PaintWindow != nullptr)
    owner_->PaintWindow->Invalidate(GetDiagramRect());
}

void TBlock::SetPassive(bool update) {
  if (TypeId == 0 || Passive) return;
  Passive = true;
  RepaintFace();
  owner_->Modified = true;
  if (!update) return;
  if (owner_->GreyPassiveConnections) InvalidateBackground(*owner_);
  owner_->UpdateControls();
}

void TBlock::SetActive(bool update) {
  if (TypeId == 0 || !Passive) return;
  Passive = false;
  RepaintFace();
  owner_->Modified = true;
  if (!update) return;
  if (owner_->GreyPassiveConnections) InvalidateBackground(*owner_);
  owner_->UpdateControls();
}

void TBlock::Rotate(bool update) {
  Rotated = !Rotated;
  RepaintFace();
  if (update && (HasConnectedInputs() || HasConnectedOutputs())) {
    owner_->RoutesDirty = true;
    InvalidateBackground(*owner_);
  }
  owner_->Modified = true;
}

void TBlock::DeleteFromSystem(bool update) {
  TMainForm& form = *owner_;
  RepaintFace();
  DeleteInputConnections(0, false);
  DeleteOutputConnections(0, false);
  DeleteRemainingConnections();
  // Input slots bound without a wire (a named signal source) must not keep a freed block.
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    TBlock* other = form.BlockList.Get(b);
    for (int j = 1; j <= kMaxPins; ++j)
      if (other->Inputs[j].Source == this) other->Inputs[j] = {};
  }
  if (TPaintWindow* pw = form.PaintWindow) {
    if (pw->MouseBlock == this) pw->MouseBlock = nullptr;
    // Block numbers behind this one change: the tip window follows the mouse again.
    if (pw->TipWindow != nullptr && pw->TipWindow->PinnedBlock >= 0) pw->TipWindow->Release();
    if (pw->DragConnIndex >= form.ConnList.Count()) {
      pw->DraggingRoutePoint = false;
      pw->DragConnIndex = -1;
    }
  }
  form.BlockList.RemoveAndFree(this);  // `this` is gone from here on
  form.Modified = true;
  if (!update) return;
  form.RoutesDirty = true;
  InvalidateBackground(form);
  form.UpdateControls();
}

void TBlock::SetInputConnectionColor(int i, TColor colour, bool repaint) {
  for (int c = 0; c < owner_->ConnList.Count(); ++c) {
    TConnection* conn = owner_->ConnList.Get(c);
    if (conn->DestBlock == this && (i == 0 || conn->DestInput == i)) conn->Colour = colour;
  }
  if (repaint) InvalidateBackground(*owner_);
}

void TBlock::SetOutputConnectionColor(int k, TColor colour, bool repaint) {
  for (int c = 0; c < owner_->ConnList.Count(); ++c) {
    TConnection* conn = owner_->ConnList.Get(c);
    if (conn->SourceBlock == this && (k == 0 || conn->SourceOutput == k)) conn->Colour = colour;
  }
  if (repaint) InvalidateBackground(*owner_);
}

void TBlock::DeleteInputConnections(int i, bool update) {
  if (!HasConnectedInputs()) return;
  TConnList& list = owner_->ConnList;
  for (int j = 1; j <= kMaxPins; ++j) {
    if (Inputs[j].Source == nullptr || (i != 0 && j != i)) continue;
    for (int c = list.Count() - 1; c >= 0; --c) {
      TConnection* conn = list.Get(c);
      if (conn->DestBlock != this || conn->DestInput != j) continue;
      TBlock* source = conn->SourceBlock;
      list.DeleteAndFree(c);
      if (source != nullptr) source->RepaintFace();
    }
    Inputs[j].Source = nullptr;
  }
  ConnectionChanged();
  RepaintFace();
  if (update) owner_->ConnectionsChanged();
}

void TBlock::DeleteOutputConnections(int k, bool update) {
  if (!HasConnectedOutputs()) return;
  TConnList& list = owner_->ConnList;
  for (int j = 1; j <= NumOutputs; ++j) {
    if (k != 0 && j != k) continue;
    for (int c = list.Count() - 1; c >= 0; --c) {
      TConnection* conn = list.Get(c);
      if (conn->SourceBlock != this || conn->SourceOutput != j) continue;
      TBlock* dest = conn->DestBlock;
      if (dest != nullptr && conn->DestInput >= 1 && conn->DestInput <= kMaxPins &&
          dest->Inputs[conn->DestInput].Source == this) {
        dest->Inputs[conn->DestInput] = {};
        dest->ConnectionChanged();
      }
      list.DeleteAndFree(c);
      if (dest != nullptr) dest->RepaintFace();
    }
  }
  ConnectionChanged();
  RepaintFace();
  if (update) owner_->ConnectionsChanged();
}

void TBlock::DeleteRemainingConnections() {
  TConnList& list = owner_->ConnList;
  for (int c = list.Count() - 1; c >= 0; --c) {
    TConnection* conn = list.Get(c);
    if (conn->SourceBlock != this && conn->DestBlock != this) continue;
    TBlock* dest = conn->DestBlock;
    if (dest != nullptr && dest != this && conn->DestInput >= 1 && conn->DestInput <= kMaxPins &&
        dest->Inputs[conn->DestInput].Source == this) {
      dest->Inputs[conn->DestInput] = {};
      dest->ConnectionChanged();
    }
    list.DeleteAndFree(c);
  }
}

namespace {

// Switches one wire between automatic and manual routing.
void SwitchRoutingMode(TConnection& conn, bool automatic) {
  if (automatic && !conn.IsAutomatic()) {
    conn.RoutingMode = kAutomaticRoute;
    for (auto& p : conn.Points) p = {};
    conn.Selected = false;
  } else if (!automatic && conn.IsAutomatic()) {
    const TRoutePoints corners = ManualRouteCorners(conn);
    conn.RoutingMode = 4;
    for (int k = 1; k <= 4; ++k) conn.Points[k] = corners[k];
  }
}

// Whether the corners of every automatic wire `affected` picks, routed now, lie where a system
// file holds them. Otherwise a switch of these wires to manual routing is refused: a message
// and false.
template <class F>
bool ManualCornersFit(TMainForm& form, F&& affected) {
  try {
    for (int c = 0; c < form.ConnList.Count(); ++c)
      if (const TConnection* conn = form.ConnList.Get(c); conn->IsAutomatic() && affected(*conn))
        CheckMovedRoutePoints(ManualRouteCorners(*conn), 4, 0, 0);
  } catch (const ERecordError& e) {
    form.MsgBoxText(e.what(), 0, MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace

TRoutePoints ManualRouteCorners(const TConnection& conn) {
  // The corners of the cached automatic route, from the source: the source stub runs from xs
  // to the pin at sy, the middle at ym, the destination stub from xd to the pin at dy.
  const int xs = conn.RouteCache[3].xA, sy = conn.RouteCache[3].y;
  const int ym = conn.RouteCache[2].y;
  const int xd = conn.RouteCache[1].xA, dy = conn.RouteCache[1].y;
  TRoutePoints corners{};
  corners[1] = {xs, sy};
  corners[2] = {xs, ym};
  corners[3] = {xd, ym};
  corners[4] = {xd, dy};
  return corners;
}

bool TBlock::SetInputRoutingMode(int i, bool automatic, bool update) {
  // The manual points are taken from the automatic route: it must be current.
  if (!automatic && HasConnectedInputs()) RouteConnections(*owner_);
  if (!automatic && !ManualCornersFit(*owner_, [&](const TConnection& conn) {
        return conn.DestBlock == this && (i == 0 || conn.DestInput == i);
      }))
    return false;
  if (HasConnectedInputs()) {
    for (int c = owner_->ConnList.Count() - 1; c >= 0; --c) {
      TConnection* conn = owner_->ConnList.Get(c);
      if (conn->DestBlock == this && (i == 0 || conn->DestInput == i))
        SwitchRoutingMode(*conn, automatic);
    }
  }
  owner_->Modified = true;
  if (update) owner_->ConnectionsChanged();
  return true;
}

bool TBlock::SetOutputRoutingMode(int k, bool automatic, bool update) {
  if (!automatic && HasConnectedOutputs()) RouteConnections(*owner_);
  if (!automatic && !ManualCornersFit(*owner_, [&](const TConnection& conn) {
        return conn.SourceBlock == this && (k == 0 || conn.SourceOutput == k);
      }))
    return false;
  if (HasConnectedOutputs()) {
    for (int c = owner_->ConnList.Count() - 1; c >= 0; --c) {
      TConnection* conn = owner_->ConnList.Get(c);
      if (conn->SourceBlock == this && (k == 0 || conn->SourceOutput == k))
        SwitchRoutingMode(*conn, automatic);
    }
  }
  owner_->Modified = true;
  if (update) owner_->ConnectionsChanged();
  return true;
}

void TBlock::Deselect() {
  Selected = false;
  RepaintFace();
}

int32_t TBlock::GetSelectionIndex() const {
  if (!Selected) return -1;
  int32_t n = 0;
  for (int b = 0; b < owner_->BlockList.Count(); ++b) {
    const TBlock* other = owner_->BlockList.Get(b);
    if (other == this) return n;
    if (other->Selected) ++n;
  }
  return -1;
}

namespace {

// The grid place nearest to `place` for a face `extent` long, inside the record range: a grid
// place past either end gives way to the one before it (the place stays where none fits).
int32_t SnappedInRange(int32_t place, int32_t extent, int grid) {
  int64_t snapped = int64_t{RoundHalfEven(static_cast<long double>(place) / grid)} * grid;
  if (!InRecordRange(snapped + extent - 1)) snapped -= grid;
  if (!InRecordRange(snapped)) snapped += grid;
  const bool fits = InRecordRange(snapped) && InRecordRange(snapped + extent - 1);
  return fits ? static_cast<int32_t>(snapped) : place;
}

}  // namespace

void TBlock::SnapPosition() {
  if (!owner_->SnapToGrid || TypeId <= 0) return;
  const int gx = std::max(1, owner_->GridPitchX), gy = std::max(1, owner_->GridPitchY);
  xPos = SnappedInRange(xPos, Width, gx);
  yPos = SnappedInRange(yPos, Height, gy);
}

void TBlock::FindFreePlace() {
  SnapPosition();
  const TMainForm& form = *owner_;
  const int gx = std::max(1, form.GridPitchX), gy = std::max(1, form.GridPitchY);
  const int32_t visibleRight =
      form.PaintWindow != nullptr ? form.PaintWindow->VisibleRight() : kCanvasSize;
  const TRect home = GetDiagramRect();
  int row = 0, col = 0;
  TRect candidate;
  for (;;) {
    // No place is looked for beyond the record range: where none is free inside it, the block
    // stays where it is.
    const int64_t dx = int64_t{col} * gx, dy = int64_t{row} * gy;
    if (!MovedBlockFits(*this, dx, dy)) {
      candidate = home;
      break;
    }
    candidate = {static_cast<int32_t>(home.Left + dx), static_cast<int32_t>(home.Top + dy),
                 static_cast<int32_t>(home.Right + dx), static_cast<int32_t>(home.Bottom + dy)};
    bool free = true;
    for (int b = 0; b < form.BlockList.Count() && free; ++b) {
      const TBlock* other = form.BlockList.Get(b);
      if (other == this || other->ParentIndex >= 0) continue;
      const int margin = (TypeId == 0 || other->TypeId == 0) ? 0 : 10;
      TRect r = other->GetDiagramRect();
      r = {r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
      if (RectsIntersect(r, candidate)) free = false;
    }
    if (candidate.Right > visibleRight) {
      ++row;
      col = 0;
    } else {
      ++col;
    }
    if (free) break;
    // A place is always found below the others; the bound only guards a broken layout.
    if (row > 4 * kCanvasSize) break;
  }
  if (candidate.Left != xPos || candidate.Top != yPos) SetDiagramRect(candidate);
}

std::string TBlock::BlockTipText() const {
  std::string text = BlockName + " (" + TypeName + ")   I:" + std::to_string(GetIndex());
  if (Exported) text += "  X";
  if (ParamIdent != 0) text += "  P:" + std::to_string(ParamIdent);
  return text;
}

}  // namespace velix::model
