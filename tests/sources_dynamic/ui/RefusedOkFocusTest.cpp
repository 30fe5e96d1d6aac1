// A dialog whose OK refuses its input shows its box, keeps the dialog open and, once the box is
// answered, has the focus on the offending field with the field's whole text selected, so the
// user types the mended value straight away. One case per kind of check: a dialog's own check on
// its values, a count below the wiring, a degree check, a typed number text the OK check refuses,
// a pin count in a spin box, and the shell's and the code generator's dialogs.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/coupling/ui/TCPDialogs.h"
#include "blocks/display/Bargraph.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/ui/DrivingCurveDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "codegen/CCodeConfig.h"
#include "codegen/ui/CCodeOptionsDlg.h"
#include "model/ui/DialogControls.h"
#include "shell/ui/BreakpointDialog.h"
#include "shell/ui/SimParaDialog.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/sources_dynamic/RunFixture.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

// A dialog set up so that its OK is refused: the block it edits (kept alive with it), the OK
// button and the field the refusal is about.
struct TRefusal {
  std::vector<std::unique_ptr<model::TBlock>> Blocks;
  std::unique_ptr<QDialog> Dialog;
  QAbstractButton* Ok = nullptr;
  QWidget* Field = nullptr;
  std::string Box;  // the text of the box the refusal shows
  // Typing done once the dialog shows with the focus on OK, for a dialog whose first field would
  // otherwise be left with the text and refuse it on its own.
  std::function<void()> TypeShown;
};

// The control that takes the keyboard for `field` (a cell with an up-down control hands it on).
QWidget* Receiver(QWidget* field) {
  while (field->focusProxy() != nullptr) field = field->focusProxy();
  return field;
}

// The text of a control and the part of it that is selected; false for a control without one.
bool TextAndSelection(QWidget* w, QString& text, QString& selected) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    text = edit->text(), selected = edit->selectedText();
    return true;
  }
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
    auto* edit = spin->findChild<QLineEdit*>();
    text = edit->text(), selected = edit->selectedText();
    return true;
  }
  return false;
}

