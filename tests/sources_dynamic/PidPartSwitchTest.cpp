// The parts of the PID controllers switched while a run is on: a part switched off adds nothing
// from then on, and a P or D part switched on gives the controller direct feed-through, which
// the run's evaluation order has to take in (or refuse where the controller breaks a loop).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RunFixture.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// The three controllers behind one face: the input that takes the error (the industrial one
// takes x, so the error is -x with w unconnected) and the part switches.
struct TController {
  model::TBlock* Block;
  int ErrorInput;
  long double ErrorSign;
  bool &POn, &IOn, &DOn;
  long double &KR, &TN, &YP, &YI;
};

TController Make(TMainForm& form, const std::string& type) {
  if (type == "INDUPID") {
    auto* b = Add(form, new TInduPID(&form));
    return {b, 2, -1, b->POn, b->IOn, b->DOn, b->KR, b->TN, b->YP, b->YI};
  }
  TPID* b = type == "PID" ? Add(form, new TPID(&form)) : Add(form, new TAdaPID(&form));
  return {b, 1, 1, b->POn, b->IOn, b->DOn, b->KR, b->TN, b->YP, b->YI};
}

const char* const kTypes[] = {"PID", "ADAPID", "INDUPID"};

}  // namespace

TEST(PIDControllers, PartSwitchedOffDuringARunLeavesTheOutput) {
  for (const char* type : kTypes) {
    SCOPED_TRACE(type);
    TMainForm form;
    SetRun(form, 0.1L, 10, 0);
    auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    TController c = Make(form, type);
    c.KR = 2;
    c.DOn = false;
    Wire(form, src, 1, c.Block, c.ErrorInput);
    InitAll(form);
    for (int k = 1; k <= 3; ++k) StepAll(form, k);
    EXPECT_EQ(c.YP, 2 * c.ErrorSign);
    c.POn = false;
    for (int k = 4; k <= 5; ++k) StepAll(form, k);
    EXPECT_EQ(c.YP, 0) << "no P part once it is off";
    EXPECT_EQ(c.Block->Outputs[1], c.YI) << "the output is the integral part alone";
  }
}

// A controller with only its integral part closes the loop controller -> gain -> controller
// with a delay. P or D switched on in the run would make the loop direct: refused with a beep,
// the part stays off and the run goes on to its end. After the run the switch is taken.
TEST(PIDControllers, PorDSwitchedOnWhereTheControllerBreaksALoopIsRefused) {
  for (const char* type : kTypes) {
    for (const bool d : {false, true}) {
      SCOPED_TRACE(std::string(type) + (d ? " D" : " P"));
      TMainForm form;
      TScriptedUiServices ui;
      form.Ui = &ui;
      SetRun(form, 0.1L, 10, 0);
      TController c = Make(form, type);
      c.POn = c.DOn = false;
      auto* gain = Add(form, new TP(&form));
      gain->KR = -0.5L;
      Wire(form, c.Block, 1, gain, 1);
      Wire(form, gain, 1, c.Block, c.ErrorInput);
      int refused = 0;
      Add(form, new TAtTime(&form, 0.5L, [&] {
        if (!SwitchPidParts(*c.Block, c.POn, c.IOn, c.DOn, !d, true, d)) ++refused;
      }));
      ASSERT_TRUE(RunSystem(form, ui));
      EXPECT_EQ(refused, 1);
      EXPECT_EQ(ui.Beeps(), 1);
      EXPECT_FALSE(c.POn);
      EXPECT_FALSE(c.DOn);
      EXPECT_TRUE(c.IOn);
      // Between runs the switch is taken: the next run orders the blocks and refuses the loop.
      EXPECT_TRUE(SwitchPidParts(*c.Block, c.POn, c.IOn, c.DOn, !d, false, d));
      EXPECT_EQ(c.POn, !d);
      EXPECT_EQ(c.DOn, d);
      EXPECT_FALSE(c.IOn);
      EXPECT_EQ(ui.Beeps(), 1);
    }
  }
}

// Without a loop the switch is taken, and from the next step the controller follows the block it
// now reads within the step: the order of a run started with P on. Here the controller comes
// before its source in the list, so the order built at the run's start steps it first.
TEST(PIDControllers, PSwitchedOnDuringARunReadsTheErrorOfTheSameStep) {
  for (const char* type : kTypes) {
    SCOPED_TRACE(type);
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    SetRun(form, 0.1L, 10, 0);
    TController c = Make(form, type);
    c.KR = 2;
    c.TN = 1e30L;  // an integral part too small to see
    c.POn = c.DOn = false;
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t; }));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, src, 1, c.Block, c.ErrorInput);
    Wire(form, c.Block, 1, probe, 1);
    bool taken = false;
    Add(form, new TAtTime(&form, 0.45L, [&] { taken = SwitchPidParts(*c.Block, c.POn, c.IOn, c.DOn, true, true, false); }));
    ASSERT_TRUE(RunSystem(form, ui));
    EXPECT_TRUE(taken);
    EXPECT_EQ(ui.Beeps(), 0);
    for (int k = 6; k <= 10; ++k) EXPECT_NEAR((*probe)[1][k], c.ErrorSign * 2 * k * 0.1L, 1e-12L) << k;
  }
}
