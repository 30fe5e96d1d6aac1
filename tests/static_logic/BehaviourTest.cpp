// Behaviour beyond single traces: feedback loops through flip-flops, a divider chain, the
// export of the delay times during a run, the run-start refusals and questions, levels read
// afresh in every step, and modes a file may hold outside the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"
#include "model/ExportPar.h"
#include "platform/RecordingCanvas.h"
#include "tests/sources_dynamic/RunFixture.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Calls an action at the start of its Simulate in the given step.
class TAction : public model::TBlock {
 public:
  TAction(TMainForm* f, int atStep, std::function<void()> action)
      : TBlock(f, "ACTION", 9004, 0, 0, 0, 0, 72, 52, false, -1), at_(atStep), action_(std::move(action)) {}
  void InitSimulation() override { step_ = 0; }
  void Simulate(long double, long double) override {
    if (++step_ == at_) action_();
  }

 private:
  int at_;
  int step_ = 0;
  std::function<void()> action_;
};

long double Square(long double t, long double period) {
  return std::fmod(t + 1e-9L, period) < period / 2 ? 5 : 0;
}

// Rising edges of a sampled level.
int RisingEdges(const std::vector<long double>& v) {
  int n = 0;
  for (size_t i = 1; i < v.size(); ++i) n += v[i] > 2.5L && v[i - 1] <= 2.5L;
  return n;
}

TEST(FlipFlopLoops, ALoopThroughAFlipFlopRunsOnlyWithRunTimeEmulation) {
  for (bool emulation : {true, false}) {
    UseNumberedTexts();
    TMainForm form;
    SetRun(form, 0.1L, 40, 0);
    auto* clock = Add(form, new TSignal(&form, [](long double t) { return Square(t, 0.2L); }));
    auto* ff = Add(form, new TDFlipFlop(&form));
    auto* inv = Add(form, new TLogic1(&form));  // NOT
    ff->RunTimeEmulation = emulation;
    Wire(form, inv, 1, ff, 1);
    Wire(form, clock, 1, ff, 2);
    Wire(form, ff, 1, inv, 1);
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, ff, 1, probe, 1);
    TScriptedUiServices ui;
    const bool ran = RunSystem(form, ui);
    if (emulation) {
      ASSERT_TRUE(ran);
      EXPECT_TRUE(ui.Boxes().empty());
      // The output toggles on every rising clock edge (every second step): a divider by 2.
      EXPECT_EQ(RisingEdges((*probe)[1]), 10);
    } else {
      EXPECT_FALSE(ran);
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].Text, "#1124");
    }
  }
}

TEST(FlipFlopLoops, FourChainedJkFlipFlopsDivideByTwoFourEightSixteen) {
  for (bool emulation : {false, true}) {
    TMainForm form;
    SetRun(form, 0.1L, 320, 0);
    auto* clock = Add(form, new TSignal(&form, [](long double t) { return Square(t, 0.2L); }));
    auto* high = Add(form, new TLogic1(&form));
    high->Mode = TLogic1::kTrue;
    model::TBlock* previous = clock;
    std::vector<TProbe*> probes;
    for (int i = 0; i < 4; ++i) {
      auto* jk = Add(form, new TJKFlipFlop(&form));
      jk->RunTimeEmulation = emulation;
      Wire(form, high, 1, jk, 1);
      Wire(form, previous, 1, jk, 2);
      Wire(form, high, 1, jk, 3);
      probes.push_back(Add(form, new TProbe(&form)));
      Wire(form, jk, 1, probes.back(), 1);
      previous = jk;
    }
    ASSERT_TRUE(RunSystem(form));
    // 160 clock periods: 80, 40, 20 and 10 output periods.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RisingEdges((*probes[i])[1]), 80 >> i) << i << " " << emulation;
  }
}

