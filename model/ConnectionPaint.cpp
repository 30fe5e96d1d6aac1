// Drawing of wires: line styles and colours, grey passive wires, arrow heads, route handles
// and the knots at branch points.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/ConnectionDrawing.h"
#include "model/ConnectionGeometry.h"
#include "model/Rounding.h"
#include "model/Router.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

int StyleWidth(int style) {
  // Widths for connection styles 1..6; any other style takes style 6's width, and entry 0 is
  // unused.
  static const int widths[7] = {1, 1, 2, 3, 1, 2, 3};
  return widths[(style >= 1 && style <= 6) ? style : 6];
}

// Styles 4..6 draw arrow heads.
bool WithArrows(int style) { return style >= 4 && style <= 6; }

TPoint Map(TPoint p, long double scale, int xOffset, int yOffset) {
  // Scales diagram coordinates, rounds half to even, then adds the offset.
  return {xOffset + RoundHalfEven(p.X * scale), yOffset + RoundHalfEven(p.Y * scale)};
}

bool BeingDrawn(const TMainForm& form, const TConnection& c) {
  // Only the list's last wire counts as being drawn, and only while a connect gesture runs and the
  // wire is manual.
  return form.ConnectingActive && !c.IsAutomatic() && form.ConnList.Count() > 0 &&
         form.ConnList.Get(form.ConnList.Count() - 1) == &c;
}

bool TouchesPassive(const TConnection& c) {
  return (c.SourceBlock != nullptr && c.SourceBlock->Passive) ||
         (c.DestBlock != nullptr && c.DestBlock->Passive);
}

bool UsesDragRect(const TMainForm& form, const TBlock* b) {
  // A selected block uses its drag rectangle only while a move is in progress.
  return form.MovingActive && b != nullptr && b->Selected;
}

// A segment at scale 1 that lies wholly outside the clip rectangle grown by one pixel.
bool OutsideClip(const TRect& clip, TPoint a, TPoint b) {
  const TRect r{clip.Left - 1, clip.Top - 1, clip.Right + 1, clip.Bottom + 1};
  auto outX = [&](int x1, int x2) { return (x1 < r.Left && x2 < r.Left) || (x1 >= r.Right && x2 >= r.Right); };
  auto outY = [&](int y1, int y2) { return (y1 < r.Top && y2 < r.Top) || (y1 >= r.Bottom && y2 >= r.Bottom); };
  // True only when both ends lie beyond the same side; a segment crossing the area diagonally is
  // kept.
  return outX(a.X, b.X) || outY(a.Y, b.Y);
}

struct TDrawModes {
  bool screen, coloured;
  int colouredWidth, monoWidth;
};

TDrawModes Modes(const TMainForm& form, long double scale, bool printing, bool bitmapExport) {
  TDrawModes m{};
  // Screen mode means scale 1 with no printing, bitmap export or metafile export.
  m.screen = scale == 1 && !printing && !bitmapExport && !form.Overview.MetafileExport;
  m.coloured = m.screen || (printing && form.PrintOptions.Colour) ||
               (form.Overview.MetafileExport && form.WMFExportOptions.ColouredConnections);
  const int w = StyleWidth(form.ConnectionStyle);
  // Off the screen, coloured lines are drawn at twice the style width.
  m.colouredWidth = m.screen ? w : 2 * w;
  m.monoWidth = printing       ? form.PrintOptions.ConnectionWidth
                : bitmapExport ? form.BMPExportOptions.ConnectionWidth
                               : 1;
  return m;
}

TColor PenColour(const TMainForm& form, const TDrawModes& m, const TConnection& c) {
  if (!m.coloured) return clBlack;
  // With the option on, wires touching a passive block turn silver, except the wire still being
  // drawn.
  if (form.GreyPassiveConnections && TouchesPassive(c) && !BeingDrawn(form, c)) return clSilver;
  return c.Colour;
}

}  // namespace

