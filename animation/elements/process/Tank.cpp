/*
 * Draws a process vessel in one of six shapes, fills it to a percentage of its height and can
 * scroll a flow pattern through the liquid. Three free functions turn the box, shape and pixel
 * level into lists of TTankCall records: vessel background, liquid, then outline. Paint evaluates
 * the expressions, sends the three lists through one dispatcher in that order, adds the optional
 * agitator, and advances the pattern phase once the delay has passed. The editor, file and bounds
 * methods all follow the field order given by Fields.
 */
#include "animation/elements/process/Tank.h"

#include "animation/ElementFactory.h"
#include "animation/Expressions.h"
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

namespace {
using K = TTankCall;

// Small builders that pack coordinates into a TTankCall in the point layout that Paint's
// dispatcher expects.
K RectCall(K::TBrushUse b, int x1, int y1, int x2, int y2) { return {K::Rect, b, {{x1, y1}, {x2, y2}}}; }
K ChordCall(K::TBrushUse b, TRect box, TPoint from, TPoint to) {
  return {K::Chord, b, {{box.Left, box.Top}, {box.Right, box.Bottom}, from, to}};
}
K ArcCall(TRect box, TPoint from, TPoint to) {
  return {K::Arc, K::None, {{box.Left, box.Top}, {box.Right, box.Bottom}, from, to}};
}
K LineCall(std::vector<TPoint> pts) { return {K::Line, K::None, std::move(pts)}; }

// Half chord of a circle of diameter w at depth m from its lowest point.
int HalfChord(int w, int m) {
  // Worked example: w = 50 and m = 10 give r = 25, d = 15, q = 400 and a half chord of 20.
  const long double r = 0.5L * w, d = r - m;
  const long double q = r * r - d * d;
  // A depth outside 0..w makes q negative. The thrown error then ends the element's drawing
  // through Paint's catch.
  if (q < 0) throw EElementError("Ungültige Gleitkommaoperation");
  return NInt(std::sqrt(q));
}
}  // namespace

// Shapes 0 and 1 are rectangles. Shapes 2 and 3 have a round bottom, and 3 also a round top.
// Shapes 4 and 5 have a cone bottom. Any other shape yields no calls.
std::vector<TTankCall> TankVessel(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t shape) {
  const TCoordinate cx = X + W / 2, half = W / 2;
  std::vector<K> c;
  if (shape == 0 || shape == 1) {
    c.push_back(RectCall(K::Back, X + 1, Y + 1, X + W + 1, Y - H));
  } else if (shape == 2 || shape == 3) {
    // Draws the lower half of a circle that is W wide, cut along its middle line.
    c.push_back(ChordCall(K::Back, {X, Y, X + W + 1, Y - W}, {X, Y - half}, {X + W + 1, Y - half}));
    // The straight section exists only when the box is at least as tall as it is wide.
    if (W <= H) c.push_back(RectCall(K::Back, X, Y - half + 1, X + W + 1, Y - H + half - 1));
    if (shape == 3)
      c.push_back(ChordCall(K::Back, {X, Y - H, X + W + 1, Y - H + W}, {X + W + 1, Y - H + half},
                            {X, Y - H + half}));
    else
      c.push_back(RectCall(K::Back, X, Y - H + 1, X + W + 1, Y - H + half));
  } else if (shape == 4 || shape == 5) {
    // Draws a pentagon: the cone point at the bottom centre, with the sides rising from half a
    // width up to the top.
    c.push_back({K::Polygon, K::Back, {{cx, Y}, {X, Y - half}, {X, Y - H}, {X + W, Y - H}, {X + W, Y - half}}});
  }
  return c;
}

