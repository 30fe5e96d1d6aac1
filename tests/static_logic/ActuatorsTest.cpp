// The two actuators: ramps limited by their rates, the dead zone, the start value and the
// record of files older than version 97.
#include "blocks/static_logic/Actuators.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

// Gives n samples k*step starting at 0; for example, Ramp(6, -0.5) is 0, -0.5, …, -2.5.
std::vector<long double> Ramp(int n, long double step) {
  std::vector<long double> v;
  for (int k = 0; k < n; ++k) v.push_back(k * step);
  return v;
}

// The input steps to 1, and y[k] must equal min(1, 0.1k): the output climbs 0.1 per step and stays
// at 1 from step 10 on.
TEST_F(StaticTest, Actuator1RisesAtItsRateUntilItReachesTheInput) {
  auto* b = new TActuator1(&form_);
  Feed(b, 1, {0, 1});
  Add(form_, b);
  const auto y = Outputs(b, 12);
  for (int k = 0; k <= 12; ++k)
    EXPECT_NEAR(static_cast<double>(y[k]), std::min(1.0, 0.1 * k), 1e-15) << k;
}

// yMin is lowered to -100 so the fall stays rate-limited at -0.1 per step. The second form then
// feeds a rising ramp with vPos zero, and the output must stay exactly 0 in every step.
TEST_F(StaticTest, Actuator1FallsAtVNegAndNeverRisesWithZeroVPos) {
  auto* b = new TActuator1(&form_);
  b->yMin = -100;
  Feed(b, 1, Ramp(6, -0.5L));  // a falling input of rate -5
  Add(form_, b);
  auto y = Outputs(b, 5);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(static_cast<double>(y[k] - y[k - 1]), -0.1, 1e-15);

  TMainForm other;
  other.Ui = &ui_;
  auto* c = new TActuator1(&other);
  c->vPos = 0;
  auto* s = Add(other, new TSignal(&other, [](long double t) { return t; }));
  Wire(other, s, 1, c, 1);
  Add(other, c);
  InitAll(other);
  for (int k = 1; k <= 5; ++k) {
    StepAll(other, k);
    EXPECT_EQ(c->Outputs[1], 0.0L);
  }
  other.Ui = nullptr;
}

// Inputs of 0.05 and the boundary value -0.1 leave the output at 0, so the zone is closed. A
// steady 0.2 lifts the output 0.1 per step until it reaches 1.0 by step 13.
TEST_F(StaticTest, Actuator2MovesOutsideItsClosedDeadZoneOnly) {
  auto* b = new TActuator2(&form_);
  b->DeadZone = 0.1L;
  b->y0FromInput = 0;
  Feed(b, 1, {0.05L, 0.05L, -0.1L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L, 0.2L});
  Add(form_, b);
  const auto y = Outputs(b, 13);
  EXPECT_EQ(y[1], 0.0L);
  EXPECT_EQ(y[2], 0.0L);
  EXPECT_NEAR(static_cast<double>(y[3]), 0.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(y[5]), 0.3, 1e-15);
  EXPECT_EQ(y[13], 1.0L);
}

TEST_F(StaticTest, ActuatorStartValues) {
  // With fromInput 1 the input is the start value, forced to 0 inside a zone. With 0 the start
  // value is y0. Either way it is clipped, so 4 gives 1 and -9 gives -1.
  struct { bool second; uint8_t fromInput; long double y0, input, start; } cases[] = {
      {true, 1, 0, 0.05L, 0},       // inside the zone: 0
      {true, 0, 0.05L, 3, 0.05L},   // the parameter, not the input
      {false, 1, 0, 0.05L, 0.05L},  // no zone for the first actuator
      {false, 0, 4, 0, 1},          // above yMax: yMax
      {true, 1, 0, -9, -1},
  };
  for (auto& c : cases) {
    TMainForm form;
    TActuatorBase* b = c.second ? static_cast<TActuatorBase*>(new TActuator2(&form))
                                : static_cast<TActuatorBase*>(new TActuator1(&form));
    if (c.second) static_cast<TActuator2*>(b)->DeadZone = 0.1L;
    b->y0FromInput = c.fromInput;
    b->y0 = c.y0;
    const long double in = c.input;
    auto* s = Add(form, new TSignal(&form, [in](long double) { return in; }));
    // Only the actuator's InitSimulation runs, so the source's output must already hold the input
    // it is to read.
    s->Outputs[1] = in;
    Wire(form, s, 1, b, 1);
    Add(form, b);
    b->InitSimulation();
    EXPECT_EQ(b->Outputs[1], c.start);
    EXPECT_EQ(b->yPrev, c.start);
  }
}

// A version-96 file reads only DeadZone, leaving y0 at 0 and y0FromInput at 1. A version-97 file
// restores all three values.
TEST_F(StaticTest, ActuatorRecordsOfVersion96LeaveTheStartDefaults) {
  TActuator2 written(&form_);
  written.y0 = 0.75L;
  written.y0FromInput = 0;
  written.DeadZone = 0.2L;
  std::string bytes = RecordOf(written);
  for (int version : {96, 97}) {
    TMainForm form;
    form.FileVersion = version;
    TActuator2 b(&form);
    ReadRecord(b, bytes);
    EXPECT_EQ(b.DeadZone, 0.2L);
    EXPECT_EQ(b.y0, version >= 97 ? 0.75L : 0.0L) << version;
    EXPECT_EQ(b.y0FromInput, version >= 97 ? 0 : 1) << version;
  }
}

}  // namespace
}  // namespace velix::blocks::test
