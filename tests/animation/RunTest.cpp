// The run of a picture: start, steps and end as the exports drive them, with a recording
// window and test elements that log what they are asked.
#include "animation/Picture.h"
#include "animation/PlugInData.h"
#include "animation/WindowEffects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Logs each lifecycle call as its name plus the call into one log that every element of a run
// shares, so a test sees the order across elements and not only within one.
class TLogGraph : public TGraph {
 public:
  TLogGraph(TPicture& w, TVariableValues& v, std::vector<std::string>& log, std::string name,
            bool dynamic)
      : TGraph(w, v), Log(log), Name(std::move(name)), Dynamic(dynamic) {}
  void Reset() override { Log.push_back(Name + ".Reset"); }
  void InitSimulation() override { Log.push_back(Name + ".Init"); }
  void Step(long double t) override { Log.push_back(Name + ".Step " + std::to_string(static_cast<double>(t))); }
  void WriteOutput(int32_t) override {
    // " quiet" marks an output made while the picture's RepaintOnOutput is false; in the start
    // test both outputs of StartRun are quiet, yet the flag is true once StartRun returns.
    Log.push_back(Name + ".Out" + (Window->RepaintOnOutput ? "" : " quiet"));
    (*Vars)[kFirstOutput] = (*Vars)[1] * 10;  // o1 := 10 * i1
  }
  void EndSimulation() override { Log.push_back(Name + ".End"); }
  bool IsDynamic() override { return Dynamic; }
  // The name followed by 2000 'd' is long enough that WriteDocText has to cut it to the host's
  // buffer, and element b's text therefore starts "bd".
  std::string DocText() override { return Name + std::string(2000, 'd'); }
  std::vector<std::string>& Log;
  std::string Name;
  bool Dynamic;
};

// Counts repaints and records each window call in order; show, hide and restore also change
// Visible and Minimized, so the picture's later queries see the changed state.
class TFakeWindow : public TWindowEffects {
 public:
  int Repaints = 0;
  bool Visible = true, Minimized = false;
  std::vector<std::string> Calls;
  void Repaint() override { ++Repaints; }
  bool IsVisible() const override { return Visible; }
  bool IsMinimized() const override { return Minimized; }
  void ShowWindow() override { Calls.push_back("show"); Visible = true; }
  void HideWindow() override { Calls.push_back("hide"); Visible = false; }
  void RestoreWindow() override { Calls.push_back("restore"); Minimized = false; }
  void BringToTopWithoutActivating() override { Calls.push_back("top"); }
  void BringToFront() override { Calls.push_back("front"); }
};

// Element a is never dynamic, and b is dynamic unless the constructor gets false; both log into
// Log, and In and Out play the host's port arrays, starting zeroed.
struct TRun {
  TPicture P;
  TFakeWindow W;
  std::vector<std::string> Log;
  long double In[kMaxPorts] = {};
  long double Out[kMaxPorts] = {};
  explicit TRun(bool dynamic = true) {
    P.Effects = &W;
    P.Add(std::make_unique<TLogGraph>(P, P.Values, Log, "a", false));
    P.Add(std::make_unique<TLogGraph>(P, P.Values, Log, "b", dynamic));
    // In[0] becomes i1 and o1 goes to Out[0]; tests that read i2 or i3 through a control raise
    // InCount first.
    P.Settings.InCount = 1;
    P.Settings.OutCount = 1;
  }
};

