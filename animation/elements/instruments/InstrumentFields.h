#pragma once
// What the instrument elements share: their property grids show the tested value ("Input") in
// row 3, where other elements keep the line type; the line type stays in the element and its
// line but is not offered. Their properties are evaluated by CheckedValue: a value that cannot be
// evaluated ends the drawing and empties the bounds instead of reading as 0.
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/process/ProcessFields.h"

#include <functional>
#include <string>
#include <vector>

namespace velix::anx {

// Base rows 1-6 with row 3 relabelled "Input", then `rows` from 7 on. With `withDefaults` row 3
// shows "1" and row 2 `fillDefault` when given.
void InitInstrumentRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                        bool withDefaults, const std::vector<TPropertyRow>& rows,
                        const char* fillDefault = nullptr);
// Base rows 1, 2, 4-6 shown as the base does, row 3 the input, rows from 7 on `values`.
void ShowInstrumentRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                        const std::string& input, const std::vector<std::string>& values);
// The comment and rows 1, 2, 4, 5, 6, then 3 into `input`; the first refused cell raises and
// ends the take-over, the rows before it stay taken. The caller takes the rows from 7 on.
void TakeInstrumentBaseRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                            std::string& input);

// Selection, bounds and moving of an element placed by its x and y texts: `box` gives the
// element's rectangle and raises when a value cannot be evaluated.
void DrawBoxSelection(TGraph& g, TCanvas& canvas, const std::function<TRect()>& box);
TRect KeepBounds(TGraph& g, const std::function<TRect()>& box);  // (-1, -1, 0, 0) on failure
void MoveByBounds(TGraph& g, std::string& x, std::string& y, const TRect& r);

// The rectangle from (nint(x), nint(y - h)) to (nint(x + w), nint(y)).
TRect ValueBox(long double x, long double y, long double w, long double h);
// The same rectangle of the element's x, y, w and h texts; raises when one cannot be evaluated.
TRect ElementBox(const TGraph& g, const std::string& x, const std::string& y, const std::string& w,
                 const std::string& h);

}  // namespace velix::anx
