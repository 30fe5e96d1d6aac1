// The push button (output numbers, the actions of negative codes, the size toggle) and the
// switch (radio groups, passwords, captions), with their property rows, picture lines and faces.
#include "tests/animation/ButtonFixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

using namespace testing_buttons;

// Each case uses a fresh picture whose variables are all set to -7, so any write shows up. Output
// numbers 0, 1, 51 and 99 fall back to o1. 50 maps to variable 106, and 100 to 300 map to the
// number plus 26, so 101 gives 127. Numbers from 301 up write nothing.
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
    // C1 reads this slot, so OnValue "C1*2" evaluates to 3 while the button is held.
    p.Values[kFirstConstant] = 1.5L;
    for (int v = 1; v <= kVariableCount; ++v) p.Values[v] = -7;
    p.MousePress(50, 40, false, false);
    std::vector<int> changed;
    for (int v = 1; v <= kVariableCount; ++v)
      if (p.Values[v] != -7) changed.push_back(v);
    // Output numbers that name no variable must leave every variable at its -7 marker.
    if (c.Variable == 0) {
      EXPECT_TRUE(changed.empty()) << c.Output;
      continue;
    }
    // Only the one mapped variable may change; a press that also touched o1 or a neighbour fails
    // here.
    EXPECT_EQ(changed, std::vector<int>{c.Variable}) << c.Output;
    EXPECT_EQ(p.Values[c.Variable], p.Values[kFirstConstant] * 2) << c.Output;
    // Releasing the button writes 0 to the same variable, not the old -7.
    p.MouseRelease();
    EXPECT_EQ(p.Values[c.Variable], 0.0L) << c.Output;
  }
}

// Division by zero through I1-I1 and the unknown name ZZ are the failing expressions. In either
// the output number or the on value, they must leave all variables untouched for each clickable
// kind, with no fallback to o1.
TEST_F(ButtonFixture, AnOutputOrOnValueThatCannotBeEvaluatedWritesNothing) {
  const struct {
    const char* Keyword;
    const char* Output;
    const char* OnValue;
  } cases[] = {{"BUTTON", "1/(I1-I1)", "1"}, {"BUTTON", "1", "1/(I1-I1)"}, {"BUTTON", "ZZ", "1"},
               {"SWITCH", "1", "1/(I1-I1)"},  {"DYNBMP", "1", "ZZ"},
               // an output number that cannot be evaluated names no variable (not o1)
               {"SWITCH", "ZZ", "1"},         {"SWITCH", "1/(I1-I1)", "1"},
               {"DYNBMP", "ZZ", "1"},         {"BMPBUTTON", "ZZ", ""},
               {"BMPBUTTON", "1/(I1-I1)", ""}, {"ROTKNOB", "ZZ", ""}};
  for (const auto& c : cases) {
    TPicture p;
    TGraph& e = p.Add(CreateElement(p, c.Keyword));
    // Output and OnValue live on each concrete class, so the case is dispatched by type. BMPBUTTON
    // and ROTKNOB take only an output.
    if (auto* b = dynamic_cast<TButtonGraph*>(&e)) {
      b->Output = c.Output;
      b->OnValue = c.OnValue;
    } else if (auto* s = dynamic_cast<TSwitchGraph*>(&e)) {
      s->Output = c.Output;
      s->OnValue = c.OnValue;
    } else if (auto* m = dynamic_cast<TBMPButtonGraph*>(&e)) {
      m->Output = c.Output;
    } else if (auto* k = dynamic_cast<TRotKnobGraph*>(&e)) {
      k->Output = c.Output;
    } else {
      // A reference dynamic_cast throws std::bad_cast, so a keyword outside these five kinds stops
      // the test instead of being skipped.
      auto& d = dynamic_cast<TDynBMPGraph&>(e);
      d.Output = c.Output;
      d.OnValue = c.OnValue;
    }
    for (int v = 1; v <= kVariableCount; ++v) p.Values[v] = -7;
    p.MousePress(50, 40, false, false);
    // Every variable is checked, not only o1, because a failing output number must not pick any
    // target.
    for (int v = 1; v <= kVariableCount; ++v) EXPECT_EQ(p.Values[v], -7) << c.Keyword << " " << c.Output << " " << v;
    p.MouseRelease();
  }
}

