#pragma once
// The y(t) plot: records a signal or expression over the simulation time at every step and
// draws the samples as a curve in a small diagram; plots of one group share the master's axes.
#include "animation/elements/display/PlotGraph.h"
#include "animation/elements/display/TypedRows.h"

#include <array>
#include <cstdint>
#include <string>

namespace velix::anx {

class TYTPlotGraph : public TPlotGraph {
 public:
  TYTPlotGraph(TPicture& window, TVariableValues& vars);

  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  // Samples emptied, window start 0, the time of day taken, members rebuilt.
  void Reset() override;
  // One sample (time by TimeMode, value) unless the input has no signal or a value does not
  // fit a single.
  void Step(long double time) override;

  // In recorder mode it also moves the window on and discards the samples before it.
  void SetScales(TKXGraphic& engine) override;
  // Draws the plot into a foreign canvas: rect on it, or with toPrinter the whole page of a
  // printer canvas whose document the caller begins and ends. A time or amplitude override
  // replaces that axis when its maximum lies above its minimum. Visibility is not consulted.
  void DrawInto(TCanvas& canvas, const TRect& rect, bool toPrinter, bool setTime,
                long double timeMin, long double timeMax, bool setAmp, long double ampMin,
                long double ampMax);
  // The save action: the master's and each member's samples, each with its own dialog, proposed
  // as comment + ".sim"; nothing without samples. Write errors raise EInOutError.
  void SaveData();

  int32_t AutoTimeScale = 1;
  int32_t AutoAmpScale = 1;
  int32_t LogAmpScale = 0;
  int32_t RecorderMode = 0;
  int32_t TimeMode = 0;
  std::string Input = "1";
  std::string TimeMin = "0.0";
  std::string TimeMax = "10.0";
  std::string AmpMin = "0.0";
  std::string AmpMax = "1.0";
  std::string TimeText = "t";
  std::string AmpText = "y";
  TSingleList Times;
  TSingleList Values;
  float WindowStart = 0;
  float ClockOffset = 0;

 protected:
  void DrawOwnCurve(TKXGraphic& engine) override;
  const std::string& XTitle() const override { return TimeText; }
  const std::string& YTitle() const override { return AmpText; }

 private:
  std::array<TTypedRow, 20> Rows();
  TYTPlotGraph* MemberPlot(int k) const;
  // Moves the recorder window on by half its width when the newest sample lies beyond it, then
  // drops the samples before the new start (a member at the master's positions, or by its own
  // times when it has fewer samples than the master).
  void AdvanceRecorder(float width);
};

}  // namespace velix::anx
