// Every dialog of the logic and switching blocks, opened offscreen on a block, through the case
// table of the block dialogs: OK takes the edits, a refusal shows exactly its message and keeps
// the dialog open, and Cancel afterwards leaves the record byte for byte. Then the logic-level
// dialog and the registration of all dialogs.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"
#include "blocks/static_logic/ui/ComparatorDialogs.h"
#include "blocks/static_logic/ui/EdgeBlockDialogs.h"
#include "blocks/static_logic/ui/FlipFlopDialogs.h"
#include "blocks/static_logic/ui/LevelDialog.h"
#include "blocks/static_logic/ui/LogicDialogRegistry.h"
#include "blocks/static_logic/ui/LogicGateDialogs.h"
#include "blocks/static_logic/ui/SwitchDialogs.h"
#include "blocks/static_logic/ui/TimerDialogs.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogCases.h"
#include "tests/sources_dynamic/ui/DialogTableTests.h"

namespace velix::ui::test {
namespace {

using namespace velix::blocks;

// Returns a factory that builds a fresh B on the given form for one table case.
template <class B>
std::function<model::TBlock*(TMainForm*)> Make() {
  return [](TMainForm* f) -> model::TBlock* { return new B(f); };
}

// A block with `inputs` pins of which pin `wired` has a source (owned by the form).
template <class B>
std::function<model::TBlock*(TMainForm*)> MakeWired(int inputs, int wired) {
  // The block gets `inputs` pins and its size is recomputed for them. A TLogic1 on the form's
  // block list drives pin `wired` from its output 1.
  return [inputs, wired](TMainForm* f) -> model::TBlock* {
    auto* b = new B(f);
    b->NumInputs = static_cast<uint8_t>(inputs);
    b->UpdateSize();
    auto* source = new TLogic1(f);
    f->BlockList.Add(source);
    b->Inputs[wired] = {source, 1};
    return b;
  };
}

// Checking one button in a group unchecks its siblings, so one call picks the mode.
void Check(QRadioButton* b) { b->setChecked(true); }

// Each case gives the block's name, a factory, an opener, edits that OK must take and their check,
// then optionally edits that must be refused, the exact message, and a check that Cancel kept the
// record.
const DialogCase kCases[] = {
    {"LOGIK1", Make<TLogic1>(), Opener<TLogic1Dialog, TLogic1>(), [](TParamDialog& d) { Check(As<TLogic1Dialog>(d).RB3); },
     [](model::TBlock& b) { EXPECT_EQ(As<TLogic1>(b).Mode, TLogic1::kFalse); }, nullptr, nullptr},
    {"LOGIK2", Make<TLogic2>(), Opener<TLogic2Dialog, TLogic2>(),
     [](TParamDialog& d) { Check(As<TLogic2Dialog>(d).Buttons[5]); },
     [](model::TBlock& b) { EXPECT_EQ(As<TLogic2>(b).Mode, TLogic2::kAntivalence); }, nullptr, nullptr},
    {"LOGIK 5 to 4 inputs", MakeWired<TLogic>(5, 4), Opener<TLogicDialog, TLogic>(),
     [](TParamDialog& d) {
       // The wired pin is 4, so four inputs keep it and are accepted.
       As<TLogicDialog>(d).UpDown1->SetPosition(4);
       Check(As<TLogicDialog>(d).Buttons[3]);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(b.NumInputs, 4);
       // The face height follows the pin count as 18 per pin plus 13, so four pins give 85.
       EXPECT_EQ(b.BaseHeight, 18 * 4 + 13) << "the face shrinks";
       EXPECT_EQ(As<TLogic>(b).Mode, TLogic::kNor);
     },
     [](TParamDialog& d) {
       // Three inputs would drop the wired pin 4, so the dialog refuses with message 1105.
       As<TLogicDialog>(d).UpDown1->SetPosition(3);
       Check(As<TLogicDialog>(d).Buttons[1]);
     },
     Text(1105), NameOnly([](model::TBlock& b) {
       // After the refusal and Cancel, the block still has its five pins and the mode it was made
       // with.
       EXPECT_EQ(b.NumInputs, 5);
       EXPECT_EQ(As<TLogic>(b).Mode, TLogic::kAnd);
     })},
    {"RSFLIPFLOP", Make<TRSFlipFlop>(), Opener<TRSFlipFlopDialog, TRSFlipFlop>(),
     [](TParamDialog& d) {
       auto& p = As<TRSFlipFlopDialog>(d);
       Check(p.RB2);
       Check(p.RB4);
       Check(p.RadioButton3);
       p.CB->setChecked(false);
     },
     [](model::TBlock& b) {
       auto& p = As<TRSFlipFlop>(b);
       EXPECT_EQ(p.InitialLevel, 1);
       EXPECT_EQ(p.Triggering, 1);
       EXPECT_EQ(p.BothActiveRule, TRSFlipFlop::kResetDominates);
       EXPECT_FALSE(p.RunTimeEmulation);
     },
     nullptr, nullptr},
    {"DFLIPFLOP", Make<TDFlipFlop>(), Opener<TDFlipFlopDialog, TDFlipFlop>(),
     [](TParamDialog& d) { Check(As<TDFlipFlopDialog>(d).RB2); },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TDFlipFlop>(b).InitialLevel, 1);
       EXPECT_TRUE(As<TDFlipFlop>(b).RunTimeEmulation);
     },
     nullptr, nullptr},
    {"JKFLIPFLOP", Make<TJKFlipFlop>(), Opener<TJKFlipFlopDialog, TJKFlipFlop>(),
     [](TParamDialog& d) { As<TJKFlipFlopDialog>(d).CB->setChecked(true); },
     [](model::TBlock& b) { EXPECT_TRUE(As<TJKFlipFlop>(b).RunTimeEmulation); }, nullptr, nullptr},
    {"NULLDURCHGANG", Make<TZeroDetect>(), Opener<TZeroDetectDialog, TZeroDetect>(),
     [](TParamDialog& d) { Check(As<TZeroDetectDialog>(d).RB1); },
     [](model::TBlock& b) { EXPECT_EQ(As<TZeroDetect>(b).Mode, TZeroDetect::kPosToNeg); }, nullptr, nullptr},
    {"LOGCHANGE", Make<TLogChange>(), Opener<TLogChangeDialog, TLogChange>(),
     [](TParamDialog& d) {
       Check(As<TLogChangeDialog>(d).RB3);
       Check(As<TLogChangeDialog>(d).RB5);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TLogChange>(b).Mode, TLogChange::kFalling);
       EXPECT_TRUE(As<TLogChange>(b).InitialLevel);
     },
     nullptr, nullptr},
    {"MONOFLOP", Make<TMonoFlop>(), Opener<TMonoFlopDialog, TMonoFlop>(),
     [](TParamDialog& d) { Put(As<TMonoFlopDialog>(d).TEdit, "0.3"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TMonoFlop>(b).T, 0.3L); },
     [](TParamDialog& d) { Put(As<TMonoFlopDialog>(d).TEdit, "2e20"); }, FieldText(NE_TOO_LARGE)},
    {"ZAEHLER", Make<TCounter>(), Opener<TCounterDialog, TCounter>(),
     [](TParamDialog& d) {
       Check(As<TCounterDialog>(d).RB3);
       Put(As<TCounterDialog>(d).InitialValueEdit, "-12");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TCounter>(b).Direction, TCounter::kByInput);
       EXPECT_EQ(As<TCounter>(b).InitialValue, -12);
     },
     nullptr, nullptr},
    {"VERGLEICHER", Make<TComparator>(), Opener<TComparatorDialog, TComparator>(),
     [](TParamDialog& d) { Check(As<TComparatorDialog>(d).Buttons[2]); },
     [](model::TBlock& b) { EXPECT_EQ(As<TComparator>(b).Mode, TComparator::kEqual); }, nullptr, nullptr},
    {"KOMPARATOR", Make<TDiscriminator>(), Opener<TDiscriminatorDialog, TDiscriminator>(),
     [](TParamDialog& d) {
       auto& p = As<TDiscriminatorDialog>(d);
       Check(p.RB2);
       Put(p.xMinEdit, "1");
       // xMin equal to xMax passes the edge check.
       Put(p.xMaxEdit, "1");  // equal edges are accepted
       Put(p.TMinEdit, "0.5");
     },
     [](model::TBlock& b) {
       auto& p = As<TDiscriminator>(b);
       EXPECT_EQ(p.Mode, TDiscriminator::kOutside);
       EXPECT_EQ(p.xMin, 1.0L);
       EXPECT_EQ(p.xMax, 1.0L);
       EXPECT_EQ(p.TMin, 0.5L);
     },
     [](TParamDialog& d) {
       Check(As<TDiscriminatorDialog>(d).RB2);
       // xMin 2 above xMax 1 is refused with message 1101.
       Put(As<TDiscriminatorDialog>(d).xMinEdit, "2");
       Put(As<TDiscriminatorDialog>(d).xMaxEdit, "1");
     },
     Text(1101), NameOnly([](model::TBlock& b) {
       EXPECT_EQ(As<TDiscriminator>(b).Mode, TDiscriminator::kInside);
       EXPECT_EQ(As<TDiscriminator>(b).xMin, 0.0L);
     })},
    {"ONDELAY", Make<TOnDelay>(), Opener<TOnDelayDialog, TOnDelay>(),
     [](TParamDialog& d) {
       Put(As<TOnDelayDialog>(d).RealEdit1, "2.5");
       As<TOnDelayDialog>(d).ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TOnDelay>(b).T1, 2.5L);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TOnDelayDialog>(d).RealEdit1, "-1"); }, FieldText(NE_TOO_SMALL)},
    {"OFFDELAY", Make<TOffDelay>(), Opener<TOffDelayDialog, TOffDelay>(),
     [](TParamDialog& d) { Put(As<TOffDelayDialog>(d).RealEdit1, "0"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TOffDelay>(b).T1, 0.0L); }, nullptr, nullptr},
    {"ONOFFDELAY", Make<TOnOffDelay>(), Opener<TOnOffDelayDialog, TOnOffDelay>(),
     [](TParamDialog& d) {
       auto& p = As<TOnOffDelayDialog>(d);
       Put(p.RealEdit1, "0.5");
       Put(p.RealEdit2, "3");
       p.CheckBox1->setChecked(true);
       p.ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& p = As<TOnOffDelay>(b);
       EXPECT_EQ(p.T1, 0.5L);
       EXPECT_EQ(p.T2, 3.0L);
       EXPECT_TRUE(p.RetriggerMode);
       EXPECT_FALSE(p.TriggerMode);
       EXPECT_TRUE(p.Exported);
     },
     nullptr, nullptr},
    {"PWM", Make<TPWM>(), Opener<TPWMDialog, TPWM>(),
     [](TParamDialog& d) {
       Put(As<TPWMDialog>(d).T0Edit, "0.02");
       Put(As<TPWMDialog>(d).x0Edit, "10");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TPWM>(b).T0, 0.02L);
       EXPECT_EQ(As<TPWM>(b).x0, 10.0L);
     },
     [](TParamDialog& d) { Put(As<TPWMDialog>(d).x0Edit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"ANASWITCH", Make<TAnaSwitch>(), Opener<TAnaSwitchDialog, TAnaSwitch>(),
     [](TParamDialog& d) { Check(As<TAnaSwitchDialog>(d).RB2); },
     [](model::TBlock& b) { EXPECT_FALSE(As<TAnaSwitch>(b).SwitchOnHigh); }, nullptr, nullptr},
    {"ANASWITCH2", Make<TAnaSwitch2>(), Opener<TAnaSwitch2Dialog, TAnaSwitch2>(),
     [](TParamDialog& d) { Check(As<TAnaSwitch2Dialog>(d).RB2); },
     [](model::TBlock& b) { EXPECT_FALSE(As<TAnaSwitch2>(b).SwitchOnHigh); }, nullptr, nullptr},
    {"MULTISWITCH 8 to 5 data inputs", MakeWired<TMultiSwitch>(9, 6), Opener<TMultiSwitchDialog, TMultiSwitch>(),
     [](TParamDialog& d) { As<TMultiSwitchDialog>(d).UpDown1->SetPosition(5); },
     [](model::TBlock& b) {
       // Nine pins with pin 6 wired: five data inputs need six pins, so the wired pin stays and
       // the face becomes 18 * 6 + 13 = 121.
       EXPECT_EQ(As<TMultiSwitch>(b).DataInputs(), 5);
       EXPECT_EQ(b.BaseHeight, 18 * 6 + 13) << "the face shrinks";
     },
     [](TParamDialog& d) { As<TMultiSwitchDialog>(d).UpDown1->SetPosition(3); }, Text(1105),
     NameOnly([](model::TBlock& b) { EXPECT_EQ(b.NumInputs, 9); })},
    {"AH", Make<TSampleHold>(), Opener<TSampleHoldDialog, TSampleHold>(),
     [](TParamDialog& d) { Put(As<TSampleHoldDialog>(d).TEdit, "0.25"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TSampleHold>(b).T, 0.25L); },
     [](TParamDialog& d) { Put(As<TSampleHoldDialog>(d).TEdit, "x"); }, FieldText(NE_BAD_FORMAT)},
    {"EXTERNAH", Make<TTrigSampleHold>(), Opener<TTrigSampleHoldDialog, TTrigSampleHold>(), [](TParamDialog&) {},
     [](model::TBlock&) {}, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(LogicBlocks, DialogTable, ::testing::ValuesIn(kCases), CaseName);

// The dialogs select the buttons of the block's values; a mode outside the table selects none.
TEST_F(DialogTest, DialogsShowTheBlocksValues) {
  TLogic2 gate(&form_);
  gate.Mode = TLogic2::kNor;
  TLogic2Dialog d2(nullptr, gate);
  EXPECT_TRUE(d2.Buttons[3]->isChecked());
  // Mode 9 matches no button, so none is checked and OK leaves the 9 in place.
  gate.Mode = 9;
  TLogic2Dialog none(nullptr, gate);
  for (QRadioButton* b : none.Buttons) EXPECT_FALSE(b->isChecked());
  none.OKBtn->click();
  EXPECT_EQ(gate.Mode, 9) << "nothing selected, nothing taken";
  TCounter counter(&form_);
  // Direction 7 shows RB3, the button that the ZAEHLER case maps to kByInput.
  counter.Direction = 7;
  TCounterDialog dc(nullptr, counter);
  EXPECT_TRUE(dc.RB3->isChecked());
  TMultiSwitch multi(&form_);
  TMultiSwitchDialog dm(nullptr, multi);
  // A new multi-switch shows two data inputs.
  EXPECT_EQ(dm.UpDown1->Position(), 2);
  EXPECT_EQ(dm.windowTitle(), QStringLiteral("Mehrfachschalter"));
}

// The edge detector's initial level: only the byte 1 shows HIGH; an untouched OK keeps any
// other stored byte, a choice replaces it.
TEST_F(DialogTest, EdgeDetectorDialogShowsHighOnlyForTheByteOne) {
  for (const uint8_t level : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{255}}) {
    SCOPED_TRACE(static_cast<int>(level));
    TLogChange change(&form_);
    change.InitialLevel = level;
    TLogChangeDialog untouched(nullptr, change);
    EXPECT_EQ(untouched.RB5->isChecked(), level == 1);
    EXPECT_EQ(untouched.RB4->isChecked(), level != 1);
    untouched.OKBtn->click();
    EXPECT_EQ(change.InitialLevel, level);
    TLogChangeDialog chosen(nullptr, change);
    // Picking the button opposite to what is shown writes a plain 0 or 1.
    Check(level == 1 ? chosen.RB4 : chosen.RB5);
    chosen.OKBtn->click();
    EXPECT_EQ(change.InitialLevel, level == 1 ? 0 : 1);
  }
}

// The flip-flops show HIGH only for the byte 1 as well; a stored byte 2..255 (the run takes it as
// High) comes back from an untouched OK as it came, and a level chosen writes 0 or 1.
TEST_F(DialogTest, FlipFlopDialogsKeepAStoredInitialLevelByteUntilALevelIsChosen) {
  for (const uint8_t level : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{255}}) {
    SCOPED_TRACE(static_cast<int>(level));
    TDFlipFlop flipFlop(&form_);
    flipFlop.InitialLevel = level;
    TDFlipFlopDialog untouched(nullptr, flipFlop);
    EXPECT_EQ(untouched.RB2->isChecked(), level == 1);
    untouched.OKBtn->click();
    EXPECT_EQ(flipFlop.InitialLevel, level);
    TDFlipFlopDialog chosen(nullptr, flipFlop);
    // Choosing the other level writes 0 or 1 in place of the stored byte.
    Check(level == 1 ? chosen.RB1 : chosen.RB2);
    chosen.OKBtn->click();
    EXPECT_EQ(flipFlop.InitialLevel, level == 1 ? 0 : 1);
  }
}

