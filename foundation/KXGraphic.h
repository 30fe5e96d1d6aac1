#pragma once
// The 2-D plot engine behind every display window, the generator preview and their printouts.
//
// Three coordinate systems: value coordinates of the data; logical coordinates of the drawing
// (a LogicalWidth x LogicalHeight rectangle, normally 1 x 1, origin bottom left, y upwards); and
// device pixels of the canvas (origin top left, y downwards). A caller binds a canvas
// (constructor or SetDevice), sets the plot area, scales both axes, then draws grid, axes,
// curves, markers and texts. The engine keeps no data series; curves come in as value arrays.
//
// Scales, plot area and unit sizes are 32-bit floats; the arithmetic on them runs in extended
// precision and is stored back, so ticks and pixels come out the same on every machine.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/AxisScale.h"
#include "platform/Canvas.h"

namespace velix {

// The minimum font size that SetPlotArea applies; one value shared by all engines, set by
// the last engine whose owner asked for a minimum (SetMinFontSize).
extern int MinFontSizeShared;

// Which axis an internal scaling or tick operation works on.
enum class TPlotAxis { X, Y };

// A read-only view of a value series, read in place: contiguous singles, or any list with
// Count() and GetValue(i) (the single lists that display blocks keep their samples in).
struct TValueSeries {
  const void* Source = nullptr;
  size_t Count = 0;
  float (*At)(const void*, size_t) = nullptr;
  float operator[](size_t i) const { return At(Source, i); }
};

inline TValueSeries SeriesOf(std::span<const float> values) {
  return {values.data(), values.size(),
          [](const void* p, size_t i) { return static_cast<const float*>(p)[i]; }};
}

template <class TList>
concept ValueList = requires(const TList& l) {
  { l.Count() } -> std::convertible_to<int>;
  { l.GetValue(0) } -> std::convertible_to<long double>;
};

template <ValueList TList>
TValueSeries SeriesOf(const TList& list) {
  const int count = list.Count();
  return {&list, static_cast<size_t>(count > 0 ? count : 0), [](const void* p, size_t i) {
            return static_cast<float>(static_cast<const TList*>(p)->GetValue(static_cast<int>(i)));
          }};
}

class TKXGraphic {
 public:
  // The grid mode starts at the user's setting "Default Grid Mode".
  TKXGraphic(TCanvas& canvas, const TRect& rect);
  TKXGraphic(TCanvas& canvas, const TRect& rect, int gridMode);

  // ---- device --------------------------------------------------------------------------
  void SetDevice(TCanvas& canvas, const TRect& rect, float logicalWidth, float logicalHeight);
  void SetViewport(const TRect& rect, float logicalWidth, float logicalHeight);
  void SetPlotArea(bool autoFontSizes, float left, float bottom, float width, float height);
  uint8_t GetPlotArea(float& left, float& bottom, float& width, float& height) const;
  void SetMinFontSize(int size);
  void SaveCanvasTools();
  void RestoreCanvasTools();
  void SaveState();
  void RestoreState();

  // ---- transforms ----------------------------------------------------------------------
  float XToLogical(long double x) const;
  float YToLogical(long double y) const;
  float LogicalToX(long double u) const;
  float LogicalToY(long double v) const;
  int32_t LogicalToPixelX(long double u) const;
  int32_t LogicalToPixelY(long double v) const;
  int32_t XToPixel(long double x) const;
  int32_t YToPixel(long double y) const;
  float PixelToLogicalX(int32_t px) const;
  float PixelToLogicalY(int32_t py) const;
  float PixelToX(int32_t px) const;
  float PixelToY(int32_t py) const;

  // ---- texts ---------------------------------------------------------------------------
  float TextWidth(int fontSize, std::string_view text);
  float TextExtentY(int fontSize, std::string_view text, int angle);
  float DigitWidth(int fontSize);
  float TextHeight(int fontSize);
  std::string FitText(std::string_view text, int pixelWidth);
  int DrawTextInRect(std::string_view text, TRect& rect, unsigned format);
  void TextOut(std::string_view text, int16_t angle, float x, float y, int fontSize);