// StartRun goes phase by phase over the element list (every Reset, then every Init, then the step
// at t = 0, then the outputs) and repaints once.
TEST(PictureRun, StartResetsInitialisesAndStepsOnceAtZero) {
  TRun r;
  r.P.Values[51] = 7;
  r.In[0] = 2;
  r.P.StartRun(0.01L, r.In, r.Out);
  EXPECT_EQ(r.Log, (std::vector<std::string>{"a.Reset", "b.Reset", "a.Init", "b.Init",
                                             "a.Step 0.000000", "b.Step 0.000000",
                                             "a.Out quiet", "b.Out quiet"}));
  EXPECT_TRUE(r.P.Running);
  EXPECT_TRUE(r.P.HasDynamic);
  EXPECT_EQ(r.P.Values[51], 1);  // reset to 0, then one increment
  EXPECT_EQ(r.P.Values[kTimeVariable], 0);
  EXPECT_EQ(r.Out[0], 20);  // o1 of the first step on output 1
  EXPECT_EQ(r.W.Repaints, 1);
  EXPECT_TRUE(r.P.RepaintOnOutput);
  r.Log.clear();
  r.P.EndRun();
  EXPECT_EQ(r.Log, (std::vector<std::string>{"a.End", "b.End"}));
  EXPECT_FALSE(r.P.Running);
  EXPECT_EQ(r.W.Calls, (std::vector<std::string>{"show"}));  // PostSimVisible
}

// The scaled input is in * factor + offset, then held between low and high: 7 * 2 + 1 = 15 gives
// 10, -3 * 2 + 1 = -5 gives 0 and 7 stays; with low 5 above high 1, 3 comes out 5.
TEST(PictureRun, InputScalingAndLimits) {
  struct {
    long double factor, offset, low, high, in, expected;
  } cases[] = {
      {2, 1, 0, 10, 7, 10}, {2, 1, 0, 10, -3, 0}, {2, 1, 0, 10, 3, 7},
      {1, 0, 5, 1, 3, 5},  // a minimum above the maximum wins
  };
  for (const auto& c : cases) {
    TRun r;
    r.P.Settings.InFactor[0] = c.factor;
    r.P.Settings.InOffset[0] = c.offset;
    r.P.Settings.InMin[0] = c.low;
    r.P.Settings.InMax[0] = c.high;
    r.In[0] = c.in;
    r.P.StartRun(0.1L, r.In, r.Out);
    EXPECT_EQ(r.P.Values[1], c.expected) << static_cast<double>(c.in);
  }
}

// A counter adds its increment each step and restarts at 0 when the sum would pass its cycle,
// carrying nothing over: 0.5, 1, then 1.5 > 1 gives 0; c1 = 4 gives 4, 8, then 12 > 10 gives 0.
TEST(PictureRun, CountersWrapAfterTheirCycle) {
  TRun r;
  r.P.Settings.CounterIncrement[0] = "0.5";
  r.P.Settings.CounterCycle[0] = 1;
  r.P.Settings.CounterIncrement[1] = "c1";  // an expression over the constants
  r.P.Values[kFirstConstant] = 4;
  std::vector<long double> first, second;
  r.P.StartRun(1, r.In, r.Out);
  first.push_back(r.P.Values[51]);
  second.push_back(r.P.Values[52]);
  for (int k = 1; k <= 4; ++k) {
    r.P.StepRun(k, r.In, r.Out);
    first.push_back(r.P.Values[51]);
    second.push_back(r.P.Values[52]);
  }
  EXPECT_EQ(first, (std::vector<long double>{0.5L, 1, 0, 0.5L, 1}));
  EXPECT_EQ(second, (std::vector<long double>{4, 8, 0, 4, 8}));  // cycle 10
  // The third counter keeps its default increment of 1 and counts all five steps, StartRun's
  // included.
  EXPECT_EQ(r.P.Values[53], 5);
}