TEST(DelayExport, TheOnDelayDescribesT1WhateverIndexIsAsked) {
  TMainForm form;
  TOnDelay d(&form);
  d.BlockName = "Verzögerung";
  d.T1 = 2.5L;
  EXPECT_EQ(d.GetExportParCount(), 0);
  d.Exported = true;
  EXPECT_EQ(d.GetExportParCount(), 1);
  auto par = d.GetExportPar(3);
  EXPECT_EQ(par->ParamIndex, 1);
  EXPECT_EQ(par->ParamName, "T1");
  EXPECT_EQ(par->Kind, 'F');
  EXPECT_EQ(par->FloatValue, 2.5L);
  EXPECT_EQ(par->FloatMin, 0);
  EXPECT_EQ(par->FloatMax, 1e30L);
  EXPECT_EQ(par->BlockName, "Verzögerung");
  EXPECT_EQ(par->TypeId, 413);
  TOnOffDelay both(&form);
  both.Exported = true;
  EXPECT_EQ(both.GetExportParCount(), 2);
  EXPECT_EQ(both.GetExportPar(2)->ParamName, "T2");
  auto outside = both.GetExportPar(5);
  EXPECT_EQ(outside->ParamIndex, 5);
  EXPECT_EQ(outside->ParamName, "");
  EXPECT_EQ(outside->Kind, 'F');
  EXPECT_EQ(outside->FloatValue, 0);
  EXPECT_EQ(outside->FloatMin, 0);
  EXPECT_EQ(outside->FloatMax, 1e30L);
  model::TExportPar v = *both.GetExportPar(1);
  v.FloatValue = 7;
  both.SetExportPar(9, v);  // changes nothing
  EXPECT_EQ(both.T1, 1.0L);
  EXPECT_EQ(both.T2, 1.0L);
}

// T1 set during a run acts at the next rising edge, and is put back after the run only when
// the export flag is set.
TEST(DelayExport, T1SetDuringARunActsAtTheNextEdgeAndIsRestoredWithTheFlag) {
  for (bool exported : {true, false}) {
    TMainForm form;
    SetRun(form, 0.5L, 30, 0);
    // Rising edges at t = 1 and t = 8; falling at t = 5.
    auto* in = Add(form, new TSignal(&form, [](long double t) { return (t >= 1 && t < 5) || t >= 8 ? 5.0L : 0.0L; }));
    auto* d = Add(form, new TOnDelay(&form));
    d->T1 = 1;
    d->Exported = exported;
    Wire(form, in, 1, d, 1);
    // At step 3 (t = 1.5), after the first edge, T1 becomes 3.
    Add(form, new TAction(&form, 3, [d] {
      auto par = d->GetExportPar(1);
      par->FloatValue = 3;
      d->SetExportPar(1, *par);
    }));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, d, 1, probe, 1);
    ASSERT_TRUE(RunSystem(form));
    const auto& y = (*probe)[1];
    EXPECT_EQ(y[3], 0);  // t = 1.5: the first edge still waits for its old T1
    EXPECT_EQ(y[4], 5);  // t = 2 = 1 + 1
    EXPECT_EQ(y[21], 0);  // t = 10.5
    EXPECT_EQ(y[22], 5);  // t = 11 = 8 + 3
    EXPECT_EQ(d->T1, exported ? 1.0L : 3.0L);
  }
}

// Only x0 = 0 leaves the pulse width without a value; a negative x0 is an ordinary scale.
TEST(RunStart, ThePwmRefusesAStepAboveT0AndAZeroX0) {
  UseNumberedTexts();
  struct TCase {
    long double T0, x0, h;
    bool ok;
    const char* text;
  };
  for (const TCase& c : {TCase{1, 5, 1, true, ""}, TCase{1, 5, 1.25L, false, "Modulator: #1100"},
                         TCase{1, 0, 0.1L, false, "Modulator: "}, TCase{1, -2, 0.1L, true, ""},
                         TCase{1, -1e-30L, 0.1L, true, ""}}) {
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    form.StepSize = c.h;
    TPWM pwm(&form);
    pwm.BlockName = "Modulator";
    pwm.T0 = c.T0, pwm.x0 = c.x0;
    EXPECT_EQ(pwm.CanSimulate(), c.ok) << c.h;
    if (c.ok) {
      EXPECT_TRUE(ui.Boxes().empty());
      continue;
    }
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].Text.rfind(c.text, 0), 0u) << ui.Boxes()[0].Text;
    EXPECT_TRUE(ui.Boxes()[0].Flags & MB_ICONSTOP);
  }
}

