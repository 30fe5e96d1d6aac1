/*
 * Draws the VSCALE and HSCALE elements: a spine at twice the pen width, Ticks evenly spaced major
 * ticks, SmallTicks half-length minor ticks in each gap and, for ScaleAlign 0 or 1, one label per
 * major tick from Min to Max. The ten own properties keep one order in grid rows 7 to 16, in
 * WriteLine and in ReadLine, so all three must change together. Paint turns x, y, w, h into pixels
 * and hands them to DrawVertical or DrawHorizontal.
 */
#include "animation/elements/instruments/ScaleGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/display/ValueFormat.h"

#include <algorithm>

namespace velix::anx {

// Formats with "%6.3g" and cuts the blanks on both sides, e.g. 0.5 gives "   0.5" and then "0.5";
// a failed format or an all-blank text gives an empty label.
std::string ScaleLabel(long double value) {
  std::string text = FormatReal("%6.3g", value).value_or("");
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const char* LabelFontName(int32_t fontSize) { return fontSize < 8 ? "Small Fonts" : "ARIAL"; }

// Vertical scales default to a 6 x 100 box and horizontal ones to 100 x 6; w and h have no default
// in the class itself.
TScaleGraph::TScaleGraph(TPicture& window, TVariableValues& vars, bool vertical)
    : TGraph(window, vars), Vertical(vertical) {
  Keyword = vertical ? "VSCALE" : "HSCALE";
  w = vertical ? "6" : "100";
  h = vertical ? "100" : "6";
}

void TScaleGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "140"}, {"w", Vertical ? "6" : "100"},
                 {"h", Vertical ? "100" : "6"}, {"Min", "0.0"}, {"Max", "1.0"}, {"Ticks", "6"},
                 {"SmallTicks", "4"}, {"FontSize", "8"}, {"ScaleAlign (0-3)", "1"}},
                withDefaults);
  pr.RowCount = 17;
}

void TScaleGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, {x, y, w, h, Min, Max, std::to_string(Ticks), std::to_string(SmallTicks),
                     std::to_string(FontSize), std::to_string(ScaleAlign)});
}

void TScaleGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Min);
  TakeRealRow(*this, el, pr, 12, row, Max);
  Ticks = TakeIntegerRow(el, pr, 13, row);
  SmallTicks = TakeIntegerRow(el, pr, 14, row);
  FontSize = TakeIntegerRow(el, pr, 15, row);
  ScaleAlign = TakeIntegerRow(el, pr, 16, row);
}

void TScaleGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, w, h, Min, Max, std::to_string(Ticks), std::to_string(SmallTicks),
                      std::to_string(FontSize), std::to_string(ScaleAlign)});
}

void TScaleGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h, &Min, &Max}) *field = NextTabField(line);
  for (int32_t* field : {&Ticks, &SmallTicks, &FontSize, &ScaleAlign}) *field = ReadIntField(line);
}

void TScaleGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    // Each CheckedValue may throw; the catch below then ends the drawing.
    const TCoordinate X = Coordinate(CheckedValue(*this, x)), Y = Coordinate(CheckedValue(*this, y)), W = Coordinate(CheckedValue(*this, w)), H = Coordinate(CheckedValue(*this, h));
    canvas.Pen.Style = psSolid;
    // A line type of 0 or below (a dashed or an undefined style) draws with width 1; the
    // preparation leaves a negative width for the undefined ones.
    const int p = canvas.Pen.Width > 0 ? canvas.Pen.Width : 1;
    canvas.Font.Color = canvas.Pen.Color;
    if (Vertical)
      DrawVertical(canvas, X, Y, W, H, p);
    else
      DrawHorizontal(canvas, X, Y, W, H, p);
  } catch (const std::exception&) {
    // a value that cannot be evaluated ends the drawing; what is drawn stays
  }
}

namespace {
void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void PrepareLabels(TCanvas& c, int32_t fontSize) {
  c.Brush.Style = bsClear;
  c.Font.Size = ElementFontSize(fontSize);
  c.Font.Name = LabelFontName(fontSize);
}
}  // namespace

