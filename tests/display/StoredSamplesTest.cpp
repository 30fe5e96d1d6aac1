// Signal values beyond the single range in the stores of the plot windows: each is held at the
// largest single of its sign, and a value that is no number is stored as 0. The windows then
// scale and draw them with finite numbers, and a saved curve reads back as stored.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "blocks/display/MultiPlot.h"
#include "blocks/display/PlotPaint.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/XYPlot.h"
#include "foundation/DataFiles.h"
#include "foundation/ProjectInfo.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

struct SampleCase {
  const char* Name;
  long double Input;
  float Stored;
};

const SampleCase kSamples[] = {
    {"far above the single range", 1e300L, kMax},
    {"far below the single range", -1e300L, -kMax},
    {"just above the largest single", 3.5e38L, kMax},
    {"the largest single", kMax, kMax},
    {"no number", std::numeric_limits<long double>::quiet_NaN(), 0},
    {"an ordinary value", -2.5L, -2.5f},
};

// A run of ten steps with every plot window on one signal, the range check off (so the values
// reach the windows), the x-y plot and the multi-plot scaling themselves.
struct TStoredRun {
  TDisplayForm F;
  TZeitverlauf* Time = nullptr;
  TRecorder* Recorder = nullptr;
  TScope* Scope = nullptr;
  TXYPlot* XY = nullptr;
  TMultiPlot* Multi = nullptr;

  explicit TStoredRun(long double value) {
    F.Form.RangeCheck = false;
    auto* src = Add(F.Form, new TSignal(&F.Form, [value](long double) { return value; }));
    Time = Add(F.Form, new TZeitverlauf(&F.Form));
    Recorder = Add(F.Form, new TRecorder(&F.Form));
    Scope = Add(F.Form, new TScope(&F.Form));
    XY = Add(F.Form, new TXYPlot(&F.Form));
    Multi = Add(F.Form, new TMultiPlot(&F.Form));
    XY->ManualScale = 0;
    Multi->AutoRefreshDown = 1;
    Wire(F.Form, src, 1, Time, 1);
    Wire(F.Form, src, 1, Recorder, 1);
    Wire(F.Form, src, 1, Scope, 1);
    Wire(F.Form, src, 1, XY, 1);
    Wire(F.Form, src, 1, XY, 2);
    Wire(F.Form, src, 1, Multi, 1);
    blocks::test::SetRun(F.Form, 0.1L, 10, 0);
  }
};

template <class List>
std::vector<float> Values(const List& list) {
  return std::vector<float>(list.begin(), list.end());
}

std::vector<float> Values(const TSingleList& list) {
  std::vector<float> v;
  for (int32_t i = 0; i < list.Count(); ++i) v.push_back(static_cast<float>(list.GetValue(i)));
  return v;
}

TEST(StoredSamples, ValuesBeyondTheSingleRangeAreHeldAtItsEnds) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    TStoredRun r(c.Input);
    ASSERT_TRUE(RunSystem(r.F.Form));
    const struct {
      const char* Store;
      std::vector<float> Samples;
    } stores[] = {
        {"time plot", Values(r.Time->Plot.SignalValues[1])},
        {"recorder", Values(r.Recorder->Channels[1])},
        {"oscilloscope", Values(r.Scope->Channels[1])},
        {"x-y plot x", Values(r.XY->XList)},
        {"x-y plot y", Values(r.XY->YList)},
        {"multi-plot", Values(r.Multi->Curves.back().Values)},
    };
    for (const auto& s : stores) {
      ASSERT_FALSE(s.Samples.empty()) << s.Store;
      for (float v : s.Samples) EXPECT_EQ(v, c.Stored) << s.Store;
    }
  }
}

// The self-scaling windows draw such a run with ordinary labels (no "NAN" or "INF" from an
// overflowing scale) and finite scales, and the saved x-y points read back as stored.
TEST(StoredSamples, SelfScalingWindowsDrawAndSaveThem) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    TStoredRun r(c.Input);
    ASSERT_TRUE(RunSystem(r.F.Form));
    const struct {
      const char* Window;
      std::function<void(TCanvas&, TPlotScales&)> Draw;
    } windows[] = {
        {"x-y plot",
         [&](TCanvas& canvas, TPlotScales& s) {
           DrawTrajectory(*r.XY, canvas, {0, 0, 400, 300}, TPlotTarget::Screen, true, &s);
         }},
        {"multi-plot",
         [&](TCanvas& canvas, TPlotScales& s) {
           DrawMultiPlot(*r.Multi, canvas, {0, 0, 400, 300}, TPlotTarget::Screen, -1, &s);
         }},
    };
    for (const auto& w : windows) {
      SCOPED_TRACE(w.Window);
      TRecordingCanvas canvas;
      TPlotScales scales;
      w.Draw(canvas, scales);
      const std::string text = canvas.Text();
      EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
      EXPECT_EQ(text.find("INF"), std::string::npos) << text;
      for (const TAxisScale& axis : {scales.X, scales.Y})
        for (float v : {axis.Start, axis.End, axis.Step, axis.FirstTick, axis.LastTick, axis.Scale})
          EXPECT_TRUE(std::isfinite(v)) << v;
    }

    TSingleList xs, ys;
    for (float v : r.XY->XList) xs.AddValue(v);
    for (float v : r.XY->YList) ys.AddValue(v);
    const std::string file = r.F.File("punkte.xy");
    TProjectInfo info;
    WriteXYFile(file, xs, ys, info);
    TSingleList xsBack, ysBack;
    TProjectInfo infoBack;
    ReadXYFile(file, xsBack, ysBack, infoBack);
    EXPECT_EQ(Values(xsBack), Values(xs));
    EXPECT_EQ(Values(ysBack), Values(ys));
  }
}

}  // namespace
}  // namespace velix::display::test
