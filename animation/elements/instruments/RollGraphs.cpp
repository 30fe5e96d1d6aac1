/*
 * Draws conveyor rollers whose grey stripe steps with the animation clock. TRollBase holds the
 * texts, grid rows 7 to 15, the picture line and the turning state. Paint evaluates the turning
 * value and the delay, lets the subclass draw with the current Phase, and then moves Phase one
 * step toward the value's sign when AnimationStepDue allows. The subclasses supply the fifth field
 * (Alpha as an expression, Rolls as an integer), the drawing, and the rectangle used for
 * selection, bounds and moving. Phase and LastTick live only in memory and carry over from one
 * paint to the next.
 */
#include "animation/elements/instruments/RollGraphs.h"

#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/elements/process/ProcessFields.h"
#include "foundation/RunTimeErrors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {
constexpr TColor kStripe = 8421504;

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// `from` moved by `length` pixels along the direction (cs, -sn). The sum is formed in 64 bits;
// a point beyond 32 bits raises (ends the drawing) instead of wrapping around.
TPoint Shifted(TPoint from, long double cs, long double sn, TCoordinate length) {
  // From (40, 60) with cs 1, sn 0 and length 10 the result is (50, 60); with cs 0 and sn 1 it is
  // (40, 50), because a positive sine moves up the screen.
  const long double l = static_cast<long double>(length.Wide());
  return PixelPoint(TCoordinate(from.X) + Coordinate(cs * l), TCoordinate(from.Y) - Coordinate(sn * l));
}

// a + f * (b - a), rounded; formed in extended precision.
int32_t Between(int a, int b, long double f) {
  // For a 2, b 8 and f 0.5 the result is 5.
  return NInt(f * (static_cast<long double>(b) - a) + a);
}
}  // namespace

std::array<TPoint, 4> RollCorners(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, long double alpha) {
  // The second pair is the direction a quarter turn further on; the length H is laid off along it.
  const TCosSin t = CosSin(alpha), t2 = CosSin(alpha + std::numbers::pi_v<long double> / 2);
  const long double c = t.Cos, s = t.Sin, c2 = t2.Cos, s2 = t2.Sin;
  const TPoint p0{X, Y};
  const TPoint p1 = Shifted(p0, c, s, W);
  // P1 lies W along alpha, and P2 and P3 lie H further along the quarter-turned direction. With
  // alpha 0, X 40, Y 60, W 10 and H 40 the corners are (40, 60), (50, 60), (50, 20) and (40, 20).
  return {p0, p1, Shifted(p1, c2, s2, H), Shifted(p0, c2, s2, H)};
}

TRollBase::TRollBase(TPicture& window, TVariableValues& vars, const char* keyword)
    : TGraph(window, vars), LastTick(AnimationTickCount()) {
  Keyword = keyword;
  RGBFill = "15917768";
}

void TRollBase::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  // Unlike the other instruments, the base rows stay as the base shows them; Input is an ordinary
  // row, 12, after the fifth.
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"w", "10"}, {"h", "40"}, {FifthLabel(), FifthDefault()},
                 {"Input", "1"}, {"Direction (0/1)", "0"}, {"Delay", "50"}, {"AxisWidth", "0"}},
                withDefaults);
}

void TRollBase::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  // Values follow the grid order of InitPropertyGrid; FifthText gives Alpha or the Rolls count as
  // text.
  ShowExtraRows(pr, {x, y, w, h, FifthText(), Input, std::to_string(Direction), Delay,
                     std::to_string(AxisWidth)});
}

void TRollBase::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  // Row 11 goes to the subclass: an expression check for Alpha, an integer check for Rolls.
  TakeFifth(el, pr, row);
  TakeExpressionRow(*this, el, pr, 12, row, Input);
  Direction = TakeIntegerRow(el, pr, 13, row);
  TakeExpressionRow(*this, el, pr, 14, row, Delay);
  AxisWidth = TakeIntegerRow(el, pr, 15, row);
}

