// The table of the remaining dialogs of the dynamic and source blocks, run by the tests of
// DialogTableTest.cpp: OK, a refused value with its message, Cancel.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>
#include <tuple>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/sources_dynamic/ui/Allpass1Dialog.h"
#include "blocks/sources_dynamic/ui/Allpass2Dialog.h"
#include "blocks/sources_dynamic/ui/ClockDialog.h"
#include "blocks/sources_dynamic/ui/ConstDialog.h"
#include "blocks/sources_dynamic/ui/DDialog.h"
#include "blocks/sources_dynamic/ui/DT1Dialog.h"
#include "blocks/sources_dynamic/ui/DeadTimeDialog.h"
#include "blocks/sources_dynamic/ui/DglSysDialog.h"
#include "blocks/sources_dynamic/ui/DrivingCurveDialog.h"
#include "blocks/sources_dynamic/ui/FileInputDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/IntDialog.h"
#include "blocks/sources_dynamic/ui/JunctionDialog.h"
#include "blocks/sources_dynamic/ui/LeadLagDialog.h"
#include "blocks/sources_dynamic/ui/NamedLinkDialog.h"
#include "blocks/sources_dynamic/ui/PDialog.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "blocks/sources_dynamic/ui/SimTimeDialog.h"
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"
#include "blocks/sources_dynamic/ui/VCODialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"
#include "model/Connection.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogCases.h"

