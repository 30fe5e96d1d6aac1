/*
 * Implements blocks that address another block's exported parameter by block name, type id,
 * parameter name and parent. The value block outputs that parameter, and the modifier overwrites
 * it from input 1 while input 2 enables it. CanSimulate looks the target up and stores the list
 * index and parameter index, which Target and Simulate then use. The record adds the target's
 * names, kind, type id and the flag that lets a run start without a target.
 */
#include "blocks/static_logic/ParameterBlocks.h"

#include <cmath>
#include <limits>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/DataSupport.h"
#include "foundation/RtfPieces.h"
#include "model/ExportPar.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// NaN is refused and leaves value unchanged. Any other value is clamped to the int32 range before
// rounding, so 1e12 gives 2147483647 and minus infinity gives the int32 minimum.
bool IntegerParameterValue(long double x, int32_t& value) {
  if (std::isnan(x)) return false;
  constexpr long double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  value = static_cast<int32_t>(rtl::Round(x < lo ? lo : x > hi ? hi : x));
  return true;
}

TParameterBlock::TParameterBlock(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, int outputs,
                                 bool passive, int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, inputs, outputs, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TParameterBlock::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TParameterBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(TargetName);
  file.WriteLn(TargetTypeName);
  file.WriteLn(TargetParName);
  file.WriteLn(TargetParKind);
  file.WriteLn(TargetTypeId);
  file.WriteLn(RunWithInvalid ? 1 : 0);
}

// Fields are read in the order WriteToFile writes them.
void TParameterBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  TargetName = file.ReadLn();
  TargetTypeName = file.ReadLn();
  TargetParName = file.ReadLn();
  TargetParKind = file.ReadLn();
  // id and flag start from the current field values, which are what get stored back if the integer
  // reads do not overwrite them.
  int id = TargetTypeId, flag = RunWithInvalid ? 1 : 0;
  file.ReadLn(id);
  file.ReadLn(flag);
  TargetTypeId = id;
  RunWithInvalid = flag != 0;
}

void TParameterBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  // The names are the user's: a backslash or a brace in them must not be read as RTF syntax.
  WriteDocText(file, "Blockname\\~=\\~" + RtfEscape(TargetName));
  WriteDocText(file, "   Blocktyp\\~=\\~" + RtfEscape(TargetTypeName));
  WriteDocText(file, "   Parameter\\~=\\~" + RtfEscape(TargetParName));
}

// Only blocks with the same ParentIndex are matched. The result is -1 when nothing matches, and
// TargetParIndex is set only on a match.
int32_t TParameterBlock::FindTargetBlock() {
  int32_t result = -1;
  auto& list = Owner()->BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* b = list.Get(i);
    const int32_t count = b->GetExportParCount();
    for (int32_t j = 1; j <= count; ++j) {
      // Each parameter description is owned here and freed at the end of its iteration.
      const std::unique_ptr<model::TExportPar> par = b->GetExportPar(j);
      if (par->BlockName == TargetName && par->TypeId == TargetTypeId && par->ParamName == TargetParName &&
          b->ParentIndex == ParentIndex) {
        result = i;
        TargetParIndex = j;
        break;
      }
    }
  }
  return result;
}

// Must run before Simulate, since it sets the TargetIndex that Target reads. With RunWithInvalid
// the run starts without a target; Target then gives nullptr, so the value block outputs 0 and the
// modifier does nothing.
bool TParameterBlock::CanSimulate() {
  TargetIndex = FindTargetBlock();
  if (TargetIndex >= 0 || RunWithInvalid) return true;
  return RefuseWithNameAfter(*this, 1592, 1002);
}

// The stored index is checked against the current list, so an index past the list's end gives
// nullptr instead of an out-of-range access.
model::TBlock* TParameterBlock::Target() const {
  auto& list = Owner()->BlockList;
  if (TargetIndex < 0 || TargetIndex >= list.Count()) return nullptr;
  return list.Get(TargetIndex);
}

// ---- parameter value ---------------------------------------------------------------------------

TParVal::TParVal(TMainForm* owner, bool passive, int32_t parentIndex)
    : TParameterBlock(owner, "PARVAL", kTypeId, 0, 1, passive, parentIndex) {}

void TParVal::Simulate(long double, long double) {
  model::TBlock* target = Target();
  if (target == nullptr) {
    Outputs[1] = 0;
    return;
  }
  const std::unique_ptr<model::TExportPar> par = target->GetExportPar(TargetParIndex);
  if (par->Kind == 'F') Outputs[1] = par->FloatValue;
  if (par->Kind == 'I') Outputs[1] = par->IntValue;
}

// ---- parameter modifier ------------------------------------------------------------------------

TParMod::TParMod(TMainForm* owner, bool passive, int32_t parentIndex)
    : TParameterBlock(owner, "PARMOD", kTypeId, 2, 0, passive, parentIndex) {}

void TParMod::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  // Pin labels are drawn only when the full block, not just the header, is painted.
  if (!headerOnly) DrawInputPinLabels(canvas, "DS", 0);
}

void TParMod::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                      int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "DS", offsetX, offsetY, scale);
}

void TParMod::Simulate(long double, long double) {
  // An unwired enable input reads as the high level. Only a value below the threshold disables, so
  // with threshold 2.5 an enable of exactly 2.5 still writes.
  const long double e = GetInputValue(2, Owner()->LogicHigh);
  model::TBlock* target = Target();
  if (e < Owner()->LogicThreshold || target == nullptr) return;
  // The parameter is fetched whole, changed, and written back through SetExportPar.
  std::unique_ptr<model::TExportPar> par = target->GetExportPar(TargetParIndex);
  const long double x = GetInputValue(1, 0);
  if (par->Kind == 'F') par->FloatValue = x;
  // A NaN input leaves the integer value as it was, but the parameter is still written back.
  if (par->Kind == 'I') IntegerParameterValue(x, par->IntValue);
  // The target recomputes what depends on the parameter, or clamps its state, only while the
  // flag says that the change comes during a run.
  target->ParModActive = true;
  // The flag is cleared on both the normal and the exception path, so the target never keeps
  // ParModActive set after this call.
  try {
    target->SetExportPar(TargetParIndex, *par);
  } catch (...) {
    target->ParModActive = false;
    throw;
  }
  target->ParModActive = false;
}

}  // namespace velix::blocks