void TRollGraph::TakeFifth(TStringGrid& el, TStringGrid& pr, int row) {
  TakeExpressionRow(*this, el, pr, 11, row, Alpha);  // "0.0" passes as an expression
}

void TRollBeltGraph::TakeFifth(TStringGrid& el, TStringGrid& pr, int row) {
  Rolls = TakeIntegerRow(el, pr, 11, row);
}

void TRollBeltGraph::SetFifth(std::string text) {
  // Reached from ReadLine: a field that is not an integer raises out of it after x, y, w and h are
  // already set.
  if (!TryParseInt32(text, Rolls)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
}

void TRollBase::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // Same field order as ReadLine; the fifth field is Alpha for a single roller and Rolls for a
  // belt.
  AppendFields(line, {x, y, w, h, FifthText(), Input, std::to_string(Direction), Delay,
                      std::to_string(AxisWidth)});
}

void TRollBase::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h}) *field = NextTabField(line);
  SetFifth(NextTabField(line));
  Input = NextTabField(line);
  Direction = ReadIntField(line);
  Delay = NextTabField(line);
  AxisWidth = ReadIntField(line);
}

long double TRollBase::TurnValue() const {
  int32_t plain = 1;
  // The text "0" gives 0 without evaluating the signal; any other text is evaluated and may raise.
  // With Input 3 and Direction 1 the result is -3.
  long double v = TryParseInt32(Input, plain) && plain == 0 ? 0 : CheckedSignalValue(*this, Input);
  return Direction != 0 ? -v : v;
}

void TRollBase::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const long double v = TurnValue();
    // Both values are evaluated before drawing, so either failure leaves the rollers undrawn and
    // Phase unchanged.
    const long double delay = RoundedDelay(CheckedValue(*this, Delay));
    // Drawn with the current Phase; a step made now shows only at the next paint.
    DrawRollers(canvas, v);
    // AnimationStepDue works on a copy, so LastTick changes only when a step is due.
    uint32_t last = LastTick;
    if (AnimationStepDue(*Window, delay, last)) {
      LastTick = last;
      // A zero value still uses up the due step and restarts the wait, but the stripe stays where
      // it is.
      Phase += v > 0 ? 1 : v < 0 ? -1 : 0;
    }
    // Phase cycles through 0 to 10: one step past 10 wraps to 0 and one below 0 wraps to 10, so
    // both senses of turning walk the same eleven positions.
    if (Phase > 10) Phase = 0;
    if (Phase < 0) Phase = 10;
  } catch (const std::exception&) {
    // a value that cannot be evaluated ends the drawing; the phase stays as it was
  }
}

