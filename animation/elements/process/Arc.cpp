/*
 * Draws an ARC element, a ring sector whose centre, radii, angles and fill pattern are expression
 * texts evaluated at each paint. The seven texts keep the Texts() order, which is also the
 * property grid's row order from row 7 and the tab order of a saved line. Bounds and selection use
 * the square around the outer radius, and moving the element shifts the x and y texts.
 */
#include "animation/elements/process/Arc.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/process/Shapes.h"

#include <cmath>

namespace velix::anx {

std::vector<TPoint> RingSectorPoints(TCoordinate x, TCoordinate y, TCoordinate r1, TCoordinate r2, long double a, long double b) {
  // Angles run counter-clockwise with y growing downwards: centre (40, 60) and radius 20 give (60,
  // 60) at angle 0 and (40, 40) at pi/2.
  auto at = [&](long double angle, int r) {
    const TCosSin t = CosSin(angle);
    return TPoint{x + NInt(t.Cos * r), y - NInt(t.Sin * r)};
  };
  std::vector<TPoint> pts;
  pts.reserve(204);
  pts.push_back(at(a, r1));
  // 100 steps of 1% from a to b, so the last step lands on b again; with both ends that makes 102
  // points per side, 204 in all.
  for (int i = 1; i <= 100; ++i) pts.push_back(at(a + i * (b - a) * 0.01L, r1));
  pts.push_back(at(b, r1));
  pts.push_back(at(b, r2));
  for (int i = 1; i <= 100; ++i) pts.push_back(at(b - i * (b - a) * 0.01L, r2));
  pts.push_back(at(a, r2));
  return pts;
}

TArcGraph::TArcGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "ARC";
}

void TArcGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"r1", "20"}, {"r2", "30"}, {"Alpha", "0.0"},
                 {"Beta", "1.57"}, {"FillPattern (0=none)", "0"}},
                withDefaults);
}

void TArcGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  std::vector<std::string> values;
  for (std::string* t : Texts()) values.push_back(*t);
  ShowExtraRows(pr, values);
}

void TArcGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  int r = 7;
  for (std::string* t : Texts()) TakeExpressionRow(*this, el, pr, r++, row, *t);
}

void TArcGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  for (std::string* t : Texts()) line += '\t' + *t;
}

void TArcGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : Texts()) *t = NextTabField(line);
}

void TArcGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y));
    const auto pts =
        RingSectorPoints(X, Y, Coordinate(Value(r1)), Coordinate(Value(r2)), Value(Alpha), Value(Beta));
    canvas.Polygon(pts);
    TBrushStyle hatch{};
    int32_t pattern = NInt(Value(FillPattern));
    // The sector's first two hatches are the circle's the other way round: 1 rises to the left.
    if (pattern == 1 || pattern == 2) pattern = 3 - pattern;
    // If HatchStyle yields no style, the sector keeps only its plain fill.
    if (HatchStyle(pattern, hatch)) {
      // The hatch is anchored at the centre so its lines stay put while the sector sweeps.
      canvas.BrushOrigin = {X, Y};
      canvas.Brush.Style = hatch;
      canvas.Brush.Color = canvas.Pen.Color;
      canvas.Polygon(pts);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
  // Reset even after a fault, so no hatch carries over to the next element drawn.
  canvas.Brush.Style = bsSolid;
}

TRect TArcGraph::Square() {
  // The square covers the whole outer circle, not only the sector.
  const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), R = Coordinate(Value(r2));
  return {X - R, Y - R, X + R, Y + R};
}

void TArcGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Square();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TArcGraph::GetBounds() {
  try {
    LastBounds = Square();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TArcGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TArcGraph::SetBounds(const TRect& b) {
  // The texts move by how far the box moved from the bounds last reported: Left going from 20 to
  // 25 adds 5 to x, so GetBounds must have run first.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterArcElement() { RegisterElementClass("ARC", &MakeElement<TArcGraph>); }

}  // namespace velix::anx
