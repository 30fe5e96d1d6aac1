#pragma once
// Measuring scales placed beside another element: a spine, major ticks, minor ticks between
// them and labels from Min to Max. VSCALE has Min at the bottom, HSCALE Min at the left.
#include "animation/elements/instruments/InstrumentFields.h"

#include <cstdint>
#include <string>

namespace velix::anx {

// The text of a scale label: the value as "%6.3g" without its blanks.
std::string ScaleLabel(long double value);
// Label face by size: "Small Fonts" below 8 points, else "ARIAL".
const char* LabelFontName(int32_t fontSize);

class TScaleGraph : public TGraph {
 public:
  TScaleGraph(TPicture& window, TVariableValues& vars, bool vertical);
  const bool Vertical;
  std::string x = "40", y = "140", w, h, Min = "0", Max = "1";
  int32_t Ticks = 6, SmallTicks = 4, FontSize = 8, ScaleAlign = 0;

  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

 private:
  TRect Box() const { return ElementBox(*this, x, y, w, h); }
  void DrawVertical(TCanvas& canvas, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate p);
  void DrawHorizontal(TCanvas& canvas, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate p);
  // Spine and minor ticks on the first side (right / top) for ScaleAlign 0 and 2.
  bool FirstSide() const { return ScaleAlign == 0 || ScaleAlign == 2; }
};

class TVScaleGraph : public TScaleGraph {
 public:
  TVScaleGraph(TPicture& window, TVariableValues& vars) : TScaleGraph(window, vars, true) {}
};

class THScaleGraph : public TScaleGraph {
 public:
  THScaleGraph(TPicture& window, TVariableValues& vars) : TScaleGraph(window, vars, false) {}
};

}  // namespace velix::anx