void TRollGraph::DrawRollers(TCanvas& c, long double v) {
  // Every property is evaluated at every paint; one that cannot be evaluated raises to Paint,
  // which then skips the step.
  const TCoordinate X = Coordinate(CheckedValue(*this, x)), Y = Coordinate(CheckedValue(*this, y)), W = Coordinate(CheckedValue(*this, w)), H = Coordinate(CheckedValue(*this, h));
  const long double alpha = CheckedValue(*this, Alpha);
  const TCosSin t = CosSin(alpha), t2 = CosSin(alpha + std::numbers::pi_v<long double> / 2);
  const long double cs = t.Cos, sn = t.Sin, cs2 = t2.Cos, sn2 = t2.Sin;
  const TColor penColour = c.Pen.Color;
  const int penWidth = c.Pen.Width;
  const std::array<TPoint, 4> P = RollCorners(X, Y, W, H, alpha);
  // The axis is drawn before the body, so the filled polygon covers its middle and only the two
  // ends stick out.
  if (AxisWidth > 0) {
    c.Pen.Color = clBlack;
    c.Pen.Width = AxisWidth;
    // The overhang is a twelfth of the length, rounded: an H of 40 gives 3 pixels beyond each
    // short edge.
    const long double r = NInt(H * (1.0L / 12));
    auto middle = [](TPoint a, TPoint b) { return TPoint{Between(a.X, b.X, 0.5L), Between(a.Y, b.Y, 0.5L)}; };
    const TPoint m1 = middle(P[0], P[1]), m2 = middle(P[3], P[2]);
    // cos beta equals sin alpha and sin beta equals cos alpha, so (cb, sb) points along the
    // length, away from the roller at m1. For the roller in the RollCorners example the axis runs
    // from (45, 63) to (45, 17).
    const long double beta = std::numbers::pi_v<long double> / 2 - alpha;
    const TCosSin tb = CosSin(beta);
    const long double cb = tb.Cos, sb = tb.Sin;
    Line(c, NInt(cb * r + m1.X), NInt(sb * r + m1.Y), NInt(m2.X - cb * r), NInt(m2.Y - sb * r));
    c.Pen.Color = penColour;
    c.Pen.Width = penWidth;
  }
  // Filled with the current brush; the outline is drawn again later with a clear brush so that the
  // highlight and the stripe do not cover it.
  c.Polygon(P);
  c.Pen.Color = clWhite;
  // The white highlight runs one pixel inside, along the side from P0 to P3 and then the far edge
  // toward P2.
  const TPoint q0{X + 1, Y - 1};
  const TPoint q1 = Shifted(q0, cs, sn, W - 2);
  const TPoint q2 = Shifted(q1, cs2, sn2, H - 2), q3 = Shifted(q0, cs2, sn2, H - 2);
  const TPoint light[3] = {q0, q3, q2};
  c.Polyline(light);
  // A roller that stands still shows no stripe, whereas the belts draw theirs regardless.
  if (v != 0) {
    c.Pen.Color = kStripe;
    const TPoint r0{X, Y - 2};
    const TPoint r1 = Shifted(r0, cs, sn, W - 2);
    const TPoint r2 = Shifted(r1, cs2, sn2, H - 3), r3 = Shifted(r0, cs2, sn2, H - 3);
    // Phase 0 puts the stripe on the P0 side, 10 on the P1 side, and 5 halfway across the width.
    const long double f = Phase * 0.1L;
    Line(c, Between(r0.X, r1.X, f), Between(r0.Y, r1.Y, f), Between(r3.X, r2.X, f), Between(r3.Y, r2.Y, f));
  }
  c.Pen.Color = penColour;
  c.Brush.Style = bsClear;
  c.Polygon(P);
  // The four corner pixels are set to the background colour, so they show the background instead
  // of the outline.
  for (const TPoint& p : P) c.SetPixel(p.X, p.Y, static_cast<TColor>(Window->Settings.BackColor));
}

