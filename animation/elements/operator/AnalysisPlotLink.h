#pragma once
// What the y(t) analysis view needs of a y(t) plot element: its group's first plot, its axis
// scales on the view's engine, drawing itself and its group into a rectangle with the manual
// ranges, and saving the recorded data. The plot group installs it; without it the analysis
// button shows the nearest plot as it stands and the view draws only axes and markers.
#include "animation/elements/operator/AnalysisMarkers.h"

namespace velix::anx {

class TGraph;

class TAnalysisPlotLink {
 public:
  virtual ~TAnalysisPlotLink() = default;
  virtual TGraph* GroupMaster(TGraph& plot) = 0;
  virtual void SetScales(TGraph& plot, TKXGraphic& g) = 0;
  virtual void DrawInto(TGraph& plot, TCanvas& canvas, const TRect& r, const TManualAxes& axes) = 0;
  virtual void SaveData(TGraph& plot) = 0;
};

TAnalysisPlotLink* AnalysisPlotLink();
void SetAnalysisPlotLink(TAnalysisPlotLink* link);

}  // namespace velix::anx
