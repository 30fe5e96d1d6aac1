#pragma once
// The bitmap button: a selector of one to ten states, each drawn by its own bitmap and giving
// its own output value; every click advances to the next state, after the last back to the
// first.
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/RectElement.h"
#include "animation/elements/operator/OperatorRules.h"

#include <array>
#include <vector>

namespace velix::anx {

class TBMPButtonGraph : public TRectElement<TControlGraph> {
 public:
  static constexpr int kMaxStates = 10;

  TBMPButtonGraph(TPicture& window, TVariableValues& vars);
  void ReadLine(std::string& line) override;
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  std::string DocText() override;
  // The bitmaps of the states a click reaches, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string Output = "1";
  std::string Values = "0.0#5.0";
  int32_t BMPCount = 2;
  int32_t State = 1;  // 1-based; not saved
  std::array<std::string, kMaxStates> BMP;
  // One loaded name for all states, so a change of state reloads during a run.
  TBitmapSlot Slot;
  int32_t Transparent = 0;
  int32_t SimEnabled = 1;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
  std::string* OutputField() override { return &Output; }
};

}  // namespace velix::anx
