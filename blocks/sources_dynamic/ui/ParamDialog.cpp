#include "blocks/sources_dynamic/ui/ParamDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {
constexpr int kBodyTop = 46;
constexpr int kButtonBand = 52;
}  // namespace

TParamDialog::TParamDialog(QWidget* owner, model::TBlock& block, const QString& caption)
    : TVeBlockDialog(owner, block) {
  setWindowTitle(caption);
  // OK closes only when the checks pass, so the base's closing connection is replaced.
  disconnect(OKBtn, &QPushButton::clicked, this, nullptr);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  Body = new QWidget(this);
  BodyLayout = new QVBoxLayout(Body);
  BodyLayout->setContentsMargins(0, 0, 0, 0);
}

void TParamDialog::FinishLayout() {
  // Every page title shows whole: without scroll buttons and shortened titles a page control
  // asks for the width of all its titles, and the dialog is made at least that wide.
  for (QTabWidget* pages : Body->findChildren<QTabWidget*>()) {
    pages->setUsesScrollButtons(false);
    pages->setElideMode(Qt::ElideNone);
    // A page added after an earlier finish (a derived dialog's) is asked for anew.
    pages->updateGeometry();
  }
  BodyLayout->invalidate();
  Body->adjustSize();
  const QSize size = Body->sizeHint();
  const int width = std::max(313, size.width() + 16);
  Body->setGeometry(8, kBodyTop, width - 16, size.height());
  SetClientSize(width, kBodyTop + size.height() + kButtonBand);
}

bool TParamDialog::FieldsValid() {
  // The number fields carry no meta-object of their own, so they are told apart by their type.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    auto* field = dynamic_cast<TNumberEdit*>(edit);
    // A click on OK that took the focus from a field it refuses: the field's box follows.
    if (field && field->RefusalPending()) return false;
    if (!field || !field->isEnabled() || field->isReadOnly() || !FieldRefused(*field)) continue;
    const int code = field->CheckValueText();
    return RefuseInput(field, [field, code] { field->ShowNumberError(code); });
  }
  return true;
}

bool TParamDialog::FieldRefused(const TNumberEdit& field) {
  return !field.ShowsStoredValue() && field.CheckValueText() != 0;
}

void TParamDialog::OKBtnClick() {
  if (!FieldsValid()) return;
  bool passed = true;
  if (TakeValuesFirst) {
    TVeBlockDialog::OKBtnClick();
    // What is written here stays in the block when a check keeps the dialog open, so the next
    // OK compares the controls with it (a control set back to its first state is taken again).
    Untouched.Taking([this, &passed] {
      TakeValues();
      passed = Check();
    });
  } else {
    passed = Check();
  }
  if (!passed) return;
  if (!TakeValuesFirst) TVeBlockDialog::OKBtnClick();
  Apply();
  accept();
}

TRealEdit* TParamDialog::RealField(long double min, long double max) {
  auto* field = new TRealEdit(this);
  field->SetFormat("%16.10g");
  field->SetNoBlanks(true);
  field->SetIsZeroAllowed(true);
  field->SetMinValue(min);
  field->SetMaxValue(max);
  field->setMinimumWidth(110);
  return field;
}

TIntegerEdit* TParamDialog::IntegerField(int min, int max) {
  auto* field = new TIntegerEdit(this);
  field->SetNoBlanks(true);
  field->SetIsZeroAllowed(true);
  field->SetMinValue(min);
  field->SetMaxValue(max);
  field->setMaximumWidth(50);
  return field;
}

QGroupBox* TParamDialog::Group(const QString& title, QFormLayout*& form) {
  auto* group = new QGroupBox(title, this);
  form = new QFormLayout(group);
  form->setLabelAlignment(Qt::AlignLeft);
  return group;
}

void TParamDialog::Row(QFormLayout* form, const QString& label, QWidget* field) {
  auto* text = new QLabel(label, form->parentWidget());
  SetBuddy(text, field);
  form->addRow(text, field);
}

QCheckBox* TParamDialog::ExportBox(const QString& caption) { return new QCheckBox(caption, this); }

}  // namespace velix::ui
