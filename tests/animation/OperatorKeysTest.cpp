// The key elements (key events, polled key state) and the analysis button (press, plot search,
// disabled look), with their property rows and picture lines.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/WindowEffects.h"
#include "animation/elements/operator/KeyGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/YTAnalyzeGraph.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

class TFakeServices : public TOperatorServices {
 public:
  void Beep() override { ++Beeps; }
  std::string PlugInFolder() const override { return {}; }
  // Uses the map's operator[], so a code the test never set is inserted as false and reads as a
  // key that is up.
  bool IsKeyDown(int32_t code) override { return Down[code]; }
  // Keeps every plot handed over, in order, and only the print and save flags of the latest call,
  // so a test can compare the plot's address and check which flags the button passed.
  void ShowAnalysis(TPicture&, TGraph& plot, bool print, bool save) override {
    Shown.push_back(&plot);
    Print = print;
    Save = save;
  }
  void ShowError(const std::string&) override {}
  int Beeps = 0;
  std::map<int32_t, bool> Down;
  std::vector<TGraph*> Shown;
  bool Print = false, Save = false;
};

// Installs the fake as the operator services for the scope's lifetime and clears them again on
// exit, so no later test reaches the fake after it is destroyed.
struct TServicesScope {
  TFakeServices Fake;
  TServicesScope() { SetOperatorServices(&Fake); }
  ~TServicesScope() { SetOperatorServices(nullptr); }
};

// The key code the elements listen to; kA + 1 serves as "some other key" in the event strings.
constexpr int kA = 65;

// Key events in order ('d' down, 'u' up) and the output after each.
TEST(KeyElement, HeldAndToggledWithRepeatedKeyDowns) {
  // One run per case: toggle mode, key code, the event string and the output read after each
  // event.
  const struct {
    int32_t Toggle;
    int32_t Code;
    const char* Events;
    std::vector<long double> Outputs;
  } cases[] = {
      {0, kA, "dddu", {2.5L, 2.5L, 2.5L, 0}},              // held: repeats keep it on
      {1, kA, "dddudu", {2.5L, 2.5L, 2.5L, 2.5L, 0, 0}},   // toggle: no flicker while held
      {1, kA, "duduDU", {2.5L, 2.5L, 0, 0, 0, 0}},         // other keys are ignored
      {0, 0, "du", {0, 0}},                                // key code 0 never matches
  };
  for (const auto& c : cases) {
    TPicture p;
    // Add hands back the stored element as a TGraph&, so it is cast back to the type just created
    // to set its fields.
    auto& k = static_cast<TKeyGraph&>(p.Add(std::make_unique<TKeyGraph>(p, p.Values)));
    // Output number 2 writes variable 58, which is what each step reads back.
    k.Output = "2";
    k.OnValue = "2.5";
    k.KeyCode = c.Code;
    k.ToggleMode = c.Toggle;
    std::vector<long double> seen;
    for (const char* e = c.Events; *e != '\0'; ++e) {
      // Upper-case events press the other key. In the third case, the first "du" switches on
      // (2.5), the second "du" switches off (0), and "DU" then leaves 0 unchanged.
      const int32_t key = (*e == 'D' || *e == 'U') ? kA + 1 : c.Code;
      if (*e == 'd' || *e == 'D') p.KeyDown(key); else p.KeyUp(key);
      // The output is read after every single event, so a flicker while the key is held would show
      // up as a 0 between two 2.5 values.
      seen.push_back(p.Values[58]);
    }
    EXPECT_EQ(seen, c.Outputs) << c.Events;
  }
}

TEST(KeyElement, ReadInToggleModeWithOnIgnoresTheFirstPress) {
  TPicture p;
  auto& k = static_cast<TKeyGraph&>(p.Add(std::make_unique<TKeyGraph>(p, p.Values)));
  // The format number is global, so it is set only around ReadLine and restored at once.
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  std::string line = "0\t16777215\t1\t-1\t0\t0\tc\t10\t30\t20\t20\t5.0\t1\t1\t65\t1";
  k.ReadLine(line);
  PictureFormatNumber() = saved;
  // Writes the on value read from the line before any key event, so the first check sees 5.0.
  k.WriteOutput(0);
  EXPECT_EQ(p.Values[57], 5.0L);
  p.KeyDown(kA);
  p.KeyUp(kA);
  EXPECT_EQ(p.Values[57], 5.0L);  // On differed from LastOn: the first press only syncs
  p.KeyDown(kA);
  p.KeyUp(kA);
  EXPECT_EQ(p.Values[57], 0.0L);
}