// Each case makes `steps` steps (StartRun plus steps - 1 StepRuns); repaints come only with a
// dynamic element, no StaticContent and, with RefreshCtrl on, i2 at 1 rather than 0, and then on
// every RepaintEvery-th step counting from t = 0.
TEST(PictureRun, RepaintEveryAndItsControls) {
  struct {
    int every;
    bool dynamic, staticContent, refresh;
    long double refreshValue;
    int steps, repaints;
  } cases[] = {
      {3, true, false, false, 0, 7, 3},   // t = 0, then every third step: 0, 3, 6
      {1, true, false, false, 0, 5, 5},   {1, false, false, false, 0, 5, 0},
      {1, true, true, false, 0, 5, 0},    {1, true, false, true, 0, 5, 0},
      {1, true, false, true, 1, 5, 5},
  };
  for (const auto& c : cases) {
    TRun r(c.dynamic);
    r.P.Settings.RepaintEvery = c.every;
    r.P.Settings.StaticContent = c.staticContent;
    r.P.Settings.RefreshCtrl = c.refresh;
    r.P.Settings.RefreshCtrlVar = 2;
    r.P.Settings.InCount = 2;
    r.In[1] = c.refreshValue;
    r.P.StartRun(1, r.In, r.Out);
    for (int k = 1; k < c.steps; ++k) r.P.StepRun(k, r.In, r.Out);
    EXPECT_EQ(r.W.Repaints, c.repaints) << c.every << c.dynamic << c.staticContent << c.refresh;
  }
}

// With repaints held back by the refresh control the counter restarts once it exceeds
// RepaintEvery, also for the largest one a record can hold.
TEST(PictureRun, RepaintCounterRestartsBeyondTheLargestInterval) {
  TRun r;
  r.P.Settings.RepaintEvery = INT32_MAX;
  r.P.Settings.RefreshCtrl = true;
  r.P.Settings.RefreshCtrlVar = 2;  // stays 0: never due
  r.P.Settings.InCount = 2;
  r.P.StartRun(1, r.In, r.Out);
  // Setting the counter directly reaches the limit without 2^31 steps; one StepRun then adds 1,
  // and the next restarts it rather than passing INT32_MAX.
  r.P.RepaintCounter = INT32_MAX - 1;
  r.P.StepRun(1, r.In, r.Out);
  EXPECT_EQ(r.P.RepaintCounter, INT32_MAX);
  r.P.StepRun(2, r.In, r.Out);
  EXPECT_EQ(r.P.RepaintCounter, 0);
  r.P.StepRun(3, r.In, r.Out);
  EXPECT_EQ(r.P.RepaintCounter, 1);
  EXPECT_EQ(r.W.Repaints, 0);
}

// From a 3000 x 300 window, code 1150 adds 150 to the height or takes it off when enlarged, 2000
// adds 1000 to the height, 2100 moves the width by 100 either way, and INT32_MAX leaves the width
// at 16777215 or 0.
TEST(PictureWindowSize, ToggleGrowsAndShrinksWithinTheWindowSizes) {
  struct {
    int32_t code;
    bool enlarged;
    TWindowSize expected;
  } cases[] = {
      {1150, false, {3000, 450}},  {1150, true, {3000, 150}},  {2000, false, {3000, 1300}},
      {2100, false, {3100, 300}},  {2100, true, {2900, 300}},
      {INT32_MAX, false, {16777215, 300}},  // beyond the largest window: held there
      {INT32_MAX, true, {0, 300}},
  };
  for (const auto& c : cases) {
    const TWindowSize got = ToggledWindowSize({3000, 300}, c.code, c.enlarged);
    EXPECT_EQ(got.Width, c.expected.Width) << c.code << c.enlarged;
    EXPECT_EQ(got.Height, c.expected.Height) << c.code << c.enlarged;
  }
}

