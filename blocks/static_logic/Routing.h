#pragma once
// Routing blocks: the label passes one signal under a name; the multiplexer bundles up to 50
// signals into one wire that only demultiplexers may read; the demultiplexer reads the
// multiplexer's inputs directly and puts them on its outputs.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TVeLabel : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 384;
  TVeLabel(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void GetParameter() override;
  void Simulate(long double time, long double stepSize) override;
};

class TMux : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 386;
  static constexpr int kMinWidth = 2, kMaxWidth = 50;
  TMux(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void GetParameter() override;
  // Refused (text 1480) when any block but a demultiplexer reads this block's output.
  bool CanSimulate() override;
};

class TDemux : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 387;
  TDemux(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void GetParameter() override;
  // Refused (text 1481) without an active multiplexer of this block's width at input 1.
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;
};

// The smallest width the width dialogs of the multiplexer and demultiplexer may offer: 2, or
// the highest wired pin, so no wired pin can be removed.
int MinimumMuxWidth(int32_t lastWiredPin);

}  // namespace velix::blocks
