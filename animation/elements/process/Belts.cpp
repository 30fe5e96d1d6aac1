/*
 * Draws two conveyor elements. BELT lays a belt along an axis from (x, y) of length w at angle
 * Angle and thickness h: wheels spaced evenly along it with three spokes turned by Phase, two
 * tangent lines for the belt, and optionally a state bar coloured from the input. BELT2 is a
 * rectangle whose hatch slides one unit per step. Both advance their animation only when
 * AnimationStepDue reports a step against LastStepTime, and both keep Fields() in the order of the
 * property rows from row 7 and of a saved line.
 */
#include "animation/elements/process/Belts.h"

#include "animation/ElementFactory.h"
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {
constexpr long double kPi = std::numbers::pi_v<long double>;
}  // namespace

// n is the number of gaps; Paint raises Wheels to at least 2 first, so n is at least 1. Example: W
// 200 at angle 0 with two wheels gives steps of (200, 0).
TBeltAxis::TWheels TBeltAxis::Wheels(int wheels) const {
  const long double n = wheels - 1;
  const TCosSin t = CosSin(A);
  return {X, Y, W * t.Cos / n, W * t.Sin / n};
}

// Wheels count from 1, which sits at (X, Y).
TPoint TBeltAxis::TWheels::Centre(int i) const { return {NInt(X + Dx * (i - 1)), NInt(Y + Dy * (i - 1))}; }

std::array<TPoint, 4> TBeltAxis::StateBar() const {
  const TCosSin t = CosSin(A);
  const long double c = t.Cos, s = t.Sin, q = 0.25L * H;
  // The bar runs from 10% to 90% of the axis and reaches H/4 to each side: W 200, H 20 and angle 0
  // put its corners 20 and 180 along the axis and 5 above and below it.
  const TPoint S{NInt(X + W * c * 0.1L), NInt(Y + W * s * 0.1L)};
  const TPoint E{NInt(X + W * c * 0.9L), NInt(Y + W * s * 0.9L)};
  return {TPoint{NInt(S.X + q * s), NInt(S.Y - q * c)}, {NInt(S.X - q * s), NInt(S.Y + q * c)},
          {NInt(E.X - q * s), NInt(E.Y + q * c)}, {NInt(E.X + q * s), NInt(E.Y - q * c)}};
}

std::array<TPoint, 2> TBeltAxis::Tangent(int side) const {
  const TCosSin t = CosSin(A);
  // side 1 and -1 put the lines H/2 to either side of the axis; at angle 0, side 1 is the upper
  // one.
  const long double c = t.Cos, s = t.Sin, o = 0.5L * H * side;
  return {TPoint{NInt(X + o * s), NInt(Y - o * c)},
          TPoint{NInt(X + W * c + o * s), NInt(Y + W * s - o * c)}};
}

TColor BeltBarColour(int32_t colorMode, long double v) {
  // Mode 0 tells only still from running; otherwise -1 or less is yellow, between -1 and 1 red, 1
  // or more green.
  if (colorMode == 0) return v != 0 ? RGB(0, 128, 0) : clRed;
  if (v <= -1) return clYellow;
  return v < 1 ? clRed : RGB(0, 128, 0);
}

int BeltStep(int32_t direction, long double v) {
  // An input of 1 or more moves forward for directions 0 and 2 and backward for any other. Below 1
  // only directions 0 and 1 move, by the input's sign, reversed for 1: direction 1 with 0.5 gives
  // -1, direction 2 with 0.5 gives 0.
  if (v >= 1) return direction == 0 || direction == 2 ? 1 : -1;
  if (direction != 0 && direction != 1) return 0;
  const int sense = direction == 0 ? 1 : -1;
  if (v > 0) return sense;
  if (v < 0) return -sense;
  return 0;
}

// ---- BELT --------------------------------------------------------------------------------

TBeltGraph::TBeltGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars), LastStepTime(AnimationTickCount()) {
  Keyword = "BELT";
  LType = 1;
  RGBFill = "12632256";
}

std::vector<std::string> TBeltGraph::Fields() {
  return {x, y, w, h, Input, std::to_string(Animated), Angle, std::to_string(Direction),
          std::to_string(Wheels), Delay, std::to_string(ColorRect), std::to_string(ColorMode)};
}

void TBeltGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // The designer proposes a shorter Delay (30) than a new element holds (50).
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"w", "200"}, {"h", "20"}, {"Input", "-1"},
                 {"Animated (0/1)", "0"}, {"Angle", "0"}, {"Direction (0-3)", "0"},
                 {"Wheels", "2"}, {"Delay", "30"}, {"ColorRect (0/1)", "0"},
                 {"ColorMode (0/1)", "0"}},
                withDefaults);
}

void TBeltGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

void TBeltGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  // Rows 7 to 18 follow the Fields() order.
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Input);
  Animated = TakeIntegerRow(el, pr, 12, row);
  TakeRealRow(*this, el, pr, 13, row, Angle);
  Direction = TakeIntegerRow(el, pr, 14, row);
  Wheels = TakeIntegerRow(el, pr, 15, row);
  TakeExpressionRow(*this, el, pr, 16, row, Delay);
  ColorRect = TakeIntegerRow(el, pr, 17, row);
  ColorMode = TakeIntegerRow(el, pr, 18, row);
}

void TBeltGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void TBeltGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  Animated = ReadIntField(line);
  Angle = NextTabField(line);
  Direction = ReadIntField(line);
  Wheels = ReadIntField(line);
  Delay = NextTabField(line);
  // Older pictures have no ColorRect or ColorMode field: both start at 0 and are read only when
  // the format number is above 355 and above 405.
  ColorRect = ColorMode = 0;
  if (PictureFormatNumber() > 355) ColorRect = ReadIntField(line);
  if (PictureFormatNumber() > 405) ColorMode = ReadIntField(line);
}

void TBeltGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const long double v = SignalOrExpressionValue(Input);
    const bool running = v != 0;
    canvas.Brush.Style = bsSolid;
    const TBeltAxis axis{static_cast<long double>(Coordinate(Value(x))), static_cast<long double>(Coordinate(Value(y))),
                         static_cast<long double>(Coordinate(Value(w))), static_cast<long double>(Coordinate(Value(h))),
                         Value(Angle)};
    if (ColorRect == 1) {
      canvas.Brush.Color = BeltBarColour(ColorMode, v);
      canvas.Polygon(axis.StateBar());
    }
    canvas.Brush.Color = static_cast<TColor>(NInt(Value(RGBFill)));
    if (Wheels < 2) Wheels = 2;  // kept: the raised count is what the picture then stores
    // The wheel radius is half of h, truncated: h 21 gives 10.
    const TCoordinate r = static_cast<int>(axis.H) / 2;
    const int wheels = FigureCount(Wheels);
    // The spacing always uses Wheels, even where FigureCount gives a different number of wheels to
    // draw.
    const TBeltAxis::TWheels centres = axis.Wheels(Wheels);
    // The three spokes stand alike in every wheel.
    struct TSpoke {
      TCoordinate X, Y;
    } spokes[3];
    int k = 0;
    // Three diameters 60 degrees apart; at Phase 0 the first is vertical, since X comes from the
    // sine.
    for (long double a : {Phase, Phase + kPi / 3, Phase + 2 * kPi / 3}) {
      const TCosSin t = CosSin(a);
      spokes[k++] = {NInt(r * t.Sin), NInt(r * t.Cos)};
    }
    for (int i = 1; i <= wheels; ++i) {
      const TPoint c = centres.Centre(i);
      canvas.Ellipse(c.X - r, c.Y - r, c.X + r, c.Y + r);
      // Spokes are drawn one pixel wide whatever the outline pen, which is restored for the next
      // wheel.
      const int width = canvas.Pen.Width;
      canvas.Pen.Width = 1;
      for (const TSpoke& s : spokes) {
        canvas.MoveTo(c.X + s.X, c.Y - s.Y);
        canvas.LineTo(c.X - s.X, c.Y + s.Y);
      }
      canvas.Pen.Width = width;
    }
    for (int side : {1, -1}) {
      const auto t = axis.Tangent(side);
      canvas.MoveTo(t[0].X, t[0].Y);
      canvas.LineTo(t[1].X, t[1].Y);
    }
    if (Animated == 1 && AnimationStepDue(*Window, Value(Delay), LastStepTime)) {
      // An Input of literally -1 turns the wheels forward with no signal; otherwise a running
      // input turns them by BeltStep, 0.1 radian per step.
      if (Input == "-1") Phase += 0.1L;
      else if (running) Phase += 0.1L * BeltStep(Direction, v);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

TRect TBeltGraph::Frame() {
  const long double X = Value(x), Y = Value(y), W = Value(w), A = Value(Angle);
  const TCosSin t = CosSin(A);
  // Example: x 40, y 60, w 200, angle 0 and h 20 give {40, 60, 240, 60}, grown to {30, 50, 250,
  // 70}.
  const TRect r = Normalized({NInt(X), NInt(Y), NInt(X + W * t.Cos), NInt(Y + W * t.Sin)});
  return Grown(r, Coordinate(Value(h)) / 2);
}

void TBeltGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Frame();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TBeltGraph::GetBounds() {
  try {
    LastBounds = Frame();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TBeltGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TBeltGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// ---- BELT2 -------------------------------------------------------------------------------

TBelt2Graph::TBelt2Graph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars), LastStepTime(AnimationTickCount()) {
  Keyword = "BELT2";
  RGBFill = "12632256";
}

std::vector<std::string> TBelt2Graph::Fields() {
  return {x, y, w, h, Input, std::to_string(Direction), Delay};
}

void TBelt2Graph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"w", "50"}, {"h", "30"}, {"Input", "1"},
                 {"Direction (0-3)", "0"}, {"Delay", "50"}},
                withDefaults);
}