namespace velix::ui::test {
namespace {

// A data file the file input can open, in a folder of its own for the whole test program.
std::string DataFile() {
  // Runs once per test program: it makes the folder, writes the file and keeps the path without
  // its extension. The FileInput case types that path with ".txt" and expects the block to hold it
  // with ".SIM", so the dialog sets the extension itself.
  static const std::string path = [] {
    const QString dir = QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/dialog_test_data");
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/messung.SIM"));
    f.open(QIODevice::WriteOnly);
    // Two rows of two numbers, each ending in CR LF.
    f.write("0 0\r\n1 10\r\n");
    return (dir + QStringLiteral("/messung")).toStdString();
  }();
  return path;
}

// Input `pin` of the block is wired (to the block itself; only the wiring is looked at).
template <class B>
B* Wired(B* block, int pin) {
  // Connects the input to the block's own output 1. It returns the block so that a case's Make
  // lambda can wire it and hand it on in one expression.
  block->Inputs[pin] = {block, 1};
  return block;
}

// Each entry gives, in order: the name, how to make the block and open its dialog, the edit for OK
// with its expected result, and the refused edit with its message text. Entries with nullptr,
// nullptr have no check, so the refusal test skips them. An eighth field replaces the usual
// "record unchanged" check with what the block must hold after a refusal.
const DialogCase kMoreCases[] = {
    {"DT1", [](TMainForm* f) -> model::TBlock* { return new blocks::TDT1(f); }, Opener<TDT1Dialog, blocks::TDT1>(),
     [](TParamDialog& d) {
       // TD and T1 are typed as text. The refusal entry shows that TD = 0 is too small.
       Put(As<TDT1Dialog>(d).TDEdit, "2");
       Put(As<TDT1Dialog>(d).T1Edit, "0.5");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TDT1>(b).TD, 2.0L);
       EXPECT_EQ(As<blocks::TDT1>(b).T1, 0.5L);
     },
     [](TParamDialog& d) { Put(As<TDT1Dialog>(d).TDEdit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"LeadLag", [](TMainForm* f) -> model::TBlock* { return new blocks::TLeadLag(f); },
     Opener<TLeadLagDialog, blocks::TLeadLag>(),
     [](TParamDialog& d) {
       auto& p = As<TLeadLagDialog>(d);
       Put(p.KEdit, "2");
       // T1 = 0 is accepted here, while T2 = 0 is refused in the refusal entry below, so only T2
       // must be above zero.
       Put(p.T1Edit, "0");
       Put(p.T2Edit, "3");
       // A negative initial value passes. It goes to the block's X10.
       Put(p.x10Edit, "-1");
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TLeadLag>(b);
       EXPECT_EQ(p.K, 2.0L);
       EXPECT_EQ(p.T1, 0.0L);
       EXPECT_EQ(p.T2, 3.0L);
       EXPECT_EQ(p.X10, -1.0L);
     },
     [](TParamDialog& d) { Put(As<TLeadLagDialog>(d).T2Edit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"Allpass1", [](TMainForm* f) -> model::TBlock* { return new blocks::TAllpass1(f); },
     Opener<TAllpass1Dialog, blocks::TAllpass1>(),
     [](TParamDialog& d) {
       Put(As<TAllpass1Dialog>(d).KaEdit, "0.5");
       Put(As<TAllpass1Dialog>(d).RealEdit2, "4");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TAllpass1>(b).Ka, 0.5L);
       // RealEdit2 feeds element 2 of X0, which is read through model::At.
       EXPECT_EQ(model::At(As<blocks::TAllpass1>(b).X0, 2), 4.0L);
     },
     [](TParamDialog& d) { Put(As<TAllpass1Dialog>(d).KaEdit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"Allpass2", [](TMainForm* f) -> model::TBlock* { return new blocks::TAllpass2(f); },
     Opener<TAllpass2Dialog, blocks::TAllpass2>(),
     [](TParamDialog& d) {
       // Zeta = 0 is accepted and -1 is refused, so the lower limit lies between them.
       Put(As<TAllpass2Dialog>(d).ZetaEdit, "0");
       Put(As<TAllpass2Dialog>(d).RealEdit1, "1");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TAllpass2>(b).Zeta, 0.0L);
       EXPECT_EQ(model::At(As<blocks::TAllpass2>(b).X0, 1), 1.0L);
     },
     [](TParamDialog& d) { Put(As<TAllpass2Dialog>(d).ZetaEdit, "-1"); }, FieldText(NE_TOO_SMALL)},
    {"DeadTime", [](TMainForm* f) -> model::TBlock* { return new blocks::TDeadTime(f); },
     Opener<TDeadTimeDialog, blocks::TDeadTime>(),
     [](TParamDialog& d) {
       Put(As<TDeadTimeDialog>(d).TtEdit, "2.5");
       // The export box writes the base block's Exported flag, not a member of TDeadTime.
       As<TDeadTimeDialog>(d).ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TDeadTime>(b).Tt, 2.5L);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TDeadTimeDialog>(d).TtEdit, "-1"); }, FieldText(NE_TOO_SMALL)},
    {"UnitDelay channels", [](TMainForm* f) -> model::TBlock* { return new blocks::TUnitDelay(f); },
     Opener<TUnitDelayDialog, blocks::TUnitDelay>(),
     [](TParamDialog& d) {
       auto& p = As<TUnitDelayDialog>(d);
       // RB2 sets SampleIsStep.
       p.RB2->setChecked(true);
       Put(p.y0Edit, "5");
       // One position sets both the input and the output count to 3.
       p.UpDown1->SetPosition(3);
     },
     [](model::TBlock& b) {
       auto& u = As<blocks::TUnitDelay>(b);
       EXPECT_TRUE(u.SampleIsStep);
       EXPECT_EQ(u.NumInputs, 3);
       EXPECT_EQ(u.NumOutputs, 3);
       // One y0 value is written to every channel, including entries well beyond the count of 3.
       EXPECT_EQ(u.Y0[3], 5.0L);
       EXPECT_EQ(u.Y0[50], 5.0L);
     },
     nullptr, nullptr},
    {"UnitDelay wired", [](TMainForm* f) -> model::TBlock* {
       auto* u = new blocks::TUnitDelay(f);
       // Three channels with input 3 wired. The refused edit lowers the count to 2, which would
       // cut that input off, and gives message 1105.
       u->NumInputs = u->NumOutputs = 3;
       return Wired(u, 3);
     },
     Opener<TUnitDelayDialog, blocks::TUnitDelay>(),
     [](TParamDialog& d) { Put(As<TUnitDelayDialog>(d).TEdit, "0.5"); },
     [](model::TBlock& b) { EXPECT_EQ(As<blocks::TUnitDelay>(b).T, 0.5L); },
     [](TParamDialog& d) {
       Put(As<TUnitDelayDialog>(d).TEdit, "0.25");
       Put(As<TUnitDelayDialog>(d).y0Edit, "2");
       // The count is changed last. The expectation below shows that T and y0 are still taken even
       // though the count is refused.
       As<TUnitDelayDialog>(d).UpDown1->SetPosition(2);
     },
     Text(1105),
     [](model::TBlock& b) {
       auto& u = As<blocks::TUnitDelay>(b);
       // The refusal test typed "Renamed" before pressing OK; the name is taken before the count
       // check.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(u.T, 0.25L);
       EXPECT_EQ(u.Y0[1], 2.0L);
       EXPECT_EQ(u.NumInputs, 3);
     }},
    {"P", [](TMainForm* f) -> model::TBlock* { return new blocks::TP(f); }, Opener<TPDialog, blocks::TP>(),
     [](TParamDialog& d) {
       // A negative gain is accepted; only text that is no number is refused.
       Put(As<TPDialog>(d).KREdit, "-3");
       As<TPDialog>(d).CBExport->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TP>(b).KR, -3.0L);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TPDialog>(d).KREdit, "drei"); }, FieldText(NE_BAD_FORMAT)},
    {"Integrator", [](TMainForm* f) -> model::TBlock* { return new blocks::TResInt(f); },
     Opener<TIntDialog, blocks::TInt>(),
     [](TParamDialog& d) {
       // The block made is a TResInt, but it is opened and checked as a TInt.
       Put(As<TIntDialog>(d).TIEdit, "2");
       Put(As<TIntDialog>(d).yminEdit, "5");  // no check against ymax
       Put(As<TIntDialog>(d).ymaxEdit, "1");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TInt>(b).TI, 2.0L);
       EXPECT_EQ(As<blocks::TInt>(b).YMin, 5.0L);
       EXPECT_EQ(As<blocks::TInt>(b).YMax, 1.0L);
     },
     [](TParamDialog& d) { Put(As<TIntDialog>(d).TIEdit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"D", [](TMainForm* f) -> model::TBlock* { return new blocks::TD(f); }, Opener<TDDialog, blocks::TD>(),
     [](TParamDialog& d) { Put(As<TDDialog>(d).TVEdit, "0.2"); },
     [](model::TBlock& b) { EXPECT_EQ(As<blocks::TD>(b).TV, 0.2L); },
     [](TParamDialog& d) { Put(As<TDDialog>(d).TVEdit, "1e21"); }, FieldText(NE_TOO_LARGE)},
    {"Junction", [](TMainForm* f) -> model::TBlock* { return Wired(new blocks::TJunction(f, 0, 0, false, -1), 2); },
     Opener<TJunctionDialog, blocks::TJunction>(),
     [](TParamDialog& d) {
       auto& p = As<TJunctionDialog>(d);
       // Three inputs. Each StringGrid1DblClick(row, column) on a column other than 0 flips the
       // sign of input row + 1.
       p.UpDown1->SetPosition(3);
       p.RadioButton3->setChecked(true);
       p.StringGrid1DblClick(1, 1);  // input 2 negative
       p.StringGrid1DblClick(4, 1);  // input 5, beyond the count
       p.StringGrid1DblClick(2, 0);  // the number column does not switch
     },
     [](model::TBlock& b) {
       // Negate is indexed by input number from 1. Rows 1 and 4 become inputs 2 and 5; the click
       // in column 0 on row 2 leaves input 3 unchanged.
       auto& j = As<blocks::TJunction>(b);
       EXPECT_EQ(j.NumInputs, 3);
       EXPECT_EQ(j.Operation, blocks::TJunction::kQuotient);
       EXPECT_EQ(j.Negate[1], 0);
       EXPECT_EQ(j.Negate[2], 1);
       EXPECT_EQ(j.Negate[3], 0);
       EXPECT_EQ(j.Negate[5], 1);  // every row's sign is taken
     },
     [](TParamDialog& d) {
       // RadioButton2 combined with 1 in the integer field gives the integer field's too-small
       // message.
       As<TJunctionDialog>(d).RadioButton2->setChecked(true);
       Put(As<TJunctionDialog>(d).IntegerEdit1, "1");
     },
     FieldText(NE_TOO_SMALL, TNumberField::IntegerEdit)},
    {"Junction wired", [](TMainForm* f) -> model::TBlock* {
       auto* j = new blocks::TJunction(f, 0, 0, false, -1);
       // Four inputs with input 4 wired. Raising the count to 5 is allowed, but lowering it to 3
       // would drop the wired input and gives message 1105.
       j->NumInputs = 4;
       return Wired(j, 4);
     },
     Opener<TJunctionDialog, blocks::TJunction>(), [](TParamDialog& d) { As<TJunctionDialog>(d).UpDown1->SetPosition(5); },
     [](model::TBlock& b) { EXPECT_EQ(b.NumInputs, 5); },
     [](TParamDialog& d) {
       // The sign of input 1 is flipped before the refused count. The check below shows that this
       // flip is not taken either.
       As<TJunctionDialog>(d).StringGrid1DblClick(0, 1);
       As<TJunctionDialog>(d).UpDown1->SetPosition(3);
     },
     Text(1105),
     [](model::TBlock& b) {
       // The name is taken before the input count check; count and signs wait for it.
       auto& j = As<blocks::TJunction>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(b.NumInputs, 4);
       EXPECT_EQ(j.Negate[1], 0);
     }},
    {"DglSys", [](TMainForm* f) -> model::TBlock* { return new blocks::TDglSys(f); },
     Opener<TDglSysDialog, blocks::TDglSys>(),
     [](TParamDialog& d) {
       auto& p = As<TDglSysDialog>(d);
       // UpDown1 sets the input count to 1 and UpDown2 sets the order to 2.
       p.UpDown1->SetPosition(1);
       p.UpDown2->SetPosition(2);
       // Dialog rows count from 0 and the block's equations from 1. Row 1 becomes Equations[2],
       // and Values[1] becomes X0 element 2.
       p.Equations[0]->setText(QStringLiteral("-x1+u1"));
       p.Equations[1]->setText(QStringLiteral("x1-x2"));
       Put(p.Values[1], "0.5");
       p.yEdit->setText(QStringLiteral("x2"));
       // The box adds the states as outputs, which the expectation counts as y, x1 and x2.
       p.CheckBox1->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& s = As<blocks::TDglSys>(b);
       EXPECT_EQ(s.Order, 2);
       EXPECT_EQ(s.NumInputs, 1);
       EXPECT_EQ(s.NumOutputs, 3);  // y, x1, x2
       EXPECT_EQ(s.Equations[2], "x1-x2");
       EXPECT_EQ(model::At(s.X0, 2), 0.5L);
       EXPECT_EQ(s.OutputFormula, "x2");
     },
     [](TParamDialog& d) {
       // At order 2 only x1 and x2 exist. The formula fails, yet the order and the equation text
       // stay in the block, as the check below shows.
       auto& p = As<TDglSysDialog>(d);
       p.UpDown2->SetPosition(2);
       p.Equations[1]->setText(QStringLiteral("x3"));  // no third state at order 2
     },
     [](model::TBlock&) { return LoadResString(FormulaErrorStringId()); },
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<blocks::TDglSys>(b).Order, 2);
       EXPECT_EQ(As<blocks::TDglSys>(b).Equations[2], "x3");
     }},
    {"DglSys outputs", [](TMainForm* f) -> model::TBlock* {
       // Order 2 with the states as outputs gives three outputs, and output 3 (x2) carries a
       // connection. Order 3 gives four outputs.
       auto* s = new blocks::TDglSys(f);
       s->Order = 2;
       s->StatesAsOutputs = true;
       s->NumOutputs = 3;
       f->ConnList.Add(new model::TConnection(f, s, 3, clBlue));  // output 3 (x2) is wired
       return s;
     },
     Opener<TDglSysDialog, blocks::TDglSys>(), [](TParamDialog& d) { As<TDglSysDialog>(d).UpDown2->SetPosition(3); },
     [](model::TBlock& b) { EXPECT_EQ(b.NumOutputs, 4); },
     [](TParamDialog& d) {
       // Order 1 would remove the wired output 3, so the edit is refused with message 1420. The
       // order and the equation are taken, but the output count is not.
       As<TDglSysDialog>(d).UpDown2->SetPosition(1);
       As<TDglSysDialog>(d).Equations[0]->setText(QStringLiteral("-2*x1"));
     },
     Text(1420),
     [](model::TBlock& b) {
       auto& s = As<blocks::TDglSys>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(s.Order, 1);
       EXPECT_EQ(s.Equations[1], "-2*x1");
       EXPECT_EQ(b.NumOutputs, 3) << "the refused output count stays";
     }},
    {"Const", [](TMainForm* f) -> model::TBlock* { return new blocks::TConst(f, 0, 0, false, -1); },
     Opener<TConstDialog, blocks::TConst>(),
     [](TParamDialog& d) {
       // "2.5" is taken and "1..2" is refused as badly formed.
       Put(As<TConstDialog>(d).RealEdit1, "2.5");
       As<TConstDialog>(d).ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TConst>(b).C, 2.5L);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TConstDialog>(d).RealEdit1, "1..2"); }, FieldText(NE_BAD_FORMAT)},
    {"SimTime", [](TMainForm* f) -> model::TBlock* { return new blocks::TSimTime(f, 0, 0, false, -1); },
     Opener<TSimTimeDialog, blocks::TSimTime>(), [](TParamDialog& d) { As<TSimTimeDialog>(d).RadioButton3->setChecked(true); },
     [](model::TBlock& b) { EXPECT_EQ(As<blocks::TSimTime>(b).Mode, blocks::TSimTime::kEndTime); }, nullptr, nullptr},
    {"Clock", [](TMainForm* f) -> model::TBlock* { return new blocks::TClock(f, 0, 0, false, -1); },
     Opener<TClockDialog, blocks::TClock>(),
     [](TParamDialog& d) {
       auto& p = As<TClockDialog>(d);
       p.UpDown1->SetPosition(7);
       p.UpDown2->SetPosition(5);
       // The seconds are moved with Step instead of SetPosition, so this path must also reach
       // AlarmSecond.
       p.UpDown3->Step(9);
       p.CheckBox1->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& c = As<blocks::TClock>(b);
       EXPECT_EQ(c.AlarmHour, 7);
       EXPECT_EQ(c.AlarmMinute, 5);
       EXPECT_EQ(c.AlarmSecond, 9);
       EXPECT_TRUE(c.Acoustic);
     },
     [](TParamDialog& d) { Put(As<TClockDialog>(d).IntegerEdit1, "24"); },
     FieldText(NE_TOO_LARGE, TNumberField::IntegerEdit)},
    {"FileInput", [](TMainForm* f) -> model::TBlock* { return new blocks::TFileInput(f, 0, 0, false, -1); },
     Opener<TFileInputDialog, blocks::TFileInput>(),
     [](TParamDialog& d) {
       // The file exists under the .SIM name; only the extension typed here differs.
       As<TFileInputDialog>(d).Edit1->setText(QString::fromStdString(DataFile() + ".txt"));
       As<TFileInputDialog>(d).RadioButton1->setChecked(true);
     },
     [](model::TBlock& b) {
       // The interpolation RadioButton1 becomes kHold.
       EXPECT_EQ(As<blocks::TFileInput>(b).FileName, DataFile() + ".SIM");
       EXPECT_EQ(As<blocks::TFileInput>(b).Interpolation, blocks::TFileInput::kHold);
     },
     [](TParamDialog& d) { As<TFileInputDialog>(d).Edit1->setText(QStringLiteral("/nirgends/messung.sim")); },
     [](model::TBlock&) { return LoadResString(1224) + "Renamed"; },
     [](model::TBlock& b) {
       // Name, file and interpolation are taken before the file is tried.
       EXPECT_EQ(b.BlockName, "Renamed");
       // The refused path was typed with ".sim" and is stored with ".SIM", so the extension is
       // replaced even for a file that is not there. The message is string 1224 followed by the
       // block name, which was already taken.
       EXPECT_EQ(As<blocks::TFileInput>(b).FileName, "/nirgends/messung.SIM");
     }},
    {"DrivingCurve", [](TMainForm* f) -> model::TBlock* { return new blocks::TDrivingCurve(f, 0, 0, false, -1); },
     Opener<TDrivingCurveDialog, blocks::TDrivingCurve>(),
     [](TParamDialog& d) {
       // TVEdit writes TSmooth and THEdit writes TRunUp. A TH of 4.5 with TV 2 passes, while 4
       // with TV 2 gives message 1115.
       Put(As<TDrivingCurveDialog>(d).TVEdit, "2");
       Put(As<TDrivingCurveDialog>(d).THEdit, "4.5");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TDrivingCurve>(b).TSmooth, 2.0L);
       EXPECT_EQ(As<blocks::TDrivingCurve>(b).TRunUp, 4.5L);
     },
     [](TParamDialog& d) {
       Put(As<TDrivingCurveDialog>(d).AmpEdit, "3");
       Put(As<TDrivingCurveDialog>(d).TVEdit, "2");
       Put(As<TDrivingCurveDialog>(d).THEdit, "4");  // exactly 2 TV
     },
     Text(1115),
     [](model::TBlock& b) {
       // The name is taken before the time check; the values wait for it.
       auto& c = As<blocks::TDrivingCurve>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       // 1, 1 and 10 are the values the new block started with; none of the refused values reaches
       // it.
       EXPECT_EQ(c.Amplitude, 1.0L);
       EXPECT_EQ(c.TSmooth, 1.0L);
       EXPECT_EQ(c.TRunUp, 10.0L);
     }},
    {"VCO", [](TMainForm* f) -> model::TBlock* { return new blocks::TVCO(f, 0, 0, false, -1); },
     Opener<TVCODialog, blocks::TVCO>(),
     [](TParamDialog& d) {
       auto& p = As<TVCODialog>(d);
       // The step factor field is off until CheckBox1 is ticked.
       EXPECT_FALSE(p.wFacEdit->isEnabled());
       // RB2 becomes Exponential = 1 and the box becomes StepControl = 1.
       p.RB2->setChecked(true);
       Put(p.FEdit, "2");
       p.CheckBox1->setChecked(true);
       EXPECT_TRUE(p.wFacEdit->isEnabled());
       Put(p.wFacEdit, "0.05");
     },
     [](model::TBlock& b) {
       auto& v = As<blocks::TVCO>(b);
       EXPECT_EQ(v.Exponential, 1);
       EXPECT_EQ(v.BaseOmega, 2.0L);
       EXPECT_EQ(v.StepControl, 1);
       EXPECT_EQ(v.StepFactor, 0.05L);
     },
     [](TParamDialog& d) { Put(As<TVCODialog>(d).FEdit, "-1"); }, FieldText(NE_TOO_SMALL)},
    {"Source", [](TMainForm* f) -> model::TBlock* { return new blocks::TQuelle(f, 0, 0, false, -1); },
     Opener<TSourceDialog, blocks::TQuelle>(), [](TParamDialog& d) { As<TSourceDialog>(d).RB2->setChecked(true); },
     [](model::TBlock& b) { EXPECT_FALSE(As<blocks::TQuelle>(b).Global); }, nullptr, nullptr},
    {"Drain", [](TMainForm* f) -> model::TBlock* { return new blocks::TSenke(f, 0, 0, false, -1); },
     Opener<TDrainDialog, blocks::TSenke>(), [](TParamDialog& d) { As<TDrainDialog>(d).RB2->setChecked(true); },
     [](model::TBlock& b) { EXPECT_FALSE(As<blocks::TSenke>(b).Global); }, nullptr, nullptr},
};

}  // namespace

