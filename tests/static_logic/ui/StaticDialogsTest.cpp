// Every parameter dialog of the static blocks, opened offscreen on a block: OK takes the edited
// values; a refused value shows exactly its message and keeps the dialog open, with the block
// holding what that dialog takes before its check (the name, in some dialogs the typed values),
// and Cancel afterwards undoes nothing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/UserCurve.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/FunctionDialogs.h"
#include "blocks/static_logic/ui/KennfeldDialog.h"
#include "blocks/static_logic/ui/StatisticsDialogs.h"
#include "blocks/static_logic/ui/UserCurveDialog.h"
#include "foundation/FormulaCode.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogCases.h"

namespace velix::ui::test {
namespace {

using namespace velix::blocks;

// Returns a factory that builds a fresh, unwired block of type B on the given form, so each run of
// a case starts from the block's own defaults.
template <class B>
std::function<model::TBlock*(TMainForm*)> Maker() {
  return [](TMainForm* f) -> model::TBlock* { return new B(f); };
}

// A block whose input `pin` is wired, so that fewer inputs are refused.
template <class B>
std::function<model::TBlock*(TMainForm*)> WiredMaker(int pin) {
  // The block gets exactly `pin` inputs, with the last one wired to a new source on the form. For
  // example, WiredMaker<TFctn>(4) gives four inputs with input 4 wired, so lowering the count to 2
  // would cut that wire and is refused with text 1105.
  return [pin](TMainForm* f) -> model::TBlock* {
    auto* b = new B(f);
    // The source's output is a constant 0; only the wire matters here, not the value it carries.
    auto* src = new blocks::test::TSignal(f, [](long double) { return 0.0L; });
    // The source goes into the form's BlockList so that the wire points at a block the form holds.
    f->BlockList.Add(src);
    // The count is set to `pin` so the wired input is the highest one; `pin` must fit in uint8_t.
    b->NumInputs = static_cast<uint8_t>(pin);
    // Inputs is indexed here by the pin number itself, from 1 up to NumInputs.
    b->Inputs[pin] = {src, 1};
    return b;
  };
}

// The expected message is looked up only when the case runs, from the formula error code through
// FormulaErrorStringId and LoadResString.
std::function<std::string(model::TBlock&)> FormulaText(int32_t error) {
  return [error](model::TBlock&) { return LoadResString(FormulaErrorStringId(error)); };
}

void PutCell(QTableWidget* grid, int row, int column, const char* text) {
  // QTableWidget::item returns null for a cell that was never filled, so the item is created
  // before its text is set.
  if (!grid->item(row, column)) grid->setItem(row, column, new QTableWidgetItem);
  grid->item(row, column)->setText(QString::fromLatin1(text));
}

// Each entry holds, in order: the case name, the block factory, the dialog opener, the edits
// before a good OK, the checks after it, the edits that must be refused, the expected message and
// the checks on the block after the refusal. A nullptr pair means the case has no refusal step.
const DialogCase kCases[] = {
    {"Limiter", Maker<TLimiter>(), Opener<TLimiterDialog, TLimiter>(),
     [](TParamDialog& d) {
       // Both bounds are valid together: yMin of -2 lies below yMax of 3.
       Put(As<TLimiterDialog>(d).yMinEdit, "-2");
       Put(As<TLimiterDialog>(d).yMaxEdit, "3");
       As<TLimiterDialog>(d).ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       // The typed text is parsed into long double fields, so exact comparison works for these
       // short decimals.
       EXPECT_EQ(As<TLimiter>(b).yMin, -2.0L);
       EXPECT_EQ(As<TLimiter>(b).yMax, 3.0L);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TLimiterDialog>(d).yMinEdit, "5"); }, Text(1109),
     [](model::TBlock& b) {
       // After the refusal the block already holds the refused yMin of 5, because this dialog
       // stores the typed values before it checks them.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TLimiter>(b).yMin, 5.0L);
     }},
    {"PreLoad", Maker<TPreLoad>(), Opener<TPreLoadDialog, TPreLoad>(),
     [](TParamDialog& d) { Put(As<TPreLoadDialog>(d).NegOffsetEdit, "-4"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TPreLoad>(b).NegOffset, -4.0L); }, nullptr, nullptr},
    {"DeadZone", Maker<TDeadZone>(), Opener<TDeadZoneDialog, TDeadZone>(),
     [](TParamDialog& d) { Put(As<TDeadZoneDialog>(d).KInEdit, "0"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TDeadZone>(b).KIn, 0.0L); },
     [](TParamDialog& d) {
       // The two values are refused together with text 1101, and both stay on the block
       // afterwards.
       Put(As<TDeadZoneDialog>(d).xMinEdit, "2");
       Put(As<TDeadZoneDialog>(d).KOutEdit, "3");
     },
     Text(1101),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TDeadZone>(b).xMin, 2.0L);
       EXPECT_EQ(As<TDeadZone>(b).KOut, 3.0L);
     }},
    {"TwoPoint", Maker<TTwoPoint>(), Opener<TTwoPointDialog, TTwoPoint>(),
     [](TParamDialog& d) { Put(As<TTwoPointDialog>(d).yMaxEdit, "7"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TTwoPoint>(b).yMax, 7.0L); },
     [](TParamDialog& d) { Put(As<TTwoPointDialog>(d).yMaxEdit, "-7"); }, Text(1109),
     [](model::TBlock& b) {
       // The refused yMax of -7 is kept, as it is for the Limiter; both refusals show the same
       // text, 1109.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TTwoPoint>(b).yMax, -7.0L);
     }},
    {"ThreePoint", Maker<TThreePoint>(), Opener<TThreePointDialog, TThreePoint>(),
     [](TParamDialog& d) { Put(As<TThreePointDialog>(d).yMidEdit, "0.5"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TThreePoint>(b).yMid, 0.5L); },
     [](TParamDialog& d) { Put(As<TThreePointDialog>(d).xMinEdit, "3"); }, Text(1110),
     [](model::TBlock& b) {
       // Text 1110 is shown for a refused xMin of 3, and xMin keeps that value.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TThreePoint>(b).xMin, 3.0L);
     }},
    {"Hysteresis", Maker<THysteresis>(), Opener<THysteresisDialog, THysteresis>(),
     [](TParamDialog& d) { Put(As<THysteresisDialog>(d).HEdit, "0.2"); },
     [](model::TBlock& b) { EXPECT_EQ(As<THysteresis>(b).H, 0.2L); },
     [](TParamDialog& d) {
       // A yMin of 2 with a hysteresis of 0.7 is refused with text 1108; both typed values stay.
       Put(As<THysteresisDialog>(d).yMinEdit, "2");
       Put(As<THysteresisDialog>(d).HEdit, "0.7");
     },
     Text(1108),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<THysteresis>(b).yMin, 2.0L);
       EXPECT_EQ(As<THysteresis>(b).H, 0.7L);
     }},
    {"HysteresisZeroGain", Maker<THysteresis>(), Opener<THysteresisDialog, THysteresis>(),
     [](TParamDialog& d) { Put(As<THysteresisDialog>(d).KEdit, "1e-10"); },
     [](model::TBlock& b) { EXPECT_EQ(As<THysteresis>(b).K, 1e-10L); },
     [](TParamDialog& d) { Put(As<THysteresisDialog>(d).KEdit, "0"); },
     FieldText(NE_TOO_SMALL)},
    {"TPHyst", Maker<TTPHyst>(), Opener<TTPHystDialog, TTPHyst>(),
     [](TParamDialog& d) { Put(As<TTPHystDialog>(d).y0Edit, "-1"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TTPHyst>(b).y0, -1.0L); },
     [](TParamDialog& d) {
       // y0 and x0 are refused together with text 1110 and both are kept, as in the ThreePoint
       // case.
       Put(As<TTPHystDialog>(d).y0Edit, "0.5");
       Put(As<TTPHystDialog>(d).x0Edit, "3");
     },
     Text(1110),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TTPHyst>(b).y0, 0.5L);
       EXPECT_EQ(As<TTPHyst>(b).x0, 3.0L);
     }},
    {"Fct1", Maker<TFct1>(), Opener<TFct1Dialog, TFct1>(),
     [](TParamDialog& d) {
       // Button ids are one above the stored type: Button(9) gives FunctionType 8, the
       // free-formula type whose text is read from FctEdit.
       As<TFct1Dialog>(d).Button(9)->click();
       // "x*2" uses only x, the one input name known to this block, so it compiles.
       Put(As<TFct1Dialog>(d).FctEdit, "x*2");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TFct1>(b).FunctionType, 8);
       EXPECT_EQ(As<TFct1>(b).Formula, "x*2");
     },
     [](TParamDialog& d) {
       // "z" is not a known name, so the compile fails with UnknownName. The type and the formula
       // are still taken, since they are stored before the compile.
       As<TFct1Dialog>(d).Button(9)->click();
       Put(As<TFct1Dialog>(d).FctEdit, "x+z");
     },
     FormulaText(formula_error::UnknownName),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TFct1>(b).FunctionType, 8);
       EXPECT_EQ(As<TFct1>(b).Formula, "x+z");
     }},
    {"Fct2", Maker<TFct2>(), Opener<TFct2Dialog, TFct2>(),
     [](TParamDialog& d) { As<TFct2Dialog>(d).Button(11)->click(); },
     [](model::TBlock& b) { EXPECT_EQ(As<TFct2>(b).FunctionType, 10); },
     [](TParamDialog& d) {
       // Button(9) gives type 8 here as well. "z*x" fails because z is unknown, yet type 8 and the
       // formula stay on the block.
       As<TFct2Dialog>(d).Button(9)->click();
       Put(As<TFct2Dialog>(d).FctEdit, "z*x");
     },
     FormulaText(formula_error::UnknownName),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<TFct2>(b).FunctionType, 8);
       EXPECT_EQ(As<TFct2>(b).Formula, "z*x");
     }},
    {"FctN", Maker<TFctn>(), Opener<TFctNDialog, TFctn>(),
     [](TParamDialog& d) {
       // The count of 3 makes x1 to x3 known names, so "x1*x3" compiles.
       As<TFctNDialog>(d).UpDown1->SetPosition(3);
       Put(As<TFctNDialog>(d).FctEdit, "x1*x3");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(b.NumInputs, 3);
       EXPECT_EQ(As<TFctn>(b).Formula, "x1*x3");
     },
     [](TParamDialog& d) {
       // With 3 inputs, x4 does not exist, so the compile refuses the formula with UnknownName.
       As<TFctNDialog>(d).UpDown1->SetPosition(3);
       Put(As<TFctNDialog>(d).FctEdit, "x1+x4");
     },
     FormulaText(formula_error::UnknownName),
     [](model::TBlock& b) {
       // The count is applied before the compile that refused the formula.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(b.NumInputs, 3);
       EXPECT_EQ(As<TFctn>(b).Formula, "x1+x4");
     }},
    {"FctNBelowWiredInput", WiredMaker<TFctn>(4), Opener<TFctNDialog, TFctn>(),
     [](TParamDialog& d) { As<TFctNDialog>(d).UpDown1->SetPosition(5); },
     [](model::TBlock& b) { EXPECT_EQ(b.NumInputs, 5); },
     [](TParamDialog& d) {
       // Input 4 is wired, so a count of 2 is refused with text 1105. The formula typed at the
       // same time is still stored.
       As<TFctNDialog>(d).UpDown1->SetPosition(2);
       Put(As<TFctNDialog>(d).FctEdit, "x1*x2");
     },
     Text(1105),
     [](model::TBlock& b) {
       // The formula is taken before the count check; the refused count is not.
       EXPECT_EQ(b.BlockName, "Renamed");
       // The count stays at the wired input's number, 4, and not at the refused 2.
       EXPECT_EQ(b.NumInputs, 4);
       EXPECT_EQ(As<TFctn>(b).Formula, "x1*x2");
     }},
    {"Statistics", Maker<TStatistics>(), Opener<TStatisticsDialog, TStatistics>(),
     [](TParamDialog& d) {
       // The time window is disabled until a mode that uses it is picked: button 10 enables it and
       // selects kMovingRms.
       auto& s = As<TStatisticsDialog>(d);
       EXPECT_FALSE(s.TimeEdit->isEnabled());
       s.Buttons->button(10)->click();
       EXPECT_TRUE(s.TimeEdit->isEnabled());
       Put(s.TimeEdit, "2.5");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TStatistics>(b).Mode, TStatistics::kMovingRms);
       EXPECT_EQ(As<TStatistics>(b).TimeWindow, 2.5L);
     },
     [](TParamDialog& d) {
       // With the mode of button 4 selected, a window of 0 is refused with the field's too-small
       // message.
       As<TStatisticsDialog>(d).Buttons->button(4)->click();
       Put(As<TStatisticsDialog>(d).TimeEdit, "0");
     },
     FieldText(NE_TOO_SMALL)},
    {"ExtrValue", Maker<TExtrValue>(), Opener<TExtrValueDialog, TExtrValue>(),
     [](TParamDialog& d) { As<TExtrValueDialog>(d).RB4->setChecked(true); },
     [](model::TBlock& b) { EXPECT_EQ(As<TExtrValue>(b).Mode, TExtrValue::kMaxAbs); }, nullptr, nullptr},
    {"MaxMin", WiredMaker<TMaxMin>(3), Opener<TMaxMinDialog, TMaxMin>(),
     [](TParamDialog& d) {
       // Input 3 is wired, so raising the count to 6 is accepted; RB2 stores Mode 1.
       As<TMaxMinDialog>(d).UpDown1->SetPosition(6);
       As<TMaxMinDialog>(d).RB2->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(b.NumInputs, 6);
       EXPECT_EQ(As<TMaxMin>(b).Mode, 1);
     },
     [](TParamDialog& d) {
       // A count of 2 would drop the wired input 3, so it is refused with text 1105.
       As<TMaxMinDialog>(d).UpDown1->SetPosition(2);
       As<TMaxMinDialog>(d).RB2->setChecked(true);
     },
     Text(1105), NameOnly([](model::TBlock& b) {
       // Only the name is taken before this check: the count stays 3, and the RB2 choice is not
       // applied, so Mode stays 0.
       EXPECT_EQ(b.NumInputs, 3);
       EXPECT_EQ(As<TMaxMin>(b).Mode, 0);
     })},
    {"Actuator1", Maker<TActuator1>(), Opener<TActuator1Dialog, TActuator1>(),
     [](TParamDialog& d) {
       // vMaxPosEdit is stored in vPos. Unchecking y0CB stores 0 in y0FromInput.
       Put(As<TActuator1Dialog>(d).vMaxPosEdit, "4");
       As<TActuator1Dialog>(d).y0CB->setChecked(false);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<TActuator1>(b).vPos, 4.0L);
       EXPECT_EQ(As<TActuator1>(b).y0FromInput, 0);
     },
     [](TParamDialog& d) { Put(As<TActuator1Dialog>(d).yMinEdit, "2"); }, Text(1108),
     NameOnly([](model::TBlock& b) { EXPECT_EQ(As<TActuator1>(b).yMin, -1.0L); })},
    {"Actuator1WrongSign", Maker<TActuator1>(), Opener<TActuator1Dialog, TActuator1>(),
     [](TParamDialog& d) { Put(As<TActuator1Dialog>(d).vMaxNegEdit, "0"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TActuator1>(b).vNeg, 0.0L); },
     [](TParamDialog& d) { Put(As<TActuator1Dialog>(d).vMaxNegEdit, "1"); }, FieldText(NE_TOO_LARGE)},
    {"Actuator2", Maker<TActuator2>(), Opener<TActuator2Dialog, TActuator2>(),
     [](TParamDialog& d) { Put(As<TActuator2Dialog>(d).DeadZoneEdit, "0.1"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TActuator2>(b).DeadZone, 0.1L); },
     [](TParamDialog& d) { Put(As<TActuator2Dialog>(d).yMaxEdit, "-2"); }, Text(1108),
     NameOnly([](model::TBlock& b) { EXPECT_EQ(As<TActuator2>(b).yMax, 1.0L); })},
    {"UserCurve", Maker<TUserCurve>(), Opener<TUserCurveDialog, TUserCurve>(),
     [](TParamDialog& d) {
       // The edits are indexed from 0 and the block's arrays from 1: xEdits[2] and yEdits[2] fill
       // point 3, XValues[3] and YValues[3].
       auto& u = As<TUserCurveDialog>(d);
       u.UpDown1->SetPosition(3);
       Put(u.xEdits[2], "2");
       Put(u.yEdits[2], "5");
       // Clicking RB4 stores OutputKind 0.
       u.RB4->click();
     },
     [](model::TBlock& b) {
       auto& c = As<TUserCurve>(b);
       EXPECT_EQ(c.PointCount, 3);
       EXPECT_EQ(c.XValues[3], 2.0L);
       EXPECT_EQ(c.YValues[3], 5.0L);
       EXPECT_EQ(c.OutputKind, 0);
     },
     [](TParamDialog& d) { As<TUserCurveDialog>(d).UpDown1->SetPosition(4); }, Text(1111),
     NameOnly([](model::TBlock& b) { EXPECT_EQ(As<TUserCurve>(b).PointCount, 2); })},
    {"Kennfeld", Maker<TKennfeld>(), Opener<TKennfeldDialog, TKennfeld>(),
     [](TParamDialog& d) {
       // Grid row i, column j maps to Z(i, j): cell (1, 1) gives Z(1, 1) = 1.5 and cell (3, 2)
       // gives Z(3, 2) = 8. nx follows UpDown1.
       auto& k = As<TKennfeldDialog>(d);
       k.UpDown1->SetPosition(3);
       PutCell(k.StringGrid, 1, 1, "1.5");
       PutCell(k.StringGrid, 3, 1, "7");
       PutCell(k.StringGrid, 3, 2, "8");
       Put(k.xMaxEdit, "4");
       // Unchecking InterpolCB stores interpolate as 0.
       k.InterpolCB->setChecked(false);
     },
     [](model::TBlock& b) {
       auto& m = As<TKennfeld>(b);
       EXPECT_EQ(m.nx, 3);
       EXPECT_EQ(m.Z(1, 1), 1.5L);
       EXPECT_EQ(m.Z(3, 2), 8.0L);
       EXPECT_EQ(m.xMax, 4.0L);
       EXPECT_EQ(m.interpolate, 0);
     },
     [](TParamDialog& d) {
       // A cell that does not parse as a number is refused with text 1616, and Z(2, 1) keeps its
       // earlier 0.
       PutCell(As<TKennfeldDialog>(d).StringGrid, 2, 1, "abc");
     },
     Text(1616), NameOnly([](model::TBlock& b) { EXPECT_EQ(As<TKennfeld>(b).Z(2, 1), 0.0L); })},
    {"KennfeldEmptyRange", Maker<TKennfeld>(), Opener<TKennfeldDialog, TKennfeld>(),
     [](TParamDialog& d) { Put(As<TKennfeldDialog>(d).yMinEdit, "-5"); },
     [](model::TBlock& b) { EXPECT_EQ(As<TKennfeld>(b).yMin, -5.0L); },
     [](TParamDialog& d) { Put(As<TKennfeldDialog>(d).xMaxEdit, "-1"); }, Text(1109),
     NameOnly([](model::TBlock& b) { EXPECT_EQ(As<TKennfeld>(b).xMax, 1.0L); })},
};

