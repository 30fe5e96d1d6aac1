#pragma once
// The frequency-response plotter: records excitation and response during a run, can end the
// run once the response has settled, and adds one point (frequency, gain, phase) per run to
// the curves its window shows as a Bode or Nyquist plot.
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/display/BodeAnalysis.h"
#include "blocks/display/OutputBlock.h"
#include "foundation/DataFileDialogs.h"

namespace velix::display {

// What the window shows: the recorded run and the points of all runs since the last reset.
struct TBodeRanges {
  uint8_t SameScale = 1;
  float TimeMin = 0, TimeMax = 10, InputMin = 0, InputMax = 1, OutputMin = 0, OutputMax = 1;
  float CommonMin = 0, CommonMax = 1;
  float OmegaMin = 0.1f, OmegaMax = 10, GainMin = -20, GainMax = 0, PhaseMin = -90, PhaseMax = 0;
};

class TBodePlot : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 424;
  TBodePlot(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t SettlePeriods = 5;
  uint8_t AutoStop = 0;
  // Down states of the window's check buttons and the height of its upper plot.
  uint8_t NyquistDown = 0, GridDown = 0, MeasureDown = 0, PenWidthDown = 0;
  int32_t SignalPlotHeight = 169;

  // The last run, one entry per step (stored contiguously: a run may have many steps).
  std::vector<long double> TimeList, InputList, OutputList;
  // The measured points.
  std::vector<float> OmegaList, GainList, PhaseList;
  float Omega = 0, GainDB = 0, PhaseDeg = 0;
  float PreviousPhase = kNoPreviousPhase;
  int32_t LastError = 0;
  TBodeRanges Ranges;
  bool ResetEnabled = true;

  // Run state of the automatic stop.
  float SettleTime = 0;
  uint8_t PeriodKnown = 0, FirstCrossingSeen = 0, MinSteady = 0, MaxSteady = 0;
  int32_t FirstCrossing = -1, LastCrossing = -1;
  float LastMinimum = 0, LastMaximum = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  void UpdateRanges();
  // The three status panels for an error code (0: the last result).
  std::vector<std::string> StatusTexts(int32_t errorCode) const;
  // Empties recording and points; every oscillator forgets its last frequency.
  void Reset();
  // Nyquist coordinates of the points: 10^(G/20) cos P, 10^(G/20) sin P.
  void NyquistPoints(std::vector<float>& re, std::vector<float>& im) const;
  // Saves the points as the view shows them: "*.BD" (w, gain, phase) in the Bode view, "*.OK"
  // (w, Re, Im) in the Nyquist view. False when nothing was written (no points, cancelled).
  bool SavePoints(TDataFileDialogs& dialogs, std::string& fileName, bool askName) const;

 private:
  void WatchSettling(long double time);
};

}  // namespace velix::display
