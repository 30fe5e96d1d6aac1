#pragma once
// Property rows of mixed kinds (integer or expression, real or expression, plain integer, plain
// text) from grid row 7 on, in the same order as the element's fields on its picture line.
#include "animation/Graph.h"

#include <cstdint>
#include <span>
#include <string>

namespace velix::anx {

enum class TRowKind {
  IntegerOrExpression,  // checked, stored upper-cased
  RealOrExpression,     // checked, stored upper-cased
  Integer,              // a plain decimal integer (no expression)
  Text,                 // taken as typed
};

struct TTypedRow {
  const char* Label;
  TRowKind Kind;
  std::string* Text;  // the field of the text kinds
  int32_t* Number;    // the field of the integer kind
  const char* Default;
  int Gate = 0;  // read from a picture line only when the format number is above it; 0: always
};

// Sets the grid to rowCount rows with the base rows, labels rows 7 on and with the defaults
// flag writes their grid defaults.
void InitTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   bool withDefaults, int rowCount, std::span<const TTypedRow> rows);
void ShowTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TTypedRow> rows);
// Base rows, then each row in order; the first refused cell raises and ends the take-over,
// the rows before it staying taken.
void TakeTypedRows(TGraph& g, TStringGrid& elements, TStringGrid& properties, int elementRow,
                   std::span<const TTypedRow> rows);
// The base line, then a TAB and each field (integers in decimal).
void WriteTypedRows(TGraph& g, std::string& line, std::span<const TTypedRow> rows);
// The base fields, then each field whose gate the picture's format number passes; an integer
// field that holds no integer raises EConvertError.
void ReadTypedRows(TGraph& g, std::string& line, std::span<const TTypedRow> rows);

}  // namespace velix::anx
