/*
 * Draws two-way and three-way valves. Their colours follow an input signal compared with OnValue;
 * with DisplayMode 1 they show a proportional opening instead. Pure geometry functions supply the
 * bow-tie body, the triangular arms of the three-way valve, their opening shapes and the optional
 * stem. Paint picks the two-way or three-way painter from ThreeWay and then draws the stem on top.
 * Grid rows, file fields and ReadLine share one field order.
 */
#include "animation/elements/process/Valves.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/PictureText.h"
#include "foundation/FloatText.h"

#include <algorithm>

namespace velix::anx {

namespace {
// Round(v / onValue * full), limited to 0..limit; an empty threshold ends the drawing.
int Opening(long double v, long double onValue, long double full, int limit) {
  // A zero threshold would mean division by zero, so the error stops the drawing instead. Example:
  // v = 3, onValue = 5 and full = 25 give 15.
  if (onValue == 0) throw EElementError("Division durch Null");
  return RoundedShare(v / onValue * full, limit);
}
}  // namespace

std::vector<std::array<TPoint, 2>> ValveStems(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t o) {
  // Orientations 0..3 have no stem.
  if (o < 4 || o > 11) return {};
  const TCoordinate cx = X + W / 2, cy = Y - H / 2, q = W / 4, r = H / 4;
  const TPoint ends[4] = {{cx, Y - H}, {X + W, cy}, {cx, Y}, {X, cy}};
  // o % 4 picks the stem end (0 top, 1 right, 2 bottom, 3 left), and each stem starts at the box
  // centre.
  std::vector<std::array<TPoint, 2>> lines{{TPoint{cx, cy}, ends[o % 4]}};
  // From 8 on, a bar half the box side long crosses the stem's end. For example, o = 9 places it
  // on the right edge from Y - H/4 to Y - 3H/4.
  if (o >= 8) {
    const std::array<TPoint, 2> bars[4] = {{TPoint{X + q, Y - H}, TPoint{X + W - q, Y - H}},
                                           {TPoint{X + W, Y - r}, TPoint{X + W, Y - H + r}},
                                           {TPoint{X + q, Y}, TPoint{X + W - q, Y}},
                                           {TPoint{X, Y - r}, TPoint{X, Y - H + r}}};
    lines.push_back(bars[o % 4]);
  }
  return lines;
}

std::array<TPoint, 4> BowTie(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t o) {
  // Even orientations give two triangles pointing at the centre from the left and right edges; odd
  // ones point in from the top and bottom. The point order makes the polygon's edges cross at the
  // centre.
  if (o % 2 == 0) return {TPoint{X, Y}, {X, Y - H}, {X + W, Y}, {X + W, Y - H}};
  return {TPoint{X, Y}, {X + W, Y - H}, {X, Y - H}, {X + W, Y}};
}

std::array<TPoint, 4> BowTieOpening(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t o, long double v,
                                    long double onValue) {
  const TCoordinate cx = X + W / 2, cy = Y - H / 2;
  if (o % 2 == 0) {
    // s is the half width of the opening, 0..W/2, and e is how far the diagonals lie inside the
    // top and bottom edges at cx ± s. For example, W = 50, H = 25 and v = onValue give s = 25 and
    // e = 0, the whole body; v = 0 gives s = 0 with all points near the centre.
    const TCoordinate s = Opening(v, onValue, W * 0.5L, W / 2);
    if (W == 0) throw EElementError("Division durch Null");
    const long double e = (0.5L * W - s) * H / W;
    return {TPoint{cx - s, NInt(Y - e)}, {cx - s, NInt(e + Y - H)}, {cx + s, NInt(Y - e)},
            {cx + s, NInt(e + Y - H)}};
  }
  // Odd orientations open vertically: s runs 0..H/2, and f places the points on the diagonals at
  // cy ± s.
  const TCoordinate s = Opening(v, onValue, H * 0.5L, H / 2);
  if (H == 0) throw EElementError("Division durch Null");
  const long double f = (0.5L * H + s) * W / H;
  return {TPoint{NInt(X + f), cy + s}, {NInt(X + W - f), cy + s}, {NInt(X + f), cy - s},
          {NInt(X + W - f), cy - s}};
}

// Each arm is a triangle from the box centre to a base spanning the middle half of one edge: 1
// left, 2 top, 3 right, any other value bottom.
std::array<TPoint, 3> ValveArm(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int arm) {
  const TPoint c{X + W / 2, Y - H / 2};
  const TCoordinate upper = NInt(Y - 0.5L * H - 0.25L * H), lower = NInt(Y - 0.5L * H + 0.25L * H);
  const TCoordinate right = NInt(X + 0.5L * W + 0.25L * W), left = NInt(X + 0.5L * W - 0.25L * W);
  switch (arm) {
    case 1: return {c, TPoint{X, upper}, TPoint{X, lower}};
    case 3: return {c, TPoint{X + W, upper}, TPoint{X + W, lower}};
    case 2: return {c, TPoint{right, Y - H}, TPoint{left, Y - H}};
    default: return {c, TPoint{right, Y}, TPoint{left, Y}};
  }
}

// Works like ValveArm but reaches only d pixels from the centre, with the base growing in
// proportion. For example, W = H = 48 and d = 24 on arm 1 give the full left arm, with its base
// from Y - 36 to Y - 12.
std::array<TPoint, 3> ValveArmOpening(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int arm, int d) {
  const TCoordinate cx = X + W / 2, cy = Y - H / 2;
  const TPoint c{cx, cy};
  if (arm == 1 || arm == 3) {
    if (W == 0) throw EElementError("Division durch Null");
    const TCoordinate ex = arm == 1 ? cx - d : cx + d;
    const long double slope = 0.5L * H / W * d;
    return {c, TPoint{ex, NInt(Y - 0.5L * H - slope)}, TPoint{ex, NInt(Y - 0.5L * H + slope)}};
  }
  if (H == 0) throw EElementError("Division durch Null");
  const TCoordinate ey = arm == 2 ? cy - d : cy + d;
  const long double slope = 0.5L * W / H * d;
  return {c, TPoint{NInt(X + 0.5L * W + slope), ey}, TPoint{NInt(X + 0.5L * W - slope), ey}};
}

// The orientation mod 4 names the arm that a three-way valve leaves out. Paint lets only
// orientations 0..11 reach here.
int MissingArm(int32_t orientation) {
  static const int kMissing[4] = {2, 3, 4, 1};
  return kMissing[orientation % 4];
}

// Looks up the fixed arm F and the two switching arms A and B. The sign of fixJunction plays no
// part in the lookup, only in PaintThreeWay's colouring.
bool JunctionArms(int32_t orientation, int32_t fixJunction, int& fixed, int& a, int& b) {
  // [orientation mod 4][|FixJunction| - 1] = F, A, B
  static const int kArms[4][3][3] = {{{1, 3, 4}, {3, 1, 4}, {4, 1, 3}},
                                     {{2, 4, 1}, {4, 2, 1}, {1, 2, 4}},
                                     {{3, 1, 2}, {1, 3, 2}, {2, 3, 1}},
                                     {{4, 2, 3}, {2, 4, 3}, {3, 4, 2}}};
  // The negation is done in 64 bits so the smallest int32 does not overflow. Magnitudes outside
  // 1..3 return false and leave the outputs untouched.
  const int64_t j = fixJunction < 0 ? -static_cast<int64_t>(fixJunction) : fixJunction;
  if (j < 1 || j > 3) return false;
  const int* arms = kArms[orientation % 4][j - 1];
  fixed = arms[0], a = arms[1], b = arms[2];
  return true;
}

TValveGraph::TValveGraph(TPicture& window, TVariableValues& vars, bool threeWay)
    : TGraph(window, vars), ThreeWay(threeWay) {
  Keyword = threeWay ? "VALVE3" : "VALVE";
  if (threeWay) w = h = "48";
  RGBFill = "12632256";
}

// The file line writes OnValue with FloatToStrCfgExact, while the grid shows the FloatToStrCfg
// text. FixJunction is added only for three-way valves.
std::vector<std::string> TValveGraph::Fields(bool pictureLine) {
  std::vector<std::string> f = {x, y, w, h, Input, pictureLine ? FloatToStrCfgExact(OnValue) : FloatToStrCfg(OnValue), RGBOpen, RGBClosed,
                                std::to_string(Orientation), std::to_string(DisplayMode)};
  if (ThreeWay) f.push_back(std::to_string(FixJunction));
  return f;
}

void TValveGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  std::vector<TPropertyRow> rows = {{"x", "40"}, {"y", "60"}, {"w", ThreeWay ? "48" : "50"},
                                    {"h", ThreeWay ? "48" : "25"}, {"Input", "-1"},
                                    {"OnValue", "5"}, {"RGBOpen", "0"}, {"RGBClosed", "16777215"},
                                    {"Orientation", "0"}, {"DisplayMode", "0"}};
  if (ThreeWay) rows.push_back({"FixJunction", "1"});
  InitExtraRows(pr, rows, withDefaults);
}

void TValveGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields(false));
}

void TValveGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Input);
  OnValue = TakePlainRealRow(el, pr, 12, row, OnValue);
  // The colour cells are kept as text and evaluated at paint time.
  RGBOpen = pr.Cell(1, 13);
  RGBClosed = pr.Cell(1, 14);
  Orientation = TakeIntegerRow(el, pr, 15, row);
  DisplayMode = TakeIntegerRow(el, pr, 16, row);
  if (ThreeWay) FixJunction = TakeIntegerRow(el, pr, 17, row);
}

void TValveGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields(true));
}

void TValveGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  OnValue = ParseFloat(NextTabField(line));
  RGBOpen = NextTabField(line);
  RGBClosed = NextTabField(line);
  Orientation = ReadIntField(line);
  const int format = PictureFormatNumber();
  if (!ThreeWay) {
    // Older pictures knew only valves with a stem: their orientations 0..3 are today's 4..7.
    // (added in 64 bits: a stored orientation near the integer limit stays one that draws nothing)
    if (format < 351) Orientation = static_cast<int32_t>(std::min<int64_t>(int64_t{Orientation} + 4, INT32_MAX));
    else DisplayMode = ReadIntField(line);
    return;
  }
  // Three-way pictures carry DisplayMode only above format number 350 and FixJunction only above
  // 353; otherwise the defaults remain.
  if (format > 350) DisplayMode = ReadIntField(line);
  if (format > 353) FixJunction = ReadIntField(line);
}