void TConnection::DrawLines(TCanvas& canvas, bool printing, long double scale, bool bitmapExport,
                            int xOffset, int yOffset) {
  TMainForm& form = *Owner();
  if (IsAutomatic()) {
    const auto segs = RouteSegments(*this);  // from the source
    std::vector<TPoint> pts;                 // from the destination
    // The points run from the destination pin back to the source pin, so pts[0] is the arrow end.
    pts.push_back(segs[4].B);
    for (int k = 4; k >= 0; --k) pts.push_back(segs[k].A);
    if (scale == 1 && WithArrows(form.ConnectionStyle)) {
      const int xd = RouteCache[1].xA, dx = RouteCache[1].xB;
      // With arrows at scale 1, the line stops 5 pixels short of the pin on the side it comes
      // from, so it does not reach past the arrow tip.
      pts[0].X = xd < dx ? dx - 5 : dx + 5;
    }
    if (scale == 1) {
      const bool clipTest = !bitmapExport && !form.Overview.MetafileExport;
      const TRect clip = canvas.ClipRect();
      canvas.MoveTo(pts[0].X, pts[0].Y);
      for (size_t k = 1; k < pts.size(); ++k) {
        // A segment wholly outside the painted area is replaced by a move, which keeps the pen in
        // place for the next segment.
        if (clipTest && OutsideClip(clip, pts[k - 1], pts[k]))
          canvas.MoveTo(pts[k].X, pts[k].Y);
        else
          canvas.LineTo(pts[k].X, pts[k].Y);
      }
      return;
    }
    // Scaled output maps every point and draws the whole path unclipped.
    for (auto& p : pts) p = Map(p, scale, xOffset, yOffset);
    canvas.MoveTo(pts[0].X, pts[0].Y);
    for (size_t k = 1; k < pts.size(); ++k) canvas.LineTo(pts[k].X, pts[k].Y);
    return;
  }
  // Manual wires store their pin points here; RouteSegments and the knot test read them later.
  if (SourceBlock != nullptr)
    SourcePin = SourcePinOf(*SourceBlock, SourceOutput, UsesDragRect(form, SourceBlock));
  if (DestBlock != nullptr)
    DestPin = DestPinOf(*DestBlock, DestInput, UsesDragRect(form, DestBlock));
  const TPoint start = Map(SourcePin, scale, xOffset, yOffset);
  canvas.MoveTo(start.X, start.Y);
  for (int k = 1; k <= ManualPointCount(); ++k) {
    const TPoint p = Map(Points[k], scale, xOffset, yOffset);
    canvas.LineTo(p.X, p.Y);
  }
  // A wire still being drawn ends at its last point, without the leg to the destination pin.
  if (!BeingDrawn(form, *this)) {
    const TPoint d = Map(DestPin, scale, xOffset, yOffset);
    canvas.LineTo(d.X, d.Y);
  }
  // Route handles appear only on the screen at scale 1.
  if (Selected && scale == 1 && !printing && !bitmapExport) DrawRouteHandles(canvas);
}

void TConnection::DrawRouteHandles(TCanvas& canvas) {
  for (int k = 1; k <= ManualPointCount(); ++k) {
    const int x = Points[k].X, y = Points[k].Y;
    // A 7 by 7 square outline around each manual point.
    const TPoint square[5] = {{x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}, {x - 3, y - 3}};
    canvas.Polyline(square);
  }
}

void TConnection::DrawArrowHead(TCanvas& canvas, long double scale, int xOffset, int yOffset) {
  TMainForm& form = *Owner();
  canvas.Pen.Width = 1;
  if (IsAutomatic()) {
    const int xd = RouteCache[1].xA, dx = RouteCache[1].xB, dy = RouteCache[1].y;
    const TPoint tip = Map({dx, dy}, scale, xOffset, yOffset);
    const int s9 = RoundHalfEven(9 * scale), s3 = RoundHalfEven(3 * scale);
    // The head points right when the destination stub runs rightwards (xd <= dx), and left
    // otherwise. Its length is 9 and its half-width 3, both scaled.
    const int base = xd <= dx ? tip.X - s9 : tip.X + s9;
    const TPoint tri[3] = {tip, {base, tip.Y - s3}, {base, tip.Y + s3}};
    canvas.Polygon(tri);
    return;
  }
  if (BeingDrawn(form, *this) || DestBlock == nullptr) return;
  const TPoint dest = DestPinOf(*DestBlock, DestInput, UsesDragRect(form, DestBlock));
  TPoint from;
  if (ManualPointCount() > 0)
    from = Points[ManualPointCount()];
  else if (SourceBlock != nullptr)
    from = SourcePinOf(*SourceBlock, SourceOutput, UsesDragRect(form, SourceBlock));
  long double a;
  if (dest.X == from.X) {
    // Screen y grows downwards, so a destination above the last point gives pi/2.
    a = dest.Y < from.Y ? std::numbers::pi_v<long double> / 2 : -std::numbers::pi_v<long double> / 2;
  } else {
    // y is negated to match the screen, and adding pi covers legs that run leftwards, which atan
    // alone cannot tell apart. For example, from (0,0) to (10,0): a = 0, and the base corners lie
    // 9 behind the tip and 3 above and below it.
    a = std::atan(static_cast<long double>(from.Y - dest.Y) / (dest.X - from.X));
    if (dest.X < from.X) a += std::numbers::pi_v<long double>;
  }
  const TPoint tip = Map(dest, scale, xOffset, yOffset);
  const long double c = std::cos(a), s = std::sin(a);
  const TPoint tri[3] = {
      tip,
      {tip.X - RoundHalfEven(scale * (9 * c - 3 * s)), tip.Y + RoundHalfEven(scale * (3 * c + 9 * s))},
      {tip.X - RoundHalfEven(scale * (9 * c + 3 * s)), tip.Y - RoundHalfEven(scale * (3 * c - 9 * s))}};
  canvas.Polygon(tri);
}

