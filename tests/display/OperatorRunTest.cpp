// Operator elements, meter, lamp, joystick, delay and cancel in whole runs: a change made
// between steps acts from the next step; the run controls react as the user would see them.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "platform/Clock.h"
#include "platform/Joystick.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// Records input 1 in every step and then acts (as a user between two steps would).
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

struct RunForm : TDisplayForm {
  RunForm(int steps = 4) { blocks::test::SetRun(Form, 0.1L, steps, 0); }
  TActor* Watch(model::TBlock* element) {
    auto* actor = Add(Form, new TActor(&Form));
    Wire(Form, element, 1, actor, 1);
    return actor;
  }
};

TEST(OperatorRun, SliderPositionFromClientXActsFromTheNextStep) {
  struct Case {
    int X;
    long double Position;
  } cases[] = {{60, 0.5L}, {10, 0}, {-40, 0}, {5, 0}, {110, 1}, {400, 1}, {45, 0.35L}};
  for (const Case& c : cases) {
    RunForm f;
    auto* slider = Add(f.Form, new TSlider(&f.Form));
    slider->NumInputs = 0;
    slider->Gain = 2;
    auto* actor = f.Watch(slider);
    actor->Act = [&](int step) {
      if (step == 1) slider->DragTo(c.X);
    };
    ASSERT_TRUE(RunSystem(f.Form));
    ASSERT_GE(actor->Seen.size(), 4u);
    EXPECT_EQ(actor->Seen[1], 2) << c.X;  // the step of the drag still has the old position
    EXPECT_NEAR(static_cast<double>(actor->Seen[2]), static_cast<double>(2 * c.Position), 1e-15) << c.X;
  }
}

// The pointer's x as the window system reports it while the slider holds the mouse: an
// unsigned 16-bit client coordinate. Beyond the screen's width (a pointer left of the window, or
// far right on a second screen) the knob goes to 0; between 100 and the width it stops at 1.
TEST(OperatorRun, SliderDragBeyondTheScreenWidthSetsZero) {
  struct Case {
    int Screen, X;
    long double Position;
  } cases[] = {{1920, 45, 0.35L},   {1920, 1930, 1},     {1920, 1931, 0},      {1920, 2500, 0},
               {1920, -5, 0},       {1920, 65546, 0},    {1920, 65606, 0.6L},  {1024, 1500, 0},
               {1024, 1034, 1},     {70000, -300, 1},    {70000, -1, 1}};
  for (const Case& c : cases) {
    TDisplayForm f;
    f.Env.ScreenWidth = c.Screen;
    TSlider slider(&f.Form);
    slider.Position = 0.5L;
    slider.DragTo(c.X);
    EXPECT_NEAR(static_cast<double>(slider.Position), static_cast<double>(c.Position), 1e-15) << c.Screen << " " << c.X;
  }
}

TEST(OperatorRun, UnwiredInputsCountAsOneForTheSliderAndZeroForKnobAndSpin) {
  RunForm f(1);
  auto* slider = Add(f.Form, new TSlider(&f.Form));
  slider->Position = 0.35L, slider->Gain = 2;
  auto* knob = Add(f.Form, new TRotKnob(&f.Form));
  knob->NumInputs = 1;
  auto* spin = Add(f.Form, new TSpinEdit(&f.Form));
  spin->Value = 3;
  auto* knobAlone = Add(f.Form, new TRotKnob(&f.Form));
  auto* a = f.Watch(slider);
  auto* b = f.Watch(knob);
  auto* c = f.Watch(spin);
  auto* d = f.Watch(knobAlone);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_NEAR(static_cast<double>(a->Seen[0]), 0.7, 1e-15);
  EXPECT_EQ(b->Seen[0], 0);
  EXPECT_EQ(c->Seen[0], 0);
  EXPECT_EQ(d->Seen[0], 0.5L);  // the default knob stands upright in the middle of 0..1
  EXPECT_EQ(slider->ValueText(), "0.7");
  slider->DisplayMode = 1;
  EXPECT_EQ(slider->ValueText(), "35 %");
}

