// Cycle-time supervision on an injected tick counter, the message log and its mailslot sink,
// and the suspension of view notifications while the PLC runs at full speed.
#include <gtest/gtest.h>

#include "PlcTestSupport.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {
namespace {

// Each read adds PerRead to Now before returning it, so successive reads lie exactly PerRead ticks
// apart and PerRead 0 stops time. The returned function captures this, so the clock must outlive
// the watchdog that holds it.
struct FakeClock {
  int64_t Now = 0;
  int64_t PerRead = 0;
  TWatchDog::TCounter Counter() {
    return [this] {
      Now += PerRead;
      return Now;
    };
  }
};

// The limit is the step width in whole milliseconds while that fits a signed 32-bit value:
// 2147483.647 s gives 2147483647, but 2147483.648 s would give one more, so it and every wider
// step get 2147483647. The budget is the limit in ticks, 1000 per millisecond here.
TEST(PlcWatchdog, AStepTooLongForThirtyTwoBitsGivesTheLongestLimit) {
  const struct {
    double Step;
    int32_t Limit;
    int64_t Budget;  // microsecond counter
  } cases[] = {
      {2147483.5, 2147483500, 2147483500000LL},
      {2147483.647, 2147483647, 2147483647000LL},
      {2147483.648, 2147483647, 2147483647000LL},  // one millisecond more no longer fits
      {3e6, 2147483647, 2147483647000LL},
      {1e30, 2147483647, 2147483647000LL},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.PerRead = 1000000;  // one second between reads
    // The second argument is the counter's ticks per second: 1000000 makes the budget the limit
    // times 1000.
    TWatchDog dog(clock.Counter(), 1000000);
    dog.SetStepWidth(c.Step);
    EXPECT_EQ(dog.LimitMs(), c.Limit) << c.Step;
    EXPECT_EQ(dog.Budget(), c.Budget) << c.Step;
    dog.Reset();
    // The interval from Start to Measure is one PerRead, one second.
    dog.Start();
    dog.Measure();
    EXPECT_FALSE(dog.HasExpired()) << c.Step << ": one second is within the limit";
  }
}

TEST(PlcWatchdog, LimitFollowsStepWidthOrCycleTime) {
  FakeClock clock;
  TWatchDog dog(clock.Counter(), 1000000000);
  // 10.5 ms rounds up to 11 ms, and the message quotes that limit, 0.011 s.
  dog.SetStepWidth(0.0105);
  EXPECT_EQ(dog.LimitMs(), 11);
  EXPECT_EQ(dog.GetExpiredMessage(),
            "Die AWL konnte nicht innerhalb von 0.011 s abgearbeitet werden. Möglicherweise liegt eine Endlosschleife vor.");
  dog.SetStepWidth(0.01);
  EXPECT_EQ(dog.LimitMs(), 10) << "a step width of 10 ms is not rounded up to 11";
  EXPECT_FALSE(dog.IsModified());
  // A new watchdog's cycle time is 1000 ms. Switching to it marks the watchdog modified, while
  // setting the step width did not.
  dog.SetEqualToStepWidth(false);
  EXPECT_EQ(dog.LimitMs(), 1000);
  EXPECT_TRUE(dog.IsModified());
  // 20 s on a nanosecond counter: the budget and each interval exceed 32 bits.
  dog.SetCycleTime(20000);
  EXPECT_EQ(dog.Budget(), 20000000000LL);
  clock.PerRead = 3000000000LL;  // 3 s between reads
  dog.Reset();
  // The budget is 20000 ms times 1000000 ticks, 2e10. Six intervals of 3e9 sum to 1.8e10 and the
  // seventh brings the sum to 2.1e10, so expiry is judged on the sum since Reset, not on any
  // single interval.
  for (int i = 0; i < 6; ++i) {
    dog.Start();
    dog.Measure();
    EXPECT_EQ(dog.GetLastInterval(), 3000000000LL);
  }
  EXPECT_FALSE(dog.HasExpired()) << "18 s of 20 s";
  dog.Start();
  dog.Measure();
  EXPECT_TRUE(dog.HasExpired());
}

// The limit in seconds is written with the 15 significant digits of the general real text.
TEST(PlcWatchdog, ExpiredMessageWritesTheLimitInFull) {
  struct Case {
    int32_t cycleMs;
    const char* seconds;
  };
  const Case cases[] = {{1234567, "1234.567"}, {1, "0.001"}, {20000, "20"}, {123456789, "123456.789"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycleMs);
    TWatchDog dog;
    dog.SetEqualToStepWidth(false);
    dog.SetCycleTime(c.cycleMs);
    EXPECT_EQ(dog.GetExpiredMessage(), std::string("Die AWL konnte nicht innerhalb von ") + c.seconds +
                                           " s abgearbeitet werden. Möglicherweise liegt eine Endlosschleife vor.");
  }
}

TEST(PlcWatchdog, SectionRoundTrip) {
  TWatchDog dog;
  dog.SetCycleTime(123);
  dog.SetEnabled(false);
  TExtStringStream s;
  dog.WriteToStream(s);
  // A [WATCHDOG] header and three CRLF-ended lines, the first holding the cycle time; writing
  // leaves IsModified false.
  EXPECT_EQ(s.DataString(), "[WATCHDOG]\r\n123\r\n1\r\n0\r\n");
  EXPECT_FALSE(dog.IsModified());
  TWatchDog back;
  back.ReadFromStream(s);
  EXPECT_EQ(back.CycleTime(), 123);
  EXPECT_FALSE(back.IsActive());
}

TEST(PlcWatchdog, EndlessLoopIsStoppedAtTheJump) {
  FakeClock clock;
  TRelvo_Class plc(20, 20, 20, std::make_unique<TWatchDog>(clock.Counter(), 1000000000));
  // The clock stands still while PerRead is 0, so the overhead measured while the PLC was built is
  // 0.
  EXPECT_EQ(plc.Watchdog().Overheadticks(), 0);
  plc.BeginCompile();
  const TAluMethod* jmp = TSPS_ALU::FindMethod("JMP_");
  // One instruction labelled L that jumps to L, so the program never reaches its end.
  plc.ProgramCode().AddCommand("L", std::make_unique<TSPS_AWLCmd_J>(jmp, MakeSourceRef(1, 1, 2), "L"));
  plc.ProgramCode().ResolveJumps();
  ASSERT_TRUE(plc.BindSystemVariables());
  plc.InitSimulation(0.01);
  // Set after InitSimulation so set-up costs no time. The 0.01 s step gives a 10 ms limit, a
  // budget of 10000000 ticks, which is about ten reads.
  clock.PerRead = 1000000;  // every counter read is 1 ms later
  plc.StartCycle();
  try {
    plc.RunToProgramEnd(0, 0.01);
    FAIL();
  } catch (const ESPSWatchDog& e) {
    EXPECT_EQ(std::string(e.what()),
              "Die AWL konnte nicht innerhalb von 0.01 s abgearbeitet werden. Möglicherweise liegt eine Endlosschleife vor.");
  }
  // The run stops at the jump, and the accumulated ticks overshoot the budget by less than three
  // reads.
  EXPECT_EQ(plc.Alu().ProgramCounter(), 0);
  EXPECT_GT(plc.Watchdog().AccumulatedTicks(), 10000000);
  EXPECT_LT(plc.Watchdog().AccumulatedTicks(), 13000000);
}

TEST(PlcWatchdog, CalibrationMeasuresTheOverhead) {
  FakeClock clock;
  clock.PerRead = 7;
  TRelvo_Class plc(20, 20, 20, std::make_unique<TWatchDog>(clock.Counter(), 1000000000));
  // Calibration during construction finds one read's cost, 7 ticks, as the overhead and adds
  // nothing to the accumulated ticks.
  EXPECT_EQ(plc.Watchdog().Overheadticks(), 7);
  EXPECT_EQ(plc.Watchdog().AccumulatedTicks(), 0);
}

struct FakeMailslot : IPlcMailslot {
  bool Open = true;
  std::vector<std::string> Messages;
  bool IsOpen() const override { return Open; }
  void Write(const std::string& m) override { Messages.push_back(m); }
};

TEST(PlcMessageLog, LinesPositionsAndMailslot) {
  TLogMsgClass log;
  log.BlockName = "PLC1";
  log.FileName = "/home/u/anlage/pump.awl";
  std::vector<std::string> events;
  // Kind 0 is an added line and 1 a deleted line, still readable when the event comes. Kind 3 is a
  // clear, which has no line to read.
  log.OnChange = [&](TLogMsgClass& l, int kind, int index) {
    events.push_back(std::to_string(kind) + ":" + (kind == 3 ? "" : l.GetLine(index)));
  };
  FakeMailslot slot;
  // There is nothing to send, so the call fails even though the slot is open.
  EXPECT_FALSE(log.SendLogToMailslot(&slot)) << "empty log";
  log.AddMessage(nullptr, "ohne Position", nullptr);
  EXPECT_TRUE(log.SendLogToMailslot(&slot));
  log.AddLineMessage(nullptr, "Fehler im Text", MakeSourceRef(0, 12, 3));
  EXPECT_EQ(log.GetLine(1), "Zeile 12 Fehler im Text");
  EXPECT_TRUE(log.SendLogToMailslot(&slot));
  // Each line reaches the slot once over both sends. The positioned line gets a prefix of block
  // name, file base name and line; the other goes bare.
  EXPECT_EQ(slot.Messages, (std::vector<std::string>{
                               "ohne Position", "Block: PLC1 Datei: pump.awl Zeile 12 : Zeile 12 Fehler im Text"}));
  slot.Open = false;
  EXPECT_FALSE(log.SendLogToMailslot(&slot));
  log.Delete(0);
  log.Clear();
  EXPECT_EQ(events, (std::vector<std::string>{"0:ohne Position", "0:Zeile 12 Fehler im Text", "1:ohne Position", "3:"}));
  EXPECT_EQ(log.Count(), 0);
}

TEST(PlcViews, SuspendedWhileRunningAndRefreshedOnce) {
  TRelvo_Class plc(20, 20, 20);
  plc.BeginCompile();
  // m is only a second name for the marker word, so the area still holds one variable.
  auto sym = plc.AllSymbols().AddSymbol("x", spsInt, false);
  auto marker = plc.Memories().GetMarkerArea().CreateVar(spsWord, 0, 0);
  plc.AllSymbols().AddAlias("m", marker);
  int symEvents = 0, pcEvents = 0, stackEvents = 0;
  std::vector<std::pair<int32_t, int32_t>> areaChanges;
  sym->Value().SetChangeEvent([&](TSPSVar&) { ++symEvents; });
  plc.Alu().OnProgramCounter = [&](int32_t) { ++pcEvents; };
  plc.Alu().Stack().OnChange = [&](TSPS_BraceStack&) { ++stackEvents; };
  plc.Memories().GetMarkerArea().OnChange = [&](TSPS_Memory_Class&, int32_t a, int32_t b) { areaChanges.emplace_back(a, b); };
  auto* st = TSPS_ALU::FindMethod("ST_");
  auto* ld = TSPS_ALU::FindMethod("LD_");
  plc.ProgramCode().AddCommand("", std::make_unique<TSPS_AWLCmd_1>(ld, MakeSourceRef(0, 1, 1), test::MakeValue(spsInt, 3)));
  plc.ProgramCode().AddCommand("", std::make_unique<TSPS_AWLCmd_1>(st, MakeSourceRef(0, 2, 1), sym->ValuePtr()));
  plc.ProgramCode().AddCommand("", std::make_unique<TSPS_AWLCmd_1>(st, MakeSourceRef(0, 3, 1), marker));
  plc.ProgramCode().ResolveJumps();
  ASSERT_TRUE(plc.BindSystemVariables());
  EXPECT_EQ(plc.Memories().GetMarkerArea().Variables.Count(), 1);
  plc.InitSimulation(0.01);
  EXPECT_FALSE(plc.ViewsLive());
  // Cleared after set-up so only the run's events count.
  symEvents = pcEvents = stackEvents = 0;
  plc.StartCycle();
  ASSERT_TRUE(plc.RunToProgramEnd(0, 0.01));
  EXPECT_EQ(symEvents + pcEvents + stackEvents, 0);
  EXPECT_TRUE(areaChanges.empty());
  // Resuming refreshes each watched thing once: one symbol event, one program-counter event and
  // one marker range, 0 to 15, for the word.
  plc.ResumeViewUpdates();
  EXPECT_EQ(symEvents, 1);
  EXPECT_EQ(pcEvents, 1);
  EXPECT_EQ(areaChanges, (std::vector<std::pair<int32_t, int32_t>>{{0, 15}}));
  EXPECT_EQ(marker->GetWord(), 3);
  // Lookup ignores case; the second member tells whether the symbol exists.
  EXPECT_EQ(plc.DescribeSymbol("X"), std::make_pair(std::string("X : INT := 3"), true));
  EXPECT_FALSE(plc.DescribeSymbol("nix").second);
}

}  // namespace
}  // namespace velix::plc
