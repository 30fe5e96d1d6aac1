#pragma once
// The XY plot: records pairs of two signals or expressions during a run (at most one pair per
// UpdateRate of simulation time) and draws y over x; plots of one group share the master's
// axes as the y(t) plots do.
#include "animation/elements/display/PlotGraph.h"
#include "animation/elements/display/TypedRows.h"

#include <array>
#include <cstdint>
#include <string>

namespace velix::anx {

class TXYPlotGraph : public TPlotGraph {
 public:
  TXYPlotGraph(TPicture& window, TVariableValues& vars);

  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void Reset() override;
  // One pair unless an input has no signal, less than UpdateRate (not 0) has passed since the
  // last pair, UpdateRate cannot be evaluated or a value does not fit a single.
  void Step(long double time) override;

  void SetScales(TKXGraphic& engine) override;
  // The save action: the master's and each member's pairs as *.xy files, each with its own
  // dialog; nothing without pairs. Write errors raise EInOutError.
  void SaveData();

  int32_t AutoScale = 1;
  std::string XInput = "1";
  std::string YInput = "2";
  std::string XMin = "0.0";
  std::string XMax = "1.0";
  std::string YMin = "0.0";
  std::string YMax = "1.0";
  std::string XText = "x";
  std::string YText = "y";
  std::string UpdateRate = "0.0";
  TSingleList XValues;
  TSingleList YValues;
  long double LastSampleTime = 0;

 protected:
  void DrawOwnCurve(TKXGraphic& engine) override;
  const std::string& XTitle() const override { return XText; }
  const std::string& YTitle() const override { return YText; }

 private:
  std::array<TTypedRow, 18> Rows();
  TXYPlotGraph* MemberPlot(int k) const;
};

}  // namespace velix::anx
