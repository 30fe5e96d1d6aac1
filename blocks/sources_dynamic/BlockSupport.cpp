/*
 * Helpers that the dynamic blocks share. They read the optional trailing items of record lines and
 * write real items, build export descriptors and read them back, refuse unusable parameters with
 * an error box, check sample times against the step size, and read reals from the state file. Each
 * function stands alone and keeps no state; the ones that show a box go through the block's owner
 * form.
 */
#include "blocks/sources_dynamic/BlockSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/RtfPieces.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

void ReadOptionalFlag(rtl::TTextReader& file, bool& flag) {
  // The flag is cleared first, so a line that ends here, or an item that fails to read, leaves it
  // false.
  flag = false;
  if (file.SeekEoln()) return;
  int v = 0;
  if (file.Read(v)) flag = v != 0;
}

void ReadOptionalByte(rtl::TTextReader& file, uint8_t& value) {
  value = 0;
  if (file.SeekEoln()) return;
  int v = 0;
  // Only the low eight bits are kept: 300 is stored as 44.
  if (file.Read(v)) value = static_cast<uint8_t>(v & 0xFF);
}

// Unlike the optional readers, a failed read leaves the flag as it was.
void ReadFlag(rtl::TTextReader& file, bool& flag) {
  int v = 0;
  if (file.Read(v)) flag = v != 0;
}

void WriteRealItem(rtl::TTextWriter& file, long double v, bool last) {
  file.Write(v);
  if (!last) file.Write("   ");
}

std::unique_ptr<model::TExportPar> RealExportPar(const model::TBlock& block, int index,
                                                 std::string name, long double min,
                                                 long double max, long double value) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = block.BlockName;
  par->TypeId = block.TypeId;
  par->ParamIndex = index;
  par->Kind = 'F';
  par->ParamName = std::move(name);
  par->FloatMin = min;
  par->FloatMax = max;
  par->FloatValue = value;
  return par;
}

std::unique_ptr<model::TExportPar> IntExportPar(const model::TBlock& block, int index,
                                                std::string name, int32_t min, int32_t max,
                                                int32_t value) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = block.BlockName;
  par->TypeId = block.TypeId;
  par->ParamIndex = index;
  par->Kind = 'I';
  par->ParamName = std::move(name);
  par->IntMin = min;
  par->IntMax = max;
  par->IntValue = value;
  return par;
}

long double ExportValue(const model::TExportPar& par) {
  switch (par.Kind) {
    case 'I': return par.IntValue;
    case 'B': return par.SwitchValue;
    default: return par.FloatValue;
  }
}

void SetExportedAtLeast(long double& field, long double value, long double least) {
  // Equality is checked before the bound is applied. With least 0.001, a stored 0 handed back as 0
  // stays 0, while a new value of 0 becomes 0.001.
  if (value == field) return;
  field = value < least ? least : value;
}

bool RefuseParameter(const model::TBlock& block, const std::string& reason) {
  block.Owner()->MessageBox(block.BlockName + ": " + reason, NumberedText(1100),
                  MB_OK | MB_ICONSTOP);
  return false;
}

bool SampleTimeFits(const model::TBlock& block, long double sampleTime) {
  const long double r = sampleTime / block.Owner()->StepSize;
  // The rounded ratio must lie within 1e-15 of the exact ratio. With a step of 0.1, a sample time
  // of 0.35 gives r = 3.5, which is 0.5 away from 4, so the question is asked.
  if (std::fabs(r - std::trunc(r + 0.5L)) <= 1e-15L) return true;
  return block.Owner()->MessageBox(block.BlockName + ": " + NumberedText(1106), NumberedText(1001),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool SampleDue(long double tau, long double t, long double stepSize) {
  // Four units in the last place per summed step, with margin.
  const long double steps = stepSize != 0 ? std::fabs(tau / stepSize) + 1 : 1;
  // Example: tau near t = 1 with step 0.001 gives steps ≈ 1001, so rounding ≈ 1001 · 1.001 · 2
  // epsilon. When that is below 1e-15, the fixed floor rules.
  const long double rounding = steps * (std::fabs(t) + std::fabs(stepSize)) * 2 *
                               std::numeric_limits<long double>::epsilon();
  return tau > t || std::fabs(tau - t) < std::max(1e-15L, rounding);
}

long double IniReal(const model::TIniLookup& ini, const model::TBlock& block,
                    const std::string& key, long double deflt) {
  // The state file has one section per block, named "Block #" followed by the block's index.
  std::string text = ini("Block #" + std::to_string(block.GetIndex()), key);
  // A missing key falls back to the default's own text, which is then parsed like any stored
  // value.
  if (text.empty()) text = rtl::GeneralRealText(deflt);
  long double v = deflt;
  // Blanks around the value are part of the INI line, not of the number.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Text that is not a number gives the default, not a partly parsed value.
  if (!rtl::ParseReal(text, v)) return deflt;
  return v;
}

}  // namespace velix::blocks
