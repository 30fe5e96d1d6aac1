#pragma once
// Static shapes: CIRCLE (centre and radius, optionally hatched) and SPRING (a zig-zag with pins,
// standing or lying in its box). An expression in any size or position animates them.
#include "animation/elements/process/ProcessFields.h"

#include <vector>

namespace velix::anx {

// The connected points of a spring in the box with left edge x and bottom edge y.
std::vector<TPoint> SpringPoints(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, bool standing, int sections, TCoordinate pin);
// The brush style of a hatch number 1..6; false for any other number.
bool HatchStyle(int32_t pattern, TBrushStyle& style);

class TCircleGraph : public TGraph {
 public:
  TCircleGraph(TPicture& window, TVariableValues& vars);
  std::string xM = "50", yM = "50", r = "20", FillPattern = "0";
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
  TRect Box();
};

class TSpringGraph : public TGraph {
 public:
  TSpringGraph(TPicture& window, TVariableValues& vars);
  std::string x = "50", y = "100", w = "20", h = "50";
  int32_t Orientation = 0;
  int32_t Sections = 7;
  int32_t PinLength = 0;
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
};

void RegisterShapeElements();

}  // namespace velix::anx
