#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "blocks/display/PlotPaint.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::display {
namespace {

constexpr TColor kGreen = RGB(0, 128, 0), kNavy = RGB(0, 0, 128), kMaroon = RGB(128, 0, 0);
constexpr TColor kTeal = RGB(0, 128, 128), kBlue = RGB(0, 0, 255);

void SetPen(TCanvas& canvas, TColor colour, int width) {
  canvas.Pen.Color = colour;
  canvas.Pen.Width = width;
}

// Every entry up to 1999, else every s-th with s = n div 1000 (1000 to 1999 points), in single
// precision as the plot windows store samples (beyond the single range at its ends).
std::vector<float> Thinned(const std::vector<long double>& v) {
  const size_t n = v.size();
  const size_t s = std::max<size_t>(1, n / 1000);
  std::vector<float> out;
  out.reserve(n / s);
  for (size_t r = 1; r <= n / s; ++r) out.push_back(StoredSample(v[s * r - 1]));
  return out;
}

// A low plot (the lower one at the window's first size) has too little room under its axis for
// the frequency labels and the axis title at the plot fractions: the labels keep clear of the
// lowest gain and phase labels at the corners, and the plot is raised until the labels, the
// decade exponents and the title fit, keeping its top edge.
void FitBelowAxis(TKXGraphic& g, std::array<float, 4>& area) {
  const float th = g.TextHeight(g.LabelFontSize);
  // A decade exponent's top stands 0.55 label heights below the label row's top plus its own
  // height; the lowest y labels reach half a label height below the axis. Two pixels of air.
  g.MinXLabelGap = g.TextHeight(g.SmallFontSize) - 0.05f * th + 2 * static_cast<float>(g.UnitsPerPixelY);
  const float labels = 3.2f * th + std::max(0.03f * area[3], g.MinXLabelGap);
  if (labels <= area[1]) return;
  const float top = area[1] + area[3];
  area[1] = std::min(labels, top - 0.2f);
  area[3] = top - area[1];
  g.SetPlotArea(true, area[0], area[1], area[2], area[3]);
}

}  // namespace

void TBodePainter::DrawSignals(TBodePlot& b, TCanvas& canvas, const TRect& rect, bool printing) {
  const TBodeRanges& r = b.Ranges;
  const std::vector<float> t = Thinned(b.TimeList), u = Thinned(b.InputList), y = Thinned(b.OutputList);
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(8);
  SignalArea = printing ? std::array<float, 4>{0.15f, 0.15f, 0.65f, 0.8f} : std::array<float, 4>{0.12f, 0.18f, 0.73f, 0.78f};
  g.SetPlotArea(true, SignalArea[0], SignalArea[1], SignalArea[2], SignalArea[3]);
  g.SetXRange(r.TimeMin, r.TimeMax, SignalArea[2]);
  if (r.SameScale == 1)
    g.SetYRange(r.CommonMin, r.CommonMax, SignalArea[3]);
  else
    g.SetYRange(r.InputMin, r.InputMax, SignalArea[3]);
  SavedScales[1] = g.YScale;
  SignalX = g.XScale;
  g.DrawXAxis("t ->", 3);
  g.GridColour = clSilver;
  if (b.GridDown == 1) g.DrawGrid();
  const int width = b.PenWidthDown == 1 ? 2 : 1;
  SetPen(canvas, kGreen, width);
  g.YTitleColour = r.SameScale == 1 ? clBlack : kGreen;
  g.DrawYAxis(r.SameScale == 1 ? "In, Out" : "In", 1, 2);
  SetPen(canvas, kGreen, width);
  g.DrawCurve(std::span<const float>(t), std::span<const float>(u), 0, 0);
  if (r.SameScale == 0) {
    g.SetYRange(r.OutputMin, r.OutputMax, SignalArea[3]);
    SavedScales[2] = g.YScale;
    g.YTitleColour = kNavy;
    g.DrawYAxis("Out", 0, 2);
  } else {
    SavedScales[2] = SavedScales[1];
  }
  SetPen(canvas, kNavy, width);
  g.DrawCurve(std::span<const float>(t), std::span<const float>(y), 0, 0);
  g.DrawFrame();
}

