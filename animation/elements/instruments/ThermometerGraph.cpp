/*
 * Draws the THMETER element in passes over the canvas: DrawGlass puts ticks, tube and bulb,
 * DrawRim shades the inside edge of the glass, Paint fills the liquid column in proportion to the
 * input, and DrawTexts adds caption and tick labels. DrawRim finds its pixels by reading back what
 * DrawGlass just drew, so it must follow it. It keeps them in Rim, keyed by the box, and replays
 * them on later paints. The own properties keep one order in grid rows 7 to 17 and, with Input
 * after Max, in WriteLine and ReadLine.
 */
#include "animation/elements/instruments/ThermometerGraph.h"

#include "animation/Picture.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/instruments/ScaleGraphs.h"

#include <algorithm>

namespace velix::anx {

namespace {
constexpr TColor kSilver = 12632256;
constexpr TColor kGrey = 8421504;

// A pixel off the picture reads as CLR_INVALID, so ScanRim's outer walks stop at the black outline
// or at the picture's edge.
bool Glass(TColor c) { return c != clBlack && c != CLR_INVALID; }

// From (x, y) step by (dx, dy) to the first black pixel; the pixel before it, or false when the
// edge of the picture comes first.
bool WalkToBlack(TCanvas& c, int x, int y, int dx, int dy, TPoint& rim) {
  for (;;) {
    const TColor next = c.GetPixel(x + dx, y + dy);
    if (next == clBlack) {
      rim = {x, y};
      return true;
    }
    if (next == CLR_INVALID) return false;
    x += dx;
    y += dy;
  }
}
}  // namespace

// Each of eight scans walks from (cx, cy) along column cx or row cy while the pixel is glass. From
// each point it walks sideways to the black outline and marks the pixel before it. Scans 0 to 3
// walk right or down and set c1 into the Light lists; scans 4 to 7 walk left or up and set c2 into
// the Dark lists.
void ScanRim(TCanvas& c, int cx, int cy, TColor c1, TColor c2, TRimLists& rim) {
  struct TScan {
    bool rows;   // the outer walk over rows (along column cx) or over columns (along row cy)
    int outer;   // its step
    int dx, dy;  // the inner walk's step
  };
  static constexpr TScan kScans[8] = {
      {true, -1, 1, 0}, {true, 1, 1, 0}, {false, 1, 0, 1}, {false, -1, 0, 1},
      {true, -1, -1, 0}, {true, 1, -1, 0}, {false, 1, 0, -1}, {false, -1, 0, -1},
  };
  for (int k = 0; k < 8; ++k) {
    const TScan& s = kScans[k];
    const bool light = k < 4;
    for (int x = cx, y = cy; Glass(c.GetPixel(x, y)); (s.rows ? y : x) += s.outer) {
      TPoint p;
      if (!WalkToBlack(c, x, y, s.dx, s.dy, p)) continue;
      if (light) {
        c.SetPixel(p.X, p.Y, c1);
        rim.LightX.AddValue(p.X);
        rim.LightY.AddValue(p.Y);
      } else if (c.GetPixel(p.X, p.Y) != c1) {
        c.SetPixel(p.X, p.Y, c2);
        rim.DarkX.AddValue(p.X);
        rim.DarkY.AddValue(p.Y);
      }
    }
  }
}

TThMeterGraph::TThMeterGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "THMETER";
  RGBStroke = kWhiteText;
  RGBFill = "16711680";
}

// Row 1 is relabelled RGBBack because DrawGlass uses RGBStroke as the tube's fill.
void TThMeterGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  InitInstrumentRows(*this, el, pr, row, withDefaults,
                     {{"x", "40"}, {"y", "150"}, {"w", "20"}, {"h", "100"}, {"Min", "0"},
                      {"Max", "100"}, {"Shadow (0=none)", "1"}, {"Ticks", "6"}, {"FontSize", "8"},
                      {"ScaleAlign (0=none)", "1"}, {"Caption", "Caption"}},
                     "16711680");
  pr.SetCell(0, 1, "RGBBack");
  if (withDefaults) pr.SetCell(1, 1, kWhiteText);
}

void TThMeterGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  ShowInstrumentRows(*this, el, pr, row, Input,
                     {x, y, w, h, Min, Max, std::to_string(Shadow), std::to_string(Ticks),
                      std::to_string(FontSize), std::to_string(ScaleAlign), Caption});
}

void TThMeterGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Min);
  TakeRealRow(*this, el, pr, 12, row, Max);
  Shadow = TakeIntegerRow(el, pr, 13, row);
  Ticks = TakeIntegerRow(el, pr, 14, row);
  FontSize = TakeIntegerRow(el, pr, 15, row);
  ScaleAlign = TakeIntegerRow(el, pr, 16, row);
  Caption = pr.Cell(1, 17);
}

void TThMeterGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, w, h, Min, Max, Input, std::to_string(Shadow), std::to_string(Ticks),
                      std::to_string(FontSize), std::to_string(ScaleAlign), Caption});
}

void TThMeterGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h, &Min, &Max, &Input}) *field = NextTabField(line);
  for (int32_t* field : {&Shadow, &Ticks, &FontSize, &ScaleAlign}) *field = ReadIntField(line);
  Caption = NextTabField(line);
}

// With Paint's S = H - W - H/10, tick i sits (i-1)*S/(Ticks-1) above Y - W. For W = 20, H = 100
// and Ticks = 6, S is 70 and ticks come every 14 pixels from Y-20 to Y-90. They span X+W/8 to
// X+W-W/8, and the tube drawn next covers their middle.
void TThMeterGraph::DrawGlass(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate S) {
  c.Pen.Color = clBlack;
  c.Pen.Style = psSolid;
  c.Pen.Width = 1;
  if (Ticks > 1) {
    for (int i = 1; i <= Ticks; ++i) {
      const TCoordinate t = NInt(static_cast<long double>(i - 1) * S / (Ticks - 1));
      c.MoveTo(X + W / 8, Y - W - t);
      c.LineTo(X + W - W / 8, Y - W - t);
    }
  }
  const TColor fill = static_cast<TColor>(NInt(CheckedValue(*this, RGBFill)));
  c.Brush.Style = bsSolid;
  c.Brush.Color = static_cast<TColor>(NInt(CheckedValue(*this, RGBStroke)));
  c.Rectangle(X + W / 4, Y - H, X + (3 * W) / 4, Y - (4 * W) / 5);
  c.Brush.Color = fill;
  c.Ellipse(X, Y, X + W, Y - W);
  c.Pen.Style = psClear;
  c.Rectangle(X + W / 4 + 1, Y - W, X + (3 * W) / 4, Y - W / 2);  // opens the bulb into the tube
  c.Pen.Style = psSolid;
}

void TThMeterGraph::DrawRim(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H) {
  // The highlight is white on a silver tube and silver otherwise, so it stays visible. Shadow 1
  // gives it to the c1 scans (right and bottom) and grey to the c2 scans; Shadow 2 swaps them.
  const TColor light = NInt(CheckedValue(*this, RGBStroke)) == static_cast<int32_t>(kSilver) ? clWhite : kSilver;
  const TColor c1 = Shadow == 1 ? light : kGrey, c2 = Shadow == 1 ? kGrey : light;
  // If the box matches the last scan, the cached pixels are replayed without reading the canvas.
  // The colours are not part of the key, so a changed Shadow or RGBStroke only recolours them.
  if (RimW == W && RimH == H && RimX == X && RimY == Y) {
    for (int k = 0; k < Rim.LightX.Count(); ++k)
      c.SetPixel(Rim.LightX.GetValue(k), Rim.LightY.GetValue(k), c1);
    for (int k = 0; k < Rim.DarkX.Count(); ++k)
      c.SetPixel(Rim.DarkX.GetValue(k), Rim.DarkY.GetValue(k), c2);
    return;
  }
  RimW = W;
  RimH = H;
  RimX = X;
  RimY = Y;
  // ScanRim only appends, so the lists are emptied first; the -10000 start values make the first
  // call scan.
  for (TIntegerList* list : {&Rim.LightX, &Rim.LightY, &Rim.DarkX, &Rim.DarkY}) list->Clear();
  ScanRim(c, X + W / 2, Y - W / 2, c1, c2, Rim);
}

