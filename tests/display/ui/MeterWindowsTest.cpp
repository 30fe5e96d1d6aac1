// Windows of the meter, lamp and operator elements in whole runs: mouse and key events sent
// between two steps act from the next step; the meter's needle is drawn and removed in XOR.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/MeterDialogs.h"
#include "blocks/display/ui/MeterWindows.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/OperatorWindows.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/ui/ResourceLibrary.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

// Records input 1 in every step, then runs the action of that step (the user between steps).
class TActor : public model::TBlock {
 public:
  explicit TActor(TMainForm* f) : TBlock(f, "ACTOR", 9003, 1, 0, 0, 0, 72, 52, false, -1) {}
  std::vector<long double> Seen;
  std::function<void(int step)> Act;
  void InitSimulation() override {
    Seen.clear();
    Simulate(0, 0);
  }
  void Simulate(long double, long double) override {
    Seen.push_back(GetInputValue(1, -99));
    if (Act) Act(static_cast<int>(Seen.size()) - 1);
  }
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

struct WindowForm : TDisplayForm {
  WindowForm() {
    velix::test::TestApp();
    ui::InstallDisplayViews(Env);
    blocks::test::SetRun(Form, 0.1L, 4, 0);
  }
  TActor* Watch(model::TBlock* element) {
    auto* actor = Add(Form, new TActor(&Form));
    Wire(Form, element, 1, actor, 1);
    return actor;
  }
  void Save(QWidget* w, const char* name) { w->grab().save(QString(VELIX_BINARY_DIR) + "/" + name); }
};

// The picture a window shows (its client area as drawn now).
QImage Shown(ui::TOutputBlockWindow* w) { return w->centralWidget()->grab().toImage(); }

template <class TWindow, class TBlockClass>
TWindow* WindowOf(TMainForm& form, int index) {
  auto* block = dynamic_cast<TBlockClass*>(form.BlockList.Get(index));
  return block != nullptr ? dynamic_cast<TWindow*>(block->View()) : nullptr;
}

// Opened from a file, each meter and operator window shows what the file stores (not the state
// its block had when the window was made), and after a run what the run left: every picture
// equals that of a window made for a block that held these values from the start.
TEST(OperatorWindows, OpenedSystemShowsTheStoredStateAndARunLeavesNoOldNeedle) {
  WindowForm f;
  ASSERT_TRUE(f.Form.OpenSystemFile(std::string(VELIX_SOURCE_DIR) + "/examples/BEDIENEN.BSY", false, true));
  auto* slider = WindowOf<ui::TSliderWindow, TSlider>(f.Form, 1);
  auto* button = WindowOf<ui::TVeButtonWindow, TVeButton>(f.Form, 2);
  auto* meter = WindowOf<ui::TAnalogDisplayWindow, TAnalogDisplay>(f.Form, 4);
  auto* lamp = WindowOf<ui::TStatusDisplayWindow, TStatusDisplay>(f.Form, 5);
  ASSERT_TRUE(slider && button && meter && lamp);

  // The stored values, as examples/BEDIENEN.BSY holds them, in blocks without a window.
  TDisplayForm r;
  TSlider refSlider(&r.Form);
  refSlider.Position = 0.5L;
  TVeButton refButton(&r.Form);
  refButton.SwitchedOn = true;
  TAnalogDisplay refMeter(&r.Form);
  refMeter.YMin = 0, refMeter.YMax = 1, refMeter.UnitText = "bar";
  refMeter.RedRange = true, refMeter.RedMin = 0.8L, refMeter.RedMax = 1;
  TStatusDisplay refLamp(&r.Form);
  refLamp.Threshold = 0.4L, refLamp.OnText = "EIN", refLamp.OffText = "AUS";
  ui::TSliderWindow slider0(refSlider);
  ui::TVeButtonWindow button0(refButton);
  ui::TAnalogDisplayWindow meter0(refMeter);
  ui::TStatusDisplayWindow lamp0(refLamp);
  EXPECT_EQ(Shown(slider), Shown(&slider0)) << "the knob at 0.5";
  EXPECT_EQ(Shown(button), Shown(&button0)) << "the button ON";
  EXPECT_EQ(Shown(meter), Shown(&meter0)) << "scale 0 ... 1, red band, unit";
  EXPECT_EQ(Shown(lamp), Shown(&lamp0));
  f.Save(meter, "meter_opened.png");

  // A run moves the needle step by step; afterwards only the needle of the last value stands.
  blocks::test::SetRun(f.Form, 0.05L, 40, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  auto* m = dynamic_cast<TAnalogDisplay*>(f.Form.BlockList.Get(4));
  ASSERT_GT(m->InputValue, 0.1L);
  refMeter.InputValue = m->InputValue;
  meter0.Paint();
  EXPECT_EQ(Shown(meter), Shown(&meter0));
  f.Save(meter, "meter_after_run.png");
}

// The rotary knob and the spin edit read from a file show the stored angle, scale and value.
TEST(OperatorWindows, OpenedKnobAndSpinEditShowTheStoredState) {
  WindowForm f;
  TDisplayForm w;  // writes the file (made after f, which shares its folder and empties it)
  auto* knob = Add(w.Form, new TRotKnob(&w.Form));
  knob->ScaleMin = 2, knob->ScaleMax = 4, knob->Angle = 0;
  auto* spin = Add(w.Form, new TSpinEdit(&w.Form));
  spin->Value = 3.5L, spin->SpinMin = 0, spin->SpinMax = 10, spin->SpinIncrement = 0.5L;
  w.Form.SystemFileName = w.File("KNOB.BSY");
  ASSERT_TRUE(w.Form.SaveSystemFile());

  ASSERT_TRUE(f.Form.OpenSystemFile(w.File("KNOB.BSY"), false, true));
  auto* knobWindow = WindowOf<ui::TRotKnobWindow, TRotKnob>(f.Form, 0);
  auto* spinWindow = WindowOf<ui::TSpinEditWindow, TSpinEdit>(f.Form, 1);
  ASSERT_TRUE(knobWindow && spinWindow);
  TDisplayForm r;
  TRotKnob refKnob(&r.Form);
  refKnob.ScaleMin = 2, refKnob.ScaleMax = 4, refKnob.Angle = 0;
  ui::TRotKnobWindow knob0(refKnob);
  EXPECT_EQ(Shown(knobWindow), Shown(&knob0));
  EXPECT_EQ(spinWindow->Edit()->Value(), 3.5L);
  // The five scale numbers are black on the dial (dark glyph pixels, no light ones), the knob
  // value white on its black field.
  const QImage shown = Shown(knobWindow);
  auto count = [&shown](QRect r, int lo, int hi) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(shown.pixel(x, y)) >= lo && qGray(shown.pixel(x, y)) <= hi;
    return n;
  };
  for (const QRect r : {QRect(QPoint(38, 22), QPoint(72, 33)), QRect(QPoint(1, 39), QPoint(30, 50)),
                        QRect(QPoint(15, 86), QPoint(49, 97)), QRect(QPoint(79, 39), QPoint(108, 50)),
                        QRect(QPoint(60, 86), QPoint(94, 97))}) {
    EXPECT_GT(count(r, 0, 100), 5) << r.x() << "," << r.y();
    EXPECT_EQ(count(r, 230, 255), 0) << r.x() << "," << r.y();
  }
  EXPECT_GT(count(QRect(QPoint(5, 4), QPoint(104, 18)), 150, 255), 5);
}

TEST(OperatorWindows, SliderDraggedBetweenStepsActsFromTheNextStep) {
  WindowForm f;
  auto* slider = Add(f.Form, new TSlider(&f.Form));
  slider->NumInputs = 0;
  auto* w = dynamic_cast<ui::TSliderWindow*>(slider->View());
  ASSERT_NE(w, nullptr);
  QWidget* client = w->centralWidget();
  auto* actor = f.Watch(slider);
  const int xs[] = {60, -30, 500};
  actor->Act = [&](int step) {
    if (step >= 1 && step <= 3) {
      Mouse(client, QEvent::MouseButtonPress, {50, 30});
      Mouse(client, QEvent::MouseMove, {xs[step - 1], 30});
      Mouse(client, QEvent::MouseButtonRelease, {xs[step - 1], 30});
    }
  };
  ASSERT_TRUE(RunSystem(f.Form));
  const std::vector<long double> expected = {1, 1, 0.5L, 0, 1};
  ASSERT_EQ(actor->Seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(static_cast<double>(actor->Seen[i]), static_cast<double>(expected[i]), 1e-15) << i;
  EXPECT_FALSE(w->Dragging);
  f.Save(w, "slider.png");
}

TEST(OperatorWindows, ButtonHalvesAndKnobPointerFromTheNextStep) {
  WindowForm f;
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 2.0L; }));
  auto* button = Add(f.Form, new TVeButton(&f.Form));
  Wire(f.Form, source, 1, button, 1);
  auto* knob = Add(f.Form, new TRotKnob(&f.Form));
  auto* bw = dynamic_cast<ui::TVeButtonWindow*>(button->View());
  auto* kw = dynamic_cast<ui::TRotKnobWindow*>(knob->View());
  ASSERT_TRUE(bw && kw);
  auto* pressed = f.Watch(button);
  auto* turned = f.Watch(knob);
  turned->Act = [&](int step) {
    if (step == 1) {
      Mouse(bw->centralWidget(), QEvent::MouseButtonPress, {20, 15});
      Mouse(kw->centralWidget(), QEvent::MouseButtonPress, {55, 48});
      Mouse(kw->centralWidget(), QEvent::MouseMove, {100, 62});  // pointing right: -> 0 degrees
      Mouse(kw->centralWidget(), QEvent::MouseButtonRelease, {100, 62});
    }
    if (step == 2) Mouse(bw->centralWidget(), QEvent::MouseButtonPress, {80, 15});
  };
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(pressed->Seen, (std::vector<long double>{0, 0, 2, 0, 0}));
  EXPECT_EQ(turned->Seen[1], 0.5L);
  EXPECT_NEAR(static_cast<double>(turned->Seen[2]), 225.0 / 270, 1e-15);
  f.Save(bw, "button_off.png");
  f.Save(kw, "knob.png");
}