void TBodePainter::DrawResponse(TBodePlot& b, TCanvas& canvas, const TRect& rect, bool printing) {
  const TBodeRanges& r = b.Ranges;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(8);
  ResponseArea = printing ? std::array<float, 4>{0.15f, 0.15f, 0.65f, 0.75f} : std::array<float, 4>{0.12f, 0.18f, 0.73f, 0.75f};
  g.SetPlotArea(true, ResponseArea[0], ResponseArea[1], ResponseArea[2], ResponseArea[3]);
  if (!printing) FitBelowAxis(g, ResponseArea);
  const int width = b.PenWidthDown == 1 ? 2 : 1;
  g.GridColour = clSilver;
  if (b.NyquistDown == 1) {
    g.XLog = false;
    std::vector<float> re, im;
    b.NyquistPoints(re, im);
    if (re.size() > 1) {
      g.AutoScaleX(std::span<const float>(re));
      g.AutoScaleY(std::span<const float>(im));
    } else {
      g.SetXRange(-1, 1, ResponseArea[2]);
      g.SetYRange(-1, 1, ResponseArea[3]);
    }
    ResponseX = g.XScale;
    g.DrawXAxis("Re ->", 3);
    if (b.GridDown == 1) g.DrawGrid();
    SavedScales[3] = g.YScale;
    SetPen(canvas, kBlue, width);
    g.DrawYAxis("Im ->", 1, 2);
    SetPen(canvas, kBlue, width);
    g.DrawCurve(std::span<const float>(re), std::span<const float>(im), 0, 0);
  } else {
    g.XLog = true;
    g.SetXRange(r.OmegaMin, r.OmegaMax, ResponseArea[2]);
    ResponseX = g.XScale;
    g.DrawXAxis("w ->", 3);
    g.SetYRange(r.GainMin, r.GainMax, ResponseArea[3]);
    if (b.GridDown == 1) g.DrawGrid();
    SavedScales[3] = g.YScale;
    SetPen(canvas, kMaroon, width);
    g.YTitleColour = kMaroon;
    g.DrawYAxis("G/dB", 1, 2);
    SetPen(canvas, kMaroon, width);
    g.DrawCurve(std::span<const float>(b.OmegaList), std::span<const float>(b.GainList), 0, 0);
    g.SetYRange(r.PhaseMin, r.PhaseMax, ResponseArea[3]);
    SavedScales[4] = g.YScale;
    SetPen(canvas, kTeal, width);
    g.YTitleColour = kTeal;
    g.DrawYAxis("Phase", 0, 2);
    SetPen(canvas, kTeal, width);
    g.DrawCurve(std::span<const float>(b.OmegaList), std::span<const float>(b.PhaseList), 0, 0);
  }
  g.DrawFrame();
}

bool TBodePainter::ReadOut(const TBodePlot& b, TCanvas& canvas, const TRect& rect, int plot, int x, int y,
                           std::string& text) const {
  const std::array<float, 4>& a = plot == 0 ? SignalArea : ResponseArea;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetPlotArea(false, a[0], a[1], a[2], a[3]);
  const float u = g.PixelToLogicalX(x), v = g.PixelToLogicalY(y);
  if (u < a[0] || u > a[0] + a[2] || v < a[1] || v > a[1] + a[3]) return false;
  g.XScale = plot == 0 ? SignalX : ResponseX;
  g.XLog = plot == 1 && b.NyquistDown != 1;
  auto valueAt = [&](int k) {
    g.YScale = SavedScales[k];
    return static_cast<long double>(g.PixelToY(y));
  };
  auto num = [](const char* format, long double value) {
    return rtl::Format(format, {static_cast<long double>(StoredSample(value))});
  };
  const long double px = g.PixelToX(x);
  if (plot == 0) {
    const long double in = valueAt(1), out = b.Ranges.SameScale == 1 ? in : valueAt(2);
    text = " " + num(" t = %8.4g", px) + ", " + num("In = %8.4g", in) + ", " + num("Out = %8.4g", out) + " ";
  } else if (b.NyquistDown == 1) {
    text = " " + num("Re = %8.4g", px) + ", " + num("Im = %8.4g", valueAt(3)) + " ";
  } else {
    text = " " + num("w = %8.4g", px) + ", " + num("G = %8.4g dB", valueAt(3)) + ", " + num("P = %8.4g", valueAt(4)) + " ";
  }
  return true;
}

}  // namespace velix::display