TRect TRollGraph::Box() const {
  // The same corners as the drawing, so the selection follows the turned roller; the loop forms
  // their enclosing rectangle.
  const std::array<TPoint, 4> P =
      RollCorners(Coordinate(CheckedValue(*this, x)), Coordinate(CheckedValue(*this, y)), Coordinate(CheckedValue(*this, w)), Coordinate(CheckedValue(*this, h)), CheckedValue(*this, Alpha));
  TRect r{10000, 10000, 0, 0};
  for (const TPoint& p : P) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TRollBeltGraph::TRollBeltGraph(TPicture& window, TVariableValues& vars, bool vertical)
    : TRollBase(window, vars, vertical ? "VROLLBELT" : "HROLLBELT"), Vertical(vertical) {}

void TRollBeltGraph::DrawRollers(TCanvas& c, long double) {
  // The value is ignored: the stripe is drawn at its Phase even when the belt stands still, and
  // the sense of stepping comes from Paint.
  for (int i = 1, rolls = FigureCount(Rolls); i <= rolls; ++i) {
    const TCoordinate W = Coordinate(CheckedValue(*this, w)), H = Coordinate(CheckedValue(*this, h));
    // Roller i lies (i - 1) times 1.5 widths to the right, or 1.5 heights up on a vertical belt; a
    // W of 10 puts the rollers at x, x + 15 and x + 30, leaving half a width between them.
    const TCoordinate L = Coordinate(Vertical ? CheckedValue(*this, x) : CheckedValue(*this, x) + (i - 1) * 1.5L * W);
    const TCoordinate T = Coordinate(Vertical ? CheckedValue(*this, y) - (i - 1) * 1.5L * H : CheckedValue(*this, y));
    const TColor penColour = c.Pen.Color, brushColour = c.Brush.Color;
    const int penWidth = c.Pen.Width;
    if (AxisWidth > 0) {
      c.Pen.Color = clBlack;
      c.Pen.Width = AxisWidth;
      if (Vertical) {
        // A vertical belt gets a horizontal axis through the middle height, overhanging each side
        // by a twelfth of the width.
        const TCoordinate r = NInt(W * (1.0L / 12)), row = (T + (T - H)) / 2;
        Line(c, L - r, row, L + W + r, row);
      } else {
        // A horizontal belt gets an upright axis through the middle column, overhanging above and
        // below by a twelfth of the height; an H of 40 gives 3 pixels.
        const TCoordinate r = NInt(H * (1.0L / 12)), column = (L + (L + W)) / 2;
        Line(c, column, T + r, column, T - H - r);
      }
      c.Pen.Color = penColour;
      c.Pen.Width = penWidth;
    }
    const TPoint body[4] = {{L, T}, {L + W, T}, {L + W, T - H}, {L, T - H}};
    c.Polygon(body);
    c.Pen.Color = clWhite;
    const TPoint light[3] = {{L + 1, T - 1}, {L + 1, T - H + 1}, {L + W - 1, T - H + 1}};
    c.Polyline(light);
    c.Pen.Color = kStripe;  // the belts show their stripe standing still too
    // Phase 0 puts the stripe on the left edge and Phase 10 at L + W - 2; with W 10 and Phase 5 it
    // lies at L + 4.
    const TCoordinate column = NInt(Phase * 0.1L * (W - 2) + L);
    Line(c, column, T - 2, column, T - H + 1);
    c.Pen.Color = penColour;
    c.Brush.Style = bsClear;
    c.Polygon(body);
    for (const TPoint& p : body) c.SetPixel(p.X, p.Y, static_cast<TColor>(Window->Settings.BackColor));
    // The brush is restored for each roller; otherwise the clear brush from the outline pass would
    // leave the next roller unfilled.
    c.Brush.Style = bsSolid;
    c.Brush.Color = brushColour;
  }
}

TRect TRollBeltGraph::Box() const {
  const long double wv = CheckedValue(*this, w), hv = CheckedValue(*this, h);
  const TCoordinate X = Coordinate(CheckedValue(*this, x)), Y = Coordinate(CheckedValue(*this, y));
  // Formed in extended precision: Rolls - 1 of the least 32-bit count does not fit an int.
  const long double spans = 1.5L * (static_cast<long double>(Rolls) - 1);
  // With Rolls 5 and w 10, spans is 6 and the width is 10 + 60 = 70: four gaps of 15 plus the last
  // roller. A vertical belt grows upward from y by the same rule.
  if (Vertical) return {X, Y - NInt(hv + hv * spans), X + Coordinate(wv), Y};
  return {X, Y - Coordinate(hv), X + NInt(wv + wv * spans), Y};
}

void TRollBase::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

// No fallback: a value that cannot be evaluated raises to the caller.
TRect TRollBase::GetBounds() {
  // LastBounds changes only when Box succeeds; a raise leaves the previous value in place.
  LastBounds = Box();
  return LastBounds;
}

// Only the x and y texts decide this; size and the fifth field do not.
bool TRollBase::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TRollBase::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