// Y is the bottom edge and y grows downwards, so tick i rises from Y - 2 by (i-1)(H-3)/(Ticks-1);
// for H = 100 and Ticks = 6 the ticks fall at Y-2, Y-21, ... Y-99. For FirstSide the spine lies on
// the right edge, pushed out by the pen width, otherwise on the left edge.
void TScaleGraph::DrawVertical(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate p) {
  const TCoordinate s = FirstSide() ? X + W - 1 + p : X;
  c.Pen.Width = 2 * p;
  Line(c, s, Y - H + 2, s, Y - 2);
  c.Pen.Width = p;
  // With one tick or fewer there is no gap to divide by, so only the spine is drawn.
  if (Ticks <= 1) return;
  PartCount(static_cast<long double>(Ticks) * (std::max<long double>(SmallTicks, 0) + 1));  // ticks and minor ticks
  const long double steps = Ticks - 1;
  for (int i = 1; i <= Ticks; ++i) {
    const TCoordinate yi = Y - NInt(static_cast<long double>(i - 1) * (H - 3) / steps) - 2;
    Line(c, X, yi, X + W, yi);
    // Minor ticks split each gap into SmallTicks + 1 parts: a 19.4 pixel gap with 4 minor ticks
    // puts them about 4, 8, 12 and 16 pixels above the major tick; none follow the last major
    // tick.
    if (SmallTicks <= 0 || i >= Ticks) continue;
    for (int j = 1; j <= SmallTicks; ++j) {
      const TCoordinate yij = yi - NInt(static_cast<long double>(H - 3) * j / steps / (SmallTicks + 1));
      if (FirstSide())
        Line(c, X + W, yij, X + W - W / 2, yij);
      else
        Line(c, X, yij, X + W / 2, yij);
    }
  }
  // ScaleAlign 2 and 3 draw no labels; 0 puts them left of the box, ending W/4 + 3 pixels before
  // it, and 1 puts them to its right.
  if (ScaleAlign != 0 && ScaleAlign != 1) return;
  LabelCount(Ticks);
  PrepareLabels(c, FontSize);
  // Min and Max are evaluated only here, so a failure leaves spine and ticks drawn. Label i shows
  // min + (i-1)*range/(Ticks-1), so Min is at the bottom.
  const long double min = CheckedValue(*this, Min), range = CheckedValue(*this, Max) - min;
  const int th = c.TextHeight("H");
  for (int i = 1; i <= Ticks; ++i) {
    const std::string text = ScaleLabel((i - 1) * range / steps + min);
    const int tw = c.TextWidth(text);
    const TCoordinate top = Y - NInt(0.5L * th + static_cast<long double>(i - 1) * (H - 2) / steps + 1);
    const TCoordinate left = ScaleAlign == 0 ? X - W / 4 - tw - 3 : X + W + W / 4 + 3;
    c.TextOut(left, top, text);
  }
}

// The spine runs along the top edge Y - H for FirstSide, else along the bottom edge Y. Major ticks
// span the full height at X - 1 + (i-1)*W/(Ticks-1), e.g. X-1, X+19, ... X+99 for W = 100 and
// Ticks = 6. Minor ticks take the half on the spine's side.
void TScaleGraph::DrawHorizontal(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate p) {
  c.Pen.Width = 2 * p;
  if (FirstSide())
    Line(c, X, Y - H, X + W - 1, Y - H);
  else
    Line(c, X, Y, X + W - 1, Y);
  c.Pen.Width = p;
  if (Ticks <= 1) return;
  PartCount(static_cast<long double>(Ticks) * (std::max<long double>(SmallTicks, 0) + 1));  // ticks and minor ticks
  const long double steps = Ticks - 1;
  for (int i = 1; i <= Ticks; ++i) {
    const TCoordinate xi = X + NInt(static_cast<long double>(i - 1) * W / steps - 1);
    Line(c, xi, Y, xi, Y - H);
    if (SmallTicks <= 0 || i >= Ticks) continue;
    for (int j = 1; j <= SmallTicks; ++j) {
      const TCoordinate xij = X + NInt(static_cast<long double>(i - 1) * W / steps - 1 +
                               static_cast<long double>(W) * j / steps / (SmallTicks + 1));
      if (FirstSide())
        Line(c, xij, Y - H / 2, xij, Y - H);
      else
        Line(c, xij, Y, xij, Y - H / 2);
    }
  }
  // ScaleAlign 0 puts the labels below the box and 1 above it; each is centred on its tick by
  // subtracting half its width.
  if (ScaleAlign != 0 && ScaleAlign != 1) return;
  LabelCount(Ticks);
  PrepareLabels(c, FontSize);
  const long double min = CheckedValue(*this, Min), range = CheckedValue(*this, Max) - min;
  const int th = c.TextHeight("H");  // the font's line height: the same for every label
  for (int i = 1; i <= Ticks; ++i) {
    const std::string text = ScaleLabel((i - 1) * range / steps + min);
    const int tw = c.TextWidth(text);
    const TCoordinate left = X + NInt(static_cast<long double>(i - 1) * W / steps - 0.5L * tw);
    c.TextOut(left, ScaleAlign == 0 ? Y + 3 : Y - H - th - 3, text);
  }
}

void TScaleGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect TScaleGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

bool TScaleGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TScaleGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
