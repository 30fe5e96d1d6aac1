// The moving process elements paced by the animation tick count of a fake clock: they step
// only in paint, only while the picture runs and is not being designed.
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/elements/process/Drives.h"
#include "platform/Clock.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace velix::anx {
namespace {

// A fake clock in milliseconds installed as the animation clock for one test.
struct TClockFixture : ::testing::Test {
  TFakeClock Clock{1000, 0};
  TPicture Picture;
  void SetUp() override {
    SetAnimationClock(&Clock);
    Picture.Running = true;
    Picture.Values[1] = 5;
    Picture.Values[2] = -3;
  }
  void TearDown() override { SetAnimationClock(nullptr); }
};

using MotorMotion = TClockFixture;

// Phase steps of a motor repainted every `period` ms for `total` ms, as a text of signs.
std::string Steps(TFakeClock& clock, TMotorGraph& m, int period, int total) {
  std::string out;
  TRecordingCanvas canvas;
  for (int t = period; t <= total; t += period) {
    clock.Advance(period);
    const long double before = m.Phase;
    m.Paint(canvas);
    out += m.Phase > before ? '+' : m.Phase < before ? '-' : '.';
  }
  return out;
}

TEST_F(MotorMotion, StepsWhenMoreThanTheDelayHasPassedAtARepaint) {
  struct {
    const char* input;
    const char* delay;
    int period;
    const char* steps;
  } cases[] = {
      {"1", "30", 10, "...+...+...+...+"},    // Delay 30 at 10 ms: a step every 40 ms
      {"-1", "30", 10, "...+...+...+...+"},   // no input: turns forwards
      {"0", "30", 10, "...-...-...-...-"},    // signal 0 does not exist: running, backwards
      {"2", "30", 10, "...-...-...-...-"},    // negative value: backwards
      {"I1-5", "30", 10, "................"},  // zero: stands
      {"1", "50", 20, "..+..+..+..+..+."},    // the constructor's Delay
      {"1", "I1*4", 10, "..+..+..+..+..+."},  // an expression as Delay (20 ms)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.delay);
    TMotorGraph m(Picture, Picture.Values);
    m.Animated = 1;
    m.Input = c.input;
    m.Delay = c.delay;
    EXPECT_EQ(Steps(Clock, m, c.period, c.period * 16), c.steps);
  }
}

TEST_F(MotorMotion, StandsInDesignModeAfterTheRunAndWhenNotAnimated) {
  TMotorGraph m(Picture, Picture.Values);
  m.Animated = 1;
  m.Input = "1";
  m.Delay = "30";
  EXPECT_EQ(Steps(Clock, m, 10, 80), "...+...+");
  Picture.DesignMode = true;
  EXPECT_EQ(Steps(Clock, m, 10, 80), "........");
  Picture.DesignMode = false;
  Picture.Running = false;
  EXPECT_EQ(Steps(Clock, m, 10, 80), "........");
  Picture.Running = true;
  m.Animated = 0;
  EXPECT_EQ(Steps(Clock, m, 10, 80), "........");
  // The phase is kept, not reset: the rotor goes on from where it stood.
  m.Animated = 1;
  EXPECT_NEAR(static_cast<double>(m.Phase), 0.2, 1e-12);
  EXPECT_EQ(Steps(Clock, m, 10, 10), "+");
}

}  // namespace
}  // namespace velix::anx