  // ---- primitives ----------------------------------------------------------------------
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  // LineTo with a solid pen of that width and colour; the canvas pen mode (XOR for rubber
  // bands) stays, and the caller's tools are back afterwards.
  void LineToWithPen(int width, TColor colour, float x, float y);
  void DrawMarker(int kind, TColor colour, float x, float y, float size, int penWidth);
  void DrawFrame(int penWidth = 2);
  void DrawZeroLines();
  void DrawPanel(const TRect& rect, const TBrush& brush, int style);
  void SetClipRect(float left, float bottom, float right, float top);
  void SetClipPixels(int32_t left, int32_t top, int32_t right, int32_t bottom, bool enabled);

  // ---- axis scaling --------------------------------------------------------------------
  // Over the minimum and maximum of the values (an empty series counts as 1E30 .. -1E30).
  void AutoScaleX(TValueSeries values);
  void AutoScaleY(TValueSeries values);
  void AutoScaleX(std::span<const float> values) { AutoScaleX(SeriesOf(values)); }
  void AutoScaleY(std::span<const float> values) { AutoScaleY(SeriesOf(values)); }
  template <ValueList TList>
  void AutoScaleX(const TList& list) { AutoScaleX(SeriesOf(list)); }
  template <ValueList TList>
  void AutoScaleY(const TList& list) { AutoScaleY(SeriesOf(list)); }
  void AutoScaleXArray(const float* values, int count) { AutoScaleX(Span(values, count)); }
  void AutoScaleYArray(const float* values, int count) { AutoScaleY(Span(values, count)); }
  void SetXRange(float min, float max, float length);
  void SetYRange(float min, float max, float length);
  void SetXAxis(bool autoTicks, int ticks, float min, float max, float length, int minorTicks);
  void SetYAxis(bool autoTicks, int ticks, float min, float max, float length, int minorTicks);
  static bool IsLinearRange(const TAxisScale& scale);

  void AutoScaleLinear(TPlotAxis axis, TAxisScale& s);
  void AutoScaleLinearFromData(TPlotAxis axis, TAxisScale& s, TValueSeries values);
  void AutoScaleLog(TPlotAxis axis, TAxisScale& s);
  TTickList LinearTicks(TPlotAxis axis, const TAxisScale& s) const;
  TTickList LogTicks(TPlotAxis axis, const TAxisScale& s) const;

  // ---- axes, grid, curves --------------------------------------------------------------
  void DrawXAxis(std::string_view title, int position);
  int DrawYAxis(std::string_view title, int side, int titleMode);
  void DrawGrid();
  // Points first..last of both series; first = last = 0 draws all points of x. A range
  // beyond either series is cut to it.
  void DrawCurve(TValueSeries x, TValueSeries y, int first, int last);
  void DrawCurve(std::span<const float> x, std::span<const float> y, int first, int last) {
    DrawCurve(SeriesOf(x), SeriesOf(y), first, last);
  }
  template <ValueList TList>
  void DrawCurve(const TList& x, const TList& y, int first, int last) {
    DrawCurve(SeriesOf(x), SeriesOf(y), first, last);
  }
  void DrawCurveArrays(const float* x, const float* y, int count);