// Negative output codes send host messages. -6 sends a stop before the quit only while running,
// and -17 sends nothing.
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
    // Three update steps while the button stays down must still yield each message once, so the
    // action belongs to the press, not to each step.
    for (int step = 0; step < 3; ++step) p.UpdateOutputs();  // held over several steps
    p.MouseRelease();
    EXPECT_EQ(Record.Messages, c.Sent) << c.Output;
    // ActionDone must be set whenever a message went out.
    EXPECT_TRUE(b.ActionDone || c.Sent.empty()) << c.Output;

    Record.Messages.clear();
    // The same press in design mode sends nothing.
    p.DesignMode = true;
    p.MousePress(50, 40, false, false);
    p.MouseRelease();
    EXPECT_TRUE(Record.Messages.empty()) << c.Output;
  }
  // Without the host nothing is sent, but the press counts as handled.
  Record.Messages.clear();
  // With no host attached, -3 still marks the press as handled.
  P.Host = nullptr;
  auto& b = AddButton("-3");
  P.MousePress(50, 40, false, false);
  EXPECT_TRUE(b.ActionDone);
}

// Pause (-4) is limited by the button clock. Clicks 499 ms apart send one PAUSE, and one more
// millisecond, 500 in all, lets a second through.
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
  // With a window set and PauseAllowed, the two clicks 1000 ms apart must start exactly one pause
  // timer and add just one PAUSE, three messages in all.
  P.Effects = &w;
  P.PauseAllowed = true;
  Click();
  Clock.Advance(1000);
  Click();
  EXPECT_EQ(w.PauseTimers, 1);
  EXPECT_EQ(Record.Messages.size(), 3U);
  P.Effects = nullptr;
}

// Code -16 splits its caption at '#'. The text after it is split into arguments at spaces, double
// quotes group "a b", a backslash-quote yields a literal quote, and shell text such as "$(rm" and
// ";" stays a plain argument.
TEST_F(ButtonFixture, ProgramStartsWithTheArgumentsOfItsCommandLineAndNoShell) {
  auto& b = AddButton("-16", "Start#tool \"a b\" $(rm x) ; c\\\"d");
  P.Settings.Enlarged = true;
  // Even when enlarged, the displayed caption is only the part before '#'.
  EXPECT_EQ(b.DisplayedCaption(), "Start");  // the second part is the command line
  P.MousePress(50, 40, false, false);
  ASSERT_EQ(Screens.Started.size(), 1U);
  EXPECT_EQ(Screens.Started[0], (std::vector<std::string>{"tool", "a b", "$(rm", "x)", ";", "c\"d"}));
  // Starting a program leaves the button unpressed and shows no message on success.
  EXPECT_FALSE(b.Pressed);
  EXPECT_TRUE(Screens.Messages.empty());

  // A start that finds no program reports one message that quotes the command line.
  Screens.StartResult = TStartResult::NoProgram;
  P.MousePress(50, 40, false, false);
  ASSERT_EQ(Screens.Messages.size(), 1U);
  EXPECT_NE(Screens.Messages[0].find("tool \"a b\""), std::string::npos) << Screens.Messages[0];
}