TEST(RunStart, AnUnevenSampleTimeIsAskedAndNoRefusesTheRun) {
  UseNumberedTexts();
  for (int answer : {IDYES, IDNO}) {
    TMainForm form;
    SetRun(form, 0.1L, 10, 0);
    auto* sh = Add(form, new TSampleHold(&form));
    sh->BlockName = "Halten";
    sh->T = 0.25L;
    TScriptedUiServices ui;
    form.Ui = &ui;
    ui.QueueAnswer(answer);
    EXPECT_EQ(RunSystem(form, ui), answer == IDYES);
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(ui.Boxes()[0].Text, "Halten: #1106");
    EXPECT_EQ(ui.Boxes()[0].Caption, "#1001");
    EXPECT_TRUE(ui.Boxes()[0].Flags & MB_YESNO);
  }
  // A whole multiple asks nothing.
  TMainForm form;
  SetRun(form, 0.1L, 10, 0);
  Add(form, new TSampleHold(&form))->T = 1;
  TScriptedUiServices ui;
  form.Ui = &ui;
  EXPECT_TRUE(RunSystem(form, ui));
  EXPECT_TRUE(ui.Boxes().empty());
}

// The steps at which a periodic sample-and-hold takes its input over `steps` steps of width h
// (the input is the step number, so the output tells which step it was taken in).
std::vector<int> SampleSteps(long double T, long double h, int steps) {
  TMainForm form;
  form.StepSize = h;
  auto* source = Add(form, new TSignal(&form, [](long double) { return 0; }));
  auto* sh = Add(form, new TSampleHold(&form));
  Wire(form, source, 1, sh, 1);
  sh->T = T;
  source->Outputs[1] = 0;
  sh->InitSimulation();
  std::vector<int> taken;
  for (int n = 1; n <= steps; ++n) {
    source->Outputs[1] = n;
    sh->Simulate(n * h, h);
    if (sh->Outputs[1] == n) taken.push_back(n);
  }
  return taken;
}

TEST(SampleHold, AWholeMultipleSamplesOnTimeAndAnUnevenTimeAfterItHasPassed) {
  struct Case {
    long double T, h;
    int every;  // steps between samples
  };
  const Case cases[] = {
      {1, 0.1L, 10},
      {0, 0.1L, 1},
      // Long periods of summed steps whose sum falls short of T by more than 1e-15.
      {1000, 0.1L, 10000},
      {77, 0.01L, 7700},
      {250, 0.2L, 1250},
      // Uneven: the first step after T has passed.
      {0.25L, 0.1L, 3},
      {1.0000005L, 1, 2},
      {2.000001L, 0.5L, 5},
  };
  for (const auto& c : cases) {
    const int steps = 3 * c.every + 1;
    std::vector<int> expected;
    for (int n = c.every; n <= steps; n += c.every) expected.push_back(n);
    EXPECT_EQ(SampleSteps(c.T, c.h, steps), expected) << "T=" << static_cast<double>(c.T)
                                                      << " h=" << static_cast<double>(c.h);
  }
}

TEST(Levels, GatesReadTheLevelsInEveryStep) {
  TMainForm form;
  SetRun(form, 0.1L, 6, 0);
  // Listed first, so it acts before the gate in its step.
  Add(form, new TAction(&form, 3, [&form] { form.LogicLow = form.LogicHigh = form.LogicThreshold = 3; }));
  auto* gate = Add(form, new TLogic2(&form));
  gate->Mode = TLogic2::kNor;  // both inputs unwired read High: NOR gives L
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, gate, 1, probe, 1);
  form.LogicLow = -1;
  ASSERT_TRUE(RunSystem(form));
  const auto& y = (*probe)[1];
  EXPECT_EQ(y[0], -1);
  EXPECT_EQ(y[2], -1);
  EXPECT_EQ(y[3], 3) << "the levels changed in this step before the gate";
  EXPECT_EQ(y[6], 3);
}

