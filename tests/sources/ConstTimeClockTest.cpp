// The constant with its export parameter and run copy, the simulation time in its three
// modes, and the clock's alarm pulse against a fake wall clock.
#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "model/ExportPar.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

TEST(Const, ExportedValueChangedDuringARunIsRestoredAfterIt) {
  TSourceForm f;
  auto* c = f.Add<TConst>();
  c->C = 2.5L;
  EXPECT_EQ(c->GetExportParCount(), 0);
  c->Exported = true;
  ASSERT_EQ(c->GetExportParCount(), 1);
  auto par = c->GetExportPar(1);
  EXPECT_EQ(par->ParamName, "c");
  EXPECT_EQ(par->Kind, 'F');
  EXPECT_EQ(par->ParamIndex, 1);
  EXPECT_EQ(par->TypeId, 306);
  EXPECT_EQ(par->FloatMin, -1e30L);
  EXPECT_EQ(par->FloatMax, 1e30L);
  EXPECT_EQ(par->FloatValue, 2.5L);

  c->InitSimulation();
  EXPECT_EQ(c->Outputs[1], 2.5L);
  par->FloatValue = 7;
  c->SetExportPar(1, *par);  // an optimisation changes it during the run
  c->Simulate(0.1L, 0.1L);
  EXPECT_EQ(c->Outputs[1], 7.0L);
  c->AfterSimulation();
  EXPECT_EQ(c->C, 2.5L);

  // Without the flag the value set by the dialog between runs simply stays.
  c->Exported = false;
  c->InitSimulation();
  c->C = 4;
  c->AfterSimulation();
  EXPECT_EQ(c->C, 4.0L);
}

TEST(SimTime, OutputsTimeStepSizeOrEndTime) {
  struct Case {
    int32_t mode;
    long double atStart, atStep3;
  };
  const Case cases[] = {{TSimTime::kTime, 0, 0.75L}, {TSimTime::kStepSize, 0.25L, 0.25L},
                        {TSimTime::kEndTime, 40, 40}};
  for (const Case& c : cases) {
    TSourceForm f;
    f.Form.StepSize = 0.25L;
    f.Form.EndTime = 40;
    auto* b = f.Add<TSimTime>();
    b->Mode = c.mode;
    b->InitSimulation();
    EXPECT_EQ(b->Outputs[1], c.atStart) << c.mode;
    RunSteps(f.Form, {b}, 3, [](int, long double) {});
    EXPECT_EQ(b->Outputs[1], c.atStep3) << c.mode;
  }
}

namespace {

int32_t Hms(int h, int m, int s) { return h * 3600 + m * 60 + s; }

}  // namespace

TEST(Clock, AlarmIsHighForExactlyTheStepThatPassesIt) {
  struct Case {
    int alarm;                  // seconds of the day
    std::vector<int32_t> times; // wall clock at run start, then at each step
    std::vector<bool> high;     // output 4 per step
  };
  const Case cases[] = {
      // One minute ahead, one-second steps around it.
      {Hms(12, 1, 0), {Hms(12, 0, 58), Hms(12, 0, 59), Hms(12, 1, 0), Hms(12, 1, 1)}, {false, true, false}},
      // A very large step still gives the pulse in the step that passes the alarm time.
      {Hms(12, 1, 0), {Hms(11, 0, 0), Hms(13, 0, 0), Hms(14, 0, 0)}, {true, false}},
      // Already past at run start: no pulse.
      {Hms(12, 1, 0), {Hms(12, 2, 0), Hms(12, 3, 0)}, {false}},
      // Midnight never fires: no time of day lies below it.
      {0, {Hms(23, 59, 59), 0, 1}, {false, false}},
  };
  for (const Case& c : cases) {
    TSourceForm f;
    f.Form.LogicLow = -1;
    f.Form.LogicHigh = 5;
    auto* b = f.Add<velix::blocks::TClock>();
    b->AlarmHour = static_cast<int16_t>(c.alarm / 3600);
    b->AlarmMinute = static_cast<int16_t>(c.alarm / 60 % 60);
    b->AlarmSecond = static_cast<int16_t>(c.alarm % 60);
    b->Acoustic = true;
    size_t tick = 0;
    // InitSimulation reads the clock twice: for the last time and for its first Simulate.
    b->TimeOfDay = [&] { return c.times[std::min(tick, c.times.size() - 1)]; };
    b->InitSimulation();
    const int beepsAtStart = f.Ui.Beeps();
    std::vector<bool> high;
    for (tick = 1; tick < c.times.size(); ++tick) {
      b->Simulate(tick, 1);
      high.push_back(b->Outputs[4] == 5);
      if (b->Outputs[4] != 5) {
        EXPECT_EQ(b->Outputs[4], -1);
      }
    }
    EXPECT_EQ(high, c.high) << c.alarm;
    EXPECT_EQ(f.Ui.Beeps() - beepsAtStart, std::count(c.high.begin(), c.high.end(), true));
    const int32_t now = c.times.back();
    EXPECT_EQ(b->Outputs[1], now / 3600);
    EXPECT_EQ(b->Outputs[2], now / 60 % 60);
    EXPECT_EQ(b->Outputs[3], now % 60);
  }
}