// A position read from a file may lie anywhere: the percent text rounds halves to even and holds
// any whole percent; a position no integer holds shows no text (and no knob).
TEST(OperatorRun, SliderPercentOfStoredPositions) {
  TDisplayForm f;
  TSlider s(&f.Form);
  s.DisplayMode = 1;
  struct Case {
    long double Position;
    const char* Text;
    bool Knob;
    int64_t KnobLeft;  // percent - 4 + 9
  } cases[] = {
      {0.35L, "35 %", true, 40},
      {0.125L, "12 %", true, 17},  // 12.5: the half goes to the even neighbour
      {0.375L, "38 %", true, 43},
      {-0.5L, "-50 %", true, -45},
      {21474836.47L, "2147483647 %", true, 2147483652LL},  // beyond a 32-bit coordinate
      {1e10L, "1000000000000 %", true, 1000000000005LL},
      {1e17L, "", false, 0},  // the percent fits no 64-bit integer
      {1e30L, "", false, 0},
      {-1e30L, "", false, 0},
      {std::numeric_limits<long double>::quiet_NaN(), "", false, 0},
  };
  for (const Case& c : cases) {
    s.Position = c.Position;
    EXPECT_EQ(s.ValueText(), c.Text) << static_cast<double>(c.Position);
    int64_t left = 0;
    ASSERT_EQ(s.KnobLeft(left), c.Knob) << static_cast<double>(c.Position);
    if (c.Knob) {
      EXPECT_EQ(left, c.KnobLeft) << static_cast<double>(c.Position);
    }
  }
}

TEST(OperatorRun, ButtonHalvesSwitchFromTheNextStep) {
  RunForm f(6);
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 3.0L; }));
  auto* button = Add(f.Form, new TVeButton(&f.Form));
  Wire(f.Form, source, 1, button, 1);
  button->ClickAt(10);  // switched on between runs: acts from time 0
  auto* actor = f.Watch(button);
  actor->Act = [&](int step) {
    if (step == 1) {
      EXPECT_FALSE(button->ClickAt(49));  // the half already active
    }
    if (step == 2) {
      EXPECT_TRUE(button->ClickAt(50));
    }
    if (step == 4) {
      EXPECT_TRUE(button->ClickAt(0));
    }
  };
  ASSERT_TRUE(RunSystem(f.Form));
  const std::vector<long double> expected = {3, 3, 3, 0, 0, 3, 3};
  EXPECT_EQ(actor->Seen, expected);
}

TEST(OperatorRun, KnobAngleFollowsThePointerWithinItsStops) {
  TDisplayForm f;
  TRotKnob knob(&f.Form);
  const double deg = 180 / std::numbers::pi;
  struct Case {
    int X, Y;
    double Angle;
  } cases[] = {
      {80, 37, 45},                                  // up right
      {30, 37, 135},                                 // up left: +180
      {100, 62, 0},         {10, 62, 180},
      {55, 20, 90},         {55, 61, -45},            // straight above; at or below: -90 limited
      {55, 100, -45},       {80, 87, -45},           // lower right dead sector
      {30, 87, 225},
      // Outside the window the coordinates count as unsigned 16-bit: left of it is far right,
      // above it far below.
      {-20, 62, 0},         {-20, 200, std::atan(-138.0 / 65461) * deg},
      {55, -10, -45},       {80, -10, -45},          {30, -10, 225},
      {90, 50, std::atan(12.0 / 35) * deg},          {20, 70, std::atan(-8.0 / -35) * deg + 180},
  };
  for (const Case& c : cases) {
    knob.TurnTowards(c.X, c.Y);
    EXPECT_NEAR(static_cast<double>(knob.Angle), c.Angle, 1e-12) << c.X << "," << c.Y;
  }
  knob.ScaleMin = -1, knob.ScaleMax = 3;
  knob.Angle = 225;
  EXPECT_EQ(knob.KnobValue(), -1);
  knob.Angle = -45;
  EXPECT_EQ(knob.KnobValue(), 3);
  knob.Angle = 90;
  EXPECT_EQ(knob.PointerTip(), (TPoint{55, 48}));
}

