/*
 * Holds the analysis view's engine setup, read-out texts and the two cross-hair markers, kept as
 * axis values T1, Y1, T2, Y2. Marker conversions go through the engine, so SetUpAnalysisEngine
 * must run before InitCursors, Limit, Draw or a drag. On the screen each marker line is drawn in
 * XOR, so drawing it twice removes it; Move relies on this to erase the old place.
 */
#include "animation/elements/operator/AnalysisMarkers.h"

#include "animation/Variables.h"
#include "animation/elements/display/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

void SetUpAnalysisEngine(TKXGraphic& g, TCanvas& canvas, const TRect& client,
                         const TPlotScales& scales, const TManualAxes& axes) {
  // A 1 x 1 logical extent makes the kArea constants fractions of the view. An empty scales
  // callback is skipped, and the manual axes then override what it set.
  g.SetDevice(canvas, client, 1, 1);
  g.SetMinFontSize(7);
  g.SetPlotArea(true, kAreaLeft, kAreaBottom, kAreaWidth, kAreaHeight);
  if (scales) scales(g);
  if (axes.Time && axes.TMax > axes.TMin)
    g.SetXAxis(true, 0, static_cast<float>(axes.TMin), static_cast<float>(axes.TMax), kAreaWidth, 0);
  if (axes.Value && axes.YMax > axes.YMin)
    g.SetYAxis(true, 0, static_cast<float>(axes.YMin), static_cast<float>(axes.YMax), kAreaHeight, 0);
}

// For example 0.5 becomes "     0.5" and then "0.5"; only leading blanks are cut, as "%8.3g" pads
// on the left.
std::string MarkerFieldText(long double value) {
  const auto text = FormatReal("%8.3g", value);
  if (!text) return "0.00";
  const std::size_t first = text->find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text->substr(first);
}

namespace {
long double Quotient(long double a, long double b) {
  if (b == 0 || !std::isfinite(b) || !std::isfinite(a)) return kFailedQuotient;
  const long double q = a / b;
  // A finite pair can still overflow, such as a huge dividend over a tiny divisor; that case also
  // shows kFailedQuotient.
  return std::isfinite(q) ? q : kFailedQuotient;
}
long double Shown(const std::string& field) {
  long double v = 0;
  return TryParseFloat(field, v) ? v : 0;
}
}  // namespace

TMarkerFields MarkerFieldsOf(float t1, float y1, float t2, float y2) {
  TMarkerFields f;
  f.T1 = MarkerFieldText(t1);
  f.Y1 = MarkerFieldText(y1);
  f.T2 = MarkerFieldText(t2);
  f.Y2 = MarkerFieldText(y2);
  f.Dt = MarkerFieldText(static_cast<long double>(t2) - t1);
  f.Dy = MarkerFieldText(static_cast<long double>(y2) - y1);
  // The quotients use the rounded field texts, so the shown dy/dt agrees with the shown
  // differences. A dt of 1.23456 shows 1.23 and a dy of 2.5 shows 2.5, so dy/dt is 2.5 / 1.23,
  // shown as 2.03.
  const long double dt = Shown(f.Dt), dy = Shown(f.Dy);
  f.DyDt = MarkerFieldText(Quotient(dy, dt));
  f.DtDy = MarkerFieldText(Quotient(dt, dy));
  f.Y2Y1 = MarkerFieldText(Quotient(y2, y1));
  return f;
}

void TAnalysisMarkers::InitCursors(const TKXGraphic& g) {
  T1 = g.LogicalToX(0.2L);
  Y1 = g.LogicalToY(0.2L);
  T2 = g.LogicalToX(0.8L);
  Y2 = g.LogicalToY(0.8L);
}

