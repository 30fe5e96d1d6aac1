/*
 * Builds a three-page form over a TParOptControlPars record. Counts go into number fields paired
 * with up-down controls, the seed and the reals into bounded number fields, and the flags and
 * start mode into check boxes and radio buttons. The constructor loads each control from the
 * record. On OK every number field first vets its text, then OKClick writes the controls back into
 * the record and the dialog closes accepted. Counts are read from the up-down positions, and they,
 * the flags and the start mode pass through Untouched.Take together with their source control.
 */
#include "studies/ui/OptCtrlParDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/static_logic/ui/DialogRows.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"

namespace velix::ui {

// Null by default, so Dialogs() falls back to the Qt file dialogs; a non-null pointer replaces
// them for every instance.
TDataFileDialogs* TParOptCtrlParDialog::FileDialogs = nullptr;

namespace {

// The fallback is built once, on the first call, and reused. FileDialogs is read on each call, so
// setting it later takes effect at once.
TDataFileDialogs& Dialogs() {
  static TQtDataFileDialogs qtDialogs;
  return TParOptCtrlParDialog::FileDialogs ? *TParOptCtrlParDialog::FileDialogs : qtDialogs;
}

// A number field of the program with its format and bounds, showing `value`.
template <class TEdit, class T>
TEdit* Field(const char* format, T min, T max, T value) {
  auto* e = new TEdit;
  e->SetFormat(format);
  e->SetMinValue(min);
  e->SetMaxValue(max);
  e->SetValue(value);
  return e;
}

TIntegerEdit* Count(int min, int max, int value) { return Field<TIntegerEdit>("%3d", min, max, value); }

// A count that an up-down control holds: it enters the control within the control's bounds, as an
// up-down position stays within them, so OK hands back a count the strategy can run with also
// for a record written by hand. A count beyond the 16-bit range is held at the bound rather than
// wrapped as a 16-bit position would be (40000 would wrap to a negative count).
TIntegerEdit* UpDownCount(int min, int max, int value) { return Count(min, max, std::clamp(value, min, max)); }

TRealEdit* Real(long double min, long double max, long double value) {
  return Field<TRealEdit>("%16.10g", min, max, value);
}

}  // namespace

TParOptCtrlParDialog::TParOptCtrlParDialog(QWidget* owner, studies::TParOptControlPars& p)
    : TRecordDialog(owner), pars_(p) {
  setWindowTitle("Optimierungs-Steuerparameter");
  // Each bound pair here matches the one its SpinRow gets below, so the clamp and the up-down
  // range agree; for example, a record with nInd 1 opens showing 2.
  nIndEdit = UpDownCount(2, 500, p.nInd);
  nMutEdit = UpDownCount(1, 100, p.nMut);
  nGenEdit = UpDownCount(1, 32767, p.nGen);
  nNischEdit = UpDownCount(0, 10, p.nNisch);
  nOutEdit = UpDownCount(1, 32767, p.nOut);
  IntegerEdit1 = UpDownCount(1, 32767, p.nOutOpt);
  IntegerEdit2 = UpDownCount(1, 32767, p.nOutGraph);
  // The seed has no up-down control, so it is neither clamped nor read back from a position; its
  // value goes in as it stands.
  nRandomEdit = Count(1, 1000000, p.Seed);
  LetalfaktorEdit = Real(0, 1, p.Letalfaktor);
  SollvielfaltEdit = Real(0, 1, p.Sollvielfalt);
  QMinEdit = Real(0, 0, p.QMin);  // no bounds
  ProtFilenameEdit = new QLineEdit(QString::fromStdString(p.ProtFilename));
  CBProt = new QCheckBox("Protokoll schreiben");
  CBProt->setChecked(p.ProtActive != 0);
  AutoCB = new QCheckBox("Optimale Parameter automatisch übernehmen");
  AutoCB->setChecked(p.AutoAccept != 0);
  x0RB1 = new QRadioButton("Normalverteilt um die Startwerte");
  x0RB2 = new QRadioButton("Gleichverteilt im Suchbereich");
  (p.InitMode == 1 ? x0RB1 : x0RB2)->setChecked(true);

  auto* tabs = new QTabWidget;
  auto* page1 = new QWidget;
  auto* f1 = new QFormLayout(page1);
  // OKClick dereferences nIndUpDown and the other up-down members, and this file sets them only
  // through these SpinRow calls, so each count needs its row here.
  f1->addRow("Individuen:", SpinRow(nullptr, nIndEdit, nIndUpDown, 2, 500));
  f1->addRow("Mutationen je Generation:", SpinRow(nullptr, nMutEdit, nMutUpDown, 1, 100));
  f1->addRow("Generationen:", SpinRow(nullptr, nGenEdit, nGenUpDown, 1, 32767));
  f1->addRow("Abbruch bei Q <=", QMinEdit);
  f1->addRow("Startwert Zufallszahlen:", nRandomEdit);
  f1->addRow(x0RB1);
  f1->addRow(x0RB2);
  f1->addRow(AutoCB);
  tabs->addTab(page1, "Optimierung");
  auto* page2 = new QWidget;
  auto* f2 = new QFormLayout(page2);
  f2->addRow("Nischen:", SpinRow(nullptr, nNischEdit, nNischUpDown, 0, 10));
  f2->addRow("Letalfaktor:", LetalfaktorEdit);
  f2->addRow("Sollvielfalt:", SollvielfaltEdit);
  tabs->addTab(page2, "Strategie");
  auto* page3 = new QWidget;
  auto* f3 = new QFormLayout(page3);
  Button4 = new QPushButton("&Suchen...");
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(ProtFilenameEdit);
  fileRow->addWidget(Button4);
  f3->addRow(CBProt);
  f3->addRow("Protokolldatei:", fileRow);
  f3->addRow("Protokoll alle ... Generationen:", SpinRow(nullptr, nOutEdit, nOutUpDown, 1, 32767));
  f3->addRow("Parameteranzeige alle ... Generationen:", SpinRow(nullptr, IntegerEdit1, nOutOptUpDown, 1, 32767));
  f3->addRow("Grafik alle ... Generationen:", SpinRow(nullptr, IntegerEdit2, nOutGraphUpDown, 1, 32767));
  tabs->addTab(page3, "Protokollierung");
  Button1 = new QPushButton("OK");
  Button2 = new QPushButton("Abbrechen");
  Button3 = new QPushButton("&Hilfe");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(tabs);
  all->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // If any field's text does not pass, the dialog stays open and nothing is written to the
    // record; OKClick and accept run only after every field passes.
    if (!NumberFieldsAccept(*this)) return;
    OKClick();
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("Steuerparameter"); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    std::string name = ProtFilenameEdit->text().toStdString();
    // The name goes in as the current text and comes back as the chosen path only when the user
    // confirms; on cancel the field keeps its text.
    if (Dialogs().ExecuteOpen(name, LoadResString(1526) + " (*.*)|*.*"))
      ProtFilenameEdit->setText(QString::fromStdString(name));
  });
  // No button is the default: Enter in a field clicks none (the first button Qt would pick
  // otherwise is the protocol file's search, which Enter would open).
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // Runs after every control holds the record's values and every button is connected.
  NoteFilled();
}

