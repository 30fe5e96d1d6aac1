/*
 * Recolours the area around a fill point by flood fill, with a colour chosen from a signal. The
 * property grid relabels the stroke and fill rows as RGBOn and RGBOff and adds rows 7 to 12;
 * WriteLine and ReadLine keep one field order. FillColour picks or blends the colour, Paint seeds
 * the fill at the pixel of the point, and MarkerRect gives the 16 x 14 marker box to selection,
 * bounds and the design-mode marker. SetBounds moves X and Y from LastBounds, so GetBounds must
 * run first.
 */
#include "animation/elements/display/FillColorGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

TFillColorGraph::TFillColorGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars) {
  Keyword = "FILLCOLOR";
  // RGBStroke holds the on colour and RGBFill the off colour.
  RGBStroke = "32768";
  RGBFill = "128";
}

namespace {
const char* const kLabels[6] = {"x", "y", "Input", "OnValue", "OffValue", "Mode (0/1)"};
// The grid's default Input "-1" makes FillColour return the off colour without reading a signal.
const char* const kDefaults[6] = {"40", "40", "-1", "5.0", "0.0", "0"};
}  // namespace

void TFillColorGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 13;
  properties.SetCell(0, 1, "RGBOn");
  properties.SetCell(0, 2, "RGBOff");
  for (int k = 0; k < 6; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
  if (withDefaults) {
    properties.SetCell(1, 1, "32768");
    properties.SetCell(1, 2, "255");
  }
}

void TFillColorGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string values[6] = {X, Y, Input, FloatToStrCfg(OnValue), FloatToStrCfg(OffValue),
                                 std::to_string(Mode)};
  for (int k = 0; k < 6; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TFillColorGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckFloatProperty(properties.Cell(1, 9), elements, properties, Input, 9, elementRow);
  // The two values are plain numbers: an expression passes the check but not the conversion.
  OnValue = TakePlainRealRow(elements, properties, 10, elementRow, OnValue);
  OffValue = TakePlainRealRow(elements, properties, 11, elementRow, OffValue);
  std::string text;
  CheckIntegerProperty(properties.Cell(1, 12), elements, properties, text, false, 12,
                       elementRow);
  // Text that is no integer leaves Mode unchanged.
  TryParseInt32(text, Mode);
}

void TFillColorGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  line += '\t' + X + '\t' + Y + '\t' + Input + '\t' + FloatToStrCfgExact(OnValue) + '\t' +
          FloatToStrCfgExact(OffValue) + '\t' + std::to_string(Mode);
}

void TFillColorGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  // Only format numbers above 365 store X and Y; older files keep the present position.
  if (PictureFormatNumber() > 365) {
    X = NextTabField(line);
    Y = NextTabField(line);
  }
  Input = NextTabField(line);
  OnValue = ParseFloat(NextTabField(line));
  OffValue = ParseFloat(NextTabField(line));
  const std::string mode = NextTabField(line);
  // Unlike the grid, a file with a bad mode stops the read with a conversion error.
  if (!TryParseInt32(mode, Mode))
    throw EConvertError("'" + mode + "' ist kein gültiger Integerwert");
}

int32_t TFillColorGraph::FillColour() const {
  const int32_t off = NInt(CheckedValue(*this, RGBFill));
  // Only the exact text "-1" counts; the on colour and the signal are then not evaluated.
  if (Input == "-1") return off;
  const int32_t on = NInt(CheckedValue(*this, RGBStroke));
  const long double v = CheckedSignalValue(*this, Input);
  // The threshold ignores OffValue: v at or above OnValue gives the on colour.
  if (Mode == 0) return v >= OnValue ? on : off;
  // f stays 0 when the division fails: equal values, or a quotient beyond the range of the reals.
  long double f = 0;
  if (OnValue != OffValue) {
    // With OffValue 0, OnValue 5 and v 2, f is 0.4; an OnValue below OffValue inverts the blend.
    const long double q = (v - OffValue) / (OnValue - OffValue);
    if (std::isfinite(q)) f = std::clamp(q, 0.0L, 1.0L);
  }
  int32_t colour = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const long double a = (on >> shift) & 0xFF, b = (off >> shift) & 0xFF;
    // Per byte: on green 128 and off green 0 give 51.2, rounded to 51; on blue 0 and off blue 255
    // give 153. Bits above the low three bytes are dropped.
    colour |= NInt((a - b) * f + b) << shift;
  }
  return colour;
}

TRect TFillColorGraph::MarkerRect() const {
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Y is the bottom edge, matching the 16 x 14 marker.
  return {NInt(x), NInt(y - 14), NInt(x + 16), NInt(y)};
}

void TFillColorGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = MarkerRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TFillColorGraph::GetBounds() {
  try {
    LastBounds = MarkerRect();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

void TFillColorGraph::SetBounds(const TRect& r) {
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TFillColorGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    // The marker shows only in design mode; the fill runs in both modes.
    if (Window->DesignMode) {
      const TRect m = MarkerRect();
      canvas.Draw(m.Left, m.Top, FillColorMarker());
    }
    if (!IsShownByInput()) return;
    const int x = Coordinate(CheckedValue(*this, X)), y = Coordinate(CheckedValue(*this, Y));
    // A negative colour number (RGBOn or RGBOff as they are) names a system colour such as the
    // button face; a blend is built from bytes and is never negative.
    canvas.Brush.Color = ElementColor(FillColour());
    canvas.Brush.Style = bsSolid;  // a colour set makes a clear brush solid
    // Every connected pixel of exactly the seed's colour takes the fill colour.
    const TColor seed = canvas.GetPixel(x, y);
    // GetPixel gives CLR_INVALID for a point outside the clip region of the canvas, and then
    // nothing is filled.
    if (seed != CLR_INVALID) canvas.FloodFill(x, y, seed, fsSurface);
  } catch (const std::exception&) {
  }
}

const TBitmap& FillColorMarker() {
  // A bucket: a black outline, a blue drop at its lip, on a silver background that stays
  // transparent.
  static const TBitmap marker = [] {
    // Built once, on the first call, and shared by every element.
    TBitmap b(16, 14, clSilver);
    for (int x = 3; x <= 11; ++x) {
      b.SetPixel(x, 4, clBlack);
      b.SetPixel(x, 12, clBlack);
    }
    for (int y = 4; y <= 12; ++y) {
      b.SetPixel(3, y, clBlack);
      b.SetPixel(11, y, clBlack);
    }
    // White interior at columns 4-10, rows 5-11, inside the outline.
    for (int y = 5; y <= 11; ++y)
      for (int x = 4; x <= 10; ++x) b.SetPixel(x, y, clWhite);
    // The drop lies at column 13, rows 2-8, and column 14, rows 6-9.
    for (int y = 2; y <= 8; ++y) b.SetPixel(13, y, RGB(0, 0, 255));
    for (int y = 6; y <= 9; ++y) b.SetPixel(14, y, RGB(0, 0, 255));
    b.Transparent = true;
    b.TransparentColor = clSilver;
    return b;
  }();
  return marker;
}

}  // namespace velix::anx
