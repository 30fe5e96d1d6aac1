#pragma once
// What the process elements share beyond the element base: integer fields of element lines,
// property rows, positions moved by a drag, and the pen of a line type.
#include "animation/Graph.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velix::anx {

// The next field of an element line as a 32-bit integer; raises EConvertError (the integer
// conversion's message) when it is none.
int32_t ReadIntField(std::string& line);
// Appends TAB and each field.
void AppendFields(std::string& line, const std::vector<std::string>& fields);

// Rows from 7 on: label and, with `withDefaults`, the designer's default.
struct TPropertyRow {
  const char* Label;
  const char* Default;
};
void InitExtraRows(TStringGrid& properties, const std::vector<TPropertyRow>& rows,
                   bool withDefaults);
void ShowExtraRows(TStringGrid& properties, const std::vector<std::string>& values);

// Row checks used by TakeProperties; `row` is the property row.
void TakeExpressionRow(TGraph& g, TStringGrid& el, TStringGrid& pr, int row, int elementRow,
                       std::string& field);  // integer or expression
void TakeRealRow(TGraph& g, TStringGrid& el, TStringGrid& pr, int row, int elementRow,
                 std::string& field);  // real or expression
int32_t TakeIntegerRow(TStringGrid& el, TStringGrid& pr, int row, int elementRow);
// Validated as an integer or expression, then converted as a plain integer.
int32_t TakePlainIntegerRow(TStringGrid& el, TStringGrid& pr, int row, int elementRow);

bool AreIntegers(std::initializer_list<const std::string*> texts);

// Pen solid; width 1, or the style or width of the line type `type`.
void ApplyLineType(TCanvas& canvas, int type);

// Whether an animated element may step now: the picture runs, is not designed, and more than
// `delay` milliseconds passed since `last` (then `last` becomes now).
bool AnimationStepDue(const TPicture& picture, long double delay, uint32_t& last);
// A Delay rounded to whole milliseconds (halves to even). It is only compared with the elapsed
// time, so any size is kept: a negative one lets every repaint step, one beyond the tick range
// never steps. Only a value that is not a number raises (EElementError).
long double RoundedDelay(long double delay);

// Round(x) limited to 0..limit (a negative limit counts as 0), the real limited first, so that
// any finite value gives an empty to full share; a value that is not a number raises.
int32_t RoundedShare(long double x, int32_t limit);

// Rectangle with Left <= Right and Top <= Bottom.
TRect Normalized(TRect r);
// r grown by `by` on every side; raises EElementError where an edge leaves 32 bits.
TRect Grown(TRect r, int by);

}  // namespace velix::anx