// A stored angle is any real the record holds: far beyond double's range it still gives a tip
// on the pointer's circle, computed in its own precision; one that is no number gives none.
TEST(OperatorRun, KnobTipOfAnyStoredAngle) {
  TDisplayForm f;
  TRotKnob knob(&f.Form);
  struct Case {
    const char* Stored;
    bool HasTip;
  } cases[] = {{"9.00000000000000E+0001", true}, {"1.00000000000000E+4000", true},
               {"-1.00000000000000E+4000", true}, {"1.00000000000000E+0030", true},
               {"INF", false}, {"NAN", false}};
  const std::string record = RecordOf(knob);
  const size_t at = record.rfind("9.00000000000000E+0001");
  ASSERT_NE(at, std::string::npos);
  for (const Case& c : cases) {
    std::string stored = record;
    stored.replace(at, 22, c.Stored);
    TRotKnob read(&f.Form);
    ReadRecord(read, stored);
    const long double a = read.Angle * std::numbers::pi_v<long double> / 180;
    const std::optional<TPoint> tip = read.PointerTip();
    ASSERT_EQ(tip.has_value(), c.HasTip) << c.Stored;
    if (!tip) continue;
    // The tip lies where the angle in its own precision points, not where an infinite double would.
    EXPECT_EQ(tip->X, std::lround(std::cos(a) * 14 + 55)) << c.Stored;
    EXPECT_EQ(tip->Y, std::lround(62 - std::sin(a) * 14)) << c.Stored;
    EXPECT_LE(std::hypot(tip->X - 55, tip->Y - 62), 15) << c.Stored;
  }
}

TEST(OperatorRun, KnobTurnedDuringARunActsFromTheNextStep) {
  RunForm f;
  auto* knob = Add(f.Form, new TRotKnob(&f.Form));
  auto* actor = f.Watch(knob);
  actor->Act = [&](int step) {
    if (step == 1) knob->TurnTowards(30, 87);  // left stop: ScaleMin
  };
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(actor->Seen[1], 0.5L);
  EXPECT_EQ(actor->Seen[2], 0);
}

