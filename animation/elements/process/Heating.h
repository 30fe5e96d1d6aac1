#pragma once
// A heating coil: a zig-zag with straight leads in one of four orientations, its colour showing
// whether its input reaches the switching value.
#include "animation/elements/process/ProcessFields.h"

#include <vector>

namespace velix::anx {

// The coil's points in the box with left edge x and bottom edge y; empty for an orientation
// other than 0..3.
std::vector<TPoint> HeatingPoints(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t orientation);

class THeatingGraph : public TGraph {
 public:
  THeatingGraph(TPicture& window, TVariableValues& vars);
  std::string Input = "-1";
  std::string x = "100", y = "100", w = "30", h = "70";
  int32_t Orientation = 0;
  long double OnValue = 5.0L;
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
  // The picture line's fields (reals in a form that reads back), or with pictureLine false the
  // grid's (reals in the settings' form).
  std::vector<std::string> Fields(bool pictureLine);
};

void RegisterHeatingElement();

}  // namespace velix::anx
