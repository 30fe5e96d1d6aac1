#include "codegen/ui/CCodeOptionsDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/display/ui/DialogHelpers.h"
#include "codegen/CCodeConfig.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "platform/ui/QtUiServices.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::codegen::ui {

namespace {

// The most fraction bits for which the integer bits' range [f, 32 - f] is not empty: with more,
// every integer bit count would make the format wider than 32 bits, which the settings take
// for floating point.
constexpr int kMaxFractionBits = 16;

template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// An edit with its "Suchen..." button: the program's own open or save dialog, starting at the
// edit's text, with the filter in the class library's form ("text|pattern"), so that its
// pattern matches in both letter cases and the dialog speaks German.
QWidget* FileRow(QWidget* owner, QLineEdit* edit, const char* buttonName, bool open, const QString& filter) {
  auto* row = new QWidget;
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  auto* btn = Named(new QPushButton("Suchen..."), buttonName);
  l->addWidget(edit, 1);
  l->addWidget(btn);
  QObject::connect(btn, &QPushButton::clicked, owner, [owner, edit, open, filter] {
    QString chosen;
    if (open) {
      ::velix::ui::TKXOpenDialog d(owner, 0);
      d.FileName = edit->text();
      d.Filter = filter;
      if (!d.Execute()) return;
      chosen = d.FileName;
    } else {
      ::velix::ui::TKXSaveDialog d(owner);
      d.FileName = edit->text();
      d.Filter = filter;
      if (!d.Execute()) return;
      chosen = d.FileName;
    }
    edit->setText(chosen);
  });
  return row;
}

}  // namespace

