/*
 * Implements the goal-index block: its dialog edits only the block name, and each simulation step
 * copies input 1 into output slot 1, which holds Q.
 */
#include "studies/Quality.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "shell/MainForm.h"

namespace velix::studies {

TQuality::TQuality(TMainForm* owner, int32_t parentIndex, bool passive)
    : TBlock(owner, "QUALITY", kTypeId, 1, 0, owner->GridPitchX, owner->GridPitchY, 72, 52,
             passive, parentIndex) {}

void TQuality::GetParameter() {
  blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TQuality::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  Outputs[1] = GetInputValue(1, 0);
}

}  // namespace velix::studies
