/*
 * Draws a zigzag polyline in one of four orientations within the box whose lower-left corner is
 * (x, y). HeatingPoints computes the points, and Paint only chooses the pen colour and strokes
 * them: RGBStroke while on, RGBFill while off. Box serves both DrawSelection and GetBounds, and
 * SetBounds moves x and y by the difference from the LastBounds that GetBounds stored.
 */
#include "animation/elements/process/Heating.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "foundation/FloatText.h"

namespace velix::anx {

namespace {
const std::vector<TPropertyRow> kRows = {{"x", "100"}, {"y", "100"}, {"w", "30"}, {"h", "70"},
                                         {"Input", "-1"}, {"OnValue", "5"},
                                         {"Orientation (0-3)", "0"}};
}  // namespace

std::vector<TPoint> HeatingPoints(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t orientation) {
  // Each sixth is computed from k * H in 64 bits rather than as k times one sixth, so truncation
  // does not add up and d(6) is exactly H; for H = 70 the steps are 11, 23, 35, 46, 58 and 70.
  auto d = [&](int k) { return static_cast<int>(static_cast<int64_t>(k) * H / 6); };
  auto e = [&](int k) { return static_cast<int>(static_cast<int64_t>(k) * W / 6); };
  const TCoordinate wm = W / 2, hm = H / 2;
  switch (orientation) {
    // Orientation 0 leads in along the bottom from the right, zigzags up between the left edge and
    // the middle, and leads out along the top; 2 mirrors it, with the zigzag between the middle
    // and the right edge.
    case 0:
      return {{X + W, Y}, {X, Y}, {X + wm, Y - d(1)}, {X, Y - d(2)}, {X + wm, Y - d(3)},
              {X, Y - d(4)}, {X + wm, Y - d(5)}, {X, Y - d(6)}, {X + W, Y - d(6)}};
    // Orientation 1 rises along the left edge, zigzags between the middle height and the top, and
    // drops along the right edge; 3 mirrors it, with the leads at the top and the zigzag between
    // the middle and the bottom.
    case 1:
      return {{X, Y}, {X, Y - H}, {X + e(1), Y - hm}, {X + e(2), Y - H}, {X + e(3), Y - hm},
              {X + e(4), Y - H}, {X + e(5), Y - hm}, {X + e(6), Y - H}, {X + e(6), Y}};
    case 2:
      return {{X, Y}, {X + W, Y}, {X + wm, Y - d(1)}, {X + W, Y - d(2)}, {X + wm, Y - d(3)},
              {X + W, Y - d(4)}, {X + wm, Y - d(5)}, {X + W, Y - d(6)}, {X, Y - d(6)}};
    case 3:
      return {{X, Y - H}, {X, Y}, {X + e(1), Y - hm}, {X + e(2), Y}, {X + e(3), Y - hm},
              {X + e(4), Y}, {X + e(5), Y - hm}, {X + e(6), Y}, {X + e(6), Y - H}};
    default:
      // Any other orientation gives no points, and Paint then draws nothing.
      return {};
  }
}

THeatingGraph::THeatingGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "HEATING";
  // RGBStroke is the pen while on and RGBFill the pen while off, which the grid's renamed rows
  // RGBStrokeOn and RGBStrokeOff reflect; nothing is filled.
  RGBStroke = "200";
  RGBFill = "5263440";
  LType = 4;
}

std::vector<std::string> THeatingGraph::Fields(bool pictureLine) {
  // Fields, ReadLine and TakeProperties (rows 7 to 13) share one order.
  return {x, y, w, h, Input, pictureLine ? FloatToStrCfgExact(OnValue) : FloatToStrCfg(OnValue), std::to_string(Orientation)};
}

void THeatingGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  pr.SetCell(0, 1, "RGBStrokeOn");
  pr.SetCell(0, 2, "RGBStrokeOff");
  InitExtraRows(pr, kRows, withDefaults);
}

void THeatingGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields(false));
}

void THeatingGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Input);
  OnValue = TakePlainRealRow(el, pr, 12, row, OnValue);
  Orientation = TakeIntegerRow(el, pr, 13, row);
}

void THeatingGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields(true));
}

void THeatingGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  OnValue = ParseFloat(NextTabField(line));
  Orientation = ReadIntField(line);
}

void THeatingGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    // Without an input (-1) the element is always on; with one it is off below OnValue, e.g. with
    // OnValue 5 a value of 4.9 is off.
    const bool off = Input != "-1" && SignalOrExpressionValue(Input) < OnValue;
    canvas.Pen.Color = static_cast<TColor>(NInt(Value(off ? RGBFill : RGBStroke)));
    const auto pts = HeatingPoints(Coordinate(Value(x)), Coordinate(Value(y)), Coordinate(Value(w)),
                                   Coordinate(Value(h)), Orientation);
    if (pts.empty()) return;
    canvas.MoveTo(pts[0].X, pts[0].Y);
    for (std::size_t k = 1; k < pts.size(); ++k) canvas.LineTo(pts[k].X, pts[k].Y);
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

TRect THeatingGraph::Box() {
  const long double X = Value(x), Y = Value(y), W = Value(w), H = Value(h);
  return {NInt(X), NInt(Y - H), NInt(X + W), NInt(Y)};
}

void THeatingGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Box();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect THeatingGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool THeatingGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void THeatingGraph::SetBounds(const TRect& b) {
  // For a move the change of Top equals that of the lower edge, so y, the lower edge, shifts by it
  // too.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterHeatingElement() { RegisterElementClass("HEATING", &MakeElement<THeatingGraph>); }

}  // namespace velix::anx
