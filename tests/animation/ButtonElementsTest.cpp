// The push button (output numbers, the actions of negative codes, the size toggle) and the
// switch (radio groups, passwords, captions), with their property rows, picture lines and faces.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/WindowEffects.h"
#include "animation/elements/operator/BitmapButtonGraph.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/StateBitmapGraphs.h"
#include "animation/elements/operator/SwitchGraph.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"
#include "velix/userdll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

constexpr int kO1 = 57;

// Host, screens, clock and window of a picture, all recording what they are asked.
struct THostRecord {
  std::vector<uint32_t> Messages;
  int32_t Accept = 1;
};

int32_t RecordMessage(TVelixHost* host, uint32_t message) {
  auto* r = static_cast<THostRecord*>(host->HostData);
  r->Messages.push_back(message);
  return r->Accept;
}

class TFakeScreens : public TButtonServices, public TOperatorServices {
 public:
  void CopyToClipboard(const TBitmap& image) override { Clipboard.push_back({image.Width(), image.Height()}); }
  void ShowPictureForm(const std::string& name) override { Forms.push_back(name); }
  void ShowHelp(TPicture&) override { ++Helps; }
  void PostMouseUp(TPicture&) override { ++MouseUps; }
  std::optional<std::string> AskPassword(TPicture&) override {
    ++Asked;
    if (Typed.empty()) return std::nullopt;
    std::optional<std::string> t = Typed.front();
    Typed.pop_front();
    return t;
  }
  TStartResult StartProgram(const std::vector<std::string>& args) override {
    Started.push_back(args);
    return StartResult;
  }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void Beep() override { ++Beeps; }
  std::string PlugInFolder() const override { return {}; }
  bool IsKeyDown(int32_t) override { return false; }
  void ShowAnalysis(TPicture&, TGraph&, bool, bool) override {}
  void ShowError(const std::string&) override {}

  std::vector<TPoint> Clipboard;
  std::vector<std::string> Forms, Messages;
  std::vector<std::vector<std::string>> Started;
  std::deque<std::optional<std::string>> Typed;
  TStartResult StartResult = TStartResult::Started;
  int Helps = 0, MouseUps = 0, Asked = 0, Beeps = 0;
};

class TPrinterCanvas : public TRecordingCanvas {
 public:
  TPoint PixelsPerInch() const override { return Dpi; }
  TPoint Dpi{96, 96};
};

class TFakeWindow : public TWindowEffects, public TPicturePrinter {
 public:
  void Repaint() override { ++Repaints; }
  bool IsVisible() const override { return true; }
  bool IsMinimized() const override { return false; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
  void BringToTopWithoutActivating() override {}
  void StartPauseTimer() override { ++PauseTimers; }
  void RequestSizeToggle(int code, TGraph* sender) override { Toggles.push_back({code, sender}); }
  TPicturePrinter* Printer() override { return HasPrinter ? this : nullptr; }
  TCanvas* BeginDoc() override { return Cancel ? nullptr : &Page; }
  void EndDoc() override { ++Docs; }

  TPrinterCanvas Page;
  bool HasPrinter = true, Cancel = false;
  int Repaints = 0, PauseTimers = 0, Docs = 0;
  std::vector<std::pair<int, TGraph*>> Toggles;
};

class ButtonFixture : public ::testing::Test {
 protected:
  ButtonFixture() {
    SetButtonServices(&Screens);
    SetOperatorServices(&Screens);
    SetButtonClock(&Clock);
    Host.SendMessage = &RecordMessage;
    Host.HostData = &Record;
    P.Host = &Host;
  }
  ~ButtonFixture() override {
    SetButtonServices(nullptr);
    SetOperatorServices(nullptr);
    SetButtonClock(nullptr);
  }
  TButtonGraph& AddButton(const std::string& output, const std::string& caption = "Caption") {
    auto& b = static_cast<TButtonGraph&>(P.Add(CreateElement(P, "BUTTON")));
    b.Output = output;
    b.Caption = caption;
    return b;
  }
  void Click(int x = 50, int y = 40) {  // inside (40, 25, 120, 50)
    P.MousePress(x, y, false, false);
    P.MouseRelease();
  }