std::vector<TTankCall> TankLiquid(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t shape, TCoordinate L) {
  const TCoordinate cx = X + W / 2, half = W / 2;
  std::vector<K> c;
  if (shape == 0 || shape == 1) {
    c.push_back(RectCall(K::Liquid, X + 1, Y + 1, X + W + 1, Y - L));
  } else if (shape == 2 || shape == 3) {
    // Liquid in the bottom cap reaches at most the cap height, half. The chord cuts the circle at
    // that depth; L = 0 gives a zero chord and no call.
    const TCoordinate m = std::min(half, L);
    const TCoordinate ch = HalfChord(W, m);
    if (ch != 0)
      c.push_back(ChordCall(K::Liquid, {X, Y - W, X + W + 1, Y}, {cx - ch, Y - m}, {cx + ch, Y - m}));
    // top becomes true once the level enters the last half-width below the box top. The straight
    // section is then full at H - W; otherwise it is L - half, which stays non-positive while the
    // level is still in the cap.
    const bool top = H - half < L;
    const TCoordinate n = top ? H - W : L - half;
    if (n > 0) c.push_back(RectCall(K::Liquid, X, Y - half + 1, X + W + 1, Y - half - n - 1));
    if (top) {
      // d is the empty depth below the top edge. For example, H = 80, W = 50 and L = 70 give top
      // true, a straight section of 30 and d = 10.
      const TCoordinate d = H - L;
      if (shape == 3) {
        const TRect box{X, Y - H, X + W + 1, Y - H + W};
        // The whole top cap is filled as liquid first. The chord above the level is then painted
        // back over it in the background colour.
        c.push_back(ChordCall(K::Liquid, box, {X + W + 1, Y - H + half}, {X, Y - H + half}));
        const TCoordinate ch2 = HalfChord(W, d);
        if (ch2 != 0)
          c.push_back(ChordCall(K::BackPlain, box, {cx + ch2, Y - H + d}, {cx - ch2, Y - H + d}));
      } else {
        // For a flat top, the liquid rectangle runs from the cap start up to d pixels below the
        // top edge.
        c.push_back(RectCall(K::Liquid, X, Y - H + half + 1, X + W + 1, Y - H + d + 1));
      }
    }
  } else if (shape == 4 || shape == 5) {
    const TCoordinate m = std::min(half, L);
    // The cone walls rise one pixel per pixel out from the centre, so the liquid is a triangle of
    // height m on a base of 2m.
    if (m > 0) c.push_back({K::Polygon, K::Liquid, {{cx, Y}, {cx - m, Y - m}, {cx + m, Y - m}}});
    // Above the cone, the liquid continues as a rectangle of height L - half.
    if (half < L) c.push_back(RectCall(K::Liquid, X, Y - half + 1, X + W + 1, Y - half - (L - half) - 1));
  }
  return c;
}

std::vector<TTankCall> TankOutline(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t shape, TCoordinate e) {
  const TCoordinate cx = X + W / 2, half = W / 2;
  std::vector<K> c;
  if (shape == 0 || shape == 1) {
    // The open top path runs down the left side, across the bottom and up the right side,
    // overshooting the top by e.
    std::vector<TPoint> pts = {{X, Y - H}, {X, Y}, {X + W, Y}, {X + W, Y - H - e}};
    // Shape 1 closes the top with a lid line that overshoots the left side by e.
    if (shape == 1) pts.push_back({X - e, Y - H - e});
    c.push_back(LineCall(pts));
  } else if (shape == 2 || shape == 3) {
    c.push_back(ArcCall({X, Y, X + W + 1, Y - W}, {X, Y - half}, {X + W + 1, Y - half}));
    if (W <= H) {
      // Side walls are drawn only when there is a straight section, matching TankVessel.
      c.push_back(LineCall({{X, Y - half + 1}, {X, Y - H + half - 1}}));
      c.push_back(LineCall({{X + W, Y - half + 1}, {X + W, Y - H + half - 1}}));
    }
    if (shape == 3) {
      c.push_back(ArcCall({X, Y - H, X + W + 1, Y - H + W}, {X + W + 1, Y - H + half}, {X, Y - H + half}));
    } else {
      // Shape 2 has an open top, drawn as two short wall lines up to the box top.
      c.push_back(LineCall({{X, Y - H + half + 1}, {X, Y - H}}));
      c.push_back(LineCall({{X + W, Y - H + half + 1}, {X + W, Y - H}}));
    }
  } else if (shape == 4 || shape == 5) {
    const TPoint p0{cx, Y}, p1{X, Y - half}, p2{X, Y - H}, p3{X + W, Y - H}, p4{X + W, Y - half};
    if (shape == 5) {
      // Shape 5 is one closed path. Shape 4 splits it into two lines so that the top edge stays
      // open.
      c.push_back(LineCall({p0, p1, {p2.X, p2.Y - e}, {p3.X, p3.Y - e}, p4, p0}));
    } else {
      c.push_back(LineCall({p0, p1, {p2.X, p2.Y - e}}));
      c.push_back(LineCall({p3, p4, p0}));
    }
  }
  return c;
}