TEST(OperatorRun, SpinEditStepsAndTypedValuesActFromTheNextStep) {
  RunForm f(5);
  auto* spin = Add(f.Form, new TSpinEdit(&f.Form));
  spin->NumInputs = 0;
  spin->SpinMin = -1, spin->SpinMax = 0.25L, spin->SpinIncrement = 0.1L;
  spin->SetValue(7);  // outside the limits: not taken
  auto* actor = f.Watch(spin);
  actor->Act = [&](int step) {
    if (step == 1) spin->Step(+1);
    if (step == 2) spin->SetValue(0.2L);
    if (step == 3) spin->Step(+1);   // 0.3 lies past the maximum: not taken
    if (step == 4) spin->Step(-1);
  };
  ASSERT_TRUE(RunSystem(f.Form));
  const std::vector<long double> expected = {0, 0, 0.1L, 0.2L, 0.2L, 0.1L};
  ASSERT_EQ(actor->Seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(static_cast<double>(actor->Seen[i]), static_cast<double>(expected[i]), 1e-15) << i;
}

TEST(MeterGeometry, NeedleTipsAndBandsOnTheFourThirdsFace) {
  TDisplayForm f;
  TAnalogDisplay m(&f.Form);
  m.YMin = -1, m.YMax = 3;
  for (long double v : {-5.0L, -1.0L, 0.0L, 1.0L, 2.2L, 3.0L, 9.0L}) {
    const long double c = std::clamp(v, -1.0L, 3.0L);
    const double a = static_cast<double>(static_cast<float>(((c + 1) / 4 - 0.5L) * 1.6f));
    const TPoint tip = m.ScalePoint(v, 1.0f);
    EXPECT_EQ(tip.X, std::lround(100 + 95 * (4.0 / 3) * std::sin(a))) << static_cast<double>(v);
    EXPECT_EQ(tip.Y, std::lround(115 - 95 * std::cos(a))) << static_cast<double>(v);
  }
  EXPECT_EQ(m.ScalePoint(1, 1.0f), (TPoint{100, 20}));
  EXPECT_EQ(m.ScalePoint(3, 1.0f).X, std::lround(100 + 95 * 4.0 / 3 * std::sin(0.8)));
  // A band partly outside is cut to the scale; wholly outside it is not drawn.
  const auto band = m.BandPolygon(2, 10);
  ASSERT_EQ(band.size(), 22u);
  EXPECT_EQ(band[0], m.ScalePoint(2, 0.75f));
  EXPECT_EQ(band[10], m.ScalePoint(3, 0.75f));
  EXPECT_EQ(band[11], m.ScalePoint(3, 0.83f));
  EXPECT_EQ(band[21], m.ScalePoint(2, 0.83f));
  EXPECT_TRUE(m.BandPolygon(3, 5).empty());
  EXPECT_TRUE(m.BandPolygon(-4, -1).empty());
  // A scale without width stands the needle upright.
  m.YMin = m.YMax = 2;
  EXPECT_EQ(m.ScalePoint(7, 1.0f), (TPoint{100, 20}));
}

// Only a scale without width (or one whose width no real holds) leaves the angle undefined; a
// scale read from a file with its ends swapped follows the formula like any other.
TEST(MeterGeometry, NeedleAngleOfSwappedAndDegenerateScales) {
  TDisplayForm f;
  TAnalogDisplay m(&f.Form);
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double big = std::numeric_limits<long double>::max();
  struct Case {
    long double YMin, YMax, V;
    float Angle;
  } cases[] = {
      // Swapped ends: below YMin is YMin (the left end), anything else lies above YMax.
      {1, -1, 0, -0.8f},
      {1, -1, -3, -0.8f},
      {1, -1, 1, 0.8f},
      {1, -1, 5, 0.8f},
      {-1, 3, 1, 0.0f},
      {2, 2, 7, 0.0f},         // no width: upright
      {-big, big, big, 0.0f},  // the width overflows, the ratio is no number: upright
      {0, inf, 1, -0.8f},      // an endless scale: every finite value at the left end
  };
  for (const Case& c : cases) {
    m.YMin = c.YMin, m.YMax = c.YMax;
    EXPECT_NEAR(m.NeedleAngle(c.V), c.Angle, 1e-6) << static_cast<double>(c.YMin) << ".." << static_cast<double>(c.YMax)
                                                   << " v " << static_cast<double>(c.V);
  }
}

TEST(MeterGeometry, DialogChecksInTheirOrderAndTheZeroFactor) {
  EXPECT_EQ(AnalogDisplayCheck(2, 1, 5, 1, 0, 0), 1123);
  EXPECT_EQ(AnalogDisplayCheck(1, 1, 0, 0, 5, 1), 1109);  // band switched off or not
  EXPECT_EQ(AnalogDisplayCheck(-1, 1, 0, 0, 0, 0), 0);
  // A factor of 0 is accepted: the run starts and steps, the scale shows the unscaled values.
  RunForm f(2);
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double t) { return t; }));
  auto* m = Add(f.Form, new TAnalogDisplay(&f.Form));
  Wire(f.Form, source, 1, m, 1);
  m->ScaleFactor = 0, m->YMin = -1, m->YMax = 3;
  ASSERT_TRUE(RunSystem(f.Form, ui));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_NEAR(static_cast<double>(m->InputValue), 0.2, 1e-12);
  const auto texts = m->ScaleTexts();
  EXPECT_EQ(texts[0], "-1");
  EXPECT_EQ(texts[2], "3");
  EXPECT_EQ(texts[3], "x 0");
}

TEST(MeterRun, NeedleShowsTheClampedValueAndDigitsTheTrueOne) {
  RunForm f(2);
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double t) { return t * 100 - 3; }));
  auto* m = Add(f.Form, new TAnalogDisplay(&f.Form));
  Wire(f.Form, source, 1, m, 1);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_NEAR(static_cast<double>(m->InputValue), 17, 1e-12);
  EXPECT_EQ(m->NeedleValue, 1);
  EXPECT_EQ(m->DigitalText(), "17");
  m->ScaleFactor = 2, m->UnitText = "bar";
  const auto texts = m->ScaleTexts();
  EXPECT_EQ(texts[0], "-0.5");
  EXPECT_EQ(texts[1], "0");
  EXPECT_EQ(texts[3], "x 2 bar");
}

