// The time plot's measuring cursors, tangent and tolerance band, drawn on the layout of the
// last full picture.
#include <algorithm>
#include <array>

#include "blocks/display/Measuring.h"
#include "blocks/display/TimePlotPaint.h"
#include "platform/RecordingCanvas.h"

namespace velix::display {

// Replays PrintPaint's layout. Each connected input up to i sets scale and area again, so the
// engine ends in i's diagram; with one diagram only the first connected input sets them. For an
// unconnected i, the last connected input's diagram remains.
void TTimePlotPainter::SelectDiagram(TKXGraphic& g, int i) const {
  const TTimePlotData& p = block_.Plot;
  const int n = block_.ConnectedCount();
  g.SetViewport(ViewRect, 1, 1);
  g.SetPlotArea(false, AreaLeft, AreaBottom, AreaWidth, AreaHeight);
  g.XScale = XScale;
  g.XLog = false;
  int c = 0;
  for (int j = 1; j <= 3; ++j) {
    if (!block_.InputConnected(j)) continue;
    ++c;
    if (p.OneDiagram == 0 || c == 1) {
      g.YLog = p.LogScale[j] == 1;
      g.YScale = YScale[j];
      // Diagrams stack upward, with the first connected input on top. For example, with n = 3,
      // AreaHeight is about 0.213 and the first bottom is 0.11 + 2 * 1.25 * 0.213 ≈ 0.643, while
      // the last is at 0.11.
      const float b = p.OneDiagram == 1 ? 0.11f : 0.11f + static_cast<float>(n - c) * 1.25f * AreaHeight;
      g.SetPlotArea(false, AreaLeft, b, AreaWidth, AreaHeight);
    }
    if (j == i) break;
  }
}

void TTimePlotPainter::DrawCursors(TCanvas& canvas, int k, TCursorLines what) {
  if (k < 1 || k > 3) return;
  // Pen, brush and font are restored at the end, so the XOR drawing leaves the caller's canvas
  // settings as they were.
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  const TFont font = canvas.Font;
  TKXGraphic g(canvas, ViewRect);
  g.SetDevice(canvas, ViewRect, 1, 1);
  SelectDiagram(g, k);
  TMeasureState& m = block_.Measure;
  canvas.Pen.Color = clSilver;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  // In XOR mode a second identical line restores the pixels, which is how every cursor is erased.
  canvas.Pen.Mode = pmXor;
  const float bottom = g.PlotBottom, top = g.PlotBottom + g.PlotHeight;
  if (what.Init) {
    m.Cursor1[k] = g.PlotLeft + g.PlotWidth / 3;
    m.Cursor2[k] = g.PlotLeft + 2 * g.PlotWidth / 3;
    m.TangentLow[k] = m.Cursor1[k];
    m.TangentHigh[k] = m.Cursor2[k];
  }
  if (what.Line1) {
    g.MoveTo(m.Cursor1[k], bottom);
    g.LineTo(m.Cursor1[k], top);
    if (what.Couple) m.TangentLow[k] = m.Cursor1[k];
  }
  if (what.Line2) {
    g.MoveTo(m.Cursor2[k], bottom);
    g.LineTo(m.Cursor2[k], top);
    if (what.Couple) m.TangentHigh[k] = m.Cursor2[k];
  }
  // The tangent is drawn on every call, so each erase-and-draw pair also redraws it. It runs from
  // TangentLow on the bottom edge to TangentHigh on the top edge, with pen width 2.
  if (m.TangentOn == 1) {
    canvas.Pen.Width = 2;
    g.MoveTo(m.TangentLow[k], bottom);
    g.LineTo(m.TangentHigh[k], top);
  }
  canvas.Pen = pen;
  canvas.Brush = brush;
  canvas.Font = font;
}

void TTimePlotPainter::DrawAllCursors(TCanvas& canvas, bool init) {
  int c = 0;
  for (int j = 1; j <= 3; ++j) {
    if (!block_.InputConnected(j)) continue;
    // With one diagram only the first connected input draws, and it draws set 1.
    if (++c > 1 && block_.Plot.OneDiagram == 1) break;
    DrawCursors(canvas, block_.Plot.OneDiagram == 1 ? 1 : j, {.Init = init, .Line1 = true, .Line2 = true});
  }
}

bool TTimePlotPainter::SegmentsNearCursors(int from, int to) const {
  const TTimePlotData& p = block_.Plot;
  const TMeasureState& m = block_.Measure;
  // When the indices are out of range or reversed, no distance test is made: the answer is simply
  // whether measuring is on.
  if (m.Measuring != 1 || from < 0 || to >= p.TimeValues.Count() || to < from) return m.Measuring == 1;
  TRecordingCanvas probe;
  TKXGraphic g(probe, ViewRect);
  SelectDiagram(g, block_.LowestConnected());
  // The margin covers the pen's reach. For example, LineWidth 1 widens the span by 4 pixels on
  // each side.
  const int margin = 2 * p.LineWidth + 2;
  const int x0 = g.XToPixel(p.TimeValues.GetValue(from)) - margin, x1 = g.XToPixel(p.TimeValues.GetValue(to)) + margin;
  for (int k = 1; k <= 3; ++k) {
    const int c1 = g.LogicalToPixelX(m.Cursor1[k]), c2 = g.LogicalToPixelX(m.Cursor2[k]);
    if ((c1 >= x0 && c1 <= x1) || (c2 >= x0 && c2 <= x1)) return true;
    if (m.TangentOn == 1) {
      const int a = g.LogicalToPixelX(m.TangentLow[k]), b = g.LogicalToPixelX(m.TangentHigh[k]);
      // The tangent spans the columns from a to b, widened by one pixel each way; any overlap with
      // [x0, x1] counts.
      if (std::max(a, b) + 1 >= x0 && std::min(a, b) - 1 <= x1) return true;
    }
  }
  return false;
}

void TTimePlotPainter::DrawToleranceBand(TKXGraphic& g, TCanvas& canvas, int k) {
  const TTimePlotData& p = block_.Plot;
  if (p.ToleranceOn[k] != 1) return;
  g.SaveState();
  g.LineStyle = 4;
  canvas.Pen.Color = clGray;
  canvas.Pen.Style = psSolid;
  const TToleranceLines lines = ToleranceLines(p.ToleranceRef[k], p.TolerancePercent[k]);
  // The band spans the plot area's edges converted to times, so it covers the visible range under
  // any time scale.
  const std::array<float, 2> t{g.LogicalToX(g.PlotLeft), g.LogicalToX(g.PlotLeft + g.PlotWidth)};
  for (const long double v : {lines.Upper, lines.Lower}) {
    const std::array<float, 2> y{AxisValue(v), AxisValue(v)};
    g.DrawCurve(std::span<const float>(t), std::span<const float>(y), 0, 0);
  }
  g.RestoreState();
}

}  // namespace velix::display