// Runs every DialogTable test in the shared header once for each entry of kMoreCases; CaseName
// gives each instance its name.
INSTANTIATE_TEST_SUITE_P(SourcesAndOtherDynamics, DialogTable, ::testing::ValuesIn(kMoreCases), CaseName);

// The ODE dialog's four groups; the equations and the initial values stand in their own groups,
// row i of each belonging to equation i.
TEST_F(DialogTest, OdeDialogGroupsItsRows) {
  blocks::TDglSys block(&form_);
  TDglSysDialog d(nullptr, block);
  QStringList titles;
  // Collects the titles of every group box in the dialog, nested or not.
  for (const QGroupBox* g : d.findChildren<QGroupBox*>()) titles << g->title();
  for (const char* title : {"Eingänge und Ordnung", "Differentialgleichungen", "Anfangswerte", "Ausgangsgröße"})
    EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title << " in " << titles.join('|').toStdString();
  for (int i = 0; i < TDglSysDialog::kRows; ++i) {
    // qobject_cast gives nullptr when the direct parent is not a group box, so a row placed
    // outside its group fails the ASSERT.
    auto* equations = qobject_cast<QGroupBox*>(d.Equations[i]->parentWidget());
    auto* values = qobject_cast<QGroupBox*>(d.Values[i]->parentWidget());
    ASSERT_NE(equations, nullptr);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(equations->title(), "Differentialgleichungen");
    EXPECT_EQ(values->title(), "Anfangswerte");
    // The labels must sit in the same group as their fields, not only in some group with the same
    // title.
    EXPECT_EQ(d.EquationLabels[i]->parentWidget(), equations);
    EXPECT_EQ(d.ValueLabels[i]->parentWidget(), values);
  }
}


