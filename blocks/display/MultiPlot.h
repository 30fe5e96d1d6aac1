#pragma once
// The multi-plotter: one curve of its input over time per run, all curves of successive runs
// (a batch run's, for instance) kept side by side with a title and a colour each. The curves
// are not part of the record; the window's button states and axis titles are.
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

struct TMultiPlotCurve {
  std::string Title;
  std::vector<float> Times, Values;  // every step, stored contiguously
};

class TMultiPlot : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 411;
  TMultiPlot(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::vector<TMultiPlotCurve> Curves;
  uint8_t GridDown = 0, MeasureDown = 0, PenWidthDown = 0, AutoRefreshDown = 0, ColorDown = 0;
  std::string XTitle = "t ->", YTitle = "y ->";
  float RangeXMin = 0, RangeXMax = 10, RangeYMin = 0, RangeYMax = 1;
  bool ResetEnabled = true;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  void ComputeRanges();
  // The colour of curve n (from 1): black with colours off, else the twelve-colour cycle.
  TColor CurveColor(int n) const;
  void DeleteCurve(int index);  // from 0
  void ClearCurves();
  std::string StatusText() const { return std::to_string(Curves.size()) + " Kurve(n)"; }
};

}  // namespace velix::display
