#pragma once
// The time plot: records up to three signals against time during a run, restarts the
// recording on a rising edge of its fourth input, keeps the last run's curves when they are
// frozen, and hands the data to its window, which draws them (TimePlotPaint.h).
#include <array>
#include <cstdint>
#include <string>

#include "blocks/display/OutputBlock.h"
#include "foundation/NumberLists.h"

namespace velix::display {

// At most this many samples per recording; a sample is taken at most every 1/32000 of the
// end time.
inline constexpr int32_t kMaxPlotSamples = 32000;

// A time for the single-precision time axis: one beyond the single range (a very long end
// time) is held at the largest single of its sign.
float SingleTime(long double t);

// The recorded data and display settings of a time plot; index i = signal input 1..3
// (element 0 unused).
struct TTimePlotData {
  TSingleList TimeValues;  // relative to the last trigger time
  std::array<TSingleList, 4> SignalValues;
  TSingleList FrozenTimeValues;
  std::array<TSingleList, 4> FrozenSignalValues;
  uint8_t FreezeCurves = 0;
  std::array<uint8_t, 4> CurveEmpty{1, 1, 1, 1};
  std::array<uint8_t, 4> FrozenValid{};
  std::array<uint8_t, 4> SkipCurrent{};
  uint8_t ManualScaling = 1;
  float TMin = 0, TMax = 10, AutoTMax = 10;
  std::array<long double, 4> YMin{-1, -1, -1, -1}, YMax{1, 1, 1, 1};
  std::array<long double, 4> AutoYMin{-1, -1, -1, -1}, AutoYMax{1, 1, 1, 1};
  std::array<uint8_t, 4> LogScale{};
  uint8_t LineWidth = 1;
  uint8_t Grid = 0;
  uint8_t OneDiagram = 1;
  uint8_t RescaleOnce = 0;
  uint8_t TooManySteps = 0;
  std::array<TColor, 4> CurveColor{0, RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
  std::array<long double, 4> ToleranceRef{1, 1, 1, 1};
  std::array<int32_t, 4> TolerancePercent{10, 10, 10, 10};
  std::array<uint8_t, 4> ToleranceOn{};
};

// Measuring mode of the window: two cursors per diagram (cursor set k = input 1..3; with one
// diagram only set 1), held as logical x positions across the window, and the tangent's feet.
struct TMeasureState {
  uint8_t Measuring = 0;
  uint8_t TangentOn = 0;
  std::array<float, 4> Cursor1{}, Cursor2{}, TangentLow{}, TangentHigh{};
  // The cursor being dragged: 2k - 1 for Cursor1[k], 2k for Cursor2[k], 0 none.
  int32_t GrabbedCursor = 0;
};

class TZeitverlauf : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 364;
  TZeitverlauf(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The window ends its measuring in the block: it closes while the block is still whole.
  ~TZeitverlauf() override { SetView(nullptr); }

  std::array<std::string, 4> InputNames;  // [1..3]
  uint8_t TriggerActive = 0;
  long double TriggerTime = 0;
  TTimePlotData Plot;
  TMeasureState Measure;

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
  void SimParametersChanged() override;

  void UpdateInputNames();
  int ConnectedCount() const;
  bool InputConnected(int i) const { return Inputs[i].Source != nullptr; }
  // The lowest connected signal input, 0 when none.
  int LowestConnected() const;
  void ResetData();
  // The dialog's check: a logarithmic axis needs both bounds above 0. False with message 1119.
  bool CheckLogBounds();

 private:
  bool Trigger() const;
};

}  // namespace velix::display