// This element is not driven by key events; it asks the services for the key state each time the
// outputs are updated.
TEST(KeyStateElement, PollsTheKeyAtEveryWrite) {
  TServicesScope s;
  const struct {
    int32_t Toggle;
    const char* Polls;  // key state at each poll
    std::vector<long double> Outputs;
  } cases[] = {
      {0, "0110", {0, 1, 1, 0}},
      {1, "011001", {0, 1, 1, 1, 1, 0}},  // each rising edge between two polls switches
  };
  for (const auto& c : cases) {
    TPicture p;
    // In the toggle case, "011001" traces as 0, then on at the first rising edge, held, released
    // and idle while staying 1, then off at the second rising edge.
    auto& k = static_cast<TKeyStateGraph&>(p.Add(std::make_unique<TKeyStateGraph>(p, p.Values)));
    k.KeyCode = kA;
    k.OnValue = "1";
    k.ToggleMode = c.Toggle;
    std::vector<long double> seen;
    for (const char* e = c.Polls; *e != '\0'; ++e) {
      // The fake key state is set before each poll; nothing else feeds the element.
      s.Fake.Down[kA] = *e == '1';
      p.UpdateOutputs();
      seen.push_back(p.Values[57]);
    }
    EXPECT_EQ(seen, c.Outputs) << c.Polls;
  }
}

// Holding the key while another window has the focus brings the picture window forward and
// activates it at its next repaint during a run, so the following key events reach it; a
// visible window is not shown again, it is raised.
TEST(KeyElement, HeldKeyBringsTheVisibleWindowForwardDuringARun) {
  // Records the window calls as space-terminated names, so the expected string also fixes their
  // order.
  class TWindow : public TWindowEffects {
   public:
    std::string Calls;
    bool Visible = true;
    void Repaint() override {}
    bool IsVisible() const override { return Visible; }
    bool IsMinimized() const override { return false; }
    void ShowWindow() override { Calls += "show "; }
    void HideWindow() override {}
    void RestoreWindow() override {}
    void BringToTopWithoutActivating() override { Calls += "top "; }
    void BringToFront() override { Calls += "front "; }
  };
  TServicesScope s;
  const struct {
    bool Running, Down, Option, Visible;
    const char* Calls;
  } cases[] = {
      {true, true, true, true, "show front "},
      {false, true, true, true, ""},  // not during a run
      {true, false, true, true, ""},  // key up
      {true, true, false, true, ""},  // option "Fenster bei Tastaturbotschaft aktivieren" off
      {true, true, true, false, ""},  // a hidden window stays hidden
  };
  for (const auto& c : cases) {
    TPicture p;
    TWindow w;
    w.Visible = c.Visible;
    p.Effects = &w;
    // The element is not added to the picture; only Paint and the picture's effects, run flag and
    // settings take part.
    TKeyGraph k(p, p.Values);
    k.KeyCode = kA;
    p.Running = c.Running;
    p.Settings.KeyActivate = c.Option;
    // The held state comes from the services fake, as Paint polls the key rather than seeing
    // events.
    s.Fake.Down[kA] = c.Down;
    TRecordingCanvas canvas;
    k.Paint(canvas);
    EXPECT_EQ(w.Calls, c.Calls) << c.Running << c.Down << c.Option << c.Visible;
  }
}

TEST(KeyElements, IconOnlyInDesignModeAndBoundsOfTheIcon) {
  TPicture p;
  TKeyGraph k(p, p.Values);
  k.X = "10";
  k.Y = "50";
  // Y is the bottom edge and the icon is 24 pixels square: left 10, right 10 + 24 = 34, top 50 -
  // 24 = 26.
  EXPECT_EQ(k.GetBounds(), (TRect{10, 26, 34, 50}));
  TRecordingCanvas run;
  k.Paint(run);
  EXPECT_EQ(run.Text().find("Draw("), std::string::npos);
  p.DesignMode = true;
  TRecordingCanvas design;
  k.Paint(design);
  EXPECT_NE(design.Text().find("Draw(10,26,"), std::string::npos) << design.Text();
  // A position that refers to a variable is not constant.
  k.X = "I1";
  EXPECT_FALSE(k.PositionIsConstant());
}

TEST(KeyElements, GridAndLineRoundTrip) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  for (const char* keyword : {"KEY", "KEYSTATE"}) {
    TPicture p;
    auto e = CreateElement(p, keyword);
    const std::string fields = "255\t0\t3\tI2\t1\t2\tTaste\tI1+5\t60\t20\t20\tC1*2\t3\t1\t32\t1";
    std::string in = fields;
    e->ReadLine(in);
    std::string out;
    e->WriteLine(out);
    // The keyword is written first, followed by the fields exactly as they were read.
    EXPECT_EQ(out, std::string(keyword) + "\t" + fields);
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 1, true);
    // Fourteen property rows per key element; column 0 holds the names and column 1 the values.
    EXPECT_EQ(props.RowCount, 14);
    EXPECT_EQ(props.Cell(0, 3), "Output");
    EXPECT_EQ(props.Cell(1, 13), "1");  // new elements start in toggle mode
    e->ShowProperties(elements, props, 1);
    EXPECT_EQ(props.Cell(1, 3), "3");
    props.SetCell(1, 3, "7");
    // Entered in lower case; the check below expects it written back as I3*2.
    props.SetCell(1, 11, "i3*2");
    e->TakeProperties(elements, props, 1);
    std::string changed;
    e->WriteLine(changed);
    EXPECT_NE(changed.find("\t7\t"), std::string::npos) << changed;
    EXPECT_NE(changed.find("I3*2"), std::string::npos) << changed;
    props.SetCell(1, 3, "I1");  // the output number takes no expression
    EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError);
  }
  PictureFormatNumber() = saved;
}

