/*
 * Draws and edits the ANADISP pointer meter. Paint evaluates the input, clamps it to
 * MinValue..MaxValue and draws in three steps: PaintFace for the border, MeterScale to derive the
 * scale geometry from the rounded box, and PaintScale for the arcs, ticks and texts, before the
 * needle goes on top. Fields gives one field order shared by the picture line, the property rows 7
 * to 20 and ReadLine. GetBounds stores LastBounds, and SetBounds moves x and y by the distance
 * from those bounds, so a drag relies on GetBounds having run first.
 */
#include "animation/elements/process/Meter.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "foundation/FloatText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {
constexpr long double kPi = std::numbers::pi_v<long double>;
}  // namespace

// Angle 0 points left of the pivot and pi/2 straight up, because screen y grows downwards. For
// example, angle pi/2 with r 10 gives (Cx, Y - 10).
TPoint TMeterScale::At(long double angle, long double r) const {
  const TCosSin t = CosSin(angle);
  return {NInt(Cx - r * t.Cos), NInt(Y - r * t.Sin)};
}

// Maps lo..hi linearly onto A0..pi - A0, so the scale stays clear of the horizontal by A0 at both
// ends. For example, A0 0.73, lo -1, hi 1 and u 0 give 0.73 + (pi - 1.46) * 0.5 = pi/2, the top.
long double TMeterScale::AngleOf(long double u, long double lo, long double hi) const {
  if (hi == lo) throw EElementError("Division durch Null");
  return A0 + (kPi - 2 * A0) * (u - lo) / (hi - lo);
}

// Example with w 100, h 60, scaleHeight 60 and the scale shown: Radius 36, Needle round(37.8) =
// 38, D 45, A0 atan(90 / 100) ≈ 0.73 and K 1.
TMeterScale MeterScale(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t scaleHeight, bool showScale) {
  TMeterScale s;
  s.X = x, s.Y = y, s.W = w, s.H = h;
  s.Cx = x + w / 2;
  s.Radius = Coordinate(scaleHeight * 0.01L * h);
  s.Needle = NInt(s.Radius * (showScale ? 1.05L : 1.1L));
  s.D = NInt(3 * h * 0.25L);
  // A zero width raises here, before the division inside atan.
  if (w == 0) throw EElementError("Division durch Null");
  s.A0 = std::atan(2.0L * s.D / w);
  // Half gap of the doubled scale arc: 2 above a height of 150, 1 above 50, and otherwise 0, where
  // both arcs coincide.
  s.K = h > 150 ? 2 : h > 50 ? 1 : 0;
  return s;
}

// LType 2 is used by Paint as the needle's pen width.
TAnaDispGraph::TAnaDispGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "ANADISP";
  LType = 2;
  RGBFill = "12648447";
  RGBStroke = "5242880";
}

// The order must match ReadLine and the property rows 7 to 20. The picture line uses the exact
// real form so that values read back unchanged.
std::vector<std::string> TAnaDispGraph::Fields(bool pictureLine) {
  auto real = [pictureLine](long double v) { return pictureLine ? FloatToStrCfgExact(v) : FloatToStrCfg(v); };
  return {x, y, w, h, Input, real(MinValue), real(MaxValue), real(RedValue), Caption, Unit, std::to_string(BorderType),
          std::to_string(BorderWidth), std::to_string(ScaleHeight), std::to_string(ShowScale)};
}

void TAnaDispGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "100"}, {"y", "150"}, {"w", "100"}, {"h", "60"}, {"Input", "1"},
                 {"MinValue", "-1.0"}, {"MaxValue", "1.0"}, {"RedValue", "-10000"},
                 {"Caption", "Caption"}, {"Unit", "U"}, {"BorderType", "2"},
                 {"BorderWidth", "1"}, {"ScaleHeight [%]", "60"}, {"ShowScale (0/1)", "1"}},
                withDefaults);
}

void TAnaDispGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields(false));
}

// Rows follow the order of Fields. Caption and Unit are taken without a check. Only the position
// and Input keep expressions; the integer rows take plain integers.
void TAnaDispGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Input);
  MinValue = TakePlainRealRow(el, pr, 12, row, MinValue);
  MaxValue = TakePlainRealRow(el, pr, 13, row, MaxValue);
  RedValue = TakePlainRealRow(el, pr, 14, row, RedValue);
  Caption = pr.Cell(1, 15);
  Unit = pr.Cell(1, 16);
  BorderType = TakeIntegerRow(el, pr, 17, row);
  BorderWidth = TakeIntegerRow(el, pr, 18, row);
  ScaleHeight = TakeIntegerRow(el, pr, 19, row);
  ShowScale = TakeIntegerRow(el, pr, 20, row);
}

void TAnaDispGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields(true));
}

// Reads the fields in the order Fields writes them. A non-integer in the last four fields raises
// EConvertError from ReadIntField.
void TAnaDispGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  MinValue = ParseFloat(NextTabField(line));
  MaxValue = ParseFloat(NextTabField(line));
  RedValue = ParseFloat(NextTabField(line));
  Caption = NextTabField(line);
  Unit = NextTabField(line);
  BorderType = ReadIntField(line);
  BorderWidth = ReadIntField(line);
  ScaleHeight = ReadIntField(line);
  ShowScale = ReadIntField(line);
}

// Y is the bottom edge, so the face spans Y - H to Y. Type 0 draws nothing, 1 and 2 draw a
// rectangle (2 adds a bevel), and any other type draws an ellipse (4 adds a bevel).
void TAnaDispGraph::PaintFace(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H) {
  if (BorderType == 0) return;
  c.Pen.Width = BorderWidth;
  if (BorderType == 1 || BorderType == 2) {
    c.Rectangle(X, Y - H, X + W, Y);
    c.Pen.Width = 1;
    c.Brush.Color = clBlack;
    c.Brush.Style = bsSolid;
    // The black base block is at least 8 pixels high. For example, H 60 gives round(6) = 6, which
    // becomes 8.
    const TCoordinate b = std::max(8, static_cast<int>(NInt(0.1L * H)));
    // The block covers the middle fifth of the width. For example, W 100 spans X + 40 to X + 60.
    c.Rectangle(NInt(X + 0.4L * W), Y - b, NInt(X + W - 0.4L * W), Y);
    // Type 2 adds a bevel: silver along the bottom and right edges, then grey along the top and
    // left edges, each 2 pixels inside.
    if (BorderType != 2) return;
    c.Pen.Width = 2;
    c.Pen.Color = clSilver;
    c.MoveTo(X + 2, Y - 2);
    c.LineTo(X + W - 2, Y - 2);
    c.LineTo(X + W - 2, Y - H + 2);
    c.Pen.Color = clGray;
    c.LineTo(X + 2, Y - H + 2);
    c.LineTo(X + 2, Y - 2);
    return;
  }
  c.Ellipse(X, Y - H, X + W, Y);
  c.Pen.Width = 1;
  c.Brush.Color = clBlack;
  c.Brush.Style = bsSolid;
  // Fills in black the chord cut off by the line from (X, Y - H/20) to (X + W, Y - H/20 + 1). With
  // H 60 that line lies 3 pixels above the bottom.
  c.Chord(X, Y - H, X + W, Y, X, Y - H / 20, X + W, Y - H / 20 + 1);
  if (BorderType != 4) return;
  c.Pen.Width = 2;
  c.Pen.Color = clSilver;
  c.Arc(X + 2, Y - H + 1, X + W - 1, Y - 1, X, Y, X + W, Y - H);
  c.Pen.Color = clGray;
  c.Arc(X + 2, Y - H + 1, X + W - 1, Y - 1, X + W, Y - H, X, Y);
  // Redrawing the outline with a clear brush puts the ellipse's edge back over the bevel arcs
  // without covering the chord.
  c.Pen.Width = BorderWidth;
  c.Pen.Color = clBlack;
  c.Brush.Style = bsClear;
  c.Ellipse(X, Y - H, X + W, Y);
}

