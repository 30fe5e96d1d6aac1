#pragma once
// The x-y plot: the trajectory of input 1 (x) against input 2 (y), thinned to one sample per
// 32000th of the end time and at most 32000 samples, with the previous run kept frozen on
// request. The window draws it.
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

inline constexpr int32_t kMaxTrajectorySamples = 32000;

class TXYPlot : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 370;
  TXYPlot(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string SourceNames[3];  // [1], [2]
  uint8_t ManualScale = 1;
  long double XMin = -1, XMax = 1, YMin = -1, YMax = 1;
  long double AutoXMin = -1, AutoXMax = 1, AutoYMin = -1, AutoYMax = 1;
  uint8_t Grid = 0, LineWidth = 1, Freeze = 0, FrozenValid = 0, Recorded = 0, Compressed = 0;
  bool NamesDirty = true;
  std::vector<float> XList, YList, FrozenXList, FrozenYList;
  long double LastSampleTime = 0;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void ConnectionChanged() override;
  model::TBlock* SourceChanged() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  void UpdateSourceNames();
  bool BothWired() const { return Inputs[1].Source != nullptr && Inputs[2].Source != nullptr; }
  // The automatic ranges from the trajectory (and the frozen one when it is shown); only with
  // more than two samples.
  void AutoScale();
};

// Whether the dialog's ranges can be drawn: both non-empty.
bool XYRangesValid(long double xMin, long double xMax, long double yMin, long double yMax);

}  // namespace velix::display