// Runs the shared DialogTable test once for each entry of kCases, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(StaticBlocks, DialogTable, ::testing::ValuesIn(kCases), CaseName);

// The formula edit takes 255 characters; the block keeps all of them, however many bytes the
// characters outside ASCII take in memory (the formula is stored whatever the type).
class FormulaTextTest : public DialogTest {};

// 300 characters of U+00E4 are typed, and the edit keeps the first 255. In UTF-8 each takes two
// bytes, so the expected formula is 510 bytes long.
TEST_F(FormulaTextTest, OkKeeps255CharactersOutsideAscii) {
  QString typed;
  for (int k = 0; k < 300; ++k) typed += QChar(0xE4);  // "ä"; the edit keeps 255 of them
  std::string kept;
  // "\xC3\xA4" is the two-byte UTF-8 form of U+00E4.
  for (int k = 0; k < 255; ++k) kept += "\xC3\xA4";
  TFct1 fct1(&form_);
  TFct2 fct2(&form_);
  TFctn fctn(&form_);
  // Each case holds a reference to its block's Formula, so the check reads the value the dialog
  // stored during run.
  const struct {
    const char* name;
    std::function<void()> run;
    const std::string& formula;
  } cases[] = {
      {"FKT1", [&] { TFct1Dialog d(nullptr, fct1); d.Button(1)->click(); d.FctEdit->setText(typed); d.OKBtn->click(); },
       fct1.Formula},
      {"FKT2", [&] { TFct2Dialog d(nullptr, fct2); d.Button(1)->click(); d.FctEdit->setText(typed); d.OKBtn->click(); },
       fct2.Formula},
      // The formula does not compile; it is taken before the check all the same.
      {"FKTN", [&] { TFctNDialog d(nullptr, fctn); d.FctEdit->setText(typed); d.OKBtn->click(); }, fctn.Formula},
  };
  for (const auto& c : cases) {
    c.run();
    // The lengths are compared first, so a cut-off formula shows up as a byte count rather than a
    // long string diff.
    EXPECT_EQ(c.formula.size(), kept.size()) << c.name;
    EXPECT_TRUE(c.formula == kept) << c.name;
  }
}

}  // namespace
}  // namespace velix::ui::test
