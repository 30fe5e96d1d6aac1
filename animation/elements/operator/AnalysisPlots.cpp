// The y(t) plot elements as the analysis view uses them: the group's first plot, its scales,
// the group drawn into the view with the manual ranges, and the group's data saved.
#include "animation/elements/display/YTPlotGraph.h"
#include "animation/elements/operator/AnalysisPlotLink.h"
#include "animation/elements/operator/OperatorElements.h"

namespace velix::anx {

namespace {

class TYTPlotLink : public TAnalysisPlotLink {
 public:
  TGraph* GroupMaster(TGraph& plot) override {
    auto* p = dynamic_cast<TYTPlotGraph*>(&plot);
    return p != nullptr ? &p->Master() : &plot;
  }
  void SetScales(TGraph& plot, TKXGraphic& g) override {
    if (auto* p = dynamic_cast<TYTPlotGraph*>(&plot)) p->SetScales(g);
  }
  void DrawInto(TGraph& plot, TCanvas& canvas, const TRect& r, const TManualAxes& a) override {
    auto* p = dynamic_cast<TYTPlotGraph*>(&plot);
    if (p == nullptr) return;
    const bool printer = canvas.IsPrinter();
    auto draw = [&](TYTPlotGraph& q) {
      q.DrawInto(canvas, r, printer, a.Time, a.TMin, a.TMax, a.Value, a.YMin, a.YMax);
    };
    draw(*p);
    p->BuildMemberList();
    for (int k = 0; k < p->Members.Count(); ++k)
      if (auto* m = dynamic_cast<TYTPlotGraph*>(p->Member(k))) draw(*m);
  }
  void SaveData(TGraph& plot) override {
    if (auto* p = dynamic_cast<TYTPlotGraph*>(&plot)) p->SaveData();
  }
};

}  // namespace

void InstallAnalysisPlotLink() {
  static TYTPlotLink link;
  SetAnalysisPlotLink(&link);
}

}  // namespace velix::anx
