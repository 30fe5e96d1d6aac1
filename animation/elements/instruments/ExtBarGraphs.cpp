/*
 * Draws HBARGRAPH and VBARGRAPH elements. Paint evaluates the geometry and then draws, in order,
 * the ticks, the sunken frame, the coloured zones from DrawZones and the caption and labels from
 * DrawTexts. TAxis turns value spans into pixel offsets by the ratio L / Range. SymmMode chooses
 * between a plain bar, a bar symmetric around a zero line with zones, and one with a single colour
 * for each sign. Properties travel through grid rows 7 to 22 and a tab-separated line; its
 * ShowZeroLine field is read only from format kZeroLineGate onwards.
 */
#include "animation/elements/instruments/ExtBarGraphs.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/instruments/BarGraphs.h"
#include "animation/elements/instruments/ScaleGraphs.h"
#include "foundation/FloatText.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

namespace {
constexpr int kZeroLineGate = 380;  // lines after this format carry ShowZeroLine

}  // namespace

// Positions along the bar's axis: pixel rows (vertical, growing upwards) or columns.
struct TExtBarGraphGraph::TAxis {
  bool Vertical;
  TCoordinate X, Y, W, H;
  // L is the axis length in pixels, and Range is Max - Min.
  long double L, Range;
  // Limited before the rounding: a span longer than any 32-bit axis ends at the bar's limit
  // all the same, so a value far beyond Max (or Min) draws a full bar instead of failing.
  TCoordinate d(long double u) const {
    constexpr long double kLongest = 0x1p33L;
    // With L 98 and Range 1, d(0.5) is 49; llrint rounds to nearest.
    return static_cast<int64_t>(std::llrint(std::clamp(L * u / Range, -kLongest, kLongest)));
  }
  // The zone from a to b on the axis across the bar.
  void Zone(TCanvas& c, TCoordinate a, TCoordinate b) const {
    // Vertical zones span columns X + 2 to X + W - 1; horizontal ones span rows Y - 1 up to Y - 1
    // - (H - 3).
    if (Vertical)
      c.Rectangle(X + 2, a, X + 2 + (W - 3), b);
    else
      c.Rectangle(a, Y - 1, b, Y - 1 - (H - 3));
  }
};

TExtBarGraphGraph::TExtBarGraphGraph(TPicture& window, TVariableValues& vars, bool vertical)
    : TGraph(window, vars), Vertical(vertical) {
  Keyword = vertical ? "VBARGRAPH" : "HBARGRAPH";
  w = vertical ? "16" : "100";
  h = vertical ? "100" : "16";
  RGBStroke = kWhiteText;
  RGBFill = "65280";
}

void TExtBarGraphGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row,
                                         bool withDefaults) {
  // Rows 7 to 22 in this order; TakeProperties reads them back by the same numbers.
  InitInstrumentRows(
      *this, el, pr, row, withDefaults,
      {{"x", "40"}, {"y", "140"}, {"w", Vertical ? "16" : "100"}, {"h", Vertical ? "100" : "16"},
       {"Min", "0.0"}, {"Max", "1.0"}, {"SymmMode (0-2)", "0"}, {"RGBFill2", "65535"},
       {"RGBFill3", "255"}, {"Threshold2", "0.5"}, {"Threshold3", "0.75"}, {"Ticks", "6"},
       {"FontSize", "8"}, {Vertical ? "ScaleAlign (0=none)" : "ShowScale (0/1)", "1"},
       {"Caption", "Caption"}, {"ShowZeroLine (0/1)", "0"}},
      "32768");
  pr.SetCell(0, 1, "RGBBack");
  if (withDefaults) pr.SetCell(1, 1, kWhiteText);
}

void TExtBarGraphGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  ShowInstrumentRows(*this, el, pr, row, Input,
                     {x, y, w, h, Min, Max, std::to_string(SymmMode), RGBFill2, RGBFill3,
                      FloatToStrCfg(Threshold2), FloatToStrCfg(Threshold3), std::to_string(Ticks),
                      std::to_string(FontSize), std::to_string(Labels), Caption,
                      std::to_string(ShowZeroLine)});
}

void TExtBarGraphGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Min);
  TakeRealRow(*this, el, pr, 12, row, Max);
  // Rows 13 to 22 must stay in step with the list in InitPropertyGrid; the fill colours are taken
  // as text without a check.
  SymmMode = TakeIntegerRow(el, pr, 13, row);
  RGBFill2 = pr.Cell(1, 14);
  RGBFill3 = pr.Cell(1, 15);
  Threshold2 = TakePlainRealRow(el, pr, 16, row, Threshold2);
  Threshold3 = TakePlainRealRow(el, pr, 17, row, Threshold3);
  Ticks = TakeIntegerRow(el, pr, 18, row);
  FontSize = TakeIntegerRow(el, pr, 19, row);
  Labels = TakeIntegerRow(el, pr, 20, row);
  Caption = pr.Cell(1, 21);
  ShowZeroLine = TakeIntegerRow(el, pr, 22, row);
}

void TExtBarGraphGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // The file order differs from the grid order (SymmMode comes before Input); ReadLine mirrors
  // this order.
  AppendFields(line, {x, y, w, h, Min, Max, std::to_string(SymmMode), Input, RGBFill2, RGBFill3,
                      FloatToStrCfgExact(Threshold2), FloatToStrCfgExact(Threshold3), std::to_string(Ticks),
                      std::to_string(FontSize), std::to_string(Labels), Caption,
                      std::to_string(ShowZeroLine)});
}

void TExtBarGraphGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h, &Min, &Max}) *field = NextTabField(line);
  SymmMode = ReadIntField(line);
  for (std::string* field : {&Input, &RGBFill2, &RGBFill3}) *field = NextTabField(line);
  Threshold2 = ParseFloat(NextTabField(line));
  Threshold3 = ParseFloat(NextTabField(line));
  Ticks = ReadIntField(line);
  FontSize = ReadIntField(line);
  Labels = ReadIntField(line);
  Caption = NextTabField(line);
  // Lines from older formats lack the field, so ShowZeroLine keeps its current value.
  if (PictureFormatNumber() > kZeroLineGate) ShowZeroLine = ReadIntField(line);
}

void TExtBarGraphGraph::DrawTicks(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H) {
  c.Pen.Color = clBlack;
  c.Pen.Width = 1;
  c.Pen.Style = psSolid;
  // The pen is set even when there are no ticks; one tick would divide by zero below.
  if (Ticks <= 1) return;
  PartCount(Ticks);
  for (int i = 1; i <= Ticks; ++i) {
    if (Vertical) {
      // Six ticks, H 100: steps of 97 / 5 = 19.4, so the ticks sit at 0, 19, 39, 58, 78 and 97
      // above Y - 2.
      const TCoordinate t = NInt(static_cast<long double>(i - 1) * (H - 3) / (Ticks - 1));
      c.MoveTo(X - W / 6, Y - t - 2);
      c.LineTo(X + W + W / 6, Y - t - 2);
    } else {
      const TCoordinate t = NInt(static_cast<long double>(i - 1) * (W - 3) / (Ticks - 1));
      c.MoveTo(X + t + 1, Y);
      c.LineTo(X + t + 1, Y + H / 4);
    }
  }
}

