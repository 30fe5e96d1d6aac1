/*
 * Draws the VMEASURE and HMEASURE elements: a pill-shaped label with two captions, joined by a
 * lead line to one end of the element's box, with an optional divider and end dot chosen by Mode.
 * MeasureLayout turns the rounded box, the label size and Mode into a TMeasureLayout of arcs,
 * segments and rectangles. Paint then draws these in a fixed order, filling the label either as a
 * rounded rectangle before the outline or by a seed fill after it. The box's bottom-left corner is
 * (x, y) and its top is y - h. GetBounds stores LastBounds so that SetBounds can turn a move into
 * a shift of x and y.
 */
#include "animation/elements/process/Measure.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "platform/FloodRuns.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace velix::anx {

namespace {
bool Has(int32_t mode, std::initializer_list<int32_t> modes) {
  for (int32_t m : modes)
    if (m == mode) return true;
  return false;
}

// L is the label height, m its radius and xm the box's centre line. Modes 0..3 put the label at
// the top with the lead running down to y, and any other mode puts it at the bottom with the lead
// running up. Within each group the first two modes draw the divider and the first and third draw
// the dot, so modes 3 and 7 have neither, and a mode outside 0..7 acts like 4..7 with neither.
TMeasureLayout Vertical(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int L, int32_t mode) {
  TMeasureLayout l;
  const TCoordinate m = L / 2, xm = X + W / 2;
  // Round is the RoundRect corner size used when the label is filled as a shape. It equals the
  // label's height, so the ends are half circles.
  l.Round = L;
  if (mode >= 0 && mode <= 3) {
    const TCoordinate t = Y - H;
    // Each end is an L by L square whose arc the canvas draws counter-clockwise from From to To.
    // Going from top to bottom on the left gives the left half circle, and going from bottom to
    // top on the right gives the right half.
    l.LeftEnd = {{X, t, X + L, t + L}, {X + m, t}, {X + m, t + L}};
    l.RightEnd = {{X + W - L, t, X + W, t + L}, {X + W - m - 1, t + L}, {X + W - m - 1, t}};
    // Straight edges join the two half circles only when the label is wider than it is tall. With
    // the defaults, w 25 and label 25, the ends meet and form a circle.
    if (L < W) {
      l.Edge1 = TSegment{{X + m, t}, {X + W - m, t}};
      l.Edge2 = TSegment{{X + m - 1, t + L - 1}, {X + W - m - 1, t + L - 1}};
    }
    // Seed is the centre of the left end's circle, inside the outline, and the label fill starts
    // there.
    l.Seed = {X + m, t + m};
    l.Label = {X, t, X + W, t + L};
    if (Has(mode, {0, 1})) l.Divider = TSegment{{X, t + m}, {X + W, t + m}};
    l.TopCaption = {X, t, X + W, t + m};
    l.BottomCaption = {X, t + m, X + W, t + L};
    l.Lead = {{xm, t + L}, {xm, Y}};
    // The dot is a 5-pixel circle at the far end of the lead.
    if (Has(mode, {0, 2})) l.Dot = TRect{xm - 2, Y - 5, xm + 3, Y};
  } else {
    l.LeftEnd = {{X, Y - L, X + L, Y}, {X + m + 1, Y - L}, {X + m + 1, Y}};
    l.RightEnd = {{X + W - L, Y - L, X + W, Y}, {X + W - m, Y}, {X + W - m, Y - L}};
    if (L < W) {
      l.Edge1 = TSegment{{X + m, Y}, {X + W - m, Y}};
      l.Edge2 = TSegment{{X + m, Y - L - 1}, {X + W - m, Y - L - 1}};
    }
    l.Seed = {X + m, Y - m};
    l.Label = {X, Y - L, X + W, Y};
    if (Has(mode, {4, 5})) l.Divider = TSegment{{X, Y - m}, {X + W, Y - m}};
    l.BottomCaption = {X, Y - m, X + W, Y};
    l.TopCaption = {X, Y - L, X + W, Y - m};
    l.Lead = {{xm, Y - L - 1}, {xm, Y - H}};
    if (Has(mode, {4, 6})) l.Dot = TRect{xm - 2, Y - H, xm + 3, Y - H + 5};
  }
  return l;
}

TMeasureLayout Horizontal(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int L, int32_t mode) {
  TMeasureLayout l;
  // Here L is the label's width, H its height and n half that height, which is also the radius of
  // the ends.
  const TCoordinate n = H / 2;
  l.Round = H;
  if (mode >= 0 && mode <= 3) {
    // Modes 0..3 put the label at the right end, starting at a, with the lead running from the
    // box's left edge to it. Other modes put the label at the left, with the lead running to x +
    // w.
    const TCoordinate a = X + W - L;
    l.LeftEnd = {{a, Y - H, a + H, Y}, {a + n + 1, Y - H}, {a + n + 1, Y}};
    l.RightEnd = {{X + W - H, Y - H, X + W, Y}, {X + W - n, Y}, {X + W - n, Y - H}};
    if (H < L) {
      l.Edge1 = TSegment{{a + n, Y - H}, {X + W - n, Y - H}};
      l.Edge2 = TSegment{{a + n, Y - 1}, {X + W - n, Y - 1}};
    }
    l.Seed = {X + W - L / 2, Y - n};
    l.Label = {a, Y - H, X + W, Y};
    if (Has(mode, {0, 1})) l.Divider = TSegment{{a, Y - n - 1}, {X + W, Y - n - 1}};
    l.TopCaption = {a, Y - H, X + W, Y - n};
    l.BottomCaption = {a, Y - n, X + W, Y};
    l.Lead = {{X, Y - n - 1}, {a, Y - n - 1}};
    if (Has(mode, {0, 2})) l.Dot = TRect{X, Y - n - 3, X + 5, Y - n + 2};
  } else {
    l.LeftEnd = {{X, Y - H, X + H, Y}, {X + n + 1, Y - H}, {X + n + 1, Y}};
    l.RightEnd = {{X + L - H, Y - H, X + L, Y}, {X + L - n, Y}, {X + L - n, Y - H}};
    if (H < L) {
      l.Edge1 = TSegment{{X + n, Y - H}, {X + L - n, Y - H}};
      l.Edge2 = TSegment{{X + n, Y - 1}, {X + L - n, Y - 1}};
    }
    l.Seed = {X + L / 2, Y - n};
    l.Label = {X, Y - H, X + L, Y};
    if (Has(mode, {4, 5})) l.Divider = TSegment{{X, Y - n - 1}, {X + L, Y - n - 1}};
    l.TopCaption = {X, Y - H, X + L, Y - n};
    l.BottomCaption = {X, Y - n, X + L, Y};
    l.Lead = {{X + L, Y - n - 1}, {X + W, Y - n - 1}};
    if (Has(mode, {4, 6})) l.Dot = TRect{X + W - 5, Y - n - 3, X + W, Y - n + 2};
  }
  return l;
}

void DrawSegment(TCanvas& c, const TSegment& s) {
  c.MoveTo(s.From.X, s.From.Y);
  c.LineTo(s.To.X, s.To.Y);
}

void DrawArc(TCanvas& c, const TArcCall& a) {
  c.Arc(a.Box.Left, a.Box.Top, a.Box.Right, a.Box.Bottom, a.From.X, a.From.Y, a.To.X, a.To.Y);
}

// The surface fill from seed, kept to box. The region is first followed one pixel beyond the box:
// when it stays inside, the outline closes it and the canvas' own fill covers just it; otherwise
// only its part inside the box is filled, run by run.
void FillInsideBox(TCanvas& c, const TRect& box, const TPoint& seed) {
  // ground is the colour at the seed, and the region is every pixel of that colour connected to
  // the seed.
  const TColor ground = c.GetPixel(seed.X, seed.Y);
  if (ground == CLR_INVALID) {
    c.FloodFill(seed.X, seed.Y, ground, fsSurface);  // a device without pixels fills nothing
    return;
  }
  // A seed outside the box fills nothing.
  if (!box.Contains(seed.X, seed.Y)) return;
  // Clamping one step short of the int limits keeps the one-pixel ring around the box from
  // overflowing.
  constexpr int kLow = std::numeric_limits<int>::min() + 1, kHigh = std::numeric_limits<int>::max() - 1;
  const TRect around{std::max(box.Left, kLow) - 1, std::max(box.Top, kLow) - 1, std::min(box.Right, kHigh) + 1,
                     std::min(box.Bottom, kHigh) + 1};
  // A label's few hundred pixels are read once, and both regions are followed in that copy (a
  // flood asks for most pixels several times); a box too large for a copy is read as it goes.
  const int64_t aroundW = int64_t{around.Right} - around.Left, aroundH = int64_t{around.Bottom} - around.Top;
  std::vector<TColor> copy;
  // Up to 65536 pixels are copied. For example, a 60 by 25 label gives a 62 by 27 ring area of
  // 1674 pixels.
  if (aroundW > 0 && aroundH > 0 && aroundW * aroundH <= (1 << 16)) {
    copy.resize(static_cast<std::size_t>(aroundW * aroundH));
    c.GetPixels(around, copy);
  }
  auto isGround = [&](int px, int py) {  // px, py: a pixel of around
    if (!copy.empty())
      return copy[static_cast<std::size_t>((int64_t{py} - around.Top) * aroundW + (int64_t{px} - around.Left))] == ground;
    return c.GetPixel(px, py) == ground;
  };
  auto region = [&](const TRect& r) {
    const int64_t w = int64_t{r.Right} - r.Left, h = int64_t{r.Bottom} - r.Top;
    // An empty or oversized rectangle yields no runs. The flood works in coordinates relative to
    // r, and the lookup maps them back.
    if (w <= 0 || h <= 0 || w > (1 << 24) || h > (1 << 24)) return std::vector<TFloodRun>{};
    return FloodRuns(seed.X - r.Left, seed.Y - r.Top, static_cast<int>(w), static_cast<int>(h),
                     [&](int px, int py) { return isGround(px + r.Left, py + r.Top); });
  };
  const std::vector<TFloodRun> reach = region(around);
  // A run that lies in the first or last row, starts at column 0 or ends at column lastColumn
  // (Right is an exclusive end, as the FillRect calls use it) has reached the ring, so the region
  // leaks out of the box.
  const int lastRow = around.Bottom - around.Top - 1, lastColumn = around.Right - around.Left;
  const bool closed = std::none_of(reach.begin(), reach.end(), [&](const TFloodRun& r) {
    return r.Row == 0 || r.Row == lastRow || r.Left == 0 || r.Right == lastColumn;
  });
  if (closed) {
    // The region found is the whole of what a surface fill from the seed covers (it nowhere meets
    // the ring around the box): it is filled as it is, without searching it again on the device.
    for (const TFloodRun& r : reach)
      c.FillRect({around.Left + r.Left, around.Top + r.Row, around.Left + r.Right, around.Top + r.Row + 1});
    return;
  }
  // An open region is followed again inside the box alone, so its runs stop at the box edge. This
  // second search reads the same copy when one exists.
  for (const TFloodRun& r : region(box)) c.FillRect({box.Left + r.Left, box.Top + r.Row, box.Left + r.Right, box.Top + r.Row + 1});
}
}  // namespace