void TBelt2Graph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

void TBelt2Graph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeExpressionRow(*this, el, pr, 11, row, Input);
  Direction = TakeIntegerRow(el, pr, 12, row);
  TakeExpressionRow(*this, el, pr, 13, row, Delay);
}

void TBelt2Graph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void TBelt2Graph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  Direction = ReadIntField(line);
  Delay = NextTabField(line);
}

void TBelt2Graph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    int32_t signal = 0;
    // An Input of literal 0 stops the belt without evaluating anything.
    long double v = TryParseInt32(Input, signal) && signal == 0 ? 0 : SignalOrExpressionValue(Input);
    // Directions 1 and 3 run the other way.
    if (Direction == 1 || Direction == 3) v = -v;
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w)), H = Coordinate(Value(h));
    // The belt stands on y and reaches h upwards.
    canvas.Rectangle(X, Y - H, X + W, Y);
    if (Direction == 0 || Direction == 1) {
      canvas.Brush.Style = bsVertical;
      // Moving the brush origin by Phase slides the stripes one unit per step: vertical stripes
      // move along x for directions 0 and 1, horizontal ones along y for 2 and 3; any other
      // direction is drawn solid.
      canvas.BrushOrigin = {Phase, Y};
    } else if (Direction == 2 || Direction == 3) {
      canvas.Brush.Style = bsHorizontal;
      canvas.BrushOrigin = {X, Phase};
    } else {
      canvas.Brush.Style = bsSolid;
    }
    // The second rectangle lays the hatch, in the pen colour, over the first rectangle's fill.
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(X, Y - H, X + W, Y);
    canvas.Brush.Style = bsSolid;
    if (AnimationStepDue(*Window, RoundedDelay(Value(Delay)), LastStepTime)) {
      if (v > 0) ++Phase;
      else if (v < 0) --Phase;
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
  // Phase wraps within 0 to 7, 8 going to 0 and -1 to 7, also after a fault.
  if (Phase > 7) Phase = 0;
  if (Phase < 0) Phase = 7;
}

void TBelt2Graph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TBelt2Graph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y);
    // The rectangle from y - h to y that Paint fills.
    LastBounds = {NInt(X), NInt(Y - Value(h)), NInt(X + Value(w)), NInt(Y)};
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TBelt2Graph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TBelt2Graph::SetBounds(const TRect& b) {
  // As for BELT, the shift is taken from the bounds last reported.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// Registers both keywords with the element factory.
void RegisterBeltElements() {
  RegisterElementClass("BELT", &MakeElement<TBeltGraph>);
  RegisterElementClass("BELT2", &MakeElement<TBelt2Graph>);
}

}  // namespace velix::anx