  TFakeScreens Screens;
  TFakeClock Clock{1000};
  THostRecord Record;
  TVelixHost Host{};
  TPicture P;
};

TEST_F(ButtonFixture, HeldButtonWritesOnValueToTheVariableOfItsOutputNumber) {
  const struct {
    const char* Output;
    int Variable;  // 0: nothing written
  } cases[] = {{"0", kO1}, {"1", kO1}, {"50", 106}, {"51", kO1}, {"99", kO1}, {"100", 126},
               {"101", 127}, {"300", 326}, {"301", 0}, {"999", 0}, {"1000", 0}};
  for (const auto& c : cases) {
    TPicture p;
    auto& b = static_cast<TButtonGraph&>(p.Add(CreateElement(p, "BUTTON")));
    b.Output = c.Output;
    b.OnValue = "C1*2";
    p.Values[kFirstConstant] = 1.5L;
    for (int v = 1; v <= kVariableCount; ++v) p.Values[v] = -7;
    p.MousePress(50, 40, false, false);
    std::vector<int> changed;
    for (int v = 1; v <= kVariableCount; ++v)
      if (p.Values[v] != -7) changed.push_back(v);
    if (c.Variable == 0) {
      EXPECT_TRUE(changed.empty()) << c.Output;
      continue;
    }
    EXPECT_EQ(changed, std::vector<int>{c.Variable}) << c.Output;
    EXPECT_EQ(p.Values[c.Variable], p.Values[kFirstConstant] * 2) << c.Output;
    p.MouseRelease();
    EXPECT_EQ(p.Values[c.Variable], 0.0L) << c.Output;
  }
}

TEST_F(ButtonFixture, HostCommandsRunOncePerPressAndNotInDesignMode) {
  const struct {
    const char* Output;
    bool Running;
    std::vector<uint32_t> Sent;
  } cases[] = {
      {"-1", false, {VELIX_MSG_START}},
      {"-2", false, {VELIX_MSG_START_ENDLESS}},
      {"-3", true, {VELIX_MSG_STOP}},
      {"-5", true, {VELIX_MSG_SINGLE_STEP}},
      {"-6", true, {VELIX_MSG_STOP, VELIX_MSG_QUIT}},  // stop, then the host's own close path
      {"-6", false, {VELIX_MSG_QUIT}},
      {"-17", false, {}},
  };
  for (const auto& c : cases) {
    Record.Messages.clear();
    TPicture p;
    p.Host = &Host;
    p.Running = c.Running;
    auto& b = static_cast<TButtonGraph&>(p.Add(CreateElement(p, "BUTTON")));
    b.Output = c.Output;
    p.MousePress(50, 40, false, false);
    for (int step = 0; step < 3; ++step) p.UpdateOutputs();  // held over several steps
    p.MouseRelease();
    EXPECT_EQ(Record.Messages, c.Sent) << c.Output;
    EXPECT_TRUE(b.ActionDone || c.Sent.empty()) << c.Output;

    Record.Messages.clear();
    p.DesignMode = true;
    p.MousePress(50, 40, false, false);
    p.MouseRelease();
    EXPECT_TRUE(Record.Messages.empty()) << c.Output;
  }
  // Without the host nothing is sent, but the press counts as handled.
  Record.Messages.clear();
  P.Host = nullptr;
  auto& b = AddButton("-3");
  P.MousePress(50, 40, false, false);
  EXPECT_TRUE(b.ActionDone);
}

TEST_F(ButtonFixture, PauseTogglesAtMostOnceWithin500Milliseconds) {
  AddButton("-4");
  Click();
  Clock.Advance(499);
  Click();
  EXPECT_EQ(Record.Messages, std::vector<uint32_t>{VELIX_MSG_PAUSE});
  Clock.Advance(1);
  Click();
  EXPECT_EQ(Record.Messages, (std::vector<uint32_t>{VELIX_MSG_PAUSE, VELIX_MSG_PAUSE}));

  // With a window its timer gives the permission back.
  TFakeWindow w;
  P.Effects = &w;
  P.PauseAllowed = true;
  Click();
  Clock.Advance(1000);
  Click();
  EXPECT_EQ(w.PauseTimers, 1);
  EXPECT_EQ(Record.Messages.size(), 3U);
  P.Effects = nullptr;
}

TEST_F(ButtonFixture, ProgramStartsWithTheArgumentsOfItsCommandLineAndNoShell) {
  auto& b = AddButton("-16", "Start#tool \"a b\" $(rm x) ; c\\\"d");
  P.Settings.Enlarged = true;
  EXPECT_EQ(b.DisplayedCaption(), "Start");  // the second part is the command line
  P.MousePress(50, 40, false, false);
  ASSERT_EQ(Screens.Started.size(), 1U);
  EXPECT_EQ(Screens.Started[0], (std::vector<std::string>{"tool", "a b", "$(rm", "x)", ";", "c\"d"}));
  EXPECT_FALSE(b.Pressed);
  EXPECT_TRUE(Screens.Messages.empty());

  Screens.StartResult = TStartResult::NoProgram;
  P.MousePress(50, 40, false, false);
  ASSERT_EQ(Screens.Messages.size(), 1U);
  EXPECT_NE(Screens.Messages[0].find("tool \"a b\""), std::string::npos) << Screens.Messages[0];
}

TEST_F(ButtonFixture, WindowActionsReachTheirServices) {
  P.Values[kClientWidthVariable] = 200;
  P.Values[kClientHeightVariable] = 120;
  AddButton("-8");
  AddButton("-9", "Zeige#Pumpe").Y = "90";
  AddButton("-99").Y = "130";
  Click(50, 40);
  Click(50, 80);
  Click(50, 120);
  EXPECT_EQ(Screens.Clipboard, std::vector<TPoint>{TPoint(200, 120)});
  EXPECT_EQ(Screens.Forms, std::vector<std::string>{"Pumpe"});
  EXPECT_EQ(Screens.Helps, 1);
}

TEST_F(ButtonFixture, PrintStretchesByTheTrueResolutionRatio) {
  P.Values[kClientWidthVariable] = 100;
  P.Values[kClientHeightVariable] = 50;
  TFakeWindow w;
  P.Effects = &w;
  auto& b = AddButton("-7");
  const struct {
    TPoint Dpi;
    const char* Stretch;
  } cases[] = {{{600, 600}, "StretchDraw(0,0,625,313,"},
               {{72, 72}, "StretchDraw(0,0,75,38,"}};  // coarser than the screen: never 0
  for (const auto& c : cases) {
    w.Page = TPrinterCanvas();
    w.Page.Dpi = c.Dpi;
    P.MousePress(50, 40, false, false);
    EXPECT_FALSE(b.Pressed);
    EXPECT_NE(w.Page.Text().find(c.Stretch), std::string::npos) << w.Page.Text();
    P.MouseRelease();
  }
  EXPECT_EQ(w.Docs, 2);
  w.Cancel = true;
  P.MousePress(50, 40, false, false);
  EXPECT_EQ(w.Docs, 2);  // a cancelled printer dialog prints nothing
  P.Effects = nullptr;
}

TEST_F(ButtonFixture, SizeCodesToggleThroughTheWindowAndCaptionFollows) {
  TFakeWindow w;
  P.Effects = &w;
  auto& b = AddButton("1100", "Mehr#Weniger");
  EXPECT_EQ(b.DisplayedCaption(), "Mehr");
  P.MousePress(50, 40, false, false);
  EXPECT_FALSE(b.Pressed);
  ASSERT_EQ(w.Toggles.size(), 1U);
  EXPECT_EQ(w.Toggles[0], (std::pair<int, TGraph*>{1100, &b}));
  EXPECT_EQ(Clock.Now(), 100);  // the wait before the toggle ran on the button clock
  P.Settings.Enlarged = true;
  EXPECT_EQ(b.DisplayedCaption(), "Weniger");
  P.Effects = nullptr;
}

TEST_F(ButtonFixture, TakeOverCodesTakeTheEditsOfTheirUpdateMode) {
  auto& e101 = static_cast<TEditGraph&>(P.Add(CreateElement(P, "EDIT")));
  auto& e102 = static_cast<TEditGraph&>(P.Add(CreateElement(P, "EDIT")));
  e101.UpdateMode = 101;
  e101.Output = "1";
  e102.UpdateMode = 102;
  e102.Output = "2";
  e101.Edit().UserText("7");
  e102.Edit().UserText("8");
  AddButton("-101").Y = "200";
  P.MousePress(50, 190, false, false);
  P.UpdateOutputs();
  EXPECT_EQ(P.Values[kO1], 7.0L);
  EXPECT_EQ(P.Values[kO1 + 1], 0.0L);
}

TEST_F(ButtonFixture, DisabledDuringARunOnlyBeeps) {
  auto& b = AddButton("1");
  b.SimEnabled = 0;
  P.Running = true;
  P.MousePress(50, 40, false, false);
  EXPECT_FALSE(b.Pressed);
  EXPECT_EQ(Screens.Beeps, 1);
  EXPECT_EQ(P.Values[kO1], 0.0L);
  P.Running = false;
  P.MousePress(50, 40, false, false);
  EXPECT_EQ(P.Values[kO1], 5.0L);
}

// ---- switch

TEST_F(ButtonFixture, GroupedSwitchesShareOneOutput) {
  std::vector<TSwitchGraph*> s;
  for (int k = 0; k < 3; ++k) {
    auto& e = static_cast<TSwitchGraph&>(P.Add(CreateElement(P, "SWITCH")));
    e.Group = 2;
    e.Output = "4";
    e.OnValue = std::to_string(k + 1);
    e.X = std::to_string(40 + 100 * k);
    s.push_back(&e);
  }
  const int v = 60;
  const struct {
    int Click;
    long double Output;
    const char* States;
  } clicks[] = {{1, 2, "010"}, {0, 1, "100"}, {0, 1, "100"}, {2, 3, "001"}};
  for (const auto& c : clicks) {
    P.MousePress(50 + 100 * c.Click, 40, false, false);
    P.MouseRelease();
    P.UpdateOutputs();
    std::string states;
    for (auto* e : s) states += e->On ? '1' : '0';
    EXPECT_EQ(states, c.States);
    EXPECT_EQ(P.Values[v], c.Output) << c.Click;
  }
}

TEST_F(ButtonFixture, SwitchPasswordsGuardEachDirection) {
  const struct {
    const char* Password;
    bool Design;
    std::vector<std::optional<std::string>> Typed;  // answers, one per asking
    const char* States;                              // On after each click
    int Asked;
  } cases[] = {
      {"auf", false, {"auf"}, "10", 1},                        // off asks nothing
      {"auf", false, {"AUF", std::nullopt, "auf"}, "001", 3},  // case counts; cancel changes nothing
      {"#zu", false, {"zu"}, "10", 1},                         // on asks nothing
      {"an#aus", false, {"an", "x", "aus"}, "110", 3},
      {"an#aus", true, {}, "10", 0},                           // design mode asks nothing
  };
  for (const auto& c : cases) {
    TPicture p;
    Screens.Asked = 0;
    Screens.Typed.assign(c.Typed.begin(), c.Typed.end());
    auto& s = static_cast<TSwitchGraph&>(p.Add(CreateElement(p, "SWITCH")));
    s.Password = c.Password;
    p.DesignMode = c.Design;
    std::string states;
    for (std::size_t k = 0; k < std::strlen(c.States); ++k) {
      p.MousePress(50, 40, false, false);
      p.MouseRelease();
      states += s.On ? '1' : '0';
    }
    EXPECT_EQ(states, c.States) << c.Password;
    EXPECT_EQ(Screens.Asked, c.Asked) << c.Password;
    EXPECT_EQ(s.DocText().find(c.Password[0] == '#' ? "zu" : "an"), std::string::npos);
  }
}

TEST_F(ButtonFixture, SwitchWritesZeroWhenOffAloneAndShowsItsStateCaption) {
  auto& s = static_cast<TSwitchGraph&>(P.Add(CreateElement(P, "SWITCH")));
  s.Output = "-3";  // negative numbers write to o1
  s.Caption = "Aus#Ein";
  EXPECT_EQ(s.DisplayedCaption(), "Aus");
  Click();
  EXPECT_EQ(P.Values[kO1], 5.0L);
  EXPECT_EQ(s.DisplayedCaption(), "Ein");
  EXPECT_EQ(s.DocText(), "SWITCH (OUTPUT = -3, VALUE = 1)\n\r");
  Click();
  EXPECT_EQ(P.Values[kO1], 0.0L);
}

// ---- faces

TEST(ButtonFaces, KindsAndStatesOnTheRecordingCanvas) {
  const std::string white = "#FFFFFF", dark = "#716F64";
  const struct {
    const char* Keyword;
    bool Down;
    bool Disabled;
    const char* Caption;
  } cases[] = {{"BUTTON", false, false, "A"}, {"BUTTON", true, false, "A"},
               {"SWITCH", false, false, "A"}, {"SWITCH", true, false, "B"},
               {"BUTTON", false, true, "A"},  {"SWITCH", true, true, "B"}};
  for (const auto& c : cases) {
    TPicture p;
    TGraph& e = p.Add(CreateElement(p, c.Keyword));
    if (auto* b = dynamic_cast<TButtonGraph*>(&e)) {
      b->Caption = "A#B";
      b->Pressed = c.Down;
      b->SimEnabled = c.Disabled ? 0 : 1;
    } else {
      auto& s = static_cast<TSwitchGraph&>(e);
      s.Caption = "A#B";
      s.On = c.Down;
      s.SimEnabled = c.Disabled ? 0 : 1;
    }
    p.Running = c.Disabled;
    TRecordingCanvas canvas;
    e.Paint(canvas);
    const std::string log = canvas.Text();
    const std::string firstStroke = "LineTo(40,25) pen=" + (c.Down ? dark : white);
    EXPECT_NE(log.find(firstStroke), std::string::npos) << c.Keyword << c.Down << "\n" << log;
    EXPECT_NE(log.find(std::string("\"") + c.Caption + "\""), std::string::npos) << log;
    EXPECT_EQ(log.find("PatInvert") != std::string::npos, c.Disabled) << log;
  }
}

// ---- dynamic bitmap and knob

TEST_F(ButtonFixture, DynamicBitmapSwitchesOrIsHeld) {
  const struct {
    int32_t Mode;
    bool Running;
    int32_t SimEnabled;
    std::vector<long double> PressRelease;  // output after press, release, press, release
    int Beeps;
  } cases[] = {{0, false, 1, {5, 5, 0, 0}, 0},
               {1, false, 1, {5, 0, 5, 0}, 0},
               {0, true, 0, {0, 0, 0, 0}, 2}};
  for (const auto& c : cases) {
    TPicture p;
    Screens.Beeps = 0;
    auto& d = static_cast<TDynBMPGraph&>(p.Add(CreateElement(p, "DYNBMP")));
    d.Mode = c.Mode;
    d.SimEnabled = c.SimEnabled;
    p.Running = c.Running;
    std::vector<long double> seen;
    for (int k = 0; k < 2; ++k) {
      p.MousePress(50, 40, false, false);
      seen.push_back(p.Values[kO1]);
      p.MouseRelease();
      p.UpdateOutputs();
      seen.push_back(p.Values[kO1]);
    }
    EXPECT_EQ(seen, c.PressRelease) << c.Mode;
    EXPECT_EQ(Screens.Beeps, c.Beeps);
    EXPECT_EQ(d.DocText(), std::string("DYNBMP (OUTPUT = 1, VALUE = 0)\n\r"));
    // no bitmap to be found: the black cross-hatched rectangle, no disabled look
    TRecordingCanvas canvas;
    d.Paint(canvas);
    EXPECT_NE(canvas.Text().find("Rectangle(40,25,120,50) pen=#000000/1/solid/copy brush=#000000/diagcross"),
              std::string::npos)
        << canvas.Text();
    EXPECT_EQ(canvas.Text().find("PatInvert"), std::string::npos);
  }
}

TEST_F(ButtonFixture, KnobFollowsTheMouseRoundItsCentreWithinTheSweep) {
  auto& k = static_cast<TRotKnobGraph&>(P.Add(CreateElement(P, "ROTKNOB")));
  k.Y = "90";  // knob rectangle (40, 10, 140, 90), centre (90, 50)
  EXPECT_EQ(P.Values[kO1], 0.0L);
  const struct {
    int X, Y;
    long double Angle, Value;
  } moves[] = {{45, 50, 180, -2.0L / 3},  // left at the same height
               {90, 20, 90, 0},           // straight up
               {100, 85, -45, 1},         // lower right: clamped
               {80, 85, 225, -1},         // lower left: clamped
               {90, 85, -45, 1},          // straight below: -90, clamped
               {200, 50, -45, 1}};        // outside the knob: no change
  P.MousePress(90, 50, false, false);
  for (const auto& m : moves) {
    P.MouseMove(m.X, m.Y);
    EXPECT_NEAR(static_cast<double>(k.Angle), static_cast<double>(m.Angle), 1e-9) << m.X << "," << m.Y;
    EXPECT_NEAR(static_cast<double>(P.Values[kO1]), static_cast<double>(m.Value), 1e-12);
  }
  P.MouseRelease();
  P.MouseMove(45, 50);
  EXPECT_EQ(k.Angle, -45.0L);  // released: the knob no longer turns

  TRecordingCanvas canvas;
  k.Angle = 90;
  k.Paint(canvas);
  const std::string log = canvas.Text();
  // a pointer of 14 pixels straight up from the centre, then the five scale labels
  EXPECT_NE(log.find("MoveTo(90,50)"), std::string::npos) << log;
  EXPECT_NE(log.find("LineTo(90,36) pen=#0000FF/2/solid/copy"), std::string::npos) << log;
  std::vector<std::string> texts;
  for (const std::string& l : canvas.Lines())
    if (l.rfind("TextRect", 0) == 0 || l.rfind("DrawText", 0) == 0)
      texts.push_back(l.substr(l.find('"'), l.rfind('"') - l.find('"') + 1));
  ASSERT_EQ(texts.size(), 5U) << log;
  const char* expected[] = {"\"0\"", "\"-0.5\"", "\"-1\"", "\"0.5\"", "\"1\""};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i], expected[i]) << log;
}

