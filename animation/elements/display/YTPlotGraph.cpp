/*
 * Implements the y(t) plot, where one table from Rows() drives the property grid and the file line
 * through the shared typed-row helpers. Reset clears the samples and takes the time of day, and
 * each Step may then append one time/value pair. SetScales runs on the group master and builds
 * axes from the master's and members' samples; in recorder mode it also moves the window and trims
 * all of them. DrawInto and SaveData likewise work over the master and its members.
 */
#include "animation/elements/display/YTPlotGraph.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/PlotDataFiles.h"
#include "animation/elements/display/PlotSamples.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/Settings.h"

#include <algorithm>

namespace velix::anx {

TYTPlotGraph::TYTPlotGraph(TPicture& window, TVariableValues& vars)
    : TPlotGraph(window, vars, "YTPLOT") {}

// Each row ties a property label to either a string field or an integer field, with its default
// text; the same array goes to all five property and line methods, so a row changed here changes
// each of them.
std::array<TTypedRow, 20> TYTPlotGraph::Rows() {
  using K = TRowKind;
  return {{{"x", K::IntegerOrExpression, &X, nullptr, "20"},
           {"y", K::IntegerOrExpression, &Y, nullptr, "100"},
           {"w", K::IntegerOrExpression, &W, nullptr, "100"},
           {"h", K::IntegerOrExpression, &H, nullptr, "80"},
           {"Input", K::RealOrExpression, &Input, nullptr, "1"},
           {"Group", K::Integer, nullptr, &Group, "-1"},
           {"DrawAxes (0/1)", K::Integer, nullptr, &DrawAxes, "1"},
           {"AutoTimeScale (0/1)", K::Integer, nullptr, &AutoTimeScale, "1"},
           {"AutoAmpScale (0/1)", K::Integer, nullptr, &AutoAmpScale, "1"},
           {"LogAmpScale (0/1)", K::Integer, nullptr, &LogAmpScale, "0"},
           {"TimeMin", K::RealOrExpression, &TimeMin, nullptr, "0.0"},
           {"TimeMax", K::RealOrExpression, &TimeMax, nullptr, "10.0"},
           {"AmpMin", K::RealOrExpression, &AmpMin, nullptr, "0.0"},
           {"AmpMax", K::RealOrExpression, &AmpMax, nullptr, "1.0"},
           {"FrameWidth", K::Integer, nullptr, &FrameWidth, "1"},
           {"TimeText", K::Text, &TimeText, nullptr, "t"},
           {"AmpText", K::Text, &AmpText, nullptr, "y"},
           {"DrawGrid (0/1)", K::Integer, nullptr, &DrawGrid, "0", 224},
           {"RecorderMode (0/1)", K::Integer, nullptr, &RecorderMode, "0", 271},
           {"TimeMode (0/1/2)", K::Integer, nullptr, &TimeMode, "0", 371}}};
}

void TYTPlotGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  InitTypedRows(*this, elements, properties, elementRow, withDefaults, 27, Rows());
}

void TYTPlotGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  ShowTypedRows(*this, elements, properties, elementRow, Rows());
}

void TYTPlotGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TakeTypedRows(*this, elements, properties, elementRow, Rows());
}

void TYTPlotGraph::WriteLine(std::string& line) { WriteTypedRows(*this, line, Rows()); }
void TYTPlotGraph::ReadLine(std::string& line) { ReadTypedRows(*this, line, Rows()); }

void TYTPlotGraph::Reset() {
  TGraph::Reset();
  Times.Clear();
  Values.Clear();
  WindowStart = 0;
  // The offset is the time of day in hours, e.g. 14:30:00 gives 14 + 30/60 + 0 = 14.5; only
  // TimeMode 3 uses it, so it holds the moment of the last Reset.
  int hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeTime(WallClockNow(), hour, minute, second, msec);
  ClockOffset = static_cast<float>(hour + minute / 60.0L + second / 3600.0L);
  // Done after the samples are cleared, so MemberPlot and the loops below see the group as it is
  // at this Reset.
  BuildMemberList();
}

void TYTPlotGraph::Step(long double time) {
  try {
    const long double v = SignalOrExpressionValue(Input);
    if (v == kNoSignal) return;
    // With time = 1800 s: mode 1 gives 30 min, mode 2 gives 0.5 h, mode 3 with ClockOffset 14.5
    // gives 15.0, which is the clock hour.
    long double t = time;  // TimeMode 0, and any mode that has no meaning
    if (TimeMode == 1) t = time / 60;
    if (TimeMode == 2) t = time / 3600;
    if (TimeMode == 3) t = time / 3600 + ClockOffset;
    float ts = 0, vs = 0;
    // Both values are converted before either is added, so Times and Values always grow together
    // and keep equal lengths.
    if (!ToSingle(t, ts) || !ToSingle(v, vs)) return;
    Times.AddValue(ts);
    Values.AddValue(vs);
  } catch (const std::exception&) {
    // the step records nothing
  }
}

TYTPlotGraph* TYTPlotGraph::MemberPlot(int k) const {
  // Null for a member that is not a y(t) plot; every caller skips those.
  return dynamic_cast<TYTPlotGraph*>(Member(k));
}

