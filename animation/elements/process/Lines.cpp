/*
 * Draws and edits three straight-line picture elements. LINE and LINE2 share TLineBase, which gets
 * each one's start, end and end direction through Geometry and from them paints the line, the
 * optional arrow heads and the selection frame. DYNLINE stands alone: it picks its colour and
 * width by comparing an input with OnValue, and it draws an axis-parallel line as stacked
 * one-pixel lines with a light and a dark edge. Each element writes and reads its fields on a
 * picture line in the same order as its property rows. GetBounds stores LastBounds, which
 * SetBounds later needs to turn a moved rectangle into a shift of the coordinate texts.
 */
#include "animation/elements/process/Lines.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/PictureText.h"
#include "foundation/FloatText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {
constexpr long double kPi = std::numbers::pi_v<long double>;

// Extra property rows, in the order TakeProperties reads them back. The first one lands on grid
// row 7, so inserting or reordering an entry shifts every row number used there.
const std::vector<TPropertyRow> kLineRows = {{"x", "30"}, {"y", "30"}, {"L", "50"}, {"Angle", "0"},
                                             {"LeftArrow (0=none)", "0"}, {"RightArrow (0=none)", "0"}};
const std::vector<TPropertyRow> kLine2Rows = {{"x1", "30"}, {"y1", "30"}, {"x2", "50"}, {"y2", "30"},
                                              {"LeftArrow (0=none)", "0"}, {"RightArrow (0=none)", "0"}};
// These are read back at rows 7 to 14. OnValue at row 12 is a plain number, not an expression.
const std::vector<TPropertyRow> kDynRows = {{"x1", "100"}, {"y1", "100"}, {"x2", "100"}, {"y2", "200"},
                                            {"Input", "-1"}, {"OnValue", "5"}, {"LTypeOff", "5"},
                                            {"Style3D (0/1)", "1"}};

// Each channel is multiplied by f (lighter) or divided by it, rounded with NInt and capped at 255.
// For example, with f 1.4 a lighter 200 becomes 255 (280 capped) and a darker 100 becomes 71.
TColor Scaled(TColor c, long double f, bool lighter) {
  auto part = [&](int v) {
    const int32_t s = NInt(lighter ? v * f : v / f);
    return std::min(s, 255);
  };
  return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}
}  // namespace

// Because screen y grows downwards, the shaft runs back from the tip along (-cos a, +sin a), and
// the two side corners sit 3s to either side of the point 9s back along it. With a 0 and s 1 the
// corners are (tip.X-9, tip.Y+3) and (tip.X-9, tip.Y-3), so the head points right. Each offset
// goes through Coordinate on its own.
std::array<TPoint, 3> ArrowHead(TPoint tip, long double a, int32_t s) {
  const TCosSin t = CosSin(a);
  const long double c = t.Cos, n = t.Sin, k = s;
  const TPoint p1{tip.X - Coordinate(9 * k * c - 3 * k * n), tip.Y + Coordinate(9 * k * n + 3 * k * c)};
  const TPoint p2{tip.X - Coordinate(9 * k * c + 3 * k * n), tip.Y - Coordinate(3 * k * c - 9 * k * n)};
  return {tip, p1, p2};
}

// The atan is negated because screen y grows downwards. A vertical line gives -pi/2 when it runs
// down and pi/2 when it runs up or has no length. A line running left is turned by a further -pi:
// (0,0) to (-10,0) gives -pi, while (0,0) to (10,-10) gives pi/4.
long double Line2Direction(int x1, int y1, int x2, int y2) {
  const long double dx = static_cast<long double>(x2) - x1, dy = static_cast<long double>(y2) - y1;
  if (dx == 0) return dy > 0 ? -kPi / 2 : kPi / 2;
  if (dx > 0) return -std::atan(dy / dx);
  return -std::atan(dy / dx) - kPi;
}

