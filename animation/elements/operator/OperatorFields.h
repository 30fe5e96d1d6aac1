#pragma once
// The property rows and picture-line fields of the operator elements, described once as
// tables: each field names its kind (how the grid takes it over and how the line writes and
// reads it) and the format number after which a picture line carries it.
#include "animation/Graph.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace velix::anx {

enum class TFieldKind : uint8_t {
  Text,        // taken as typed, written as it stands
  IntOrExpr,   // integer or expression, stored upper-cased
  RealOrExpr,  // real or expression, stored upper-cased
  Integer,     // a 32-bit integer field, written in decimal
  Real,        // an extended field: grid through FloatToStrCfg, line through FloatToStrCfgExact,
               // both read by ParseFloat
  Flag,        // a byte flag, written "0" or "1"
};

struct TField {
  TFieldKind Kind;
  std::variant<std::string*, int32_t*, long double*, bool*> Ptr;
  int Gate = 0;  // read from a picture line only when the format number is above it
};

struct TGridRow {
  const char* Label;
  const char* Default;
  TField Field;
};

// The element's grid: base rows (row 3 labelled "Output" when `output` is given), then the
// rows from 7 on. Row 3 of such an element is its output number: integer only, kept as the
// line type as well.
void InitOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      bool withDefaults, std::span<const TGridRow> rows, bool output);
void ShowOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      std::span<const TGridRow> rows, const std::string* output);
// The base take-over, the output number from row 3 when given, then each row by its kind; the
// first refused cell raises and ends the take-over.
void TakeOperatorRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                      std::span<const TGridRow> rows, std::string* output);

// Only the rows from 7 on, each by its kind.
void TakeFieldRows(TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TGridRow> rows);

void WriteOperatorLine(TGraph& g, std::string& line, std::span<const TField> fields);
// The base fields, then each field whose gate the picture's format number passes.
void ReadOperatorLine(TGraph& g, std::string& line, std::span<const TField> fields);

// The field's text as the grid shows it.
std::string FieldText(const TField& f);

}  // namespace velix::anx
