/*
 * Drives the operator elements' property grid and picture line from tables of TField entries. Each
 * entry points at one member of the element, and its kind decides how that member is shown as grid
 * text, taken back from a cell with checks, and written to or read from the tab-separated picture
 * line. The base TGraph rows and fields always come first. The table rows follow from grid row 7
 * on, in table order, and write and read must use the same field order so that a line reads back
 * into the same members.
 */
#include "animation/elements/operator/OperatorFields.h"

#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"

namespace velix::anx {

std::string FieldText(const TField& f) {
  switch (f.Kind) {
    case TFieldKind::Text:
    case TFieldKind::IntOrExpr:
    // The variant's pointer type must match the kind; otherwise std::get throws
    // std::bad_variant_access.
    case TFieldKind::RealOrExpr: return *std::get<std::string*>(f.Ptr);
    case TFieldKind::Integer: return std::to_string(*std::get<int32_t*>(f.Ptr));
    case TFieldKind::Real: return FloatToStrCfg(*std::get<long double*>(f.Ptr));
    case TFieldKind::Flag: return *std::get<bool*>(f.Ptr) ? "1" : "0";
  }
  return {};
}

void InitOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      bool withDefaults, std::span<const TGridRow> rows, bool output) {
  // The qualified call runs the base version rather than any override, so an element override that
  // calls this function does not call itself again.
  g.TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Rows 0 to 6 belong to the base; for example, three table rows give RowCount 10 and fill rows 7
  // to 9.
  properties.RowCount = 7 + static_cast<int>(rows.size());
  if (output) properties.SetCell(0, 3, "Output");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = 7 + static_cast<int>(k);
    properties.SetCell(0, r, rows[k].Label);
    if (withDefaults) properties.SetCell(1, r, rows[k].Default);
  }
}

void ShowOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      std::span<const TGridRow> rows, const std::string* output) {
  g.TGraph::ShowProperties(elements, properties, elementRow);
  // A null output leaves row 3 as the base take-over showed it.
  if (output != nullptr) properties.SetCell(1, 3, *output);
  for (std::size_t k = 0; k < rows.size(); ++k)
    properties.SetCell(1, 7 + static_cast<int>(k), FieldText(rows[k].Field));
}

void TakeOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      std::span<const TGridRow> rows, std::string* output) {
  g.TGraph::TakeProperties(elements, properties, elementRow);
  // The output text is stored upper-cased.
  if (output != nullptr) *output = UpperCaseText(properties.Cell(1, 3));
  TakeFieldRows(elements, properties, elementRow, rows);
}

void TakeFieldRows(TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TGridRow> rows) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = 7 + static_cast<int>(k);
    const TField& f = rows[k].Field;
    const std::string cell = properties.Cell(1, r);
    switch (f.Kind) {
      case TFieldKind::Text: *std::get<std::string*>(f.Ptr) = cell; break;
      case TFieldKind::IntOrExpr:
        CheckIntegerProperty(cell, elements, properties, *std::get<std::string*>(f.Ptr), true, r,
                             elementRow);
        break;
      case TFieldKind::RealOrExpr:
        CheckFloatProperty(cell, elements, properties, *std::get<std::string*>(f.Ptr), r,
                           elementRow);
        break;
      case TFieldKind::Integer:
        *std::get<int32_t*>(f.Ptr) = TakeIntegerRow(elements, properties, r, elementRow);
        break;
      case TFieldKind::Real: {
        // a plain number only: an expression fails the take-over
        std::string checked;
        CheckFloatProperty(cell, elements, properties, checked, r, elementRow);
        // When the cell still shows the member's value, the member is left as it is instead of
        // being replaced by a number parsed back from the shown text.
        if (StillShowsReal(cell, *std::get<long double*>(f.Ptr))) break;
        long double v = 0;
        // On a parse failure, the error record gets the element row, the grid row and the message,
        // and EConvertError ends the take-over. Rows before this one are already assigned; rows
        // after it are not.
        if (!TryParseFloat(checked, v)) {
          PropertyErrors() = {elementRow, r, "'" + cell + "' ist kein gültiger Gleitkommawert"};
          throw EConvertError(PropertyErrors().PropertyErrorText);
        }
        *std::get<long double*>(f.Ptr) = v;
        break;
      }
      case TFieldKind::Flag:
        *std::get<bool*>(f.Ptr) = TakeIntegerRow(elements, properties, r, elementRow) != 0;
        break;
    }
  }
}

void WriteOperatorLine(TGraph& g, std::string& line, std::span<const TField> fields) {
  g.TGraph::WriteLine(line);
  for (const TField& f : fields)
    line += '\t' + (f.Kind == TFieldKind::Real ? FloatToStrCfgExact(*std::get<long double*>(f.Ptr)) : FieldText(f));
}

void ReadOperatorLine(TGraph& g, std::string& line, std::span<const TField> fields) {
  g.TGraph::ReadLine(line);
  for (const TField& f : fields) {
    // Example: a field with Gate 5 is read only when the format number is 6 or more; on an older
    // line its member keeps its current value and no text is taken for it.
    if (f.Gate != 0 && PictureFormatNumber() <= f.Gate) continue;
    switch (f.Kind) {
      case TFieldKind::Text:
      case TFieldKind::IntOrExpr:
      case TFieldKind::RealOrExpr: *std::get<std::string*>(f.Ptr) = NextTabField(line); break;
      case TFieldKind::Integer: *std::get<int32_t*>(f.Ptr) = ReadIntegerField(line); break;
      case TFieldKind::Real: *std::get<long double*>(f.Ptr) = ParseFloat(NextTabField(line)); break;
      case TFieldKind::Flag: *std::get<bool*>(f.Ptr) = ReadIntegerField(line) != 0; break;
    }
  }
}

}  // namespace velix::anx