TEST_F(DialogTest, RefusedOkPutsTheFocusOnTheOffendingFieldWithItsTextSelected) {
  TMainForm& form = form_;
  struct TCase {
    const char* Name;
    std::function<void(TRefusal&)> Make;
  };
  const TCase cases[] = {
      {"driving curve: TH not above twice TV",
       [&form](TRefusal& r) {
         auto* b = new blocks::TDrivingCurve(&form, 0, 0, false, -1);
         r.Blocks.emplace_back(b);
         auto* d = new TDrivingCurveDialog(nullptr, *b);
         r.Dialog.reset(d);
         Type(d->TVEdit, "1");
         Type(d->THEdit, "2");
         r.Ok = d->OKBtn, r.Field = d->THEdit;
         r.Box = "Die Hochlaufzeit TH muss größer als das Doppelte der Verschliffzeit TV sein.";
       }},
      {"driving curve: a typed amplitude that is no number",
       [&form](TRefusal& r) {
         auto* b = new blocks::TDrivingCurve(&form, 0, 0, false, -1);
         r.Blocks.emplace_back(b);
         auto* d = new TDrivingCurveDialog(nullptr, *b);
         r.Dialog.reset(d);
         Type(d->AmpEdit, "1,5e");
         r.Ok = d->OKBtn, r.Field = d->AmpEdit;
         r.Box = FieldBoxText(1);
       }},
      {"transfer function: numerator degree above the denominator's",
       [&form](TRefusal& r) {
         auto* b = new blocks::TTransFct(&form);
         r.Blocks.emplace_back(b);
         auto* d = new TTransFctDialog(nullptr, *b);
         r.Dialog.reset(d);
         d->UpDown2->SetPosition(1);
         d->UpDown1->SetPosition(2);
         r.Ok = d->OKBtn, r.Field = d->UpDown1->Associate();
         r.Box = "Der Zählergrad darf nicht größer als der Nennergrad sein.";
       }},
      {"transfer function: a denominator degree of 9 brought by the record",
       [&form](TRefusal& r) {
         auto* b = new blocks::TTransFct(&form);
         b->Order = 9;
         r.Blocks.emplace_back(b);
         auto* d = new TTransFctDialog(nullptr, *b);
         r.Dialog.reset(d);
         r.Ok = d->OKBtn, r.Field = d->UpDown2->Associate();
         r.Box = "Zähler- und Nennergrad dürfen höchstens 8 sein.";
       }},
      {"PID: ymin above ymax",
       [&form](TRefusal& r) {
         auto* b = new blocks::TPID(&form);
         r.Blocks.emplace_back(b);
         auto* d = new TPIDDialog(nullptr, *b);
         r.Dialog.reset(d);
         d->RBBegrOn->setChecked(true);
         Type(d->yMinEdit, "5");
         Type(d->yMaxEdit, "1");
         r.Ok = d->OKBtn, r.Field = d->yMinEdit;
         r.Box = "YMin darf nicht größer als YMax sein.";
       }},
      {"PID: every part switched off (a box, no text)",
       [&form](TRefusal& r) {
         auto* b = new blocks::TPID(&form);
         r.Blocks.emplace_back(b);
         auto* d = new TPIDDialog(nullptr, *b);
         r.Dialog.reset(d);
         for (QCheckBox* part : {d->RBPOn, d->RBIOn, d->RBDOn}) part->setChecked(false);
         r.Ok = d->OKBtn, r.Field = d->RBPOn;
         r.Box = "Ungültige Eingabe";
       }},
      {"unit delay: count below the highest wired input",
       [&form](TRefusal& r) {
         auto* b = new blocks::TUnitDelay(&form);
         b->NumInputs = b->NumOutputs = 3;
         b->Inputs[3] = {b, 1};
         r.Blocks.emplace_back(b);
         auto* d = new TUnitDelayDialog(nullptr, *b);
         r.Dialog.reset(d);
         d->UpDown1->SetPosition(2);
         r.Ok = d->OKBtn, r.Field = d->UpDown1->Associate();
         r.Box = "Die Zahl der Eingänge ist kleiner als die Nummer des höchsten verbundenen Eingangs.";
       }},
      {"three-point element: the middle level above the upper one",
       [&form](TRefusal& r) {
         auto* b = new blocks::TThreePoint(&form);
         r.Blocks.emplace_back(b);
         auto* d = new TThreePointDialog(nullptr, *b);
         r.Dialog.reset(d);
         Type(d->yMinEdit, "-1");
         Type(d->yMidEdit, "2");
         Type(d->yMaxEdit, "1");
         r.Ok = d->OKBtn, r.Field = d->yMidEdit;
         r.Box = "Die Arbeitspunkte oder Umschaltpunkte sind ungültig.";
       }},
      {"bar graph: marker 1 above marker 2",
       [&form](TRefusal& r) {
         auto* b = new display::TBargraph(&form);
         r.Blocks.emplace_back(b);
         auto* d = new display::ui::TBargraphDialog(nullptr, *b);
         r.Dialog.reset(d);
         Type(d->yMinEdit, "0");
         Type(d->yMaxEdit, "10");
         d->CBMark1->setChecked(true);
         d->CBMark2->setChecked(true);
         Type(d->Mark1Edit, "8");
         Type(d->Mark2Edit, "5");
         r.Ok = d->OKBtn, r.Field = d->Mark1Edit;
         r.Box = LoadResString(1122);
       }},
      {"TCP output server: fewer value pins than the wiring uses",
       [&form](TRefusal& r) {
         auto* b = new coupling::TTCPOutServer(&form);
         b->NumInputs = 3;
         b->Inputs[3] = {b, 1};
         r.Blocks.emplace_back(b);
         auto d = coupling::ui::MakeTCPDialog(nullptr, *b);
         d->UpDown3->setValue(2);
         r.Ok = d->OKBtn, r.Field = d->UpDown3;
         r.Dialog = std::move(d);
         r.Box = LoadResString(1105);
       }},
      {"breakpoint: a time below 0",
       [](TRefusal& r) {
         auto* d = new TBreakpointDialog(nullptr, 2.5L);
         r.Dialog.reset(d);
         r.TypeShown = [d] { Type(d->RealEdit1, "-1"); };
         r.Ok = d->OKBtn, r.Field = d->RealEdit1;
         r.Box = FieldBoxText(3);
       }},
      {"simulation parameters: a step too small for the end time",
       [&form](TRefusal& r) {
         form.EndTime = 10;
         form.StepSize = 0.1L;
         auto* d = new TVeSimParaDialog(nullptr, form, 10'000'000);
         r.Dialog.reset(d);
         Type(d->TEdit, "1e-14");
         Type(d->TSimuEdit, "1e10");
         r.Ok = d->OKBtn, r.Field = d->TEdit;
         r.Box = "Schrittweite zu klein oder Endzeit zu groß!";
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRefusal r;
    c.Make(r);
    ASSERT_TRUE(r.Dialog && r.Ok && r.Field);
    QDialog& dialog = *r.Dialog;
    const size_t boxes = ui_.Boxes().size();
    velix::test::FocusField(dialog, *r.Ok);
    if (r.TypeShown) r.TypeShown();
    velix::test::ClickAsMouse(*r.Ok);
    QCoreApplication::processEvents();
    ASSERT_EQ(ui_.Boxes().size(), boxes + 1) << "one box";
    EXPECT_EQ(ui_.Boxes().back().Text, r.Box);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    QWidget* field = Receiver(r.Field);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the offending field has the focus";
    QString text, selected;
    if (TextAndSelection(field, text, selected)) {
      EXPECT_FALSE(text.isEmpty());
      EXPECT_EQ(selected, text) << "its whole text is selected";
    }
    dialog.reject();
  }
}

// The code generator's options: two output files of the same name refuse OK, the second file's
// field takes the focus on its page.
TEST_F(DialogTest, CodeGeneratorOptionsRefusalFocusesTheFileField) {
  codegen::TCCodeConfigObject config;
  config.SetDefaults("/w");
  config.Params.CFileName = "/w/a.c", config.Params.ConstFileName = "/w/a.h", config.Params.ParameterFileName = "/w/a.par";
  codegen::ui::TCCodeOptionsDlg d(nullptr, config);
  d.ConstFileEdit->setText(d.CFileEdit->text());
  velix::test::FocusField(d, *d.OkBtn);
  velix::test::ClickAsMouse(*d.OkBtn);
  ASSERT_FALSE(ui_.Boxes().empty());
  EXPECT_EQ(ui_.Boxes().back().Text, "Die angegebenen zu erzeugenden Dateien dürfen nicht identisch sein!");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), d.ConstFileEdit);
  EXPECT_EQ(d.ConstFileEdit->selectedText(), d.ConstFileEdit->text());
  d.reject();
}

}  // namespace
}  // namespace velix::ui::test
