// Pictures of the bar graph, the recorder and the oscilloscope.
#include <algorithm>
#include <cmath>
#include <span>

#include "blocks/display/PlotPaint.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"

namespace velix::display {
namespace {

// Builds a brush of colour c and leaves every other brush setting as TBrush's default construction
// gives it.
TBrush Solid(TColor c) {
  TBrush b;
  b.Color = c;
  return b;
}

void Fill(TCanvas& canvas, const TRect& r, TColor c) {
  canvas.Brush = Solid(c);
  canvas.FillRect(r);
}

// The brush is switched to clear so the text keeps whatever lies behind it, then set back to solid
// so later fills still paint.
void CentredText(TCanvas& canvas, TRect r, const std::string& text, TColor colour) {
  canvas.Font.Color = colour;
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  canvas.Brush.Style = bsSolid;
}

// The pen is cleared so the triangle has no outline, and is set back to solid afterwards for the
// drawing that follows.
void Triangle(TCanvas& canvas, TColor c, TPoint a, TPoint b, TPoint d) {
  canvas.Brush = Solid(c);
  canvas.Pen.Style = psClear;
  const TPoint pts[3] = {a, b, d};
  canvas.Polygon(pts);
  canvas.Pen.Style = psSolid;
}

// Strips only leading and trailing spaces; an empty or all-space string gives an empty one, so "
// 1.5  " becomes "1.5". The "%16.8g" texts below are padded to 16 characters and need this.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Nothing is drawn when MarkerRow gives no row. Otherwise a black triangle points left with its
// tip at x 83, 14 pixels tall, labelled "+" for the maximum and "-" for the minimum.
void BarMarker(TBargraph& b, TCanvas& canvas, bool maximum) {
  int y;
  if (!b.MarkerRow(maximum, y)) return;
  Triangle(canvas, clBlack, {83, y}, {95, y - 7}, {95, y + 7});
  canvas.Font.Size = 7;
  CentredText(canvas, {88, y - 7, 95, y + 7}, maximum ? "+" : "-", clWhite);
}

}  // namespace

// Draws a fixed 100 x 200 pixel picture in layers: background, scale labels, limit triangles, unit
// box, bar, readout, and the min/max markers last so they lie on top of the rest.
void DrawBargraph(TBargraph& b, TCanvas& canvas, const TBitmap* background) {
  if (background) canvas.Draw(0, 0, *background);
  else Fill(canvas, {0, 0, 100, 200}, clSilver);
  canvas.Font.Name = "Arial";
  canvas.Font.Size = 7;
  // Six labels 28 pixels apart: i = 1 spans rows 6..26 and i = 6 spans rows 146..166.
  for (int i = 1; i <= 6; ++i) {
    TRect r{3, 28 * i - 22, 39, 28 * i - 2};
    canvas.Font.Color = clBlack;
    canvas.Brush.Style = bsClear;
    canvas.DrawText(b.ScaleLabel(i), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    canvas.Brush.Style = bsSolid;
  }
  int row;
  // Limit 1 is marked blue and limit 2 red, each only when LimitRow reports a row for it.
  if (b.LimitRow(1, row)) Triangle(canvas, RGB(0, 0, 255), {70, row}, {80, row - 5}, {80, row + 5});
  if (b.LimitRow(2, row)) Triangle(canvas, RGB(255, 0, 0), {70, row}, {80, row - 5}, {80, row + 5});
  const std::string unit = b.UnitBoxText();
  // With no unit text the box is filled silver, which also covers any earlier text.
  if (unit.empty()) Fill(canvas, {3, 181, 57, 197}, clSilver);
  else CentredText(canvas, {3, 181, 57, 197}, unit, clBlack);
  // The grey track is filled first, so the coloured segments that follow cover only their own
  // stretches of it.
  Fill(canvas, {49, kBarTop, 69, kBarBottom}, clGray);
  const TBarLayout l = b.BarLayout();
  if (l.Green.Shown) Fill(canvas, {49, l.Green.Top, 69, l.Green.Bottom}, RGB(0, 255, 0));
  if (l.Blue.Shown) Fill(canvas, {49, l.Blue.Top, 69, l.Blue.Bottom}, RGB(0, 0, 255));
  if (l.Red.Shown) Fill(canvas, {49, l.Red.Top, 69, l.Red.Bottom}, RGB(255, 0, 0));
  const TRect box{8, 163, 92, 179};
  // Only the value 1 shows the framed readout; any other value blanks the box in silver.
  if (b.ShowDigital == 1) {
    Fill(canvas, box, clWhite);
    canvas.Brush = Solid(clBlack);
    canvas.FrameRect(box);
    canvas.Font.Size = 9;
    CentredText(canvas, {box.Left + 1, box.Top, box.Right, box.Bottom - 1}, b.ReadOutText(), l.ReadOutColour);
  } else {
    Fill(canvas, box, clSilver);
  }
  if (b.MinMarkerOn == 1) BarMarker(b, canvas, false);
  if (b.MaxMarkerOn == 1) BarMarker(b, canvas, true);
}

namespace {

// True when r and clip share at least one pixel.
bool Meets(const TRect& r, const TRect& clip) { return !IntersectRect(r, clip).IsEmpty(); }

// The screens' axes run exactly between the ends their settings give: the engine's automatic
// scale would round them outward to tick values, so a value would stand off its division, an
// offset of half a division could vanish and a sweep would not start at the left edge. The ends
// may come in either order (a negative sensitivity read from a file): the axis spans the two.
void FixedXAxis(TKXGraphic& g, long double a, long double b, float length) {
  g.SetXAxis(false, 1, static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b)), length, 0);
}
void FixedYAxis(TKXGraphic& g, long double a, long double b, float length) {
  g.SetYAxis(false, 1, static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b)), length, 0);
}

