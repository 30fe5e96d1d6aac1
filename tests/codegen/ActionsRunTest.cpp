// The operator blocks' emitters and their C library against the engine with the controls left
// as they are: button, slider, rotary knob, spin edit, a joystick without device and the
// industrial PID controller in its modes, to the last bit in long double (dyadic settings).
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "tests/codegen/EngineCompare.h"

#include <algorithm>

namespace velix::codegen::test {
namespace {

long double Wave(int k) { return std::sin(0.4L * k) * 3 - 0.5L; }
long double Steps(int k) { return k < 4 ? 0 : k < 12 ? 2.5L : -1.25L; }

void BuildOperators(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* a = c.Source(Wave);
  auto* on = c.Marked(new display::TVeButton(f), {a});
  on->SwitchedOn = true;
  c.Marked(new display::TVeButton(f), {a});  // off
  auto* slider = c.Marked(new display::TSlider(f), {a});
  slider->Gain = 2.5L, slider->Position = 0.375L;
  auto* bare = c.Marked(new display::TSlider(f), {});
  bare->NumInputs = 0;  // no input pin: the slider alone
  bare->Gain = -1.25L, bare->Position = 0.5L;
  auto* knob = c.Marked(new display::TRotKnob(f), {});
  knob->ScaleMin = -2, knob->ScaleMax = 6, knob->Angle = 112.5L;
  auto* spin = c.Marked(new display::TSpinEdit(f), {a});
  spin->Value = 0.75L;
  auto* lone = c.Marked(new display::TSpinEdit(f), {});
  lone->NumInputs = 0;
  lone->Value = -3.5L;
  auto* joy = c.Marked(new display::TJoystick(f), {});
  joy->JoystickId = 15;  // no such device: every output 0
}

// Set point steps, actual value a wave; one controller per mode.
void BuildInduPid(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* w = c.Source(Steps);
  model::TBlock* x = c.Source(Wave);
  auto pid = [&](auto configure) {
    auto* p = c.Marked(new blocks::TInduPID(f), {w, x});
    p->KR = 1.5L, p->TN = 2, p->TV = 0.25L, p->TVz = 0.125L, p->Y0 = 0.5L;
    p->YMin = -4, p->YMax = 4;
    configure(*p);
  };
  pid([](blocks::TInduPID&) {});
  pid([](blocks::TInduPID& p) { p.Limit = true; p.AWMode = 0; });
  pid([](blocks::TInduPID& p) { p.Limit = true; p.AWMode = 1; p.SliderKR = 0.5L; p.SliderTN = 0.25L; });
  pid([](blocks::TInduPID& p) { p.WInternal = true; p.SliderW = 0.75L; p.WMax = 8; p.SliderTV = 2; });
  pid([](blocks::TInduPID& p) { p.Manual = true; p.SliderW = 0.25L; p.YManMax = 12; });
  pid([](blocks::TInduPID& p) { p.TN = 0; });  // reset time at its floor
  pid([](blocks::TInduPID& p) { p.Limit = true; p.AWMode = 7; });  // neither halt nor reset
}

TEST(ActionsAgainstEngine, OperatorBlocksGiveWhatTheEngineGives) {
  TEngineCompare c(0.125L, 0, 2);
  BuildOperators(c);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 2u + 2 + 1 + 2 + 7);
  c.ExpectClose(0, "operators");
}

TEST(ActionsAgainstEngine, IndustrialPidToTheLastBit) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    TEngineCompare c(0.125L, method, 2);
    BuildInduPid(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 14u);
    c.ExpectClose(0, "industrial PID");
  }
}

// Integral only, a block with delay: the generated code reads the signals of the step before,
// which the integral part uses alone, so output 1 is the engine's to the last bit; output 2,
// repeating the set point, comes one step late.
TEST(ActionsAgainstEngine, IntegralOnlyPidHasADelay) {
  TEngineCompare c(0.125L, 0, 2);
  auto* p = c.Marked(new blocks::TInduPID(&c.Form), {c.Source(Steps), c.Source(Wave)});
  p->KR = 1.5L, p->TN = 2, p->Y0 = 0.5L, p->POn = false, p->DOn = false;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 2u);
  ASSERT_EQ(c.Compiled[0].size(), c.Engine[0].size());
  for (size_t k = 0; k < c.Engine[0].size(); ++k) {
    EXPECT_EQ(c.Compiled[0][k], c.Engine[0][k]) << k;
    if (k > 0) {
      EXPECT_EQ(c.Compiled[1][k], c.Engine[1][k - 1]) << k;
    }
  }
}

// The call shapes: a slider without input pin passes NULL, the joystick an address per output,
// the industrial PID's anti-windup mode 1 written as 2, its signals by value and its outputs by
// address on one line.
TEST(ActionsText, CallShapes) {
  TEngineCompare c(0.125L, 0, 2);
  TMainForm* f = &c.Form;
  auto* slider = c.Marked(new display::TSlider(f), {});
  slider->NumInputs = 0;
  auto* joy = c.Marked(new display::TJoystick(f), {});
  auto* pid = c.Marked(new blocks::TInduPID(f), {c.Source(Steps), c.Source(Wave)});
  pid->AWMode = 1;
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  auto name = [&](model::TBlock* b) { return c.StructOf(b); };
  EXPECT_NE(text.find("=Slider_fct(&" + name(slider) + ",NULL);"), std::string::npos) << text;
  const size_t j = text.find("Joystick_init(&" + name(joy) + ", &X_VEC[");
  ASSERT_NE(j, std::string::npos);
  const std::string line = text.substr(j, text.find('\n', j) - j);
  EXPECT_EQ(std::count(line.begin(), line.end(), '&'), 8) << line;
  EXPECT_NE(text.find(name(pid) + ".AW=2;"), std::string::npos);
  // The faceplate shows its parameters by default, not the output y.
  EXPECT_NE(text.find(name(pid) + ".show_y=0;"), std::string::npos);
  EXPECT_NE(text.find("InduPID_fct(&" + name(pid) + ",I_VEC[0][0],I_VEC[1][0],&X_VEC["), std::string::npos);
}

}  // namespace
}  // namespace velix::codegen::test