TEST_F(ButtonFixture, BitmapButtonStepsThroughItsStatesAndTheirValues) {
  const struct {
    const char* Values;
    int32_t Count;
    std::vector<long double> Outputs;  // after each of five clicks
  } cases[] = {{"0.0#5.0", 2, {5, 0, 5, 0, 5}},
               {"0.0#5.0", 3, {5, 0, 0, 5, 0}},        // state 3 has no value
               {"1##2#x#3", 4, {2, 0, 3, 1, 2}},        // the empty item is skipped; "x" is 0
               {"7", 1, {7, 7, 7, 7, 7}}};
  for (const auto& c : cases) {
    TPicture p;
    auto& b = static_cast<TBMPButtonGraph&>(p.Add(CreateElement(p, "BMPBUTTON")));
    b.Values = c.Values;
    b.BMPCount = c.Count;
    std::vector<long double> seen;
    for (int k = 0; k < 5; ++k) {
      p.MousePress(50, 40, false, false);
      p.MouseRelease();
      seen.push_back(p.Values[kO1]);
    }
    EXPECT_EQ(seen, c.Outputs) << c.Values << " " << c.Count;
  }
  TPicture p;
  auto& b = static_cast<TBMPButtonGraph&>(p.Add(CreateElement(p, "BMPBUTTON")));
  b.State = 2;
  b.RGBFill = "-1";
  TRecordingCanvas canvas;
  b.Paint(canvas);
  EXPECT_EQ(canvas.Text().find("FillRect"), std::string::npos);  // -1 leaves the background
  EXPECT_NE(canvas.Text().find("diagcross"), std::string::npos);  // no bitmap to be found
  std::string line = "0\t16777215\t1\t-1\t0\t0\t\t40\t50\t80\t25\t0.0#5.0\t1\t2";
  for (int i = 0; i < 10; ++i) line += "\t*.BMP";
  line += "\t0\t1";
  b.ReadLine(line);
  EXPECT_EQ(b.State, 1);  // a loaded button starts in its first state
  EXPECT_EQ(b.DocText(), "BMPBUTTON (OUTPUT = 1, VALUE = 1)\n\r");
}