  // ---- state ---------------------------------------------------------------------------
  TCanvas* Canvas = nullptr;
  TRect DeviceRect;
  bool XFreeStart = false, YFreeStart = false;
  int MaxTicksX = 10, MaxTicksY = 10;
  uint8_t GridMode = 0;
  int GridPenWidth = 1;
  TColor GridColour = clGray;
  bool XLog = false, YLog = false;
  bool ClipEnabled = false;
  bool SkipOutsideSegments = false;
  bool ClipCurves = true;
  uint8_t AxisStepMode = 0;
  int32_t CurrentX = 0, CurrentY = 0;
  float LogicalWidth = 1, LogicalHeight = 1;
  float PlotLeft = 0, PlotBottom = 0, PlotWidth = 0, PlotHeight = 0;
  uint8_t PlotAreaFlag = 0;
  uint8_t LineStyle = 0, SavedLineStyle = 0;
  int LabelFontSize = 12, SmallFontSize = 10, TitleFontSize = 14;
  // The third of the sizes SetPlotArea derives, counted as they are declared and derived
  // (label, small, title): the title size, a 6.5th of the plot width for ten digits. The
  // spectrum, trajectory, multi-plot and recorder legends are written in it; one accessor keeps
  // them all on the same one of the three.
  int ThirdFontSize() const { return TitleFontSize; }
  int MinFontSize = 8;
  bool MinFontSizeSet = false;
  TColor XTitleColour = clBlack, YTitleColour = clBlack;
  // Least distance (logical y) between an x axis and its label row. 0 keeps the rows at their
  // share of the plot height; a short plot on screen needs more, or the lowest y labels at the
  // corners run into the x labels and their decade exponents.
  float MinXLabelGap = 0;
  TAxisScale XScale, YScale;
  float RangeBuffer[2] = {0, 0};
  int32_t ClipLeftPx = 0, ClipRightPx = 0, ClipTopPx = 0, ClipBottomPx = 0;
  int32_t ClipXMin = 0, ClipXMax = 0, ClipYMin = 0, ClipYMax = 0;
  float MoveLimitX = 20, MoveLimitY = 20;
  bool IsPrinter = false;
  bool PrinterAspectCorrection = false;
  int32_t DeviceWidth = 1, DeviceHeight = 1;
  float PixelsPerUnitX = 1, PixelsPerUnitY = 1, UnitsPerPixelX = 1, UnitsPerPixelY = 1;

 private:
  // The copies of the target's tools kept by SaveCanvasTools: one slot, not a stack.
  struct TBackupTools {
    TPen Pen;
    TBrush Brush;
    TFont Font;
  };
  TBackupTools BackupCanvas;

  static std::span<const float> Span(const float* v, int count) {
    return {v, static_cast<size_t>(count > 0 && v ? count : 0)};
  }
  bool LogMapped(bool logFlag, const TAxisScale& s) const;
  void ScaleAxisOverRange(TPlotAxis axis, float min, float max, float length);
  // Linear scaling of s over its Min and Max; false when a value of the axis does not fit a
  // single (s is then partly written).
  bool ScaleLinearInSingles(TPlotAxis axis, TAxisScale& s);
  void SetFixedAxis(TPlotAxis axis, bool autoTicks, int ticks, float min, float max, float length,
                    int minorTicks);
  void ApplyCurve(TValueSeries x, TValueSeries y, size_t first, size_t last);
  void DashedPolyline(TValueSeries x, TValueSeries y, size_t first, size_t last, bool xLog, bool yLog);
  void SolidRuns(TValueSeries x, TValueSeries y, size_t first, size_t last, bool xLog, bool yLog);
  long double DrawXTicks(const TTickList& ticks, bool top, bool logarithmic);
  // Distance between an x axis and its label row (logical y).
  long double XLabelGap() const;
  void DrawLinearXAxis(std::string_view title, int position);
  void DrawLogXAxis(std::string_view title, int position);
  int DrawLinearYAxis(std::string_view title, int side, int titleMode);
  int DrawLogYAxis(std::string_view title, int side, int titleMode);
  void GridLines(const TTickList& xt, const TTickList& yt, float xl, float xr, float yb, float yt_);
  void GridPoints(const TTickList& xt, const TTickList& yt, float xl, float xr, float yb, float yt_);
  void GridCross(int32_t px, int32_t py);
  void GridDot(int32_t px, int32_t py);
  void ClampToMoveLimits(float& x, float& y) const;
  bool ClipSegment(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
  int OutCode(int32_t x, int32_t y) const;
  void WriteText(std::string_view text, float x, float y, int fontSize) { TextOut(text, 0, x, y, fontSize); }
};

// The module's colour constants the engine draws with.
inline constexpr TColor KXWhite = clWhite, KXSilver = clSilver, KXGrey = clGray;

}  // namespace velix