void TYTPlotGraph::AdvanceRecorder(float width) {
  // SetScales calls this only after its empty check, so Times has at least one sample here.
  const float newest = static_cast<float>(Times.GetValue(Times.Count() - 1));
  if (!MoveRecorderStart(WindowStart, newest, width)) return;
  // A member with at least as many samples as its master loses the samples at the master's
  // deleted positions (its samples past the master's count stay); one that missed steps the
  // master recorded (an input without signal) cannot be matched by position and is trimmed
  // by its own times.
  const std::vector<bool> drop = SamplesBefore(Times, WindowStart);
  for (int k = 0; k < Members.Count(); ++k) {
    TYTPlotGraph* m = MemberPlot(k);
    if (m == nullptr) continue;
    if (m->Times.Count() >= Times.Count() && m->Values.Count() >= Values.Count())
      DropSamples(m->Times, m->Values, drop);
    else
      DropSamplesBefore(m->Times, m->Values, WindowStart);
  }
  DropSamples(Times, Values, drop);
}

void TYTPlotGraph::SetScales(TKXGraphic& engine) {
  const TSingleRange time = AxisSettings(*this, TimeMin, TimeMax);
  const TSingleRange amp = AxisSettings(*this, AmpMin, AmpMax);
  engine.YLog = LogAmpScale == 1;
  // Without samples the axes fall back to 0..1, and the recorder is neither moved nor trimmed.
  if (Times.Count() == 0) {
    engine.SetXRange(0, 1, engine.PlotWidth);
    engine.SetYRange(0, 1, engine.PlotHeight);
    return;
  }
  if (RecorderMode != 0) {
    // The window is TimeMax wide (not TimeMax - TimeMin).
    AdvanceRecorder(time.Max);
    float end = 0;
    if (!ToSingle(static_cast<long double>(WindowStart) + time.Max, end))
      throw EElementError("Fensterende außerhalb des Zahlenbereichs");
    engine.SetXAxis(true, 0, WindowStart, end, engine.PlotWidth, 0);
  } else if (AutoTimeScale == 1) {
    engine.AutoScaleX(Times);
  } else {
    engine.SetXAxis(true, 0, time.Min, time.Max, engine.PlotWidth, 0);
  }
  if (AutoAmpScale == 1) {
    // The master has samples at this point, so its min and max exist; the members' values widen
    // the range so that the whole group shares one amplitude axis.
    TSingleRange range{Values.MinimumValue(), Values.MaximumValue()};
    for (int k = 0; k < Members.Count(); ++k)
      if (TYTPlotGraph* m = MemberPlot(k)) Widen(range, m->Values);
    if (engine.YLog)
      engine.SetYAxis(true, 0, range.Min, range.Max, engine.PlotHeight, 0);
    else
      engine.SetYRange(range.Min, range.Max, engine.PlotHeight);
  } else {
    engine.SetYAxis(true, 0, amp.Min, amp.Max, engine.PlotHeight, 0);
  }
}

void TYTPlotGraph::DrawOwnCurve(TKXGraphic& engine) { engine.DrawCurve(Times, Values, 0, 0); }

void TYTPlotGraph::DrawInto(TCanvas& canvas, const TRect& rect, bool toPrinter, bool setTime,
                            long double timeMin, long double timeMax, bool setAmp,
                            long double ampMin, long double ampMax) {
  try {
    const TRect device = toPrinter ? canvas.ClipRect() : rect;
    TKXGraphic engine(canvas, device, GeneralSettings().DefaultGridMode);
    if (toPrinter) engine.SetDevice(canvas, device, 1, 1);
    SetStrokeColour(canvas);
    PrepareEngine(engine, canvas);
    engine.SetPlotArea(true, 0.1f, 0.15f, 0.8f, 0.8f);
    // Scales always come from the master, so a member draws on the group's axes; the overrides
    // below are then laid over them.
    static_cast<TYTPlotGraph&>(Master()).SetScales(engine);
    float lo = 0, hi = 0;
    // An override applies only if both bounds fit a single and hi > lo; with 5 and 5, for example,
    // the master's axis stays.
    if (setTime && ToSingle(timeMin, lo) && ToSingle(timeMax, hi) && hi > lo)
      engine.SetXAxis(true, 0, lo, hi, engine.PlotWidth, 0);
    if (setAmp && ToSingle(ampMin, lo) && ToSingle(ampMax, hi) && hi > lo)
      engine.SetYAxis(true, 0, lo, hi, engine.PlotHeight, 0);
    DrawPlot(engine, false);
  } catch (const std::exception&) {
    // a colour or scale that cannot be used ends the drawing
  }
}

void TYTPlotGraph::SaveData() {
  // Only the master's count is checked, so when the master has no samples, no member is saved
  // either.
  if (Times.Count() == 0) return;
  // A window without effects passes a null dialogs pointer on to each save.
  TDataFileDialogs* dialogs = Window->Effects ? Window->Effects->DataFileDialogs() : nullptr;
  std::string name = Comment + ".sim";
  SaveSimDataFile(dialogs, Times, Values, name);
  for (int k = 0; k < Members.Count(); ++k) {
    TYTPlotGraph* m = MemberPlot(k);
    if (m == nullptr) continue;
    name = m->Comment + ".sim";
    SaveSimDataFile(dialogs, m->Times, m->Values, name);
  }
}

}  // namespace velix::anx