// ---- state bitmaps and valves

// Library bitmaps whose colour tells their number; 657..664 at the given size.
class TSymbolLibrary : public TBitmapLibraries {
 public:
  bool HasBitmap(int library, int id) const override { return library == 0 && id >= 657 && id <= 664; }
  bool LoadBitmap(int library, int id, TBitmap& out) const override {
    if (!HasBitmap(library, id)) return false;
    out = TBitmap(120, 27, RGB(id - 600, 0, 0));
    return true;
  }
};

TEST(ThresholdElements, ValvesShowTheLibrarySymbolOfTheirStateAndMode) {
  const struct {
    const char* Keyword;
    int32_t Mode;
    long double Input;
    const char* W;
    int Symbol;
    bool Stretched;
  } cases[] = {{"3/2-VALVE", 0, 4.9L, "120", 657, false}, {"3/2-VALVE", 0, 5, "120", 658, false},
               {"3/2-VALVE", 1, 0, "120", 659, false},    {"3/2-VALVE", 1, 9, "100", 660, true},
               {"5/2-VALVE", 0, 0, "120", 661, false},    {"5/2-VALVE", 1, 5, "120", 664, false}};
  TSymbolLibrary library;
  for (const auto& c : cases) {
    TPicture p;
    p.Libraries = &library;
    auto& v = static_cast<TValveBMPGraph&>(p.Add(CreateElement(p, c.Keyword)));
    v.Mode = c.Mode;
    v.W = c.W;
    p.Values[1] = c.Input;
    TRecordingCanvas canvas;
    v.Paint(canvas);
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X0000", c.Symbol - 600);
    const std::string expected = c.Stretched ? "StretchDraw(40,23,140,50,bitmap 120x27" : "Draw(40,23,bitmap 120x27";
    EXPECT_NE(canvas.Text().find(expected), std::string::npos) << c.Keyword << "\n" << canvas.Text();
    EXPECT_NE(canvas.Text().find(std::string("transparent=") + colour), std::string::npos) << canvas.Text();
  }
  TPicture bare;  // no library: the placeholder
  TGraph& v = bare.Add(CreateElement(bare, "3/2-VALVE"));
  TRecordingCanvas canvas;
  v.Paint(canvas);
  EXPECT_NE(canvas.Text().find("diagcross"), std::string::npos) << canvas.Text();
}

