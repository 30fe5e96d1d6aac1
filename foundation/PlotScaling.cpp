// Axis scaling of the plot engine: automatic linear and logarithmic scaling, fixed axes, and
// the tick lists that the axis and grid drawing read.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/KXGraphic.h"
#include "platform/rtl/Rounding.h"

namespace velix {

namespace {

// Int of the run-time library: the integer part, toward zero.
long double Int(long double v) { return std::trunc(v); }

long double Log10(long double v) { return std::log10(v); }

// The power of ten at or below v (v > 0).
long double DecadeBelow(long double v) {
  return std::pow(10.0L, Int(Log10(v) + 1000) - 1000);
}

void DataRange(TValueSeries values, float& min, float& max) {
  // An empty list reports these extremes, as the list class does.
  min = 1E30f;
  max = -1E30f;
  for (size_t i = 0; i < values.Count; ++i) {
    min = std::min(min, values[i]);
    max = std::max(max, values[i]);
  }
}

// The fallback for data whose linear axis cannot be held in single precision: a tick step is at
// most twice the range (the step tables' largest mantissa against the smallest tick count) and
// the first and last ticks lie at most two steps beyond the data, so over data within a ninth of
// the largest single every value of the axis stays finite. Data beyond it (the plot windows store
// values up to the largest single) is then drawn at the edge of the plot area.
constexpr long double kScaleLimit = std::numeric_limits<float>::max() / 9.0L;

void HoldScaleRange(TAxisScale& s) {
  s.Min = static_cast<float>(std::clamp<long double>(s.Min, -kScaleLimit, kScaleLimit));
  s.Max = static_cast<float>(std::clamp<long double>(s.Max, -kScaleLimit, kScaleLimit));
}

// The axis fields are singles; a value computed wider is stored only when a single holds it.
bool FitsSingle(long double v) {
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

bool StoreSingle(float& field, long double v) {
  if (!FitsSingle(v)) return false;
  field = static_cast<float>(v);
  return true;
}

// Widens a flat data range (Min = Max) around its value; false, leaving it, when a widened
// end does not fit a single.
bool WidenFlatRange(TAxisScale& s) {
  long double min = -1, max = 1;
  if (std::fabs(s.Min) < 1E-30f) {
    // A flat range at zero becomes -1..1.
  } else if (s.Min > 0) {
    min = 0.95L * s.Min, max = 1.05L * s.Max;
  } else {
    min = 1.05L * s.Min, max = 0.95L * s.Max;
  }
  if (!FitsSingle(min) || !FitsSingle(max)) return false;
  s.Min = static_cast<float>(min);
  s.Max = static_cast<float>(max);
  return true;
}

}  // namespace

bool TKXGraphic::IsLinearRange(const TAxisScale& s) {
  return !(s.Max > 0 && s.Min > 0 && static_cast<long double>(s.Max) / s.Min >= 9.999L);
}

void TKXGraphic::AutoScaleX(TValueSeries values) {
  if (XLog) {
    DataRange(values, XScale.Min, XScale.Max);
    AutoScaleLog(TPlotAxis::X, XScale);
  } else {
    AutoScaleLinearFromData(TPlotAxis::X, XScale, values);
  }
}

void TKXGraphic::AutoScaleY(TValueSeries values) {
  if (YLog) {
    DataRange(values, YScale.Min, YScale.Max);
    AutoScaleLog(TPlotAxis::Y, YScale);
  } else {
    AutoScaleLinearFromData(TPlotAxis::Y, YScale, values);
  }
}

void TKXGraphic::AutoScaleLinearFromData(TPlotAxis axis, TAxisScale& s,
                                         TValueSeries values) {
  DataRange(values, s.Min, s.Max);
  if (std::fabs(static_cast<long double>(s.Max) - s.Min) < 1E-15L) {
    // Flat data next to the largest single widens beyond it: the held range is widened instead.
    if (!WidenFlatRange(s)) {
      HoldScaleRange(s);
      WidenFlatRange(s);
    }
  }
  AutoScaleLinear(axis, s);
}

void TKXGraphic::AutoScaleLinear(TPlotAxis axis, TAxisScale& s) {
  TAxisScale scaled = s;
  if (ScaleLinearInSingles(axis, scaled)) {
    s = scaled;
    return;
  }
  // Some value of the axis over these data does not fit a single: scale over the held range,
  // where every one does.
  HoldScaleRange(s);
  ScaleLinearInSingles(axis, s);
}

bool TKXGraphic::ScaleLinearInSingles(TPlotAxis axis, TAxisScale& s) {
  const bool isX = axis == TPlotAxis::X;
  if (s.Min > s.Max) std::swap(s.Min, s.Max);
  long double range = static_cast<long double>(s.Max) - s.Min;
  if (range < 1E-30L) {
    long double min = -1E-29L, max = 1E-29L;
    if (s.Min > 1E-30f) {
      min = 0.95L * s.Min, max = 1.05L * s.Max;
    } else if (s.Min < -1E-30f) {
      min = 1.05L * s.Min, max = 0.95L * s.Max;
    }
    if (!StoreSingle(s.Min, min) || !StoreSingle(s.Max, max)) return false;
    range = static_cast<long double>(s.Max) - s.Min;
  }
  // Sign class: the axis lies on one side of zero (+1, -1) or spans it (0).
  const int c = (s.Min >= 0 && s.Max > 0) ? 1 : (s.Min < 0 && s.Max <= 0) ? -1 : 0;
  // Narrow ranges far from zero need more label digits, and a smaller tolerance.
  long double eps = 0.001L;
  int digits = 3;
  if (c != 0) {
    const long double spread =
        std::fabs((static_cast<long double>(s.Max) - s.Min) / (static_cast<long double>(s.Max) + s.Min)) / 2;
    while (10 * eps >= spread && digits <= 5) ++digits, eps *= 0.1L;
  }
  const bool freeStart = isX ? XFreeStart : YFreeStart;
  const float length = isX ? PlotWidth : PlotHeight;
  int n = isX ? static_cast<int>(rtl::Round(PlotWidth / ((digits + 2) * static_cast<long double>(DigitWidth(LabelFontSize)))))
              : static_cast<int>(rtl::Round(PlotHeight / (3 * static_cast<long double>(TextHeight(LabelFontSize)))));
  n = std::min(n, isX ? MaxTicksX : MaxTicksY);
  n = std::max(n, freeStart ? (c == 0 ? 4 : 3) : (c == 0 ? 2 : 1));

  const TStepTable& table = StepTableFor(AxisStepMode, range);
  const long double raw = range / n;
  const long double mag = DecadeBelow(raw);
  const long double r = raw / mag - 10 * eps;
  int p = 3;
  for (int i = 0; i < 4; ++i) {
    if (table.Mantissa[i] >= r) {
      p = i;
      break;
    }
  }
  if (!StoreSingle(s.Step, table.Mantissa[p] * mag)) return false;

  // Each value is computed wider and held as a single, as the next one reads it.
  const long double step = s.Step;
  if (freeStart) {
    if (!StoreSingle(s.FirstTick, (c == 1 ? Int(s.Min / step - eps + 1) : Int(s.Min / step - eps)) * step) ||
        !StoreSingle(s.LastTick, Int((static_cast<long double>(s.Max) - s.FirstTick) / step + 0.1L * eps) * step + s.FirstTick))
      return false;
    s.Start = s.Min;
    s.End = s.Max;
  } else {
    if (!StoreSingle(s.FirstTick, (c == 1 ? Int(s.Min / step + eps) : Int(s.Min / step + eps - 1)) * step) ||
        !StoreSingle(s.LastTick, Int((static_cast<long double>(s.Max) - s.FirstTick) / step + 1 - 0.1L * eps) * step + s.FirstTick))
      return false;
    s.Start = s.FirstTick;
    s.End = s.LastTick;
  }
  // A scale that rounds to zero as a single maps no value.
  if (!StoreSingle(s.Scale, length / (static_cast<long double>(s.End) - s.Start)) || !(s.Scale > 0)) return false;

  // Minor ticks at least 8 pixels apart across, 5 pixels up.
  const long double minSpace = isX ? 8.0L * UnitsPerPixelX : 5.0L * UnitsPerPixelY;
  int q = 3;
  while (q > 0 && minSpace * table.Minor[p][q] > step * s.Scale) --q;
  s.TickCode = table.Minor[p][q] * 256 + table.Medium[p][q];
  return true;
}

void TKXGraphic::AutoScaleLog(TPlotAxis axis, TAxisScale& s) {
  if (IsLinearRange(s)) {
    AutoScaleLinear(axis, s);
    return;
  }
  const bool isX = axis == TPlotAxis::X;
  s.FirstTick = static_cast<float>(Int(Log10(1.001L * s.Min) + 1000) - 1000);
  s.LastTick = static_cast<float>(Int(Log10(0.999L * s.Max) + 1000) - 1000 + 1);
  if (isX ? XFreeStart : YFreeStart) {
    s.Start = static_cast<float>(Log10(s.Min));
    s.End = static_cast<float>(Log10(s.Max));
  } else {
    s.Start = s.FirstTick;
    s.End = s.LastTick;
  }
  s.Step = std::fabs(s.LastTick - s.FirstTick);
  const long double length = isX ? PlotWidth : PlotHeight;
  s.Scale = static_cast<float>(length / (static_cast<long double>(s.End) - s.Start));

  // Subdivide a decade as far as the label size allows: the shortest interval of a decade
  // (9 to 10) against 2 labels or half a label, the widest one (1 to 2) against 3 labels.
  const long double e = isX ? DigitWidth(LabelFontSize) : TextHeight(LabelFontSize);
  const long double g9 = std::log10(10.0L / 9) * s.Scale, g2 = std::log10(2.0L) * s.Scale;
  const int labels = 2 * e < g9 ? 10 : (3 * e >= g2 ? 1 : 3);
  const int ticks = e / 2 < g9 ? 10 : (e / 2 >= g2 ? 1 : 3);
  s.TickCode = labels * 256 + ticks;
}

void TKXGraphic::ScaleAxisOverRange(TPlotAxis axis, float min, float max, float length) {
  float left, bottom, width, height;
  const uint8_t flag = GetPlotArea(left, bottom, width, height);
  const bool isX = axis == TPlotAxis::X;
  if (isX)
    SetPlotArea(flag != 0, left, bottom, length, height);
  else
    SetPlotArea(flag != 0, left, bottom, width, length);
  RangeBuffer[0] = min;
  RangeBuffer[1] = max;
  if (isX)
    AutoScaleXArray(RangeBuffer, 2);
  else
    AutoScaleYArray(RangeBuffer, 2);
  SetPlotArea(flag != 0, left, bottom, width, height);
}

void TKXGraphic::SetXRange(float min, float max, float length) {
  ScaleAxisOverRange(TPlotAxis::X, min, max, length);
}

void TKXGraphic::SetYRange(float min, float max, float length) {
  ScaleAxisOverRange(TPlotAxis::Y, min, max, length);
}

void TKXGraphic::SetXAxis(bool autoTicks, int ticks, float min, float max, float length,
                          int minorTicks) {
  if (XLog)
    SetXRange(min, max, length);
  else
    SetFixedAxis(TPlotAxis::X, autoTicks, ticks, min, max, length, minorTicks);
}

void TKXGraphic::SetYAxis(bool autoTicks, int ticks, float min, float max, float length,
                          int minorTicks) {
  if (YLog)
    SetYRange(min, max, length);
  else
    SetFixedAxis(TPlotAxis::Y, autoTicks, ticks, min, max, length, minorTicks);
}

void TKXGraphic::SetFixedAxis(TPlotAxis axis, bool autoTicks, int ticks, float min, float max,
                              float length, int minorTicks) {
  const bool isX = axis == TPlotAxis::X;
  TAxisScale& s = isX ? XScale : YScale;
  if (min == max) {
    // An axis from a value to itself has no scale; widen it as automatic scaling does.
    if (std::fabs(min) < 1E-30f) {
      min = -1, max = 1;
    } else if (min > 0) {
      min = static_cast<float>(0.95L * min), max = static_cast<float>(1.05L * max);
    } else {
      min = static_cast<float>(1.05L * min), max = static_cast<float>(0.95L * max);
    }
  }
  s.Min = min;
  s.Max = max;
  const int signClass = (min >= 0 && max > 0) ? 1 : (min < 0 && max <= 0) ? 0 : 2;
  int n = ticks;
  if (autoTicks) {
    const long double label = isX ? 3.0L * DigitWidth(LabelFontSize) : 3.0L * TextHeight(LabelFontSize);
    n = static_cast<int>(rtl::Round(length / label));
  }
  n = std::min(n, isX ? MaxTicksX : MaxTicksY);
  n = std::max(n, signClass == 2 ? 2 : 1);
  const long double span = static_cast<long double>(max) - min;
  s.Step = static_cast<float>(span / n);
  s.FirstTick = s.Start = min;
  s.LastTick = s.End = max;
  s.Scale = static_cast<float>(length / span);
  s.TickCode = (minorTicks + 1) * 256 + 1;  // every minor tick is a medium one
}

// ---- tick lists --------------------------------------------------------------------------

TTickList TKXGraphic::LinearTicks(TPlotAxis axis, const TAxisScale& s) const {
  const bool isX = axis == TPlotAxis::X;
  const long double origin = isX ? PlotLeft : PlotBottom;
  const long double length = isX ? PlotWidth : PlotHeight;
  const bool freeStart = isX ? XFreeStart : YFreeStart;
  const int o = (s.TickCode >> 8) & 0xFF, m = s.TickCode & 0xFF;
  const long double step = s.Step, scale = s.Scale;
  // Bounded so that a broken scale cannot run away; a real axis has at most MaxTicks.
  const int count = static_cast<int>(std::clamp<int64_t>(
      rtl::Round((static_cast<long double>(s.LastTick) - s.FirstTick) / step), 0, TTickList::MaxEntries));
  const long double d = freeStart ? static_cast<long double>(s.FirstTick) - s.Start : 0;
  TTickList list;
  auto minors = [&](int i) {
    for (int j = 1; j <= o - 1; ++j) {
      const long double off = (i * step + d + j * step / o) * scale;
      if (off >= 0 && off <= length)
        list.Add(static_cast<float>(origin + off), (m != 0 && j % m == 0) ? tkMedium : tkMinor);
    }
  };
  for (int i = freeStart ? -1 : 0; i <= count; ++i) {
    if (i >= 0)
      list.AddLabelled(static_cast<float>(origin + (i * step + d) * scale), tkMajor,
                       static_cast<float>(s.FirstTick + i * step));
    if (freeStart || i < count) minors(i);
  }
  return list;
}

TTickList TKXGraphic::LogTicks(TPlotAxis axis, const TAxisScale& s) const {
  const bool isX = axis == TPlotAxis::X;
  const long double origin = isX ? PlotLeft : PlotBottom;
  const long double length = isX ? PlotWidth : PlotHeight;
  const long double upp = isX ? UnitsPerPixelX : UnitsPerPixelY;
  const int lo = s.TickCode & 0xFF, hi = (s.TickCode >> 8) & 0xFF;
  const long double off = static_cast<long double>(s.FirstTick) - s.Start, scale = s.Scale;
  const int decades = static_cast<int>(std::clamp<int64_t>(
      rtl::Round(static_cast<long double>(s.LastTick) - s.FirstTick), 0, TTickList::MaxEntries));
  TTickList list;
  auto at = [&](int decade, long double k) { return (decade + off + Log10(k)) * scale; };
  auto visible = [&](long double t) { return t >= -0.001L && t <= length + 0.001L; };
  for (int dec = 0; dec <= decades; ++dec) {
    for (int k = 1; k <= 9; ++k) {
      const long double t = at(dec, k);
      if (!visible(t)) continue;
      const auto pos = static_cast<float>(origin + t);
      if (k == 1) {
        list.AddLabelled(pos, tkDecade, static_cast<float>(s.FirstTick + dec));
      } else if (lo == 3) {
        if (k != 2 && k != 5) continue;
        if (hi == 3)
          list.AddLabelled(pos, tkMajor, static_cast<float>(k));
        else
          list.Add(pos, tkMedium);
      } else if (lo == 10) {
        const bool labelled = hi == 10 || (hi == 3 && (k == 2 || k == 5));
        const bool tenthWide = (Log10(k) - Log10(k - 0.1L)) * scale >= 4 * upp;
        if (labelled && tenthWide) {
          for (int l = 2; l <= 9; ++l) {
            const long double ts = at(dec, k - 1 + l / 10.0L);
            if (visible(ts)) list.Add(static_cast<float>(origin + ts), l == 5 ? tkMedium : tkMinor);
          }
        }
        if (labelled)
          list.AddLabelled(pos, tkMajor, static_cast<float>(k));
        else
          list.Add(pos, tenthWide ? tkMedium : tkMinor);
      }
    }
  }
  return list;
}

}  // namespace velix
