// Pictures of the spectrum, the x-y trajectory and the multi-plot.
#include <algorithm>
#include <span>

#include "blocks/display/PlotPaint.h"
#include "platform/WmfWriter.h"
#include "shell/MainForm.h"
#include "platform/rtl/Format.h"

namespace velix::display {
namespace {

constexpr TColor kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kMaroon = RGB(128, 0, 0);

TBrush Solid(TColor c) {
  TBrush b;
  b.Color = c;
  return b;
}

// A legend box: white text centred on a blue rectangle.
void LegendBox(TKXGraphic& g, TCanvas& canvas, float left, float right, const std::string& text) {
  // The box spans logical y 0.96..0.88 and reaches one pixel past its right end.
  TRect r{g.LogicalToPixelX(left), g.LogicalToPixelY(0.96f), g.LogicalToPixelX(right) + 1, g.LogicalToPixelY(0.88f)};
  canvas.Brush = Solid(kBlue);
  canvas.FillRect(r);
  canvas.Font.Color = clWhite;
  canvas.Brush.Style = bsClear;
  // The text is shortened to fit 4 pixels less than the box width.
  const std::string fitted = g.FitText(text, r.Width() - 4);
  canvas.DrawText(fitted, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  canvas.Brush.Style = bsSolid;
}

// The two panels of the spectrum and the trajectory: legend strip and plot area.
void Panels(TKXGraphic& g, float plotBottom, float plotTop) {
  // Both panels span logical x 0.12..0.92: a legend strip over 0.87..0.97, and the plot panel
  // between plotBottom and plotTop.
  const TBrush face = Solid(clBtnFace);
  g.DrawPanel({g.LogicalToPixelX(0.12f) + 1, g.LogicalToPixelY(0.97f), g.LogicalToPixelX(0.92f) + 1, g.LogicalToPixelY(0.87f)}, face, 0);
  g.DrawPanel({g.LogicalToPixelX(0.12f) + 1, g.LogicalToPixelY(plotTop), g.LogicalToPixelX(0.92f) + 1, g.LogicalToPixelY(plotBottom)}, face, 0);
}

}  // namespace

void DrawSpectrum(TFFT& b, TCanvas& canvas, const TRect& rect) {
  // m bounds both the frequency array and the amplitude array used below.
  const int m = b.ShownLines();
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(7);
  // Source names are refreshed only when marked dirty, and the mark is cleared afterwards.
  if (b.NamesDirty) b.UpdateSourceNames(), b.NamesDirty = false;
  canvas.Font.Name = "Arial";
  Panels(g, 0.165f, 0.805f);
  g.SetPlotArea(true, 0.12f, g.PixelToLogicalY(g.LogicalToPixelY(0.165f) + 1), 0.8f, 0.64f);
  // With AutoFreq equal to 1 the x range comes from the shown frequencies; otherwise it runs from
  // 0 to FreqMax.
  if (b.AutoFreq == 1)
    g.AutoScaleXArray(b.Frequencies.data(), m);
  else
    g.SetXRange(0, b.FreqMax, 0.8f);
  g.DrawXAxis("w", 3);
  g.AutoScaleYArray(b.Amplitudes.data(), m);
  g.DrawYAxis("", 1, 0);
  canvas.Font.Size = g.ThirdFontSize();
  g.GridMode = 0;  // solid, whatever the user's default grid mode
  if (b.Grid == 1) g.DrawGrid();
  canvas.Pen.Color = kBlue;
  canvas.Pen.Width = b.LineWidth;
  g.DrawCurveArrays(b.Frequencies.data(), b.Amplitudes.data(), m);
  // The box spans 0.152..about 0.355, which is the first column of the three-column legend layout
  // used by the trajectory.
  LegendBox(g, canvas, 0.152f, 0.12f + 0.04f * 0.8f + 0.8f / 3 - 0.08f * 0.8f, b.SourceName);
}

void DrawTrajectory(TXYPlot& b, TCanvas& canvas, const TRect& rect, TPlotTarget target, bool fullRepaint,
                    TPlotScales* scales) {
  const bool printing = target == TPlotTarget::Printer;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  canvas.Font.Name = "Arial";
  g.SetMinFontSize(7);
  // Unless both inputs are wired, nothing is drawn beyond the device setup: no panels and no axes.
  if (!b.BothWired()) return;
  if (b.NamesDirty) b.UpdateSourceNames(), b.NamesDirty = false;
  // Autoscaling happens only on full repaints, so segment drawing keeps using the scale stored at
  // the last full draw.
  if (b.ManualScale == 0 && fullRepaint) b.AutoScale();
  Panels(g, 0.11f, 0.75f);
  g.SetPlotArea(true, 0.12f, g.PixelToLogicalY(g.LogicalToPixelY(0.11f) + 1), 0.8f, 0.64f);
  // An empty or inverted range (from a file) is drawn as a flat one around its value.
  auto range = [](long double lo, long double hi, float& a, float& z) {
    a = static_cast<float>(lo), z = static_cast<float>(hi);
    // For example, lo = 3 and hi = 1 give the flat range 1..1.
    if (!(a < z)) a = z = std::min(a, z);
  };
  float x0, x1, y0, y1;
  range(b.ManualScale == 1 ? b.XMin : b.AutoXMin, b.ManualScale == 1 ? b.XMax : b.AutoXMax, x0, x1);
  range(b.ManualScale == 1 ? b.YMin : b.AutoYMin, b.ManualScale == 1 ? b.YMax : b.AutoYMax, y0, y1);
  g.SetXRange(x0, x1, 0.8f);
  g.DrawXAxis("", 3);
  g.SetYRange(y0, y1, 0.64f);
  g.DrawYAxis("", 1, 0);
  canvas.Font.Size = g.ThirdFontSize();
  // On paper the grid is drawn in black.
  g.GridColour = printing ? clBlack : clGray;
  g.GridMode = 0;  // solid, whatever the user's default grid mode
  if (b.Grid == 1) g.DrawGrid();
  g.DrawZeroLines();
  canvas.Pen.Color = kBlue;
  // On paper the pen is twice as wide.
  canvas.Pen.Width = b.LineWidth * (printing ? 2 : 1);
  g.DrawCurve(std::span<const float>(b.XList), std::span<const float>(b.YList), 0, 0);
  // The mapping is handed out so that DrawTrajectorySegment and PlotReadOut can reproduce it
  // without redrawing the axes.
  if (scales) *scales = {g.PlotLeft, g.PlotBottom, g.PlotWidth, g.PlotHeight, g.XScale, g.YScale, g.XLog, g.YLog};
  // The frozen curve is drawn with LineStyle 1, which is reset to 0 afterwards so later curves are
  // not affected.
  if (b.Freeze == 1 && b.FrozenValid == 1) {
    g.LineStyle = 1;
    g.DrawCurve(std::span<const float>(b.FrozenXList), std::span<const float>(b.FrozenYList), 0, 0);
    g.LineStyle = 0;
  }
  // The legend is laid out in three columns of w/3, each inset by 0.04 w; x and y take the first
  // two.
  const float w = 0.8f, left = 0.12f + 0.04f * w, right = left + w / 3 - 0.08f * w;
  LegendBox(g, canvas, left, right, "x: " + b.SourceNames[1]);
  LegendBox(g, canvas, left + w / 3, right + w / 3, "y: " + b.SourceNames[2]);
  if (b.Compressed == 1) {
    const TRect r{g.LogicalToPixelX(0.012f), g.LogicalToPixelY(0.95f), g.LogicalToPixelX(0.108f), g.LogicalToPixelY(0.89f)};
    g.DrawPanel(r, Solid(RGB(255, 255, 0)), 0);
    TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    canvas.Font.Color = kRed;
    canvas.Brush.Style = bsClear;
    canvas.DrawText("COMPR!", inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas.Brush.Style = bsSolid;
  }
}

// Draws only the newest segment with the stored scales. It does nothing with fewer than two
// points, with an input unwired, or when the stored width is not positive.
void DrawTrajectorySegment(TXYPlot& b, TCanvas& canvas, const TRect& rect, const TPlotScales& s) {
  const int n = static_cast<int>(std::min(b.XList.size(), b.YList.size()));
  if (n < 2 || !b.BothWired() || !(s.Width > 0)) return;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetPlotArea(false, s.Left, s.Bottom, s.Width, s.Height);
  g.XScale = s.X, g.YScale = s.Y, g.XLog = s.XLog, g.YLog = s.YLog;
  canvas.Pen.Color = kBlue;
  canvas.Pen.Width = b.LineWidth;
  g.DrawCurve(std::span<const float>(b.XList), std::span<const float>(b.YList), n - 2, n - 1);
}

void DrawMultiPlot(TMultiPlot& b, TCanvas& canvas, const TRect& rect, TPlotTarget target, int selected,
                   TPlotScales* scales) {
  const bool screen = target == TPlotTarget::Screen;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(8);
  // Off screen the plot is narrower, leaving room for the curve titles at logical x 0.82.
  g.SetPlotArea(true, 0.15f, 0.15f, screen ? 0.8f : 0.65f, 0.8f);
  g.SetXRange(b.RangeXMin, b.RangeXMax, g.PlotWidth);
  g.SetYRange(b.RangeYMin, b.RangeYMax, 0.8f);
  g.DrawXAxis(b.XTitle, 3);
  g.DrawYAxis(b.YTitle, 1, 2);
  g.GridColour = clSilver;
  if (b.GridDown == 1) g.DrawGrid();
  const float lineHeight = g.TextHeight(g.ThirdFontSize());
  for (size_t i = 0; i < b.Curves.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    const TMultiPlotCurve& c = b.Curves[i];
    canvas.Pen.Width = b.PenWidthDown == 1 ? 2 : 1;
    canvas.Pen.Color = b.ColorDown == 1 ? b.CurveColor(p) : kMaroon;
    // Only on screen and in single-colour mode is the selected curve drawn in red at width 2.
    if (screen && b.ColorDown != 1 && static_cast<int>(i) == selected) canvas.Pen.Color = kRed, canvas.Pen.Width = 2;
    g.DrawCurve(std::span<const float>(c.Times), std::span<const float>(c.Values), 0, 0);
    if (!screen) {
      canvas.Font.Color = b.CurveColor(p);
      // Titles are stacked one text line apart, going down from 0.9.
      g.TextOut(c.Title, 0, 0.82f, 0.9f - (p - 1) * lineHeight, g.ThirdFontSize());
    }
  }
  g.DrawFrame();
  if (scales) *scales = {g.PlotLeft, g.PlotBottom, g.PlotWidth, g.PlotHeight, g.XScale, g.YScale, g.XLog, g.YLog};
}

bool PlotReadOut(const TPlotScales& s, TCanvas& canvas, const TRect& rect, int x, int y, std::string& text) {
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetPlotArea(false, s.Left, s.Bottom, s.Width, s.Height);
  const float u = g.PixelToLogicalX(x), v = g.PixelToLogicalY(y);
  // Returns false, leaving text unchanged, for points outside the stored plot area or when the
  // stored width is not positive.
  if (!(s.Width > 0) || u < s.Left || u > s.Left + s.Width || v < s.Bottom || v > s.Bottom + s.Height) return false;
  g.XScale = s.X, g.YScale = s.Y, g.XLog = s.XLog, g.YLog = s.YLog;
  text = " " + rtl::Format("%8.4g", {static_cast<long double>(g.PixelToX(x))}) + ", " +
         rtl::Format("%8.4g", {static_cast<long double>(g.PixelToY(y))}) + " ";
  return true;
}

bool ExportMultiPlotMetafile(TMultiPlot& b, const std::string& fileName, std::string* reason) {
  TWmfCanvas wmf(1600, 1200);
  // selected = -1 highlights no curve. The metafile target draws the titles and uses the narrower
  // plot.
  DrawMultiPlot(b, wmf, {0, 0, 1600, 1200}, TPlotTarget::Metafile, -1);
  return wmf.SaveToFile(fileName, b.Owner() ? b.Owner()->Ui : nullptr, reason);
}

}  // namespace velix::display