void TValveGraph::PaintTwoWay(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TColor stroke) {
  // An input of "-1" means no signal: the body takes RGBFill and no opening is drawn.
  const bool input = Input != "-1";
  const long double v = input ? SignalOrExpressionValue(Input) : 0;
  // The valve is on when the value reaches OnValue. For example, with OnValue 5, an input of 5 is
  // on and 4.9 is off.
  const bool on = input && v >= OnValue;
  c.Brush.Style = bsSolid;
  c.Brush.Color = static_cast<TColor>(
      NInt(Value(!input ? RGBFill : (on && DisplayMode != 1) ? RGBOpen : RGBClosed)));
  const auto outline = BowTie(X, Y, W, H, Orientation);
  c.Polygon(outline);
  if (input && DisplayMode == 1) {
    const auto opening = BowTieOpening(X, Y, W, H, Orientation, v, OnValue);
    c.Brush.Color = static_cast<TColor>(NInt(Value(RGBOpen)));
    // The opening is filled without a pen, then the outline is redrawn with a clear brush so its
    // edges stay on top.
    c.Pen.Style = psClear;
    c.Polygon(opening);
    c.Pen.Style = psSolid;
    c.Pen.Color = stroke;
    c.Brush.Style = bsClear;
    c.Polygon(outline);
  }
}

