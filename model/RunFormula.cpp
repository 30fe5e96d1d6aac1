/*
 * Compiles a run formula with TranslateFormula. On a nonzero error code it builds one message from
 * the block name, the resource text for that code, and the label followed by the formula. It shows
 * that message through the block's owner.
 */
#include "model/RunFormula.h"

#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/StringLibrary.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::model {

bool CompileRunFormula(TBlock& block, std::string_view label, std::string_view formula, TFormulaCode& code,
                       std::span<const std::string> names, uint8_t nameLen) {
  const int32_t error = TranslateFormula(formula, code, names, nameLen);
  if (error == 0) return true;
  const std::string text = block.BlockName + ": " + LoadResString(FormulaErrorStringId(error)) + "\n" +
                           std::string(label) + std::string(formula);
  block.Owner()->MessageBox(text, LoadResString(kFormulaErrorCaptionId), MB_OK | MB_ICONSTOP);
  return false;
}

}  // namespace velix::model