// A record is read without the dialogs' range tests, so a block may hold a value that runs but
// lies outside its field's range. OK checks only what the user typed: the untouched field gives
// back the value it was filled with, and the dialog closes with the typed change taken.
TEST_F(DialogTest, UntouchedFieldOutsideItsRangeKeepsItsValueOnOK) {
  struct TCase {
    const char* Name;
    long double Stored, Typed;
    // Fills the block, opens its dialog, types `Typed` into another field and presses OK;
    // gives whether the dialog closed, the untouched value and the typed field's value.
    std::function<std::tuple<bool, long double, long double>(TMainForm&)> Run;
  };
  // Decides from result() alone. The dialogs are never shown, and OKBtnClick is called directly.
  const auto closed = [](QDialog& d) { return d.result() == QDialog::Accepted; };
  const TCase cases[] = {
      {"DT1 T1 above 1e20", 1e25L, 3,
       [&](TMainForm& f) {
         blocks::TDT1 b(&f);
         // A value the field itself would refuse, set straight on the block as a record read would
         // set it.
         b.T1 = 1e25L;
         TDT1Dialog d(nullptr, b);
         Type(d.TDEdit, "3");
         d.OKBtnClick();
         // The tuple gives the dialog's result, the untouched value and the typed field's value,
         // in the order TCase::Run names them.
         return std::tuple{closed(d), b.T1, b.TD};
       }},
      {"lead-lag T2 below 1e-20", 1e-25L, 2,
       [&](TMainForm& f) {
         blocks::TLeadLag b(&f);
         b.T2 = 1e-25L;
         TLeadLagDialog d(nullptr, b);
         Type(d.KEdit, "2");
         d.OKBtnClick();
         return std::tuple{closed(d), b.T2, b.K};
       }},
      {"all-pass II T below 1e-30", 1e-31L, 0.5L,
       [&](TMainForm& f) {
         blocks::TAllpass2 b(&f);
         b.T = 1e-31L;
         TAllpass2Dialog d(nullptr, b);
         Type(d.ZetaEdit, "0.5");
         d.OKBtnClick();
         return std::tuple{closed(d), b.T, b.Zeta};
       }},
      {"unit delay T = 0", 0, 4,
       [&](TMainForm& f) {
         blocks::TUnitDelay b(&f);
         // For the unit delay, T = 0 counts as out of range; the case checks that OK leaves it at
         // 0.
         b.T = 0;
         TUnitDelayDialog d(nullptr, b);
         Type(d.y0Edit, "4");
         d.OKBtnClick();
         return std::tuple{closed(d), b.T, b.Y0[1]};
       }},
      {"dead time Tt above 1e30", 1e31L, 2,
       [&](TMainForm& f) {
         blocks::TDeadTime b(&f);
         b.Tt = 1e31L;
         TDeadTimeDialog d(nullptr, b);
         Type(d.KEdit, "2");
         d.OKBtnClick();
         return std::tuple{closed(d), b.Tt, b.K};
       }},
      {"generator period below 0.0001", 5e-5L, 2,
       [&](TMainForm& f) {
         blocks::TGenerator b(&f, 0, 0, false, -1);
         b.TPeriod = 5e-5L;
         TGeneratorDialog d(nullptr, b);
         Type(d.AmplitudeEdit, "2");
         d.OKBtnClick();
         return std::tuple{closed(d), b.TPeriod, b.Amplitude};
       }},
      {"z-transfer function T above 1e20", 1e25L, 2,
       [&](TMainForm& f) {
         blocks::TZTransFct b(&f);
         b.T = 1e25L;
         TZTransFctDialog d(nullptr, b);
         // The first field of the numerator page writes B[0].
         Type(d.NumPage->Fields[0], "2");
         d.OKBtnClick();
         return std::tuple{closed(d), b.T, b.B[0]};
       }},
  };
  for (const TCase& c : cases) {
    // Each case builds its own block and dialog inside Run, so nothing carries over between cases.
    const auto [accepted, stored, typed] = c.Run(form_);
    EXPECT_TRUE(accepted) << c.Name << ": " << LastBox();
    EXPECT_EQ(stored, c.Stored) << c.Name;
    EXPECT_EQ(typed, c.Typed) << c.Name;
  }
  // No case may have shown any message box, because the untouched fields are not checked.
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();

  // What the user types is checked as before: the same value typed is refused.
  blocks::TDT1 typed(&form_);
  TDT1Dialog d(nullptr, typed);
  // The same 1e25 that stayed as a stored value is typed here, so it meets the range check.
  Type(d.T1Edit, "1e25");
  d.OKBtnClick();
  EXPECT_FALSE(closed(d));
  EXPECT_EQ(LastBox(), FieldBoxText(NE_TOO_LARGE));
  // The refusal leaves T1 at 1, the value the new block started with.
  EXPECT_EQ(typed.T1, 1);
}

}  // namespace velix::ui::test
