/*
 * Parameter dialogs for the limiter, two-point, preload, dead zone, three-point and both
 * hysteresis blocks. Each constructor builds its groups and rows, then fills the fields from the
 * block and calls NoteFilled last, so Untouched compares later edits against the loaded values.
 * Check then tests only combinations the user edited and refuses through RefuseWith. TakeValues or
 * Apply copies the fields into the block.
 */
#include "blocks/static_logic/ui/CharacteristicDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

// Checks chain this after || so that a refusal shows the message, moves the focus and makes Check
// return false.
bool RefuseWith(QWidget* field, int textId, int captionId) {
  return RefuseInput(field, textId, captionId, MB_ICONSTOP);
}

// ---- limiter and two-point -----------------------------------------------------------------------

TBandDialog::TBandDialog(QWidget* owner, blocks::TBandBlock& block, const QString& caption,
                         const QString& group)
    : TParamDialog(owner, block, caption), block_(block) {
  TakeValuesFirst = true;
  QFormLayout* form;
  BodyLayout->addWidget(Group(group, form));
  Row(form, QStringLiteral("&yMin:"), yMinEdit = RealField());
  Row(form, QStringLiteral("y&Max:"), yMaxEdit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();
  yMinEdit->SetValue(block.yMin);
  yMaxEdit->SetValue(block.yMax);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

bool TBandDialog::Check() {
  // This passes when neither bound was edited or yMin <= yMax, so equal bounds pass. After an
  // edit, yMin 2 with yMax 1 is refused with message 1109 and the focus on yMin.
  return !Untouched.Changed({yMinEdit, yMaxEdit}) || yMinEdit->Value() <= yMaxEdit->Value() || RefuseWith(yMinEdit, 1109);
}

void TBandDialog::TakeValues() {
  block_.yMin = yMinEdit->Value();
  block_.yMax = yMaxEdit->Value();
  // Exported keeps its stored value unless the check box was changed.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

TLimiterDialog::TLimiterDialog(QWidget* owner, blocks::TLimiter& block)
    : TBandDialog(owner, block, QStringLiteral("Begrenzer"), QStringLiteral("Begrenzung")) {}

TTwoPointDialog::TTwoPointDialog(QWidget* owner, blocks::TTwoPoint& block)
    : TBandDialog(owner, block, QStringLiteral("Zweipunktkennlinie"),
                  QStringLiteral("Arbeitspunkte")) {}

// ---- preload ---------------------------------------------------------------------------------------

TPreLoadDialog::TPreLoadDialog(QWidget* owner, blocks::TPreLoad& block)
    : TParamDialog(owner, block, QStringLiteral("Vorlastkennlinie")), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  Row(form, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  Row(form, QString::fromUtf8("Offset für &neg. Werte:"), NegOffsetEdit = RealField());
  Row(form, QString::fromUtf8("Offset für &pos. Werte:"), PosOffsetEdit = RealField());
  FinishLayout();
  KEdit->SetValue(block.K);
  NegOffsetEdit->SetValue(block.NegOffset);
  PosOffsetEdit->SetValue(block.PosOffset);
  NoteFilled();
}

// Preload has no Check, so any gain and offsets are copied as typed.
void TPreLoadDialog::Apply() {
  block_.K = KEdit->Value();
  block_.NegOffset = NegOffsetEdit->Value();
  block_.PosOffset = PosOffsetEdit->Value();
}

// ---- dead zone -------------------------------------------------------------------------------------

TDeadZoneDialog::TDeadZoneDialog(QWidget* owner, blocks::TDeadZone& block)
    : TParamDialog(owner, block, QStringLiteral("Unempfindlichkeitszone")), block_(block) {
  TakeValuesFirst = true;
  QFormLayout* zone;
  QFormLayout* gain;
  BodyLayout->addWidget(Group(QStringLiteral("Breite der Zone"), zone));
  Row(zone, QStringLiteral("&Von xMin ="), xMinEdit = RealField());
  Row(zone, QStringLiteral("&bis xMax ="), xMaxEdit = RealField());
  BodyLayout->addWidget(Group(QString::fromUtf8("Verstärkung"), gain));
  Row(gain, QStringLiteral("&Innerhalb:"), KInEdit = RealField());
  Row(gain, QString::fromUtf8("&Außerhalb:"), KOutEdit = RealField());
  FinishLayout();
  xMinEdit->SetValue(block.xMin);
  xMaxEdit->SetValue(block.xMax);
  KInEdit->SetValue(block.KIn);
  KOutEdit->SetValue(block.KOut);
  NoteFilled();
}

bool TDeadZoneDialog::Check() {
  // Only the zone edges are compared, and xMin = xMax passes. The gains KIn and KOut are copied
  // without a test.
  return !Untouched.Changed({xMinEdit, xMaxEdit}) || xMinEdit->Value() <= xMaxEdit->Value() || RefuseWith(xMinEdit, 1101);
}

void TDeadZoneDialog::TakeValues() {
  block_.xMin = xMinEdit->Value();
  block_.xMax = xMaxEdit->Value();
  block_.KIn = KInEdit->Value();
  block_.KOut = KOutEdit->Value();
}

// ---- three-point -----------------------------------------------------------------------------------

TThreePointDialog::TThreePointDialog(QWidget* owner, blocks::TThreePoint& block)
    : TParamDialog(owner, block, QStringLiteral("Dreipunktkennlinie")), block_(block) {
  TakeValuesFirst = true;
  QFormLayout* levels;
  QFormLayout* points;
  BodyLayout->addWidget(Group(QStringLiteral("Arbeitspunkte"), levels));
  Row(levels, QStringLiteral("&unterer AP:"), yMinEdit = RealField());
  Row(levels, QStringLiteral("&mittlerer AP:"), yMidEdit = RealField());
  Row(levels, QStringLiteral("&oberer AP:"), yMaxEdit = RealField());
  BodyLayout->addWidget(Group(QStringLiteral("Umschaltpunkte"), points));
  Row(points, QStringLiteral("u&nterer UP:"), xMinEdit = RealField());
  Row(points, QStringLiteral("o&berer UP:"), xMaxEdit = RealField());
  FinishLayout();
  yMinEdit->SetValue(block.yMin);
  yMidEdit->SetValue(block.yMid);
  yMaxEdit->SetValue(block.yMax);
  xMinEdit->SetValue(block.xMin);
  xMaxEdit->SetValue(block.xMax);
  NoteFilled();
}

bool TThreePointDialog::Check() {
  if (!Untouched.Changed({yMinEdit, yMidEdit, yMaxEdit, xMinEdit, xMaxEdit})) return true;
  // The field of the first pair out of order takes the focus.
  if (!(yMinEdit->Value() <= yMidEdit->Value())) return RefuseWith(yMinEdit, 1110);
  if (!(yMidEdit->Value() <= yMaxEdit->Value())) return RefuseWith(yMidEdit, 1110);
  // Example: levels -1, 0, 1 with switching points 0.5 and 0.2 pass the first two tests and are
  // refused on xMin.
  return xMinEdit->Value() <= xMaxEdit->Value() || RefuseWith(xMinEdit, 1110);
}

void TThreePointDialog::TakeValues() {
  block_.yMin = yMinEdit->Value();
  block_.yMid = yMidEdit->Value();
  block_.yMax = yMaxEdit->Value();
  block_.xMin = xMinEdit->Value();
  block_.xMax = xMaxEdit->Value();
}

// ---- hysteresis ------------------------------------------------------------------------------------

THysteresisDialog::THysteresisDialog(QWidget* owner, blocks::THysteresis& block)
    : TParamDialog(owner, block, QStringLiteral("Hysterese")), block_(block) {
  TakeValuesFirst = true;
  QFormLayout* limits;
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Begrenzung"), limits));
  Row(limits, QStringLiteral("&yMin:"), yMinEdit = RealField());
  Row(limits, QStringLiteral("y&Max:"), yMaxEdit = RealField());
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // The gain field is limited to 1e-10..1e20 and refuses zero itself. The width H may lie anywhere
  // from 0 to 1e20.
  Row(params, QString::fromUtf8("&Verstärkung:"), KEdit = RealField(1e-10L, 1e20L));
  KEdit->SetIsZeroAllowed(false);
  Row(params, QStringLiteral("Hysterese&breite:"), HEdit = RealField(0, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  FinishLayout();
  yMinEdit->SetValue(block.yMin);
  yMaxEdit->SetValue(block.yMax);
  KEdit->SetValue(block.K);
  HEdit->SetValue(block.H);
  y0Edit->SetValue(block.y0);
  NoteFilled();
}

bool THysteresisDialog::Check() {
  // Only yMin and yMax are compared; K, H and y0 are limited by their fields alone.
  return !Untouched.Changed({yMinEdit, yMaxEdit}) || yMinEdit->Value() <= yMaxEdit->Value() || RefuseWith(yMinEdit, 1108);
}

void THysteresisDialog::TakeValues() {
  block_.yMin = yMinEdit->Value();
  block_.yMax = yMaxEdit->Value();
  block_.K = KEdit->Value();
  block_.H = HEdit->Value();
  block_.y0 = y0Edit->Value();
}

// ---- three-point with hysteresis -------------------------------------------------------------------

TTPHystDialog::TTPHystDialog(QWidget* owner, blocks::TTPHyst& block)
    : TParamDialog(owner, block, QStringLiteral("Dreipunktglied mit Hysterese")), block_(block) {
  TakeValuesFirst = true;
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // The switching point and the hysteresis width cannot be negative, by the field ranges.
  Row(params, QStringLiteral("&Umschaltpunkt x0:"), x0Edit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Ausgangswert y0:"), yAPEdit = RealField());
  Row(params, QStringLiteral("&Hysteresebreite:"), DeltaXEdit = RealField(0, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("A&nfangswert y(t=0):"), y0Edit = RealField());
  FinishLayout();
  x0Edit->SetValue(block.x0);
  yAPEdit->SetValue(block.yAP);
  DeltaXEdit->SetValue(block.DeltaX);
  y0Edit->SetValue(block.y0);
  NoteFilled();
}

bool TTPHystDialog::Check() {
  // An edit to any of the four fields runs both tests below.
  if (!Untouched.Changed({x0Edit, DeltaXEdit, y0Edit, yAPEdit})) return true;
  const long double y0 = y0Edit->Value(), yAP = yAPEdit->Value();
  // Example: DeltaX 2 needs x0 >= 1, so x0 0.5 is refused with the focus on x0.
  if (!(x0Edit->Value() >= DeltaXEdit->Value() / 2)) return RefuseWith(x0Edit, 1110);
  // y0 must be one of the three output levels: with yAP 5 only 5, 0 and -5 pass, and 3 is refused
  // with the focus on y0.
  return y0 == yAP || y0 == 0 || y0 == -yAP || RefuseWith(y0Edit, 1110);
}

void TTPHystDialog::TakeValues() {
  block_.x0 = x0Edit->Value();
  block_.yAP = yAPEdit->Value();
  block_.DeltaX = DeltaXEdit->Value();
  block_.y0 = y0Edit->Value();
}

}  // namespace velix::ui
