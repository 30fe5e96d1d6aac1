// The moving process elements paced by the animation tick count of a fake clock: they step
// only in paint, only while the picture runs and is not being designed.
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/elements/process/Belts.h"
#include "animation/elements/process/Drives.h"
#include "animation/elements/process/Pipes.h"
#include "animation/elements/process/Tank.h"
#include "animation/Expressions.h"
#include "platform/Clock.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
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

using BeltMotion = TClockFixture;

// One repaint after more than the delay: the phase change of a belt's spokes in tenths.
int BeltStepAt(TPicture& p, TFakeClock& clock, const char* input, int32_t direction) {
  TBeltGraph b(p, p.Values);
  b.Animated = 1;
  b.Input = input;
  b.Direction = direction;
  b.Delay = "30";
  clock.Advance(31);
  TRecordingCanvas canvas;
  b.Paint(canvas);
  return static_cast<int>(std::lround(static_cast<double>(b.Phase) * 10));
}

TEST_F(BeltMotion, SpokeStepsByDirectionAndValue) {
  // Values: i1 = 5 (>= 1), "0.5", i2 = -3, "I1-5" = 0, no input, "0" (no signal: -99999).
  const char* inputs[] = {"1", "0.5", "2", "I1-5", "-1", "0"};
  const char* expected[] = {
      "+ + - . + -",  // Direction 0
      "- - + . + +",  // Direction 1
      "+ . . . + .",  // Direction 2
      "- . . . + .",  // Direction 3
  };
  for (int32_t d = 0; d < 4; ++d) {
    std::string row;
    for (const char* in : inputs) {
      const int step = BeltStepAt(Picture, Clock, in, d);
      row += std::string(row.empty() ? "" : " ") + (step > 0 ? "+" : step < 0 ? "-" : ".");
    }
    EXPECT_EQ(row, expected[d]) << "Direction " << d;
  }
}

