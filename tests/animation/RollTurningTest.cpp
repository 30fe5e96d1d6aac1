// The turning of rollers under an injected clock: a step only after more than Delay ms, at most
// one position per paint, eleven positions, the sense from the input's sign and Direction, and
// no turning outside a run or in design mode.
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/elements/instruments/RollGraphs.h"
#include "platform/Clock.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

class RollTurning : public ::testing::Test {
 protected:
  TFakeClock Clock{1000, 0};  // one tick a millisecond
  TPicture Picture;
  void SetUp() override {
    SetAnimationClock(&Clock);
    Picture.Running = true;
    Picture.Values[1] = 5;
  }
  void TearDown() override { SetAnimationClock(nullptr); }

  // The phase after each paint, with `advance` ms before every paint.
  std::vector<int> Phases(TRollBase& roll, const std::vector<int>& advances) {
    std::vector<int> out;
    TRecordingCanvas canvas;
    for (int ms : advances) {
      Clock.Advance(ms);
      roll.Paint(canvas);
      out.push_back(roll.Phase);
    }
    return out;
  }
};

TEST_F(RollTurning, StepsOnlyAfterMoreThanTheDelay) {
  TRollGraph roll(Picture, Picture.Values);
  EXPECT_EQ(Phases(roll, {50, 1, 10, 40, 1, 200, 0, 51}), (std::vector<int>{0, 1, 1, 1, 2, 3, 3, 4}));
}

// The delay is rounded with no 32-bit limit: a roller whose delay is too large for 32 bits is
// still drawn and waits; a negative one steps at every paint.
TEST_F(RollTurning, ADelayOfAnySizeIsDrawnAndPaced) {
  const struct {
    const char* delay;
    int step;  // the phase after one paint 100 ms later
  } cases[] = {{"50", 1}, {"3000000000", 0}, {"5E12", 0}, {"-3000000000", 1}, {"-1E10", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    TRollGraph roll(Picture, Picture.Values);
    roll.Delay = c.delay;
    Clock.Advance(100);
    TRecordingCanvas canvas;
    roll.Paint(canvas);
    EXPECT_FALSE(canvas.Text().empty());
    EXPECT_EQ(roll.Phase, c.step);
  }
}

TEST_F(RollTurning, ElevenPositionsBothWays) {
  const struct {
    const char* input;
    int32_t direction;
    std::vector<int> phases;
  } cases[] = {
      {"1", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}},
      {"1", 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}},
      {"57", 0, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}},  // no signal: -99999
      {"2", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}},    // i2 < 0 reversed
      {"0", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  Picture.Values[2] = -1;
  for (const auto& c : cases) {
    for (bool belt : {false, true}) {
      THRollBeltGraph hbelt(Picture, Picture.Values);
      TRollGraph single(Picture, Picture.Values);
      TRollBase& roll = belt ? static_cast<TRollBase&>(hbelt) : single;
      roll.Input = c.input;
      roll.Direction = c.direction;
      EXPECT_EQ(Phases(roll, std::vector<int>(12, 51)), c.phases) << c.input << " " << belt;
    }
  }
}

TEST_F(RollTurning, StandsStillOutsideARunAndInDesignMode) {
  TVRollBeltGraph belt(Picture, Picture.Values);
  belt.Rolls = 0;  // nothing drawn, the turning still advances
  EXPECT_EQ(Phases(belt, {60, 60}), (std::vector<int>{1, 2}));
  Picture.Running = false;
  EXPECT_EQ(Phases(belt, {60, 60}), (std::vector<int>{2, 2}));
  Picture.Running = true;
  Picture.DesignMode = true;
  EXPECT_EQ(Phases(belt, {60}), (std::vector<int>{2}));
  Picture.DesignMode = false;
  belt.Delay = "0";
  EXPECT_EQ(Phases(belt, {0, 0, 1, 1}), (std::vector<int>{3, 3, 4, 5}));  // each ms after the last step
}

TEST_F(RollTurning, TickWrapDoesNotStopTheTurning) {
  Clock.Advance(0xFFFFFFFFLL - 20);
  TRollGraph roll(Picture, Picture.Values);
  EXPECT_EQ(Phases(roll, {30, 30, 30}), (std::vector<int>{0, 1, 1}));  // 60 ms across the wrap
}

TEST(RollBounds, TurnedCornersAndBelts) {
  TPicture p;
  TRollGraph roll(p, p.Values);
  EXPECT_EQ(roll.GetBounds(), (TRect{40, 20, 50, 60}));
  roll.Alpha = "1.5707963";
  EXPECT_EQ(roll.GetBounds(), (TRect{0, 50, 40, 60}));
  THRollBeltGraph h(p, p.Values);
  EXPECT_EQ(h.GetBounds(), (TRect{40, 20, 110, 60}));  // 70 wide
  TVRollBeltGraph v(p, p.Values);
  v.Rolls = 3;
  EXPECT_EQ(v.GetBounds(), (TRect{40, -100, 50, 60}));
  v.x = "1e30";
  EXPECT_ANY_THROW(v.GetBounds());  // no fallback
}

}  // namespace
}  // namespace velix::anx