TEST_F(DialogTest, EveryLogicBlockHasItsDialogRegistered) {
  // Registering with nullptr must make a dialog known for each listed type id. Unregistering
  // removes them, which type id 356 shows.
  RegisterLogicDialogs(nullptr);
  for (int32_t id : {354, 355, 396, 356, 357, 358, 363, 404, 359, 360, 362, 361, 413, 414, 415, 423, 352, 353,
                     405, 350, 351})
    EXPECT_TRUE(blocks::HasParameterDialog(id)) << id;
  UnregisterLogicDialogs();
  EXPECT_FALSE(blocks::HasParameterDialog(356));
}

class LevelDialogTest : public DialogTest {};

TEST_F(LevelDialogTest, LevelsOutOfOrderAreRefusedAndCancelChangesNothing) {
  // The form starts with Low 0, High 5 and a threshold of 2.5, which the checks below depend on.
  TVeLevelDialog d(nullptr, form_);
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Logische Pegel"));
  EXPECT_EQ(d.HighEdit->text(), QStringLiteral("5"));
  // Low 1 above High 0 is refused with message 1137 under caption 1100. The dialog stays open and
  // the form is unchanged.
  Put(d.LowEdit, "1");
  Put(d.HighEdit, "0");
  d.Button1->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, LoadResString(1137));
  EXPECT_EQ(ui_.Boxes()[0].Caption, LoadResString(1100));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(form_.LogicLow, 0);
  EXPECT_EQ(form_.LogicHigh, 5);
  // The threshold must lie between the levels.
  Put(d.HighEdit, "5");
  // A threshold of 6 lies above High 5, so it is refused too.
  Put(d.SwitchEdit, "6");
  d.Button1->click();
  EXPECT_EQ(ui_.Boxes().size(), 2u);
  // Button2 cancels: the result is Rejected, the threshold stays 2.5, and the system is not marked
  // modified.
  d.Button2->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(form_.LogicThreshold, 2.5L);
  EXPECT_FALSE(form_.Modified);
}

TEST_F(LevelDialogTest, EqualLevelsAreTakenAndMarkTheSystemModified) {
  TVeLevelDialog d(nullptr, form_);
  d.show();
  // Equal low, high and threshold values are accepted and written to the form.
  Put(d.LowEdit, "3");
  Put(d.HighEdit, "3");
  Put(d.SwitchEdit, "3");
  d.Button1->click();
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(form_.LogicLow, 3);
  EXPECT_EQ(form_.LogicHigh, 3);
  EXPECT_EQ(form_.LogicThreshold, 3);
  EXPECT_TRUE(form_.Modified);
  // OK without a change leaves the system as it was.
  form_.Modified = false;
  TVeLevelDialog again(nullptr, form_);
  again.show();
  again.Button1->click();
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_FALSE(form_.Modified);
}

}  // namespace
}  // namespace velix::ui::test
