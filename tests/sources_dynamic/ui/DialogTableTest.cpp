// Every parameter dialog of the source and dynamic blocks, opened offscreen on a block: OK takes
// the edited values; a refused value shows its message, keeps the dialog open and leaves the
// block as it was, and so does Cancel afterwards.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/PT1Dialog.h"
#include "blocks/sources_dynamic/ui/PT1T2Dialog.h"
#include "blocks/sources_dynamic/ui/PT2Dialog.h"
#include "blocks/sources_dynamic/ui/PTNDialog.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogCases.h"
#include "tests/sources_dynamic/ui/DialogTableTests.h"

namespace velix::ui::test {
namespace {

using blocks::test::RecordOf;

const DialogCase kCases[] = {
    {"PT1", [](TMainForm* f) -> model::TBlock* { return new blocks::TPT1(f); },
     Opener<TPT1Dialog, blocks::TPT1>(),
     [](TParamDialog& d) {
       auto& p = As<TPT1Dialog>(d);
       Put(p.KEdit, "2.5");
       Put(p.TEdit, "0.5");
       Put(p.y0Edit, "-1");
       p.ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TPT1>(b);
       EXPECT_EQ(p.K, 2.5L);
       EXPECT_EQ(p.T, 0.5L);
       EXPECT_EQ(p.Y0, -1.0L);
       EXPECT_TRUE(p.Exported);
     },
     [](TParamDialog& d) {
       Put(As<TPT1Dialog>(d).KEdit, "7");
       Put(As<TPT1Dialog>(d).TEdit, "0");
     },
     FieldText(NE_TOO_SMALL)},
    {"PT2", [](TMainForm* f) -> model::TBlock* { return new blocks::TPT2(f); },
     Opener<TPT2Dialog, blocks::TPT2>(),
     [](TParamDialog& d) {
       auto& p = As<TPT2Dialog>(d);
       Put(p.ZetaEdit, "0");
       Put(p.wEdit, "3");
       Put(p.yp0Edit, "0.25");
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TPT2>(b);
       EXPECT_EQ(p.Zeta, 0.0L);
       EXPECT_EQ(p.Omega, 3.0L);
       EXPECT_EQ(p.Yp0, 0.25L);
     },
     [](TParamDialog& d) { Put(As<TPT2Dialog>(d).ZetaEdit, "1e21"); }, FieldText(NE_TOO_LARGE)},
    {"PT1T2", [](TMainForm* f) -> model::TBlock* { return new blocks::TPT1T2(f); },
     Opener<TPT1T2Dialog, blocks::TPT1T2>(),
     [](TParamDialog& d) {
       Put(As<TPT1T2Dialog>(d).T1Edit, "4");
       Put(As<TPT1T2Dialog>(d).T2Edit, "0.125");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TPT1T2>(b).T1, 4.0L);
       EXPECT_EQ(As<blocks::TPT1T2>(b).T2, 0.125L);
     },
     [](TParamDialog& d) { Put(As<TPT1T2Dialog>(d).T2Edit, "abc"); }, FieldText(NE_BAD_FORMAT)},
    {"PTn", [](TMainForm* f) -> model::TBlock* { return new blocks::TPTN(f); },
     Opener<TPTNDialog, blocks::TPTN>(),
     [](TParamDialog& d) {
       auto& p = As<TPTNDialog>(d);
       Put(p.KEdit, "3");
       p.UpDown1->SetPosition(3);
       Put(p.x0Page->Fields[2], "1.5");
       p.ExportCB->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TPTN>(b);
       EXPECT_EQ(p.K, 3.0L);
       EXPECT_EQ(p.N, 3);
       EXPECT_EQ(model::At(p.X0, 3), 1.5L);
       EXPECT_TRUE(p.Exported);
     },
     [](TParamDialog& d) { Put(As<TPTNDialog>(d).TEdit, "0"); }, FieldText(NE_TOO_SMALL)},
    {"PID limits", [](TMainForm* f) -> model::TBlock* { return new blocks::TPID(f); },
     Opener<TPIDDialog, blocks::TPID>(),
     [](TParamDialog& d) {
       auto& p = As<TPIDDialog>(d);
       Put(p.KREdit, "4");
       p.RBDOn->setChecked(false);
       p.RBBegrOn->setChecked(true);
       p.AW2->setChecked(true);
       Put(p.yMinEdit, "-2");
       Put(p.yMaxEdit, "2");
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TPID>(b);
       EXPECT_EQ(p.KR, 4.0L);
       EXPECT_FALSE(p.DOn);
       EXPECT_TRUE(p.Limit);
       EXPECT_EQ(p.AWMode, 1);
       EXPECT_EQ(p.YMin, -2.0L);
       EXPECT_EQ(p.YMax, 2.0L);
     },
     [](TParamDialog& d) {
       auto& p = As<TPIDDialog>(d);
       Put(p.KREdit, "9");
       p.RBBegrOn->setChecked(true);
       Put(p.yMinEdit, "5");
       Put(p.yMaxEdit, "1");
     },
     Text(1108),
     [](model::TBlock& b) {
       auto& p = As<blocks::TPID>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(p.KR, 9.0L);
       EXPECT_TRUE(p.Limit);
       EXPECT_EQ(p.YMin, 5.0L);
       EXPECT_EQ(p.YMax, 1.0L);
     }},
    {"PID without parts", [](TMainForm* f) -> model::TBlock* { return new blocks::TPID(f); },
     Opener<TPIDDialog, blocks::TPID>(), [](TParamDialog& d) { As<TPIDDialog>(d).RBPOn->setChecked(false); },
     [](model::TBlock& b) { EXPECT_FALSE(As<blocks::TPID>(b).POn); },
     [](TParamDialog& d) {
       auto& p = As<TPIDDialog>(d);
       for (QCheckBox* c : {p.RBPOn, p.RBIOn, p.RBDOn}) c->setChecked(false);
     },
     Text(1100),
     [](model::TBlock& b) {
       auto& p = As<blocks::TPID>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_FALSE(p.POn || p.IOn || p.DOn);
     }},
    {"AdaPID", [](TMainForm* f) -> model::TBlock* { return new blocks::TAdaPID(f); },
     Opener<TAdaPIDDialog, blocks::TAdaPID>(),
     [](TParamDialog& d) {
       As<TAdaPIDDialog>(d).RBAdd->setChecked(true);
       Put(As<TAdaPIDDialog>(d).TNEdit, "8");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TAdaPID>(b).Variation, 1);
       EXPECT_EQ(As<blocks::TAdaPID>(b).TN, 8.0L);
     },
     [](TParamDialog& d) {
       auto& p = As<TAdaPIDDialog>(d);
       p.RBAdd->setChecked(true);
       for (QCheckBox* c : {p.RBPOn, p.RBIOn, p.RBDOn}) c->setChecked(false);
     },
     Text(1100),
     [](model::TBlock& b) {
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<blocks::TAdaPID>(b).Variation, 1);
       EXPECT_FALSE(As<blocks::TAdaPID>(b).POn);
     }},
    {"InduPID", [](TMainForm* f) -> model::TBlock* { return new blocks::TInduPID(f); },
     Opener<TInduPIDDialog, blocks::TInduPID>(),
     [](TParamDialog& d) {
       auto& p = As<TInduPIDDialog>(d);
       p.wIntCB->setChecked(true);
       Put(p.wIntEdit, "50");
       p.RB2->setChecked(true);
       p.ManModeCB->setChecked(true);
       Put(p.yManEdit, "20");
       Put(p.TVEdit, "0.5");
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TInduPID>(b);
       EXPECT_TRUE(p.WInternal);
       EXPECT_EQ(p.WMax, 50.0L);
       EXPECT_FALSE(p.ShowParameters);
       EXPECT_TRUE(p.Manual);
       EXPECT_EQ(p.YManMax, 20.0L);
       EXPECT_EQ(p.TV, 0.5L);
     },
     [](TParamDialog& d) {
       auto& p = As<TInduPIDDialog>(d);
       p.ManModeCB->setChecked(true);
       p.RBBegrOn->setChecked(true);
       Put(p.yMinEdit, "1");
       Put(p.yMaxEdit, "0");
     },
     Text(1108),
     [](model::TBlock& b) {
       auto& p = As<blocks::TInduPID>(b);
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_TRUE(p.Manual);
       EXPECT_EQ(p.YMin, 1.0L);
       EXPECT_EQ(p.YMax, 0.0L);
     }},
    {"TransFct", [](TMainForm* f) -> model::TBlock* { return new blocks::TTransFct(f); },
     Opener<TTransFctDialog, blocks::TTransFct>(),
     [](TParamDialog& d) {
       auto& p = As<TTransFctDialog>(d);
       p.UpDown1->SetPosition(1);
       Put(p.NumPage->Fields[1], "2");
       p.UpDown2->SetPosition(2);
       Put(p.DenomPage->Fields[2], "0.5");
       Put(p.x0Page->Fields[1], "3");
     },
     [](model::TBlock& b) {
       auto& p = As<blocks::TTransFct>(b);
       EXPECT_EQ(p.NumDegree, 1);
       EXPECT_EQ(p.Order, 2);
       EXPECT_EQ(p.B[0], 1.0L);
       EXPECT_EQ(p.B[1], 2.0L);
       EXPECT_EQ(p.A[1], 1.0L);
       EXPECT_EQ(p.A[2], 0.5L);
       EXPECT_EQ(model::At(p.X0, 2), 3.0L);
     },
     [](TParamDialog& d) {
       As<TTransFctDialog>(d).UpDown1->SetPosition(2);
       Put(As<TTransFctDialog>(d).NumPage->Fields[2], "4");
     },
     Text(1102),
     [](model::TBlock& b) {
       // The name is taken before the degree check; the function waits for it.
       EXPECT_EQ(b.BlockName, "Renamed");
       EXPECT_EQ(As<blocks::TTransFct>(b).NumDegree, 0);
       EXPECT_EQ(As<blocks::TTransFct>(b).B[2], 0.0L);
     }},
    {"ZTransFct", [](TMainForm* f) -> model::TBlock* { return new blocks::TZTransFct(f); },
     Opener<TZTransFctDialog, blocks::TZTransFct>(),
     [](TParamDialog& d) {
       Put(As<TZTransFctDialog>(d).TEdit, "0.5");
       Put(As<TZTransFctDialog>(d).DenomPage->Fields[0], "0");
     },
     [](model::TBlock& b) {
       EXPECT_EQ(As<blocks::TZTransFct>(b).T, 0.5L);
       EXPECT_EQ(As<blocks::TZTransFct>(b).A[0], 0.0L);
     },
     [](TParamDialog& d) {
       Put(As<TZTransFctDialog>(d).TEdit, "0.25");
       As<TZTransFctDialog>(d).UpDown1->SetPosition(3);
     },
     Text(1102),
     [](model::TBlock& b) {
       // The name and the sample time are taken; the function waits for the degree check.
       auto& z = As<blocks::TZTransFct>(b);
       EXPECT_EQ(z.T, 0.25L);
       EXPECT_EQ(z.NumDegree, 0);
       EXPECT_EQ(b.BlockName, "Renamed");
     }},
    {"Generator", [](TMainForm* f) -> model::TBlock* { return new blocks::TGenerator(f, 0, 0, false, -1); },
     Opener<TGeneratorDialog, blocks::TGenerator>(),
     [](TParamDialog& d) {
       auto& p = As<TGeneratorDialog>(d);
       p.RadioButton1->setChecked(true);
       Put(p.AmplitudeEdit, "2");
       Put(p.OmegaEdit, "3");
       Put(p.PhaseEdit, "90");
       p.ZeroStartCheckbox->setChecked(true);
     },
     [](model::TBlock& b) {
       auto& g = As<blocks::TGenerator>(b);
       EXPECT_EQ(g.SignalType, blocks::TGenerator::kSine);
       EXPECT_EQ(g.Amplitude, 2.0L);
       EXPECT_EQ(g.Omega, 3.0L);
       EXPECT_EQ(g.Phase, 90.0L);
       EXPECT_TRUE(g.JumpAtZero);
     },
     [](TParamDialog& d) {
       auto& p = As<TGeneratorDialog>(d);
       p.RadioButton4->setChecked(true);
       p.FunctionNameEdit->setText(QStringLiteral("sin(x)"));
     },
     [](model::TBlock&) { return LoadResString(FormulaErrorStringId()); },
     // The values typed stay in the block until Cancel puts them back; the name stays taken.
     [](model::TBlock& b) { EXPECT_EQ(b.BlockName, "Renamed"); }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(LagPidTransferGenerator, DialogTable, ::testing::ValuesIn(kCases), CaseName);

}  // namespace velix::ui::test
