/*
 * Builds the parameter dialogs of the statistics, extreme-value and maximum/minimum blocks and of
 * the two actuators. Each constructor lays out its fields in BodyLayout, fills them from the block
 * it holds by reference and calls NoteFilled last. Check, where overridden, decides whether the
 * dialog may close, and Apply writes the fields back to the block. Several choices go through
 * Untouched.Take or Untouched.Changed, so whether they reach the block depends on that object as
 * well as on the widget state. The two actuator dialogs share one protected constructor that adds
 * a dead-zone row only when it is given a label for it.
 */
#include "blocks/static_logic/ui/StatisticsDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"

namespace velix::ui {

// ---- statistics ------------------------------------------------------------------------------------

TStatisticsDialog::TStatisticsDialog(QWidget* owner, blocks::TStatistics& block)
    : TParamDialog(owner, block, QStringLiteral("Statistikfunktionen")), block_(block) {
  // Captions are in mode order: caption i belongs to mode i, and the loop below gives its button
  // the id i + 1.
  static const char* const kCaptions[] = {
      "&Mittelwert", "M&ittelwert des Betrags", "S&tandardabweichung", "&Gleitender Mittelwert",
      "G&leitende Standardabweichung", "Gl&eitende Summe", "Gleitende Summe der &Quadrate",
      "&Stichprobenzähler", "E&ffektivwert", "Gleitender Effektiv&wert"};
  auto* group = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* layout = new QVBoxLayout(group);
  Buttons = new QButtonGroup(this);
  for (int tag = 1; tag <= 10; ++tag) {
    auto* b = new QRadioButton(QString::fromUtf8(kCaptions[tag - 1]), group);
    Buttons->addButton(b, tag);
    layout->addWidget(b);
  }
  BodyLayout->addWidget(group);
  auto* row = new QHBoxLayout;
  TimeLabel = new QLabel(QStringLiteral("&Zeitfenster:"), this);
  // The window must be positive: zero is refused on top of the 1e-20 lower bound.
  TimeEdit = RealField(1e-20L, 1e20L);
  TimeEdit->SetIsZeroAllowed(false);
  TimeLabel->setBuddy(TimeEdit);
  row->addWidget(TimeLabel);
  row->addWidget(TimeEdit);
  BodyLayout->addLayout(row);
  FinishLayout();
  // A stored mode outside 0..9 has no button, so button() returns nullptr and none is checked;
  // Change then disables the window, and Apply keeps Mode as it is.
  if (auto* b = Buttons->button(block.Mode + 1)) b->setChecked(true);
  TimeEdit->SetValue(block.TimeWindow);
  // idClicked fires on clicks only, so the explicit Change call below sets the initial enabled
  // state.
  connect(Buttons, &QButtonGroup::idClicked, this, [this](int) { Change(); });
  Change();
  NoteFilled();
}

void TStatisticsDialog::Change() {
  const int tag = Buttons->checkedId();
  // Ids 4 to 7 and 10 (modes 3 to 6 and 9) are the moving modes; tag 8, the sample counter, for
  // example leaves the window disabled.
  const bool window = tag == 4 || tag == 5 || tag == 6 || tag == 7 || tag == 10;
  TimeEdit->setEnabled(window);
  TimeLabel->setEnabled(window);
}

void TStatisticsDialog::Apply() {
  // checkedId is -1 when no button is checked, so the guard keeps the stored mode; the window is
  // written even while its edit is disabled.
  if (Buttons->checkedId() > 0) block_.Mode = static_cast<uint8_t>(Buttons->checkedId() - 1);
  block_.TimeWindow = TimeEdit->Value();
}

// ---- extreme value ---------------------------------------------------------------------------------

TExtrValueDialog::TExtrValueDialog(QWidget* owner, blocks::TExtrValue& block)
    : TParamDialog(owner, block, QStringLiteral("Extremwert")), block_(block) {
  auto* group = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(RB1 = new QRadioButton(QStringLiteral("&Minimum"), group));
  layout->addWidget(RB2 = new QRadioButton(QStringLiteral("M&aximum"), group));
  layout->addWidget(RB3 = new QRadioButton(QStringLiteral("M&inimum des Absolutwerts"), group));
  layout->addWidget(RB4 = new QRadioButton(QStringLiteral("Ma&ximum des Absolutwerts"), group));
  BodyLayout->addWidget(group);
  FinishLayout();
  QRadioButton* buttons[] = {RB1, RB2, RB3, RB4};
  // A mode of 4 or more checks no button, so Apply finds none checked and leaves the mode
  // unchanged.
  if (block.Mode < 4) buttons[block.Mode]->setChecked(true);
  NoteFilled();
}

void TExtrValueDialog::Apply() {
  QRadioButton* buttons[] = {RB1, RB2, RB3, RB4};
  // Mode is written only for the checked button, and only when Untouched.Changed reports a change,
  // tested through RB1 alone.
  for (uint8_t m = 0; m < 4; ++m)
    if (buttons[m]->isChecked() && Untouched.Changed({RB1})) block_.Mode = m;
}

// ---- maximum / minimum -----------------------------------------------------------------------------

TMaxMinDialog::TMaxMinDialog(QWidget* owner, blocks::TMaxMin& block)
    : TParamDialog(owner, block, QStringLiteral("Maximum/Minimum mehrerer Signale")), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  // The edit and the up-down share the block's limits, so the spinner cannot step past what the
  // edit accepts.
  nEdit = IntegerField(blocks::TMaxMin::kMinInputs, blocks::TMaxMin::kMaxInputs);
  UpDown1 = new TUpDown(nEdit, blocks::TMaxMin::kMinInputs, blocks::TMaxMin::kMaxInputs, this);
  BodyLayout->addLayout(CountRow(this, QString::fromUtf8("Anzahl &Eingänge:"), nEdit, UpDown1));
  nEdit->SetFormat("%3d");
  auto* group = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(RB1 = new QRadioButton(QStringLiteral("&Maximum"), group));
  layout->addWidget(RB2 = new QRadioButton(QStringLiteral("M&inimum"), group));
  BodyLayout->addWidget(group);
  FinishLayout();
  UpDown1->SetPosition(block.NumInputs);
  (block.Mode == 0 ? RB1 : RB2)->setChecked(true);
  NoteFilled();
}