TCCodeOptionsDlg::TCCodeOptionsDlg(QWidget* owner, TCCodeConfigObject& settings)
    : TRecordDialog(owner), settings_(settings) {
  setWindowTitle("Einstellungen zur C-Code-Generierung");
  setObjectName("TCCodeOptionsDlg");
  PageControl1 = Named(new QTabWidget, "PageControl1");
  PageControl1->addTab(GeneralPage(), "Allgemeine Einstellungen");
  PageControl1->addTab(FilePage(), "Dateieinstellungen");
  PageControl1->addTab(FramePage(), "Rahmenfunktionen");
  PageControl1->setCurrentIndex(2);
  OkBtn = Named(new QPushButton("OK"), "OkBtn");
  Cancelbtn = Named(new QPushButton("Abbrechen"), "Cancelbtn");
  connect(OkBtn, &QPushButton::clicked, this, [this] {
    if (velix::ui::NumberFieldsAccept(*this) && OkBtnClick()) accept();
  });
  connect(Cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(Cancelbtn);
  auto* main = new QVBoxLayout(this);
  main->addWidget(PageControl1);
  main->addLayout(buttons);
  Fill();
  for (QRadioButton* r : {FixedNumBox, FloatNumbox, StdIOBox, SimBox, DLLbox, IOBox})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  connect(UseShift, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  for (velix::ui::TIntegerEdit* bits : {FracbitsEdit, IntBitsEdit})
    connect(bits, &QLineEdit::textChanged, this, [this] {
      if (updating_) return;
      if (!filling_) bitsTouched_ = true;
      UpdateControls();
    });
  UpdateControls();
  filling_ = false;
  // No button is the default: Enter in a field clicks none (the first button Qt would pick
  // otherwise is a file's search, which Enter would open).
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  NoteFilled();
}

QWidget* TCCodeOptionsDlg::GeneralPage() {
  auto* page = new QWidget;
  auto* number = new QGroupBox("Zahlenformat");
  auto* form = new QFormLayout(number);
  // UpdateControls sets the bounds of both.
  FracbitsEdit = Named(display::ui::IntegerField(number, 0, kMaxFractionBits, "%d", 0), "FracbitsEdit");
  IntBitsEdit = Named(display::ui::IntegerField(number, 0, 32, "%d", 0), "IntBitsEdit");
  QWidget* fracCell = display::ui::WithUpDown(FracbitsEdit, 0, kMaxFractionBits, "", &Fracbits);
  QWidget* intCell = display::ui::WithUpDown(IntBitsEdit, 0, 32, "", &IntBits);
  Fracbits->setObjectName("Fracbits");
  IntBits->setObjectName("IntBits");
  FloatTypeBox = Named(new QComboBox, "FloatTypeBox");
  FloatTypeBox->addItems({"float", "double", "long double"});
  FracLabel = new QLabel("Bits des &Nachkommateils:");
  FracLabel->setBuddy(FracbitsEdit);
  IntLabel = new QLabel("Bits des &Vorkommateils:");
  IntLabel->setBuddy(IntBitsEdit);
  FloatTypeLabel = new QLabel("Zahlen&typ:");
  FloatTypeLabel->setBuddy(FloatTypeBox);
  FixedNumBox = Named(new QRadioButton("Festpunkt&zahlen"), "FixedNumBox");
  FloatNumbox = Named(new QRadioButton("&Fließpunktzahlen"), "FloatNumbox");
  form->addRow(FixedNumBox, FloatNumbox);
  form->addRow(FracLabel, fracCell);
  form->addRow(IntLabel, intCell);
  form->addRow(FloatTypeLabel, FloatTypeBox);
  auto* other = new QGroupBox("Sonstige Einstellungen");
  auto* ol = new QVBoxLayout(other);
  UseShift = Named(new QCheckBox("S&hiftoperationen verwenden"), "UseShift");
  RightShift = Named(new QCheckBox("&Rechts-Shift arithmetisch"), "RightShift");
  UseSignal = Named(new QCheckBox("C-Si&gnale verarbeiten"), "UseSignal");
  CheckSignals = Named(new QCheckBox("Signal&bereichsüberprüfung"), "CheckSignals");
  for (QCheckBox* c : {UseShift, RightShift, UseSignal, CheckSignals}) ol->addWidget(c);
  auto* memory = new QGroupBox("Speichernutzung");
  auto* ml = new QVBoxLayout(memory);
  ParamsAsConst = Named(new QCheckBox("&Konstanten zulässig"), "ParamsAsConst");
  ml->addWidget(ParamsAsConst);
  auto* l = new QVBoxLayout(page);
  l->addWidget(number);
  l->addWidget(other);
  l->addWidget(memory);
  return page;
}

QWidget* TCCodeOptionsDlg::FilePage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet1");
  RefFileEdit = Named(new QLineEdit, "RefFileEdit");
  CFileEdit = Named(new QLineEdit, "CFileEdit");
  ConstFileEdit = Named(new QLineEdit, "ConstFileEdit");
  ParamFileEdit = Named(new QLineEdit, "ParamFileEdit");
  auto* ref = new QGroupBox("Verweisdatei");
  (new QVBoxLayout(ref))
      ->addWidget(FileRow(this, RefFileEdit, "RefSearchBtn", true, "Verweisdatei (*.REF)|*.REF"));
  auto* files = new QGroupBox("Zu erzeugende Dateien");
  auto* fl = new QFormLayout(files);
  fl->addRow("c-Datei:", FileRow(this, CFileEdit, "CSearchBtn", false, "C-Quelltextdatei (*.c)|*.c"));
  fl->addRow("Headerdatei:", FileRow(this, ConstFileEdit, "ConstSearchBtn", false, "Headerdateien (*.h)|*.h"));
  fl->addRow("Parameter-Identifier-Zuordnungsdatei:",
             FileRow(this, ParamFileEdit, "SearchParam", false, "Parameteridentifierdatei (*.par)|*.par"));
  auto* l = new QVBoxLayout(page);
  l->addWidget(ref);
  l->addWidget(files);
  l->addStretch();
  return page;
}

QWidget* TCCodeOptionsDlg::FramePage() {
  auto* page = new QWidget;
  auto* group = new QGroupBox(" main() - Funktionen ");
  auto* l = new QVBoxLayout(group);
  FileNameLabel = Named(new QLabel, "FileNameLabel");
  StdIOBox = Named(new QRadioButton("&Standard Ein-/Ausgabe"), "StdIOBox");
  SimBox = Named(new QRadioButton("&Ausgabe in SIM-Dateien"), "SimBox");
  DLLbox = Named(new QRadioButton("&Windows-DLL für VELIX"), "DLLbox");
  IOBox = Named(new QRadioButton("Aus &I/O-Beschreibungsdatei"), "IOBox");
  MainFctBox = Named(new QComboBox, "MainFctBox");
  l->addWidget(FileNameLabel);
  for (QWidget* w : std::initializer_list<QWidget*>{StdIOBox, SimBox, DLLbox, IOBox, MainFctBox}) l->addWidget(w);
  auto* pl = new QVBoxLayout(page);
  pl->addWidget(group);
  pl->addStretch();
  return page;
}

void TCCodeOptionsDlg::Fill() {
  const TCCodeParameterstruct& p = settings_.Params;
  RefFileEdit->setText(QString::fromStdString(p.ReferenceFileName));
  FileNameLabel->setText(QString::fromStdString(settings_.IOFileName));
  CFileEdit->setText(QString::fromStdString(p.CFileName));
  ConstFileEdit->setText(QString::fromStdString(p.ConstFileName));
  ParamFileEdit->setText(QString::fromStdString(p.ParameterFileName));
  FracbitsEdit->SetValue(p.FractionPart);
  IntBitsEdit->SetValue(p.IntegerPart);
  (p.SignalBitSize > 32 ? FloatNumbox : FixedNumBox)->setChecked(true);
  // A type no item names shows none and stays until one is chosen.
  FloatTypeBox->setCurrentIndex(p.FloatType >= 0 && p.FloatType <= 2 ? p.FloatType : -1);
  UseShift->setChecked(p.Modus & 1);
  RightShift->setChecked(p.Modus & 2);
  UseSignal->setChecked(p.Modus & 4);
  CheckSignals->setChecked(p.Modus & 8);
  (p.AsExample == 2 ? SimBox : p.AsExample == 3 ? DLLbox : p.AsExample == 0 ? IOBox : StdIOBox)->setChecked(true);
  ParamsAsConst->setChecked(p.ParameterAsConstant);
  for (const TCCodeIOObject& e : settings_.IODescription)
    if (e.IsMain) MainFctBox->addItem(QString::fromStdString(e.SectionName));
  const int at = MainFctBox->findText(QString::fromStdString(p.MainFctName));
  MainFctBox->setCurrentIndex(at >= 0 ? at : 0);
}

void TCCodeOptionsDlg::UpdateControls() {
  const bool fixed = !FloatNumbox->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{FracLabel, FracbitsEdit, Fracbits, IntLabel, IntBitsEdit, IntBits})
    w->setEnabled(fixed);
  FloatTypeBox->setEnabled(!fixed);
  FloatTypeLabel->setEnabled(!fixed);
  // Bounds changed by the other field pull a field's value into them; the field the user is
  // typing in keeps its text, which its own check takes on leaving it.
  updating_ = true;
  auto bound = [](velix::ui::TIntegerEdit* edit, velix::ui::TUpDown* upDown, int lo, int hi) {
    upDown->SetRange(lo, hi);
    const int v = edit->Value();
    if ((v < lo || v > hi) && !edit->hasFocus()) edit->SetValue(std::clamp(v, lo, hi));
  };
  const TCCodeParameterstruct& p = settings_.Params;
  const int fracMax = bitsTouched_ ? kMaxFractionBits : std::max(kMaxFractionBits, p.FractionPart);
  bound(FracbitsEdit, Fracbits, 0, fracMax);
  const int frac = std::min(FracbitsEdit->Value(), fracMax);
  if (bitsTouched_) bound(IntBitsEdit, IntBits, frac, 32 - frac);
  else bound(IntBitsEdit, IntBits, std::min(frac, p.IntegerPart), std::max(32 - frac, p.IntegerPart));
  updating_ = false;
  UseShift->setEnabled(fixed);
  RightShift->setEnabled(fixed && UseShift->isChecked());
  UseSignal->setEnabled(!DLLbox->isChecked());
  CheckSignals->setEnabled(fixed);
  MainFctBox->setEnabled(IOBox->isChecked());
}

