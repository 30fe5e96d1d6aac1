// Device mapping, coordinate transforms, texts and the drawing primitives of the plot engine.
#include "foundation/KXGraphic.h"
#include "foundation/Settings.h"
#include "foundation/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Rounding.h"


namespace velix {

// Set by SetPlotArea from the last graphic with a minimum font size set, and used as the lower
// bound of every graphic's automatic font sizes.
int MinFontSizeShared = 0;

namespace {

// Half to even, like rtl::Round, without a library call (curves map every point through here):
// adding and taking away 1.5 x 2^63 leaves the nearest integer in the default rounding mode,
// which the program never leaves, for every value of the clamped range.
int32_t RoundToInt32(long double v) {
  // The clamp keeps the result within int32_t, e.g. 3E9 becomes 2147483647.
  constexpr long double kLimit = 2147483647.0L, kShift = 0x1.8p63L;
  // NaN is handled first because the clamp does not change it.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -kLimit, kLimit);
  static_assert(std::numeric_limits<long double>::digits == 64, "the shift needs the 64-bit mantissa");
  return static_cast<int32_t>((v + kShift) - kShift);
}

}  // namespace

// ---- construction and device -------------------------------------------------------------

TKXGraphic::TKXGraphic(TCanvas& canvas, const TRect& rect)
    : TKXGraphic(canvas, rect, GeneralSettings().DefaultGridMode) {}

TKXGraphic::TKXGraphic(TCanvas& canvas, const TRect& rect, int gridMode)
    : GridMode(static_cast<uint8_t>(gridMode)) {
  // The first binding uses a 1 × 1 logical area, so logical units are fractions of the device.
  SetDevice(canvas, rect, 1, 1);
  // Only later bindings (printing) correct a portrait page; the first one maps it as it is.
  PrinterAspectCorrection = true;
}

void TKXGraphic::SetDevice(TCanvas& canvas, const TRect& rect, float logicalWidth,
                           float logicalHeight) {
  // The canvas is referenced, not owned, and must outlive the graphic or its next SetDevice.
  Canvas = &canvas;
  DeviceRect = rect;
  IsPrinter = canvas.IsPrinter();
  Canvas->Font.Name = "Arial";
  SetViewport(rect, logicalWidth, logicalHeight);
}

void TKXGraphic::SetViewport(const TRect& rect, float logicalWidth, float logicalHeight) {
  if (IsPrinter) {
    // A printer maps its clip rectangle, not `rect`.
    const TRect page = Canvas->ClipRect();
    DeviceWidth = page.Width();
    DeviceHeight = page.Height();
    if (PrinterAspectCorrection && DeviceWidth < DeviceHeight) {
      // A portrait page gets the proportions of the landscape page, in its upper part.
      // Relative pixel width : height is the inverse of the resolutions.
      const TPoint ppi = Canvas->PixelsPerInch();
      const long double aspectX = ppi.Y, aspectY = ppi.X;
      // Example: a 1000 × 1400 page at 600 × 600 dpi gets height 1000 × 1000 / 1400 ≈ 714, the
      // proportion 1.4 : 1 of the landscape page.
      DeviceHeight = static_cast<int32_t>(rtl::Round(
          aspectX * DeviceWidth * static_cast<long double>(DeviceWidth) / (aspectY * DeviceHeight)));
    }
  } else {
    DeviceWidth = rect.Width();
    DeviceHeight = rect.Height();
  }
  // At least one pixel each way, so the unit factors and their inverses stay finite.
  DeviceWidth = std::max(DeviceWidth, 1);
  DeviceHeight = std::max(DeviceHeight, 1);
  LogicalWidth = logicalWidth;
  LogicalHeight = logicalHeight;
  // Example: 800 pixels over logical width 1 gives 800 pixels per unit and 0.00125 units per
  // pixel.
  PixelsPerUnitX = static_cast<float>(DeviceWidth / static_cast<long double>(LogicalWidth));
  PixelsPerUnitY = static_cast<float>(DeviceHeight / static_cast<long double>(LogicalHeight));
  UnitsPerPixelX = static_cast<float>(1.0L / PixelsPerUnitX);
  UnitsPerPixelY = static_cast<float>(1.0L / PixelsPerUnitY);
  // MoveTo and LineTo clamp to ±20 times the logical size, e.g. ±20 on a 1 × 1 area, so far-off
  // points land on that border.
  MoveLimitX = 20 * LogicalWidth;
  MoveLimitY = 20 * LogicalHeight;
  // Each new viewport resets the clip to the whole logical area.
  SetClipRect(0, 0, LogicalWidth, LogicalHeight);
}

void TKXGraphic::SetPlotArea(bool autoFontSizes, float left, float bottom, float width,
                             float height) {
  PlotLeft = left;
  PlotBottom = bottom;
  PlotWidth = width;
  PlotHeight = height;
  if (MinFontSizeSet) MinFontSizeShared = MinFontSize;
  if (!autoFontSizes) return;
  // w is the width of ten digits at size 20 in logical units.
  const long double w = TextWidth(20, "1234567890");
  auto sized = [&](long double part) {
    // Returns the size at which ten digits take 1/part of the plot width: width 0.8 and w 0.1 give
    // round(0.8 × 20 / 7 / 0.1) = 23 for labels.
    return std::max(static_cast<int>(rtl::Round(width * (20.0L / part) / w)), MinFontSizeShared);
  };
  LabelFontSize = sized(7);
  SmallFontSize = sized(8.5L);
  TitleFontSize = sized(6.5L);
}

uint8_t TKXGraphic::GetPlotArea(float& left, float& bottom, float& width, float& height) const {
  left = PlotLeft;
  bottom = PlotBottom;
  width = PlotWidth;
  height = PlotHeight;
  return PlotAreaFlag;
}

void TKXGraphic::SetMinFontSize(int size) {
  MinFontSize = size;
  MinFontSizeSet = true;
}

// There is one backup slot, so a second save before the matching restore overwrites the first.
void TKXGraphic::SaveCanvasTools() {
  BackupCanvas.Pen = Canvas->Pen;
  BackupCanvas.Brush = Canvas->Brush;
  BackupCanvas.Font = Canvas->Font;
}

void TKXGraphic::RestoreCanvasTools() {
  Canvas->Pen = BackupCanvas.Pen;
  Canvas->Brush = BackupCanvas.Brush;
  Canvas->Font = BackupCanvas.Font;
}

void TKXGraphic::SaveState() {
  SaveCanvasTools();
  SavedLineStyle = LineStyle;
}

void TKXGraphic::RestoreState() {
  RestoreCanvasTools();
  LineStyle = SavedLineStyle;
}

// ---- transforms --------------------------------------------------------------------------

// The value transforms and the grid take an axis as logarithmic from a quotient Max / Min of
// 9.99 on, a little earlier than its scaling, axes and curves (IsLinearRange, 9.999): a range
// just below a decade is scaled linearly but mapped and gridded in decades. Ends at 0 or below
// map linearly, since their logarithm cannot be taken.
bool TKXGraphic::LogMapped(bool logFlag, const TAxisScale& s) const {
  return logFlag && s.Min > 0 && static_cast<long double>(s.Max) / s.Min >= 9.99L;
}

namespace {
// Example: Start 0, Scale 0.1, origin 0.1 maps 5 to 0.6 linearly, or 100 to log 2 × 0.1 + 0.1 =
// 0.3 in decades.
long double ToLogicalExt(long double v, bool logMapped, const TAxisScale& s, float origin) {
  if (logMapped) v = std::log10(v);
  return (v - s.Start) * static_cast<long double>(s.Scale) + origin;
}
// The inverse of ToLogicalExt: undo origin and Scale, then raise 10 to the value for a decade
// axis.
long double FromLogicalExt(long double u, bool logMapped, const TAxisScale& s, float origin) {
  const long double v = (u - origin) / s.Scale + s.Start;
  return logMapped ? std::pow(10.0L, v) : v;
}
}  // namespace

float TKXGraphic::XToLogical(long double x) const {
  return static_cast<float>(ToLogicalExt(x, LogMapped(XLog, XScale), XScale, PlotLeft));
}

float TKXGraphic::YToLogical(long double y) const {
  return static_cast<float>(ToLogicalExt(y, LogMapped(YLog, YScale), YScale, PlotBottom));
}

float TKXGraphic::LogicalToX(long double u) const {
  return static_cast<float>(FromLogicalExt(u, LogMapped(XLog, XScale), XScale, PlotLeft));
}

float TKXGraphic::LogicalToY(long double v) const {
  return static_cast<float>(FromLogicalExt(v, LogMapped(YLog, YScale), YScale, PlotBottom));
}

int32_t TKXGraphic::LogicalToPixelX(long double u) const { return RoundToInt32(PixelsPerUnitX * u); }

// Pixel rows grow downward, so logical 0 is row DeviceHeight: height 600, 600 pixels per unit and
// v 0.25 give 600 − 150 = 450.
int32_t TKXGraphic::LogicalToPixelY(long double v) const {
  return RoundToInt32(DeviceHeight - static_cast<long double>(RoundToInt32(PixelsPerUnitY * v)));
}

int32_t TKXGraphic::XToPixel(long double x) const {
  return RoundToInt32(PixelsPerUnitX * ToLogicalExt(x, LogMapped(XLog, XScale), XScale, PlotLeft));
}

int32_t TKXGraphic::YToPixel(long double y) const {
  // Rounds once in extended precision, while LogicalToPixelY(YToLogical(y)) rounds a float twice,
  // so the two can differ by a pixel.
  return RoundToInt32(DeviceHeight -
                      PixelsPerUnitY * ToLogicalExt(y, LogMapped(YLog, YScale), YScale, PlotBottom));
}

float TKXGraphic::PixelToLogicalX(int32_t px) const {
  return static_cast<float>(px / static_cast<long double>(PixelsPerUnitX));
}

float TKXGraphic::PixelToLogicalY(int32_t py) const {
  return static_cast<float>((DeviceHeight - static_cast<long double>(py)) / PixelsPerUnitY);
}

float TKXGraphic::PixelToX(int32_t px) const { return LogicalToX(PixelToLogicalX(px)); }

float TKXGraphic::PixelToY(int32_t py) const { return LogicalToY(PixelToLogicalY(py)); }

// ---- texts -------------------------------------------------------------------------------

float TKXGraphic::TextWidth(int fontSize, std::string_view text) {
  // The font size is changed only for the measurement, and the pixel width is turned into logical
  // units.
  const int saved = Canvas->Font.Size;
  Canvas->Font.Size = fontSize;
  const int px = Canvas->TextWidth(text);
  Canvas->Font.Size = saved;
  return static_cast<float>(px * static_cast<long double>(UnitsPerPixelX));
}

float TKXGraphic::TextExtentY(int fontSize, std::string_view text, int angle) {
  const int saved = Canvas->Font.Size;
  Canvas->Font.Size = fontSize;
  // Any non-zero angle measures the width as the vertical extent.
  const int px = angle != 0 ? Canvas->TextWidth(text) : Canvas->TextHeight(text);
  Canvas->Font.Size = saved;
  return static_cast<float>(px * static_cast<long double>(UnitsPerPixelY));
}

float TKXGraphic::DigitWidth(int fontSize) {
  // The average digit width is one tenth of ten digits.
  return static_cast<float>(TextWidth(fontSize, "1234567890") * 0.1L);
}

float TKXGraphic::TextHeight(int fontSize) {
  const int saved = Canvas->Font.Size;
  Canvas->Font.Size = fontSize;
  // Measuring an empty string makes the height depend on the font alone.
  const int px = Canvas->TextHeight("");
  Canvas->Font.Size = saved;
  return static_cast<float>(px * static_cast<long double>(UnitsPerPixelY));
}

std::string TKXGraphic::FitText(std::string_view text, int pixelWidth) {
  TCanvas& canvas = *Canvas;
  return FitTextToWidth(text, [&canvas](const std::string& t) { return canvas.TextWidth(t); }, pixelWidth);
}

int TKXGraphic::DrawTextInRect(std::string_view text, TRect& rect, unsigned format) {
  return Canvas->DrawText(text, rect, format);
}

void TKXGraphic::TextOut(std::string_view text, int16_t angle, float x, float y, int fontSize) {
  const TFont savedFont = Canvas->Font;
  const TBrush savedBrush = Canvas->Brush;
  const unsigned savedAlign = Canvas->TextAlign;
  Canvas->Font.Size = fontSize;
  if (angle == 0) {
    Canvas->TextAlign = TA_LEFT | TA_BOTTOM;  // the text cell stands on y
  } else {
    Canvas->TextAlign = TA_LEFT | TA_TOP;
    // Orientation is given in tenths of a degree, so 90 becomes 900.
    Canvas->Font.Orientation = angle * 10;
    if (IsPrinter) {
      // Turned printer texts get a font of their own, sized from the printer's resolution
      // against the screen's (a quarter larger, as the printed plots have always been).
      const long double cell =
          Canvas->PixelsPerInch().Y * 1.25L / 96.0L * static_cast<long double>(fontSize);
      Canvas->Font.SetHeight(-static_cast<int>(rtl::Round(cell)));
      Canvas->Font.Style = 0;
    }
  }
  Canvas->Brush.Style = bsClear;  // transparent background
  Canvas->TextOut(LogicalToPixelX(x), LogicalToPixelY(y), text);
  Canvas->TextAlign = savedAlign;
  // Font, brush and alignment are restored so texts leave the canvas as they found it.
  Canvas->Font = savedFont;
  Canvas->Brush = savedBrush;
}

// ---- primitives --------------------------------------------------------------------------

void TKXGraphic::ClampToMoveLimits(float& x, float& y) const {
  x = std::clamp(x, -MoveLimitX, MoveLimitX);
  y = std::clamp(y, -MoveLimitY, MoveLimitY);
}

void TKXGraphic::MoveTo(float x, float y) {
  ClampToMoveLimits(x, y);
  // MoveTo stores the pixel position only, and LineTo draws from it.
  CurrentX = LogicalToPixelX(x);
  CurrentY = LogicalToPixelY(y);
}

void TKXGraphic::LineTo(float x, float y) {
  ClampToMoveLimits(x, y);
  const int32_t x2 = LogicalToPixelX(x), y2 = LogicalToPixelY(y);
  // When both ends are outside the clip, the segment is skipped, including one that would cross
  // the clip area.
  if (SkipOutsideSegments && OutCode(x2, y2) != 0 && OutCode(CurrentX, CurrentY) != 0) {
    CurrentX = x2;
    CurrentY = y2;
    return;
  }
  // Copies are clipped, so the next segment starts at the unclipped end.
  int32_t ax = CurrentX, ay = CurrentY, bx = x2, by = y2;
  if (!ClipEnabled || ClipSegment(ax, ay, bx, by)) {
    Canvas->MoveTo(ax, ay);
    Canvas->LineTo(bx, by);
  }
  CurrentX = x2;
  CurrentY = y2;
}

// Bits: 8 below the clip (larger pixel y), 4 above, 2 right, 1 left; a point left of and below the
// clip gives 9.
int TKXGraphic::OutCode(int32_t x, int32_t y) const {
  int code = 0;
  if (y > ClipYMax)
    code = 8;
  else if (y < ClipYMin)
    code = 4;
  if (x > ClipXMax)
    code += 2;
  else if (x < ClipXMin)
    code += 1;
  return code;
}

// Cohen-Sutherland on pixels with inclusive bounds; false when the segment lies outside.
bool TKXGraphic::ClipSegment(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
  int c1 = OutCode(x1, y1), c2 = OutCode(x2, y2);
  for (;;) {
    if ((c1 | c2) == 0) return true;
    if ((c1 & c2) != 0) return false;
    const int c = c1 != 0 ? c1 : c2;
    const long double dx = static_cast<long double>(x2) - x1, dy = static_cast<long double>(y2) - y1;
    long double x = 0, y = 0;
    // A division by zero cannot occur here: with dx = 0 both ends share their left and right bits,
    // and the AND test above has already returned.
    if (c & 1) {
      x = ClipXMin;
      y = y1 + dy * (x - x1) / dx;
    } else if (c & 2) {
      x = ClipXMax;
      y = y1 + dy * (x - x1) / dx;
    } else if (c & 4) {
      y = ClipYMin;
      x = x1 + dx * (y - y1) / dy;
    } else {
      y = ClipYMax;
      x = x1 + dx * (y - y1) / dy;
    }
    // Truncation toward zero can leave the point just outside, and the recomputed code decides the
    // next pass.
    const auto xi = static_cast<int32_t>(std::trunc(x)), yi = static_cast<int32_t>(std::trunc(y));
    if (c == c1) {
      x1 = xi, y1 = yi, c1 = OutCode(x1, y1);
    } else {
      x2 = xi, y2 = yi, c2 = OutCode(x2, y2);
    }
  }
}

void TKXGraphic::DrawMarker(int kind, TColor colour, float x, float y, float size, int penWidth) {
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = penWidth;
  Canvas->Pen.Color = colour;
  const long double d = size / 2.0L;
  // On a 1 × 1 area both half sizes come to d × DeviceWidth pixels: 800 × 600 and d = 0.01 give 8
  // pixels each way.
  const long double dy = d * DeviceWidth / DeviceHeight;  // square in pixels on a 1 x 1 drawing
  const int32_t L = LogicalToPixelX(x - d), R = LogicalToPixelX(x + d);
  const int32_t B = LogicalToPixelY(y - dy), T = LogicalToPixelY(y + dy);
  // In 64 bits: L and R may both stand at the 32-bit limit for a marker far off the drawing.
  const auto M = static_cast<int32_t>((static_cast<int64_t>(L) + R) / 2);
  TCanvas& c = *Canvas;
  // Kinds: 0 square, 1 ellipse, 2 diagonal cross, 3 triangle with its apex up, 4 with its apex
  // down; others draw nothing.
  switch (kind) {
    case 0:
      c.MoveTo(L, B), c.LineTo(L, T), c.LineTo(R, T), c.LineTo(R, B), c.LineTo(L, B);
      break;
    case 1:
      c.Ellipse(L, B, R, T);
      break;
    case 2:
      c.MoveTo(L, B), c.LineTo(R, T), c.MoveTo(L, T), c.LineTo(R, B);
      break;
    case 3:
      c.MoveTo(L, B), c.LineTo(M, T), c.LineTo(R, B), c.LineTo(L, B);
      break;
    case 4:
      c.MoveTo(L, T), c.LineTo(R, T), c.LineTo(M, B), c.LineTo(L, T);
      break;
    default:
      break;
  }
  RestoreCanvasTools();
}

void TKXGraphic::LineToWithPen(int width, TColor colour, float x, float y) {
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = width;
  Canvas->Pen.Color = colour;
  LineTo(x, y);
  RestoreCanvasTools();
}

void TKXGraphic::DrawFrame(int penWidth) {
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Color = clBlack;
  Canvas->Pen.Width = penWidth;
  // The right edge is extended by one pixel width.
  const float right = PlotLeft + PlotWidth + UnitsPerPixelX, top = PlotBottom + PlotHeight;
  MoveTo(PlotLeft, PlotBottom);
  LineTo(right, PlotBottom);
  LineTo(right, top);
  LineTo(PlotLeft, top);
  LineTo(PlotLeft, PlotBottom);
  RestoreCanvasTools();
}

void TKXGraphic::DrawZeroLines() {
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Color = clBlack;
  Canvas->Pen.Width = 1;
  // Zero lines depend on the log flags, not LogMapped, and are drawn only strictly inside the plot
  // area.
  if (!YLog) {
    const float y0 = YToLogical(0);
    if (y0 > PlotBottom && y0 < PlotBottom + PlotHeight) {
      MoveTo(PlotLeft, y0);
      LineTo(PlotLeft + PlotWidth, y0);
    }
  }
  if (!XLog) {
    const float x0 = XToLogical(0);
    if (x0 > PlotLeft && x0 < PlotLeft + PlotWidth) {
      MoveTo(x0, PlotBottom);
      LineTo(x0, PlotBottom + PlotHeight);
    }
  }
  RestoreCanvasTools();
}

void TKXGraphic::DrawPanel(const TRect& rect, const TBrush& brush, int style) {
  SaveCanvasTools();
  TCanvas& c = *Canvas;
  const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
  if (IsPrinter) {
    // On a printer only a black frame is drawn, with no fill or bevel.
    c.Brush = TBrush{};
    c.Brush.Color = clBlack;
    c.FrameRect(rect);
    RestoreCanvasTools();
    return;
  }
  c.Brush = brush;
  c.FillRect(rect);
  c.Pen.Style = psSolid;
  c.Pen.Width = 1;
  auto pen = [&c](TColor colour) { c.Pen.Color = colour; };
  // Style 1 draws one ring: grey on the left and top, white on the right and bottom. Other styles
  // add a ring one pixel outside and a black and silver ring on the rectangle itself.
  if (style == 1) {
    pen(KXGrey), c.MoveTo(l, b), c.LineTo(l, t), c.LineTo(r, t);
    pen(KXWhite), c.LineTo(r, b), c.LineTo(l, b);
  } else {
    pen(KXGrey), c.MoveTo(l - 1, b + 1), c.LineTo(l - 1, t - 1), c.LineTo(r + 1, t - 1);
    pen(KXWhite), c.LineTo(r + 1, b + 1), c.LineTo(l - 1, b + 1);
    pen(clBlack), c.MoveTo(l, b), c.LineTo(l, t), c.LineTo(r, t);
    pen(KXSilver), c.LineTo(r, b), c.LineTo(l, b);
  }
  RestoreCanvasTools();
}

void TKXGraphic::SetClipRect(float left, float bottom, float right, float top) {
  ClipLeftPx = LogicalToPixelX(left);
  // The logical top maps to the smaller pixel row, so top and bottom trade places here.
  ClipTopPx = LogicalToPixelY(top);
  ClipRightPx = LogicalToPixelX(right);
  ClipBottomPx = LogicalToPixelY(bottom);
  SetClipPixels(ClipLeftPx, ClipTopPx, ClipRightPx, ClipBottomPx, true);
}

void TKXGraphic::SetClipPixels(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               bool enabled) {
  // The bounds are inclusive and clamped to 0 through DeviceWidth or DeviceHeight.
  ClipXMin = std::clamp(left, 0, DeviceWidth);
  ClipYMin = std::clamp(top, 0, DeviceHeight);
  ClipXMax = std::clamp(right, 0, DeviceWidth);
  ClipYMax = std::clamp(bottom, 0, DeviceHeight);
  ClipEnabled = enabled;
}

}  // namespace velix