void TParOptCtrlParDialog::OKClick() {
  // Counts come from the up-down positions rather than the fields' texts, each passed with the
  // field associated with its up-down control.
  Untouched.Take(pars_.nInd, nIndUpDown->Position(), {nIndUpDown->Associate()});
  Untouched.Take(pars_.nMut, nMutUpDown->Position(), {nMutUpDown->Associate()});
  Untouched.Take(pars_.nGen, nGenUpDown->Position(), {nGenUpDown->Associate()});
  Untouched.Take(pars_.nNisch, nNischUpDown->Position(), {nNischUpDown->Associate()});
  Untouched.Take(pars_.nOut, nOutUpDown->Position(), {nOutUpDown->Associate()});
  Untouched.Take(pars_.nOutOpt, nOutOptUpDown->Position(), {nOutOptUpDown->Associate()});
  Untouched.Take(pars_.nOutGraph, nOutGraphUpDown->Position(), {nOutGraphUpDown->Associate()});
  // The seed and the reals are assigned straight from the field values, without Untouched.Take.
  pars_.Seed = nRandomEdit->Value();
  pars_.Letalfaktor = LetalfaktorEdit->Value();
  pars_.Sollvielfalt = SollvielfaltEdit->Value();
  pars_.QMin = QMinEdit->Value();
  pars_.ProtFilename = ProtFilenameEdit->text().toStdString();
  Untouched.Take(pars_.ProtActive, CBProt->isChecked(), {CBProt});
  Untouched.Take(pars_.AutoAccept, AutoCB->isChecked(), {AutoCB});
  // InitMode 1 stands for the first radio button and 2 for the second, as in the constructor. A
  // stored value such as 0 opened with the second button checked and is written back as 2.
  Untouched.Take(pars_.InitMode, x0RB1->isChecked() ? 1 : 2, {x0RB1});
}

}  // namespace velix::ui