void TAnaDispGraph::PaintScale(TCanvas& c, const TMeterScale& s, TColor stroke) {
  // Each arc starts at the direction of the scale's right end (X + W, Y - D) and runs
  // counterclockwise towards `to`. The points only give directions, so the needle radius of the
  // red end does not matter.
  auto arcs = [&](TPoint to) {
    for (TCoordinate r : {s.Radius - s.K, s.Radius + s.K})
      c.Arc(s.Cx - r, s.Y - r, s.Cx + r, s.Y + r, s.X + s.W, s.Y - s.D, to.X, to.Y);
  };
  c.Pen.Width = 1;
  c.Pen.Color = stroke;
  arcs({s.X - 1, s.Y - s.D});
  // The red arc runs from the right end to RedValue's angle, marking RedValue up to MaxValue. It
  // appears only when RedValue lies strictly inside the range, so the default -10000 on -1..1
  // shows none.
  if (MinValue < RedValue && RedValue < MaxValue) {
    c.Pen.Color = clRed;
    arcs(s.At(s.AngleOf(RedValue, MinValue, MaxValue), s.Needle));
  }
  c.Pen.Width = 1;
  c.Pen.Color = stroke;
  // Half length of a tick across the scale. For example, Radius 36 gives 3.
  const TCoordinate t = s.Radius / 10;
  c.Font.Name = "ARIAL";
  c.Font.Size = ElementFontSize(std::max(7, static_cast<int>(NInt(0.1L * s.Radius))));
  c.Brush.Style = bsClear;
  // The unit is centred horizontally, a third of the height above the bottom edge.
  c.TextOut(s.X + (s.W - c.TextWidth(Unit)) / 2, s.Y - s.H / 3 - c.TextHeight(Unit) / 2, Unit);
  if (ShowScale != 0) {
    for (int i = 1; i <= 5; ++i) {
      // Five ticks at quarter steps from A0 to pi - A0. The third tick is at the top.
      const long double a = (kPi - 2 * s.A0) * (i - 1) * 0.25L + s.A0;
      const TPoint inner = s.At(a, s.Radius - t), outer = s.At(a, s.Radius + t);
      c.MoveTo(inner.X, inner.Y);
      c.LineTo(outer.X, outer.Y);
      // A face lower than 50 keeps all five ticks but labels only the minimum, middle and maximum.
      if (s.H < 50 && (i == 2 || i == 4)) continue;
      // For example, the range -1 to 1 gives the labels -1, -0.5, 0, 0.5 and 1.
      const std::string label = FloatToStrCfg(MinValue + (i - 1) * (MaxValue - MinValue) * 0.25L);
      c.TextOut(outer.X - c.TextWidth(label) / 2, outer.Y - c.TextHeight(label), label);
    }
  }
  // The caption sits above the face's top edge, 1.05 text heights up.
  c.TextOut(s.X + (s.W - c.TextWidth(Caption)) / 2,
            s.Y - s.H - NInt(1.05L * c.TextHeight(Caption)), Caption);
}

void TAnaDispGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    long double v = SignalOrExpressionValue(Input);
    // No signal rests the needle at MinValue.
    if (v == kNoSignal) v = MinValue;
    const long double raw = v;
    long double clamped = v < MinValue ? MinValue : v;
    if (clamped > MaxValue) clamped = MaxValue;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w)), H = Coordinate(Value(h));
    PaintFace(canvas, X, Y, W, H);
    const TMeterScale s = MeterScale(X, Y, W, H, ScaleHeight, ShowScale != 0);
    // Evaluated only now: a stroke colour that cannot be rounded leaves the face drawn.
    PaintScale(canvas, s, static_cast<TColor>(NInt(Value(RGBStroke))));
    long double an = s.AngleOf(clamped, MinValue, MaxValue);  // stops here when the range is empty
    // An out-of-range value moves the needle 0.1 radian past the scale's end, so it stands visibly
    // beyond the minimum or maximum tick.
    if (raw < MinValue) an -= 0.1L;
    if (raw > MaxValue) an += 0.1L;
    canvas.Pen.Width = std::abs(static_cast<int>(LType));
    canvas.Pen.Color = clBlack;
    const TPoint tip = s.At(an, s.Needle);
    // The needle's angle is measured from (Cx, Y), but its line starts 5 pixels above that point.
    canvas.MoveTo(s.Cx, Y - 5);
    canvas.LineTo(tip.X, tip.Y);
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

// x and y give the bottom-left corner, so the box's top is y - h.
TRect TAnaDispGraph::Box() {
  const long double X = Value(x), Y = Value(y), W = Value(w), H = Value(h);
  return {NInt(X), NInt(Y - H), NInt(X + W), NInt(Y)};
}

void TAnaDispGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    // The corners stay unordered (Top is y, Bottom is y - h). Any expression that fails to
    // evaluate skips the frame.
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TAnaDispGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    // A failed evaluation leaves a 1-pixel box at (-1, -1) that SetBounds then measures from.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

// Only plain integer x and y can be shifted by a drag.
bool TAnaDispGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TAnaDispGraph::SetBounds(const TRect& b) {
  // Shifting by the top edge's change moves the bottom-left anchor by the same amount. The 64-bit
  // difference cannot overflow.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterMeterElement() { RegisterElementClass("ANADISP", &MakeElement<TAnaDispGraph>); }

}  // namespace velix::anx
