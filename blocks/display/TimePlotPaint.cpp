/*
 * Draws the time plot through the plot engine. PrintPaint builds a full picture: optional
 * automatic ranges, the header strip, the shared time axis, then a diagram with curves and a
 * legend per connected input (or one shared diagram), the thinning mark and the XOR cursors. It
 * records the layout fractions, XScale, YScale and DiagramRect in the painter. DrawSegments and
 * the cursor code reuse that record, and Painted tells whether it exists. The metafile export runs
 * the same PrintPaint on a metafile canvas.
 */
#include "blocks/display/TimePlotPaint.h"

#include <algorithm>
#include <cmath>

#include "shell/MainForm.h"

namespace velix::display {
namespace {

constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kRed = RGB(255, 0, 0);

TBrush SolidBrush(TColor c) {
  TBrush b;
  b.Color = c;
  b.Style = bsSolid;
  return b;
}

}  // namespace

float TTimePlotPainter::DiagramBottom(int c, int n) const {
  if (block_.Plot.OneDiagram == 1) return 0.11f;
  // The factor 1.25 leaves a gap of a quarter of the diagram height between stacked diagrams;
  // SelectDiagram uses the same formula.
  return 0.11f + static_cast<float>(n - c) * 1.25f * AreaHeight;
}

void TTimePlotPainter::AutoScale(bool running) {
  TTimePlotData& p = block_.Plot;
  auto widen = [&p](int k, int i) {
    if (p.SignalValues[i].Count() > 0) {
      p.AutoYMin[k] = std::min<long double>(p.AutoYMin[k], p.SignalValues[i].MinimumValue());
      p.AutoYMax[k] = std::max<long double>(p.AutoYMax[k], p.SignalValues[i].MaximumValue());
    }
    if (p.FreezeCurves == 1 && p.FrozenValid[i] == 1 && p.FrozenSignalValues[i].Count() > 0) {
      p.AutoYMin[k] = std::min<long double>(p.AutoYMin[k], p.FrozenSignalValues[i].MinimumValue());
      p.AutoYMax[k] = std::max<long double>(p.AutoYMax[k], p.FrozenSignalValues[i].MaximumValue());
    }
  };
  const int low = block_.LowestConnected();
  for (int i = 1; i <= 3; ++i) {
    if (!block_.InputConnected(i)) continue;
    // With one diagram every input widens the range of the lowest connected input. The range is
    // reset to an empty span of ±3.4e38 only by the input it belongs to, before any input widens
    // it.
    const int k = p.OneDiagram == 1 ? low : i;
    if (p.OneDiagram == 0 || i == low) {
      p.AutoYMin[k] = 3.4e38L;
      p.AutoYMax[k] = -3.4e38L;
    }
    widen(k, i);
  }
  const int n = p.TimeValues.Count();
  // While running, the time axis spans the whole end time. Afterwards, once there are more than
  // two samples, it is fitted to the largest recorded time.
  p.AutoTMax = (!running && n > 2) ? p.TimeValues.MaximumValue()
                                   : SingleTime(block_.Owner()->EndTime);
}

// For example, both ends clamped at ±1e38 keep their distance, 2e38, below the float maximum of
// about 3.4e38.
float AxisValue(long double v) { return static_cast<float>(std::clamp(v, -1e38L, 1e38L)); }

void TTimePlotPainter::PrintPaint(TCanvas& canvas, const TRect& rect, TPlotTarget target,
                                  bool fullRepaint) {
  TTimePlotData& p = block_.Plot;
  const int n = block_.ConnectedCount();
  Painted = false;
  ViewRect = rect;
  // With no input connected nothing is drawn, and Painted stays false, so DrawSegments does
  // nothing until the next full picture.
  if (n == 0) return;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(7);
  if (NamesDirty == 1) {
    block_.UpdateInputNames();
    NamesDirty = 0;
  }
  const bool running = block_.Owner()->Running;
  // Input 1's list has the same length as every signal list, so its count stands for the
  // recording's length.
  if (p.ManualScaling == 0 && p.SignalValues[1].Count() > 2 && (fullRepaint || p.RescaleOnce == 1))
    AutoScale(running);

  AreaLeft = 0.12f, AreaBottom = 0.11f, AreaWidth = 0.8f;
  // Stacked diagrams share 0.64 of the height; for example, n = 2 gives 0.32 each.
  AreaHeight = p.OneDiagram == 1 ? 0.64f : 0.64f / static_cast<float>(n);
  const TBrush face = SolidBrush(clBtnFace);
  if (target != TPlotTarget::Metafile) {
    const TRect strip{g.LogicalToPixelX(0.12) + 1, g.LogicalToPixelY(0.97), g.LogicalToPixelX(0.92) + 1,
                      g.LogicalToPixelY(0.87)};
    g.DrawPanel(strip, face, 0);
  }
  // The time axis along the bottom of the lowest diagram.
  const float onePixelBelow = g.PixelToLogicalY(g.LogicalToPixelY(0.11) + 1);
  // The time axis is placed one pixel below the logical bottom 0.11, converted through pixels and
  // back.
  g.SetPlotArea(true, 0.12f, onePixelBelow, 0.8f, AreaHeight);
  if (p.ManualScaling == 0)
    g.SetXRange(0, p.AutoTMax, AreaWidth);
  else
    g.SetXRange(AxisValue(p.TMin), AxisValue(p.TMax), AreaWidth);
  // The time scale is kept for DrawDiagram, DrawSegments and SelectDiagram.
  XScale = g.XScale;
  g.DrawXAxis("", 3);
  canvas.Font.Size = g.LabelFontSize;

  int c = 0;
  for (int i = 1; i <= 3; ++i) {
    if (!block_.InputConnected(i)) continue;
    ++c;
    DrawDiagram(g, canvas, i, c, n, target);
    DrawLegend(g, canvas, i, c, target);
  }
  if (p.TooManySteps == 1) DrawThinningMark(g, canvas);
  // The cursors last, over every curve and band, so that drawing them again erases them exactly.
  if (block_.Measure.Measuring == 1) DrawAllCursors(canvas, false);
  Painted = true;
}

void TTimePlotPainter::DrawDiagram(TKXGraphic& g, TCanvas& canvas, int i, int c, int n,
                                   TPlotTarget target) {
  TTimePlotData& p = block_.Plot;
  const bool printing = target == TPlotTarget::Printer;
  // Only the input that owns a diagram (each input, or the first with one diagram) draws the
  // panel, axis, grid and zero lines. Later inputs in a shared diagram draw onto the first one's
  // scales.
  if (p.OneDiagram == 0 || c == 1) {
    const float b = DiagramBottom(c, n);
    g.YLog = p.LogScale[i] == 1;
    DiagramRect[i] = {g.LogicalToPixelX(0.12) + 1, g.LogicalToPixelY(b + AreaHeight) - 1,
                      g.LogicalToPixelX(0.92) + 1, g.LogicalToPixelY(b) + 1};
    if (target != TPlotTarget::Metafile) g.DrawPanel(DiagramRect[i], SolidBrush(clBtnFace), 0);
    g.SetPlotArea(true, 0.12f, b, 0.8f, AreaHeight);
    g.XScale = XScale;
    if (p.ManualScaling == 0) {
      g.SetYRange(static_cast<float>(p.AutoYMin[i]), static_cast<float>(p.AutoYMax[i]), AreaHeight);
    } else {
      // The engine counts the divisions from the label height, as on every fixed axis.
      g.SetYAxis(true, 0, AxisValue(p.YMin[i]), AxisValue(p.YMax[i]), AreaHeight, 0);
    }
    YScale[i] = g.YScale;
    g.DrawYAxis("", 1, 0);
    g.GridColour = printing ? clBlack : clGray;
    // The grid in the engine's own style, which the user's setting gives.
    if (p.Grid == 1) g.DrawGrid();
    g.DrawZeroLines();
  }
  // On paper the pen is twice as wide.
  canvas.Pen.Width = printing ? 2 * p.LineWidth : p.LineWidth;
  canvas.Pen.Color = printing && OneBitPrinter ? clBlack : p.CurveColor[i];
  canvas.Pen.Style = psSolid;
  if (p.SkipCurrent[i] != 1) g.DrawCurve(p.TimeValues, p.SignalValues[i], 0, 0);
  if (p.FreezeCurves == 1 && p.FrozenValid[i] == 1) {
    // The frozen curve is drawn in line style 1, and the style goes back to 0 for the next curve.
    g.LineStyle = 1;
    g.DrawCurve(p.FrozenTimeValues, p.FrozenSignalValues[i], 0, 0);
    g.LineStyle = 0;
  }
  // The band is drawn once per diagram; with one diagram the tolerance settings of input 1 are
  // used.
  if (p.OneDiagram == 0 || c == 1) DrawToleranceBand(g, canvas, p.OneDiagram == 1 ? 1 : i);
}

std::string FittedSourceText(TKXGraphic& g, TCanvas& canvas, const model::TBlock& block, int k,
                             const std::string& text, int width) {
  const model::TBlock* source = block.Inputs[k].Source;
  // Sources with a single output get no output number and no room reserved for it.
  if (source == nullptr || source->NumOutputs < 2) return g.FitText(text, width - 4);
  return g.FitText(text, width - canvas.TextWidth(" (M)") - 4) + "(" + std::to_string(block.Inputs[k].Output) + ")";
}

void TTimePlotPainter::DrawLegend(TKXGraphic& g, TCanvas& canvas, int i, int c, TPlotTarget target) {
  // The plot width 0.8 is split into thirds, each inset by 0.032. For example, c = 2 gives left ≈
  // 0.419 and right ≈ 0.621.
  const float left = 0.12f + 0.04f * 0.8f + static_cast<float>(c - 1) * 0.8f / 3;
  const float right = left + 0.8f / 3 - 2 * 0.04f * 0.8f;
  TRect box{g.LogicalToPixelX(left), g.LogicalToPixelY(0.96), g.LogicalToPixelX(right) + 1,
            g.LogicalToPixelY(0.88)};
  canvas.Font.Name = g.LabelFontSize < 8 ? "Small Fonts" : "Arial";
  canvas.Font.Size = g.LabelFontSize;
  const std::string text =
      FittedSourceText(g, canvas, block_, i, std::to_string(i) + ": " + block_.InputNames[i], box.Width());
  if (target != TPlotTarget::Metafile) {
    canvas.Brush = SolidBrush(block_.Plot.CurveColor[i]);
    canvas.FillRect(box);
  }
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clWhite;
  canvas.DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TTimePlotPainter::DrawThinningMark(TKXGraphic& g, TCanvas& canvas) {
  // The mark sits in the left margin, from 0.012 to 0.108 in logical x.
  TRect box{g.LogicalToPixelX(0.1 * 0.12), g.LogicalToPixelY(0.96), g.LogicalToPixelX(0.9 * 0.12),
            g.LogicalToPixelY(0.88)};
  g.DrawPanel(box, SolidBrush(kYellow), 0);
  box = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = kRed;
  canvas.DrawText("COMP!", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TTimePlotPainter::DrawSegments(TCanvas& canvas, const TRect& rect, int from, int to) {
  TTimePlotData& p = block_.Plot;
  const int n = block_.ConnectedCount();
  // Segments continue a full picture only; an empty or reversed range draws nothing.
  if (!Painted || n == 0 || to <= from) return;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetViewport(rect, 1, 1);
  const int low = block_.LowestConnected();
  int c = 0;
  for (int i = 1; i <= 3; ++i) {
    if (!block_.InputConnected(i)) continue;
    ++c;
    // With one diagram each curve uses the lowest connected input's value scale and the single
    // diagram's bottom, as PrintPaint drew them.
    const int k = p.OneDiagram == 1 ? low : i;
    const int cc = p.OneDiagram == 1 ? 1 : c;
    g.SetPlotArea(true, 0.12f, DiagramBottom(cc, n), 0.8f, AreaHeight);
    g.XScale = XScale;
    g.YScale = YScale[k];
    g.YLog = p.LogScale[k] == 1;
    canvas.Pen.Color = p.CurveColor[i];
    canvas.Pen.Width = p.LineWidth;
    canvas.Pen.Style = psSolid;
    g.DrawCurve(p.TimeValues, p.SignalValues[i], std::max(0, from), to);
  }
}

}  // namespace velix::display

#include "platform/WmfWriter.h"

namespace velix::display {

bool ExportTimePlotMetafile(TZeitverlauf& block, const std::string& fileName, std::string* reason) {
  TWmfCanvas wmf(1200, 900);
  TTimePlotPainter painter(block);
  // A full repaint recomputes automatic ranges, and the Metafile target skips the panels and
  // legend fills.
  painter.PrintPaint(wmf, {0, 0, 1200, 900}, TPlotTarget::Metafile, true);
  // Without an owner the file writer gets no UI services.
  return wmf.SaveToFile(fileName, block.Owner() ? block.Owner()->Ui : nullptr, reason);
}

}  // namespace velix::display
