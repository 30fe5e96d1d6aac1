// The y(t) and XY plot elements without drawing: property rows and picture lines with their
// format gates, what a step records, a run whose saved files equal those numpy writes, the
// schedule of UpdateRate, the group's automatic ranges and the recorder window.
#include "PlotFixture.h"
#include "animation/elements/display/PlotDataFiles.h"
#include "foundation/RunTimeErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>

#include <unistd.h>

namespace velix::anx {
namespace {

using namespace plottest;

// These are the fields that come before the comment field, which kBase leaves open, so the next
// tab closes an empty comment. PlotLine puts a comment there.
const std::string kBase = "0\t16777215\t1\t-1\t0\t0\t";
// After the place come Input 1, Group -1, DrawAxes, AutoTimeScale and AutoAmpScale 1, LogAmpScale
// 0, the four axis bounds, FrameWidth 1, texts t and y, and DrawGrid, RecorderMode and TimeMode 0.
const std::string kYTDefault = "YTPLOT\t" + kBase +
    "\t20\t150\t200\t120\t1\t-1\t1\t1\t1\t0\t0.0\t10.0\t0.0\t1.0\t1\tt\ty\t0\t0\t0";
// After the place come x-Input 1, y-Input 2, Group -1, DrawAxes 1, AutoScale 1, the four bounds
// 0..1, FrameWidth 1, texts x and y, DrawGrid 0 and UpdateRate 0.0.
const std::string kXYDefault = "XYPLOT\t" + kBase +
    "\t20\t150\t200\t120\t1\t2\t-1\t1\t1\t0.0\t1.0\t0.0\t1.0\t1\tx\ty\t0\t0.0";

// The property rows are the seven rows before the plot's fields plus one row per label: 7 + 20 =
// 27 and 7 + 18 = 25. Taking over the freshly initialised grid gives the place 20, 100, 100, 80
// rather than the constructor's.
TEST(PlotElements, DefaultsGridRowsAndTakeOver) {
  struct TCase {
    const char* Keyword;
    std::string ConstructorLine;
    int Rows;
    std::vector<std::string> Labels;  // rows 7 on
    std::string GridLine;             // taken over from the grid defaults
  };
  const TCase cases[] = {
      {"YTPLOT", kYTDefault, 27,
       {"x", "y", "w", "h", "Input", "Group", "DrawAxes (0/1)", "AutoTimeScale (0/1)",
        "AutoAmpScale (0/1)", "LogAmpScale (0/1)", "TimeMin", "TimeMax", "AmpMin", "AmpMax",
        "FrameWidth", "TimeText", "AmpText", "DrawGrid (0/1)", "RecorderMode (0/1)",
        "TimeMode (0/1/2)"},
       "YTPLOT\t" + kBase + "\t20\t100\t100\t80\t1\t-1\t1\t1\t1\t0\t0.0\t10.0\t0.0\t1.0\t1\tt\ty\t0\t0\t0"},
      {"XYPLOT", kXYDefault, 25,
       {"x", "y", "w", "h", "x-Input", "y-Input", "Group", "DrawAxes (0/1)", "AutoScale (0/1)",
        "xMin", "xMax", "yMin", "yMax", "FrameWidth", "xText", "yText", "DrawGrid (0/1)",
        "UpdateRate (0=auto)"},
       "XYPLOT\t" + kBase + "\t20\t100\t100\t80\t1\t2\t-1\t1\t1\t0.0\t1.0\t0.0\t1.0\t1\tx\ty\t0\t0.0"},
  };
  TPicture p;
  for (const TCase& c : cases) {
    auto e = CreateElement(p, c.Keyword);
    EXPECT_EQ(LineOf(*e), c.ConstructorLine);
    EXPECT_TRUE(e->IsDynamic());
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 2, true);
    EXPECT_EQ(props.RowCount, c.Rows) << c.Keyword;
    for (size_t k = 0; k < c.Labels.size(); ++k)
      EXPECT_EQ(props.Cell(0, 7 + static_cast<int>(k)), c.Labels[k]) << c.Keyword << k;
    e->TakeProperties(elements, props, 2);
    EXPECT_EQ(LineOf(*e), c.GridLine);
    // Expressions are stored upper-cased, texts as typed; a refused cell ends the take-over
    // with the rows before it taken.
    props.SetCell(1, 7, "i3*2");
    props.SetCell(1, 11, "i1+i2");
    // Row 21 is FrameWidth on a y(t) plot and xText on an XY plot. It lies after the Group row, so
    // it is never taken and keeps 1 or x.
    props.SetCell(1, 21, "Zeit äöü");
    const int groupRow = std::string(c.Keyword) == "YTPLOT" ? 12 : 13;
    // Group is row 12 on a y(t) plot and row 13 on an XY plot; "1.5" is no integer, so the
    // take-over throws there.
    props.SetCell(1, groupRow, "1.5");
    EXPECT_THROW(e->TakeProperties(elements, props, 2), EConvertError) << c.Keyword;
    TStringGrid shownElements, shown;
    // ShowProperties writes the element's current values into a fresh grid, which shows what the
    // failed take-over kept.
    e->ShowProperties(shownElements, shown, 2);
    EXPECT_EQ(shown.Cell(1, 7), "I3*2");
    EXPECT_EQ(shown.Cell(1, 11), "I1+I2");
    EXPECT_EQ(shown.Cell(1, 21), std::string(c.Keyword) == "YTPLOT" ? "1" : "x");  // not reached
  }
}

TEST(PlotElements, PictureLinesReadBackByteForByteAndGatesKeepDefaults) {
  // Non-default values in every field, expressions and Windows-1252 texts.
  const std::string yt = "YTPLOT\t255\t-1\t-2\tI5\t0\t2\tDrehzahl äöü\tI1*10\t170\t210\t90+I2\t"
                         "I3\t4\t0\t0\t0\t1\t-5\tI4\t0.5\t2\t3\tt in s\tn / min\t1\t1\t3";
  const std::string xy = "XYPLOT\t65280\t12632256\t3\t-1\t0\t0\tBahn °C\t5\t6\t7\t8\tI1\tSIN(I2)"
                         "\t3\t0\t0\t-1\t1\t-2\t2\t0\tx-Achse\ty-Achse\t1\t0.1*I3";
  {
    // Format 439 reads every field, including all of the gated ones below.
    const TFormatScope scope(439);
    TPicture p;
    AddFromLine<TYTPlotGraph>(p, yt);
    AddFromLine<TXYPlotGraph>(p, xy);
    EXPECT_EQ(LineOf(*p.Elements[0]), yt);
    EXPECT_EQ(LineOf(*p.Elements[1]), xy);
    const std::string bytes = WritePictureFile(p);
    // The written file holds the comment's umlauts as three single bytes, in the Windows-1252
    // encoding named above.
    EXPECT_NE(bytes.find("Drehzahl \xE4\xF6\xFC"), std::string::npos);
    TPicture q;
    ASSERT_TRUE(ReadPictureFile(q, bytes));
    // The constant comments read back with their separating blank (shown by the picture file's
    // own test); the element lines and the other settings come back byte for byte.
    q.Settings.ConstComments = p.Settings.ConstComments;
    EXPECT_EQ(WritePictureFile(q), bytes);
  }
  // Per gate: format N keeps the constructor default, N + 1 reads the field.
  struct TGate {
    int Format;
    int32_t DrawGrid, RecorderMode, TimeMode;
    const char* UpdateRate;
  };
  // The pairs show each gate: DrawGrid is read from 225 on, RecorderMode from 272, TimeMode from
  // 372 and UpdateRate from 405. Below its gate a field keeps its default, 0 or "0.0", although
  // the line holds 1, 1, 3 and 0.1*I3.
  const TGate gates[] = {{224, 0, 0, 0, "0.0"},         {225, 1, 0, 0, "0.0"},
                         {271, 1, 0, 0, "0.0"},         {272, 1, 1, 0, "0.0"},
                         {371, 1, 1, 0, "0.0"},         {372, 1, 1, 3, "0.0"},
                         {404, 1, 1, 3, "0.0"},         {405, 1, 1, 3, "0.1*I3"}};
  for (const TGate& g : gates) {
    // Each gate sets the format only for its own iteration; the scope puts the previous number
    // back when it ends.
    const TFormatScope scope(g.Format);
    TPicture p;
    auto& a = AddFromLine<TYTPlotGraph>(p, yt);
    auto& b = AddFromLine<TXYPlotGraph>(p, xy);
    EXPECT_EQ(a.DrawGrid, g.DrawGrid) << g.Format;
    EXPECT_EQ(a.RecorderMode, g.RecorderMode) << g.Format;
    EXPECT_EQ(a.TimeMode, g.TimeMode) << g.Format;
    EXPECT_EQ(b.DrawGrid, g.DrawGrid) << g.Format;
    EXPECT_EQ(b.UpdateRate, g.UpdateRate) << g.Format;
  }
}

TEST(PlotElements, AnIntegerFieldThatIsNoIntegerRefusesTheLine) {
  const TFormatScope scope(439);
  TPicture p;
  for (std::string line : {kYTDefault, kXYDefault}) {
    // The first place where Group -1 is followed by the two ones is the Group field. Four
    // characters, "\t-1\t", become "\tg1\t", so the field count stays the same.
    line.replace(line.find("\t-1\t1\t1\t"), 4, "\tg1\t");  // the Group field
    // Reading through the common base type shows the refusal comes from ReadLine, before any cast
    // to the concrete kind.
    EXPECT_THROW(AddFromLine<TPlotGraph>(p, line), EConvertError) << line;
  }
}

TEST(PlotElements, WhatOneStepRecords) {
  // The clock stands at 14:30:00.250. Time of day adds the run time to 14.5 hours, so 1800 s gives
  // 14.5 + 0.5 = 15.
  const TClockScope clock(14, 30, 0, 250);  // milliseconds are ignored
  struct TCase {
    const char* What;
    const char* Input;
    int32_t TimeMode;
    long double Time;
    long double I1;
    int Samples;
    float RecordedTime, RecordedValue;
  };
  // Each case records one step of a fresh y(t) plot. Minutes and hours divide 1800 s into 30 and
  // 0.5. Input 60, the no-signal value and any value or time beyond the single range record
  // nothing; a time of 1e39 lies above the single maximum of about 3.4e38.
  const TCase cases[] = {
      {"seconds", "1", 0, 1800, 0.25L, 1, 1800.0f, 0.25f},
      {"minutes", "1", 1, 1800, 0.25L, 1, 30.0f, 0.25f},
      {"hours", "1", 2, 1800, 0.25L, 1, 0.5f, 0.25f},
      {"time of day from 14:30:00", "1", 3, 1800, 0.25L, 1, 15.0f, 0.25f},
      {"an unknown mode records seconds", "1", 7, 12, 0.25L, 1, 12.0f, 0.25f},
      {"widened single", "1", 0, 0.1L, 0.1L, 1, 0.1f, 0.1f},
      {"expression", "I1*2", 0, 3, 0.25L, 1, 3.0f, 0.5f},
      {"no signal number", "60", 0, 1, 0.25L, 0, 0, 0},
      {"the no-signal value itself", "1", 0, 1, -99999.0L, 0, 0, 0},
      {"beyond the single range", "1", 0, 1, 1e39L, 0, 0, 0},
      {"time beyond the single range", "1", 0, 1e39L, 1, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TPicture p;
    auto& plot = dynamic_cast<TYTPlotGraph&>(p.Add(CreateElement(p, "YTPLOT")));
    plot.Input = c.Input;
    plot.TimeMode = c.TimeMode;
    plot.Reset();
    p.Values[1] = c.I1;
    plot.Step(c.Time);
    // Times and Values must always grow together; a step either adds to both or to neither.
    ASSERT_EQ(plot.Times.Count(), c.Samples) << c.What;
    ASSERT_EQ(plot.Values.Count(), c.Samples) << c.What;
    if (c.Samples == 0) continue;
    // The stored sample equals the single-precision value widened, so 0.1 comes back as float 0.1,
    // not as the long double 0.1.
    EXPECT_EQ(plot.Times.GetValue(0), static_cast<long double>(c.RecordedTime)) << c.What;
    EXPECT_EQ(plot.Values.GetValue(0), static_cast<long double>(c.RecordedValue)) << c.What;
  }
}

TEST(PlotElements, XYPairsSkipNoSignalAndAnUnusableRate) {
  struct TCase {
    const char* X;
    const char* Y;
    const char* Rate;
    int Pairs;  // over the steps t = 0, 0.5, 1
  };
  // A rate of 0.0 or "0" records every step. A rate of 0.5 records at 0.5 and 1 but not at 0. An
  // input number 60 or 77, a rate that cannot be evaluated, or a y of 2e39 records nothing.
  const TCase cases[] = {
      {"1", "2", "0.0", 3},  {"1", "2", "0.5", 2},  // none at t = 0 with a rate
      {"60", "2", "0.0", 0}, {"1", "77", "0.0", 0}, {"1", "2", "3+(", 0},
      {"1", "I2*1E39", "0", 0},
  };
  for (const TCase& c : cases) {
    TPicture p;
    auto& plot = dynamic_cast<TXYPlotGraph&>(p.Add(CreateElement(p, "XYPLOT")));
    plot.XInput = c.X;
    plot.YInput = c.Y;
    plot.UpdateRate = c.Rate;
    plot.Reset();
    p.Values[1] = 1;
    p.Values[2] = 2;
    // The signals are set once, so every step sees x 1 and y 2.
    for (long double t : {0.0L, 0.5L, 1.0L}) plot.Step(t);
    EXPECT_EQ(plot.XValues.Count(), c.Pairs) << c.X << " " << c.Y << " " << c.Rate;
    EXPECT_EQ(plot.YValues.Count(), c.Pairs);
  }
}

// ---- a run against numpy's files ---------------------------------------------------------

struct TInputs {
  std::vector<long double> Sine, Pt1;
};

// Each line has three tab-separated fields: the first is skipped, the second is the sine input and
// the rest of the line is the other input.
TInputs LoadInputs() {
  std::istringstream in(PlotData("inputs.txt"));
  TInputs r;
  std::string line;
  while (std::getline(in, line)) {
    NextTabField(line);
    r.Sine.push_back(ParseFloat(NextTabField(line)));
    r.Pt1.push_back(ParseFloat(line));
  }
  return r;
}

// The comment becomes the element's name in the save dialog: "sine" is proposed as sine.sim.
std::string PlotLine(const char* keyword, const std::string& comment, const std::string& middle) {
  return std::string(keyword) + "\t" + kBase + comment + "\t20\t150\t200\t120\t" + middle;
}

struct TRunPicture {
  TPicture P;
  TPlotWindow W;
  TYTPlotGraph* Sine;
  TYTPlotGraph* Pt1;
  TXYPlotGraph* XYMaster;
  TXYPlotGraph* XYMember;

  // The format scope covers only the reading of the four lines. Sine (Input 1) and Pt1 (Input 2)
  // form group 1, with Sine first. XYMaster (inputs 1 and 2, UpdateRate 0.1) and XYMember (inputs
  // swapped, rate 0) form group 2.
  explicit TRunPicture(int timeMode) {
    const TFormatScope scope(439);
    P.Effects = &W;
    P.Settings.InCount = 2;
    const std::string mode = std::to_string(timeMode);
    Sine = &AddFromLine<TYTPlotGraph>(
        P, PlotLine("YTPLOT", "sine", "1\t1\t1\t1\t1\t0\t0.0\t10.0\t0.0\t1.0\t1\tt\ty\t0\t0\t" + mode));
    XYMaster = &AddFromLine<TXYPlotGraph>(
        P, PlotLine("XYPLOT", "xy", "1\t2\t2\t1\t1\t0.0\t1.0\t0.0\t1.0\t1\tx\ty\t0\t0.1"));
    Pt1 = &AddFromLine<TYTPlotGraph>(
        P, PlotLine("YTPLOT", "pt1", "2\t1\t1\t1\t1\t0\t0.0\t10.0\t0.0\t1.0\t1\tt\ty\t0\t0\t" + mode));
    XYMember = &AddFromLine<TXYPlotGraph>(
        P, PlotLine("XYPLOT", "xy2", "2\t1\t2\t1\t1\t0.0\t1.0\t0.0\t1.0\t1\tx\ty\t0\t0"));
  }

  // The first sample starts the run with 0.01 as its first argument; every later one steps at k *
  // 0.01, so the 301 samples span 0 to 3.00. EndRun follows the last step.
  void Run(const TInputs& inputs) {
    std::array<long double, kMaxPorts> out{};
    std::array<long double, kMaxPorts> in{};
    for (size_t k = 0; k < inputs.Sine.size(); ++k) {
      in[0] = inputs.Sine[k];
      in[1] = inputs.Pt1[k];
      const long double t = static_cast<long double>(k) * 0.01L;
      if (k == 0)
        P.StartRun(0.01L, in.data(), out.data());
      else
        P.StepRun(t, in.data(), out.data());
    }
    P.EndRun();
  }
};

// Each time mode runs in a fresh picture. The fixed clock makes mode 3's time of day repeatable
// against the stored files.
TEST(PlotElements, RecordedRunEqualsNumpyFilesInEveryTimeMode) {
  const TClockScope clock(14, 30, 0, 0);
  const TInputs inputs = LoadInputs();
  ASSERT_EQ(inputs.Sine.size(), 301u);
  for (int mode = 0; mode <= 3; ++mode) {
    TRunPicture r(mode);
    r.Run(inputs);
    const std::string m = "yt_mode" + std::to_string(mode);
    // y(t) files separate time and value by one blank.
    EXPECT_EQ(PlotDataText(r.Sine->Times, r.Sine->Values, " "), PlotData(m + "_sine.sim")) << mode;
    EXPECT_EQ(PlotDataText(r.Pt1->Times, r.Pt1->Values, " "), PlotData(m + "_pt1.sim")) << mode;
  }
  // The XY pairs: the master on its UpdateRate schedule, the member at every step.
  TRunPicture r(0);
  r.Run(inputs);
  // The XY files separate x and y by three blanks.
  EXPECT_EQ(PlotDataText(r.XYMaster->XValues, r.XYMaster->YValues, "   "), PlotData("xy_master.xy"));
  EXPECT_EQ(PlotDataText(r.XYMember->XValues, r.XYMember->YValues, "   "), PlotData("xy_member.xy"));
}

TEST(PlotElements, SavingWritesEachPlotOfTheGroupThroughItsOwnDialog) {
  const TInputs inputs = LoadInputs();
  TRunPicture r(0);
  // The process id keeps parallel runs from sharing the folder.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("anx_plot_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Nothing recorded yet: no dialog at all.
  r.Sine->SaveData();
  r.XYMaster->SaveData();
  EXPECT_TRUE(r.W.Dialogs.Proposed.empty());

  r.Run(inputs);
  // The answers are used in call order: a.sim for Sine, Cancel for its member Pt1, then c.xy and
  // d.xy for the XY master and its member.
  r.W.Dialogs.Answers = {(dir / "a.sim").string(), std::nullopt, (dir / "c.xy").string(),
                         (dir / "d.xy").string()};
  r.Sine->SaveData();      // master and its member: two dialogs, the second cancelled
  r.XYMaster->SaveData();  // two more
  // A master's SaveData opens one dialog per plot of its group, proposing the comment plus the
  // kind's extension.
  EXPECT_EQ(r.W.Dialogs.Proposed, (std::vector<std::string>{"sine.sim", "pt1.sim", "xy.xy", "xy2.xy"}));
  EXPECT_EQ(r.W.Dialogs.Filters[0], "Simulationsdateien (*.sim)|*.SIM");
  EXPECT_EQ(r.W.Dialogs.Filters[2], "xy-Wertepaardateien (*.xy)|*.XY");
  EXPECT_EQ(FileBytes((dir / "a.sim").string()), PlotData("yt_mode0_sine.sim"));
  // b.sim was never offered; the check confirms that the cancelled dialog wrote nothing under a
  // name of its own.
  EXPECT_FALSE(std::filesystem::exists(dir / "b.sim"));
  EXPECT_EQ(FileBytes((dir / "c.xy").string()), PlotData("xy_master.xy"));
  EXPECT_EQ(FileBytes((dir / "d.xy").string()), PlotData("xy_member.xy"));

  // A folder that does not exist: the write error reaches the caller, nothing is left behind.
  r.W.Dialogs.Answers.assign(6, (dir / "missing" / "x.sim").string());
  EXPECT_THROW(r.Sine->SaveData(), EInOutError);
  std::filesystem::remove_all(dir);
}

TEST(PlotElements, AutomaticRangesAreTheGroupsMinimumAndMaximum) {
  const TInputs inputs = LoadInputs();
  TRunPicture r(0);
  r.Run(inputs);
  std::istringstream ranges(PlotData("ranges.txt"));
  std::map<std::string, std::pair<float, float>> expected;
  std::string name, lo, hi;
  while (ranges >> name >> lo >> hi)
    expected[name] = {static_cast<float>(ParseFloat(lo)), static_cast<float>(ParseFloat(hi))};

  TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
  // Each call builds a fresh graphic with the same plot area and lets the master set the scales of
  // its whole group.
  const auto scaled = [&](TPlotGraph& master) {
    auto g = std::make_unique<TKXGraphic>(canvas, TRect{0, 0, 400, 300});
    g->SetPlotArea(true, 0.1f, 0.1f, 0.8f, 0.8f);
    master.SetScales(*g);
    return g;
  };
  // The reference scale comes from handing the expected minimum and maximum straight to SetXRange
  // or SetYRange. Equal scales thus mean SetScales used exactly the group's range.
  const auto reference = [&](bool x, std::pair<float, float> range) {
    TKXGraphic g(canvas, {0, 0, 400, 300});
    g.SetPlotArea(true, 0.1f, 0.1f, 0.8f, 0.8f);
    if (x)
      g.SetXRange(range.first, range.second, g.PlotWidth);
    else
      g.SetYRange(range.first, range.second, g.PlotHeight);
    return x ? g.XScale : g.YScale;
  };
  // Every derived field is compared exactly, not only the range ends.
  const auto same = [](const TAxisScale& a, const TAxisScale& b) {
    return a.Min == b.Min && a.Max == b.Max && a.Start == b.Start && a.End == b.End &&
           a.Step == b.Step && a.Scale == b.Scale;
  };
  auto yt = scaled(*r.Sine);
  EXPECT_TRUE(same(yt->YScale, reference(false, expected["yt"])));
  auto xy = scaled(*r.XYMaster);
  EXPECT_TRUE(same(xy->XScale, reference(true, expected["xyx"])));
  EXPECT_TRUE(same(xy->YScale, reference(false, expected["xyy"])));
  // A fixed amplitude axis ignores the samples.
  r.Sine->AutoAmpScale = 0;
  r.Sine->AmpMin = "-3";
  // A maximum that is not above the minimum becomes the minimum plus one: -3 .. -3 gives -3 .. -2.
  r.Sine->AmpMax = "-3";  // not above the minimum: -3 .. -2
  auto fixed = scaled(*r.Sine);
  EXPECT_EQ(fixed->YScale.Min, -3.0f);
  EXPECT_EQ(fixed->YScale.Max, -2.0f);
}

// A recorder plot and the member of its group, as a run starts them.
std::pair<TYTPlotGraph*, TYTPlotGraph*> RecorderGroup(TPicture& p, const char* timeMax,
                                                      const std::function<void(TYTPlotGraph&)>& member) {
  // The first plot made is the group's master. Both plots share group 4, recorder mode and TimeMax
  // before the member hook runs, and then every element is reset.
  auto& master = dynamic_cast<TYTPlotGraph&>(p.Add(CreateElement(p, "YTPLOT")));
  auto& second = dynamic_cast<TYTPlotGraph&>(p.Add(CreateElement(p, "YTPLOT")));
  for (TYTPlotGraph* g : {&master, &second}) {
    g->Group = 4;
    g->RecorderMode = 1;
    g->TimeMax = timeMax;
  }
  member(second);
  for (auto& e : p.Elements) e->Reset();
  return {&master, &second};
}

TEST(PlotElements, RecorderWindowFollowsThePythonModel) {
  TPicture p;
  auto [m, s] = RecorderGroup(p, "3", [](TYTPlotGraph& g) { g.Input = "2"; });
  TYTPlotGraph& master = *m;
  TYTPlotGraph& member = *s;
  std::istringstream model(PlotData("recorder.txt"));
  TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
  // Every step sets input 1 to k * 0.25. Input 2 has no signal when k % 4 is 1, so the member
  // skips those steps. A model row is compared at k = 6, 13, ..., 55, after both plots were
  // painted.
  for (int k = 0; k <= 60; ++k) {
    p.Values[1] = k * 0.25L;
    p.Values[2] = k % 4 == 1 ? kNoSignal : k * 0.25L;
    master.Step(k * 0.25L);
    member.Step(k * 0.25L);
    if (k % 7 != 6) continue;
    master.Paint(canvas);  // a repaint scales the group
    member.Paint(canvas);
    std::string step, start, count, first, memberCount, memberFirst;
    model >> step >> start >> count >> first >> memberCount >> memberFirst;
    ASSERT_EQ(step, std::to_string(k));
    // The window start is compared as single precision, the form in which it is stored.
    EXPECT_EQ(master.WindowStart, static_cast<float>(ParseFloat(start))) << k;
    EXPECT_EQ(master.Times.Count(), std::stoi(count)) << k;
    EXPECT_EQ(master.Times.GetValue(0), ParseFloat(first)) << k;
    EXPECT_EQ(member.Times.Count(), std::stoi(memberCount)) << k;
    EXPECT_EQ(member.Values.Count(), std::stoi(memberCount)) << k;
    EXPECT_EQ(member.Times.GetValue(0), ParseFloat(memberFirst)) << k;
  }
}

TEST(PlotElements, RecorderMembersRecordedInEveryStepLoseTheMastersPositions) {
  TPicture p;
  // The member's times in minutes: none of them reaches the master's window.
  auto [m, s] = RecorderGroup(p, "10", [](TYTPlotGraph& g) { g.TimeMode = 1; });
  TYTPlotGraph& master = *m;
  TYTPlotGraph& member = *s;
  for (int k = 0; k < 22; ++k) {
    p.Values[1] = k;
    master.Step(k * 0.5L);
    member.Step(k * 0.5L);
  }
  TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
  master.Paint(canvas);
  // One repaint moves the 10-wide window by half, to 5. It drops the master's ten samples 0 .. 4.5
  // and keeps the twelve from 5 to 10.5.
  EXPECT_EQ(master.WindowStart, 5.0f);
  ASSERT_EQ(master.Times.Count(), 12);
  ASSERT_EQ(member.Times.Count(), 12);  // deleted at the master's positions, not by its own times
  // The member keeps the same twelve positions, so its first time is 5 s written in minutes.
  EXPECT_EQ(member.Times.GetValue(0), static_cast<float>(5.0L / 60));
  // Both plots read input 1, so equal positions hold equal values.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(member.Values.GetValue(i), master.Values.GetValue(i)) << i;
}

TEST(PlotElements, RecorderMembersAreTrimmedAtTheMastersPositionsUnlessTheyHaveFewer) {
  struct TCase {
    const char* Name;
    std::vector<int> MasterGaps, MemberGaps;  // steps without signal
    int MasterKept;
    std::vector<float> MemberTimes;  // what the member keeps
  };
  // With TimeMax 4 the window is 4 wide. In "member has more", the master lacks steps 1 and 2, so
  // dropping its times 0, 3, 4 and 5 removes four positions and leaves the member 4 .. 10.
  const TCase cases[] = {
      // both record every step: the same positions go
      {"equal", {}, {}, 5, {6, 7, 8, 9, 10}},
      // the master missed two steps: its first four samples (0, 3, 4, 5) go, and with them the
      // member's first four positions, whatever their times
      {"member has more", {1, 2}, {}, 5, {4, 5, 6, 7, 8, 9, 10}},
      // a member with fewer samples cannot be matched by position: trimmed by its own times
      {"member has fewer", {}, {1, 2}, 5, {6, 7, 8, 9, 10}},
  };
  for (const TCase& c : cases) {
    TPicture p;
    auto [m, s] = RecorderGroup(p, "4", [](TYTPlotGraph& g) { g.Input = "2"; });
    const auto gap = [](const std::vector<int>& gaps, int k) {
      return std::find(gaps.begin(), gaps.end(), k) != gaps.end();
    };
    for (int k = 0; k <= 10; ++k) {
      // A gap feeds the no-signal value, so that plot records nothing at step k.
      p.Values[1] = gap(c.MasterGaps, k) ? kNoSignal : k;
      // The member's value is 100 plus its time, so the check below can tell which positions it
      // kept.
      p.Values[2] = gap(c.MemberGaps, k) ? kNoSignal : 100 + k;
      m->Step(k);
      s->Step(k);
    }
    // The window moves on by one half (2) per repaint: 2, 4, 6, then the newest sample lies
    // inside it.
    TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
    // The fourth repaint finds 10 inside 6 .. 10 and leaves the window where it is.
    for (int repaint = 0; repaint < 4; ++repaint) m->Paint(canvas);
    EXPECT_EQ(m->WindowStart, 6.0f) << c.Name;
    EXPECT_EQ(m->Times.Count(), c.MasterKept) << c.Name;
    ASSERT_EQ(s->Times.Count(), static_cast<int>(c.MemberTimes.size())) << c.Name;
    ASSERT_EQ(s->Values.Count(), s->Times.Count()) << c.Name;
    for (int i = 0; i < s->Times.Count(); ++i) {
      EXPECT_EQ(s->Times.GetValue(i), c.MemberTimes[static_cast<size_t>(i)]) << c.Name << " " << i;
      EXPECT_EQ(s->Values.GetValue(i), 100 + c.MemberTimes[static_cast<size_t>(i)]) << c.Name << " " << i;
    }
  }
}

TEST(PlotElements, RecorderAxisAndTheEdgeCasesOfItsWidth) {
  struct TCase {
    const char* TimeMin;
    const char* TimeMax;
    std::vector<long double> Times;
    float Start;  // the window start after one repaint
    int Kept;
    float AxisMin, AxisMax;
  };
  // The width is TimeMax, or TimeMin + 1 when TimeMax is not above TimeMin, and each repaint moves
  // the start from 0 by half of it. With 0 and 10, newest 10.5: start 5, samples 0 and 4 go, axis
  // 5 .. 15. With -5 and -3 the width is -3: start -1.5, axis -1.5 .. -4.5.
  const TCase cases[] = {
      {"0", "10", {0, 4, 10}, 0, 3, 0, 10},             // the newest sample inside: no move
      {"0", "10", {0, 4, 9, 10.5}, 5, 2, 5, 15},         // 10.5 still shows 5 to 15
      {"0", "10", {0, 4, 9, 31}, 5, 2, 5, 15},           // one half per repaint, however far
      {"7", "7", {0, 7.5, 9}, 4, 2, 4, 12},              // TimeMax not above TimeMin: 8 wide
      {"0", "1E-6", {0, 1e6L}, 5e-7f, 1, 0, 0},         // a tiny window: one tiny move
      {"-5", "-3", {0, 4}, -1.5f, 2, -1.5f, -4.5f},      // TimeMax wide even when negative
      {"-1", "0", {-2, 0, 4}, 0, 2, 0, 0},               // 0 wide: moves by 0, drops what lies before
  };
  for (const TCase& c : cases) {
    TPicture p;
    auto& plot = dynamic_cast<TYTPlotGraph&>(p.Add(CreateElement(p, "YTPLOT")));
    plot.RecorderMode = 1;
    plot.TimeMin = c.TimeMin;
    plot.TimeMax = c.TimeMax;
    plot.Reset();
    for (long double t : c.Times) {
      p.Values[1] = 0.5;
      plot.Step(t);
    }
    TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
    TKXGraphic g(canvas, {0, 0, 400, 300});
    g.SetPlotArea(true, 0.1f, 0.1f, 0.8f, 0.8f);
    plot.SetScales(g);
    // The tolerance grows with the start, so the tiny case and the large ones are both checked at
    // single precision.
    EXPECT_NEAR(plot.WindowStart, c.Start, 1e-6 * std::max(1.0f, c.Start)) << c.TimeMax;
    EXPECT_EQ(plot.Times.Count(), c.Kept) << c.TimeMax;
    // A zero-wide axis is not compared, as in the 1E-6 and 0-wide cases whose bounds are equal.
    if (c.AxisMax != c.AxisMin) {
      EXPECT_EQ(g.XScale.Min, c.AxisMin) << c.TimeMax;
      EXPECT_EQ(g.XScale.Max, c.AxisMax) << c.TimeMax;
    }
  }
  // A window left behind catches up by one half per repaint and stops once the newest sample
  // lies inside it.
  TPicture p;
  auto& plot = dynamic_cast<TYTPlotGraph&>(p.Add(CreateElement(p, "YTPLOT")));
  // The defaults TimeMin 0 and TimeMax 10 give a width of 10, so every repaint moves the start by
  // 5.
  plot.RecorderMode = 1;
  plot.Reset();
  for (long double t : {0.0L, 4.0L, 9.0L, 31.0L}) {
    p.Values[1] = 0.5;
    plot.Step(t);
  }
  TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
  std::vector<float> starts;
  for (int k = 0; k < 7; ++k) {
    plot.Paint(canvas);
    starts.push_back(plot.WindowStart);
  }
  // After five moves the window 25 .. 35 holds 31, so the start stays at 25. Only the sample at 31
  // is left.
  EXPECT_EQ(starts, (std::vector<float>{5, 10, 15, 20, 25, 25, 25}));
  EXPECT_EQ(plot.Times.Count(), 1);
}

}  // namespace
}  // namespace velix::anx