TMeasureLayout MeasureLayout(bool vertical, TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, TCoordinate label, int32_t mode) {
  return vertical ? Vertical(x, y, w, h, label, mode) : Horizontal(x, y, w, h, label, mode);
}

TMeasureGraph::TMeasureGraph(TPicture& window, TVariableValues& vars, bool vertical)
    : TGraph(window, vars), Vertical(vertical) {
  Keyword = vertical ? "VMEASURE" : "HMEASURE";
  // Vertical defaults are 25 wide and 50 high, and horizontal ones swap the two.
  w = vertical ? "25" : "50";
  h = vertical ? "50" : "25";
}

void TMeasureGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // These rows appear as 7 to 15, in the order TakeProperties reads them.
  InitExtraRows(pr,
                {{"x", "50"}, {"y", "100"}, {"w", Vertical ? "25" : "50"}, {"h", Vertical ? "50" : "25"},
                 {"TopCaption", "xx"}, {"BottomCaption", "0000"}, {"FontSize", "6"},
                 {Vertical ? "LabelHeight" : "LabelWidth", "25"}, {"Mode (0-7)", "0"}},
                withDefaults);
}

void TMeasureGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x, y, w, h, TopCaption, BottomCaption, std::to_string(FontSize), LabelSize,
                     std::to_string(Mode)});
}

void TMeasureGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  // The captions are plain text taken straight from the cell and are not evaluated. FontSize and
  // Mode are plain integers, while LabelSize is an expression.
  TopCaption = pr.Cell(1, 11);
  BottomCaption = pr.Cell(1, 12);
  FontSize = TakePlainIntegerRow(el, pr, 13, row);
  TakeExpressionRow(*this, el, pr, 14, row, LabelSize);
  Mode = TakePlainIntegerRow(el, pr, 15, row);
}

void TMeasureGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, w, h, TopCaption, BottomCaption, std::to_string(FontSize), LabelSize,
                      std::to_string(Mode)});
}

void TMeasureGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  TopCaption = NextTabField(line);
  BottomCaption = NextTabField(line);
  FontSize = ReadIntField(line);
  LabelSize = NextTabField(line);
  Mode = ReadIntField(line);
}

// A drawn outline closes the label (a dashed pen fills its gaps with the background), so the
// seed fill stays inside it; the fill is still kept to the label's box, so that a gap in the
// outline can never let it run over the picture. Without an outline (line type 0) the fill
// would cover the whole box: then the pill is filled as a shape instead.
void TMeasureGraph::FillLabel(TCanvas& canvas, const TMeasureLayout& l) {
  if (LType != 0) {
    FillInsideBox(canvas, l.Label, l.Seed);
    return;
  }
  const TPen pen = canvas.Pen;
  canvas.Pen.Style = psClear;
  canvas.RoundRect(l.Label.Left, l.Label.Top, l.Label.Right, l.Label.Bottom, l.Round, l.Round);
  canvas.Pen = pen;
}

void TMeasureGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const TMeasureLayout l = MeasureLayout(Vertical, Coordinate(Value(x)), Coordinate(Value(y)),
                                           Coordinate(Value(w)), Coordinate(Value(h)),
                                           Coordinate(Value(LabelSize)), Mode);
    // Sizes up to 7 use Small Fonts and larger ones use Arial.
    canvas.Font.Name = FontSize <= 7 ? "Small Fonts" : "ARIAL";
    canvas.Font.Size = ElementFontSize(FontSize);
    // Without an outline, the label is filled as a shape first so that the arcs and edges drawn
    // next stay on top. With an outline, the outline is drawn first because the seed fill needs it
    // to close the label.
    if (LType == 0) FillLabel(canvas, l);
    DrawArc(canvas, l.LeftEnd);
    DrawArc(canvas, l.RightEnd);
    if (l.Edge1) DrawSegment(canvas, *l.Edge1);
    if (l.Edge2) DrawSegment(canvas, *l.Edge2);
    if (LType != 0) FillLabel(canvas, l);
    // The divider is drawn after the fill so that the fill does not cover it.
    if (l.Divider) DrawSegment(canvas, *l.Divider);
    // A clear brush keeps the captions from painting a background box over the fill.
    canvas.Brush.Style = bsClear;
    TRect top = l.TopCaption, bottom = l.BottomCaption;
    canvas.DrawText(TopCaption, top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas.DrawText(BottomCaption, bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawSegment(canvas, l.Lead);
    if (l.Dot) {
      // The dot is filled black, whatever the brush was before.
      canvas.Brush.Style = bsSolid;
      canvas.Brush.Color = clBlack;
      canvas.Ellipse(l.Dot->Left, l.Dot->Top, l.Dot->Right, l.Dot->Bottom);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

TRect TMeasureGraph::Box() {
  const long double X = Value(x), Y = Value(y), W = Value(w), H = Value(h);
  // NInt rounds each edge. y is the bottom edge and y - h the top, and unlike the lines these
  // bounds are the box itself, not grown.
  return {NInt(X), NInt(Y - H), NInt(X + W), NInt(Y)};
}

void TMeasureGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Box();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TMeasureGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

// Only x and y move, while w, h and the label size stay as they are.
bool TMeasureGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TMeasureGraph::SetBounds(const TRect& b) {
  // x and y shift by the difference from LastBounds of the last GetBounds, computed in 64 bits.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterMeasureElements() {
  // Each keyword matches the one that TMeasureGraph's constructor sets for its orientation.
  RegisterElementClass("VMEASURE", &MakeElement<TVMeasureGraph>);
  RegisterElementClass("HMEASURE", &MakeElement<THMeasureGraph>);
}

}  // namespace velix::anx
