/*
 * Draws the HBAR and VBAR elements. Each is a sunken frame from DrawSunkenFrame, then a filled
 * rectangle whose length BarLength derives from the input value between Min and Max. The texts x,
 * y, w, h, Min, Max and Input are evaluated at paint time, and any failure there is caught, so the
 * element simply stops drawing. Grid rows, file fields and bounds go through the shared helpers of
 * InstrumentFields. TVBarGraph reuses THBarGraph and changes only its defaults, its grid defaults
 * and Paint.
 */
#include "animation/elements/instruments/BarGraphs.h"

#include "animation/Picture.h"

#include <algorithm>

namespace velix::anx {

namespace {
constexpr TColor kSilver = 12632256;
constexpr TColor kGrey = 8421504;
}  // namespace

void DrawSunkenFrame(TCanvas& canvas, long double x, long double y, long double w, long double h,
                     TColor back, TColor fill) {
  // y is the bottom edge, so the top is y - h; every coordinate is rounded separately.
  const TCoordinate X = NInt(x), Y = NInt(y), right = NInt(x + w), top = NInt(y - h);
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Brush.Color = back;
  canvas.Brush.Style = bsSolid;
  canvas.Rectangle(X, top, right, Y);
  // Picks a light edge that still differs from the background when the background is kSilver
  // itself.
  canvas.Pen.Color = back == kSilver ? clWhite : kSilver;
  canvas.MoveTo(X + 1, NInt(y - 2));
  canvas.LineTo(right - 2, NInt(y - 2));
  canvas.LineTo(right - 2, NInt(y - h + 1));
  canvas.Pen.Color = kGrey;
  canvas.MoveTo(right - 2, top + 1);
  canvas.LineTo(X + 1, top + 1);
  canvas.LineTo(X + 1, Y - 1);
  canvas.Brush.Color = fill;
  // A clear pen makes the bar rectangle drawn next borderless; DrawBar restores psSolid
  // afterwards.
  canvas.Pen.Style = psClear;
}

int BarLength(long double size, long double v, long double min, long double max, int inset,
              int whole) {
  // Min equal to Max throws instead of dividing by zero; DrawBar catches it.
  if (max == min) throw EElementError("Division durch Null");
  // Limited before the rounding, so a value far beyond Max still gives the full bar.
  const long double q = size * (v - min) / (max - min);
  // Size 100, v 0.5, range 0..1, inset 3, whole 100: q 50, n 47; v 5 clamps to 100, giving 97; v
  // -1 gives -3, which the next line raises to 0. int64_t keeps the subtraction from overflowing.
  const int64_t n = int64_t{NInt(std::clamp<long double>(q, 0, std::max(whole, 0)))} - inset;
  return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(n, int64_t{whole} - inset)));
}

THBarGraph::THBarGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "HBAR";
  RGBStroke = kWhiteText;
  // RGBStroke holds the background colour, RGBFill the bar colour.
  RGBFill = "8421376";
}

TVBarGraph::TVBarGraph(TPicture& window, TVariableValues& vars) : THBarGraph(window, vars) {
  Keyword = "VBAR";
  // The vertical bar swaps the defaults for a tall, narrow box.
  y = "120";
  w = "16";
  h = "100";
}

namespace {
void InitBarRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int row, bool withDefaults,
                 bool vertical) {
  // The extra rows follow the six base rows, so x lands in row 7 and Max in row 12, matching
  // TakeProperties.
  InitInstrumentRows(g, el, pr, row, withDefaults,
                     {{"x", "40"}, {"y", vertical ? "120" : "40"}, {"w", vertical ? "16" : "100"},
                      {"h", vertical ? "100" : "16"}, {"Min", "0.0"}, {"Max", "1.0"}},
                     "8421376");
  // Renames row 1, since RGBStroke serves as the background colour here.
  pr.SetCell(0, 1, "RGBBack");
  if (withDefaults) pr.SetCell(1, 1, kWhiteText);
}
}  // namespace

void THBarGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  InitBarRows(*this, el, pr, row, withDefaults, false);
}

void TVBarGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  InitBarRows(*this, el, pr, row, withDefaults, true);
}

void THBarGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  ShowInstrumentRows(*this, el, pr, row, Input, {x, y, w, h, Min, Max});
}

// Rows 1 to 6 are read by the base helper; 7 to 12 must match the order given in InitBarRows.
void THBarGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Min);
  TakeRealRow(*this, el, pr, 12, row, Max);
}

void THBarGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // The field order here must match ReadLine exactly, since fields are read back by position.
  AppendFields(line, {x, y, w, h, Min, Max, Input});
}

void THBarGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h, &Min, &Max, &Input}) *field = NextTabField(line);
}

long double THBarGraph::ShownValue() {
  // A missing signal shows Min, which gives an empty bar.
  const long double v = CheckedSignalValue(*this, Input);
  return v == kNoSignal ? CheckedValue(*this, Min) : v;
}

void THBarGraph::DrawBar(TCanvas& canvas, bool vertical) {
  try {
    const long double xv = CheckedValue(*this, x), yv = CheckedValue(*this, y), wv = CheckedValue(*this, w), hv = CheckedValue(*this, h);
    const TCoordinate X = Coordinate(xv), Y = Coordinate(yv), W = Coordinate(wv), H = Coordinate(hv);
    DrawSunkenFrame(canvas, xv, yv, wv, hv, static_cast<TColor>(NInt(CheckedValue(*this, RGBStroke))),
                    static_cast<TColor>(NInt(CheckedValue(*this, RGBFill))));
    const long double v = ShownValue(), min = CheckedValue(*this, Min), max = CheckedValue(*this, Max);
    if (vertical) {
      // The vertical bar grows up from Y - 1, three pixels narrower than the frame; the horizontal
      // one grows right from X + 2 with inset 3.
      const TCoordinate n = BarLength(hv, v, min, max, 4, H);
      canvas.Rectangle(X + 2, Y - 1, X + 2 + (W - 3), Y - 2 - n);
    } else {
      const TCoordinate n = BarLength(wv, v, min, max, 3, W);
      canvas.Rectangle(X + 2, Y - 1, X + 2 + n, Y - 2 - (H - 4));
    }
    canvas.Pen.Style = psSolid;
  } catch (const std::exception&) {
    // Max equal to Min or a value that cannot be evaluated: what is drawn stays
  }
}

void THBarGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // The frame base is always painted; only the bar depends on the input.
  if (IsShownByInput()) DrawBar(canvas, false);
}

// A hidden vertical bar does not even prepare the canvas (no selection frame in design mode).
void TVBarGraph::Paint(TCanvas& canvas) {
  if (!IsShownByInput()) return;
  TGraph::Paint(canvas);
  DrawBar(canvas, true);
}

void THBarGraph::DrawSelection(TCanvas& canvas) {
  // If the box cannot be evaluated, no selection frame is drawn.
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect THBarGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

// Only a position given as plain integers counts as constant.
bool THBarGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

// Shifts x and y by the move since the last GetBounds.
void THBarGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