// Each button sits 40 below the last and is clicked 10 above its Y, matching the first. -8 copies
// the client size, 200 by 120, to the clipboard. -9 opens the form named after '#', and -99 asks
// for help.
TEST_F(ButtonFixture, WindowActionsReachTheirServices) {
  P.Values[kClientWidthVariable] = 200;
  P.Values[kClientHeightVariable] = 120;
  AddButton("-8");
  AddButton("-9", "Zeige#Pumpe").Y = "90";
  AddButton("-99").Y = "130";
  Click(50, 40);
  Click(50, 80);
  Click(50, 120);
  EXPECT_EQ(Screens.Clipboard, std::vector<TPoint>{(TPoint{200, 120})});
  EXPECT_EQ(Screens.Forms, std::vector<std::string>{"Pumpe"});
  EXPECT_EQ(Screens.Helps, 1);
  EXPECT_TRUE(Screens.Errors.empty());
  // a clipboard that does not take the picture is said
  Screens.ClipboardTakes = false;
  Click(50, 40);
  EXPECT_EQ(Screens.Clipboard.size(), 2U);
  EXPECT_EQ(Screens.Errors, std::vector<std::string>{"Das Bild kann nicht in die Zwischenablage kopiert werden."});
}

// The 100 by 50 client area is stretched per axis by printer dpi div 96. 600 dpi gives 6, so 600
// by 300, and 1200 by 300 dpi gives 12 and 3, so 1200 by 150.
TEST_F(ButtonFixture, PrintStretchesByTheWholeQuotientOfTheResolutions) {
  P.Values[kClientWidthVariable] = 100;
  P.Values[kClientHeightVariable] = 50;
  TFakeWindow w;
  P.Effects = &w;
  auto& b = AddButton("-7");
  const struct {
    TPoint Dpi;
    const char* Stretch;
  } cases[] = {{{600, 600}, "StretchDraw(0,0,600,300,"},  // 600 div 96 = 6
               {{300, 300}, "StretchDraw(0,0,300,150,"},
               {{1200, 300}, "StretchDraw(0,0,1200,150,"},
               {{72, 72}, "StretchDraw(0,0,75,38,"}};  // coarser than the screen: never 0
  for (const auto& c : cases) {
    // A fresh page per case keeps the search below from matching an earlier stretch.
    w.Page = TPrinterCanvas();
    w.Page.Dpi = c.Dpi;
    P.MousePress(50, 40, false, false);
    EXPECT_FALSE(b.Pressed);
    EXPECT_NE(w.Page.Text().find(c.Stretch), std::string::npos) << w.Page.Text();
    P.MouseRelease();
  }
  // Four presses print four documents, and the button never stays pressed.
  EXPECT_EQ(w.Docs, 4);
  w.Cancel = true;
  P.MousePress(50, 40, false, false);
  EXPECT_EQ(w.Docs, 4);  // a cancelled printer dialog prints nothing
  P.Effects = nullptr;
}

// Size code 1100 hands the window the code and the button itself. The caption shows its first part
// when not enlarged and its second when enlarged.
TEST_F(ButtonFixture, SizeCodesToggleThroughTheWindowAndCaptionFollows) {
  TFakeWindow w;
  P.Effects = &w;
  auto& b = AddButton("1100", "Mehr#Weniger");
  EXPECT_EQ(b.DisplayedCaption(), "Mehr");
  const int repaints = w.Repaints;
  // The press runs a 100 ms wait on the button clock, with one repaint of the pressed face, before
  // the toggle.
  P.MousePress(50, 40, false, false);
  EXPECT_FALSE(b.Pressed);
  ASSERT_EQ(w.Toggles.size(), 1U);
  EXPECT_EQ(w.Toggles[0], (std::pair<int, TGraph*>{1100, &b}));
  EXPECT_EQ(Clock.Now(), 100);  // the wait before the toggle ran on the button clock
  EXPECT_EQ(w.Repaints, repaints + 1);  // the pressed face, shown during the wait
  P.Settings.Enlarged = true;
  EXPECT_EQ(b.DisplayedCaption(), "Weniger");
  P.Effects = nullptr;
}

// -101 takes only edits whose UpdateMode is 101. So e101's 7 reaches o1, while e102, in mode 102,
// leaves o1+1 at 0.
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
  // The taken text lands in the variable only after an output update.
  P.UpdateOutputs();
  EXPECT_EQ(P.Values[kO1], 7.0L);
  EXPECT_EQ(P.Values[kO1 + 1], 0.0L);
}