bool TMaxMinDialog::Check() {
  // The count may not drop below the highest wired input: a count of 3 with input 4 wired gives 3
  // >= 4 false, so RefuseWith with 1105 at the count field supplies the result.
  return UpDown1->Position() >= block_.LastConnectedInput() || RefuseWith(UpDown1->Associate(), 1105);
}

void TMaxMinDialog::Apply() {
  const int n = UpDown1->Position();
  // The block is resized only when the count really differs and the count field is reported as
  // changed.
  if (n != block_.NumInputs && Untouched.Changed({UpDown1->Associate()})) {
    block_.NumInputs = static_cast<uint8_t>(n);
    block_.UpdateSize();
  }
  // RB1 stands for mode 0 (maximum) and RB2 for mode 1 (minimum).
  Untouched.Take(block_.Mode, RB1->isChecked() ? 0 : 1, {RB1});
}

// ---- actuators -------------------------------------------------------------------------------------

TActuatorDialog::TActuatorDialog(QWidget* owner, blocks::TActuatorBase& block,
                                 const QString& caption, const QString& rateGroup,
                                 const char* deadZone)
    : TParamDialog(owner, block, caption), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  QFormLayout* limits;
  QFormLayout* rates;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Begrenzung"), limits));
  Row(limits, QStringLiteral("&ymin:"), yMinEdit = RealField());
  Row(limits, QStringLiteral("y&max:"), yMaxEdit = RealField());
  BodyLayout->addWidget(Group(rateGroup, rates));
  Row(rates, QStringLiteral("&Negativ:"), vNegEdit = RealField(-1e20L, 0));
  Row(rates, QStringLiteral("&Positiv:"), vPosEdit = RealField(0, 1e20L));
  // Only TActuator2Dialog passes a label, so only its dialog builds DeadZoneEdit; for the other,
  // the pointer stays nullptr.
  if (deadZone != nullptr) {
    QFormLayout* zone = new QFormLayout;
    Row(zone, QString::fromUtf8(deadZone), DeadZoneEdit = RealField(0, 1e20L));
    BodyLayout->addLayout(zone);
  }
  BodyLayout->addWidget(Group(QStringLiteral("Anfangswert"), start));
  Row(start, QStringLiteral("y&0:"), y0Edit = RealField(-1e20L, 1e20L));
  y0CB = new QCheckBox(QStringLiteral("y0 = Eingangswert zum &Zeitpunkt t=0"), this);
  start->addRow(y0CB);
  FinishLayout();
  yMinEdit->SetValue(block.yMin);
  yMaxEdit->SetValue(block.yMax);
  vNegEdit->SetValue(block.vNeg);
  vPosEdit->SetValue(block.vPos);
  // Dereferences DeadZoneEdit for any TActuator2 block, relying on the dialog having been built
  // with a dead-zone label, as the TActuator2Dialog constructor does.
  if (auto* a2 = dynamic_cast<blocks::TActuator2*>(&block)) DeadZoneEdit->SetValue(a2->DeadZone);
  y0Edit->SetValue(block.y0);
  y0CB->setChecked(block.y0FromInput != 0);
  NoteFilled();
}

bool TActuatorDialog::Check() {
  // Passes when neither limit is reported changed, so stored limits are not checked again;
  // otherwise yMin must not exceed yMax. For example, yMin 5 with yMax 3 is refused with 1108 at
  // yMin.
  return !Untouched.Changed({yMinEdit, yMaxEdit}) || yMinEdit->Value() <= yMaxEdit->Value() || RefuseWith(yMinEdit, 1108);
}

void TActuatorDialog::Apply() {
  block_.yMin = yMinEdit->Value();
  block_.yMax = yMaxEdit->Value();
  block_.vNeg = vNegEdit->Value();
  block_.vPos = vPosEdit->Value();
  if (auto* a2 = dynamic_cast<blocks::TActuator2*>(&block_)) a2->DeadZone = DeadZoneEdit->Value();
  block_.y0 = y0Edit->Value();
  // The flag is stored as 1 or 0 and goes through Untouched.Take with the checkbox as its widget.
  Untouched.Take(block_.y0FromInput, y0CB->isChecked() ? 1 : 0, {y0CB});
}

TActuator1Dialog::TActuator1Dialog(QWidget* owner, blocks::TActuator1& block)
    : TActuatorDialog(owner, block, QStringLiteral("Stellglied mit begrenzter Stellgeschwindigkeit"),
                      QStringLiteral("Maximale Stellgeschwindigkeit"), nullptr) {}

TActuator2Dialog::TActuator2Dialog(QWidget* owner, blocks::TActuator2& block)
    : TActuatorDialog(owner, block, QStringLiteral("Stellglied mit konstanter Stellgeschwindigkeit"),
                      QStringLiteral("Stellgeschwindigkeit"), "Halbe Breite der toten Z&one:") {}

}  // namespace velix::ui