TEST(ThresholdElements, InputAtLeastOnValueAndNoSignalIsOff) {
  const struct {
    const char* Input;
    long double I1;
    bool On;
  } cases[] = {{"1", 5, true}, {"1", 4.99L, false}, {"I1*2", 2.5L, true}, {"0", 9, false}, {"60", 9, false}};
  for (const auto& c : cases) {
    TPicture p;
    auto& s = static_cast<TStateBMPGraph&>(p.Add(CreateElement(p, "STATEBMP")));
    s.Input = c.Input;
    p.Values[1] = c.I1;
    EXPECT_EQ(s.IsOn(), c.On) << c.Input;
  }
}

// ---- property rows and picture lines

TEST(ButtonLines, RoundTripAndFormatGates) {
  const std::string base = "255\t0\t3\tI2\t1\t2\tKnopf";
  const struct {
    const char* Keyword;
    std::vector<std::string> Fields;    // as read and written at the newest format
    std::vector<std::string> Defaults;  // the same fields as a new element has them
    std::vector<std::pair<int, int>> Gates;  // format number, first field it guards
    int Rows;
  } cases[] = {
      {"BUTTON",
       {"Ein\xe4#Aus", "I1+5", "60", "90", "30", "C1*2", "-4", "1", "pic.bmp", "1", "10", "0"},
       {"Caption", "40", "50", "80", "25", "5.0", "1", "0", "*.BMP", "0", "8", "1"},
       {{219, 8}, {389, 11}},
       17},
      {"SWITCH",
       {"A#B", "I1+5", "60", "90", "30", "C1*2", "7", "1", "17", "1", "10", "3", "an#aus", "0"},
       {"Caption", "40", "50", "80", "25", "5.0", "1", "0", "*.BMP", "0", "8", "-1", "", "1"},
       {{219, 8}, {272, 11}, {375, 12}, {389, 13}},
       19},
      {"DYNBMP",
       {"I1+5", "60", "90", "30", "C1*2", "7", "1", "on.bmp", "12", "1", "1", "0"},
       {"40", "50", "80", "25", "5.0", "1", "0", "*.BMP", "*.BMP", "0", "0", "1"},
       {{295, 9}, {317, 10}, {389, 11}},
       17},
      {"BMPBUTTON",
       {"I1+5", "60", "90", "30", "1#2#3", "7", "3", "a.bmp", "b.bmp", "657", "*.BMP", "*.BMP",
        "*.BMP", "*.BMP", "*.BMP", "*.BMP", "x.bmp", "1", "0"},
       {"40", "50", "80", "25", "0.0#5.0", "1", "2", "*.BMP", "*.BMP", "*.BMP", "*.BMP", "*.BMP",
        "*.BMP", "*.BMP", "*.BMP", "*.BMP", "*.BMP", "0", "1"},
       {},
       25},
      {"STATEBMP",
       {"I1+5", "60", "90", "30", "C1*2", "I3", "on.bmp", "12", "1"},
       {"40", "50", "80", "25", "5.0", "1", "*.BMP", "*.BMP", "0"},
       {},
       15},
      {"3/2-VALVE", {"I1+5", "60", "90", "30", "C1*2", "I3", "1"}, {"40", "50", "120", "27", "5.0", "1", "0"}, {}, 13},
      {"5/2-VALVE", {"10", "60", "90", "30", "2", "3", "1"}, {"40", "50", "120", "27", "5.0", "1", "0"}, {}, 13},
      {"ROTKNOB",
       {"I1+5", "60", "100", "80", "7", "-2.5", "4.25", "135", "0"},
       {"40", "50", "100", "80", "1", "-1", "1", "90", "1"},
       {},
       12},
  };
  const int saved = PictureFormatNumber();
  for (const auto& c : cases) {
    auto join = [](const std::vector<std::string>& f) {
      std::string s;
      for (const std::string& x : f) s += "\t" + x;
      return s;
    };
    std::vector<int> formats{439, 200};
    for (const auto& g : c.Gates) formats.insert(formats.end(), {g.first, g.first + 1});
    for (int format : formats) {
      PictureFormatNumber() = format;
      TPicture p;
      auto e = CreateElement(p, c.Keyword);
      std::string in = base + join(c.Fields);
      e->ReadLine(in);
      // a field is read only when the format passes the last gate at or before it
      std::vector<std::string> expected = c.Fields;
      for (std::size_t k = 0; k < c.Fields.size(); ++k) {
        int own = 0;
        for (const auto& [gate, first] : c.Gates)
          if (static_cast<int>(k) >= first) own = gate;
        if (format <= own) expected[k] = c.Defaults[k];
      }
      std::string out;
      e->WriteLine(out);
      EXPECT_EQ(out, std::string(c.Keyword) + "\t" + base + join(expected)) << format;
    }
    PictureFormatNumber() = 439;
    TPicture p;
    auto e = CreateElement(p, c.Keyword);
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 1, true);
    EXPECT_EQ(props.RowCount, c.Rows) << c.Keyword;
    EXPECT_EQ(props.Cell(1, 2), "12632256");
    const bool input = dynamic_cast<TThresholdGraph*>(e.get()) != nullptr;
    EXPECT_EQ(props.Cell(0, 3), input ? "Input" : "Output");
    EXPECT_EQ(props.Cell(1, 3), "1");
    props.SetCell(1, 3, "i1");
    if (!input) {  // the output number takes no expression
      EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError) << c.Keyword;
      continue;
    }
    e->LType = 4;
    e->TakeProperties(elements, props, 1);  // an input is a signal or an expression
    EXPECT_EQ(static_cast<TThresholdGraph&>(*e).Input, "I1");
    EXPECT_EQ(e->LType, 4);  // the line type is not taken back
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
