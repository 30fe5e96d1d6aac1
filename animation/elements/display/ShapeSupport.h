#pragma once
// What the display elements share: property rows of plain texts (label, field, default, the
// format number after which a later field is read), the hatch overlay of the filled shapes,
// and the test for coordinates that may be dragged.
#include "animation/Graph.h"
#include "animation/elements/process/Shapes.h"

#include <functional>
#include <span>
#include <string>

namespace velix::anx {

// One property row from grid row 7 on: a text taken over as an integer or expression.
struct TTextRow {
  const char* Label;
  std::string* Field;
  const char* Default;
  int Gate = 0;  // read from a picture line only when the format number is above it; 0: always
};

// Sets the grid to `rowCount` rows with the base rows, labels rows 7 on and with the defaults
// flag writes their defaults.
void InitTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  bool withDefaults, int rowCount, std::span<const TTextRow> rows);
void ShowTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  std::span<const TTextRow> rows);
// Base rows, then each row through CheckIntegerProperty with expressions allowed; the first
// refused cell raises and ends the take-over, earlier rows stay taken.
void TakeTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  std::span<const TTextRow> rows);
// The base line, then a TAB and each field.
void WriteTextRows(TGraph& g, std::string& line, std::span<const TTextRow> rows);
// The base fields, then each field whose gate the picture's format number passes; a field
// behind a closed gate keeps its value.
void ReadTextRows(TGraph& g, std::string& line, std::span<const TTextRow> rows);

// The value of a property text; raises EElementError when it cannot be evaluated, so that the
// element's drawing ends and its bounds are empty.
long double CheckedValue(const TGraph& g, const std::string& text);
// An input's value: an integer text reads its signal, any other text is evaluated as
// CheckedValue does, so an input that cannot be evaluated ends the drawing like any property.
long double CheckedSignalValue(const TGraph& g, const std::string& text);

bool IsPlainInteger(const std::string& text);

// A decimal integer field of a picture line; raises EConvertError for any other text.
int32_t ReadIntegerField(std::string& line);
// A grid row taken as a plain integer (no expression); a refused cell raises.
int32_t TakeIntegerRow(const TStringGrid& elements, const TStringGrid& properties, int row,
                       int elementRow);

// Hatch patterns 1 to 6: HatchStyle of the process shapes.
// Draws the shape again with the hatch of the pattern in the pen colour, its tiles starting at
// origin, when the pattern is 1 to 6; the brush style is solid afterwards in every case.
void DrawHatchOverlay(TCanvas& canvas, int32_t pattern, TPoint origin,
                      const std::function<void()>& drawShape);

// The box of the points, grown from (start, start, 0, 0): left and top only fall, right and
// bottom only rise.
TRect PointBox(std::span<const TPoint> points, int start);

// A colour property's number as a canvas colour: system colours (the top bit set, the index in
// the low byte) by a fixed table of the classic 3-D look, others as 0x00BBGGRR.
TColor ElementColor(int32_t number);

}  // namespace velix::anx