void TConnection::DrawBranchKnots(TCanvas& canvas, bool printing, long double scale, int xOffset,
                                  int yOffset, const std::vector<TConnection*>* sameSource) {
  TMainForm& form = *Owner();
  // Knots appear when printing if the print option asks for them, always in scaled views, and at
  // scale 1 only with ShowKnots.
  const bool show = printing ? form.PrintOptions.ShowKnots : (scale != 1 || form.ShowKnots);
  if (!show) return;
  const TPenStyle savedStyle = canvas.Pen.Style;
  canvas.Pen.Style = psClear;
  const int r = printing ? 3 * form.PrintOptions.ConnectionWidth : RoundHalfEven(3 * scale);
  const auto corners = RouteCorners(*this);
  for (size_t k = 1; k <= corners.size(); ++k) {
    if (!IsBranchKnot(form, *this, static_cast<int>(k), sameSource)) continue;
    const TPoint p = Map(corners[k - 1], scale, xOffset, yOffset);
    // A filled square of side 2r, shifted one pixel right and down from the corner.
    canvas.Rectangle(p.X - r + 1, p.Y - r + 1, p.X + r + 1, p.Y + r + 1);
  }
  // The pen style is restored for the drawing that follows.
  canvas.Pen.Style = savedStyle;
}

namespace {

void DrawGroup(TMainForm& form, TCanvas& canvas, const std::vector<TConnection*>& group,
               const TDrawModes& m, long double scale, bool printing, bool bitmapExport, int xo,
               int yo) {
  auto setPen = [&](TConnection* c, TColor colour) {
    canvas.Pen.Color = colour;
    canvas.Pen.Width = m.coloured ? m.colouredWidth : m.monoWidth;
    (void)c;
  };
  // active is the last finished, non-passive wire seen. After a grey passive wire is drawn in
  // colour mode, active is drawn again over it, so shared segments keep the active colour.
  TConnection* active = nullptr;
  for (TConnection* c : group) {
    setPen(c, PenColour(form, m, *c));
    c->DrawLines(canvas, printing, scale, bitmapExport, xo, yo);
    const bool passive = TouchesPassive(*c);
    if (!BeingDrawn(form, *c) && !passive) active = c;
    if (passive && m.coloured && active != nullptr) {
      setPen(active, PenColour(form, m, *active));
      active->DrawLines(canvas, printing, scale, bitmapExport, xo, yo);
    }
  }
  const int style = form.ConnectionStyle;
  // Styles 3 and 6 draw a second, narrower silver line over each wire, only on the screen or in a
  // coloured print.
  if ((style == 3 || style == 6) && (m.screen || (printing && form.PrintOptions.Colour))) {
    for (TConnection* c : group) {
      canvas.Pen.Color = clSilver;
      canvas.Pen.Width = m.screen ? 1 : 2;
      c->DrawLines(canvas, printing, scale, bitmapExport, xo, yo);
    }
  }
  auto setPenAndBrush = [&](TConnection* c) {
    const TColor colour = PenColour(form, m, *c);
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    canvas.Brush.Style = bsSolid;
  };
  if (WithArrows(style))
    for (TConnection* c : group) {
      setPenAndBrush(c);
      c->DrawArrowHead(canvas, scale, xo, yo);
    }
  // The wires of the group's source output in list order, found once for all its knots.
  std::vector<TConnection*> siblings;
  // The source output's wires are collected once and handed to each knot test, so no corner scans
  // the whole list.
  const bool knots = printing ? form.PrintOptions.ShowKnots : (scale != 1 || form.ShowKnots);
  for (int c = 0; knots && !group.empty() && c < form.ConnList.Count(); ++c) {
    TConnection* w = form.ConnList.Get(c);
    if (w->SourceBlock == group.front()->SourceBlock && w->SourceOutput == group.front()->SourceOutput)
      siblings.push_back(w);
  }
  for (TConnection* c : group) {
    setPenAndBrush(c);
    c->DrawBranchKnots(canvas, printing, scale, xo, yo, &siblings);
  }
}

}  // namespace