TEST(FileModes, AModeOutsideTheTableGivesLowAnEmptySymbolAndAnEmptyWord) {
  TMainForm form;
  SetRun(form, 0.1L, 1, 0);
  TLogic1 one(&form);
  TLogic2 two(&form);
  TLogic many(&form);
  for (TGateBase* g : std::initializer_list<TGateBase*>{&one, &two, &many}) {
    g->Mode = 7;
    g->InitSimulation();
    EXPECT_EQ(g->Outputs[1], form.LogicLow) << g->TypeName;
    EXPECT_EQ(g->GetSymbolBitmap().Width(), 0);
    rtl::TTextWriter w;
    g->WriteParToDocFile(w);
    EXPECT_EQ(w.Bytes().back(), ' ') << w.Bytes();
  }
  TLogChange change(&form);
  change.Mode = 3;
  EXPECT_EQ(change.GetPrintSymbolBitmap().Width(), 0);
}

// The edge detector's initial level is a byte like its mode: 1 starts High, every other value
// Low, and the byte read from a record is the byte written back, documented as it runs.
TEST(FileModes, EdgeDetectorStartsHighOnlyForAnInitialLevelOfOne) {
  TMainForm form;
  SetRun(form, 0.1L, 1, 0);
  form.LogicLow = 0, form.LogicHigh = 5;
  for (const int level : {0, 1, 2, 255}) {
    SCOPED_TRACE(level);
    TLogChange written(&form);
    written.InitialLevel = static_cast<uint8_t>(level);
    // The record's last line: mode, initial level.
    const std::string last = "\r\n0   " + std::to_string(level) + "\r\n";
    const std::string record = RecordOf(written);
    EXPECT_TRUE(record.ends_with(last)) << record;
    TLogChange change(&form);
    ReadRecord(change, record);
    EXPECT_EQ(change.InitialLevel, level);
    EXPECT_TRUE(RecordOf(change).ends_with(last));
    change.InitSimulation();
    EXPECT_EQ(change.Outputs[1], level == 1 ? 5 : 0);
    rtl::TTextWriter doc;
    change.WriteParToDocFile(doc);
    EXPECT_NE(doc.Bytes().find(level == 1 ? "Anfangspegel: HIGH" : "Anfangspegel: LOW"), std::string::npos);
  }
}

TEST(Counter, ResetAndCountEdgesInOneStepGiveTheInitialValue) {
  TMainForm form;
  SetRun(form, 0.1L, 6, 0);
  auto* c = Add(form, new TSignal(&form, [](long double t) { return std::lrint(t * 10) % 2 == 1 ? 5.0L : 0.0L; }));
  auto* r = Add(form, new TSignal(&form, [](long double t) { return std::lrint(t * 10) == 5 ? 5.0L : 0.0L; }));
  auto* counter = Add(form, new TCounter(&form));
  counter->InitialValue = 5;
  Wire(form, c, 1, counter, 1);
  Wire(form, r, 1, counter, 2);
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, counter, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  EXPECT_EQ((*probe)[1], (std::vector<long double>{5, 6, 6, 7, 7, 5, 5}));
}

}  // namespace

namespace {

// A selector that is NaN or beyond the 32-bit range picks data input 1 (checked before any
// conversion), in a hand loop without the run's range check.
TEST(MultiSwitch, SelectorsThatAreNoIntegerPickTheFirstDataInput) {
  for (long double s : {std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::infinity(),
                        -std::numeric_limits<long double>::infinity(), 3e9L, -3e9L, 2147483647.0L}) {
    TMainForm form;
    form.StepSize = 0.1L;
    auto* selector = Add(form, new TSignal(&form, [s](long double) { return s; }));
    auto* one = Add(form, new TSignal(&form, [](long double) { return 11.0L; }));
    auto* two = Add(form, new TSignal(&form, [](long double) { return 22.0L; }));
    auto* ms = Add(form, new TMultiSwitch(&form));
    Wire(form, selector, 1, ms, 1);
    Wire(form, one, 1, ms, 2);
    Wire(form, two, 1, ms, 3);
    InitAll(form);
    StepAll(form, 1);
    EXPECT_EQ(ms->Outputs[1], 11.0L) << static_cast<double>(s);
  }
}

}  // namespace