// -14 and -10 look backwards from the button for an element of their kind. A list gets the plain
// save dialog with a "Textdateien" filter, and a plot gets the data files' dialog. With none
// before the button, only the mouse-up happens.
TEST_F(ButtonFixture, PlotAndListCodesActOnTheNearestSuchElementBefore) {
  const struct {
    const char* Output;
    std::vector<const char*> Before;  // keywords before the button
    const char* Filter;               // part of the save dialog's filter, or null: none asked
    bool Plain;                       // the plain save dialog (a list), else the data files'
  } cases[] = {{"-14", {"YTPLOT", "MSGLIST", "YTPLOT"}, "Textdateien", true},
               {"-10", {"MSGLIST", "YTPLOT", "MSGLIST"}, "*.", false},
               {"-14", {"YTPLOT"}, nullptr, false},  // no list before: only the mouse-up
               {"-12", {}, nullptr, false}};
  for (const auto& c : cases) {
    TPicture p;
    TFakeWindow w;
    p.Effects = &w;
    p.Host = &Host;
    for (const char* k : c.Before) {
      TGraph& e = p.Add(CreateElement(p, k));
      // One time and value sample gives the plot data to save.
      if (auto* yt = dynamic_cast<TYTPlotGraph*>(&e)) {  // a plot with data to save
        yt->Times.AddValue(0.5f);
        yt->Values.AddValue(1.5f);
      }
    }
    auto& b = static_cast<TButtonGraph&>(p.Add(CreateElement(p, "BUTTON")));
    b.Output = c.Output;
    b.Y = "500";  // clear of the plots
    Screens.MouseUps = 0;
    p.MousePress(50, 490, false, false);
    EXPECT_EQ(Screens.MouseUps, 1) << c.Output;
    if (c.Filter == nullptr) {
      EXPECT_TRUE(w.Saves.Filters.empty()) << c.Output;
      EXPECT_TRUE(w.PlainFilters.empty()) << c.Output;
    } else {
      const std::vector<std::string>& asked = c.Plain ? w.PlainFilters : w.Saves.Filters;
      // Exactly one dialog of either kind may be asked per press.
      EXPECT_EQ(w.Saves.Filters.size() + w.PlainFilters.size(), 1U) << c.Output;
      ASSERT_EQ(asked.size(), 1U) << c.Output;
      EXPECT_NE(asked[0].find(c.Filter), std::string::npos) << asked[0];
    }
    p.Effects = nullptr;
  }
}

// With SimEnabled 0 during a run, a press only beeps: nothing is pressed and o1 stays 0. Outside a
// run the same press writes the default on value 5.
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
  // Three switches in group 2 share output 4, which maps to variable 60, and have on values 1, 2
  // and 3. They sit 100 apart and are clicked at X 50, 150 and 250.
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

// Text before '#' guards switching on and text after it guards switching off. "auf" asks only on
// the way on, and "#zu" only on the way off.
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
    // Answers are consumed one per asking, and nullopt stands for a cancelled dialog. The second
    // case shows that a wrong case "AUF" and a cancel both leave the switch off.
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
    // The documentation text must not reveal the password word for the guarded direction.
    EXPECT_EQ(s.DocText().find(c.Password[0] == '#' ? "zu" : "an"), std::string::npos);
  }
}

// The caption's first part shows while off and its second while on. Switching off alone writes 0
// rather than leaving the on value 5 in o1.
TEST_F(ButtonFixture, SwitchWritesZeroWhenOffAloneAndShowsItsStateCaption) {
  auto& s = static_cast<TSwitchGraph&>(P.Add(CreateElement(P, "SWITCH")));
  s.Output = "-3";  // negative numbers write to o1
  s.Caption = "Aus#Ein";
  EXPECT_EQ(s.DisplayedCaption(), "Aus");
  Click();
  EXPECT_EQ(P.Values[kO1], 5.0L);
  EXPECT_EQ(s.DisplayedCaption(), "Ein");
  // The documentation line carries the raw output number -3 and ends with "\n\r".
  EXPECT_EQ(s.DocText(), "SWITCH (OUTPUT = -3, VALUE = 1)\n\r");
  Click();
  EXPECT_EQ(P.Values[kO1], 0.0L);
}

