/*
 * Builds the dialogs of the on-delay, off-delay, on/off-delay and pulse-width modulator blocks.
 * The on-delay and off-delay dialogs share one protected constructor that differs only in caption
 * and time label, and both write T1 and the export flag through the shared TSingleDelay part.
 * Every field is capped at kMaxTime. The delays may be 0, while the two PWM values start at 1e-30
 * so neither can be zero.
 */
#include "blocks/static_logic/ui/TimerDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/static_logic/Timers.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {
namespace {
// Upper bound of every numeric field in this file.
constexpr long double kMaxTime = 1e30L;
}

TSingleDelayDialog::TSingleDelayDialog(QWidget* owner, blocks::TSingleDelay& block, const QString& caption,
                                       const QString& label)
    : TParamDialog(owner, block, caption), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  // The caller's label names the time, so one constructor serves both the on-delay and the
  // off-delay.
  Row(form, label, RealEdit1 = RealField(0, kMaxTime));
  form->addRow(ExportCB = ExportBox());
  FinishLayout();
  RealEdit1->SetValue(block.T1);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TSingleDelayDialog::Apply() {
  block_.T1 = RealEdit1->Value();
  // The time is always written; the export flag goes through Untouched.Take with its checkbox as
  // the widget.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

TOnDelayDialog::TOnDelayDialog(QWidget* owner, blocks::TOnDelay& block)
    : TSingleDelayDialog(owner, block, QString::fromUtf8("Einschaltverzögerung"),
                         QString::fromUtf8("&Einschaltverzögerung T1:")) {}

TOffDelayDialog::TOffDelayDialog(QWidget* owner, blocks::TOffDelay& block)
    : TSingleDelayDialog(owner, block, QString::fromUtf8("Ausschaltverzögerung"),
                         QString::fromUtf8("&Ausschaltverzögerung T1:")) {}

TOnOffDelayDialog::TOnOffDelayDialog(QWidget* owner, blocks::TOnOffDelay& block)
    : TParamDialog(owner, block, QString::fromUtf8("Ein-/Ausschaltverzögerung")), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  Row(form, QString::fromUtf8("&Einschaltverzögerung T1:"), RealEdit1 = RealField(0, kMaxTime));
  Row(form, QString::fromUtf8("&Ausschaltverzögerung T2:"), RealEdit2 = RealField(0, kMaxTime));
  form->addRow(CheckBox1 = new QCheckBox(QString::fromUtf8("&Retrigger möglich, solange Ausgang HIGH"), this));
  form->addRow(CheckBox2 = new QCheckBox(QString::fromUtf8("&Trigger: Eingang = HIGH für mindestens T1"), this));
  form->addRow(ExportCB = ExportBox());
  FinishLayout();
  RealEdit1->SetValue(block.T1);
  RealEdit2->SetValue(block.T2);
  CheckBox1->setChecked(block.RetriggerMode);
  CheckBox2->setChecked(block.TriggerMode);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TOnOffDelayDialog::Apply() {
  block_.T1 = RealEdit1->Value();
  block_.T2 = RealEdit2->Value();
  // Each option is taken through Untouched.Take against its own checkbox, just as the export flag
  // is.
  Untouched.Take(block_.RetriggerMode, CheckBox1->isChecked(), {CheckBox1});
  Untouched.Take(block_.TriggerMode, CheckBox2->isChecked(), {CheckBox2});
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

TPWMDialog::TPWMDialog(QWidget* owner, blocks::TPWM& block)
    : TParamDialog(owner, block, QStringLiteral("Pulsbreitenmodulator (PWM)")), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  // The lower bound of 1e-30 keeps both the period and the full-scale input above 0.
  Row(form, QStringLiteral("&Periodendauer T0 (max. Pulsbreite):"), T0Edit = RealField(1e-30L, kMaxTime));
  Row(form, QString::fromUtf8("&Eingangswert x0 für max. Pulsbreite:"), x0Edit = RealField(1e-30L, kMaxTime));
  FinishLayout();
  T0Edit->SetValue(block.T0);
  x0Edit->SetValue(block.x0);
  NoteFilled();
}

void TPWMDialog::Apply() {
  block_.T0 = T0Edit->Value();
  // Both values are written without any cross-check between them.
  block_.x0 = x0Edit->Value();
}

}  // namespace velix::ui