TEST(OperatorWindows, SpinEditUpKeyAndTypedValueActFromTheNextStep) {
  WindowForm f;
  auto* spin = Add(f.Form, new TSpinEdit(&f.Form));
  spin->NumInputs = 0;
  spin->SpinIncrement = 0.5L;
  spin->View()->Invalidate();
  auto* w = dynamic_cast<ui::TSpinEditWindow*>(spin->View());
  ASSERT_NE(w, nullptr);
  auto* actor = f.Watch(spin);
  actor->Act = [&](int step) {
    if (step == 1) {
      QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
      QApplication::sendEvent(w->Edit(), &up);
    }
    if (step == 2) w->Edit()->findChild<QLineEdit*>()->setText("4.25");
  };
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(actor->Seen, (std::vector<long double>{0, 0, 0.5L, 4.25L, 4.25L}));
  EXPECT_EQ(spin->Value, 4.25L);
  f.Save(w, "spin_edit.png");
}

// A value typed with fifteen significant digits runs and is saved with all of them, and the saved
// system reopens with them; the arrows go on from the value as the control shows it.
TEST(OperatorWindows, SpinEditTakesATypedValueWithAllItsDigits) {
  WindowForm f;
  auto* spin = Add(f.Form, new TSpinEdit(&f.Form));
  spin->NumInputs = 0;
  auto* w = dynamic_cast<ui::TSpinEditWindow*>(spin->View());
  ASSERT_NE(w, nullptr);
  struct Case { const char* Typed; long double Value; };
  for (const Case& c : {Case{"3.14159265358979", 3.14159265358979L}, Case{"1.23456789012345e-7", 1.23456789012345e-7L},
                        Case{"-98765.4321098765", -98765.4321098765L}}) {
    SCOPED_TRACE(c.Typed);
    w->Edit()->findChild<QLineEdit*>()->setText(c.Typed);
    EXPECT_EQ(spin->Value, c.Value);
    spin->Simulate(0, 0);
    EXPECT_EQ(spin->Outputs[1], c.Value);
    TSpinEdit read(&f.Form);
    blocks::test::ReadRecord(read, blocks::test::RecordOf(*spin));
    EXPECT_EQ(read.Value, c.Value);
  }
}