TEST(MeterRun, LampStateThresholdsAndBeepsOnChangesOnly) {
  RunForm f(6);
  const long double values[] = {1, 2, 3, 2, 2, 0.5L, 5};
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [&](long double t) {
    return values[std::lround(static_cast<double>(t * 10))];
  }));
  auto* lamp = Add(f.Form, new TStatusDisplay(&f.Form));
  lamp->Threshold = 2, lamp->Acoustic = true;
  Wire(f.Form, source, 1, lamp, 1);
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  ASSERT_TRUE(RunSystem(f.Form, ui));
  // OFF 1 -> OFF 2 (equal) -> ON 3 -> OFF 2 -> OFF 2 -> OFF 0.5 -> ON 5: three changes.
  EXPECT_EQ(ui.Beeps(), 3);
  EXPECT_EQ(lamp->ShownText(), "EIN");
  lamp->OnAbove = 0;
  lamp->CurrentValue = 2;
  EXPECT_FALSE(lamp->IsOn(2));
  EXPECT_TRUE(lamp->IsOn(1.9L));
  // Grey OFF lamp: the text takes the ON lamp's colour family.
  lamp->OnLamp = 4, lamp->OffLamp = 6;
  EXPECT_EQ(lamp->ShownLamp(), 6);
  EXPECT_EQ(lamp->TextColour(), RGB(0, 255, 0));
}

TEST(MeterRun, LampAlreadyOnAtTheStartDoesNotBeepAndAnUnwiredLampNever) {
  RunForm f(3);
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 9.0L; }));
  auto* lamp = Add(f.Form, new TStatusDisplay(&f.Form));
  lamp->Acoustic = true;
  Wire(f.Form, source, 1, lamp, 1);
  auto* loose = Add(f.Form, new TStatusDisplay(&f.Form));
  loose->Acoustic = true, loose->OnAbove = 0;
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  ASSERT_TRUE(RunSystem(f.Form, ui));
  EXPECT_EQ(ui.Beeps(), 0);
  EXPECT_TRUE(lamp->IsOn(lamp->CurrentValue));
  EXPECT_EQ(loose->CurrentValue, 0);
}

TEST(JoystickRun, NormalisedAxesAndButtonsFromTheDevice) {
  RunForm f(1);
  TFakeJoysticks sticks;
  f.Env.Joysticks = &sticks;
  sticks.Devices[1] = {60000, 1000, 500, 0b0100};
  auto* j = Add(f.Form, new TJoystick(&f.Form));
  j->JoystickId = 1;
  j->CentreX = 30000, j->MinX = 0, j->MaxX = 65535;
  j->CentreY = 30000, j->MinY = 1000, j->MaxY = 65535;
  j->CentreZ = 500, j->MinZ = 0, j->MaxZ = 500;  // a stop on the centre
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_NEAR(static_cast<double>(j->Outputs[1]), 30000.0 / 35535, 1e-15);
  EXPECT_EQ(j->Outputs[2], -1);
  EXPECT_EQ(j->Outputs[3], 0);
  EXPECT_EQ(j->Outputs[4], f.Form.LogicLow);
  EXPECT_EQ(j->Outputs[5], f.Form.LogicLow);
  EXPECT_EQ(j->Outputs[6], f.Form.LogicHigh);
  EXPECT_EQ(j->Outputs[7], f.Form.LogicLow);
  // A fresh block is never calibrated: small negative values.
  TJoystick fresh(&f.Form);
  fresh.JoystickId = 1;
  fresh.Simulate(0, 0.1L);
  EXPECT_NEAR(static_cast<double>(fresh.Outputs[1]), (60000.0 - 1) / -100001, 1e-15);
  fresh.Normalized = 0;
  fresh.Simulate(0, 0.1L);
  EXPECT_EQ(fresh.Outputs[1], 60000);
}

TEST(JoystickRun, WithoutADeviceTheRunGoesOnWithZerosAfterOneMessage) {
  RunForm f(3);
  TFakeJoysticks none;
  f.Env.Joysticks = &none;
  auto* j = Add(f.Form, new TJoystick(&f.Form));
  auto* actor = f.Watch(j);
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  ASSERT_TRUE(RunSystem(f.Form, ui));
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(actor->Seen, (std::vector<long double>{0, 0, 0, 0}));
}

