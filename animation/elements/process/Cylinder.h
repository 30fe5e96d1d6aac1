#pragma once
// A hydraulic cylinder in one of four directions whose piston and rod travel with a
// percentage; the space behind the piston shows the pressure fluid.
#include "animation/elements/process/ProcessFields.h"

#include <array>
#include <vector>

namespace velix::anx {

struct TCylinderLayout {
  int Wd = 0, Hd = 0;           // drawn width and height: w is the diameter, h the length
  TRect Body, Fluid;            // Fluid empty for an orientation other than 0..3
  std::vector<TPoint> Outline;  // one connected line
  std::array<TPoint, 2> Plate{}, Rod{}, Head{};
  bool HasPiston = false, HasHead = false;
};
TCylinderLayout CylinderLayout(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, long double sliderPos,
                               int32_t orientation, int lineWidth, int32_t sliderSize);

class THydCylGraph : public TGraph {
 public:
  THydCylGraph(TPicture& window, TVariableValues& vars);
  std::string x = "100", y = "150", w = "30", h = "80", SliderPos = "50";
  std::string RGBBack = "8421504";
  int32_t Orientation = 0;
  std::string RGBSlider = "0";
  int32_t SliderSize = 11;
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
  std::vector<std::string> Fields();
  TRect Box();
};

void RegisterCylinderElement();

}  // namespace velix::anx
