/*
 * Holds pieces that several blocks share. TBandBlock stores, documents and exports an output band
 * yMin..yMax, copying it at each run start and putting it back after an exported run.
 * EvaluateOrAsk runs compiled formula code and, on failure, zeroes the result and lets the user's
 * answer set the run's abort request. Checked and CheckRecordCount turn a number out of range into
 * a run fault or a record error.
 */
#include "blocks/static_logic/StaticSupport.h"

#include <cmath>
#include <stdexcept>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/DataSupport.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TBandBlock::TBandBlock(TMainForm* owner, const char* typeName, int32_t typeId, int x, int y,
                       bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TBandBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // One line holding yMin, yMax and the export flag as 1 or 0, read back in that order by
  // ReadFromFile.
  WriteRealItem(file, yMin);
  WriteRealItem(file, yMax);
  file.WriteLn(static_cast<int>(Exported));
}

void TBandBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(yMin);
  file.Read(yMax);
  // Older records end after yMax; the flag then keeps its value.
  int flag = 0;
  if (ReadOptionalInt(file, flag)) Exported = flag != 0;
  file.ReadLn();
}

void TBandBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "ymin\\~=\\~", yMin);
  WriteDocReal(file, "  ymax\\~=\\~", yMax);
}

void TBandBlock::InitSimulation() {
  // The copy is taken before the base initialisation, so it holds the values as they stood before
  // the run.
  savedMin_ = yMin;
  savedMax_ = yMax;
  TBlock::InitSimulation();
}

void TBandBlock::AfterSimulation() {
  // The base runs first; only an exported block gets its band back, which drops changes made
  // through SetExportPar during the run.
  TBlock::AfterSimulation();
  if (!Exported) return;
  yMin = savedMin_;
  yMax = savedMax_;
}

std::unique_ptr<model::TExportPar> TBandBlock::GetExportPar(int i) {
  // Index 1 is yMin and index 2 is yMax, each limited to ±1e30; any other index gives a bare
  // entry.
  if (i == 1) return RealExportPar(*this, 1, "yMin", -1e30L, 1e30L, yMin);
  if (i == 2) return RealExportPar(*this, 2, "yMax", -1e30L, 1e30L, yMax);
  return BareExportPar(*this, i);
}

void TBandBlock::SetExportPar(int i, const model::TExportPar& par) {
  if (i == 1) yMin = ExportValue(par);
  if (i == 2) yMax = ExportValue(par);
}

bool EvaluateOrAsk(model::TBlock& block, const TFormulaCode& code,
                   std::span<const long double> values, long double& result) {
  const int32_t error = EvaluateFormulaCode(code, values, result);
  // The error code is recorded on every evaluation, including a successful one with code 0.
  SetFormulaErrorState(error);
  if (error == 0) return true;
  // The result is zeroed so the caller still has a defined value when it goes on after a failure.
  result = 0;
  TMainForm* f = block.Owner();
  const TBoxText text = block.BlockName + ": " + NumberedText(FormulaErrorStringId(error)) +
                           "\n\r" + NumberedText(1470);
  f->AbortRequested =
      f->MessageBox(text, NumberedText(kFormulaErrorCaptionId), MB_YESNO | MB_ICONQUESTION) == IDYES;
  return false;
}

long double Checked(long double value) {
  // Both NaN and ±infinity throw.
  if (!std::isfinite(value)) throw std::runtime_error("Gleitkommaüberlauf");
  return value;
}

void CheckRecordCount(const model::TBlock& block, const char* what, long long value, int lo, int hi) {
  // Both bounds are inclusive. With lo = 1 and hi = 50, the values 0 and 51 throw, and the message
  // shows the value and the range.
  if (value >= lo && value <= hi) return;
  throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " " +
                            std::to_string(value) + " außerhalb von " + std::to_string(lo) + ".." +
                            std::to_string(hi));
}

}  // namespace velix::blocks