void TThMeterGraph::DrawTexts(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate S, long double v) {
  c.Pen.Style = psSolid;
  c.Brush.Style = bsClear;
  c.Font.Color = clBlack;
  c.Font.Size = ElementFontSize(FontSize);
  c.Font.Name = LabelFontName(FontSize);
  const auto text = FormatReal(Caption, v);
  if (!text) return;  // no valid format: no caption and no labels
  const int th = c.TextHeight("H");
  c.TextOut(X + (W - c.TextWidth(*text)) / 2, Y - H - (4 * th) / 3, *text);
  // ScaleAlign 0 draws no labels; 1 puts them left of the box ending at X, any other value to its
  // right, each centred on its tick height.
  if (ScaleAlign == 0 || Ticks <= 1) return;
  LabelCount(Ticks);
  const long double min = CheckedValue(*this, Min), range = CheckedValue(*this, Max) - min;
  for (int i = 1; i <= Ticks; ++i) {
    const std::string label = ScaleLabel((i - 1) * range / (Ticks - 1) + min);
    const int tw = c.TextWidth(label);
    const TCoordinate top = Y - W - NInt(0.5L * th + static_cast<long double>(i - 1) * S / (Ticks - 1));
    c.TextOut(ScaleAlign == 1 ? X - tw : X + W, top, label);
  }
}

void TThMeterGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const TCoordinate X = Coordinate(CheckedValue(*this, x)), Y = Coordinate(CheckedValue(*this, y)), W = Coordinate(CheckedValue(*this, w)), H = Coordinate(CheckedValue(*this, h));
    PartCount(Ticks);
    const TCoordinate S = H - W - H / 10;
    const TVariableValues& vars = *Vars;
    // The rim is scanned only when the box lies wholly inside the client area and is larger than 5
    // x 10, because the scan reads pixels of the picture.
    const bool outside = X < 0 || X + W > vars[kClientWidthVariable] ||
                         Y > vars[kClientHeightVariable] || Y - H < 0;
    DrawGlass(canvas, X, Y, W, H, S);
    const bool rimmed = Shadow == 1 || Shadow == 2;
    if (rimmed && W > 5 && H > 10 && !outside) DrawRim(canvas, X, Y, W, H);
    const long double min = CheckedValue(*this, Min);
    long double v = CheckedSignalValue(*this, Input);
    if (v == kNoSignal) v = min;
    const long double max = CheckedValue(*this, Max);
    if (max == min) throw EElementError("Division durch Null");
    // Limited before the rounding: an input far beyond the range fills the whole column.
    const long double share = static_cast<long double>(S.Wide()) * (v - min) / (max - min);
    // For Min 0, Max 100 and S = 70, an input of 50 gives 35 pixels, half the scale. An input of
    // 200 gives 140, limited to H - W - 1 = 79.
    const TCoordinate n = NInt(std::clamp(share, 0.0L, static_cast<long double>(std::max<TCoordinate>(0, H - W - 1).Wide())));
    // A rimmed glass narrows the column by one pixel on each side so the rim stays visible.
    const TCoordinate s = rimmed ? 1 : 0;
    canvas.Brush.Color = static_cast<TColor>(NInt(CheckedValue(*this, RGBFill)));
    canvas.Pen.Style = psClear;
    // The column starts at Y - W/2 inside the bulb, which has the same colour, and rises to n
    // pixels above the scale's zero at Y - W.
    canvas.Rectangle(X + W / 4 + 1 + s, Y - W / 2, X + (3 * W) / 4 - s, Y - W - n);
    DrawTexts(canvas, X, Y, W, H, S, v);
  } catch (const std::exception&) {
    // Max equal to Min or a value that cannot be converted: what is drawn stays
  }
}

void TThMeterGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect TThMeterGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

bool TThMeterGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TThMeterGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
