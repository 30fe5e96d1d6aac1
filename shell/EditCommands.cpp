// Editing commands on the selected blocks, group frames and shifting the whole system.
#include "shell/EditCommands.h"

#include <algorithm>
#include <climits>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/Frame.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "model/Router.h"
#include "platform/UiServices.h"

namespace velix::shell {

namespace {

// Without a paint window there is nothing to redraw, and the call does nothing.
void Repaint(TMainForm& form) {
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
}

// Walks the blocks from the end, so deleting the current block does not shift the ones still to
// visit.
template <class F>
void ForSelectedFromLast(TMainForm& form, F&& f) {
  for (int b = form.BlockList.Count() - 1; b >= 0; --b) {
    // Example: with 5 blocks, the action at b=4 also removes block 3. The count drops to 3, so b=3
    // is skipped here and not read past the end.
    if (b >= form.BlockList.Count()) continue;  // the action removed more than one block
    model::TBlock* block = form.BlockList.Get(b);
    if (block->Selected) f(*block);
  }
}

}  // namespace

void StartPaste(TMainForm& form) {
  // During a run, paste is refused with message 1125. Without a paint window nothing happens and
  // no message is shown.
  if (form.Running) {
    form.MsgBox(1125, 0, MB_ICONERROR);
    return;
  }
  if (form.PaintWindow == nullptr) return;
  form.PaintWindow->PasteMode = true;
  form.PaintWindow->SetCursor(model::crPaste);
}

void StartTextInsert(TMainForm& form) {
  // Unlike paste, a refusal here is silent.
  if (form.Running || form.ReadOnly || form.PaintWindow == nullptr) return;
  form.PaintWindow->TextInsertMode = true;
  form.PaintWindow->SetCursor(model::crTextInsert);
}

bool InsertTextBlockAt(TMainForm& form, int x, int y) {
  // Negative coordinates beep and create nothing.
  if (x < 0 || y < 0) {
    form.Beep();
    return false;
  }
  model::TBlock* block = form.CreateBlock(0, false, false, true, -1, false);
  // A failed CreateBlock leaves the diagram and the controls untouched.
  if (block == nullptr) return false;
  block->xPos = x;
  block->yPos = y;
  block->PlaceOnDiagram(true);
  Repaint(form);
  form.UpdateControls();
  return true;
}

void DeleteSelectedBlocks(TMainForm& form) {
  ForSelectedFromLast(form, [](model::TBlock& b) { b.DeleteFromSystem(false); });
  form.RoutesDirty = true;
  Repaint(form);
  form.Modified = true;
  form.UpdateControls();
}

void RotateSelectedBlocks(TMainForm& form) {
  ForSelectedFromLast(form, [](model::TBlock& b) {
    // Blocks of TypeId 0 are not rotated. ConnectionsChanged then follows the moved pins.
    if (b.TypeId != 0) b.Rotate(false);
  });
  form.ConnectionsChanged();
}

void SelectAllBlocks(TMainForm& form) {
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    // Blocks with a ParentIndex of 0 or more are left unselected; only top-level blocks are
    // selected.
    if (block->ParentIndex >= 0) continue;
    block->Selected = true;
    block->RepaintFace();
  }
  form.UpdateControls();
}

void SetSelectedBlocksPassive(TMainForm& form, bool passive) {
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    // Blocks of TypeId 0 or below are skipped.
    if (!block->Selected || block->TypeId <= 0) continue;
    if (passive) block->SetPassive(false);
    else block->SetActive(false);
  }
  form.Modified = true;
  // The picture changes only when passive connections are drawn grey, so only then is it
  // repainted.
  if (form.GreyPassiveConnections) Repaint(form);
  form.UpdateControls();
}

void ActivateAllBlocks(TMainForm& form) {
  // Every block is activated, whether or not it is selected and whatever its type.
  for (int b = 0; b < form.BlockList.Count(); ++b) form.BlockList.Get(b)->SetActive(false);
  form.Modified = true;
  if (form.GreyPassiveConnections) Repaint(form);
  form.UpdateControls();
}

