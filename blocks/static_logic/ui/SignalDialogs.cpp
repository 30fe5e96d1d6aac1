/*
 * Builds the dialogs of the label, multiplexer, demultiplexer, controlled driving curve, variable
 * dead time, quantizer and linear scaler blocks. Each constructor lays out its fields, calls
 * FinishLayout, fills the fields from the block and ends with NoteFilled. Apply writes the fields
 * back, and for the counts and switches only when Untouched reports an edit. The multiplexer and
 * demultiplexer share one width class whose flag picks NumInputs or NumOutputs.
 */
#include "blocks/static_logic/ui/SignalDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/VarDelay.h"
#include "blocks/static_logic/ui/DialogRows.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

// ---- label, multiplexer, demultiplexer ---------------------------------------------------------

TLabelDialog::TLabelDialog(QWidget* owner, blocks::TVeLabel& block) : TParamDialog(owner, block, QStringLiteral("Label")) {
  // The label block has no parameter fields, so only the common parts of the base dialog are
  // shown.
  FinishLayout();
  NoteFilled();
}

TMuxWidthDialog::TMuxWidthDialog(QWidget* owner, model::TBlock& block, const QString& caption, const QString& label,
                                 bool inputs)
    : TParamDialog(owner, block, caption), inputs_(inputs) {
  // The lower bound comes from the highest connected input for a multiplexer and the highest
  // connected output for a demultiplexer, so the width cannot drop below a wired port.
  const int min = blocks::MinimumMuxWidth(inputs ? block.LastConnectedInput() : block.LastConnectedOutput());
  IntegerEdit1 = IntegerField(min, blocks::TMux::kMaxWidth);
  QWidget* row = SpinRow(this, IntegerEdit1, UpDown1, min, blocks::TMux::kMaxWidth);
  auto* form = new QFormLayout;
  Row(form, label, row);
  BodyLayout->addLayout(form);
  FinishLayout();
  UpDown1->SetPosition(inputs ? block.NumInputs : block.NumOutputs);
  NoteFilled();
}

void TMuxWidthDialog::Apply() {
  const int n = UpDown1->Position();
  // A reference to the chosen count lets the one Apply serve both blocks; for the demultiplexer it
  // writes NumOutputs.
  uint8_t& width = inputs_ ? Block.NumInputs : Block.NumOutputs;
  // An unchanged width, or an untouched field, returns before UpdateSize.
  if (n == width || !Untouched.Changed({UpDown1->Associate()})) return;
  width = static_cast<uint8_t>(n);
  Block.UpdateSize();
}

TMuxDialog::TMuxDialog(QWidget* owner, blocks::TMux& block)
    : TMuxWidthDialog(owner, block, QStringLiteral("Multiplexer"), QString::fromUtf8("&Eingänge:"), true) {}

TDemuxDialog::TDemuxDialog(QWidget* owner, blocks::TDemux& block)
    : TMuxWidthDialog(owner, block, QStringLiteral("Demultiplexer"), QString::fromUtf8("&Ausgänge"), false) {}

// ---- controlled driving curve ------------------------------------------------------------------

TCtrlDrivingCurveDialog::TCtrlDrivingCurveDialog(QWidget* owner, blocks::TCtrlDrivingCurve& block)
    : TParamDialog(owner, block, QStringLiteral("Steuerbare Fahrkurve")), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Verschliffzeit TV1:"), TV1Edit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Hochlaufzeit TH:"), THEdit = RealField(0, 1e20L));
  Row(params, QStringLiteral("Ver&weilzeit TW:"), TWEdit = RealField(0, 1e20L));
  Row(params, QStringLiteral("V&erschliffzeit TV2:"), TV2Edit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Abbremszeit TB:"), TBEdit = RealField(0, 1e20L));
  FinishLayout();
  TV1Edit->SetValue(block.TV1);
  THEdit->SetValue(block.TH);
  TWEdit->SetValue(block.TW);
  TV2Edit->SetValue(block.TV2);
  TBEdit->SetValue(block.TB);
  NoteFilled();
}

bool TCtrlDrivingCurveDialog::Check() {
  // TW takes no part in the check. When none of the four checked times was edited, the stored
  // times pass even if TimesUsable would refuse them.
  if (!Untouched.Changed({TV1Edit, THEdit, TV2Edit, TBEdit})) return true;
  if (blocks::TCtrlDrivingCurve::TimesUsable(TV1Edit->Value(), THEdit->Value(), TV2Edit->Value(), TBEdit->Value()))
    return true;
  // The run-up time of the first pair that does not fit.
  return RefuseInput(THEdit->Value() > 2 * TV1Edit->Value() ? TBEdit : THEdit, 1115, 1100, MB_ICONSTOP);
}

void TCtrlDrivingCurveDialog::Apply() {
  // All five times are written unconditionally, TW included.
  block_.TV1 = TV1Edit->Value();
  block_.TH = THEdit->Value();
  block_.TW = TWEdit->Value();
  block_.TV2 = TV2Edit->Value();
  block_.TB = TBEdit->Value();
}

// ---- variable dead time ------------------------------------------------------------------------