// A record whose value lies outside its bounds (narrowed in the dialog afterwards) shows the
// value the block outputs.
TEST(OperatorWindows, SpinEditShowsAStoredValueOutsideItsBounds) {
  WindowForm f;
  TSpinEdit written(&f.Form);
  written.Value = 5, written.SpinMin = 0, written.SpinMax = 1, written.SpinIncrement = 0.1L;
  auto* spin = Add(f.Form, new TSpinEdit(&f.Form));
  auto* w = dynamic_cast<ui::TSpinEditWindow*>(spin->View());
  ASSERT_NE(w, nullptr);
  f.Form.FileVersion = 300;
  blocks::test::ReadRecord(*spin, blocks::test::RecordOf(written));
  spin->View()->Invalidate();
  EXPECT_EQ(spin->Value, 5);
  EXPECT_EQ(w->Edit()->Value(), 5);
  EXPECT_EQ(w->Edit()->MaxValue(), 1);
}

TEST(MeterWindows, NeedleInXorTwiceRestoresTheFaceAndStepsMoveIt) {
  WindowForm f;
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double t) { return 10 * t - 1; }));
  auto* m = Add(f.Form, new TAnalogDisplay(&f.Form));
  m->GreenRange = true, m->GreenMin = -0.5L, m->GreenMax = 0.2L;
  m->RedRange = true, m->RedMin = 0.6L, m->RedMax = 5;
  m->UnitText = "bar";
  Wire(f.Form, source, 1, m, 1);
  auto* w = dynamic_cast<ui::TAnalogDisplayWindow*>(m->View());
  ASSERT_NE(w, nullptr);
  w->Paint();
  const QImage before = w->WindowBitmap().copy();
  w->DrawNeedle(0.3L);
  EXPECT_NE(w->WindowBitmap(), before);
  w->DrawNeedle(0.3L);
  EXPECT_EQ(w->WindowBitmap(), before);
  ASSERT_TRUE(RunSystem(f.Form));
  // After the run the needle stands at the last input (3, beyond the scale: the right end).
  w->Paint();
  const QImage withNeedle = w->WindowBitmap().copy();
  w->DrawNeedle(m->InputValue);
  const QImage face = w->WindowBitmap().copy();
  w->DrawNeedle(m->InputValue);
  EXPECT_EQ(w->WindowBitmap(), withNeedle);
  const TPoint tip = m->ScalePoint(1, 1.0f);
  EXPECT_NE(withNeedle.pixel(tip.X, tip.Y), face.pixel(tip.X, tip.Y));
  f.Save(w, "analog_meter.png");
}