void TCCodeOptionsDlg::Refuse(const QString& text, QLineEdit* focus) {
  ::velix::ui::RefuseInput(focus, [&] {
    ::velix::ui::AppUiServices().MessageBox(text.toStdString(), "Fehler", MB_OK | MB_ICONERROR);
    PageControl1->setCurrentIndex(1);
  });
}

bool TCCodeOptionsDlg::OkBtnClick() {
  if (CFileEdit->text().trimmed() == ConstFileEdit->text().trimmed()) {
    Refuse("Die angegebenen zu erzeugenden Dateien dürfen nicht identisch sein!", ConstFileEdit);
    return false;
  }
  for (QLineEdit* e : {CFileEdit, ConstFileEdit, ParamFileEdit})
    if (e->text().contains('*')) {
      Refuse("Falscher Dateiname!", e);
      return false;
    }
  TCCodeParameterstruct& p = settings_.Params;
  p.ReferenceFileName = RefFileEdit->text().toStdString();
  Untouched.Take(p.MainFctName, MainFctBox->currentText().toStdString(), {MainFctBox});
  p.CFileName = CFileEdit->text().toStdString();
  p.ConstFileName = ConstFileEdit->text().toStdString();
  p.ParameterFileName = ParamFileEdit->text().toStdString();
  // The up-down positions, held within their bounds: a field that had the focus when the other
  // count moved its bounds still shows its last value, which OK must not take beyond them (fixed
  // point would otherwise be saved wider than 32 bits, that is as floating point).
  p.FractionPart = std::clamp(FracbitsEdit->Value(), Fracbits->Min(), Fracbits->Max());
  p.IntegerPart = std::clamp(IntBitsEdit->Value(), IntBits->Min(), IntBits->Max());
  Untouched.Take(p.ParameterAsConstant, ParamsAsConst->isChecked(), {ParamsAsConst});
  // The number type and the signal size follow the bits only when one of them was changed: a
  // stored format the generator cannot form (more than 32 bits) stays as it came, and the
  // generator refuses it with its message.
  Untouched.Take(p.SignalBitSize, FloatNumbox->isChecked() ? 33 : p.FractionPart + p.IntegerPart,
                 {FloatNumbox, FracbitsEdit, IntBitsEdit});
  Untouched.Take(p.FloatType, FloatTypeBox->currentIndex(), {FloatTypeBox});
  // Each switch of the mode word is its own bit; bits no box shows stay as they came.
  const std::pair<QCheckBox*, int> bits[] = {{UseShift, 1}, {RightShift, 2}, {UseSignal, 4}, {CheckSignals, 8}};
  for (const auto& [box, bit] : bits) Untouched.Take(p.Modus, box->isChecked() ? p.Modus | bit : p.Modus & ~bit, {box});
  Untouched.Take(p.AsExample, StdIOBox->isChecked() ? 1 : SimBox->isChecked() ? 2 : DLLbox->isChecked() ? 3 : 0,
                 {StdIOBox});
  return true;
}

}  // namespace velix::codegen::ui
