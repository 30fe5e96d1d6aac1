/*
 * Implements the label, which copies input 1 to output 1, and the multiplexer/demultiplexer pair.
 * The multiplexer declares no Simulate; each demultiplexer reads the multiplexer's inputs
 * directly. So the checks at run start ensure that only demultiplexers read a multiplexer and that
 * each demultiplexer's width matches the multiplexer it reads.
 */
#include "blocks/static_logic/Routing.h"

#include <algorithm>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/static_logic/DataSupport.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// Example: a last wired pin of 0 or 1 gives 2, and one of 7 gives 7.
int MinimumMuxWidth(int32_t lastWiredPin) { return std::max<int>(TMux::kMinWidth, lastWiredPin); }

// ---- label -----------------------------------------------------------------------------------

TVeLabel::TVeLabel(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "LABEL", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 34, passive, parentIndex) {}

void TVeLabel::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TVeLabel::Simulate(long double, long double) { Outputs[1] = GetInputValue(1, 0); }

// ---- multiplexer -------------------------------------------------------------------------------

TMux::TMux(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "MUX", kTypeId, 2, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TMux::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

bool TMux::CanSimulate() {
  auto& list = Owner()->BlockList;
  // Every block in the owner's list is scanned, passive ones included. Demultiplexers of any width
  // are skipped here, because TDemux::CanSimulate checks the width.
  for (int32_t j = 0; j < list.Count(); ++j) {
    const model::TBlock* b = list.Get(j);
    if (b->TypeId == TDemux::kTypeId) continue;
    // Each block's inputs are scanned only up to kMaxPins, even when NumInputs is larger.
    for (int i = 1; i <= b->NumInputs && i <= model::kMaxPins; ++i)
      if (b->Inputs[i].Source == this) return RefuseWithNameBefore(*this, 1480, 1116);
  }
  return true;
}

// ---- demultiplexer -----------------------------------------------------------------------------

TDemux::TDemux(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "DEMUX", kTypeId, 1, 2, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TDemux::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

bool TDemux::CanSimulate() {
  const model::TBlock* m = Inputs[1].Source;
  // Refused when there is no source, when the source is passive or is not a multiplexer, or when
  // its input count differs from this block's output count.
  if (m == nullptr || m->Passive || m->TypeId != TMux::kTypeId || m->NumInputs != NumOutputs)
    return RefuseWithNameBefore(*this, 1481, 1116);
  return true;
}

void TDemux::Simulate(long double, long double) {
  const model::TBlock* m = Inputs[1].Source;
  if (m == nullptr) return;
  // Output i takes multiplexer input i. With no source the outputs keep their previous values.
  for (int i = 1; i <= NumOutputs && i <= model::kMaxPins; ++i) Outputs[i] = m->GetInputValue(i, 0);
}

}  // namespace velix::blocks