// Each coordinate is moved onto the nearest edge on its own, so a marker beyond a corner lands on
// that corner.
void TAnalysisMarkers::Limit(const TKXGraphic& g) {
  float left = 0, bottom = 0, width = 0, height = 0;
  g.GetPlotArea(left, bottom, width, height);
  const float tLow = g.LogicalToX(left), tHigh = g.LogicalToX(static_cast<long double>(left) + width);
  const float yLow = g.LogicalToY(bottom), yHigh = g.LogicalToY(static_cast<long double>(bottom) + height);
  for (float* t : {&T1, &T2}) {
    if (g.XToLogical(*t) < left) *t = tLow;
    if (g.XToLogical(*t) > left + width) *t = tHigh;
  }
  for (float* y : {&Y1, &Y2}) {
    if (g.YToLogical(*y) < bottom) *y = yLow;
    if (g.YToLogical(*y) > bottom + height) *y = yHigh;
  }
}

void TAnalysisMarkers::DrawMarker(TKXGraphic& g, float t, float y, TColor colour) {
  float left = 0, bottom = 0, width = 0, height = 0;
  g.GetPlotArea(left, bottom, width, height);
  const float u = g.XToLogical(t), v = g.YToLogical(y);
  g.MoveTo(u, bottom);
  g.LineToWithPen(1, colour, u, bottom + height);
  g.MoveTo(left, v);
  g.LineToWithPen(1, colour, left + width, v);
}

void TAnalysisMarkers::DrawLink(TKXGraphic& g, bool printer) {
  g.MoveTo(g.XToLogical(T1), g.YToLogical(Y1));
  g.LineToWithPen(1, printer ? clBlack : clWhite, g.XToLogical(T2), g.YToLogical(Y2));
}

void TAnalysisMarkers::Draw(TKXGraphic& g, TCanvas& canvas) {
  const bool printer = canvas.IsPrinter();
  if (!printer) canvas.Pen.Mode = pmXor;
  DrawMarker(g, T1, Y1, kMarker1Colour);
  DrawMarker(g, T2, Y2, kMarker2Colour);
  DrawLink(g, printer);
  canvas.Pen.Mode = pmCopy;
}

TPoint TAnalysisMarkers::Press(const TKXGraphic& g, int x) {
  // The distances are taken in long long so that the difference of two extreme int pixels cannot
  // overflow.
  const long long d1 = std::llabs(static_cast<long long>(g.XToPixel(T1)) - x);
  const long long d2 = std::llabs(static_cast<long long>(g.XToPixel(T2)) - x);
  DragCursor1 = d1 < d2;
  DragCursor2 = !DragCursor1;
  return DragCursor1 ? TPoint{g.XToPixel(T1), g.YToPixel(Y1)} : TPoint{g.XToPixel(T2), g.YToPixel(Y2)};
}

bool TAnalysisMarkers::Move(TKXGraphic& g, TCanvas& canvas, int x, int y) {
  if (!DragCursor1 && !DragCursor2) return false;
  float left = 0, bottom = 0, width = 0, height = 0;
  g.GetPlotArea(left, bottom, width, height);
  const int xl = g.LogicalToPixelX(left), xr = g.LogicalToPixelX(static_cast<long double>(left) + width);
  const int yb = g.LogicalToPixelY(bottom), yt = g.LogicalToPixelY(static_cast<long double>(bottom) + height);
  // The edge pixels are ordered before clamping, since the pixel axis may run either way.
  x = std::clamp(x, std::min(xl, xr), std::max(xl, xr));
  y = std::clamp(y, std::min(yt, yb), std::max(yt, yb));
  float& t = DragCursor1 ? T1 : T2;
  float& v = DragCursor1 ? Y1 : Y2;
  const TColor colour = DragCursor1 ? kMarker1Colour : kMarker2Colour;
  // The old link and marker are drawn again in XOR to erase them before t and v change, because
  // both depend on the old place. The other marker is not touched.
  canvas.Pen.Mode = pmXor;
  DrawLink(g, false);
  DrawMarker(g, t, v, colour);
  t = g.PixelToX(x);
  v = g.PixelToY(y);
  DrawMarker(g, t, v, colour);
  DrawLink(g, false);
  canvas.Pen.Mode = pmCopy;
  return true;
}

}  // namespace velix::anx
