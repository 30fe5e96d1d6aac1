/*
 * Fills a TFormulaCode from a translation by copying its token bytes and decoding them into steps,
 * or empties it and records an error code.
 */
#include "foundation/FormulaCode.h"

#include <algorithm>

namespace velix {

const TFormulaDialect& FoundationFormulaDialect() {
  static const TFormulaDialect dialect;
  return dialect;
}

bool TFormulaCode::SetTokens(std::string_view tokens, const TFormulaDialect& dialect) {
  // This is set before the checks, so a code that fails here still reports this dialect.
  Rules = &dialect;
  if (tokens.empty()) {
    SetFailed(formula_error::Syntax);
    return false;
  }
  if (tokens.size() > Capacity) {
    SetFailed(formula_error::TooLong);
    return false;
  }
  std::copy(tokens.begin(), tokens.end(), Data.begin());
  Length = static_cast<uint8_t>(tokens.size());
  Program = BuildFormulaProgram(tokens, dialect.VariableIndexBytes);
  Status = formula_error::Ok;
  return true;
}

void TFormulaCode::SetFailed(int32_t error) {
  Length = 0;
  Program.clear();
  // Passing Ok still records 401, so an emptied code never counts as compiled.
  Status = error == formula_error::Ok ? formula_error::Syntax : error;
}

}  // namespace velix
