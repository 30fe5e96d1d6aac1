// The dialogs of the table, parameter, state-file, routing, driving-curve, variable dead-time,
// quantizer and linear-scaling blocks in the dialog table of DialogTableTest.cpp: OK, a
// refused value with its message, Cancel.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/VarDelay.h"
#include "blocks/static_logic/ui/FileBlockDialogs.h"
#include "blocks/static_logic/ui/ParameterBlockDialogs.h"
#include "blocks/static_logic/ui/SignalDialogs.h"
#include "foundation/DataFileDialogs.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogCases.h"

namespace velix::ui::test {
namespace {

// A table the table input can read, in a folder of its own for the whole test program.
std::string TableFile() {
  static const std::string path = [] {
    const QString dir = QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/data_dialog_test");
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/tabelle.txt"));
    f.open(QIODevice::WriteOnly);
    f.write("Zeit;a;b\r\n0;1,5;2\r\n1;2;3\r\n");
    return (dir + QStringLiteral("/tabelle.txt")).toStdString();
  }();
  return path;
}

// Chooses a fixed name in every open and save dialog.
class TChosenFile : public TDataFileDialogs {
 public:
  std::string Name;
  bool ExecuteSave(std::string& fileName, const std::string&) override {
    fileName = Name;
    return true;
  }
  bool ExecuteOpen(std::string& fileName, const std::string&) override {
    fileName = Name;
    return true;
  }
  bool EditProjectInfo(TProjectInfo&) override { return false; }
};

TChosenFile& Chooser(const std::string& name) {
  static TChosenFile chooser;
  chooser.Name = name;
  SetDataBlockFileDialogs(&chooser);
  return chooser;
}

// An exported linear scaling "Skalierer" and an exported adaptive PID in the form's list.
void ParameterDiagram(TMainForm* f) {
  auto* s = new blocks::TLinSkal(f);
  s->BlockName = "Skalierer";
  s->Exported = true;
  f->BlockList.Add(s);
  auto* ada = new blocks::TAdaPID(f);
  ada->BlockName = "Ada";
  ada->Exported = true;
  f->BlockList.Add(ada);
}

const DialogCase kDataCases[] = {
    {"TabFileInput", [](TMainForm* f) -> model::TBlock* { return new blocks::TTabFileInput(f); },
     Opener<TTabFileInputDialog, blocks::TTabFileInput>(),
     [](TParamDialog& d) {
       auto& p = As<TTabFileInputDialog>(d);
       EXPECT_FALSE(p.SepEdit->isEnabled());
       Chooser(TableFile());
       p.Button1->click();
       EXPECT_TRUE(p.Memo1->toPlainText().startsWith(QStringLiteral("Z1: Zeit;a;b\nZ2: 0;1,5;2")))
           << p.Memo1->toPlainText().toStdString();
       p.RB2->setChecked(true);
       p.UpDown1->SetPosition(2);
       p.SepEdit->clear();
       SetDataBlockFileDialogs(nullptr);
     },
     [](model::TBlock& b) {
       auto& t = As<blocks::TTabFileInput>(b);
       EXPECT_EQ(t.FileName, TableFile());
       EXPECT_EQ(t.SepMode, 1);
       EXPECT_EQ(t.SepChar, ':') << "an empty field keeps the separator";
       EXPECT_EQ(t.FirstLine, 2);
       EXPECT_EQ(t.NumOutputs, 2) << "OK reads the table at once";
       EXPECT_EQ(t.Columns.GetColumn(1).GetValue(0), 1.5);
     },
     nullptr, nullptr},
    {"ParMod takes a grid row",
     [](TMainForm* f) -> model::TBlock* {
       ParameterDiagram(f);
       return new blocks::TParMod(f);
     },
     Opener<TParModDialog, blocks::TParMod>(),
     [](TParamDialog& d) {
       auto& p = As<TParModDialog>(d);
       ASSERT_EQ(p.ParStringGrid->rowCount(), 2) << "the adaptive PID is not offered";
       EXPECT_EQ(p.ParStringGrid->item(1, 4)->text(), QStringLiteral("0"));
       p.ParStringGridDblClick(1);
       EXPECT_EQ(p.ParEdit->text(), QStringLiteral("b"));
       p.CB1->setChecked(false);
     },
     [](model::TBlock& b) {
       auto& m = As<blocks::TParMod>(b);
       EXPECT_EQ(m.TargetName, "Skalierer");
       EXPECT_EQ(m.TargetTypeName, "LINSKAL");
       EXPECT_EQ(m.TargetParName, "b");
       EXPECT_EQ(m.TargetParKind, "F");
       EXPECT_EQ(m.TargetTypeId, 403);
       EXPECT_FALSE(m.RunWithInvalid);
     },
     nullptr, nullptr},
    {"ParVal on an empty grid row",
     [](TMainForm* f) -> model::TBlock* {
       auto* v = new blocks::TParVal(f);
       v->TargetName = "alt", v->TargetTypeId = 5, v->TargetParKind = "F";
       return v;
     },
     Opener<TParValDialog, blocks::TParVal>(), [](TParamDialog& d) { As<TParValDialog>(d).ParStringGridDblClick(0); },
     [](model::TBlock& b) {
       auto& v = As<blocks::TParVal>(b);
       EXPECT_EQ(v.TargetName, "***");
       EXPECT_EQ(v.TargetParKind, "*");
       EXPECT_EQ(v.TargetTypeId, -1);
     },
     nullptr, nullptr},
    {"State2File", [](TMainForm* f) -> model::TBlock* { return new blocks::TState2File(f); },
     Opener<TState2FileDialog, blocks::TState2File>(),
     [](TParamDialog& d) {
       auto& p = As<TState2FileDialog>(d);
       Chooser("C:\\Sim\\gewählt.bsf");
       p.Button1->click();
       SetDataBlockFileDialogs(nullptr);
       p.CheckBox1->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TState2File>(b).FileName, "C:\\Sim\\gewählt.bsf");
       EXPECT_TRUE(As<blocks::TState2File>(b).SaveOutputs);
     },
     nullptr, nullptr},
    {"File2State", [](TMainForm* f) -> model::TBlock* { return new blocks::TFile2State(f); },
     Opener<TFile2StateDialog, blocks::TFile2State>(),
     [](TParamDialog& d) { Put(As<TFile2StateDialog>(d).FilenameEdit, "anfang.bsf"); },
     [](model::TBlock& b) { EXPECT_EQ(As<blocks::TFile2State>(b).FileName, "anfang.bsf"); }, nullptr, nullptr},
    {"Label", [](TMainForm* f) -> model::TBlock* { return new blocks::TVeLabel(f); },
     Opener<TLabelDialog, blocks::TVeLabel>(), [](TParamDialog&) {}, [](model::TBlock&) {}, nullptr, nullptr},
    {"Mux keeps its wired inputs",
     [](TMainForm* f) -> model::TBlock* {
       auto* m = new blocks::TMux(f);
       m->NumInputs = 4;
       m->Inputs[3] = {m, 1};
       return m;
     },
     Opener<TMuxDialog, blocks::TMux>(), [](TParamDialog& d) { As<TMuxDialog>(d).UpDown1->SetPosition(2); },
     [](model::TBlock& b) { EXPECT_EQ(b.NumInputs, 3); }, nullptr, nullptr},
    {"Demux", [](TMainForm* f) -> model::TBlock* { return new blocks::TDemux(f); },
     Opener<TDemuxDialog, blocks::TDemux>(), [](TParamDialog& d) { As<TDemuxDialog>(d).UpDown1->SetPosition(5); },
     [](model::TBlock& b) { EXPECT_EQ(b.NumOutputs, 5); }, nullptr, nullptr},
    {"CtrlDrivingCurve", [](TMainForm* f) -> model::TBlock* { return new blocks::TCtrlDrivingCurve(f); },
     Opener<TCtrlDrivingCurveDialog, blocks::TCtrlDrivingCurve>(),
     [](TParamDialog& d) {
       auto& p = As<TCtrlDrivingCurveDialog>(d);
       Put(p.TV1Edit, "0");
       Put(p.THEdit, "3");
       Put(p.TWEdit, "0");
       Put(p.TV2Edit, "0.5");
       Put(p.TBEdit, "1.5");
     },
     [](model::TBlock& b) {
       auto& c = As<blocks::TCtrlDrivingCurve>(b);
       EXPECT_EQ(c.TV1, 0);
       EXPECT_EQ(c.TH, 3);
       EXPECT_EQ(c.TW, 0);
       EXPECT_EQ(c.TV2, 0.5L);
       EXPECT_EQ(c.TB, 1.5L);
     },
     [](TParamDialog& d) {
       Put(As<TCtrlDrivingCurveDialog>(d).TWEdit, "7");
       Put(As<TCtrlDrivingCurveDialog>(d).TBEdit, "2");
     },
     Text(1115), NameOnly([](model::TBlock& b) { EXPECT_EQ(As<blocks::TCtrlDrivingCurve>(b).TW, 1); })},
    {"VarDelay", [](TMainForm* f) -> model::TBlock* { return new blocks::TVarDelay(f); },
     Opener<TVarDelayDialog, blocks::TVarDelay>(),
     [](TParamDialog& d) {
       Put(As<TVarDelayDialog>(d).KEdit, "0");
       Put(As<TVarDelayDialog>(d).y0Edit, "-2.5");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TVarDelay>(b).K, 0);
       EXPECT_EQ(As<blocks::TVarDelay>(b).y0, -2.5L);
     },
     [](TParamDialog& d) { Put(As<TVarDelayDialog>(d).KEdit, "zwei"); }, FieldText(NE_BAD_FORMAT)},
    {"Quantizer", [](TMainForm* f) -> model::TBlock* { return new blocks::TQuantizer(f); },
     Opener<TQuantizerDialog, blocks::TQuantizer>(),
     [](TParamDialog& d) {
       auto& p = As<TQuantizerDialog>(d);
       EXPECT_FALSE(p.MinEdit->isEnabled());
       p.RB2->setChecked(true);
       EXPECT_FALSE(p.ResEdit->isEnabled());
       EXPECT_TRUE(p.IntegerEdit1->isEnabled());
       Put(p.ResEdit, "0");  // disabled: not checked, not taken
       p.UpDown1->SetPosition(8);
       Put(p.MinEdit, "-1");
       Put(p.MaxEdit, "1");
       p.RB4->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& q = As<blocks::TQuantizer>(b);
       EXPECT_EQ(q.Mode, 1);
       EXPECT_EQ(q.QuantMode, 1);
       EXPECT_EQ(q.Bits, 8);
       EXPECT_EQ(q.Min, -1);
       EXPECT_EQ(q.Max, 1);
     },
     [](TParamDialog& d) { Put(As<TQuantizerDialog>(d).ResEdit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"LinSkal", [](TMainForm* f) -> model::TBlock* { return new blocks::TLinSkal(f); },
     Opener<TLinSkalDialog, blocks::TLinSkal>(),
     [](TParamDialog& d) {
       Put(As<TLinSkalDialog>(d).aEdit, "-2");
       Put(As<TLinSkalDialog>(d).bEdit, "1e3");
       As<TLinSkalDialog>(d).ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TLinSkal>(b).a, -2);
       EXPECT_EQ(As<blocks::TLinSkal>(b).b, 1000);
       EXPECT_TRUE(b.Exported);
     },
     [](TParamDialog& d) { Put(As<TLinSkalDialog>(d).bEdit, "x"); }, FieldText(NE_BAD_FORMAT)},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(DataBlocks, DialogTable, ::testing::ValuesIn(kDataCases), CaseName);

}  // namespace velix::ui::test
