/*
 * Shared helpers of the display elements. The text-row functions run the TGraph base step first
 * and then handle the element's rows from grid row 7 on, in span order, for the property grid and
 * the TAB-separated picture line alike. Writing and reading must therefore use the same span. The
 * value helpers raise on a text that cannot be evaluated, so an element's catch ends its drawing.
 * The remaining helpers draw the hatch, box points and map colour numbers.
 */
#include "animation/elements/display/ShapeSupport.h"

#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "foundation/RunTimeErrors.h"

#include <algorithm>

namespace velix::anx {

void InitTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  bool withDefaults, int rowCount, std::span<const TTextRow> rows) {
  // The qualified call skips virtual dispatch, because the element's own override is the caller.
  g.TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = rowCount;
  // Only the label column of rows 7 on is cleared, so rows beyond the span stay unlabelled.
  for (int r = 7; r < rowCount; ++r) properties.SetCell(0, r, "");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = 7 + static_cast<int>(k);
    properties.SetCell(0, r, rows[k].Label);
    // Without the flag the value column is left as it is.
    if (withDefaults) properties.SetCell(1, r, rows[k].Default);
  }
}

void ShowTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  std::span<const TTextRow> rows) {
  g.TGraph::ShowProperties(elements, properties, elementRow);
  for (std::size_t k = 0; k < rows.size(); ++k)
    properties.SetCell(1, 7 + static_cast<int>(k), *rows[k].Field);
}

void TakeTextRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                  std::span<const TTextRow> rows) {
  g.TGraph::TakeProperties(elements, properties, elementRow);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = 7 + static_cast<int>(k);
    // With expressions allowed, a refused cell raises here, and the rows after it are not taken.
    CheckIntegerProperty(properties.Cell(1, r), elements, properties, *rows[k].Field, true, r,
                         elementRow);
  }
}

void WriteTextRows(TGraph& g, std::string& line, std::span<const TTextRow> rows) {
  g.TGraph::WriteLine(line);
  for (const TTextRow& row : rows) {
    // Every field is preceded by a TAB, so the line gets no trailing separator.
    line += '\t';
    line += *row.Field;
  }
}

void ReadTextRows(TGraph& g, std::string& line, std::span<const TTextRow> rows) {
  g.TGraph::ReadLine(line);
  for (const TTextRow& row : rows)
    if (row.Gate == 0 || PictureFormatNumber() > row.Gate) *row.Field = NextTabField(line);
}

long double CheckedValue(const TGraph& g, const std::string& text) {
  long double v = 0;
  if (!TryEvaluateExpression(text, *g.Vars, v))
    throw EElementError("Ausdruck kann nicht interpretiert werden (" + text + ")");
  return v;
}

long double CheckedSignalValue(const TGraph& g, const std::string& text) {
  // A plain integer names a signal; any other text is evaluated as an expression.
  return IsPlainInteger(text) ? g.SignalOrExpressionValue(text) : CheckedValue(g, text);
}

int32_t ReadIntegerField(std::string& line) {
  const std::string text = NextTabField(line);
  int32_t v = 0;
  if (!TryParseInt32(text, v)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  return v;
}

int32_t TakeIntegerRow(const TStringGrid& elements, const TStringGrid& properties, int row,
                       int elementRow) {
  std::string text;
  CheckIntegerProperty(properties.Cell(1, row), elements, properties, text, false, row,
                       elementRow);
  int32_t v = 0;
  // The text was already checked as an integer; if it still does not parse, v stays 0.
  TryParseInt32(text, v);
  return v;
}

// True only for texts that parse as a 32-bit integer, so an expression or "1.5" counts as not
// plain.
bool IsPlainInteger(const std::string& text) {
  int32_t v = 0;
  return TryParseInt32(text, v);
}


void DrawHatchOverlay(TCanvas& canvas, int32_t pattern, TPoint origin,
                      const std::function<void()>& drawShape) {
  TBrushStyle style{};
  if (HatchStyle(pattern, style)) {
    // The origin anchors the hatch tiles to the shape, so they do not shift with the canvas.
    canvas.BrushOrigin = origin;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Brush.Style = style;
    drawShape();
  }
  // Reset for every pattern, including 0 and values outside 1 to 6.
  canvas.Brush.Style = bsSolid;
}

TRect PointBox(std::span<const TPoint> points, int start) {
  // Start seeds left and top, while right and bottom start at 0. With start 10000 and points (5,
  // 7) and (20, 3) the box is {5, 3, 20, 7}. With no points it stays {start, start, 0, 0}.
  TRect r{start, start, 0, 0};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TColor ElementColor(int32_t number) {
  // A non-negative number keeps its low 24 bits. A negative one has its low byte looked up:
  // 0x80000005 gives 5, which maps to clWhite. Unknown indexes give clBtnFace.
  if (number >= 0) return static_cast<TColor>(number) & 0xFFFFFF;
  switch (number & 0xFF) {
    case 5: return clWhite;    // window
    case 8: return clBlack;    // window text
    case 15: return clBtnFace; // button face
    case 16: return clGray;    // button shadow
    case 18: return clBlack;   // button text
    case 20: return clWhite;   // button highlight
    default: return clBtnFace;
  }
}

}  // namespace velix::anx