// The button takes the closest YTPLOT element added before it, not the first one in the picture or
// one added after it.
TEST(AnalysisButton, PressOpensTheNearestPlotBefore) {
  TServicesScope s;
  TPicture p;
  TGraph& far = p.Add(CreateElement(p, "YTPLOT"));
  TGraph& near = p.Add(CreateElement(p, "YTPLOT"));
  auto& button = static_cast<TYTAnalyzeGraph&>(p.Add(CreateElement(p, "YTANALYZE")));
  p.Add(CreateElement(p, "YTPLOT"));  // after the button: not taken
  (void)far;
  // With PrintButton 0, the service is asked to save rather than print.
  button.PrintButton = 0;
  p.MousePress(50, 40, false, false);  // inside (40, 25, 120, 50)
  ASSERT_EQ(s.Fake.Shown.size(), 1U);
  EXPECT_EQ(s.Fake.Shown[0], &near);
  EXPECT_FALSE(s.Fake.Print);
  EXPECT_TRUE(s.Fake.Save);
  EXPECT_FALSE(button.Pressed);
  // The rectangle is half-open, so x = 120 on its right edge misses the button.
  p.MousePress(120, 40, false, false);  // the right edge is outside
  EXPECT_EQ(s.Fake.Shown.size(), 1U);

  // A picture holding only the button, with no plot before it.
  TPicture alone;
  alone.Add(CreateElement(alone, "YTANALYZE"));
  alone.MousePress(50, 40, false, false);
  EXPECT_EQ(s.Fake.Shown.size(), 1U);  // no plot: nothing opens
}

TEST(AnalysisButton, DesignModeShowsThePressAndRunsRespectSimEnabled) {
  TServicesScope s;
  TPicture p;
  p.Add(CreateElement(p, "YTPLOT"));
  auto& b = static_cast<TYTAnalyzeGraph&>(p.Add(CreateElement(p, "YTANALYZE")));
  p.DesignMode = true;
  // In design mode, a press only shows the button as pressed and opens nothing; the release raises
  // it again.
  p.MousePress(50, 40, false, false);
  EXPECT_TRUE(b.Pressed);
  EXPECT_TRUE(s.Fake.Shown.empty());
  p.MouseRelease();
  EXPECT_FALSE(b.Pressed);

  p.DesignMode = false;
  // With SimEnabled 0 during a run, a press only beeps.
  b.SimEnabled = 0;
  p.Running = true;
  p.MousePress(50, 40, false, false);
  EXPECT_EQ(s.Fake.Beeps, 1);
  EXPECT_TRUE(s.Fake.Shown.empty());
  TRecordingCanvas canvas;
  b.Paint(canvas);
  // The disabled look is an 8x8 pattern inverted over the whole rectangle, drawn only while
  // running.
  EXPECT_NE(canvas.Text().find("PatInvert(40,25,120,50) brush=pattern8x8"), std::string::npos);
  p.Running = false;
  TRecordingCanvas idle;
  b.Paint(idle);
  EXPECT_EQ(idle.Text().find("PatInvert"), std::string::npos);
}

TEST(AnalysisButton, CaptionAfterTheHashAndLineGate) {
  TPicture p;
  TYTAnalyzeGraph b(p, p.Values);
  // Only the text after the hash is painted.
  b.Caption = "Plot#Auswertung";
  TRecordingCanvas canvas;
  b.Paint(canvas);
  EXPECT_NE(canvas.Text().find("\"Auswertung\""), std::string::npos) << canvas.Text();

  const int saved = PictureFormatNumber();
  const std::string head = "0\t-2147483633\t1\t-1\t0\t0\tc\tA#B\t10\t60\t90\t30\t1\t12\t1\t10\t0\t0";
  // Format 389 lines end before the last field, and that field reads as 1. From format 390 on, the
  // field is read from the line; here it is 0. The writer always emits it.
  for (const auto& [format, tail, expected] : std::vector<std::tuple<int, std::string, std::string>>{
           {389, "", "1"}, {390, "\t0", "0"}}) {
    PictureFormatNumber() = format;
    TYTAnalyzeGraph g(p, p.Values);
    std::string fields = head + tail;
    g.ReadLine(fields);
    std::string out;
    g.WriteLine(out);
    EXPECT_EQ(out, "YTANALYZE\t" + head + "\t" + expected) << format;
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
