/*
 * Draws the parts all plots share. Painting turns the master's rectangle into fractions of the
 * clip area for the engine, sets up pen and line style, lets the master set both scales, and then
 * DrawPlot draws the master's axes, this element's curve and the frame. Printing opens a printer
 * document only on the master, which prints its own page and then calls Print of each member plot
 * with its engine, so all curves share one page and one set of scales. Exceptions from evaluation
 * end the drawing without a message.
 */
#include "animation/elements/display/PlotGraph.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "foundation/Settings.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace velix::anx {

bool ToSingle(long double v, float& out) {
  if (!std::isfinite(v)) return false;
  const float f = static_cast<float>(v);
  // A finite long double can still overflow a float: 1e40 becomes infinity and is refused here.
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

TPlotGraph::TPlotGraph(TPicture& window, TVariableValues& vars, const char* keyword)
    : TGroupGraph(window, vars, keyword) {
  X = "20";
  Y = "150";
  W = "200";
  H = "120";
}

void TPlotGraph::WriteOutput(int32_t) {
  // Outside design mode this does nothing at all.
  if (Window->DesignMode) BuildMemberList();
}

void TPlotGraph::PrepareEngine(TKXGraphic& engine, TCanvas& canvas) const {
  engine.SetMinFontSize(7);
  canvas.Font.Color = clBlack;
  canvas.Pen.Style = psSolid;
  // LType 2 gives a solid pen 2 wide; LType -3 gives width 1 with dash pattern 3; LType 0 gives
  // width 1 and pattern 0.
  if (LType > 0) {
    canvas.Pen.Width = LType;
    engine.LineStyle = 0;
  } else {
    canvas.Pen.Width = 1;
    engine.LineStyle = static_cast<uint8_t>(std::abs(LType));
  }
}

void TPlotGraph::SetStrokeColour(TCanvas& canvas) const {
  canvas.Pen.Color = static_cast<TColor>(NInt(Value(RGBStroke)));
}

void TPlotGraph::DrawPlot(TKXGraphic& engine, bool withGrid) {
  TCanvas& canvas = *engine.Canvas;
  // Drawing the axes may change the pen, so the curve's pen is saved here and put back before the
  // curve.
  const TPen curvePen = canvas.Pen;
  // Only the master draws axes, grid and frame; members draw just their curve into the master's
  // axes.
  const bool axes = IsOwnMaster() && DrawAxes != 0;
  if (axes) {
    engine.DrawXAxis(XTitle(), 3);
    engine.DrawYAxis(YTitle(), 1, 1);
    if (withGrid && DrawGrid > 0) engine.DrawGrid();
  }
  canvas.Pen = curvePen;
  DrawOwnCurve(engine);
  if (axes && FrameWidth > 0) engine.DrawFrame(FrameWidth);
}

void TPlotGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    TPlotGraph& master = static_cast<TPlotGraph&>(Master());
    const TRect place = master.OwnRect();
    const TRect clip = canvas.ClipRect();
    // Sizes of at least 1 keep the divisions below from dividing by zero.
    const long double w = std::max(clip.Width(), 1), h = std::max(clip.Height(), 1);
    // (as reals: the edges each fit 32 bits, their difference need not)
    const long double pw = static_cast<long double>(place.Right) - place.Left;
    const long double ph = static_cast<long double>(place.Bottom) - place.Top;
    TKXGraphic engine(canvas, clip, GeneralSettings().DefaultGridMode);
    PrepareEngine(engine, canvas);
    // Fractions of the clip: the left edge 15% into the master's width, the bottom edge (counted
    // from the canvas bottom) 20% up into its height, and 80% of each size. A clip of 400 by 300
    // and a place of (0,0,200,150) give left 0.075, bottom 1 - 0.5 + 0.1 = 0.6, width 0.4 and
    // height 0.4.
    engine.SetPlotArea(true, static_cast<float>(place.Left / w + 0.15L * pw / w),
                       static_cast<float>(1 - place.Bottom / h + 0.2L * ph / h),
                       static_cast<float>(0.8L * pw / w), static_cast<float>(0.8L * ph / h));
    // The master's scales are used because the axes belong to the group.
    master.SetScales(engine);
    DrawPlot(engine, true);
  } catch (const std::exception&) {
    // a place or scale that cannot be used ends this element's drawing
  }
}

void TPlotGraph::PrintPage(TKXGraphic& engine) {
  TCanvas& canvas = *engine.Canvas;
  // A printer canvas is not prepared by Paint, so the stroke colour is set here.
  SetStrokeColour(canvas);
  PrepareEngine(engine, canvas);
  engine.SetPlotArea(true, 0.15f, 0.15f, 0.8f, 0.8f);
  static_cast<TPlotGraph&>(Master()).SetScales(engine);
  DrawPlot(engine, true);
}

void TPlotGraph::Print(TKXGraphic* engine) {
  // A member prints only into the master's engine, and its errors are swallowed so that the
  // master's page goes on.
  if (!IsOwnMaster()) {
    if (engine != nullptr) {
      try {
        PrintPage(*engine);
      } catch (const std::exception&) {
      }
    }
    return;
  }
  // Without window effects, a printer or a page, nothing is printed.
  TPicturePrinter* printer = Window->Effects ? Window->Effects->Printer() : nullptr;
  if (printer == nullptr) return;
  TCanvas* page = printer->BeginDoc();
  if (page == nullptr) return;
  try {
    const TRect rect = page->ClipRect();
    TKXGraphic own(*page, rect, GeneralSettings().DefaultGridMode);
    own.SetDevice(*page, rect, 1, 1);
    PrintPage(own);
    // Members that are not plots are skipped.
    for (int k = 0; k < Members.Count(); ++k)
      if (auto* m = dynamic_cast<TPlotGraph*>(Member(k))) m->Print(&own);
  } catch (const std::exception&) {
    // what was drawn is printed
  }
  // Reached after an error too, so the page goes out with what was drawn.
  printer->EndDoc();
}

}  // namespace velix::anx