TVarDelayDialog::TVarDelayDialog(QWidget* owner, blocks::TVarDelay& block)
    : TParamDialog(owner, block, QStringLiteral("Variable Totzeit")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangsbelegung y0:"), y0Edit = RealField());
  FinishLayout();
  KEdit->SetValue(block.K);
  y0Edit->SetValue(block.y0);
  NoteFilled();
}

void TVarDelayDialog::Apply() {
  block_.K = KEdit->Value();
  block_.y0 = y0Edit->Value();
}

// ---- quantizer ---------------------------------------------------------------------------------

TQuantizerDialog::TQuantizerDialog(QWidget* owner, blocks::TQuantizer& block)
    : TParamDialog(owner, block, QStringLiteral("Quantisierer")), block_(block) {
  auto* mode = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* modeLayout = new QVBoxLayout(mode);
  auto* fixed = new QHBoxLayout;
  fixed->addWidget(RB1 = new QRadioButton(QString::fromUtf8("Betreiben mit &fester Auflösung von"), mode));
  // The resolution field accepts only values from 1e-10 to 1e10.
  fixed->addWidget(ResEdit = RealField(1e-10L, 1e10L));
  fixed->addStretch();
  modeLayout->addLayout(fixed);
  auto* converter = new QHBoxLayout;
  converter->addWidget(RB2 = new QRadioButton(QStringLiteral("Betreiben wie A/D-&Wandler mit"), mode));
  // The bit count is limited to 2..48 in both the field and its arrows.
  IntegerEdit1 = IntegerField(2, 48);
  converter->addWidget(SpinRow(mode, IntegerEdit1, UpDown1, 2, 48));
  converter->addWidget(new QLabel(QStringLiteral("Bit"), mode));
  converter->addStretch();
  modeLayout->addLayout(converter);
  auto* range = new QHBoxLayout;
  auto* fromLabel = new QLabel(QStringLiteral("und Wertebereich &von"), mode);
  range->addWidget(fromLabel);
  range->addWidget(MinEdit = RealField());
  fromLabel->setBuddy(MinEdit);
  auto* toLabel = new QLabel(QStringLiteral("&bis"), mode);
  range->addWidget(toLabel);
  range->addWidget(MaxEdit = RealField());
  toLabel->setBuddy(MaxEdit);
  modeLayout->addLayout(range);
  BodyLayout->addWidget(mode);
  auto* kind = new QGroupBox(QStringLiteral("Art der Quantisierung"), this);
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(RB3 = new QRadioButton(QStringLiteral("&Abschneiden der Nachkommastellen"), kind));
  kindLayout->addWidget(RB4 = new QRadioButton(QStringLiteral("&Runden"), kind));
  BodyLayout->addWidget(kind);
  // Every toggle reruns Change, so the enabled fields follow the current selection.
  for (QRadioButton* b : {RB1, RB2, RB3, RB4}) connect(b, &QRadioButton::toggled, this, [this] { Change(); });
  FinishLayout();
  (block.Mode == blocks::TQuantizer::kFixedResolution ? RB1 : RB2)->setChecked(true);
  (block.QuantMode == blocks::TQuantizer::kCutOff ? RB3 : RB4)->setChecked(true);
  ResEdit->SetValue(block.Res);
  UpDown1->SetPosition(block.Bits);
  MinEdit->SetValue(block.Min);
  MaxEdit->SetValue(block.Max);
  // Called once after the buttons are set, so the enabled state matches the stored mode when the
  // dialog opens.
  Change();
  NoteFilled();
}

void TQuantizerDialog::Change() {
  ResEdit->setEnabled(RB1->isChecked());
  // The A/D converter mode enables the bit count and the range; fixed resolution enables only the
  // resolution field.
  for (QWidget* w : std::initializer_list<QWidget*>{IntegerEdit1, UpDown1, MinEdit, MaxEdit}) w->setEnabled(RB2->isChecked());
}

void TQuantizerDialog::Apply() {
  // Mode, QuantMode and Bits go through Untouched.Take, keyed to RB1, RB3 and the bit-count field.
  Untouched.Take(block_.Mode, RB1->isChecked() ? blocks::TQuantizer::kFixedResolution : blocks::TQuantizer::kConverter,
                 {RB1});
  Untouched.Take(block_.QuantMode, RB3->isChecked() ? blocks::TQuantizer::kCutOff : blocks::TQuantizer::kRound, {RB3});
  Untouched.Take(block_.Bits, UpDown1->Position(), {UpDown1->Associate()});
  // Res, Min and Max are written even while their fields are disabled, so switching mode keeps the
  // other mode's values.
  block_.Res = ResEdit->Value();
  block_.Min = MinEdit->Value();
  block_.Max = MaxEdit->Value();
}

// ---- linear scaling ----------------------------------------------------------------------------

TLinSkalDialog::TLinSkalDialog(QWidget* owner, blocks::TLinSkal& block)
    : TParamDialog(owner, block, QStringLiteral("Lineare Kennlinie mit Offset (Variablenskalierer)")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("Steigung &a:"), aEdit = RealField());
  Row(params, QStringLiteral("Offset &b:"), bEdit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();
  aEdit->SetValue(block.a);
  bEdit->SetValue(block.b);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TLinSkalDialog::Apply() {
  block_.a = aEdit->Value();
  block_.b = bEdit->Value();
  // The slope and offset are written on every OK, while Exported changes only through
  // Untouched.Take.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