// Converts a logical box to pixels; the callers pass the larger logical y as top.
TRect LogicalBox(TKXGraphic& g, float l, float t, float r, float bottom) {
  return {g.LogicalToPixelX(l), g.LogicalToPixelY(t), g.LogicalToPixelX(r), g.LogicalToPixelY(bottom)};
}

// The legend entry of channel k: title, line sample with the source's name, sensitivity.
void RecorderLegend(TRecorder& b, TKXGraphic& g, TCanvas& canvas, int k) {
  // Each channel gets a legend column 0.3 logical units wide: channel 1 uses 0.06..0.34, channel 2
  // uses 0.36..0.64, channel 3 uses 0.66..0.94.
  const float c = 0.3f * (k - 1);
  canvas.Font.Color = clBlack;
  canvas.Brush.Style = bsClear;
  TRect title = LogicalBox(g, c + 0.06f, 0.975f, c + 0.34f, 0.92f);
  canvas.DrawText("Channel " + std::to_string(k), title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  canvas.Brush.Style = bsSolid;
  g.DrawPanel(LogicalBox(g, c + 0.06f, 0.91f, c + 0.34f, 0.85f), Solid(clWhite), 0);
  canvas.Pen.Color = TRecorder::ChannelColour(k), canvas.Pen.Width = 2;
  canvas.MoveTo(g.LogicalToPixelX(c + 0.07f), g.LogicalToPixelY(0.88f));
  canvas.LineTo(g.LogicalToPixelX(c + 0.13f), g.LogicalToPixelY(0.88f));
  canvas.Brush.Style = bsClear;
  TRect source = LogicalBox(g, c + 0.14f, 0.905f, c + 0.34f, 0.85f);
  canvas.DrawText(FittedSourceText(g, canvas, b, k, b.GetInputSourceName(k, ""), source.Width()), source,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  const std::string a = Trim(rtl::Format("%16.8g", {b.AmplPerDiv[k]}));
  const std::string o = Trim(rtl::Format("%16.8g", {b.OffsetDiv[k]}));
  TRect sensitivity = LogicalBox(g, c + 0.06f, 0.85f, c + 0.34f, 0.78f);
  canvas.DrawText(a + "/Div  Off: " + o + " Div", sensitivity, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  canvas.Brush.Style = bsSolid;
}

}  // namespace

// Every element is drawn only where it meets the canvas' clip rectangle, and the curves only as
// far as the samples reach into it: a step of a run redraws the thin strip it uncovered.
void TRecorderPainter::Draw(TRecorder& b, TCanvas& canvas, const TRect& rect, bool printing) {
  // PendingScroll is set to zero before anything is drawn, and ComputeSampling runs before the
  // sample count, interval and ages are read below.
  b.PendingScroll = 0;
  b.ComputeSampling();
  const TRect clip = canvas.ClipRect();
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(8);
  // The plot's bottom edge sits one pixel above logical 0.12: it is converted to pixels, moved by
  // one and converted back.
  g.SetPlotArea(true, 0.05f, g.PixelToLogicalY(g.LogicalToPixelY(0.12f) + 1), 0.9f, 0.6f);
  // The frame lies 2 pixels outside the plot area on three sides and 4 pixels below it. PlotRect
  // is then taken 2 pixels inside the frame.
  TRect frame{g.LogicalToPixelX(g.PlotLeft) - 2, g.LogicalToPixelY(g.PlotBottom + g.PlotHeight) - 2,
              g.LogicalToPixelX(g.PlotLeft + g.PlotWidth) + 2, g.LogicalToPixelY(g.PlotBottom) + 4};
  // When CurvesOnly is set, the background, frame, ticks, legend and time box are all skipped, and
  // only the traces are drawn.
  const bool all = !CurvesOnly;
  // On paper the button-face background is not filled.
  if (!printing && all) Fill(canvas, IntersectRect(rect, clip), clBtnFace);
  if (all && Meets(frame, clip)) g.DrawPanel(frame, Solid(clWhite), 1);
  // The axis spans ten divisions, so with 0.5 s/Div it runs 0..5 s. When TimeBaseUsable is false,
  // a span of 10 is used instead.
  const long double span = b.TimeBaseUsable() ? 10 * b.TimePerDiv : 10;
  FixedXAxis(g, 0, span, 0.9f);
  FixedYAxis(g, -5, 5, 0.6f);
  PlotRect = {frame.Left + 2, frame.Top + 2, frame.Right - 2, frame.Bottom - 2};
  if (all) Fill(canvas, IntersectRect(PlotRect, clip), clWhite);
  // Pixels per second is 0.9 of the width over the span: width 600 and span 5 give 108. A span of
  // zero gives 0.
  PixelsPerSecond = span > 0 ? (rect.Width() * 0.9 / static_cast<double>(span)) : 0;
  canvas.Pen.Color = clBlack, canvas.Pen.Width = 1;
  // The tick length is 2 % of 0.6 of the height and at least 1 pixel, so a height of 500 gives 6.
  const int tick = std::max(1, static_cast<int>(std::lround(0.02 * 0.6 * rect.Height())));
  // Eleven ticks, one at each division boundary, are drawn above and below the frame. A tick is
  // skipped when its x lies outside the clip.
  for (int i = 0; i <= 10 && all; ++i) {
    const int x = g.XToPixel(static_cast<long double>(i) * span / 10);
    if (x < clip.Left || x >= clip.Right) continue;
    canvas.MoveTo(x, PlotRect.Top - 4), canvas.LineTo(x, PlotRect.Top - 4 - tick);
    canvas.MoveTo(x, PlotRect.Bottom + 4), canvas.LineTo(x, PlotRect.Bottom + 4 + tick);
  }
  // With the grid on, the horizontal lines run only across the clip widened by one pixel, and the
  // zero line is black. With the grid off, only short side ticks are drawn, and only for rows that
  // meet the clip.
  for (int j = -5; j <= 5 && all; ++j) {
    const int y = g.YToPixel(j);
    if (b.Grid == 1) {
      canvas.Pen.Color = j == 0 ? clBlack : clSilver;
      canvas.MoveTo(std::max(PlotRect.Left, clip.Left - 1), y), canvas.LineTo(std::min(PlotRect.Right, clip.Right + 1), y);
    } else if (Meets({PlotRect.Left - 4 - tick, y, PlotRect.Right + 5 + tick, y + 1}, clip)) {
      canvas.MoveTo(PlotRect.Left - 4, y), canvas.LineTo(PlotRect.Left - 4 - tick, y);
      canvas.MoveTo(PlotRect.Right + 4, y), canvas.LineTo(PlotRect.Right + 4 + tick, y);
    }
  }
  canvas.Font.Name = "Arial";
  canvas.Font.Size = std::max(1, g.ThirdFontSize() - 1);
  const TRect legend = LogicalBox(g, 0.05f, 0.98f, 0.95f, 0.78f);
  const bool legendShown = all && Meets(legend, clip);
  if (legendShown) g.DrawPanel(legend, Solid(clBtnFace), 0);
  // The samples whose age lies left of the clip's right edge (all of them on paper).
  int last = b.SampleCount() - 1;
  // On screen r is the index of the first sample at or past the clip's right edge. It is used only
  // when 0 <= r < last, and at least 1 is kept so a line remains. For example, an interval of 0.1
  // with the edge at 2.35 s gives r = 24, so samples 0..24 are drawn.
  if (!printing && last >= 1 && b.Sampling.SampleInterval > 0) {
    const double r = std::ceil(g.PixelToX(clip.Right) / static_cast<double>(b.Sampling.SampleInterval));
    if (r >= 0 && r < last) last = std::max(1, static_cast<int>(r));
  }
  // The ages are computed once and shared by all channels; values is a buffer reused for each
  // channel.
  std::vector<float> ages(static_cast<size_t>(std::max(last + 1, 0))), values(ages.size());
  for (int i = 0; i <= last; ++i) ages[i] = b.SampleAge(i);
  // The traces stay inside the white interior, off the frame: the steps move only the interior.
  g.ClipCurves = false;
  g.SetClipPixels(PlotRect.Left, PlotRect.Top, PlotRect.Right - 1, PlotRect.Bottom - 1, true);
  for (int k = 1; k <= 3; ++k) {
    if (!b.ChannelWired(k)) continue;
    if (legendShown) RecorderLegend(b, g, canvas, k);
    if (!b.ChannelDrawable(k) || last < 0) continue;
    // The channel's y axis is ten divisions moved by its offset and scaled by its amplitude: 2 per
    // Div with offset 1 Div gives -12..8.
    const long double lo = (-5 - b.OffsetDiv[k]) * b.AmplPerDiv[k], hi = (5 - b.OffsetDiv[k]) * b.AmplPerDiv[k];
    FixedYAxis(g, lo, hi, 0.6f);
    canvas.Pen.Color = TRecorder::ChannelColour(k), canvas.Pen.Width = b.LineWidth;
    // m is the shorter of the sample ages and the channel's stored values.
    const size_t m = std::min(ages.size(), b.Channels[k].size());
    std::copy_n(b.Channels[k].begin(), m, values.begin());
    g.DrawCurve(std::span<const float>(ages.data(), m), std::span<const float>(values.data(), m), 0, 0);
  }
  // Clipping is widened back to the whole rect so the time box below is not cut off at the plot
  // interior.
  g.SetClipPixels(0, 0, rect.Width(), rect.Height(), false);
  const TRect tb = LogicalBox(g, 0.4f, 0.065f, 0.6f, 0.01f);
  if (!all || !Meets(tb, clip)) return;
  g.DrawPanel(tb, Solid(clBtnFace), 0);
  CentredText(canvas, tb, Trim(rtl::Format("%16.8g", {b.TimePerDiv})) + " s/Div", clBlack);
}

namespace {

// The traces of the wired channels over the sweep, points first..last (both 0: all).
void ScopeTraces(TScope& b, TKXGraphic& g, TCanvas& canvas, int first, int last) {
  // Nothing is drawn when neither channel is wired or when the sweep range is empty or inverted.
  if (!(b.ChannelWired(1) || b.ChannelWired(2)) || !(b.SweepEnd > b.SweepStart)) return;
  const int n = b.DivCount;
  FixedXAxis(g, b.SweepStart, b.SweepEnd, 1);
  for (int k = 1; k <= 2; ++k) {
    if (!b.ChannelDrawable(k)) continue;
    // The y axis spans DivCount divisions about the offset: 8 divisions at 0.5 per Div with offset
    // 0 give -2..2.
    FixedYAxis(g, (-n / 2.0L - b.OffsetDiv[k]) * b.AmplPerDiv[k], (n / 2.0L - b.OffsetDiv[k]) * b.AmplPerDiv[k], 1);
    canvas.Pen.Color = TScope::ChannelColour(k, b.Colored == 1), canvas.Pen.Width = b.LineWidth;
    g.DrawCurve(std::span<const float>(b.TimeList), std::span<const float>(b.Channels[k]), first, last);
  }
}

}  // namespace

// Draws only the newest piece of trace, between the last two points, over the same unit plot area
// as DrawScope. With fewer than two points it draws nothing.
void DrawScopeSegment(TScope& b, TCanvas& canvas, const TRect& rect) {
  const int n = static_cast<int>(b.TimeList.size());
  if (n < 2) return;
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetPlotArea(false, 0, 0, 1, 1);
  ScopeTraces(b, g, canvas, n - 2, n - 1);
}

// A green screen with 0..1 axes on both sides, so the graticule can be drawn in fractions of the
// screen.
void DrawScope(TScope& b, TCanvas& canvas, const TRect& rect, bool scaleTexts) {
  Fill(canvas, rect, RGB(0, 128, 0));
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  g.SetMinFontSize(12);
  g.SetPlotArea(true, 0, 0, 1, 1);
  FixedXAxis(g, 0, 1, 1);
  FixedYAxis(g, 0, 1, 1);
  const int n = b.DivCount;
  if (b.Grid == 1) {
    canvas.Pen.Color = clGray, canvas.Pen.Width = 1;
    // There are n - 1 interior lines each way, at i/n.
    for (int i = 1; i < n; ++i) {
      const float p = static_cast<float>(i) / n;
      g.MoveTo(0, p), g.LineTo(1, p);
      g.MoveTo(p, 0), g.LineTo(p, 1);
    }
    // Each division on the centre cross gets four minor ticks, one fifth apart: with n = 10 and i
    // = 1 they fall at 0.08, 0.06, 0.04 and 0.02.
    for (int i = 1; i <= n; ++i)
      for (int q = 1; q <= 4; ++q) {
        const float p = static_cast<float>(i) / n - 0.2f * q / n;
        g.MoveTo(p, 0.495f), g.LineTo(p, 0.505f + g.PixelToX(1));
        g.MoveTo(0.495f, p), g.LineTo(0.505f + g.PixelToY(rect.Bottom - 1), p);
      }
  }
  // Without any wired input the screen shows only its graticule.
  if (b.ConnectedInputCount() == 0) return;
  ScopeTraces(b, g, canvas, 0, 0);
  if (scaleTexts) {
    canvas.Font.Name = "Arial";
    // The font height is 1/28 of the screen and the rows are 1/18 of it apart, starting at four
    // fifths of the width.
    canvas.Font.Size = std::max(1, rect.Height() / 28);
    const int rowH = rect.Height() / 18, x = rect.Width() * 4 / 5;
    using rtl::GeneralRealText;
    const std::string rows[3] = {"1:  " + GeneralRealText(b.AmplPerDiv[1]) + " V/Div",
                                 "2:  " + GeneralRealText(b.AmplPerDiv[2]) + " V/Div",
                                 "t:  " + GeneralRealText(b.TimePerDiv) + " s/Div"};
    const TColor colours[3] = {TScope::ChannelColour(1, b.Colored == 1), TScope::ChannelColour(2, b.Colored == 1), RGB(255, 255, 0)};
    canvas.Brush.Style = bsClear;
    for (int i = 0; i < 3; ++i) canvas.Font.Color = colours[i], canvas.TextOut(x, i * rowH, rows[i]);
    canvas.Brush.Style = bsSolid;
  }
  if (b.Compressed == 1) {
    const TRect r{g.LogicalToPixelX(0.84f), g.LogicalToPixelY(0.08f), g.LogicalToPixelX(0.99f), g.LogicalToPixelY(0.01f)};
    g.DrawPanel(r, Solid(RGB(255, 255, 0)), 0);
    canvas.Font.Size = 8;
    CentredText(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, "COMP!", RGB(255, 0, 0));
  }
}

}  // namespace velix::display
