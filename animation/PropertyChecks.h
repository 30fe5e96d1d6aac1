#pragma once
// Validation of property texts typed into the designer, with the error state the designer
// reads to show the message once and select the refused cell.
#include "animation/StringGrid.h"

#include <string>
#include <string_view>

namespace velix::anx {

struct TPropertyErrorState {
  int ErrorElementRow = -1;  // -1: no refused value pending
  int ErrorPropertyRow = 0;
  std::string PropertyErrorText;
};
TPropertyErrorState& PropertyErrors();

// An integer, or with `allowExpressions` a compilable expression. `result` receives the text
// upper-cased when it is accepted and keeps its value when not. A refused text sets the error
// state and raises EConvertError.
void CheckIntegerProperty(std::string_view cell, const TStringGrid& elements,
                          const TStringGrid& properties, std::string& result,
                          bool allowExpressions, int propertyRow, int elementRow);
// A real number or a compilable expression; otherwise as CheckIntegerProperty.
void CheckFloatProperty(std::string_view cell, const TStringGrid& elements,
                        const TStringGrid& properties, std::string& result, int propertyRow,
                        int elementRow);
// Whether a real row the grid filled with FloatToStrCfg(value) still holds that text. The text
// is rounded to the settings' digits: taking it back unchanged would replace the exact value.
bool StillShowsReal(std::string_view cell, long double value);
// A plain real row (no expression) that shows `value`: `value` itself while the cell still shows
// it, else the cell must pass the real check and then read as a number; the first failure raises.
long double TakePlainRealRow(const TStringGrid& elements, const TStringGrid& properties, int row,
                             int elementRow, long double value);
// A value typed into an edit field of the designer (no grid rows). `focusEdit` is called
// before the raise so the designer can put the focus back.
void CheckExpressionEdit(std::string_view text, std::string& result, void (*focusEdit)(void*),
                         void* context);

}  // namespace velix::anx