// A scale whose ends are swapped (a file can hold it; the dialog's Cancel after its refusal keeps
// it) limits the value once: below YMin the needle stands at YMin's end, and each step's erase
// removes exactly the needle drawn before, so the face never keeps an old needle. The ordinary
// scale is the control row.
TEST(MeterWindows, ASwappedScaleLimitsOnceAndTheStepsEraseTheirNeedles) {
  struct TCase {
    long double YMin, YMax;
    float LeftAngle;  // the angle of an input below both ends
  };
  for (const TCase c : {TCase{2, 1, -0.8f}, TCase{1, 2, -0.8f}}) {
    SCOPED_TRACE(static_cast<double>(c.YMin));
    WindowForm f;
    auto* m = Add(f.Form, new TAnalogDisplay(&f.Form));
    m->YMin = c.YMin, m->YMax = c.YMax;
    auto* w = dynamic_cast<ui::TAnalogDisplayWindow*>(m->View());
    ASSERT_NE(w, nullptr);
    m->InputValue = 0;
    w->Paint();
    const QImage shown = w->WindowBitmap().copy();
    w->DrawNeedle(0);  // the needle off again: the bare face
    const QImage face = w->WindowBitmap().copy();
    w->DrawNeedle(0);
    const TPoint tip = MeterPointAt(c.LeftAngle, 1.0);
    EXPECT_NE(shown.pixel(tip.X, tip.Y), face.pixel(tip.X, tip.Y)) << "no needle at the end of YMin";
    // Steps over inputs on, beyond and between the ends; then a fresh picture of the last one.
    for (const long double v : {0.0L, 1.5L, 3.0L, 1.2L, -4.0L, 1.9L, 0.37L}) {
      m->InputValue = v;
      w->StepDone();
    }
    const QImage stepped = w->WindowBitmap().copy();
    w->Paint();
    EXPECT_EQ(stepped, w->WindowBitmap()) << "a step left an old needle or drew the new one elsewhere";
  }
}

