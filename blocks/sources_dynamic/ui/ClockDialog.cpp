/*
 * Builds one row each for the alarm hour, minute and second, where each row is an integer edit
 * with up-down arrows, and adds a checkbox for the extra acoustic signal. The constructor sets the
 * arrows from the block. Apply stores each value through Untouched, keyed on the edit that the
 * arrows drive.
 */
#include "blocks/sources_dynamic/ui/ClockDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"

namespace velix::ui {

TClockDialog::TClockDialog(QWidget* owner, blocks::TClock& block)
    : TParamDialog(owner, block, QStringLiteral("Uhrzeit/Wecker")), block_(block) {
  QFormLayout* alarm;
  BodyLayout->addWidget(Group(QStringLiteral("Alarmzeit"), alarm));
  // Captures by reference so that it can assign the member pointers passed in as edit and arrows.
  // The same bound, max, limits both the edit and the arrows.
  auto unit = [&](const QString& label, int max, TIntegerEdit*& edit, TUpDown*& arrows) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit = IntegerField(0, max);
    edit->SetFormat("%3d");
    arrows = new TUpDown(edit, 0, max, row);
    layout->addWidget(edit);
    layout->addWidget(arrows);
    layout->addStretch();
    Row(alarm, label, row);
  };
  // Hours run from 0 to 23, and minutes and seconds from 0 to 59.
  unit(QStringLiteral("&Stunden:"), 23, IntegerEdit1, UpDown1);
  unit(QStringLiteral("&Minuten:"), 59, IntegerEdit2, UpDown2);
  unit(QStringLiteral("S&ekunden:"), 59, IntegerEdit3, UpDown3);
  BodyLayout->addWidget(CheckBox1 = new QCheckBox(QString::fromUtf8("&zusätzlich akustisches Signal"), this));
  FinishLayout();
  // The arrows are set, and not the edits, so each edit shows the value through the arrows it
  // belongs to.
  UpDown1->SetPosition(block.AlarmHour);
  UpDown2->SetPosition(block.AlarmMinute);
  UpDown3->SetPosition(block.AlarmSecond);
  CheckBox1->setChecked(block.Acoustic);
  NoteFilled();
}

void TClockDialog::Apply() {
  // Position is narrowed to int16_t to match the block's field. The range of 0 to 59 fits easily.
  Untouched.Take(block_.AlarmHour, static_cast<int16_t>(UpDown1->Position()), {UpDown1->Associate()});
  Untouched.Take(block_.AlarmMinute, static_cast<int16_t>(UpDown2->Position()), {UpDown2->Associate()});
  Untouched.Take(block_.AlarmSecond, static_cast<int16_t>(UpDown3->Position()), {UpDown3->Associate()});
  Untouched.Take(block_.Acoustic, CheckBox1->isChecked(), {CheckBox1});
}

}  // namespace velix::ui
