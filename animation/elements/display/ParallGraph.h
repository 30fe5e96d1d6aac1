#pragma once
// A parallelogram from one corner, two side lengths and the directions of its sides (radians,
// counter-clockwise on screen): turning bars, pointers and flaps when the fields are
// expressions.
#include "animation/Graph.h"
#include "animation/elements/display/ShapeSupport.h"

#include <array>

namespace velix::anx {

class TParallGraph : public TGraph {
 public:
  TParallGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

  // P0 to P3; raises on a value that cannot be evaluated or rounded.
  std::array<TPoint, 4> Corners() const;

  std::string X = "40";
  std::string Y = "60";
  std::string W = "50";
  std::string H = "30";
  std::string Alpha = "0";
  std::string Beta = "Pi/2";
  std::string FillPattern = "0";

 private:
  std::array<TTextRow, 7> Rows();
};

}  // namespace velix::anx
