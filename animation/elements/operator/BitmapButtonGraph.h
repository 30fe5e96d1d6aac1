#pragma once
// The bitmap button: a selector of one to ten states, each drawn by its own bitmap and giving
// its own output value; every click advances to the next state, after the last back to the
// first.
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"

#include <array>
#include <vector>

namespace velix::anx {

class TBMPButtonGraph : public TControlGraph {
 public:
  static constexpr int kMaxStates = 10;

  TBMPButtonGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  std::string DocText() override;

  std::string X = "40", Y = "50", W = "80", H = "25";
  std::string Output = "1";
  std::string Values = "0.0#5.0";
  int32_t BMPCount = 2;
  int32_t State = 1;  // 1-based; not saved
  std::array<std::string, kMaxStates> BMP;
  // One loaded name for all states, so a change of state reloads during a run.
  TBitmapSlot Slot;
  int32_t Transparent = 0;
  int32_t SimEnabled = 1;

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

}  // namespace velix::anx
