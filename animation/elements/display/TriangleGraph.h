#pragma once
// A filled triangle with an optional hatch, and an open polyline through the same three points;
// every coordinate may be an expression.
#include "animation/Graph.h"
#include "animation/elements/display/ShapeSupport.h"

#include <array>

namespace velix::anx {

class TTriangleGraph : public TGraph {
 public:
  TTriangleGraph(TPicture& window, TVariableValues& vars);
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

  // The three points, each value rounded by `round` (NInt for the bounds, Coordinate for
  // drawing); raises on a value that cannot be evaluated or rounded.
  std::array<TPoint, 3> Points() const;

  std::string X1 = "30", Y1 = "30";
  std::string X2 = "40", Y2 = "30";
  std::string X3 = "35", Y3 = "40";
  std::string FillPattern = "0";

 private:
  std::array<TTextRow, 7> Rows();
};

class TPolyLineGraph : public TTriangleGraph {
 public:
  TPolyLineGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
};

}  // namespace velix::anx