void TValveGraph::PaintThreeWay(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TColor stroke) {
  const int missing = MissingArm(Orientation);
  // Each arm call resets the pen, because the opening pass clears it. A missing colour keeps the
  // current brush, which the final outline pass sets to bsClear.
  auto arm = [&](int n, std::optional<TColor> colour) {
    c.Pen.Style = psSolid;
    c.Pen.Color = stroke;
    if (colour) c.Brush.Color = *colour;
    c.Polygon(ValveArm(X, Y, W, H, n));
  };
  c.Brush.Style = bsSolid;
  // With no input, the three present arms all get RGBFill.
  if (Input == "-1") {
    const TColor fill = static_cast<TColor>(NInt(Value(RGBFill)));
    for (int n = 1; n <= 4; ++n)
      if (n != missing) arm(n, fill);
    return;
  }
  const long double v = SignalOrExpressionValue(Input);
  const bool on = v >= OnValue;
  const TColor openColour = static_cast<TColor>(NInt(Value(RGBOpen)));
  const TColor closed = static_cast<TColor>(NInt(Value(RGBClosed)));
  // In DisplayMode 1 every arm first takes the closed colour, and the opening triangles then show
  // the open state.
  const TColor open = DisplayMode == 1 ? closed : openColour;
  int f = 0, a = 0, b = 0;
  const bool arms = JunctionArms(Orientation, FixJunction, f, a, b);
  // When JunctionArms rejects FixJunction, no arm is filled.
  if (arms) {
    arm(f, open);
    // A positive FixJunction opens B when on and A when off; a negative one swaps the roles of A
    // and B.
    if (FixJunction > 0) {
      arm(a, on ? closed : open);
      arm(b, on ? open : closed);
    } else {
      arm(b, on ? closed : open);
      arm(a, on ? open : closed);
    }
  }
  if (DisplayMode != 1) return;
  if (arms) {
    arm(f, openColour);
    // The opening is sized from the smaller half side m. For example, a 48 by 48 box with v at
    // half of OnValue gives m = 24 and s = 12.
    const TCoordinate m = W < H ? W / 2 : H / 2;
    const TCoordinate s = Opening(v, OnValue, m, m);
    c.Pen.Style = psClear;
    c.Brush.Color = openColour;
    const int first = FixJunction > 0 ? a : b, second = FixJunction > 0 ? b : a;
    // The two switching arms share the opening: the first gets m - s and the second gets s. At v =
    // OnValue the first is therefore empty and the second full.
    c.Polygon(ValveArmOpening(X, Y, W, H, first, m - s));
    c.Polygon(ValveArmOpening(X, Y, W, H, second, s));
  }
  // The outlines of the three present arms are drawn over the fills.
  c.Brush.Style = bsClear;
  for (int n = 1; n <= 4; ++n)
    if (n != missing) arm(n, std::nullopt);
}

void TValveGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // Orientations outside 0..11 draw nothing at all.
  if (!IsShownByInput() || Orientation < 0 || Orientation > 11) return;
  try {
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w)), H = Coordinate(Value(h));
    const TColor stroke = static_cast<TColor>(NInt(Value(RGBStroke)));
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = stroke;
    if (ThreeWay) PaintThreeWay(canvas, X, Y, W, H, stroke);
    else PaintTwoWay(canvas, X, Y, W, H, stroke);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = stroke;
    // Stems are drawn after the body so they lie on top of it.
    for (const auto& line : ValveStems(X, Y, W, H, Orientation)) {
      canvas.MoveTo(line[0].X, line[0].Y);
      canvas.LineTo(line[1].X, line[1].Y);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

void TValveGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

// An evaluation error leaves {-1, -1, 0, 0}, which SetBounds then measures from.
TRect TValveGraph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y);
    LastBounds = {NInt(X), NInt(Y - Value(h)), NInt(X + Value(w)), NInt(Y)};
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TValveGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

// Shifts x and y by the move since GetBounds, using 64-bit differences.
void TValveGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// Registers both valve keywords with their element factories.
void RegisterValveElements() {
  RegisterElementClass("VALVE", &MakeElement<TValveGraph>);
  RegisterElementClass("VALVE3", &MakeElement<TValve3Graph>);
}

}  // namespace velix::anx
