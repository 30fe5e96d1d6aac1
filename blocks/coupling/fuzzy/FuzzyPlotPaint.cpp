/*
 * Paints the fuzzy debugger's membership plot for one output pin of a controller block.
 * ShownOutputVariable maps the pin to a variable number through VariableOrder, where the output
 * entries follow the inputs. PaintFuzzyPlot uses that number to draw the variable's term outlines,
 * the crisp output as a vertical line, and the activated outline of each term that has a positive
 * degree. Everything is read from the block and nothing in it is changed.
 */
#include "blocks/coupling/fuzzy/FuzzyPlotPaint.h"

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "foundation/KXGraphic.h"

namespace velix::fuzzy {

namespace {

constexpr TColor kGrey = RGB(128, 128, 128);
constexpr TColor kNavy = RGB(0, 0, 128);
constexpr TColor kRed = RGB(255, 0, 0);

void SetPen(TCanvas& canvas, TColor colour, int width) {
  canvas.Pen.Color = colour;
  canvas.Pen.Width = width;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Mode = pmCopy;
}

}  // namespace

int ShownOutputVariable(const TFC& block, int pin) {
  // Pins count from 1, and a pin's slot in VariableOrder is NumInputs + pin: with 3 inputs, pin 2
  // reads slot 5. The sum must stay within the 50 slots.
  if (pin < 1 || pin > block.NumOutputs || block.NumInputs + pin > kMaxVariables) return 0;
  const int v = block.VariableTable.VariableOrder[static_cast<size_t>(block.NumInputs + pin)];
  // A slot that holds no valid variable number (0 in an unfilled order, or a number above Count)
  // also yields 0.
  return v >= 1 && v <= block.VariableTable.Count ? v : 0;
}

void PaintFuzzyPlot(const TFC& block, TCanvas& canvas, const TRect& rect) {
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
  const int pin = block.Debugger.SelectedOutput;
  const int v = ShownOutputVariable(block, pin);
  // Only the white fill remains when no run has filled the debugger or when the pin names no
  // variable.
  if (block.Debugger.RunActive != 1 || v == 0) return;
  const TLingVar1& var = block.VariableTable[v];
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(7);
  g.SetPlotArea(true, 0.05f, 0.16f, 0.9f, 0.8f);
  g.SetXRange(static_cast<float>(var.RangeMin), static_cast<float>(var.RangeMax), 0.9f);
  g.SetYRange(0, 1, 0.8f);
  SetPen(canvas, clBlack, 1);
  g.DrawXAxis("", 3);

  // One value-to-pixel mapping is built from the axis' own ends, so the term outlines line up with
  // the axis drawn above.
  const TPlotMapping map{static_cast<double>(var.RangeMin), static_cast<double>(var.RangeMax),
                         g.XToPixel(var.RangeMin), g.XToPixel(var.RangeMax), 0, 1, g.YToPixel(0), g.YToPixel(1)};
  SetPen(canvas, kGrey, 1);
  for (int k = 1; k <= var.TermCount; ++k) {
    std::vector<TPoint> points;
    for (const auto& [x, y] : TermOutline(var.Terms[static_cast<size_t>(k)])) points.push_back(map.ToPixel(x, y));
    canvas.Polyline(points);
  }
  // The crisp output across the plot's height.
  SetPen(canvas, kRed, 2);
  const int x = g.XToPixel(block.Outputs[static_cast<size_t>(pin)]);
  canvas.MoveTo(x, map.Bottom);
  canvas.LineTo(x, map.Top);

  SetPen(canvas, kNavy, 1);
  // s counts the output variables up to and including v, which gives v's 1-based rank among the
  // outputs and its index in TermDegrees. With kinds in, out, in, out and v = 4, s is 2.
  int s = 0;
  for (int u = 1; u <= v; ++u)
    if (block.VariableTable[u].Kind == kOutputVariable) ++s;
  const TTermDegrees& degrees = block.TermDegrees[static_cast<size_t>(s)];
  for (int k = 1; k <= var.TermCount; ++k) {
    const long double d = degrees[static_cast<size_t>(k)];
    // Terms with a degree of 0 get no activated outline.
    if (d > 0) canvas.Polyline(ActivatedOutline(var.Terms[static_cast<size_t>(k)], d, PlotScalesTerms(block), map));
  }
}

}  // namespace velix::fuzzy