std::vector<TColouredLine> RaisedLine(TPoint s, TPoint e, int width, TColor colour) {
  // u is the edge thickness on each side and v the core, so the lines total width. For width 7: u
  // 2, v 3, h 1, core offsets -1..1, light edge -2 and -3, dark edge 2 and 3.
  const int u = width < 6 ? 1 : width < 10 ? 2 : 3;
  const int v = width - 2 * u, h = v / 2;
  // Any difference in X counts as horizontal, and the offsets then move copies in Y; otherwise, a
  // zero-length line included, they move in X.
  const bool horizontal = s.X != e.X;
  auto at = [&](int offset) {
    return horizontal ? TColouredLine{{s.X, s.Y + offset}, {e.X, e.Y + offset}, 0}
                      : TColouredLine{{s.X + offset, s.Y}, {e.X + offset, e.Y}, 0};
  };
  std::vector<TColouredLine> lines;
  // at() leaves Colour 0, so each line's colour is set right after it is pushed.
  for (int k = 0; k < v; ++k) lines.push_back(at(k - h)), lines.back().Colour = colour;
  const TColor light = Scaled(colour, 1.4L, true), dark = Scaled(colour, 1.4L, false);
  // The light edge lies above or left of the core, and the dark edge lies below or right of it.
  for (int k = 1; k <= u; ++k) lines.push_back(at(-h - k)), lines.back().Colour = light;
  for (int k = 0; k < u; ++k) lines.push_back(at(v + k - h)), lines.back().Colour = dark;
  return lines;
}

// ---- LINE and LINE2 ------------------------------------------------------------------------

void TLineBase::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    TPoint s, e;
    long double a = 0;
    Geometry(s, e, a);
    // The brush colour is kept so the arrow heads can be filled and outlined in it once the line
    // has been drawn with a clear brush.
    const TColor fill = canvas.Brush.Color;
    canvas.Brush.Style = bsClear;
    canvas.MoveTo(s.X, s.Y);
    canvas.LineTo(e.X, e.Y);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = fill;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = fill;
    // RightArrow sits at the end and points along a, while LeftArrow sits at the start and points
    // the opposite way (a - pi). The value is the head's size factor, and 0 or less draws no head.
    if (RightArrow > 0) {
      const auto head = ArrowHead(e, a, RightArrow);
      canvas.Polygon(head);
    }
    if (LeftArrow > 0) {
      const auto head = ArrowHead(s, a - kPi, LeftArrow);
      canvas.Polygon(head);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

void TLineBase::SelectionCorners(TPoint& s, TPoint& e) {
  long double a = 0;
  Geometry(s, e, a);
}

TRect TLineBase::SelectionRect() {
  TPoint s, e;
  SelectionCorners(s, e);
  TRect r = Normalized({s.X, s.Y, e.X, e.Y});
  // A pen wider than 1 spreads half its width to each side, so the rectangle grows by LType/2; for
  // example, LType 5 grows it by 2.
  return LType > 1 ? Grown(r, LType / 2) : r;
}

void TLineBase::DrawSelection(TCanvas& canvas) {
  try {
    // When the coordinates cannot be evaluated, no frame is drawn and SelRect keeps its previous
    // value.
    SelRect = SelectionRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TLineBase::GetBounds() {
  try {
    // The bounds reach three pixels beyond the selection. A failed evaluation stores {-1,-1,0,0},
    // which a later SetBounds then uses as its reference.
    TRect r = Grown(SelectionRect(), 3);
    LastBounds = r;
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

TLineGraph::TLineGraph(TPicture& window, TVariableValues& vars) : TLineBase(window, vars) {
  Keyword = "LINE";
  RGBFill = "0";
}

void TLineGraph::Geometry(TPoint& s, TPoint& e, long double& a) {
  const long double len = Value(L), angle = Value(Angle);
  s = {Coordinate(Value(x)), Coordinate(Value(y))};
  const TCosSin t = CosSin(angle);
  e = {s.X + Coordinate(len * t.Cos), s.Y + Coordinate(len * t.Sin)};
  // The arrow direction is the negated angle. The end adds L(cos, sin) in screen coordinates,
  // which turns clockwise, while ArrowHead takes counter-clockwise directions. For example, angle
  // 0 and L 50 put the end 50 pixels right of the start with the right arrow pointing right.
  a = static_cast<float>(-angle);  // held in single precision
}

void TLineGraph::SelectionCorners(TPoint& s, TPoint& e) {
  const long double x0 = Value(x), y0 = Value(y), len = Value(L), angle = Value(Angle);
  s = {Coordinate(x0), Coordinate(y0)};
  const TCosSin t = CosSin(angle);
  e = {Coordinate(x0 + len * t.Cos), Coordinate(y0 + len * t.Sin)};
}

void TLineGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr, kLineRows, withDefaults);
}

void TLineGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x, y, L, Angle, std::to_string(LeftArrow), std::to_string(RightArrow)});
}

void TLineGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  // Rows 7 to 12 follow kLineRows. Angle is taken as a real number rather than an expression.
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, L);
  TakeRealRow(*this, el, pr, 10, row, Angle);
  LeftArrow = TakeIntegerRow(el, pr, 11, row);
  RightArrow = TakeIntegerRow(el, pr, 12, row);
}

void TLineGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, L, Angle, std::to_string(LeftArrow), std::to_string(RightArrow)});
}

void TLineGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  L = NextTabField(line);
  Angle = NextTabField(line);
  // Lines of format 302 or older carry no arrow fields, so both arrows are reset to none before
  // the newer fields are read.
  LeftArrow = RightArrow = 0;
  if (PictureFormatNumber() > 302) {
    LeftArrow = ReadIntField(line);
    RightArrow = ReadIntField(line);
  }
}

// Only x and y are checked because a move shifts only them, while L and Angle stay as they are.
bool TLineGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TLineGraph::SetBounds(const TRect& r) {
  // The shift is the new rectangle's Left/Top minus LastBounds from the last GetBounds, computed
  // in 64 bits. For example, LastBounds.Left 27 and r.Left 37 add 10 to x.
  ShiftIntegerText(x, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

TLine2Graph::TLine2Graph(TPicture& window, TVariableValues& vars) : TLineBase(window, vars) {
  Keyword = "LINE2";
  RGBFill = "0";
}

void TLine2Graph::Geometry(TPoint& s, TPoint& e, long double& a) {
  s = {Coordinate(Value(x1)), Coordinate(Value(y1))};
  e = {Coordinate(Value(x2)), Coordinate(Value(y2))};
  // The direction is taken from the already rounded end points, so it matches the line as drawn.
  a = Line2Direction(s.X, s.Y, e.X, e.Y);
}

void TLine2Graph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr, kLine2Rows, withDefaults);
}

void TLine2Graph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x1, y1, x2, y2, std::to_string(LeftArrow), std::to_string(RightArrow)});
}

void TLine2Graph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x1);
  TakeExpressionRow(*this, el, pr, 8, row, y1);
  TakeExpressionRow(*this, el, pr, 9, row, x2);
  TakeExpressionRow(*this, el, pr, 10, row, y2);
  LeftArrow = TakeIntegerRow(el, pr, 11, row);
  RightArrow = TakeIntegerRow(el, pr, 12, row);
}

void TLine2Graph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x1, y1, x2, y2, std::to_string(LeftArrow), std::to_string(RightArrow)});
}

void TLine2Graph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x1 = NextTabField(line);
  y1 = NextTabField(line);
  x2 = NextTabField(line);
  y2 = NextTabField(line);
  // Unlike LINE, LINE2 reads both arrow fields whatever the format number.
  LeftArrow = ReadIntField(line);
  RightArrow = ReadIntField(line);
}

bool TLine2Graph::PositionIsConstant() { return AreIntegers({&x1, &y1, &x2, &y2}); }

void TLine2Graph::SetBounds(const TRect& r) {
  // Both points move by the same offset, which keeps the line's length and direction.
  const int64_t dx = int64_t{r.Left} - LastBounds.Left, dy = int64_t{r.Top} - LastBounds.Top;
  ShiftIntegerText(x1, dx);
  ShiftIntegerText(x2, dx);
  ShiftIntegerText(y1, dy);
  ShiftIntegerText(y2, dy);
  Window->Repaint();
}

// ---- DYNLINE -------------------------------------------------------------------------------

TDynLineGraph::TDynLineGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "DYNLINE";
  LType = 5;
  RGBStroke = "10485760";
  RGBFill = "8421504";
}

void TDynLineGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // The first three base rows are relabelled to match how Paint reads them: RGBStroke serves as
  // the on colour, RGBFill as the off colour and LType as the on width.
  pr.SetCell(0, 1, "RGBStrokeOn");
  pr.SetCell(0, 2, "RGBStrokeOff");
  pr.SetCell(0, 3, "LTypeOn");
  InitExtraRows(pr, kDynRows, withDefaults);
}

void TDynLineGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x1, y1, x2, y2, Input, FloatToStrCfg(OnValue), std::to_string(LTypeOff),
                     std::to_string(Style3D)});
}

void TDynLineGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x1);
  TakeExpressionRow(*this, el, pr, 8, row, y1);
  TakeExpressionRow(*this, el, pr, 9, row, x2);
  TakeExpressionRow(*this, el, pr, 10, row, y2);
  TakeRealRow(*this, el, pr, 11, row, Input);
  OnValue = TakePlainRealRow(el, pr, 12, row, OnValue);
  LTypeOff = TakeIntegerRow(el, pr, 13, row);
  Style3D = TakeIntegerRow(el, pr, 14, row);
}

void TDynLineGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // OnValue is written in the exact form that ParseFloat reads back, not in the settings form
  // shown in the grid.
  AppendFields(line, {x1, y1, x2, y2, Input, FloatToStrCfgExact(OnValue), std::to_string(LTypeOff),
                      std::to_string(Style3D)});
}

void TDynLineGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x1 = NextTabField(line);
  y1 = NextTabField(line);
  x2 = NextTabField(line);
  y2 = NextTabField(line);
  Input = NextTabField(line);
  OnValue = ParseFloat(NextTabField(line));
  LTypeOff = ReadIntField(line);
  Style3D = ReadIntField(line);
}

bool TDynLineGraph::IsOn() {
  // Input "-1" means no input, so the line is always off. Otherwise it is on when the value is at
  // least OnValue, and because the test is a negated less-than, a NaN value also counts as on.
  // With OnValue 5, a value of 5 is on and 4.9 is off.
  if (Input == "-1") return false;
  return !(SignalOrExpressionValue(Input) < OnValue);
}

void TDynLineGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const bool on = IsOn();
    const TColor colour = static_cast<TColor>(NInt(Value(on ? RGBStroke : RGBFill)));
    // CurrentWidth is kept for SelectionRect, so the selection frame follows the width of the last
    // paint. Before the first paint it is 0 and the frame is not grown.
    CurrentWidth = on ? LType : static_cast<int16_t>(LTypeOff);
    ApplyLineType(canvas, CurrentWidth);
    const TColor brush = canvas.Brush.Color;
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = colour;
    const TPoint s{Coordinate(Value(x1)), Coordinate(Value(y1))}, e{Coordinate(Value(x2)), Coordinate(Value(y2))};
    // The raised look needs width 3 or more (one core line and two edge lines) and an
    // axis-parallel line. Any other line is drawn plainly with the pen that ApplyLineType set.
    if (Style3D == 1 && CurrentWidth >= 3 && (s.Y == e.Y || s.X == e.X)) {
      // Each raised line is one pixel wide, and together they span CurrentWidth.
      canvas.Pen.Width = 1;
      for (const TColouredLine& l : RaisedLine(s, e, CurrentWidth, colour)) {
        canvas.Pen.Color = l.Colour;
        canvas.MoveTo(l.From.X, l.From.Y);
        canvas.LineTo(l.To.X, l.To.Y);
      }
    } else {
      canvas.MoveTo(s.X, s.Y);
      canvas.LineTo(e.X, e.Y);
    }
    // The brush and pen are reset afterwards, in the same way TLineBase::Paint leaves them.
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = brush;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = brush;
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

TRect TDynLineGraph::SelectionRect() {
  const TRect r =
      Normalized({Coordinate(Value(x1)), Coordinate(Value(y1)), Coordinate(Value(x2)), Coordinate(Value(y2))});
  // The rectangle grows by half the width of the last paint; for example, a width of 5 grows it by
  // 2.
  return CurrentWidth > 1 ? Grown(r, CurrentWidth / 2) : r;
}

void TDynLineGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = SelectionRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TDynLineGraph::GetBounds() {
  try {
    LastBounds = Grown(SelectionRect(), 3);
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TDynLineGraph::PositionIsConstant() { return AreIntegers({&x1, &y1, &x2, &y2}); }

void TDynLineGraph::SetBounds(const TRect& r) {
  const int64_t dx = int64_t{r.Left} - LastBounds.Left, dy = int64_t{r.Top} - LastBounds.Top;
  ShiftIntegerText(x1, dx);
  ShiftIntegerText(x2, dx);
  ShiftIntegerText(y1, dy);
  ShiftIntegerText(y2, dy);
  Window->Repaint();
}

void RegisterLineElements() {
  // Each keyword is the same one its class's constructor sets as Keyword.
  RegisterElementClass("LINE", &MakeElement<TLineGraph>);
  RegisterElementClass("LINE2", &MakeElement<TLine2Graph>);
  RegisterElementClass("DYNLINE", &MakeElement<TDynLineGraph>);
}

}  // namespace velix::anx