TEST_F(BeltMotion, BandPhaseCyclesThroughEightAndReverses) {
  struct {
    const char* input;
    int32_t direction;
    const char* phases;
  } cases[] = {
      {"1", 0, "1234567012"},    // positive: stripes move right
      {"1", 1, "7654321076"},    // direction 1 reverses
      {"1", 2, "1234567012"},
      {"1", 3, "7654321076"},
      {"0", 0, "0000000000"},    // the integer 0 stands
      {"57", 0, "7654321076"},   // no signal: -99999 moves backwards
      {"I1-5", 1, "0000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.direction));
    TBelt2Graph band(Picture, Picture.Values);
    band.Input = c.input;
    band.Direction = c.direction;
    band.Delay = "50";
    std::string phases;
    TRecordingCanvas canvas;
    for (int k = 0; k < 10; ++k) {
      Clock.Advance(51);
      band.Paint(canvas);
      phases += std::to_string(band.Phase);
    }
    EXPECT_EQ(phases, c.phases);
  }
  // Not while designing, not after the run.
  TBelt2Graph band(Picture, Picture.Values);
  Picture.DesignMode = true;
  Clock.Advance(51);
  TRecordingCanvas canvas;
  band.Paint(canvas);
  Picture.DesignMode = false;
  Picture.Running = false;
  Clock.Advance(51);
  band.Paint(canvas);
  EXPECT_EQ(band.Phase, 0);
}

TEST_F(BeltMotion, PaintingRaisesTheWheelCountWhichIsThenStored) {
  for (int32_t wheels : {1, 0, -4}) {
    TBeltGraph b(Picture, Picture.Values);
    b.Wheels = wheels;
    TRecordingCanvas canvas;
    b.Paint(canvas);
    EXPECT_EQ(b.Wheels, 2);
    std::string line;
    b.WriteLine(line);
    EXPECT_EQ(line.substr(line.size() - 9), "\t2\t50\t0\t0");
  }
}

// A Delay is only compared with the elapsed milliseconds: any size is drawn and paced, a
// negative one steps at every repaint and one beyond the tick range never steps.
TEST_F(BeltMotion, ADelayOfAnySizeIsDrawnAndPaced) {
  struct {
    const char* delay;
    int step;  // the phase change of one repaint 100 ms later
  } cases[] = {
      {"50", 1},
      {"3000000000", 0},
      {"5E12", 0},
      {"-1", 1},
      {"-3000000000", 1},
      {"-1E10", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    TTankGraph tank(Picture, Picture.Values);
    tank.Move = 1;
    tank.Delay = c.delay;
    TPipeGraph pipe(Picture, Picture.Values, false);
    pipe.Input = "-1";
    pipe.Delay = c.delay;
    TBelt2Graph band(Picture, Picture.Values);
    band.Delay = c.delay;
    Clock.Advance(100);
    TRecordingCanvas tankCanvas, pipeCanvas, bandCanvas;
    tank.Paint(tankCanvas);
    pipe.Paint(pipeCanvas);
    band.Paint(bandCanvas);
    EXPECT_NE(tankCanvas.Text().find("Rectangle(101,151,151,70)"), std::string::npos) << tankCanvas.Text();
    EXPECT_NE(pipeCanvas.Text().find("Rectangle(40,61,141,53)"), std::string::npos) << pipeCanvas.Text();
    EXPECT_NE(bandCanvas.Text().find("Rectangle(40,30,90,60)"), std::string::npos) << bandCanvas.Text();
    EXPECT_EQ(tank.PhaseX, c.step);
    EXPECT_EQ(pipe.Phase, c.step);
    EXPECT_EQ(band.Phase, c.step);
  }
}

using RandomMotion = TClockFixture;

// Pipes with the special codes and tanks with every Move against the generator's model in
// tools/make_anx_geometry.py: one step at every paint, from seed 0.
TEST_F(RandomMotion, PipeCodesAndTankMovesFollowTheGeneratorModel) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/process_motion.txt");
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::string got;
    TRecordingCanvas canvas;
    AnxRandom().Seed = 0;
    if (kind == "PIPE") {
      int code = 0, direction = 0;
      fields >> code >> direction;
      TPipeGraph pipe(Picture, Picture.Values, false);
      pipe.Input = std::to_string(code);
      pipe.Direction = direction;
      pipe.FillPattern = 0;
      for (int k = 0; k < 24; ++k) {
        Clock.Advance(51);
        pipe.Paint(canvas);
        got += std::to_string(pipe.Phase) + " ";
      }
    } else {
      int move = 0;
      fields >> move;
      TTankGraph tank(Picture, Picture.Values);
      tank.Move = move;
      tank.FillPattern = 1;
      for (int k = 0; k < 24; ++k) {
        Clock.Advance(51);
        tank.Paint(canvas);
        got += std::to_string(tank.PhaseX) + "," + std::to_string(tank.PhaseY) + " ";
      }
    }
    got += "seed=" + std::to_string(AnxRandom().Seed);
    std::string rest;
    std::getline(fields, rest);
    EXPECT_EQ(got, rest.substr(rest.find_first_not_of(' ')));
    ++checked;
  }
  EXPECT_EQ(checked, 18);
}

TEST_F(RandomMotion, NothingMovesWhileDesigningOrAfterTheRun) {
  TPipeGraph pipe(Picture, Picture.Values, true);
  TTankGraph tank(Picture, Picture.Values);
  tank.Move = 1;
  TRecordingCanvas canvas;
  for (bool design : {true, false}) {
    Picture.DesignMode = design;
    Picture.Running = !design ? false : true;
    for (int k = 0; k < 5; ++k) {
      Clock.Advance(100);
      pipe.Paint(canvas);
      tank.Paint(canvas);
    }
    EXPECT_EQ(pipe.Phase, 0);
    EXPECT_EQ(tank.PhaseX, 0);
  }
}

}  // namespace
}  // namespace velix::anx
