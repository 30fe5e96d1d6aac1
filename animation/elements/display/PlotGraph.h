#pragma once
// What the y(t) and XY plots share: the group's axes drawn by the master at the master's place,
// each element's own curve into them, the printout of a group on one page and the drawing into
// a foreign canvas. The kinds supply the scaling and their curve.
#include "animation/elements/display/GroupGraph.h"
#include "foundation/KXGraphic.h"

#include <cstdint>
#include <string>

namespace velix::anx {

// A value as a single-precision real; false when it is not finite or beyond the single range
// (the conversion error that makes a step record nothing).
bool ToSingle(long double v, float& out);

class TPlotGraph : public TGroupGraph {
 public:
  TPlotGraph(TPicture& window, TVariableValues& vars, const char* keyword);

  void Paint(TCanvas& canvas) override;
  // Writes nothing; in design mode the member list follows the edited picture.
  void WriteOutput(int32_t code) override;

  // Sets both axes of an engine whose plot area is set, from this plot's settings and the
  // group's samples; called for the master.
  virtual void SetScales(TKXGraphic& engine) = 0;
  // The print action: the master runs the printer setup and prints the group on one page
  // (its members through their Print with its engine); a member given an engine draws its
  // curve with it; a member without one prints nothing.
  void Print(TKXGraphic* engine);

  int32_t DrawAxes = 1;
  int32_t FrameWidth = 1;
  int32_t DrawGrid = 0;

 protected:
  virtual void DrawOwnCurve(TKXGraphic& engine) = 0;
  virtual const std::string& XTitle() const = 0;
  virtual const std::string& YTitle() const = 0;

  // Minimum label font 7 points, black font, solid pen; LType above 0 gives that pen width and
  // a solid curve, else width 1 and the dash pattern |LType|.
  void PrepareEngine(TKXGraphic& engine, TCanvas& canvas) const;
  // Pen colour nint(value of RGBStroke) on a canvas that PrepareCanvas did not prepare.
  void SetStrokeColour(TCanvas& canvas) const;
  // The master's axes and titles (and the grid when asked and DrawGrid is above 0), the own
  // curve in the pen it had before, then the master's frame.
  void DrawPlot(TKXGraphic& engine, bool withGrid);

 private:
  void PrintPage(TKXGraphic& engine);
};

}  // namespace velix::anx
