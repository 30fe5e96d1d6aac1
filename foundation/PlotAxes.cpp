// The x and y axes of the plot engine: outward ticks, labels, title and power-of-ten factor.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/KXGraphic.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"

namespace velix {

namespace {

// Tick lengths are multiples of this unit. An x-axis major tick of 6 units with PlotHeight 0.5 is
// 0.004 * 0.5 * 6 = 0.012 long.
constexpr long double kTickUnit = 0.004L;  // tick lengths are multiples of this share of the plot

long double Pow10(int e) { return std::pow(10.0L, static_cast<long double>(e)); }

// Rounds to the nearest whole number, so log labels always print without decimals.
std::string IntText(long double v) { return std::to_string(rtl::Round(v)); }

// Length factor of a tick on a linear axis (minor, medium, major) and on a logarithmic one
// (minor; medium and labelled; decade).
int TickFactor(uint8_t kind, bool log, int minor, int medium, int major) {
  // Log ticks map decade to the longest length and minor to the shortest; every other kind gets
  // the medium length.
  if (log) return kind == tkDecade ? major : (kind == tkMinor ? minor : medium);
  return kind == tkMajor ? major : (kind == tkMedium ? medium : minor);
}

// The position of the topmost tick and of the highest tick of the wanted kinds below it
// (searching down from the second-to-last entry); both the topmost one when none is found.
void TopTicks(const TTickList& list, uint8_t kindA, uint8_t kindB, long double& top, long double& below) {
  // The last entry counts as the topmost. When no earlier tick matches, both outputs stay at its
  // position, and both are 0 for an empty list.
  top = below = list.Ticks.empty() ? 0 : list.Ticks.back().Position;
  for (int i = static_cast<int>(list.Ticks.size()) - 2; i >= 0; --i) {
    if (list.Ticks[i].Kind == kindA || list.Ticks[i].Kind == kindB) {
      below = list.Ticks[i].Position;
      return;
    }
  }
}

// The two highest major ticks below the topmost tick.
void SecondThirdMajor(const TTickList& list, long double& upper, long double& lower) {
  // Decade ticks count as major here too. With majors at 0.1, 0.3, 0.5, 0.7 and a top tick at 0.9,
  // upper is 0.7 and lower is 0.5.
  int found = 0;
  upper = lower = list.Ticks.empty() ? 0 : list.Ticks.back().Position;
  for (int i = static_cast<int>(list.Ticks.size()) - 2; i >= 0 && found < 2; --i) {
    if (list.Ticks[i].Kind != tkMajor && list.Ticks[i].Kind != tkDecade) continue;
    (found == 0 ? upper : lower) = list.Ticks[i].Position;
    // With only one major found, lower equals upper, so their midpoint is that tick.
    if (found == 0) lower = upper;
    ++found;
  }
}

}  // namespace

// ---- x axis ------------------------------------------------------------------------------

void TKXGraphic::DrawXAxis(std::string_view title, int position) {
  // Saving here and restoring below keeps the caller's pen and font, whichever axis kind draws.
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = 1;
  Canvas->Pen.Color = clBlack;
  Canvas->Font.Color = clBlack;
  // The log form is used only when XLog is set and IsLinearRange reports the scale as not linear.
  if (XLog && !IsLinearRange(XScale))
    DrawLogXAxis(title, position);
  else
    DrawLinearXAxis(title, position);
  RestoreCanvasTools();
}

// The tick marks and the axis line of an x axis at the bottom or top of the plot area; the
// axis line's y position.
long double TKXGraphic::DrawXTicks(const TTickList& ticks, bool top, bool logarithmic) {
  // The axis sits on the plot's top or bottom edge. The sign below makes ticks point outward: up
  // from a top axis and down from a bottom one.
  const long double edge = top ? PlotBottom + PlotHeight : PlotBottom;
  const long double unit = kTickUnit * PlotHeight * (top ? 1 : -1);
  for (const TTick& t : ticks.Ticks) {
    MoveTo(t.Position, edge);
    LineTo(t.Position, edge + unit * TickFactor(t.Kind, logarithmic, 2, 4, 6));
  }
  // The axis line spans the whole plot width after the ticks.
  MoveTo(PlotLeft + PlotWidth, edge);
  LineTo(PlotLeft, edge);
  return edge;
}

long double TKXGraphic::XLabelGap() const {
  // The label gap is 1.2 times the major tick length (factor 6), but never less than MinXLabelGap.
  return std::max<long double>(1.2L * kTickUnit * PlotHeight * 6, MinXLabelGap);
}

void TKXGraphic::DrawLinearXAxis(std::string_view title, int position) {
  const TTickList ticks = LinearTicks(TPlotAxis::X, XScale);
  const bool top = position == 2;
  const long double edge = DrawXTicks(ticks, top, false);

  // Labels are divided by 10^e, and e is shown once as the " * 10" factor at the axis end.
  const int e = EngineeringExponent(XScale.End, XScale.Start);
  const long double factor = Pow10(-e);
  const int count = static_cast<int>(ticks.Labels.size()) - 1;
  // Only the low byte of LabelFormat (the decimals) is used, since x labels are printed without a
  // padded width.
  const int decimals = ticks.Labels.empty()
      ? 0 : LabelFormat(count + 1, ticks.Labels.front() * factor, ticks.Labels.back() * factor) & 0xFF;

  const long double th = TextHeight(LabelFontSize);
  const long double g = XLabelGap();
  long double rowO, rowM, rowN;
  if (top) {
    // Above a top axis, the label row sits one gap above the edge, the title 1.5 text heights
    // higher and the exponent 2 heights higher. Below a bottom axis the rows run downward.
    rowO = edge + g, rowM = rowO + 1.5L * th, rowN = rowO + 2 * th;
  } else {
    rowO = edge - th - g, rowM = rowO - 1.2L * th, rowN = rowO - th;
  }
  // Labels left to right; one that would come closer than 8 pixels to its left neighbour is
  // left out. A minus sign stands left of the centred digits.
  long double prevRight = 0;
  size_t label = 0;
  for (const TTick& t : ticks.Ticks) {
    // Labels are paired with major ticks in order; once the labels run out, the remaining ticks
    // get none.
    if (t.Kind != tkMajor || label >= ticks.Labels.size()) continue;
    const long double value = ticks.Labels[label++] * factor;
    const std::string text = rtl::Format("%*.*f", {0, decimals, value});
    // For a negative value, the centring width includes one more "-" in front of the text.
    const long double half = TextWidth(LabelFontSize, value < 0 ? "-" + text : text) / 2.0L;
    const long double left = t.Position - half;
    // prevRight starts at 0, so the first label is always drawn.
    if (left < prevRight) continue;
    WriteText(text, static_cast<float>(left + UnitsPerPixelX), static_cast<float>(rowO), LabelFontSize);
    // The next label must start at least 8 pixels past this one's full width.
    prevRight = left + TextWidth(LabelFontSize, text) + 8.0L * UnitsPerPixelX;
  }

  // Labels stay in black (set by DrawXAxis); only the title and factor take XTitleColour.
  Canvas->Font.Color = XTitleColour;
  const long double right = static_cast<long double>(PlotLeft) + PlotWidth;
  if (!title.empty())
    WriteText(title, static_cast<float>(right - (Utf8Length(title) + 5) * DigitWidth(TitleFontSize)),
              static_cast<float>(rowM), TitleFontSize);
  if (e != 0) {
    WriteText(" * 10", static_cast<float>(right - 4.5L * DigitWidth(LabelFontSize)),
              static_cast<float>(rowM), LabelFontSize);
    // The exponent is written in the small font on its own row, beside the end of " * 10".
    WriteText(std::to_string(e), static_cast<float>(right), static_cast<float>(rowN), SmallFontSize);
  }
}

void TKXGraphic::DrawLogXAxis(std::string_view title, int position) {
  const TTickList ticks = LogTicks(TPlotAxis::X, XScale);
  const bool top = position == 2;
  const long double edge = DrawXTicks(ticks, top, true);

  // Unlike the linear axis, the log labels here are also drawn in XTitleColour.
  Canvas->Font.Color = XTitleColour;
  const long double th = TextHeight(LabelFontSize);
  const long double g = XLabelGap();
  const long double dw = DigitWidth(LabelFontSize);
  long double rowO, rowInt, rowExp, rowTitle;
  if (top) {
    rowO = edge + g, rowInt = rowO - 2.0L * UnitsPerPixelY, rowExp = rowO + 0.5L * th, rowTitle = rowO + 1.5L * th;
  } else {
    // Below the axis, the integer labels sit 0.35 text heights and the exponents 0.45 above the
    // label row, and the title sits two heights below it.
    rowO = edge - th - g, rowInt = rowO + 0.35L * th, rowExp = rowO + 0.45L * th, rowTitle = rowO - 2 * th;
  }
  size_t label = 0;
  for (const TTick& t : ticks.Ticks) {
    if ((t.Kind != tkMajor && t.Kind != tkDecade) || label >= ticks.Labels.size()) continue;
    const long double value = ticks.Labels[label++];
    // Major ticks show their rounded label alone, centred on the tick by half a digit width.
    if (t.Kind == tkMajor) {
      WriteText(IntText(value), static_cast<float>(t.Position - 0.5L * dw + UnitsPerPixelX),
                static_cast<float>(rowInt), SmallFontSize);
    } else {
      const long double x = t.Position - dw;
      // A decade tick shows "10", with its label as the exponent two digit widths to the right in
      // the small font.
      WriteText("10", static_cast<float>(x), static_cast<float>(rowO), LabelFontSize);
      WriteText(IntText(value), static_cast<float>(x + 2 * dw + UnitsPerPixelX),
                static_cast<float>(rowExp), SmallFontSize);
    }
  }
  const long double right = static_cast<long double>(PlotLeft) + PlotWidth;
  if (!title.empty())
    WriteText(title, static_cast<float>(right - Utf8Length(title) * DigitWidth(TitleFontSize)),
              static_cast<float>(rowTitle), TitleFontSize);
}

// ---- y axis ------------------------------------------------------------------------------

int TKXGraphic::DrawYAxis(std::string_view title, int side, int titleMode) {
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = 1;
  Canvas->Pen.Color = clBlack;
  // Returns 2 when the title was (or would be) turned 90 degrees, 1 when it stays horizontal.
  const int orientation = (YLog && !IsLinearRange(YScale)) ? DrawLogYAxis(title, side, titleMode)
                                                           : DrawLinearYAxis(title, side, titleMode);
  RestoreCanvasTools();
  return orientation;
}

namespace {

// The geometry shared by the title placement of both y-axis kinds.
struct TYTitle {
  long double Width = 0;    // horizontal extent in logical x
  long double Height = 0;   // text height in logical y
  // Example: a height of 0.05 y units at 400 pixels per y unit is 20 pixels. At 0.002 x units per
  // pixel, that is 0.04 x units.
  long double HeightX = 0;  // the text height in logical x units (its extent once turned)
  long double Length = 0;   // extent along y once turned
};

}  // namespace

int TKXGraphic::DrawLinearYAxis(std::string_view title, int side, int titleMode) {
  Canvas->Font.Color = clBlack;
  // titleMode 3 draws nothing; the placement below still runs, so the return value tells the
  // caller which orientation the title would take.
  const bool draw = titleMode != 3;
  const TTickList ticks = LinearTicks(TPlotAxis::Y, YScale);
  const long double edge = side == 1 ? PlotLeft : static_cast<long double>(PlotLeft) + PlotWidth;
  // The unit is negative on the left side (side 1), so ticks point outward on either side.
  const long double unit = kTickUnit * PlotWidth * (side == 1 ? -1 : 1);
  if (draw) {
    for (const TTick& t : ticks.Ticks) {
      MoveTo(static_cast<float>(edge), t.Position);
      LineTo(static_cast<float>(edge + unit * TickFactor(t.Kind, false, 1, 2, 4)), t.Position);
    }
    MoveTo(static_cast<float>(edge), PlotBottom + PlotHeight);
    LineTo(static_cast<float>(edge), PlotBottom);
  }

  const int e = EngineeringExponent(YScale.End, YScale.Start);
  const long double factor = Pow10(-e);
  const int count = static_cast<int>(ticks.Labels.size()) - 1;
  const int32_t format = ticks.Labels.empty()
      ? 0 : LabelFormat(count + 1, ticks.Labels.front() * factor, ticks.Labels.back() * factor);
  // LabelFormat packs the field width in the second byte and the decimals in the low byte.
  const int W = (format >> 8) & 0xFF, D = format & 0xFF;
  const long double dw = DigitWidth(LabelFontSize), th = TextHeight(LabelFontSize);

  // On the right side, labels start 1.4 major tick lengths past the edge and are padded to width
  // W, so the digits line up.
  long double labelX = side == 1 ? edge : edge + 1.4L * kTickUnit * PlotWidth * 4;
  long double prevTop = 0;
  size_t label = 0;
  for (const TTick& t : ticks.Ticks) {
    if (t.Kind != tkMajor || label >= ticks.Labels.size()) continue;
    const long double value = ticks.Labels[label++] * factor;
    const std::string text = rtl::Format("%*.*f", {side == 1 ? 0 : W, D, value});
    // On the left, each label is right-aligned 1.2 major tick lengths before the edge. labelX
    // keeps the last label's x for the title and factor below, even in measure mode.
    if (side == 1) labelX = edge - TextWidth(LabelFontSize, text) - 1.2L * kTickUnit * PlotWidth * 4;
    const long double row = t.Position - th / 2;
    // A label whose bottom would lie below the previous label's top plus 8 pixels is skipped. In
    // measure mode nothing is written, but labelX is still updated.
    if (row < prevTop || !draw) continue;
    WriteText(text, static_cast<float>(labelX), static_cast<float>(row), LabelFontSize);
    prevTop = row + th + 8.0L * UnitsPerPixelY;
  }

  TYTitle tt;
  tt.Width = TextWidth(TitleFontSize, title);
  tt.Height = TextHeight(TitleFontSize);
  tt.HeightX = tt.Height * PixelsPerUnitY * UnitsPerPixelX;
  tt.Length = TextExtentY(TitleFontSize, title, 90);
  bool turned = false;
  long double tx;
  if (side == 1) {
    tx = edge - dw * (W + 0.5L) - tt.Width;
    // A title that would start left of pixel 0 is clamped to 2 pixels in from the edge.
    if (LogicalToPixelX(tx) < 0) tx = 2.0L * UnitsPerPixelX;
    // Mode 2 always turns the title and mode 1 never does. Otherwise the title turns when its
    // right end would reach within 2 pixels of the axis.
    turned = titleMode == 2 ||
             (titleMode != 1 && LogicalToPixelX(tx + tt.Width) > LogicalToPixelX(edge) - 2);
    if (turned) {
      tx = edge - dw * (W + 3.5L);
      if (tx + tt.HeightX < 0) tx = 2.0L * UnitsPerPixelX;
    }
  } else {
    tx = edge + dw * (W + 0.5L);
    // The test against 1 treats 1 as the right limit of the logical x range. A title past it first
    // falls back to labelX, then turns if it still does not fit.
    if (tx + tt.Width > 1) tx = labelX;
    turned = titleMode == 2 || (titleMode != 1 && tx + tt.Width > 1);
    if (turned) {
      tx = edge + dw * (W - 1) + tt.HeightX;
      // A turned title that would still cross 1 is pulled back by its own turned width.
      if (tx + tt.HeightX > 1) tx = 1 - tt.HeightX + 2.0L * UnitsPerPixelX;
    }
  }
  if (!draw) return turned ? 2 : 1;

  long double topTick, belowTop;
  TopTicks(ticks, tkMajor, tkMajor, topTick, belowTop);
  // An upright title is centred between the two topmost major ticks. With ticks at 0.9 and 0.7,
  // its centre is at 0.8.
  const long double midTop = (topTick + belowTop) / 2 - tt.Height / 2;
  // A turned title hangs from the plot top, running down by its length.
  const long double ty = turned ? PlotBottom + PlotHeight - tt.Length : midTop;
  Canvas->Font.Color = YTitleColour;
  if (!title.empty())
    TextOut(title, turned ? 90 : 0, static_cast<float>(tx), static_cast<float>(ty), TitleFontSize);

  if (e != 0) {
    long double upper, lower;
    SecondThirdMajor(ticks, upper, lower);
    // The factor goes midway between the second and third major ticks below the top, so it stays
    // clear of an upright title. Beside a turned title, it takes the title's old row.
    const long double ey = turned ? midTop : (upper + lower) / 2 - tt.Height / 2;
    // The width of "*103" reserves room for "*10" plus one exponent digit.
    const long double s = TextWidth(TitleFontSize, "*103");
    const long double centre = labelX + dw * (W + 0.5L) / 2 - s / 2;
    long double ex;
    if (side == 1)
      ex = turned ? (W < 5 ? tx - tt.HeightX - s : centre) : dw * (D + 0.5L) + labelX - s;
    else
      ex = turned ? (W < 5 ? tx : centre) : dw * (W - D + 0.5L) + labelX;
    WriteText("*10", static_cast<float>(ex), static_cast<float>(ey), LabelFontSize);
    // The exponent is raised half a label height, in the small font.
    WriteText(std::to_string(e), static_cast<float>(ex + TextWidth(LabelFontSize, "*10")),
              static_cast<float>(ey + th / 2), SmallFontSize);
  }
  return turned ? 2 : 1;
}

int TKXGraphic::DrawLogYAxis(std::string_view title, int side, int titleMode) {
  const bool draw = titleMode != 3;
  const TTickList ticks = LogTicks(TPlotAxis::Y, YScale);
  const long double edge = side == 1 ? PlotLeft : static_cast<long double>(PlotLeft) + PlotWidth;
  const long double unit = kTickUnit * PlotWidth * (side == 1 ? -1 : 1);
  if (draw) {
    for (const TTick& t : ticks.Ticks) {
      MoveTo(static_cast<float>(edge), t.Position);
      LineTo(static_cast<float>(edge + unit * TickFactor(t.Kind, true, 1, 2, 4)), t.Position);
    }
    MoveTo(static_cast<float>(edge), PlotBottom + PlotHeight);
    LineTo(static_cast<float>(edge), PlotBottom);
  }
  const long double dw = DigitWidth(LabelFontSize), th = TextHeight(LabelFontSize);
  const long double first = YScale.FirstTick, last = YScale.LastTick;
  // nd is a digit count taken from the tick range. For FirstTick 0.5 and LastTick 100 it is 2,
  // plus 1 because 0.5 is below 1, giving 3.
  int nd = (std::fabs(first) >= 10 || std::fabs(last) >= 10) ? 2 : 1;
  if (first < 1 || last < 1) ++nd;
  long double labelX, intX, titleBase;
  if (side == 1) {
    // On the left, labelX leaves 0.75 nd + 2 digit widths plus 1.2 major tick lengths before the
    // edge. Integer labels sit one digit width and 4 pixels before it.
    labelX = edge - dw * (0.75L * nd + 2) - 1.2L * kTickUnit * PlotWidth * 4;
    intX = edge - dw - 4.0L * UnitsPerPixelX;
    titleBase = labelX - dw;
  } else {
    labelX = edge + 1.4L * kTickUnit * PlotWidth * 4;
    intX = labelX;
    // On the right, the title starts 0.75 nd + 3 digit widths past the label column.
    titleBase = labelX + dw * (0.75L * nd + 3);
  }
  // Exponents start two digit widths after the "10".
  const long double expX = labelX + 2 * dw;
  if (draw) {
    size_t label = 0;
    for (const TTick& t : ticks.Ticks) {
      if ((t.Kind != tkMajor && t.Kind != tkDecade) || label >= ticks.Labels.size()) continue;
      const long double value = ticks.Labels[label++];
      if (t.Kind == tkDecade) {
        WriteText("10", static_cast<float>(labelX), static_cast<float>(t.Position - th / 2), LabelFontSize);
        // The exponent is placed at the tick position, half a text height above the "10", which is
        // centred on the tick.
        WriteText(IntText(value), static_cast<float>(expX), t.Position, SmallFontSize);
      } else {
        WriteText(IntText(value), static_cast<float>(intX), static_cast<float>(t.Position - th / 2),
                  SmallFontSize);
      }
    }
  }

  TYTitle tt;
  tt.Width = TextWidth(TitleFontSize, title);
  tt.Height = TextHeight(TitleFontSize);
  tt.HeightX = tt.Height * PixelsPerUnitY * UnitsPerPixelX;
  tt.Length = TextExtentY(TitleFontSize, title, 90);
  bool turned = false;
  long double tx;
  if (side == 1) {
    // The upright title ends one digit width left of the label column, and is clamped to 2 pixels
    // when it would start off the left edge.
    tx = titleBase - tt.Width;
    if (LogicalToPixelX(tx) < 0) tx = 2.0L * UnitsPerPixelX;
    turned = titleMode == 2 ||
             (titleMode != 1 && LogicalToPixelX(tx + tt.Width) > LogicalToPixelX(edge) - 2);
    if (turned) {
      tx = labelX - 4.0L * UnitsPerPixelX;
      // The turned title's extent reaches leftward from tx. When it would pass 0, tx moves right
      // so the whole title stays visible.
      if (tx - tt.HeightX < 0) tx = tt.HeightX + 2.0L * UnitsPerPixelX;
    }
  } else {
    tx = labelX + th / 2;
    if (tx + tt.Width > 1) tx = labelX;
    turned = titleMode == 2 || (titleMode != 1 && tx + tt.Width > 1);
    if (turned) {
      tx = labelX + 2.5L * dw + 4.0L * UnitsPerPixelX + tt.HeightX;
      // On the right, a turned title that would pass 1 is placed 2 pixels inside it.
      if (tx + tt.HeightX > 1) tx = 1 - 2.0L * UnitsPerPixelX;
    }
  }
  if (!draw) return turned ? 2 : 1;
  long double topTick, belowTop;
  TopTicks(ticks, tkDecade, tkDecade, topTick, belowTop);
  // An upright title is centred between the two topmost decade ticks; a turned one hangs from the
  // plot top.
  const long double ty = turned ? PlotBottom + PlotHeight - tt.Length : (topTick + belowTop) / 2 - tt.Height / 2;
  Canvas->Font.Color = YTitleColour;
  if (!title.empty())
    TextOut(title, turned ? 90 : 0, static_cast<float>(tx), static_cast<float>(ty), TitleFontSize);
  return turned ? 2 : 1;
}

}  // namespace velix
