/*
 * Modal dialog that edits a single simulation time. The value passed in becomes the field's start
 * value. OK checks the field, keeps the value in time_ and accepts, while a refused text shows the
 * field's message and leaves the dialog open. Cancel rejects without touching time_, so Time()
 * then still returns the value passed in. Help opens the "Breakpoints" topic.
 */
#include "shell/ui/BreakpointDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogServices.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

TBreakpointDialog::TBreakpointDialog(QWidget* owner, long double time) : QDialog(owner), time_(time) {
  setWindowTitle(QStringLiteral("Breakpoint setzen"));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QFormLayout;
  RealEdit1 = new TRealEdit(this);
  RealEdit1->SetFormat("%16.10g");
  RealEdit1->SetNoBlanks(true);
  // Zero is accepted together with the minimum of 0, so 0 can be entered.
  RealEdit1->SetIsZeroAllowed(true);
  RealEdit1->SetMinValue(0);
  RealEdit1->SetMaxValue(1e30L);
  RealEdit1->SetValue(time);
  auto* label = new QLabel(QStringLiteral("&Breakpoint bei t ="), this);
  label->setBuddy(RealEdit1);
  rows->addRow(label, RealEdit1);
  layout->addLayout(rows);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn = new QPushButton(QStringLiteral("OK"), this));
  buttons->addWidget(CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this));
  buttons->addWidget(HelpBtn = new QPushButton(QStringLiteral("&Hilfe"), this));
  layout->addLayout(buttons);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic("Breakpoints"); });
}

void TBreakpointDialog::OKBtnClick() {
  // A non-zero code means the text was refused; it selects the message, and the dialog stays open.
  if (const int code = RealEdit1->CheckValueText()) {
    RefuseInput(RealEdit1, [this, code] { RealEdit1->ShowNumberError(code); });
    return;
  }
  // time_ changes only here, after a valid value.
  time_ = RealEdit1->Value();
  accept();
}

}  // namespace velix::ui