// ---- faces

TEST(ButtonFaces, KindsAndStatesOnTheRecordingCanvas) {
  // A raised face starts with a white stroke and a sunk face with the dark one.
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
    // Running is set only for the disabled cases, since SimEnabled 0 matters only during a run.
    p.Running = c.Disabled;
    TRecordingCanvas canvas;
    e.Paint(canvas);
    const std::string log = canvas.Text();
    // A pressed button or an on switch draws its first stroke to (40,25) in the dark pen.
    const std::string firstStroke = "LineTo(40,25) pen=" + (c.Down ? dark : white);
    EXPECT_NE(log.find(firstStroke), std::string::npos) << c.Keyword << c.Down << "\n" << log;
    // The button always shows "A" even when pressed, while the switch shows "B" once on.
    EXPECT_NE(log.find(std::string("\"") + c.Caption + "\""), std::string::npos) << log;
    // PatInvert appears exactly when the element is disabled during a run.
    EXPECT_EQ(log.find("PatInvert") != std::string::npos, c.Disabled) << log;
  }
}

// ---- property rows and picture lines

TEST(ButtonLines, RoundTripAndFormatGates) {
  // These seven leading fields come before every keyword's own fields.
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
      {"DLGBUTTON",
       {"A#B\xfc", "I1+5", "60", "90", "30", "1", "7", "1", "10", "hilfe.txt", "0"},
       {"Caption", "40", "50", "80", "25", "0", "*.BMP", "0", "8", "*.*", "1"},
       {{389, 10}},
       17},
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
    // Each case is read at format 439 and at 200, plus at each gate number and the next one, so
    // both sides of every gate are checked.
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
        // A field's gate is the last gate whose first field is at or before it. For BUTTON at
        // format 219, fields 8 to 11 keep their defaults. At 220, fields 8 to 10 are read and
        // field 11 waits for a format above 389.
        for (const auto& [gate, first] : c.Gates)
          if (static_cast<int>(k) >= first) own = gate;
        if (format <= own) expected[k] = c.Defaults[k];
      }
      std::string out;
      e->WriteLine(out);
      // Writing always emits every field, so the line's length does not depend on the format that
      // was read.
      EXPECT_EQ(out, std::string(c.Keyword) + "\t" + base + join(expected)) << format;
    }
    PictureFormatNumber() = 439;
    TPicture p;
    auto e = CreateElement(p, c.Keyword);
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 1, true);
    EXPECT_EQ(props.RowCount, c.Rows) << c.Keyword;
    // Row 2 holds 12632256 for a new element of every keyword.
    EXPECT_EQ(props.Cell(1, 2), "12632256");
    if (std::string(c.Keyword) == "DLGBUTTON") {  // the base rows unchanged: row 3 is the line type
      EXPECT_EQ(props.Cell(0, 3), "LType");
      continue;
    }
    // Threshold elements label row 3 "Input" and the others "Output", both starting at 1.
    const bool input = dynamic_cast<TThresholdGraph*>(e.get()) != nullptr;
    EXPECT_EQ(props.Cell(0, 3), input ? "Input" : "Output");
    EXPECT_EQ(props.Cell(1, 3), "1");
    props.SetCell(1, 3, "i1");
    // An output number rejects the expression "i1" with EConvertError, so the non-threshold case
    // ends here.
    if (!input) {  // the output number takes no expression
      EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError) << c.Keyword;
      continue;
    }
    // LType is changed before the take to show that the grid does not overwrite it, while the
    // input "i1" is stored uppercased as "I1".
    e->LType = 4;
    e->TakeProperties(elements, props, 1);  // an input is a signal or an expression
    EXPECT_EQ(static_cast<TThresholdGraph&>(*e).Input, "I1");
    EXPECT_EQ(e->LType, 4);  // the line type is not taken back
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
