#pragma once
// Rectangles, rounded and sunken rectangles and ellipses placed by their left and bottom edge,
// width and height (texts that may be expressions), with an optional hatch. The rectangle is
// also the base of the bitmap and metafile elements.
#include "animation/Graph.h"
#include "animation/elements/display/ShapeSupport.h"

#include <array>

namespace velix::anx {

class TRectGraph : public TGraph {
 public:
  TRectGraph(TPicture& window, TVariableValues& vars);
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

  std::string X = "40";
  std::string Y = "60";
  std::string W = "50";
  std::string H = "30";
  std::string FillPattern = "0";

 protected:
  // (X, Y - Ht) to (X + Wd, Y) with every coordinate rounded on its own; raises on a bad value.
  TRect ShapeRect() const;
  // From nint(x) to nint(x + w) and nint(y - h) to nint(y), as the selection and bounds use.
  TRect SelectionRect() const;
  // The outline with the prepared tools, then the hatch; raises on a bad value.
  void PaintShape(TCanvas& canvas, const std::function<void(const TRect&)>& draw);

 private:
  std::array<TTextRow, 5> Rows();
};

class TRoundRectGraph : public TRectGraph {
 public:
  TRoundRectGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
};

class TShadowRectGraph : public TRectGraph {
 public:
  TShadowRectGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
};

class TEllipseGraph : public TRectGraph {
 public:
  TEllipseGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
};

}  // namespace velix::anx