namespace {

TEST(PinLabels, LogicFacesLabelTheirPinsOnScreenAndOnOtherCanvases) {
  TMainForm form;
  auto* ms = Add(form, new TMultiSwitch(&form));
  ms->NumInputs = 12;
  const std::vector<std::pair<model::TBlock*, std::vector<std::string>>> cases = {
      {Add(form, new TRSFlipFlop(&form)), {"\"S\"", "\"R\""}},
      {Add(form, new TDFlipFlop(&form)), {"\"D\"", "\"C\""}},
      {Add(form, new TJKFlipFlop(&form)), {"\"J\"", "\"C\"", "\"K\""}},
      {Add(form, new TCounter(&form)), {"\"C\"", "\"R\"", "\"D\""}},
      {Add(form, new TAnaSwitch(&form)), {"\"E\"", "\"S\""}},
      {Add(form, new TAnaSwitch2(&form)), {"\"1\"", "\"S\"", "\"2\""}},
      {Add(form, new TTrigSampleHold(&form)), {"\"D\"", "\"C\""}},
      {ms, {"\"S\"", "\"1\"", "\"9\"", "\"10\"", "\"11\""}},
  };
  for (const auto& [block, labels] : cases) {
    TRecordingCanvas screen, other;
    block->Paint(screen, false);
    block->PaintTo(other, 1, 1.0L, 1, 0, 0, true);
    for (const auto& label : labels) {
      EXPECT_NE(screen.Text().find(label), std::string::npos) << block->TypeName << " " << label;
      EXPECT_NE(other.Text().find(label), std::string::npos) << block->TypeName << " " << label;
    }
  }
}

}  // namespace

namespace {

// The mode pictures by resource name, from the screen and from the print library.
TEST(Symbols, BlocksThatShowTheirModeAskForItsPicture) {
  struct TNames : TBitmapLibrary {
    mutable std::string Last;
    TBitmap Find(std::string_view name) const override {
      Last = name;
      return TBitmap(4, 4);
    }
  } screen, print;
  TMainForm form;
  form.ScreenBitmapLib = &screen;
  form.PrintBitmapLib = &print;
  TLogic1 one(&form);
  TLogic2 two(&form);
  TLogic many(&form);
  TLogChange change(&form);
  TAnaSwitch relay(&form);
  TAnaSwitch2 changeover(&form);
  struct TCase {
    model::TBlock* Block;
    std::function<void()> Set;
    const char* Name;
  };
  const TCase cases[] = {
      {&one, [&] { one.Mode = 0; }, "INVERTER_BITMAP"},
      {&one, [&] { one.Mode = 1; }, "HIGH_BITMAP"},
      {&one, [&] { one.Mode = 2; }, "LOW_BITMAP"},
      {&two, [&] { two.Mode = 4; }, "EQUIVALENCE_BITMAP"},
      {&two, [&] { two.Mode = 5; }, "ANTIVALENCE_BITMAP"},
      {&many, [&] { many.Mode = 3; }, "NOR_BITMAP"},
      {&change, [&] { change.Mode = 1; }, "LOGCHANGELH_BITMAP"},
      {&change, [&] { change.Mode = 2; }, "LOGCHANGEHL_BITMAP"},
      {&relay, [&] { relay.SwitchOnHigh = false; }, "ANASWITCHLOW_BITMAP"},
      {&changeover, [&] { changeover.SwitchOnHigh = true; }, "ANASWITCH2HIGH_BITMAP"},
  };
  for (const TCase& c : cases) {
    c.Set();
    EXPECT_EQ(c.Block->GetSymbolBitmap().Width(), 4);
    EXPECT_EQ(screen.Last, c.Name);
    c.Block->GetPrintSymbolBitmap();
    EXPECT_EQ(print.Last, c.Name);
  }
}

}  // namespace
