/*
 * Drives the property grid and the picture line for elements described by a table of TTypedRow
 * entries: the base element's own rows and fields come first, and table entry k maps to grid row 7
 * + k and to the k-th field after the base fields. Each function calls the TGraph version
 * explicitly, so the base part never dispatches back into the element's override.
 */
#include "animation/elements/display/TypedRows.h"

#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"

namespace velix::anx {

namespace {

std::string FieldText(const TTypedRow& row) {
  // Integer rows show the pointed-to number in decimal; the other kinds show their text.
  return row.Kind == TRowKind::Integer ? std::to_string(*row.Number) : *row.Text;
}

}  // namespace

void InitTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   bool withDefaults, int rowCount, std::span<const TTypedRow> rows) {
  g.TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = rowCount;
  // Column 0 of rows 7 to rowCount - 1 is cleared first, so labels left by another element type do
  // not stay; e.g. 18 entries with rowCount 25 fill every row from 7 to 24.
  for (int r = 7; r < rowCount; ++r) properties.SetCell(0, r, "");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = 7 + static_cast<int>(k);
    properties.SetCell(0, r, rows[k].Label);
    if (withDefaults) properties.SetCell(1, r, rows[k].Default);
  }
}

void ShowTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TTypedRow> rows) {
  g.TGraph::ShowProperties(elements, properties, elementRow);
  for (std::size_t k = 0; k < rows.size(); ++k)
    properties.SetCell(1, 7 + static_cast<int>(k), FieldText(rows[k]));
}

void TakeTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TTypedRow> rows) {
  g.TGraph::TakeProperties(elements, properties, elementRow);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TTypedRow& row = rows[k];
    const int r = 7 + static_cast<int>(k);
    const std::string cell = properties.Cell(1, r);
    switch (row.Kind) {
      case TRowKind::IntegerOrExpression:
        CheckIntegerProperty(cell, elements, properties, *row.Text, true, r, elementRow);
        break;
      case TRowKind::RealOrExpression:
        CheckFloatProperty(cell, elements, properties, *row.Text, r, elementRow);
        break;
      // Plain integer rows are converted and stored at once.
      case TRowKind::Integer:
        *row.Number = TakeIntegerRow(elements, properties, r, elementRow);
        break;
      case TRowKind::Text:
        *row.Text = cell;
        break;
    }
  }
}

void WriteTypedRows(TGraph& g, std::string& line, std::span<const TTypedRow> rows) {
  g.TGraph::WriteLine(line);
  for (const TTypedRow& row : rows) {
    line += '\t';
    line += FieldText(row);
  }
}

void ReadTypedRows(TGraph& g, std::string& line, std::span<const TTypedRow> rows) {
  g.TGraph::ReadLine(line);
  for (const TTypedRow& row : rows) {
    // A row with a gate is skipped for pictures whose format number is at most the gate, so its
    // field keeps its current value; e.g. gate 224 is read only from format 225 on.
    if (row.Gate != 0 && PictureFormatNumber() <= row.Gate) continue;
    if (row.Kind == TRowKind::Integer)
      *row.Number = ReadIntegerField(line);
    else
      *row.Text = NextTabField(line);
  }
}

}  // namespace velix::anx