void DeleteSelectedConnections(TMainForm& form, bool inputs) {
  ForSelectedFromLast(form, [inputs](model::TBlock& b) {
    // Blocks of TypeId 0 are skipped, and the selected side of each other block is cleared.
    if (b.TypeId == 0) return;
    if (inputs) b.DeleteInputConnections(0, false);
    else b.DeleteOutputConnections(0, false);
  });
  form.ConnectionsChanged();
}

// Only the colour changes, so the command repaints and marks the system modified without calling
// ConnectionsChanged or UpdateControls.
void ColourSelectedConnections(TMainForm& form, bool inputs, TColor colour) {
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (!block->Selected) continue;
    if (inputs) block->SetInputConnectionColor(0, colour, false);
    else block->SetOutputConnectionColor(0, colour, false);
  }
  Repaint(form);
  form.Modified = true;
}

void SetSelectedRoutingMode(TMainForm& form, bool inputs, bool automatic) {
  // Manual routes take the corners of the automatic ones: a corner beyond what a system file
  // holds refuses the whole command, before any wire is switched.
  const auto switched = [inputs](const model::TConnection& conn) {
    // The side named by `inputs` decides which end's block must be selected.
    const model::TBlock* block = inputs ? conn.DestBlock : conn.SourceBlock;
    return conn.IsAutomatic() && block != nullptr && block->Selected;
  };
  bool any = false;
  // Once `any` is true, the `||` skips further calls to `switched`.
  for (int c = 0; c < form.ConnList.Count(); ++c) any = any || switched(*form.ConnList.Get(c));
  if (!automatic && any) {
    // Routing first makes sure every automatic wire has the corners it will keep as manual points.
    model::RouteConnections(form);
    try {
      for (int c = 0; c < form.ConnList.Count(); ++c)
        if (const model::TConnection* conn = form.ConnList.Get(c); switched(*conn))
          model::CheckMovedRoutePoints(model::ManualRouteCorners(*conn), 4, 0, 0);
    } catch (const std::exception& e) {
      // If any check fails, no wire has been switched yet, so nothing changes.
      form.MsgBoxText(e.what(), 0, MB_ICONERROR);
      return;
    }
  }
  // The modified flag is saved before the switch and restored afterwards.
  const bool modified = form.Modified;
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    model::TConnection* conn = form.ConnList.Get(c);
    model::TBlock* block = inputs ? conn->DestBlock : conn->SourceBlock;
    if (block == nullptr || !block->Selected) continue;
    if (inputs) block->SetInputRoutingMode(0, automatic, false);
    else block->SetOutputRoutingMode(0, automatic, false);
  }
  form.Modified = modified;  // the routing commands leave the modified flag alone
  form.RoutesDirty = true;
  Repaint(form);
}

void SetSelectedGenerateCode(TMainForm& form, int32_t value) {
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (!block->Selected) continue;
    block->SetGenerateCode(value);
    block->RepaintFace();
  }
}

model::TFrame* FindFrameOfSelection(TMainForm& form) {
  // Returns null when nothing is selected or there is no paint window.
  if (form.SelectedBlockCount() == 0 || form.PaintWindow == nullptr) return nullptr;
  model::TPaintWindow& pw = *form.PaintWindow;
  const TRect kept = pw.RubberRect;
  // CalcSelectionRect leaves its result in RubberRect, so the user's rubber band is saved and
  // restored around it.
  pw.CalcSelectionRect();
  const TRect s = pw.RubberRect;
  pw.RubberRect = kept;
  model::TFrame* found = nullptr;
  for (int f = 0; f < form.FrameList.Count(); ++f) {
    model::TFrame* frame = form.FrameList.Get(f);
    const TRect& r = frame->Rect;
    // A frame matches when it contains the selection with a one-pixel tolerance on each side: a
    // frame from 10 to 100 accepts a selection from 9 to 101. Among several matching frames, the
    // one with the smallest left edge wins.
    if (r.Left - 1 <= s.Left && s.Right <= r.Right + 1 && r.Top - 1 <= s.Top && s.Bottom <= r.Bottom + 1 &&
        (found == nullptr || r.Left < found->Rect.Left))
      found = frame;
  }
  return found;
}