TEST(RunControl, DelayWaitsOnTheFormsClockInEveryStepAndAtTheStart) {
  RunForm f(10);
  TFakeClock clock;
  clock.SetSpinStep(clock.Frequency() / 10000);  // 0.1 ms per spin round
  f.Env.Clock = &clock;
  auto* d = Add(f.Form, new TSimDelay(&f.Form));
  d->DelayMs = 20;
  ASSERT_TRUE(RunSystem(f.Form));
  // Ten steps and the start, 20 ms each.
  EXPECT_GE(clock.Now(), clock.TicksFromMilliseconds(220));
  EXPECT_LT(clock.Now(), clock.TicksFromMilliseconds(222));
  d->DelayMs = 0;
  const auto before = clock.Now();
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(clock.Now(), before);
}

// A delay looks at the program every 10 ms of its wait: a stop that comes in then (the stop
// command, a termination signal) ends the wait there, also one of a stored delay far beyond the
// dialog's range, and the run ends after that step. Without a stop the wait keeps its length.
TEST(RunControl, AStopEndsADelaysWaitWithinTenMilliseconds) {
  struct Case {
    const char* What;
    int DelayMs;
    int StopAtLook;  // the look at the program in which the stop comes (0: none)
    int64_t WaitedMs;
    int Steps;
    int Looks;
  } cases[] = {
      {"stored 2e9 ms, stop at the fifth look", 2000000000, 5, 50, 0, 5},
      {"32767 ms, stop at the first look", 32767, 1, 10, 0, 1},
      {"35 ms in the start pass and each step, no stop: looks at 10, 20, 30", 35, 0, 35 * 4, 3, 3 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RunForm f(3);
    TFakeClock clock;
    clock.SetSpinStep(clock.Frequency() / 10000);  // 0.1 ms per spin round
    f.Env.Clock = &clock;
    auto* d = Add(f.Form, new TSimDelay(&f.Form));
    d->DelayMs = c.DelayMs;
    int looks = 0;
    f.Form.ServeWhileHolding = [&] {
      if (++looks == c.StopAtLook) f.Form.StopRequested = true;
      return !f.Form.StopRequested;
    };
    ASSERT_TRUE(RunSystem(f.Form));
    EXPECT_GE(clock.Now(), clock.TicksFromMilliseconds(c.WaitedMs));
    EXPECT_LT(clock.Now(), clock.TicksFromMilliseconds(c.WaitedMs + 2));
    EXPECT_EQ(f.Form.StepCount, c.Steps);
    EXPECT_EQ(looks, c.Looks);
  }
}

TEST(RunControl, CancelStopsAfterTheStepInWhichTheInputFirstWentHigh) {
  RunForm f(20);
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double t) { return t >= 0.45L ? 2.5L : 0; }));
  auto* cancel = Add(f.Form, new TSimCancel(&f.Form));
  Wire(f.Form, source, 1, cancel, 1);  // exactly the threshold counts as HIGH
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(f.Form.StepCount, 5);
  EXPECT_NEAR(static_cast<double>(f.Form.CurrentTime), 0.5, 1e-12);
  // HIGH already at the start stops after the first step; an unwired input never acts.
  f.Form.LogicThreshold = 0;
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_LE(f.Form.StepCount, 1);
  f.Form.LogicThreshold = 2.5L;
  cancel->Inputs[1] = {};
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(f.Form.StepCount, 20);
}

TEST(RunControl, SingleStepModeSwitchesOnOncePerRisingEdge) {
  RunForm f(10);
  const int high[] = {0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1};
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [&](long double t) {
    return high[std::lround(static_cast<double>(t * 10))] * 5.0L;
  }));
  auto* cancel = Add(f.Form, new TSimCancel(&f.Form));
  cancel->CancelMode = 0;
  Wire(f.Form, source, 1, cancel, 1);
  int pauses = 0;
  auto* actor = f.Watch(source);
  actor->Act = [&](int) {
    if (f.Form.Paused) ++pauses;
    f.Form.Paused = false;  // the user leaves single-step mode at once
  };
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(actor->Seen.size(), 11u);
  // Any other mode (only from a file) neither pauses nor stops the run.
  cancel->CancelMode = 2;
  pauses = 0;
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(f.Form.StepCount, 10);
}

}  // namespace
}  // namespace velix::display::test