namespace {

// A rectangle holding everything a wire draws on the screen: its route, its pins, its route
// handles, knots and arrow head (a margin of 12 pixels).
TRect ScreenBounds(const TConnection& c) {
  // The extremes start inverted, so the first point taken sets all four.
  int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
  auto take = [&](int x, int y) {
    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
  };
  for (const TBlock* block : {c.SourceBlock, c.DestBlock}) {
    if (block == nullptr) continue;
    const TRect q = block->GetDiagramRect();
    take(q.Left, q.Top), take(q.Right, q.Bottom);
    // A moving block's wires are drawn from its drag rectangle.
    if (UsesDragRect(*c.Owner(), block)) take(block->DragRect.Left, block->DragRect.Top), take(block->DragRect.Right, block->DragRect.Bottom);
  }
  if (c.IsAutomatic()) {
    for (int k = 1; k <= 3; ++k) take(c.RouteCache[k].xA, c.RouteCache[k].y), take(c.RouteCache[k].xB, c.RouteCache[k].y);
  } else {
    // The pins lie on the blocks' edges, taken above.
    for (int k = 1; k <= c.ManualPointCount(); ++k) take(c.Points[k].X, c.Points[k].Y);
  }
  // The 12-pixel margin covers handles, knots and arrow heads around the route.
  return {l - 12, t - 12, r + 12, b + 12};
}

bool Meets(const TRect& a, const TRect& b) {
  // Edges are inclusive, so rectangles that only touch still meet.
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

void DrawConnections(TMainForm& form, TCanvas& canvas, int count, long double scale, bool grouped,
                     bool printing, bool bitmapExport, int xOffset, int yOffset) {
  // count never exceeds the list size, and zero or a negative count draws nothing.
  count = std::min(count, form.ConnList.Count());
  if (count <= 0) return;
  const TDrawModes m = Modes(form, scale, printing, bitmapExport);
  // On the screen, wires wholly outside the painted area are left out (a large diagram is
  // painted a viewport at a time); printing and exports draw every wire.
  const bool cull = m.screen;
  const TRect clip = cull ? canvas.ClipRect() : TRect{};
  auto shown = [&](const TConnection* c) { return !cull || Meets(ScreenBounds(*c), clip); };
  // Pen and brush start as solid silver at the style's width before any group sets its own.
  canvas.Pen = TPen{clSilver, StyleWidth(form.ConnectionStyle), psSolid, pmCopy};
  canvas.Brush.Bitmap.reset();
  canvas.Brush.Color = clSilver;
  canvas.Brush.Style = bsSolid;
  if (grouped) {
    const auto& order = form.ConnDrawOrder;
    size_t g = 0;
    // ConnDrawOrder holds 1-based list numbers; consecutive entries sharing the head's source form
    // one group. Culled wires are consumed but left out of the group.
    while (g < order.size()) {
      std::vector<TConnection*> group;
      const int head = order[g] - 1;
      if (head < 0 || head >= count) {  // a stale number beyond the list
        ++g;
        continue;
      }
      // The run stops at the first entry out of range or with another source; the outer loop then
      // skips a stale entry.
      while (g < order.size() && order[g] >= 1 && order[g] <= count &&
             SameConnectionSource(form, head, order[g] - 1))
        if (TConnection* c = form.ConnList.Get(order[g++] - 1); shown(c)) group.push_back(c);
      if (!group.empty()) DrawGroup(form, canvas, group, m, scale, printing, bitmapExport, xOffset, yOffset);
    }
  } else {
    // Ungrouped drawing draws only the wires among the first count that share the last wire's
    // source, with no culling.
    PutLastInDrawOrder(form, count);
    std::vector<TConnection*> group;
    for (int c = 0; c < count; ++c)
      if (SameConnectionSource(form, c, count - 1)) group.push_back(form.ConnList.Get(c));
    DrawGroup(form, canvas, group, m, scale, printing, bitmapExport, xOffset, yOffset);
  }
  // Pen and brush end as a black 1-pixel pen and a white solid brush for whatever paints next.
  canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
}

void RouteAndDrawConnections(TMainForm& form, TCanvas& canvas, int count, long double scale,
                             bool printing, bool bitmapExport, int xOffset, int yOffset) {
  RouteConnections(form, count);
  // Grouping is always on here.
  DrawConnections(form, canvas, count, scale, true, printing, bitmapExport, xOffset, yOffset);
}

}  // namespace velix::model
