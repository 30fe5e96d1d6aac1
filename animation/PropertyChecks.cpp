/*
 * Validates property-grid cells and expression edits: the text is uppercased and accepted as a
 * number or, where allowed, as an expression that compiles. Before deciding, each check writes its
 * German error text into the shared PropertyErrors state and resets its element row to -1. Every
 * refusal throws EConvertError carrying that text, and the grid checks also record the failing
 * property and element rows.
 */
#include "animation/PropertyChecks.h"

#include "animation/Variables.h"
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"

#include <utility>

namespace velix::anx {

namespace {

std::string Prefix(const TStringGrid& elements, const TStringGrid& properties, int propertyRow,
                   int elementRow) {
  // The element's name is column 0 of its row in the element grid, and the property's name is
  // column 0 of its row in the property grid.
  return "Element-Zeile " + std::to_string(elementRow) + " (" + elements.Cell(0, elementRow) +
         "), Eigenschaft " + properties.Cell(0, propertyRow) + ":\n\r";
}

[[noreturn]] void Refuse(int propertyRow, int elementRow) {
  PropertyErrors().ErrorElementRow = elementRow;
  PropertyErrors().ErrorPropertyRow = propertyRow;
  throw EConvertError(PropertyErrors().PropertyErrorText);
}

}  // namespace

TPropertyErrorState& PropertyErrors() {
  static TPropertyErrorState state;
  return state;
}

void CheckIntegerProperty(std::string_view cell, const TStringGrid& elements,
                          const TStringGrid& properties, std::string& result,
                          bool allowExpressions, int propertyRow, int elementRow) {
  // The field receives the text only once it is accepted: many elements pass their own field,
  // and a refused value must leave the last accepted one in place for the grid to show again.
  std::string text = UpperCaseText(cell);
  const std::string prefix = Prefix(elements, properties, propertyRow, elementRow);
  TPropertyErrorState& state = PropertyErrors();
  // -1 marks that nothing has been refused yet; only Refuse sets the rows.
  state.ErrorElementRow = -1;
  state.PropertyErrorText = prefix + "Fehlerhafter Integer-Parameter (" + std::string(cell) + ")";
  int32_t value = 0;
  bool accepted = TryParseInt32(text, value);
  // The expression message replaces the integer message only when expressions are allowed, so a
  // plain-integer property still reports the integer error.
  if (!accepted && allowExpressions) {
    state.PropertyErrorText =
        prefix + "Ausdruck kann nicht interpretiert werden (" + std::string(cell) + ")";
    accepted = CompilesAsExpression(text);
  }
  if (!accepted) Refuse(propertyRow, elementRow);
  result = std::move(text);
}

void CheckFloatProperty(std::string_view cell, const TStringGrid& elements,
                        const TStringGrid& properties, std::string& result, int propertyRow,
                        int elementRow) {
  std::string text = UpperCaseText(cell);  // stored only when accepted, as above
  const std::string prefix = Prefix(elements, properties, propertyRow, elementRow);
  TPropertyErrorState& state = PropertyErrors();
  state.ErrorElementRow = -1;
  state.PropertyErrorText =
      prefix + "Fehlerhafter Fließkomma-Parameter ( " + std::string(cell) + ")";
  long double value = 0;
  // Unlike integer cells, a float cell always falls back to an expression.
  if (!TryParseFloat(text, value)) {
    state.PropertyErrorText =
        prefix + "Ausdruck kann nicht interpretiert werden (" + std::string(cell) + ")";
    if (!CompilesAsExpression(text)) Refuse(propertyRow, elementRow);
  }
  result = std::move(text);
}

bool StillShowsReal(std::string_view cell, long double value) { return cell == FloatToStrCfg(value); }

long double TakePlainRealRow(const TStringGrid& elements, const TStringGrid& properties, int row,
                             int elementRow, long double value) {
  const std::string& cell = properties.Cell(1, row);
  std::string checked;
  CheckFloatProperty(cell, elements, properties, checked, row, elementRow);
  // If the cell still reads exactly as FloatToStrCfg shows the current value, that value is
  // returned unchanged, so an untouched cell is not rounded through its shorter text; otherwise
  // the accepted text is parsed.
  return StillShowsReal(cell, value) ? value : ParseFloat(checked);
}

void CheckExpressionEdit(std::string_view text, std::string& result, void (*focusEdit)(void*),
                         void* context) {
  result = UpperCaseText(text);
  TPropertyErrorState& state = PropertyErrors();
  state.ErrorElementRow = -1;  // an edit belongs to no element row
  state.PropertyErrorText = "Fehlerhafter Fließkomma-Parameter!";
  long double value = 0;
  if (TryParseFloat(result, value)) return;
  state.PropertyErrorText = "Ausdruck kann nicht interpretiert werden!";
  if (CompilesAsExpression(result)) return;
  // The focus callback runs before the throw so the refused edit is active again; result already
  // holds the uppercased text even when refused.
  if (focusEdit != nullptr) focusEdit(context);
  throw EConvertError(state.PropertyErrorText);
}

}  // namespace velix::anx