// i3 = 0 hides first; then i2 = 1 restores the minimized window, shows it and brings it to the
// front, and OnTop comes last. InCount 3 is what lets In[1] and In[2] reach i2 and i3.
TEST(PictureRun, WindowControlsAndIgnoredVariables) {
  TRun r;
  r.P.Settings.InCount = 3;
  r.P.Settings.VisCtrl = true;
  r.P.Settings.VisCtrlVar = 3;
  r.P.Settings.ActCtrl = true;
  r.P.Settings.ActCtrlVar = 2;
  r.P.Settings.OnTop = true;
  r.W.Minimized = true;
  r.In[2] = 0;  // i3 <= 0: hide
  r.In[1] = 1;  // i2 > 0: restore and show
  r.P.StartRun(1, r.In, r.Out);
  EXPECT_EQ(r.W.Calls, (std::vector<std::string>{"hide", "restore", "show", "front", "top"}));
  // A control variable outside the 326 variables is ignored rather than read out of bounds.
  TRun s;
  s.P.Settings.VisCtrl = true;
  s.P.Settings.VisCtrlVar = 400;
  s.P.Settings.OutCount = 90;  // clamped to the 50 outputs
  s.P.StartRun(1, s.In, s.Out);
  EXPECT_TRUE(s.W.Calls.empty());
}

// The window controls follow any picture variable: the time (54) hides the window at t = 0 and
// shows it from t = 1; the first counter (51, 1 after the first step) restores and shows the
// window and lets the repaint through.
TEST(PictureRun, ControlVariablesBeyondTheInputs) {
  TRun time;
  time.P.Settings.VisCtrl = true;
  time.P.Settings.VisCtrlVar = kTimeVariable;
  time.P.StartRun(1, time.In, time.Out);
  EXPECT_EQ(time.W.Calls, (std::vector<std::string>{"hide"}));
  time.P.StepRun(1, time.In, time.Out);
  EXPECT_EQ(time.W.Calls, (std::vector<std::string>{"hide", "show"}));
  TRun counter;
  counter.W.Minimized = true;
  counter.P.Settings.ActCtrl = true;
  counter.P.Settings.ActCtrlVar = 51;
  counter.P.Settings.RefreshCtrl = true;
  counter.P.Settings.RefreshCtrlVar = 51;
  counter.P.StartRun(1, counter.In, counter.Out);
  EXPECT_EQ(counter.W.Calls, (std::vector<std::string>{"restore", "show", "front"}));
  EXPECT_EQ(counter.W.Repaints, 1);
}

// A port without a name gets "I1" or "O1"; a set name is converted to Windows-1252, where "ü" is
// the single byte 0xFC, and cut to 40 bytes.
TEST(PlugInData, PortsAndDocTexts) {
  TRun r;
  r.P.Settings.InCount = 2;
  r.P.Settings.InNames[1] = "Füllstand" + std::string(60, 'x');
  r.P.Settings.OutCount = 1;
  TPlugInPortRecord port{};
  FillPortRecord(r.P, port);
  EXPECT_EQ(port.InputCount, 2);
  EXPECT_EQ(port.OutputCount, 1);
  EXPECT_STREQ(port.InputName[0], "I1");
  EXPECT_EQ(std::string(port.InputName[1]).size(), 40u);  // cut, in Windows-1252
  EXPECT_EQ(static_cast<unsigned char>(port.InputName[1][1]), 0xFC);
  EXPECT_STREQ(port.OutputName[0], "O1");
  char text[VELIX_DOC_TEXT_SIZE + 8];
  // Indexes count from zero over the element list, so -1 and 2 miss both elements, return 0 and
  // leave an empty string; the 'z' fill shows what was written.
  for (int32_t index : {-1, 2}) {
    std::memset(text, 'z', sizeof text);
    EXPECT_EQ(WriteDocText(r.P, index, text), 0) << index;
    EXPECT_EQ(text[0], '\0');
  }
  std::memset(text, 'z', sizeof text);
  // Index 1 is element b: its 2001-character text is cut to the buffer size less one and
  // terminated, and the byte just past the host's buffer stays 'z'.
  EXPECT_EQ(WriteDocText(r.P, 1, text), 1);
  EXPECT_EQ(std::strlen(text), VELIX_DOC_TEXT_SIZE - 1u);  // cut to the host's buffer
  EXPECT_EQ(text[VELIX_DOC_TEXT_SIZE], 'z');
  EXPECT_EQ(std::string(text, 2), "bd");
}

}  // namespace
}  // namespace velix::anx
