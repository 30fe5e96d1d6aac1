// The operator elements drawn by bitmaps: dynamic bitmap, rotary knob, bitmap button, state
// bitmap, valves and dialog button.
#include "tests/support/TestFolder.h"
#include "tests/animation/ButtonFixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

using namespace testing_buttons;

class BitmapFixture : public ButtonFixture {};

// ---- dynamic bitmap and knob

TEST_F(BitmapFixture, DynamicBitmapSwitchesOrIsHeld) {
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

TEST_F(BitmapFixture, KnobFollowsTheMouseRoundItsCentreWithinTheSweep) {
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

// Locked during a run (SimEnabled 0): a press, a drag and a release only beep, once per press;
// the output stays; after the run the same press acts.
TEST_F(BitmapFixture, LockedBitmapControlsOnlyBeepDuringARun) {
  const struct {
    const char* Keyword;
    long double After;  // the output after the press, drag and release outside a run
  } cases[] = {{"BMPBUTTON", 5}, {"DYNBMP", 5}, {"ROTKNOB", -2.0L / 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    TPicture p;
    p.Host = &Host;
    TGraph& g = p.Add(CreateElement(p, c.Keyword));
    // bottom at 90: (40, 65)-(120, 90), the knob (40, 10)-(140, 90) with its centre at (90, 50)
    auto lock = [](auto* e) {
      if (e == nullptr) return;
      e->Y = "90";
      e->SimEnabled = 0;
    };
    lock(dynamic_cast<TBMPButtonGraph*>(&g));
    lock(dynamic_cast<TDynBMPGraph*>(&g));
    lock(dynamic_cast<TRotKnobGraph*>(&g));
    p.UpdateOutputs();
    const long double before = p.Values[kO1];
    Screens.Beeps = 0;
    auto pressDragRelease = [&p] {
      p.MousePress(90, 75, false, false);
      p.MouseMove(45, 50);
      p.MouseRelease();
    };
    p.Running = true;
    pressDragRelease();
    p.UpdateOutputs();
    EXPECT_EQ(Screens.Beeps, 1);
    EXPECT_EQ(p.Values[kO1], before);
    p.Running = false;
    pressDragRelease();
    EXPECT_EQ(Screens.Beeps, 1);
    EXPECT_NEAR(static_cast<double>(p.Values[kO1]), static_cast<double>(c.After), 1e-12);
  }
}

TEST_F(BitmapFixture, BitmapButtonStepsThroughItsStatesAndTheirValues) {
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
  // x, y, w and h are each rounded (halves to even) before the symbol is placed at (X, Y - H).
  const struct {
    const char* Y;
    const char* W;
    const char* Drawn;
  } places[] = {{"50", "120", "Draw(40,23,"},   {"50.5", "120", "Draw(40,23,"},
                {"51.5", "120", "Draw(40,25,"}, {"50.5", "119.5", "Draw(40,23,"},
                {"51.5", "100", "StretchDraw(40,25,140,52,"}};
  for (const auto& c : places) {
    TPicture p;
    p.Libraries = &library;
    auto& v = static_cast<TValveBMPGraph&>(p.Add(CreateElement(p, "3/2-VALVE")));
    v.Y = c.Y;
    v.W = c.W;
    TRecordingCanvas canvas;
    v.Paint(canvas);
    EXPECT_EQ(canvas.Text().find(c.Drawn), 0u) << c.Y << " " << c.W << "\n" << canvas.Text();
  }
  TPicture bare;  // no library: the placeholder
  TGraph& v = bare.Add(CreateElement(bare, "3/2-VALVE"));
  TRecordingCanvas canvas;
  v.Paint(canvas);
  EXPECT_NE(canvas.Text().find("diagcross"), std::string::npos) << canvas.Text();
}

// A library that holds every number and records the ones asked for.
class TEveryNumberLibrary : public TBitmapLibraries {
 public:
  bool HasBitmap(int, int) const override { return true; }
  bool LoadBitmap(int, int id, TBitmap& out) const override {
    Asked.push_back(id);
    out = TBitmap(120, 27, clRed);
    return true;
  }
  mutable std::vector<int> Asked;
};

TEST(ThresholdElements, AValveModeNearTheIntegerLimitsNamesNoSymbol) {
  constexpr int64_t kNone = INT64_MIN;
  const struct {
    const char* Keyword;
    int32_t Mode;
    long double Input;
    int64_t Asked;  // kNone: the placeholder, no number asked
  } cases[] = {
      {"3/2-VALVE", 2147483647, 0, kNone},          // 657 + 4294967294 (wrapped: 655)
      {"3/2-VALVE", -2147483647, 0, kNone},         // 657 - 4294967294 (wrapped: 659)
      {"5/2-VALVE", 2147483647, 5, kNone},          // wrapped: 660, a 3/2 symbol
      {"3/2-VALVE", 1073741495, 0, 2147483647},     // 657 + 2147482990: the largest that fits
      {"3/2-VALVE", 1073741495, 5, kNone},          // its on symbol lies one beyond
      {"3/2-VALVE", -1073742152, 0, -2147483647},   // 657 - 2147484304 still fits
      {"3/2-VALVE", -1073742153, 0, kNone},         // 657 - 2147484306 lies below -2^31
      {"3/2-VALVE", 2, 5, 662},
  };
  for (const auto& c : cases) {
    TEveryNumberLibrary library;
    TPicture p;
    p.Libraries = &library;
    auto& v = static_cast<TValveBMPGraph&>(p.Add(CreateElement(p, c.Keyword)));
    v.Mode = c.Mode;
    p.Values[1] = c.Input;
    TRecordingCanvas canvas;
    v.Paint(canvas);
    if (c.Asked == kNone) {
      EXPECT_TRUE(library.Asked.empty()) << c.Mode << " asked " << library.Asked.front();
      EXPECT_NE(canvas.Text().find("diagcross"), std::string::npos) << c.Mode << "\n" << canvas.Text();
    } else {
      ASSERT_EQ(library.Asked.size(), 1u) << c.Mode;
      EXPECT_EQ(library.Asked[0], c.Asked) << c.Mode;
      EXPECT_EQ(canvas.Text().find("diagcross"), std::string::npos) << c.Mode;
    }
  }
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

// ---- a run: what the operator does between two steps reaches the outputs of the next step

TEST_F(BitmapFixture, OperatorInputBetweenStepsReachesTheNextStepsOutputs) {
  TPicture p;
  p.Settings.OutCount = 6;
  auto place = [&p](const char* keyword, int y, const char* output) -> TGraph& {
    TGraph& e = p.Add(CreateElement(p, keyword));
    if (auto* b = dynamic_cast<TButtonGraph*>(&e)) b->Y = std::to_string(y), b->Output = output;
    if (auto* s = dynamic_cast<TSwitchGraph*>(&e)) s->Y = std::to_string(y), s->Output = output;
    if (auto* m = dynamic_cast<TBMPButtonGraph*>(&e)) m->Y = std::to_string(y), m->Output = output;
    if (auto* d = dynamic_cast<TDynBMPGraph*>(&e)) d->Y = std::to_string(y), d->Output = output;
    if (auto* k = dynamic_cast<TRotKnobGraph*>(&e)) k->Y = std::to_string(y), k->Output = output;
    return e;
  };
  place("BUTTON", 50, "1");
  for (int k = 0; k < 3; ++k) {
    auto& s = static_cast<TSwitchGraph&>(place("SWITCH", 100, "2"));
    s.X = std::to_string(40 + 100 * k);
    s.Group = 1;
    s.OnValue = std::to_string(k + 1);
  }
  place("BMPBUTTON", 150, "3");
  static_cast<TDynBMPGraph&>(place("DYNBMP", 200, "4")).Mode = 1;
  place("ROTKNOB", 300, "5");  // knob rectangle (40, 220, 140, 300), centre (90, 260)
  long double in[1] = {0}, out[6] = {};
  p.StartRun(0.1L, in, out);
  const struct {
    int X, Y;                    // press here between the steps (0: no press)
    bool Release;
    std::array<long double, 5> Outputs;  // o1..o5 after the next step
  } steps[] = {
      {0, 0, true, {0, 0, 0, 0, 0}},
      {50, 40, false, {5, 0, 0, 0, 0}},         // button held
      {250, 90, true, {0, 3, 0, 0, 0}},         // released; third switch on
      {50, 90, true, {0, 1, 0, 0, 0}},          // first switch on, third off
      {50, 140, true, {0, 1, 5, 0, 0}},         // bitmap button to its second state
      {50, 190, false, {0, 1, 5, 5, 0}},        // dynamic bitmap held
      {45, 260, false, {0, 1, 5, 0, -2.0L / 3}}, // the dynamic bitmap let go; knob to 180 degrees
  };
  for (const auto& st : steps) {
    long double before[6];
    std::copy(out, out + 6, before);
    if (st.X != 0) {
      p.MousePress(st.X, st.Y, false, false);
      if (st.Release) p.MouseRelease();
      else p.MouseMove(st.X, st.Y);
    }
    EXPECT_TRUE(std::equal(out, out + 6, before));  // nothing reaches the outputs before the step
    p.StepRun(0.1L, in, out);
    for (int j = 0; j < 5; ++j)
      EXPECT_NEAR(static_cast<double>(out[j]), static_cast<double>(st.Outputs[static_cast<std::size_t>(j)]), 1e-12)
          << "o" << j + 1 << " after a press at " << st.X << "," << st.Y;
    if (!st.Release) p.MouseRelease();
  }
  p.EndRun();
}

// ---- dialog button

TEST_F(BitmapFixture, DialogButtonShowsTextAndBitmapFilesOrSaysWhyNot) {
  const std::string dir = velix::test::TestFolder("velix_dlgbutton").string() + "/";
  std::filesystem::create_directories(dir);
  struct TRemoved {
    std::string Folder;
    ~TRemoved() {
      std::error_code ec;
      std::filesystem::remove_all(Folder, ec);
    }
  } removed{dir};
  for (const char* name : {"notes.txt", "pic.bmp", "data.csv", "locked.txt", "text.bmp"})
    std::ofstream(dir + name) << "x";
  // there, but the views cannot read them (no permission, not a bitmap)
  Screens.Unreadable = {dir + "locked.txt", dir + "text.bmp"};
  const struct {
    std::string File;
    const char* Shown;    // expected view, or empty
    std::string Message;  // expected part of the information box, or empty
  } cases[] = {{dir + "notes.txt", "txt:", ""},
               {dir + "pic.bmp", "bmp:", ""},
               {dir + "data.csv", "", "data.csv kann nicht angezeigt werden!"},
               {dir + "gone.txt", "", "gone.txt kann nicht angezeigt werden!"},
               {dir + "locked.txt", "", "Datei " + dir + "locked.txt kann nicht angezeigt werden!"},
               {dir + "text.bmp", "", "Datei " + dir + "text.bmp kann nicht angezeigt werden!"},
               {"*.*", "", "Datei *.* kann nicht angezeigt werden!"}};
  for (const auto& c : cases) {
    TPicture p;
    Screens.Shown.clear();
    Screens.Messages.clear();
    auto& d = static_cast<TDlgButtonGraph&>(p.Add(CreateElement(p, "DLGBUTTON")));
    d.DisplayedFile = c.File;
    d.Caption = "A#B";
    EXPECT_EQ(d.DisplayedCaption(), "B");
    p.MousePress(50, 40, false, false);
    EXPECT_FALSE(d.Pressed);  // released before the view opens
    if (*c.Shown != '\0') {
      ASSERT_EQ(Screens.Shown.size(), 1U) << c.File;
      EXPECT_EQ(Screens.Shown[0], c.Shown + c.File);
    } else {
      EXPECT_TRUE(Screens.Shown.empty()) << c.File;
      ASSERT_EQ(Screens.Messages.size(), 1U) << c.File;
      EXPECT_NE(Screens.Messages[0].find(c.Message), std::string::npos) << Screens.Messages[0];
    }
  }
  // In design mode a press only shows the pressed face; its caption stays centred in the
  // face narrowed by the bevel, not shifted.
  TPicture p;
  auto& d = static_cast<TDlgButtonGraph&>(p.Add(CreateElement(p, "DLGBUTTON")));
  p.DesignMode = true;
  Screens.Messages.clear();
  p.MousePress(50, 40, false, false);
  EXPECT_TRUE(d.Pressed);
  EXPECT_TRUE(Screens.Messages.empty());
  TRecordingCanvas canvas;
  d.Paint(canvas);
  EXPECT_NE(canvas.Text().find("TextRect(58,30,100,42,58,30,\"Caption\")"), std::string::npos) << canvas.Text();
}

}  // namespace
}  // namespace velix::anx