TTankGraph::TTankGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars), LastStepTime(AnimationTickCount()) {
  Keyword = "TANK";
  RGBFill = "16760445";
}

// One order serves the grid, the file line and ReadLine; integers are written as decimal text.
std::vector<std::string> TTankGraph::Fields() {
  return {x, y, w, h, FillHeight, std::to_string(FillPattern), Delay, std::to_string(Shape),
          RGBBack, std::to_string(Move), std::to_string(Agitator)};
}

void TTankGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "100"}, {"y", "150"}, {"w", "50"}, {"h", "80"}, {"FillHeight [%]", "50"},
                 {"FillPattern", "0"}, {"Delay", "30"}, {"Shape", "0"}, {"RGBBack", "16777215"},
                 {"Move", "0"}, {"Agitator (0/1)", "0"}},
                withDefaults);
}

void TTankGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

void TTankGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, FillHeight);
  FillPattern = TakeIntegerRow(el, pr, 12, row);
  TakeExpressionRow(*this, el, pr, 13, row, Delay);
  Shape = TakeIntegerRow(el, pr, 14, row);
  // RGBBack is taken as the raw cell text and is evaluated only when painting.
  RGBBack = pr.Cell(1, 15);
  Move = TakeIntegerRow(el, pr, 16, row);
  Agitator = TakeIntegerRow(el, pr, 17, row);
}

void TTankGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void TTankGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  FillHeight = NextTabField(line);
  FillPattern = ReadIntField(line);
  Delay = NextTabField(line);
  Shape = ReadIntField(line);
  RGBBack = NextTabField(line);
  Move = ReadIntField(line);
  // Pictures with format number 363 or lower have no agitator field.
  Agitator = PictureFormatNumber() > 363 ? ReadIntField(line) : 0;
}

// Move 1 and 2 drift the pattern one pixel right or left per step. Moves 3 to 6 pick a random
// direction, in steps of 1 or 2. Any other value leaves the pattern still.
void TTankGraph::StepPattern() {
  auto coin = [](int by) { return AnxRandom().NextUniform() < 0.5L ? by : -by; };
  switch (Move) {
    case 1: ++PhaseX; break;
    case 2: --PhaseX; break;
    case 3: PhaseX += coin(1); break;
    // X and Y each get their own coin toss, so the pattern can also move diagonally.
    case 4: PhaseX += coin(1), PhaseY += coin(1); break;
    case 5: PhaseX += coin(2); break;
    case 6: PhaseX += coin(2), PhaseY += coin(2); break;
    default: break;
  }
}

void TTankGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const TColor back = static_cast<TColor>(NInt(Value(RGBBack)));
    const TColor fill = static_cast<TColor>(NInt(Value(RGBFill)));
    const TColor stroke = static_cast<TColor>(NInt(Value(RGBStroke)));
    const long double delay = RoundedDelay(Value(Delay));
    // Patterns 0..4 come from the brush cache in the stroke and fill colours. Other values leave
    // brush empty, so the liquid gets the plain fill colour.
    const bool pattern = FillPattern >= 0 && FillPattern <= 4;
    std::shared_ptr<const TBitmap> brush;
    if (pattern) brush = Patterns.Brush(FillPattern, stroke, fill);
    const int penWidth = canvas.Pen.Width;
    const bool noPen = LType == 0;
    // The phase offsets the brush origin, which is what makes the pattern appear to flow.
    canvas.BrushOrigin = {PhaseX, PhaseY};
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w)), H = Coordinate(Value(h));
    // Converts the level to pixels, limited to 0..H. For example, H = 80 at 50 % gives 40, and 150
    // % gives 80.
    const TCoordinate level = RoundedShare(Value(FillHeight) * H * 0.01L, H);
    // The dispatcher sets the brush that the call names (None keeps the current one), then draws
    // the points in the layout the builders produced.
    auto send = [&](const TTankCall& call) {
      switch (call.Brush) {
        case K::Back: canvas.Brush = {back, bsSolid, nullptr}; break;
        case K::BackPlain: canvas.Brush = {back, bsSolid, nullptr}; break;
        case K::Liquid: canvas.Brush = {fill, bsSolid, brush}; break;
        case K::None: break;
      }
      const auto& p = call.Points;
      switch (call.Kind) {
        case K::Rect: canvas.Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case K::Chord: canvas.Chord(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); break;
        case K::Arc: canvas.Arc(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); break;
        case K::Polygon: canvas.Polygon(p); break;
        case K::Line:
          canvas.MoveTo(p[0].X, p[0].Y);
          for (std::size_t k = 1; k < p.size(); ++k) canvas.LineTo(p[k].X, p[k].Y);
          break;
      }
    };
    // Fills are drawn without a pen so the background and liquid leave no edges; the outline comes
    // later.
    canvas.Pen.Style = psClear;
    for (const auto& call : TankVessel(X, Y, W, H, Shape)) send(call);
    for (const auto& call : TankLiquid(X, Y, W, H, Shape, level)) send(call);
    // Dropping the bitmap keeps the pattern out of the outline and the agitator.
    canvas.Brush.Bitmap.reset();
    canvas.Pen.Style = noPen ? psClear : psSolid;
    canvas.Pen.Color = stroke;
    canvas.Pen.Width = penWidth;
    // e is 1 only for a one-pixel pen, which extends the line ends by a pixel; wider pens get 0.
    for (const auto& call : TankOutline(X, Y, W, H, Shape, penWidth == 1 ? 1 : 0)) send(call);
    if (Agitator != 0) {
      canvas.Pen.Style = psSolid;
      canvas.Pen.Color = clBlack;
      // For example, W = 50 and H = 80 put the blades at Y - 17 with q = 12 and t = 4, and the
      // shaft runs up to Y - 70.
      const TCoordinate y0 = Y - (2 * H) / 9, cx = X + W / 2, q = W / 4, t = H / 20;
      send(LineCall({{cx, y0}, {cx, Y - (7 * H) / 8}}));
      // The blades are one zig-zag through four points across the shaft.
      send(LineCall({{cx - q, y0 - t}, {cx - q, y0 + t}, {cx + q, y0 - t}, {cx + q, y0 + t}}));
    }
    // The step happens after drawing, so a new phase first shows on the next paint.
    if (AnimationStepDue(*Window, delay, LastStepTime)) StepPattern();
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
  // The pattern repeats every 8 pixels; keep the phases in 0..7 (moves by 2 included).
  PhaseX = ((PhaseX % 8) + 8) % 8;
  PhaseY = ((PhaseY % 8) + 8) % 8;
}

void TTankGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

// An evaluation error leaves {-1, -1, 0, 0} as the bounds, which SetBounds then measures its moves
// from.
TRect TTankGraph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y);
    LastBounds = {NInt(X), NInt(Y - Value(h)), NInt(X + Value(w)), NInt(Y)};
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TTankGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

// Shifts x and y by the move since GetBounds, using 64-bit differences.
void TTankGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterTankElement() { RegisterElementClass("TANK", &MakeElement<TTankGraph>); }

}  // namespace velix::anx
