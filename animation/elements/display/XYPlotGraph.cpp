/*
 * Records one (x, y) pair per accepted step, scales the plot to its own values or, with AutoScale
 * 1, to the union with the XY plots of its group, draws its curve and saves each curve to its own
 * file. Step and Reset change both series together, so their counts match. Reset clears the series
 * and rebuilds the member list that SetScales and SaveData walk.
 */
#include "animation/elements/display/XYPlotGraph.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/PlotDataFiles.h"
#include "animation/elements/display/PlotSamples.h"
#include "animation/elements/display/ShapeSupport.h"

namespace velix::anx {

TXYPlotGraph::TXYPlotGraph(TPicture& window, TVariableValues& vars)
    : TPlotGraph(window, vars, "XYPLOT") {}

// The 18 entries fill grid rows 7 to 24, hence 25 rows; DrawGrid and UpdateRate are read only from
// pictures of format above 224 and 404.
std::array<TTypedRow, 18> TXYPlotGraph::Rows() {
  using K = TRowKind;
  return {{{"x", K::IntegerOrExpression, &X, nullptr, "20"},
           {"y", K::IntegerOrExpression, &Y, nullptr, "100"},
           {"w", K::IntegerOrExpression, &W, nullptr, "100"},
           {"h", K::IntegerOrExpression, &H, nullptr, "80"},
           {"x-Input", K::RealOrExpression, &XInput, nullptr, "1"},
           {"y-Input", K::RealOrExpression, &YInput, nullptr, "2"},
           {"Group", K::Integer, nullptr, &Group, "-1"},
           {"DrawAxes (0/1)", K::Integer, nullptr, &DrawAxes, "1"},
           {"AutoScale (0/1)", K::Integer, nullptr, &AutoScale, "1"},
           {"xMin", K::RealOrExpression, &XMin, nullptr, "0.0"},
           {"xMax", K::RealOrExpression, &XMax, nullptr, "1.0"},
           {"yMin", K::RealOrExpression, &YMin, nullptr, "0.0"},
           {"yMax", K::RealOrExpression, &YMax, nullptr, "1.0"},
           {"FrameWidth", K::Integer, nullptr, &FrameWidth, "1"},
           {"xText", K::Text, &XText, nullptr, "x"},
           {"yText", K::Text, &YText, nullptr, "y"},
           {"DrawGrid (0/1)", K::Integer, nullptr, &DrawGrid, "0", 224},
           {"UpdateRate (0=auto)", K::RealOrExpression, &UpdateRate, nullptr, "0.0", 404}}};
}

void TXYPlotGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  InitTypedRows(*this, elements, properties, elementRow, withDefaults, 25, Rows());
}

void TXYPlotGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  ShowTypedRows(*this, elements, properties, elementRow, Rows());
}

void TXYPlotGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TakeTypedRows(*this, elements, properties, elementRow, Rows());
}

void TXYPlotGraph::WriteLine(std::string& line) { WriteTypedRows(*this, line, Rows()); }
void TXYPlotGraph::ReadLine(std::string& line) { ReadTypedRows(*this, line, Rows()); }

void TXYPlotGraph::Reset() {
  TGraph::Reset();
  XValues.Clear();
  YValues.Clear();
  BuildMemberList();
  LastSampleTime = 0;
}

void TXYPlotGraph::Step(long double time) {
  try {
    const long double vx = SignalOrExpressionValue(XInput);
    const long double vy = SignalOrExpressionValue(YInput);
    // A missing input value skips the step without touching the sample time.
    if (vx == kNoSignal || vy == kNoSignal) return;
    const long double rate = CheckedValue(*this, UpdateRate);
    // With a rate, steps closer than rate to the last sample are dropped; e.g. rate 0.5 and a last
    // sample at 1.0 drop time 1.3 and take 1.5.
    if (rate != 0 && time - LastSampleTime < rate) return;
    float xs = 0, ys = 0;
    // A pair is recorded only when both values convert to single precision.
    if (!ToSingle(vx, xs) || !ToSingle(vy, ys)) return;
    XValues.AddValue(xs);
    YValues.AddValue(ys);
    LastSampleTime = time;
  } catch (const std::exception&) {
    // the step records nothing
  }
}

TXYPlotGraph* TXYPlotGraph::MemberPlot(int k) const {
  return dynamic_cast<TXYPlotGraph*>(Member(k));
}

void TXYPlotGraph::SetScales(TKXGraphic& engine) {
  const TSingleRange xs = AxisSettings(*this, XMin, XMax);
  const TSingleRange ys = AxisSettings(*this, YMin, YMax);
  engine.YLog = false;
  engine.XLog = false;
  // Without own samples the range is 0 to 1, even when members hold values.
  if (XValues.Count() == 0) {
    engine.SetXRange(0, 1, engine.PlotWidth);
    engine.SetYRange(0, 1, engine.PlotHeight);
  } else if (AutoScale == 1) {
    TSingleRange x{XValues.MinimumValue(), XValues.MaximumValue()};
    TSingleRange y{YValues.MinimumValue(), YValues.MaximumValue()};
    // Members that are not XY plots are skipped.
    for (int k = 0; k < Members.Count(); ++k) {
      if (TXYPlotGraph* m = MemberPlot(k)) {
        Widen(x, m->XValues);
        Widen(y, m->YValues);
      }
    }
    engine.SetXRange(x.Min, x.Max, engine.PlotWidth);
    engine.SetYRange(y.Min, y.Max, engine.PlotHeight);
  } else {
    // With AutoScale other than 1, the xMin to xMax and yMin to yMax settings as given by
    // AxisSettings set the axes.
    engine.SetXAxis(true, 0, xs.Min, xs.Max, engine.PlotWidth, 0);
    engine.SetYAxis(true, 0, ys.Min, ys.Max, engine.PlotHeight, 0);
  }
}

void TXYPlotGraph::DrawOwnCurve(TKXGraphic& engine) { engine.DrawCurve(XValues, YValues, 0, 0); }

void TXYPlotGraph::SaveData() {
  // Nothing is saved, for members either, when this plot has no samples.
  if (XValues.Count() == 0) return;
  // Without window effects the dialogs pointer is null.
  TDataFileDialogs* dialogs = Window->Effects ? Window->Effects->DataFileDialogs() : nullptr;
  std::string name = Comment + ".xy";
  SaveXYDataFile(dialogs, XValues, YValues, name);
  for (int k = 0; k < Members.Count(); ++k) {
    TXYPlotGraph* m = MemberPlot(k);
    if (m == nullptr) continue;
    name = m->Comment + ".xy";
    SaveXYDataFile(dialogs, m->XValues, m->YValues, name);
  }
}

}  // namespace velix::anx