void InsertFrame(TMainForm& form) {
  if (form.PaintWindow == nullptr || form.SelectedBlockCount() == 0) return;
  model::TPaintWindow& pw = *form.PaintWindow;
  const TRect kept = pw.RubberRect;
  pw.CalcSelectionRect();
  auto* frame = new model::TFrame(&form);
  frame->Rect = pw.RubberRect;
  pw.RubberRect = kept;
  // The selection's right and bottom edges lie one past its blocks; at the record range's end
  // that would be a frame the file reader refuses.
  frame->Rect.Right = std::min(frame->Rect.Right, model::kMaxRecordCoordinate);
  frame->Rect.Bottom = std::min(frame->Rect.Bottom, model::kMaxRecordCoordinate);
  // After Add the list holds the frame; DeleteFrameOfSelection and DeleteAllFrames take it out
  // again.
  form.FrameList.Add(frame);
  Repaint(form);
  form.UpdateControls();
}

void DeleteFrameOfSelection(TMainForm& form) {
  // When no frame is found, nothing is removed, but the form is still repainted and its controls
  // updated.
  if (model::TFrame* frame = FindFrameOfSelection(form)) form.FrameList.RemoveAndFree(frame);
  Repaint(form);
  form.UpdateControls();
}

void DeleteAllFrames(TMainForm& form) {
  form.FrameList.Clear();
  Repaint(form);
  form.UpdateControls();
}

bool ShiftSystem(TMainForm& form, int dx, int dy) {
  // The shift is given in grid pitches, each at least 1: dx=-2 with a pitch of 10 gives sx=-20,
  // and with a pitch of 0 it gives sx=-2.
  const int sx = dx * std::max(1, form.GridPitchX), sy = dy * std::max(1, form.GridPitchY);
  // The bounds start inverted, so with no blocks no shift is refused here.
  int left = model::kCanvasSize, top = model::kCanvasSize, right = 0, bottom = 0;
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    const model::TBlock* block = form.BlockList.Get(b);
    left = std::min(left, block->xPos);
    top = std::min(top, block->yPos);
    right = std::max(right, block->Right());
    bottom = std::max(bottom, block->Bottom());
  }
  // Only the edge in the direction of the move is tested. With right = kCanvasSize-5 and sx=10, a
  // shift to the right is refused.
  const bool refused = (dx > 0 && right > model::kCanvasSize - sx) || (dx < 0 && left < -sx) ||
                       (dy > 0 && bottom > model::kCanvasSize - sy) || (dy < 0 && top < -sy);
  if (refused) {
    form.MsgBox(1133, 0, MB_ICONERROR);
    return false;
  }
  // The manual route points may lie far outside the canvas: none may leave what a system file
  // holds, or the shifted system would save but never open again.
  try {
    for (int b = 0; b < form.BlockList.Count(); ++b) model::CheckMovedBlock(*form.BlockList.Get(b), sx, sy);
    for (int c = 0; c < form.ConnList.Count(); ++c) {
      const model::TConnection* conn = form.ConnList.Get(c);
      model::CheckMovedRoutePoints(conn->Points, conn->ManualPointCount(), sx, sy);
    }
  } catch (const std::exception& e) {
    form.MsgBoxText(e.what(), 0, MB_ICONERROR);
    return false;
  }
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    block->xPos += sx;
    block->yPos += sy;
  }
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    model::TConnection* conn = form.ConnList.Get(c);
    // Only points 1 to ManualPointCount are moved; Points[0] stays where it is.
    for (int k = 1; k <= conn->ManualPointCount(); ++k) {
      conn->Points[k].X += sx;
      conn->Points[k].Y += sy;
    }
  }
  // The routes are marked for rebuilding. The modified flag is left unchanged.
  form.RoutesDirty = true;
  Repaint(form);
  return true;
}

}  // namespace velix::shell
