#pragma once
// Straight lines: LINE (start, length, angle), LINE2 (two points), both with arrow heads, and
// DYNLINE (two points, on/off colour and width by an input, raised edge when axis-parallel).
#include "animation/elements/process/ProcessFields.h"

#include <array>
#include <vector>

namespace velix::anx {

// The three corners of an arrow head of size s at `tip` pointing in direction a (radians,
// counter-clockwise on the screen): 9s long, 6s wide.
std::array<TPoint, 3> ArrowHead(TPoint tip, long double a, int32_t s);
// Direction of LINE2's right arrow from the rounded end points.
long double Line2Direction(int x1, int y1, int x2, int y2);

// One pixel-wide line of a raised DYNLINE and its colour.
struct TColouredLine {
  TPoint From, To;
  TColor Colour;
};
// The lines of an axis-parallel raised line of width `width` (>= 3): core, light and dark edge.
std::vector<TColouredLine> RaisedLine(TPoint s, TPoint e, int width, TColor colour);

class TLineBase : public TGraph {
 public:
  using TGraph::TGraph;
  int32_t LeftArrow = 0;
  int32_t RightArrow = 0;
  void Paint(TCanvas& canvas) override;
  void DrawSelection(TCanvas& canvas) override;
  TRect GetBounds() override;

 protected:
  // Start, end and the direction at the end.
  virtual void Geometry(TPoint& s, TPoint& e, long double& a) = 0;
  // The two corners of the selection rectangle before it is normalised: the line's ends.
  virtual void SelectionCorners(TPoint& s, TPoint& e);
  TRect SelectionRect();
};

class TLineGraph : public TLineBase {
 public:
  TLineGraph(TPicture& window, TVariableValues& vars);
  std::string x = "30", y = "30", L = "50", Angle = "0";
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;

 protected:
  void Geometry(TPoint& s, TPoint& e, long double& a) override;
  // The far corner is the end point rounded as a whole, (round(x + L cos), round(y + L sin)),
  // not the painted end S + round(L cos): they differ by a pixel for fractional x, y or L.
  void SelectionCorners(TPoint& s, TPoint& e) override;
};

class TLine2Graph : public TLineBase {
 public:
  TLine2Graph(TPicture& window, TVariableValues& vars);
  std::string x1 = "30", y1 = "30", x2 = "50", y2 = "30";
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;

 protected:
  void Geometry(TPoint& s, TPoint& e, long double& a) override;
};

class TDynLineGraph : public TGraph {
 public:
  TDynLineGraph(TPicture& window, TVariableValues& vars);
  std::string Input = "1";
  std::string x1 = "100", y1 = "100", x2 = "100", y2 = "200";
  int32_t LTypeOff = 5;
  int32_t Style3D = 1;
  int32_t CurrentWidth = 0;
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
  bool IsOn();

 private:
  TRect SelectionRect();
};

void RegisterLineElements();

}  // namespace velix::anx