TEST(MeterWindows, LampShowsTheStateText) {
  WindowForm f;
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double t) { return t; }));
  auto* lamp = Add(f.Form, new TStatusDisplay(&f.Form));
  lamp->Threshold = 0.25L;
  Wire(f.Form, source, 1, lamp, 1);
  auto* w = dynamic_cast<ui::TStatusDisplayWindow*>(lamp->View());
  ASSERT_NE(w, nullptr);
  const QImage off = w->WindowBitmap().copy();
  f.Save(w, "lamp_off.png");
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(lamp->ShownLamp(), 3);
  EXPECT_NE(w->WindowBitmap(), off);
  f.Save(w, "lamp_on.png");
}

// A lamp index beyond the seven pictures (read from a file) draws the grey lamp, and the dialog's
// OK keeps it while no colour item is chosen.
TEST(MeterWindows, LampBeyondThePicturesDrawsGreyAndTheDialogKeepsIt) {
  WindowForm f;
  TStatusDisplay grey(&f.Form), beyond(&f.Form);
  grey.OffLamp = 6;
  beyond.OffLamp = 200;
  ui::TStatusDisplayWindow greyWindow(grey), beyondWindow(beyond);
  EXPECT_EQ(beyondWindow.WindowBitmap(), greyWindow.WindowBitmap());  // OFF: the grey lamp, the same text colour
  beyond.OnLamp = 9;
  {
    ui::TStatusDisplayDialog d(nullptr, beyond);
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_EQ(beyond.OnLamp, 9);
  EXPECT_EQ(beyond.OffLamp, 200);
  {
    ui::TStatusDisplayDialog d(nullptr, beyond);
    d.CBOn->setCurrentIndex(1);
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_EQ(beyond.OnLamp, 1);
  EXPECT_EQ(beyond.OffLamp, 200);
}

// Every picture the meter, lamp and operator windows load, at the size their geometry assumes.
TEST(MeterWindows, PictureLibraryHoldsTheirPicturesAtTheirSizes) {
  velix::test::TestApp();
  velix::ui::TResourceLibrary lib;
  ASSERT_TRUE(lib.Load("KXPICT", VELIX_BINARY_DIR));
  const struct {
    const char* Name;
    QSize Size;
  } pictures[] = {{"ANALOGANZEIGEWINDOW_BITMAP", {200, 120}}, {"STATUSWINDOW_DARKRED", {100, 50}},
                  {"STATUSWINDOW_DARKGREEN", {100, 50}},      {"STATUSWINDOW_DARKYELLOW", {100, 50}},
                  {"STATUSWINDOW_LIGHTRED", {100, 50}},       {"STATUSWINDOW_LIGHTGREEN", {100, 50}},
                  {"STATUSWINDOW_LIGHTYELLOW", {100, 50}},    {"STATUSWINDOW_GRAY", {100, 50}},
                  {"SLIDERWINDOW_BITMAP", {120, 48}},         {"SLIDERBUTTON_BITMAP", {TSlider::kKnobWidth, 20}},
                  {"BUTTON_ON", {100, 30}},                   {"BUTTON_OFF", {100, 30}},
                  {"ROTKNOB_BITMAP", {110, 100}},             {"Z_ZEITVERLAUF", {32, 32}},
                  {"Z_ANALOGANZEIGE", {32, 32}},              {"Z_STATUSANZEIGE", {32, 32}},
                  {"Z_POTI", {32, 32}},                       {"Z_BUTTON", {32, 32}},
                  {"Z_DREHREGLER", {32, 32}}};
  for (const auto& p : pictures) EXPECT_EQ(lib.Bitmap(p.Name).size(), p.Size) << p.Name;
  // The lamp pictures differ in the lamp, not in the text panel above it.
  const QImage red = lib.Bitmap("STATUSWINDOW_LIGHTRED"), green = lib.Bitmap("STATUSWINDOW_LIGHTGREEN");
  EXPECT_EQ(red.copy(2, 6, 96, 17), green.copy(2, 6, 96, 17));
  EXPECT_NE(red.pixel(50, 36), green.pixel(50, 36));
}

TEST(MeterDialogs, RefusedValuesStayInTheBlockAndTextsTakeABackslash) {
  WindowForm f;
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  TAnalogDisplay m(&f.Form);
  {
    ui::TAnalogDisplayDialog d(nullptr, m);
    d.yMinEdit->SetValue(5);
    d.UnitEdit->setText("bar");
    EXPECT_FALSE(d.OKBtnClickChecked());
    // Copied before the check: the refused range and the other values are in the block.
    EXPECT_EQ(m.YMin, 5);
    EXPECT_EQ(m.UnitText, "bar");
    d.yMinEdit->SetValue(-1);
    d.RedMinEdit->SetValue(3);  // band off but swapped
    d.RedMaxEdit->SetValue(2);
    EXPECT_FALSE(d.OKBtnClickChecked());
    d.RedMinEdit->SetValue(0);
    d.FactorEdit->SetValue(0);  // zero is accepted
    d.grab().save(QString(VELIX_BINARY_DIR) + "/analog_dialog.png");
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(m.ScaleFactor, 0);
  TStatusDisplay lamp(&f.Form);
  ui::TStatusDisplayDialog d(nullptr, lamp);
  d.grab().save(QString(VELIX_BINARY_DIR) + "/status_dialog.png");
  // The ON/OFF texts and the button captions take any text up to their lengths, "\" included.
  TVeButton button(&f.Form);
  ui::TVeButtonDialog b(nullptr, button);
  for (auto [edit, length] : {std::pair{d.EditOnText, 12}, std::pair{d.EditOffText, 12}, std::pair{b.OnEdit, 6},
                              std::pair{b.OffEdit, 6}}) {
    edit->setFocus();
    edit->selectAll();
    edit->insert("a\\b" + QString(20, 'x'));
    EXPECT_EQ(edit->text(), ("a\\b" + QString(20, 'x')).left(length));
  }
}

// A double click on the picture that fills a meter or operator window opens the block's dialog, as
// one on any display window does: the events come as the user's hand gives them (press, release,
// double click, release) to the picture, and whatever the picture does not take goes on to its
// window. In the runtime program these windows are the only way to their dialogs.
template <class TBlockClass>
struct TCounting : TBlockClass {
  using TBlockClass::TBlockClass;
  int Dialogs = 0;
  void GetParameter() override { ++Dialogs; }
};

template <class TBlockClass>
int DialogsAfterADoubleClick(WindowForm& f) {
  auto* block = Add(f.Form, new TCounting<TBlockClass>(&f.Form));
  auto* w = dynamic_cast<ui::TOutputBlockWindow*>(block->View());
  EXPECT_NE(w, nullptr);
  if (w == nullptr) return -1;
  w->show();
  QWidget* picture = w->centralWidget();
  const QPoint at = picture->rect().center();
  Mouse(picture, QEvent::MouseButtonPress, at);
  Mouse(picture, QEvent::MouseButtonRelease, at);
  Mouse(picture, QEvent::MouseButtonDblClick, at);
  Mouse(picture, QEvent::MouseButtonRelease, at);
  return block->Dialogs;
}

// The dialogs' stated sizes were made for smaller fonts: each grows until every group of its
// body has the room its rows need (the lamp's threshold field was a few pixels high), and the
// buttons stay below the body.
TEST(MeterDialogs, EveryGroupGetsTheRoomItsRowsNeed) {
  WindowForm f;
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  TAnalogDisplay analog(&f.Form);
  TStatusDisplay lamp(&f.Form);
  TSlider slider(&f.Form);
  TVeButton button(&f.Form);
  TRotKnob knob(&f.Form);
  TSpinEdit spin(&f.Form);
  TSimDelay delay(&f.Form);
  TSimCancel cancel(&f.Form);
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<velix::ui::TVeBlockDialog>()>>> dialogs = {
      {"analog display", [&] { return std::make_unique<ui::TAnalogDisplayDialog>(nullptr, analog); }},
      {"status lamp", [&] { return std::make_unique<ui::TStatusDisplayDialog>(nullptr, lamp); }},
      {"slider", [&] { return std::make_unique<ui::TSliderDialog>(nullptr, slider); }},
      {"push button", [&] { return std::make_unique<ui::TVeButtonDialog>(nullptr, button); }},
      {"rotary knob", [&] { return std::make_unique<ui::TRotKnobDialog>(nullptr, knob); }},
      {"spin edit", [&] { return std::make_unique<ui::TSpinEditDialog>(nullptr, spin); }},
      {"simulation delay", [&] { return std::make_unique<ui::TSimDelayDialog>(nullptr, delay); }},
      {"simulation cancel", [&] { return std::make_unique<ui::TSimCancelDialog>(nullptr, cancel); }}};
  for (const auto& [name, make] : dialogs) {
    SCOPED_TRACE(name);
    const auto d = make();
    d->grab();  // laid out as shown
    int bottom = 0;
    for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
      EXPECT_GE(g->height(), g->minimumSizeHint().height()) << g->title().toStdString();
      bottom = std::max(bottom, g->mapTo(d.get(), QPoint(0, g->height())).y());
    }
    EXPECT_LE(bottom, d->OKBtn->mapTo(d.get(), QPoint(0, 0)).y());
    // The fields themselves (a spin box's inner edit is the spin box's own affair).
    for (QLineEdit* w : d->findChildren<QLineEdit*>()) {
      if (!w->isVisibleTo(d.get()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr) continue;
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->text().toStdString();
    }
  }
}

// The plant-type question keeps its stated width and shows its whole text, however the font wraps it.
TEST(MeterDialogs, ThePlantTypeQuestionShowsItsWholeText) {
  velix::test::TestApp();
  ui::TVeSelPlantTypeDialog d(nullptr);
  d.grab();
  EXPECT_EQ(d.width(), 400);
  EXPECT_GE(d.height(), 159);
  for (QLabel* label : d.findChildren<QLabel*>()) {
    if (!label->wordWrap()) continue;
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  }
  EXPECT_LE(d.RB3->mapTo(&d, QPoint(0, d.RB3->height())).y(), d.height());
}

TEST(OperatorWindows, ADoubleClickOnThePictureOpensTheBlocksDialog) {
  WindowForm f;
  EXPECT_EQ(DialogsAfterADoubleClick<TSlider>(f), 1) << "slider";
  EXPECT_EQ(DialogsAfterADoubleClick<TVeButton>(f), 1) << "push button";
  EXPECT_EQ(DialogsAfterADoubleClick<TRotKnob>(f), 1) << "rotary knob";
  EXPECT_EQ(DialogsAfterADoubleClick<TAnalogDisplay>(f), 1) << "analog meter";
  EXPECT_EQ(DialogsAfterADoubleClick<TStatusDisplay>(f), 1) << "status display";
}

}  // namespace
}  // namespace velix::display::test
