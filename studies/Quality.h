#pragma once
// The goal-index block (type 451): it receives the signal whose value at the end of a run is
// the goal index Q the parameter optimisation minimises. The value is kept in output slot 1,
// which is no pin: the block has no outputs.
#include "model/Block.h"

namespace velix::studies {

class TQuality : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 451;
  TQuality(TMainForm* owner, int32_t parentIndex, bool passive);

  // "Güteindex": only the block name can be edited (the window layer registers the dialog).
  void GetParameter() override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::studies
