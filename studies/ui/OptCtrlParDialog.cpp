#include "studies/ui/OptCtrlParDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/DataFileDialogs.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"
#include "foundation/TextUtils.h"

namespace velix::ui {

TDataFileDialogs* TParOptCtrlParDialog::FileDialogs = nullptr;

namespace {

TDataFileDialogs& Dialogs() {
  static TQtDataFileDialogs qtDialogs;
  return TParOptCtrlParDialog::FileDialogs ? *TParOptCtrlParDialog::FileDialogs : qtDialogs;
}

QSpinBox* Spin(int min, int max, int value) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setValue(value);
  return s;
}

QLineEdit* RealEdit(long double value) {
  return new QLineEdit(QString::fromStdString(TrimText(rtl::Format("%16.10g", {value}))));
}

}  // namespace

TParOptCtrlParDialog::TParOptCtrlParDialog(QWidget* owner, studies::TParOptControlPars& p)
    : QDialog(owner), pars_(p) {
  setWindowTitle("Optimierungs-Steuerparameter");
  nIndEdit = Spin(2, 500, p.nInd);
  nMutEdit = Spin(1, 100, p.nMut);
  nGenEdit = Spin(1, 32767, p.nGen);
  nNischEdit = Spin(0, 10, p.nNisch);
  nOutEdit = Spin(1, 32767, p.nOut);
  IntegerEdit1 = Spin(1, 32767, p.nOutOpt);
  IntegerEdit2 = Spin(1, 32767, p.nOutGraph);
  nRandomEdit = Spin(1, 1000000, p.Seed);
  LetalfaktorEdit = RealEdit(p.Letalfaktor);
  SollvielfaltEdit = RealEdit(p.Sollvielfalt);
  QMinEdit = RealEdit(p.QMin);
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
  f1->addRow("Individuen:", nIndEdit);
  f1->addRow("Mutationen je Generation:", nMutEdit);
  f1->addRow("Generationen:", nGenEdit);
  f1->addRow("Abbruch bei Q <=", QMinEdit);
  f1->addRow("Startwert Zufallszahlen:", nRandomEdit);
  f1->addRow(x0RB1);
  f1->addRow(x0RB2);
  f1->addRow(AutoCB);
  tabs->addTab(page1, "Optimierung");
  auto* page2 = new QWidget;
  auto* f2 = new QFormLayout(page2);
  f2->addRow("Nischen:", nNischEdit);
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
  f3->addRow("Protokoll alle ... Generationen:", nOutEdit);
  f3->addRow("Parameteranzeige alle ... Generationen:", IntegerEdit1);
  f3->addRow("Grafik alle ... Generationen:", IntegerEdit2);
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
    if (OKClick()) accept();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("Steuerparameter"); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    std::string name = ProtFilenameEdit->text().toStdString();
    if (Dialogs().ExecuteOpen(name, LoadResString(1526) + " (*.*)|*.*"))
      ProtFilenameEdit->setText(QString::fromStdString(name));
  });
}

bool TParOptCtrlParDialog::OKClick() {
  struct TRealField {
    QLineEdit* Edit;
    long double Min, Max;
    long double Value = 0;
  } reals[] = {{LetalfaktorEdit, 0, 1}, {SollvielfaltEdit, 0, 1}, {QMinEdit, -1e4932L, 1e4932L}};
  for (TRealField& r : reals) {
    const std::string text = r.Edit->text().toStdString();
    if (text.find(' ') != std::string::npos || !rtl::ParseReal(text, r.Value) || r.Value < r.Min || r.Value > r.Max) {
      r.Edit->setFocus();
      r.Edit->selectAll();
      return false;
    }
  }
  pars_.nInd = nIndEdit->value();
  pars_.nMut = nMutEdit->value();
  pars_.nGen = nGenEdit->value();
  pars_.nNisch = nNischEdit->value();
  pars_.nOut = nOutEdit->value();
  pars_.nOutOpt = IntegerEdit1->value();
  pars_.nOutGraph = IntegerEdit2->value();
  pars_.Seed = nRandomEdit->value();
  pars_.Letalfaktor = reals[0].Value;
  pars_.Sollvielfalt = reals[1].Value;
  pars_.QMin = reals[2].Value;
  pars_.ProtFilename = ProtFilenameEdit->text().toStdString();
  pars_.ProtActive = CBProt->isChecked();
  pars_.AutoAccept = AutoCB->isChecked();
  pars_.InitMode = x0RB1->isChecked() ? 1 : 2;
  return true;
}

}  // namespace velix::ui
