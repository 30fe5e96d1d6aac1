#pragma once
// A sector of a ring between two radii and two angles, filled and optionally hatched; with
// expressions in its angles it sweeps like a gauge.
#include "animation/elements/process/ProcessFields.h"

#include <vector>

namespace velix::anx {

// The 204 outline points: along the inner radius from a to b, then back along the outer one.
std::vector<TPoint> RingSectorPoints(TCoordinate x, TCoordinate y, TCoordinate r1, TCoordinate r2, long double a, long double b);

class TArcGraph : public TGraph {
 public:
  TArcGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "60", r1 = "20", r2 = "30", Alpha = "0.0", Beta = "1.57",
              FillPattern = "0";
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
  TRect Square();
  std::vector<std::string*> Texts() { return {&x, &y, &r1, &r2, &Alpha, &Beta, &FillPattern}; }
};

void RegisterArcElement();

}  // namespace velix::anx