void TExtBarGraphGraph::DrawZones(TCanvas& c, const TAxis& a, long double v) {
  const long double min = CheckedValue(*this, Min), max = CheckedValue(*this, Max);
  // A range that does not span zero falls back to the plain bar, even in modes 1 and 2.
  const bool symmetric = (SymmMode == 1 || SymmMode == 2) && min < 0 && max > 0;
  const bool zones = SymmMode != 2;
  const bool up = a.Vertical;  // the axis runs against the pixel direction
  const int sign = up ? -1 : 1;  // growth direction in pixels
  const long double B = symmetric ? 0 : min;
  // P0 is the pixel of the zero line, or of the bar's start; vertical, Y 140, L 98, range -1..1:
  // d(-1) is -49, so P0 is 90.
  const TCoordinate P0 = symmetric ? (up ? a.Y - 1 + a.d(min) : a.X + 3 - a.d(min)) : (up ? a.Y - 1 : a.X + 2);
  const TColor fill = static_cast<TColor>(NInt(CheckedValue(*this, RGBFill)));
  // Mode 1 always draws a 3-pixel zero line; mode 2 draws a 1-pixel one only when ShowZeroLine is
  // 1.
  if (symmetric && (SymmMode == 1 || ShowZeroLine == 1)) {
    c.Pen.Style = psSolid;
    c.Pen.Color = fill;
    const bool wide = SymmMode == 1;
    c.Pen.Width = wide ? 3 : 1;
    if (up) {
      c.MoveTo(a.X + (wide ? 3 : 2), P0);
      c.LineTo(a.X + a.W - (wide ? 4 : 2), P0);
    } else {
      c.MoveTo(P0 - 2, a.Y - (wide ? 4 : 3));
      c.LineTo(P0 - 2, a.Y - a.H + (wide ? 3 : 1));
    }
    c.Pen.Color = clBlack;
    c.Pen.Style = psClear;
    c.Pen.Width = 1;
  }
  auto colour = [&](const std::string& text) {
    c.Brush.Color = static_cast<TColor>(NInt(CheckedValue(*this, text)));
  };
  // Keeps p between `from` and `limit` along the growth direction `dir`.
  auto keep = [](TCoordinate p, TCoordinate from, TCoordinate limit, int dir) {
    return dir < 0 ? std::clamp(p, std::min(limit, from), from) : std::clamp(p, from, std::max(limit, from));
  };
  // Keeps p from passing `limit` in the growth direction `dir`.
  auto within = [](TCoordinate p, TCoordinate limit, int dir) { return dir < 0 ? std::max(p, limit) : std::min(p, limit); };
  // The non-symmetric bar and positive values both grow from P0 in the growth direction.
  if (!symmetric || v > 0) {
    const long double T2 = Threshold2, T3 = Threshold3;
    const TCoordinate limit = up ? a.Y - a.H + 2 : a.X + a.W - 1;
    // The first zone stops at Threshold2 when the value reaches it and it lies above the base.
    const long double e1 = (v >= T2 && T2 > B && zones) ? T2 : v;
    // Horizontal, X 40, range 0..1, v 0.9: P0 42, d(0.5) 49, P1 91; the second zone starts at 90.
    const TCoordinate P1 = keep(P0 + sign * a.d(e1 - B), P0, limit, sign);
    c.Brush.Color = fill;
    // In mode 2 the zone starts one pixel further back, over the zero line.
    a.Zone(c, SymmMode == 2 ? P0 - sign : P0, P1);
    TCoordinate last = P1;
    if (v > T2 && T2 > B && zones) {
      const long double e = (v >= T3 && T3 > B) ? T3 : v;
      const TCoordinate S = P1 - sign;
      // Each later zone starts one pixel back, overlapping the last, and is capped at the bar's
      // far end.
      const TCoordinate P2 = within(S + sign * (a.d(e - T2) + (up ? 1 : 2)), limit, sign);
      colour(RGBFill2);
      a.Zone(c, S, P2);
      last = P2;
    }
    if (v > T3 && T3 > B && zones) {
      const TCoordinate S = last - sign;
      const TCoordinate end = within(S + sign * (a.d(v - T3) + (up ? 1 : 2)), limit, sign);
      colour(RGBFill3);
      a.Zone(c, S, end);
    }
    return;
  }
  // Shrinking below zero: the bar grows the other way from two pixels past the zero line.
  const long double T2 = -Threshold2, T3 = -Threshold3;
  // The limit is now the bar's starting edge.
  const TCoordinate limit = up ? a.Y - 1 : a.X + 2;
  const TCoordinate S1 = P0 - 2 * sign;
  const long double e1 = (v <= T2 && T2 < 0 && zones) ? T2 : v;
  // d(e1) is negative here, so the bar runs against sign and is kept between S1 and the start
  // edge.
  const TCoordinate P1 = keep(S1 + sign * a.d(e1), S1, limit, -sign);
  // Mode 2 paints the whole negative side in RGBFill2, starting one pixel further from the zero
  // line.
  if (zones) c.Brush.Color = fill; else colour(RGBFill2);
  a.Zone(c, zones ? S1 : S1 + sign, P1);
  TCoordinate last = P1;
  // Further negative zones exist only in mode 1, since symmetric implies mode 1 or 2.
  if (v < T2 && T2 < 0 && SymmMode == 1) {
    const long double e = (v <= T3 && T3 < 0) ? T3 : v;
    const TCoordinate S = P1 + sign;
    const TCoordinate end = within(S + sign * (a.d(e - T2) - 1), limit, -sign);
    colour(RGBFill2);
    a.Zone(c, S, end);
    last = end;
  }
  if (v < T3 && T3 < 0 && SymmMode == 1) {
    const TCoordinate S = last + sign;
    const TCoordinate end = within(S + sign * (a.d(v - T3) - 1), limit, -sign);
    colour(RGBFill3);
    a.Zone(c, S, end);
  }
}

