/*
 * Draws two static process shapes: a circle given by centre and radius with an optional hatch, and
 * a zig-zag spring inside a box. Each element keeps its geometry as expression text. Paint,
 * DrawSelection and GetBounds evaluate that text through Value at draw time, so any expression
 * animates the shape. The grid rows, the tab-separated file fields and ReadLine all follow one
 * field order, which starts after the base TGraph fields. SetBounds shifts the position text by
 * the distance from the box that GetBounds last stored, so GetBounds must run before a move.
 */
#include "animation/elements/process/Shapes.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

namespace velix::anx {

namespace {
// Default grid rows for the circle, in the same order that ShowProperties, WriteLine and ReadLine
// use. TakeProperties reads them back from grid rows 7 to 10.
const std::vector<TPropertyRow> kCircleRows = {{"xM", "50"}, {"yM", "50"}, {"r", "20"},
                                               {"FillPattern (0=none)", "0"}};
// Default grid rows for the spring, which TakeProperties reads from grid rows 7 to 13. Orientation
// 0 gives the standing spring.
const std::vector<TPropertyRow> kSpringRows = {{"x", "50"}, {"y", "100"}, {"w", "20"}, {"h", "50"},
                                               {"Orientation (0/1)", "0"}, {"Sections", "7"},
                                               {"PinLength", "0"}};
}  // namespace

// Builds the polyline in three parts: a pin point pair, then n + 1 corners that alternate between
// the two box sides starting at the right (or top), then the far pin pair. That makes n + 5 points
// in all.
std::vector<TPoint> SpringPoints(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, bool standing, int sections, TCoordinate pin) {
  // Fewer than one section is drawn as one. The corners are spaced (h - 2*pin) / (n + 2) apart, so
  // the first and last corners each sit one step inside the pins.
  const TCoordinate n = sections < 1 ? 1 : sections, p = pin;
  const long double d = n + 2;
  std::vector<TPoint> pts;
  if (standing) {
    // Worked example with the defaults x=50, y=100, w=20, h=50, seven sections and no pin: the
    // centre is 60 and the step is 50/9. The corners run (70,94), (50,89), (70,83) up to (50,56),
    // and the line ends at (60,50).
    const TCoordinate c = x + w / 2;
    pts = {{c, y}, {c, y - p}};
    for (int k = 1; k <= n + 1; ++k) {
      const TCoordinate px = k == 1 ? x + w : ((k - 1) % 2 == 1 ? x : x + w);
      // y decreases upward, so the spring climbs from its bottom edge y to y - h. The long double
      // keeps the fraction until NInt rounds it.
      pts.push_back({px, NInt(y - p - static_cast<long double>(h - 2 * p) * k / d)});
    }
    pts.push_back({c, y - h + p});
    pts.push_back({c, y - h});
  } else {
    // The lying spring makes the same walk along x, centred on the box's middle line. Its corners
    // alternate between the top edge y - h and the bottom edge y.
    const TCoordinate c = y - h / 2;
    pts = {{x, c}, {x + p, c}};
    for (int k = 1; k <= n + 1; ++k) {
      const TCoordinate py = k == 1 ? y - h : ((k - 1) % 2 == 1 ? y : y - h);
      pts.push_back({NInt(x + p + static_cast<long double>(w - 2 * p) * k / d), py});
    }
    pts.push_back({x + w - p, c});
    pts.push_back({x + w, c});
  }
  return pts;
}

// Pattern 0, or any value outside 1..6, leaves style untouched and returns false, so the circle
// gets no hatch.
bool HatchStyle(int32_t pattern, TBrushStyle& style) {
  static const TBrushStyle kStyles[6] = {bsBDiagonal, bsFDiagonal, bsCross,
                                         bsDiagCross, bsHorizontal, bsVertical};
  if (pattern < 1 || pattern > 6) return false;
  style = kStyles[pattern - 1];
  return true;
}

// ---- CIRCLE ------------------------------------------------------------------------------

TCircleGraph::TCircleGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "CIRCLE";
}

void TCircleGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr, kCircleRows, withDefaults);
}

void TCircleGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {xM, yM, r, FillPattern});
}

void TCircleGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  // Grid rows 7..10 hold xM, yM, r and FillPattern, in the order of kCircleRows.
  TakeExpressionRow(*this, el, pr, 7, row, xM);
  TakeExpressionRow(*this, el, pr, 8, row, yM);
  TakeExpressionRow(*this, el, pr, 9, row, r);
  TakeExpressionRow(*this, el, pr, 10, row, FillPattern);
}

void TCircleGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {xM, yM, r, FillPattern});
}

void TCircleGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  xM = NextTabField(line);
  yM = NextTabField(line);
  r = NextTabField(line);
  // Pictures with format number 308 or lower carry no fill pattern field, so such circles get no
  // hatch.
  FillPattern = "0";
  if (PictureFormatNumber() > 308) FillPattern = NextTabField(line);
}

void TCircleGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // A hidden element stops after the base painting and draws nothing of its own.
  if (!IsShownByInput()) return;
  try {
    const int32_t X = Coordinate(Value(xM)), Y = Coordinate(Value(yM));
    const long double radius = Value(r);
    Coordinate(radius);  // a radius that cannot be rounded into 32 bits ends the drawing
    // The box comes from the rounded centre and the unrounded radius. For example, centre (50,50)
    // with radius 20.4 gives 30,30 to 70,70.
    const TRect b{NInt(X - radius), NInt(Y - radius), NInt(X + radius), NInt(Y + radius)};
    // The first ellipse uses whatever pen and brush the canvas currently holds. The hatch pass
    // then paints the same ellipse a second time.
    canvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    TBrushStyle hatch{};
    if (HatchStyle(NInt(Value(FillPattern)), hatch)) {
      // Anchoring the brush at the centre makes the hatch move with the circle. The hatch lines
      // take the pen colour.
      canvas.BrushOrigin = {X, Y};
      canvas.Brush.Style = hatch;
      canvas.Brush.Color = canvas.Pen.Color;
      canvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
  // The reset sits after the try, so a hatch never carries over to the next element drawn on this
  // canvas, even after a fault.
  canvas.Brush.Style = bsSolid;
}

// Exceptions from evaluation propagate to the caller. DrawSelection then skips the frame, and
// GetBounds falls back to {-1, -1, 0, 0}.
TRect TCircleGraph::Box() {
  const long double X = Value(xM), Y = Value(yM), radius = Value(r);
  return {NInt(X - radius), NInt(Y - radius), NInt(X + radius), NInt(Y + radius)};
}

void TCircleGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Box();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TCircleGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TCircleGraph::PositionIsConstant() { return AreIntegers({&xM, &yM}); }

// Moves by the offset from LastBounds, which GetBounds must have set. The offset is formed in 64
// bits, so a large move cannot overflow 32-bit values.
void TCircleGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(xM, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(yM, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// ---- SPRING ------------------------------------------------------------------------------

TSpringGraph::TSpringGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "SPRING";
}

void TSpringGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr, kSpringRows, withDefaults);
}

void TSpringGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x, y, w, h, std::to_string(Orientation), std::to_string(Sections),
                     std::to_string(PinLength)});
}

void TSpringGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  // The last three rows are int fields, so they hold fixed numbers rather than expressions.
  Orientation = TakePlainIntegerRow(el, pr, 11, row);
  Sections = TakePlainIntegerRow(el, pr, 12, row);
  PinLength = TakePlainIntegerRow(el, pr, 13, row);
}

void TSpringGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, w, h, std::to_string(Orientation), std::to_string(Sections),
                      std::to_string(PinLength)});
}

void TSpringGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Orientation = ReadIntField(line);
  Sections = ReadIntField(line);
  PinLength = 0;
  // Only pictures with format number above 374 store a pin length; older springs get none.
  if (PictureFormatNumber() > 374) PinLength = ReadIntField(line);
}

void TSpringGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    // Orientation 0 stands the spring upright; any other value lays it down.
    const auto pts = SpringPoints(Coordinate(Value(x)), Coordinate(Value(y)), Coordinate(Value(w)),
                                  Coordinate(Value(h)), Orientation == 0, PartCount(Sections),
                                  Coordinate(PinLength));
    canvas.Polyline(pts);
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

void TSpringGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    // The selection rectangle keeps y first and y - h second, whereas GetBounds puts the smaller y
    // first as the top.
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TSpringGraph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y);
    LastBounds = {NInt(X), NInt(Y - Value(h)), NInt(X + Value(w)), NInt(Y)};
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TSpringGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TSpringGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// Maps each file keyword to the factory that creates its element.
void RegisterShapeElements() {
  RegisterElementClass("CIRCLE", &MakeElement<TCircleGraph>);
  RegisterElementClass("SPRING", &MakeElement<TSpringGraph>);
}

}  // namespace velix::anx
