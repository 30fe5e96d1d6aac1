// The windowed operator elements on a headless picture with a recording child-control host:
// what the operator's actions write and when, the shared placing, colouring, enabling and
// mouse rules, and each element's property rows and picture line with its gates.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/operator/ChoiceGraphs.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/ListGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/SliderGraphs.h"
#include "foundation/RunTimeErrors.h"
#include "tests/animation/FakeChildHost.h"
#include "tests/animation/ReportingWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace velix::anx {
namespace {

using test::TFakeChildHost;

// Operator services that keep only the error texts and do nothing for every other service, so a
// test can count how often an element reports.
class TErrorServices : public TOperatorServices {
 public:
  void Beep() override {}
  std::string PlugInFolder() const override { return {}; }
  bool IsKeyDown(int32_t) override { return false; }
  void ShowAnalysis(TPicture&, TGraph&, bool, bool) override {}
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  std::vector<std::string> Errors;
};

// Sets the process-wide picture format number for one scope. Saved is initialised before the
// constructor body runs, so it holds the previous number, and the destructor puts it back.
// ReadLine then parses as of that format without changing later tests.
struct TFormatScope {
  int Saved = PictureFormatNumber();
  explicit TFormatScope(int format) { PictureFormatNumber() = format; }
  ~TFormatScope() { PictureFormatNumber() = Saved; }
};

// Adds a new element of type T to the picture and returns it as T; the cast holds because Add is
// handed that very element.
template <class T>
T& AddElement(TPicture& p) {
  return static_cast<T&>(p.Add(std::make_unique<T>(p, p.Values)));
}

// Output n writes Values[56 + n]: Output "1" lands in 57 and "2" in 58, and the choice test below
// finds outputs 3 and 4 in 59 and 60.
constexpr int kO1 = 57, kO2 = 58;

TEST(EditElement, UpdateModesDecideWhenTheTextIsTaken) {
  const struct {
    int32_t Mode;
    bool Running;
    // Mode 0 takes the text as it is typed. Mode 1 takes it on Enter or on leaving the box. Mode
    // 101 takes it only when a button takes it over. When the picture is not running, typing
    // writes nothing.
    const char* Events;  // t: type "7", e: Enter, x: leave, b: take-over by a button
    std::vector<long double> Outputs;
  } cases[] = {
      {0, true, "te", {7, 7}},
      {1, true, "tex", {0, 7, 7}},
      {1, true, "tx", {0, 7}},
      {101, true, "texb", {0, 0, 0, 7}},
      {1, false, "t", {0}},
  };
  for (const auto& c : cases) {
    TPicture p;
    auto& e = AddElement<TEditGraph>(p);
    e.UpdateMode = c.Mode;
    // The element writes its start value before any action, so each expected list begins from 0
    // unless typing itself is taken.
    e.WriteOutput(0);
    p.Running = c.Running;
    std::vector<long double> seen;
    for (const char* k = c.Events; *k != '\0'; ++k) {
      if (*k == 't') e.Edit().UserText("7");
      if (*k == 'e') e.Edit().UserEnter();
      if (*k == 'x') e.Edit().UserExit();
      if (*k == 'b') e.TakeText();
      // The output is read only after a step has written the outputs, as it would be after the
      // operator's action in a run.
      p.UpdateOutputs();  // the step after the operator's action
      seen.push_back(p.Values[kO1]);
    }
    EXPECT_EQ(seen, c.Outputs) << c.Mode << " " << c.Events;
  }
}

TEST(EditElement, NumbersColoursAndTheCaretKeepingText) {
  TPicture p;
  TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  auto& e = AddElement<TEditGraph>(p);
  e.RGBStroke = "255";  // red text
  const struct {
    const char* Text;
    long double Min, Max, Value;
    TColor Colour;
  } cases[] = {
      {"1,5", 0, 0, 1.5L, clRed},  {"abc", 0, 0, 0, clRed}, {"12", 0, 10, 10, clFuchsia},
      {"-3", 0, 0, -3, clRed},     {"4", 0, 10, 4, clRed},
  };
  e.RGBStroke = "0";
  for (const auto& c : cases) {
    // With Min and Max both 0 there is no limit, so "-3" is written as it stands; with Max 10,
    // "12" is written as 10. "1,5" reads with a decimal comma as 1.5, and "abc" gives 0.
    e.MinValue = c.Min;
    e.MaxValue = c.Max;
    e.Edit().UserText(c.Text);
    EXPECT_EQ(p.Values[kO1], c.Value) << c.Text;
    // The checked colour comes from this rule and not from the table's column: fuchsia for a value
    // beyond the limits, red for text that is no number, and otherwise black, the stroke set just
    // above.
    const TColor expected = c.Colour == clFuchsia ? clFuchsia : (std::string(c.Text) == "abc" ? clRed : clBlack);
    EXPECT_EQ(e.Box->Font().Color, expected) << c.Text;
  }
  // the box text is set only when it differs: typing never sets it back
  auto* view = host.ViewOf(*e.Box);
  ASSERT_NE(view, nullptr);
  // Aspect notices on the box's view are counted before typing. Typing "8" adds none because the
  // box already shows that text. Setting Value to "9" adds exactly one notice and changes the edit
  // text.
  const std::size_t notices = view->Aspects.size();
  e.Edit().UserText("8");
  p.UpdateOutputs();
  EXPECT_EQ(view->Aspects.size(), notices);
  e.Value = "9";
  p.UpdateOutputs();
  EXPECT_EQ(view->Aspects.size(), notices + 1);
  EXPECT_EQ(e.Edit().Text(), "9");
}

// A windowed control whose visibility bound is no number is hidden and its conversion error
// reported once, however often the outputs are written; another text reports again.
TEST(WindowedControls, AVisibilityBoundThatIsNoNumberHidesTheControlAndIsReportedOnce) {
  TPicture p;
  test::TReportingWindow window;
  p.Effects = &window;
  // The rule is checked on three kinds of windowed control at once, so each one reports its own
  // error.
  std::vector<TWindowedControlGraph*> controls = {&AddElement<TEditGraph>(p), &AddElement<TCheckboxGraph>(p),
                                                  &AddElement<TSpinEditGraph>(p)};
  for (TWindowedControlGraph* c : controls) {
    c->CIn = "I1";
    c->CInMin = "I1-5";
    c->CInMax = "10";
  }
  // Four writes give one report per control, since a bound text that has been reported is not
  // reported again.
  for (int i = 0; i < 4; ++i) p.UpdateOutputs();
  EXPECT_EQ(window.Reports, std::vector<std::string>(controls.size(), "'I1-5' ist kein gültiger Gleitkommawert"));
  for (TWindowedControlGraph* c : controls) EXPECT_FALSE(c->Box->Visible()) << c->Keyword;
  window.Reports.clear();
  // With a number as its lower bound, control 1 is shown again. Control 2 gets a different text
  // that is still no number and is reported anew. Control 0 keeps its old text and stays silent.
  controls[1]->CInMin = "-5";
  controls[2]->CInMin = "I1 - 5";
  for (int i = 0; i < 3; ++i) p.UpdateOutputs();
  EXPECT_EQ(window.Reports, std::vector<std::string>{"'I1 - 5' ist kein gültiger Gleitkommawert"});
  EXPECT_TRUE(controls[1]->Box->Visible());
}

TEST(EditElement, WaitingForTakeOverKeepsTheBoxAsItIs) {
  TPicture p;
  auto& e = AddElement<TEditGraph>(p);
  // Mode 101 waits for a take-over. While it waits, a new X and visibility bounds that I1 does not
  // meet leave the box where it was. Only TakeText applies the new place and hides the box.
  e.UpdateMode = 101;
  e.WriteOutput(0);
  const TRect placed = e.Box->Bounds();
  p.Running = true;
  e.X = "200";
  e.CIn = "I1";
  e.CInMin = "1";
  e.CInMax = "2";
  p.UpdateOutputs();
  EXPECT_EQ(e.Box->Bounds(), placed);
  e.TakeText();
  EXPECT_NE(e.Box->Bounds(), placed);
  EXPECT_FALSE(e.Box->Visible());
}

TEST(SpinEditElement, StepsFormatsAndLimits) {
  TPicture p;
  auto& s = AddElement<TSpinEditGraph>(p);
  s.Value = "0.25";
  {
    // Format 439 reads every field of this line, including the stored value 0.25 and the format
    // "%7.3f".
    TFormatScope f(439);
    std::string line = "0\t16777215\t1\t-1\t0\t0\t\t0.25\t40\t40\t60\t27\t2\t0.1\t%7.3f\t0\t1E30\t1";
    s.ReadLine(line);
  }
  s.WriteOutput(0);
  EXPECT_EQ(p.Values[kO2], 0.25L);  // a read spin edit shows and writes its stored value
  EXPECT_EQ(s.Spin().Text(), "0.250");
  // Stepping up from 0.25 gives 0.3 and then 0.4, not 0.35. The stored Value becomes the formatted
  // text "0.300".
  s.Spin().UserSpin(true);
  EXPECT_NEAR(static_cast<double>(p.Values[kO2]), 0.3, 1e-15);
  EXPECT_EQ(s.Value, "0.300");
  s.Spin().UserSpin(true);
  EXPECT_NEAR(static_cast<double>(p.Values[kO2]), 0.4, 1e-15);
  s.Spin().UserText("-1");  // below MinValue 0: the last valid value stays
  EXPECT_NEAR(static_cast<double>(p.Values[kO2]), 0.4, 1e-15);
  s.Spin().UserText("0.75");
  EXPECT_EQ(p.Values[kO2], 0.75L);
}

TEST(SpinEditElement, AFormatThatCannotFormatWritesNothingAndIsReportedOnce) {
  TErrorServices services;
  SetOperatorServices(&services);
  TPicture p;
  auto& s = AddElement<TSpinEditGraph>(p);
  // "%s" cannot format the value. Nothing is written, so output 1 keeps the preset 42, and three
  // writes give a single report. "%d" shows "0", and the different bad format "%q" is reported
  // again.
  s.Format = "%s";
  p.Values[kO1] = 42;
  for (int k = 0; k < 3; ++k) p.UpdateOutputs();
  EXPECT_EQ(p.Values[kO1], 42);
  EXPECT_EQ(services.Errors.size(), 1U);
  s.Format = "%d";  // integer formats are fine for the element's own formatting
  p.UpdateOutputs();
  EXPECT_EQ(s.Spin().Text(), "0");
  s.Format = "%q";
  p.UpdateOutputs();
  EXPECT_EQ(services.Errors.size(), 2U);
  SetOperatorServices(nullptr);
}

TEST(SpinEditElement, TheBoxButtonsWithAnIntegerFormatReportAndChangeNothing) {
  TErrorServices services;
  SetOperatorServices(&services);
  const struct {
    const char* Format;
    bool Steps;
  } cases[] = {{"%5d", false}, {"Stufe %d", false}, {"%7.3f", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    services.Errors.clear();
    TPicture p;
    auto& s = AddElement<TSpinEditGraph>(p);
    s.Format = c.Format;
    s.Increment = 0.1L;
    p.UpdateOutputs();
    const std::string text = s.Spin().Text();
    const std::string value = s.Value;
    // The presses go up, up, down, up, a net two steps. With the real format that is 2 × 0.1 =
    // 0.2. With an integer format each of the four presses reports and changes nothing.
    for (bool up : {true, true, false, true}) s.Spin().UserSpin(up);
    if (c.Steps) {
      EXPECT_TRUE(services.Errors.empty());
      EXPECT_NEAR(static_cast<double>(p.Values[kO1]), 0.2, 1e-15);
      continue;
    }
    EXPECT_EQ(services.Errors.size(), 4U);  // every press
    EXPECT_EQ(s.Spin().Text(), text);
    EXPECT_EQ(s.Value, value);
    EXPECT_EQ(s.Spin().GetValue(), 0.0L);
    EXPECT_EQ(p.Values[kO1], 0.0L);
  }
  SetOperatorServices(nullptr);
}

TEST(ChoiceElements, ChosenItemsWriteTheirValues) {
  TPicture p;
  auto& check = AddElement<TCheckboxGraph>(p);
  auto& combo = AddElement<TComboboxGraph>(p);
  auto& list = AddElement<TListboxGraph>(p);
  auto& radio = AddElement<TRadioGroupGraph>(p);
  check.Output = "1";
  check.OnValue = "I1*2";
  combo.Output = "2";
  combo.Items = "Aus#Ein";
  combo.Values = "0#1";
  list.Output = "3";
  list.Values = "0,5#1,5";
  radio.Output = "4";
  radio.Items = "A#B#C#D";
  radio.Values = "1#2#3";
  radio.Columns = 2;
  // I1 = 4, so the checkbox's OnValue is 8, but an unchecked box writes 0.
  p.Values[1] = 4;
  p.UpdateOutputs();
  EXPECT_EQ(p.Values[kO1], 0);
  EXPECT_EQ(p.Values[kO2], 0);      // first item chosen by default
  // "0,5#1,5" uses decimal commas. The first item is chosen by default, so the list writes 0.5 and
  // the radio group writes its first value, 1.
  EXPECT_EQ(p.Values[59], 0.5L);
  EXPECT_EQ(p.Values[60], 1);
  EXPECT_EQ(combo.Choice().Items(), (std::vector<std::string>{"Aus", "Ein"}));
  EXPECT_EQ(radio.Choice().Columns(), 2);

  check.Check().UserClick(true);
  EXPECT_EQ(p.Values[kO1], 8);
  p.Values[1] = 5;  // the OnValue expression follows its variable at every write
  p.UpdateOutputs();
  EXPECT_EQ(p.Values[kO1], 10);
  combo.Choice().UserSelect(1);
  EXPECT_EQ(p.Values[kO2], 1);
  // Index 2 has no value in the two-value list, so 0 is written; the radio group's fourth item
  // likewise has no fourth value and writes 0.
  list.Choice().UserSelect(2);  // no third value
  EXPECT_EQ(p.Values[59], 0);
  radio.Choice().UserSelect(2);
  EXPECT_EQ(p.Values[60], 3);
  radio.Choice().UserSelect(3);
  EXPECT_EQ(p.Values[60], 0);
  EXPECT_EQ(radio.DocText(), "RADIOGROUP (OUTPUT = 4, VALUE = 0)\n\r");
  EXPECT_EQ(check.DocText(), "CHECKBOX (OUTPUT = 1, VALUE = 1)\n\r");
}

TEST(ChoiceElements, ItemsAreGivenOnlyWhenChangedAndSelectionOnlyWhenMoved) {
  TPicture p;
  TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  auto& combo = AddElement<TComboboxGraph>(p);
  p.UpdateOutputs();
  auto* view = host.ViewOf(*combo.Box);
  ASSERT_NE(view, nullptr);
  // The first write gives one notice for the items and one for the index. A second write with
  // nothing changed gives none.
  EXPECT_EQ(view->Aspects, (std::vector<int>{TChoiceContent::aItems, TChoiceContent::aIndex}));
  p.UpdateOutputs();
  combo.Values = "1#2#3";  // only Values: the written number changes at once, the list stays
  p.UpdateOutputs();
  EXPECT_EQ(view->Aspects.size(), 2U);
  EXPECT_EQ(p.Values[kO1], 1);
  combo.Items = "X#Y";
  p.UpdateOutputs();
  // Only a change of Items sends a new items notice, bringing the count to 3.
  EXPECT_EQ(view->Aspects.size(), 3U);
}

TEST(SliderElements, PositionsAndTheUpDownRange) {
  TPicture p;
  auto& track = AddElement<TTrackbarGraph>(p);
  auto& vtrack = AddElement<TVTrackbarGraph>(p);
  auto& updown = AddElement<TUpDownGraph>(p);
  track.Output = "1";
  vtrack.Output = "2";
  updown.Output = "3";
  p.UpdateOutputs();
  EXPECT_EQ(p.Values[kO2], 0);  // a new vertical track bar stands at 100 and writes Min
  track.Slider().UserPosition(25);
  vtrack.Slider().UserPosition(25);
  // A horizontal bar writes position / 100 over the default 0 to 1, so 25 gives 0.25. The vertical
  // bar counts from the other end, so 25 gives 0.75.
  EXPECT_EQ(p.Values[kO1], 0.25L);
  EXPECT_EQ(p.Values[kO2], 0.75L);
  track.Min = "10";
  track.Max = "0";
  p.UpdateOutputs();
  // With Min 10 and Max 0 the value is 10 + (0 − 10) × 0.25 = 7.5; a reversed range is followed as
  // given.
  EXPECT_EQ(p.Values[kO1], 7.5L);

  updown.Increment = "0.25";
  updown.Min = "-1";
  updown.Max = "2";
  p.UpdateOutputs();
  // The arrow positions count increments: −1 / 0.25 = −4 and 2 / 0.25 = 8.
  EXPECT_EQ(updown.Arrows().Min(), -4);
  EXPECT_EQ(updown.Arrows().Max(), 8);
  std::vector<long double> seen;
  for (int k = 0; k < 10; ++k) {
    updown.Arrows().UserClick(true);
    seen.push_back(p.Values[59]);
  }
  EXPECT_EQ(seen.back(), 2.0L);  // stops at 8 x 0.25
  // The arrows start at position 0, so the first click writes 0.25 and the tenth click is held at
  // 8.
  EXPECT_EQ(seen[0], 0.25L);
  EXPECT_EQ(updown.Arrows().Hint(), "2");
  EXPECT_TRUE(updown.Arrows().ShowHint());
  p.Running = true;
  p.UpdateOutputs();
  // The hint shows the value only while the picture is not running.
  EXPECT_FALSE(updown.Arrows().ShowHint());
  updown.Increment = "0";
  p.UpdateOutputs();
  // An increment of 0 collapses the range to 1..1 and writes 0 instead of dividing.
  EXPECT_EQ(updown.Arrows().Min(), 1);
  EXPECT_EQ(updown.Arrows().Max(), 1);
  EXPECT_EQ(p.Values[59], 0);
  // A limit that cannot be evaluated is 0, as any property: 0 / 0.5 gives the end 0.
  updown.Increment = "0.5";
  updown.Min = "KEINE_VARIABLE";
  updown.Max = "4";
  p.UpdateOutputs();
  EXPECT_EQ(updown.Arrows().Min(), 0);
  EXPECT_EQ(updown.Arrows().Max(), 8);
  EXPECT_EQ(p.Values[59], 4.0L);  // 0.5 x the position 8 the clicks left
  track.TickMode = 5;
  p.UpdateOutputs();
  // Tick mode 5 is taken as 0.
  EXPECT_EQ(track.Slider().TickMode(), 0);
}

TEST(WindowedControls, PlaceBoundsEnablingAndMouse) {
  const char* keywords[] = {"EDIT", "SPINEDIT", "CHECKBOX", "COMBOBOX", "LISTBOX",
                            "RADIOGROUP", "TRACKBAR", "VTRACKBAR", "UPDOWN"};
  for (const char* keyword : keywords) {
    TPicture p;
    auto& e = static_cast<TWindowedControlGraph&>(p.Add(CreateElement(p, keyword)));
    EXPECT_FALSE(e.Box->Visible()) << keyword;  // hidden until the first write
    e.X = "10";
    e.Y = "50";
    e.W = "30";
    e.H = "20";
    p.UpdateOutputs();
    // Y is the bottom edge: with H 20 and Y 50 the box runs from 30 to 50. GetBounds adds 5 on
    // each side.
    EXPECT_EQ(e.Box->Bounds(), (TRect{10, 30, 40, 50})) << keyword;
    EXPECT_TRUE(e.Box->Visible()) << keyword;
    EXPECT_EQ(e.GetBounds(), (TRect{5, 25, 45, 55})) << keyword;
    e.SetBounds({15, 20, 55, 60});
    EXPECT_EQ(e.X, "20") << keyword;
    EXPECT_EQ(e.Y, "45") << keyword;
    // SetBounds moves the box and keeps its size. The left edge 15 + 5 = 20 becomes X, the top 20
    // + 5 = 25 plus H 20 gives Y 45, and the box is placed at once.
    EXPECT_EQ(e.Box->Bounds(), (TRect{20, 25, 50, 45})) << keyword;  // moved at once
    e.X = "I1";
    EXPECT_FALSE(e.PositionIsConstant()) << keyword;
    e.X = "ZZ";  // cannot be evaluated: 0, as any property
    p.UpdateOutputs();
    // "ZZ" counts as 0, so the box's left edge is 0 and its width stays 30.
    EXPECT_EQ(e.Box->Bounds(), (TRect{0, 25, 30, 45})) << keyword;
    e.X = "1E10";  // cannot be rounded into 32 bits: the box stays where it is
    p.UpdateOutputs();
    EXPECT_EQ(e.Box->Bounds(), (TRect{0, 25, 30, 45})) << keyword;
    e.X = "20";

    // SimEnabled 0 disables the box only between InitSimulation and EndSimulation.
    e.SimEnabled = 0;
    e.InitSimulation();
    EXPECT_FALSE(e.Box->Enabled()) << keyword;
    e.EndSimulation();
    EXPECT_TRUE(e.Box->Enabled()) << keyword;
    e.SimEnabled = 1;
    e.InitSimulation();
    EXPECT_TRUE(e.Box->Enabled()) << keyword;

    // a press on the box in design mode selects the element, as a press on the window would
    p.DesignMode = true;
    e.Box->HandMouse({TChildMouseKind::Down, 22, 40, TChildMouseButton::Left});
    // The combo box is the one keyword whose press in design mode does not select the element.
    const bool handsOn = std::string(keyword) != "COMBOBOX";
    EXPECT_EQ(e.Selected, handsOn) << keyword;
    e.Box->HandMouse({TChildMouseKind::Up, 22, 40, TChildMouseButton::Left});
    // After the release the picture no longer holds the mouse. Outside design mode the same press
    // selects nothing.
    EXPECT_FALSE(p.ElementHoldsMouse) << keyword;
    e.Selected = false;
    p.DesignMode = false;
    e.Box->HandMouse({TChildMouseKind::Down, 22, 40, TChildMouseButton::Left});
    EXPECT_FALSE(e.Selected) << keyword;
  }
}

TEST(WindowedControls, ColoursFontAndVisibilityByInput) {
  TPicture p;
  p.Settings.BackColor = 0x00C0FFEE;
  auto& check = AddElement<TCheckboxGraph>(p);
  // A new checkbox takes the window's back colour as its fill, written as decimal text.
  EXPECT_EQ(check.RGBFill, std::to_string(0x00C0FFEE));  // blends with the window
  auto& edit = AddElement<TEditGraph>(p);
  edit.RGBFill = "65535";
  edit.RGBStroke = "255";
  edit.Font = "Courier New";
  edit.FontSize = 12;
  edit.CIn = "I1";
  edit.CInMin = "1";
  edit.CInMax = "2";
  p.UpdateOutputs();
  EXPECT_EQ(edit.Box->Color(), clYellow);
  EXPECT_EQ(edit.Box->Font().Color, clRed);
  EXPECT_EQ(edit.Box->Font().Name, "Courier New");
  EXPECT_EQ(edit.Box->Font().Size, 12);
  // The box is shown only while I1 lies within the bounds 1 and 2. Before I1 is set it is hidden;
  // at 1.5 it is shown.
  EXPECT_FALSE(edit.Box->Visible());
  p.Values[1] = 1.5L;
  p.UpdateOutputs();
  EXPECT_TRUE(edit.Box->Visible());
}

// One line per keyword with values other than the defaults; read, written back byte for byte;
// at each gate the format number N keeps the default and N + 1 reads the field.
TEST(WindowedControls, PictureLinesRoundTripAndGates) {
  // The fields that come first in every keyword's line and go before each case's own fields.
  const std::string base = "255\t65535\t3\tI2\t1\t2\tBox";
  const struct {
    const char* Keyword;
    std::string Fields;
    int Gate;
    int GatedFields;        // fields behind the gate at the line's end
    std::string Defaults;   // what they read as when the gate is closed
  } cases[] = {
      {"EDIT", "1,5\tI1+5\t60\t70\t21\t3\tCourier New\t12\t-5\t5\t101\t0", 357, 4, "0\t0\t0\t1"},
      {"EDIT", "1,5\tI1+5\t60\t70\t21\t3\tCourier New\t12\t-5\t5\t101\t0", 348, 6,
       "MS Sans Serif\t8\t0\t0\t0\t1"},
      {"EDIT", "1,5\tI1+5\t60\t70\t21\t3\tCourier New\t12\t-5\t5\t101\t0", 389, 1, "1"},
      {"SPINEDIT", "2.5\t40\t40\t60\t27\t4\t0.5\t%5.1f\t-10\t10\t0\tArial\t9\t0", 348, 3,
       "MS Sans Serif\t10\t1"},
      {"CHECKBOX", "Ein\u00e4\t40\t40\t80\t21\tI1*2\t5\t1\tArial\t9\t0", 348, 3,
       "MS Sans Serif\t8\t1"},
      {"COMBOBOX", "40\t40\t80\t21\tAus#Ein\t0#1\t6\t1\tArial\t9\t0", 389, 1, "1"},
      {"LISTBOX", "40\t120\t80\t60\tA#B\t1#2\t7\t-1\tArial\t9\t0", 348, 3, "MS Sans Serif\t8\t1"},
      {"RADIOGROUP", "40\t120\t80\t60\tA#B#C\t1#2#3\t8\t2\tWahl\t2\tArial\t9\t0", 348, 3,
       "MS Sans Serif\t8\t1"},
      {"TRACKBAR", "50\t50\t100\t30\tI1\t10\t9\t25\t2\t0", 379, 2, "0\t1"},
      {"VTRACKBAR", "50\t120\t40\t100\t0\t1\t10\t25\t1\t0", 389, 1, "1"},
      {"UPDOWN", "50\t60\t20\t40\t-1\t2\t11\t3\t0.25\t1\t0", 389, 1, "1"},
  };
  for (const auto& c : cases) {
    TPicture p;
    {
      // Format 439 lies above every gate in the table, so every field is read and the line is
      // written back byte for byte.
      TFormatScope f(439);
      auto e = CreateElement(p, c.Keyword);
      std::string in = base + "\t" + c.Fields;
      e->ReadLine(in);
      std::string out;
      e->WriteLine(out);
      EXPECT_EQ(out, std::string(c.Keyword) + "\t" + base + "\t" + c.Fields);
    }
    // drop the gated fields from the line and read it at the gate and just above it
    std::vector<std::string> parts;
    std::string rest = c.Fields;
    // The case's fields are split at tabs. The last GatedFields parts go to gated and the rest to
    // kept. For EDIT at gate 357, eight fields are kept and "-5\t5\t101\t0" is gated.
    for (std::size_t tab; (tab = rest.find('\t')) != std::string::npos; rest.erase(0, tab + 1))
      parts.push_back(rest.substr(0, tab));
    parts.push_back(rest);
    std::string kept, gated;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      std::string& to = k + c.GatedFields < parts.size() ? kept : gated;
      to += (to.empty() ? "" : "\t") + parts[k];
    }
    {
      // At the gate number itself the gated fields are not read. The written line still holds
      // every field, with the defaults after the kept ones.
      TFormatScope f(c.Gate);
      auto e = CreateElement(p, c.Keyword);
      std::string in = base + "\t" + kept;
      e->ReadLine(in);
      std::string out;
      e->WriteLine(out);
      EXPECT_EQ(out, std::string(c.Keyword) + "\t" + base + "\t" + kept + "\t" + c.Defaults)
          << c.Keyword << " at " << c.Gate;
    }
    {
      TFormatScope f(c.Gate + 1);
      auto e = CreateElement(p, c.Keyword);
      std::string in = base + "\t" + c.Fields;
      e->ReadLine(in);
      std::string out;
      e->WriteLine(out);
      // When a single field is gated there is no tab, so find gives npos and substr takes the
      // whole field. Later gated fields may sit behind higher gates, so only the first one is
      // looked for.
      const std::size_t behind = gated.find('\t');
      // the first gated field (and all whose gate this number passes) are read
      EXPECT_NE(out.find(base + "\t" + kept + "\t" + gated.substr(0, behind)), std::string::npos)
          << c.Keyword << " at " << c.Gate + 1 << ": " << out;
    }
  }
  // a broken line raises, so the reader reports it
  TPicture p;
  TFormatScope f(439);
  auto e = CreateElement(p, "UPDOWN");
  std::string bad = base + "\t50\t60\t20\t40\t-1\t2\t11\tdrei\t0.25\t1\t0";
  // "drei" stands in a numeric field, so the read throws EConvertError instead of going on with a
  // wrong value.
  EXPECT_THROW(e->ReadLine(bad), EConvertError);
}

TEST(WindowedControls, GridRowsAndTakeOver) {
  const struct {
    const char* Keyword;
    int RowCount;
    int Row;  // a row with its label and default
    const char* Label;
    const char* Default;
  } cases[] = {
      {"EDIT", 17, 13, "MinValue", "0"},          {"SPINEDIT", 19, 14, "Format", "%7.3g"},
      {"CHECKBOX", 16, 12, "Caption", "Caption"}, {"COMBOBOX", 16, 9, "w", "60"},
      {"LISTBOX", 16, 8, "y", "120"},             {"RADIOGROUP", 18, 14, "Columns", "1"},
      {"TRACKBAR", 15, 10, "h", "40"},            {"VTRACKBAR", 15, 10, "h", "100"},
      {"UPDOWN", 16, 14, "Orientation (0/1)", "0"},
  };
  for (const auto& c : cases) {
    TPicture p;
    auto e = CreateElement(p, c.Keyword);
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 1, true);
    EXPECT_EQ(props.RowCount, c.RowCount) << c.Keyword;
    // Row 3 is labelled "Output" for every keyword; the case's own row checks a label and its
    // default.
    EXPECT_EQ(props.Cell(0, 3), "Output") << c.Keyword;
    EXPECT_EQ(props.Cell(0, c.Row), c.Label) << c.Keyword;
    EXPECT_EQ(props.Cell(1, c.Row), c.Default) << c.Keyword;
    // Taking the untouched defaults and showing them again must give the same text, so each row
    // reads back what it shows.
    e->TakeProperties(elements, props, 1);  // the defaults are taken as they stand
    e->ShowProperties(elements, props, 1);
    EXPECT_EQ(props.Cell(1, c.Row), c.Default) << c.Keyword;
  }
  // reals take no expression
  TPicture p;
  auto e = CreateElement(p, "EDIT");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  // Row 13 is EDIT's MinValue, as in the table above, so an expression there makes TakeProperties
  // throw.
  props.SetCell(1, 13, "I1+1");
  EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError);
}

}  // namespace
}  // namespace velix::anx