void TExtBarGraphGraph::DrawTexts(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, long double v) {
  c.Pen.Style = psSolid;
  c.Brush.Style = bsClear;
  c.Font.Color = clBlack;
  c.Font.Size = ElementFontSize(FontSize);
  c.Font.Name = LabelFontName(FontSize);
  const auto text = FormatReal(Caption, v);
  // Caption is a format applied to the value; an invalid one suppresses all the text.
  if (!text) return;  // no valid format: no caption and no labels
  const int th = c.TextHeight("H");
  // Centred on the bar, one and a half text heights above its top edge.
  c.TextOut(X + (W - c.TextWidth(*text)) / 2, Y - H - (3 * th) / 2, *text);
  if (Labels == 0 || Ticks <= 1) return;
  LabelCount(Ticks);
  const long double min = CheckedValue(*this, Min), range = CheckedValue(*this, Max) - min;
  for (int i = 1; i <= Ticks; ++i) {
    // Labels run evenly from Min to Max, one per tick.
    const std::string label = ScaleLabel((i - 1) * range / (Ticks - 1) + min);
    const int tw = c.TextWidth(label);
    if (Vertical) {
      const TCoordinate top = Y - NInt(0.5L * th + static_cast<long double>(i - 1) * (H - 2) / (Ticks - 1) + 1);
      // Labels 1 puts labels left of the bar; any other non-zero value puts them right.
      c.TextOut(Labels == 1 ? X - W / 4 - tw : X + W + W / 4, top, label);
    } else {
      // Each label is centred under its tick.
      const TCoordinate left = X + NInt(static_cast<long double>(i - 1) * (W - 2) / (Ticks - 1) - 0.5L * tw + 2);
      c.TextOut(left, Y + H / 4, label);
    }
  }
}

void TExtBarGraphGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // The base is painted even when the input hides the element.
  if (!IsShownByInput()) return;
  try {
    const long double xv = CheckedValue(*this, x), yv = CheckedValue(*this, y), wv = CheckedValue(*this, w), hv = CheckedValue(*this, h);
    const TCoordinate X = Coordinate(xv), Y = Coordinate(yv), W = Coordinate(wv), H = Coordinate(hv);
    DrawTicks(canvas, X, Y, W, H);
    DrawSunkenFrame(canvas, xv, yv, wv, hv, static_cast<TColor>(NInt(CheckedValue(*this, RGBStroke))),
                    static_cast<TColor>(NInt(CheckedValue(*this, RGBFill))));
    long double v = CheckedSignalValue(*this, Input);
    if (v == kNoSignal) v = CheckedValue(*this, Min);
    const long double range = CheckedValue(*this, Max) - CheckedValue(*this, Min);
    // Drawing stops after the ticks and frame, before DrawZones divides by Range.
    if (range == 0) return;  // Max equal to Min: the drawing stops after the frame
    // L leaves out the two frame pixels along the axis.
    const TAxis axis{Vertical, X, Y, W, H, static_cast<long double>((Vertical ? H - 2 : W - 2).Wide()), range};
    DrawZones(canvas, axis, v);
    DrawTexts(canvas, X, Y, W, H, v);
  } catch (const std::exception&) {
    // an expression that cannot be evaluated ends the drawing; what is drawn stays
  }
}

void TExtBarGraphGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

// KeepBounds stores the box for the next SetBounds.
TRect TExtBarGraphGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

bool TExtBarGraphGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TExtBarGraphGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
