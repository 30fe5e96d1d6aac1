#pragma once
// The industrial PID controller: set point w and actual value x in, error formed inside; the
// PID law, limits and anti-windup of the PID block; sliders that scale KR, TN and TV or set an
// internal set point or a manual output; output 2 repeats the set point. Its faceplate window
// is a view of these fields and lives with the user interface; the block keeps only where the
// window stands and whether it is minimised.
#include <functional>

#include "model/DynamicBlock.h"

namespace velix::blocks {

class TInduPID : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 382;
  TInduPID(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The faceplate goes with the block.
  ~TInduPID() override;

  long double KR = 1, TN = 1, TV = 1, TVz = 0.001L;
  long double Y0 = 0, YMin = -1.7e38L, YMax = 1.7e38L;
  long double KREff = 1, TNEff = 1, TVEff = 1;
  long double Alpha = 0, CI = 0, CD = 0;
  long double YP = 0, YI = 0, YD = 0;
  long double SliderKR = 1, SliderTN = 1, SliderTV = 1, SliderW = 1;
  long double WMax = 1;
  long double YManMax = 10;
  bool POn = true, IOn = true, DOn = true, Limit = false;
  bool WInternal = false;
  bool ShowParameters = true;
  bool SavedShowParameters = true;
  uint8_t AWMode = 0;
  bool Manual = false;
  long double WLatched = 0, XLatched = 0;
  // Faceplate placement, kept in the record: where the faceplate's corner stands (it is made
  // there, and a move of the window comes back here) and whether it is to come up minimised
  // after loading.
  int32_t WindowLeft = 200, WindowTop = 200;
  bool WindowMinimised = true;
  // Set by the faceplate while it lives: whether it is minimised now. The record writes the
  // window's state at the time of writing; without a faceplate it writes WindowMinimised.
  std::function<bool()> FaceplateMinimised;
  // Set by the faceplate while it is open: redraws its values after every step (full = false)
  // and everything after the dialog (full = true).
  std::function<void(bool full)> RedrawFaceplate;

  // The set point in effect: the internal one from the slider, or input 1.
  long double SetPoint() const;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  // The faceplate follows these through the block-window hook (ParameterDialog.h).
  void PlaceOnDiagram(bool findFreePlace) override;
  void AfterLoad() override;
  void ShowDisplayWindow() override;
  void HideDisplayWindow() override;
  bool HasDelay() override { return !POn && !DOn; }
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override;
  void BeginStep() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void ComputeTransferFunction() override;

 private:
  void CombineAndOutput(long double w);
};

}  // namespace velix::blocks
