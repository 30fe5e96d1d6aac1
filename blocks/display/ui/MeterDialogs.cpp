/*
 * Parameter dialogs for the meter, lamp, slider, button, knob, spin edit, joystick, delay and
 * cancel blocks. Each constructor builds a body under the name row, with grouped form rows. It
 * fills every control from the block, calls NoteFilled and then fits the window height to the
 * body. OK runs the dialog's OKBtnClickChecked through CheckedOk. That handler checks the number
 * fields, calls the base OKBtnClick and writes the controls back into the block it holds by
 * reference. Flags and choices go through Untouched.Take together with the controls that show
 * them. InstallMeterDialogs puts all nine dialogs in front of whatever dialog handler the
 * environment already had.
 */
#include "blocks/display/ui/MeterDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/ui/ModalBlockDialog.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/Joystick.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {

using velix::ui::TRealEdit;

namespace {

// The printf format every real field here is created with: ten significant digits in a
// 16-character field.
constexpr const char* kReal = "%16.10g";

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The dialog's body below the name row, with a vertical layout.
QVBoxLayout* Body(velix::ui::TVeBlockDialog& d, int width, int height) {
  // The body widget is a child of the dialog and is placed by hand, not by a dialog layout;
  // FitBody later resizes the client height to what the body's layout needs.
  auto* body = new QWidget(&d);
  // 8 px side margins and a top of 48 leave the name row free; for the analog dialog (330 × 380)
  // the body starts 314 × 290.
  body->setGeometry(8, 48, width - 16, height - 90);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Each group box gets its own form layout, which is returned so the caller adds label/field rows
// to it.
QFormLayout* Group(QVBoxLayout* layout, const char* caption) {
  auto* box = new QGroupBox(U(caption));
  layout->addWidget(box);
  return new QFormLayout(box);
}

// "ohne Eingang": ticked without input, disabled while a wired input exists.
QCheckBox* NoInputBox(const char* caption, const model::TBlock& block) {
  auto* cb = new QCheckBox(U(caption));
  // Ticked exactly when the block has no inputs at all.
  cb->setChecked(block.NumInputs == 0);
  // Disabled only when the block has inputs and the input at index 1 has a source, so an unwired
  // input can still be removed.
  cb->setEnabled(!(block.NumInputs > 0 && block.Inputs[1].Source != nullptr));
  return cb;
}

// The joystick's three axes as the calibration group shows them: x to the right, y up, z slanting.
QPixmap AxesPicture() {
  // The origin of all three arrows is (30, 48); each arrow is a shaft from the origin to its tip,
  // two short head strokes and its letter placed near the tip.
  QPixmap pm(90, 70);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(Qt::black);
  const QPoint o(30, 48);
  auto arrow = [&](QPoint tip, QPoint a, QPoint b, const char* name, QPoint at) {
    p.drawLine(o, tip);
    p.drawLine(tip, a);
    p.drawLine(tip, b);
    p.drawText(at, U(name));
  };
  arrow({80, 48}, {75, 45}, {75, 51}, "x", {78, 62});
  arrow({30, 6}, {27, 11}, {33, 11}, "y", {36, 14});
  arrow({8, 64}, {10, 58}, {14, 63}, "z", {4, 54});
  return pm;
}

}  // namespace

QLineEdit* PairTextEdit(QWidget* parent, const std::string& text, int maxLength) {
  // Any text up to the length; one holding "\" reads back split at it (the record's separator).
  auto* e = new QLineEdit(Q(text), parent);
  // Typing is capped at maxLength characters.
  velix::ui::LimitTyping(e, maxLength);
  return e;
}

// ---- analog meter -------------------------------------------------------------------------------

TAnalogDisplayDialog::TAnalogDisplayDialog(QWidget* owner, TAnalogDisplay& block)
    : TVeBlockDialog(owner, block), meter_(block) {
  setWindowTitle("Analoganzeige");
  SetClientSize(330, 380);
  auto* layout = Body(*this, 330, 380);
  auto* g = Group(layout, "Skalenbereich");
  // Fields are created without a parent; addRow below makes the group box their parent.
  yMinEdit = RealField(nullptr, 0, 0, true, kReal, block.YMin);
  yMaxEdit = RealField(nullptr, 0, 0, true, kReal, block.YMax);
  FactorEdit = RealField(nullptr, 0, 100000, true, kReal, block.ScaleFactor);
  CBGreen = new QCheckBox(U("&Grüner Bereich"));
  CBGreen->setChecked(block.GreenRange);
  GreenMinEdit = RealField(nullptr, 0, 0, true, kReal, block.GreenMin);
  GreenMaxEdit = RealField(nullptr, 0, 0, true, kReal, block.GreenMax);
  CBRed = new QCheckBox(U("&Roter Bereich"));
  CBRed->setChecked(block.RedRange);
  RedMinEdit = RealField(nullptr, 0, 0, true, kReal, block.RedMin);
  RedMaxEdit = RealField(nullptr, 0, 0, true, kReal, block.RedMax);
  UnitEdit = new QLineEdit(Q(block.UnitText));
  // The unit text is capped at 12 characters.
  velix::ui::LimitTyping(UnitEdit, 12);
  g->addRow(U("&yMin:"), yMinEdit);
  g->addRow(U("y&Max:"), yMaxEdit);
  g->addRow(U("&Skalenfaktor:"), FactorEdit);
  g->addRow(CBGreen);
  g->addRow(U("&von"), GreenMinEdit);
  g->addRow(U("&bis"), GreenMaxEdit);
  g->addRow(CBRed);
  g->addRow(U("v&on"), RedMinEdit);
  g->addRow(U("b&is"), RedMaxEdit);
  g->addRow(U("&Einheit:"), UnitEdit);
  CBDigital = new QCheckBox(U("zusätzliche &Digitalanzeige"));
  CBDigital->setChecked(block.ShowDigital);
  layout->addWidget(CBDigital);
  // Ticking or unticking a band box re-runs Change, so the band's two edits follow the box at
  // once.
  connect(CBGreen, &QCheckBox::clicked, this, [this] { Change(); });
  connect(CBRed, &QCheckBox::clicked, this, [this] { Change(); });
  // Run once here so the edits' enabled state matches the stored flags before the user touches
  // anything.
  Change();
  // NoteFilled comes after every control holds the block's values; later calls of
  // Untouched.Changed compare against this state.
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  // FitBody hands back the height the body needs; only the height changes and the width stays 330.
  FitBody(layout, [this](int h) { SetClientSize(width(), h); });
}

void TAnalogDisplayDialog::Change() {
  // Each band's min and max edits are enabled only while that band's box is ticked.
  GreenMinEdit->setEnabled(CBGreen->isChecked());
  GreenMaxEdit->setEnabled(CBGreen->isChecked());
  RedMinEdit->setEnabled(CBRed->isChecked());
  RedMaxEdit->setEnabled(CBRed->isChecked());
}

bool TAnalogDisplayDialog::OKBtnClickChecked() {
  // The scale and factor fields are checked first; a refusal returns before anything reaches the
  // block.
  if (!FieldsValid({yMinEdit, yMaxEdit, FactorEdit})) return false;
  // Disabled band edits are checked too: their values are stored.
  for (TRealEdit* e : {GreenMinEdit, GreenMaxEdit, RedMinEdit, RedMaxEdit})
    if (const int code = e->CheckValueText(); code > 0)
      return velix::ui::RefuseInput(e, [e, code] { e->ShowNumberError(code); });
  // The name and every value are taken before the checks: a refused OK leaves them in the block,
  // also after a Cancel.
  TVeBlockDialog::OKBtnClick();
  // Numbers are assigned directly; the flags below go through Untouched.Take along with the
  // control that shows them.
  meter_.YMin = yMinEdit->Value(), meter_.YMax = yMaxEdit->Value(), meter_.ScaleFactor = FactorEdit->Value();
  Untouched.Take(meter_.GreenRange, CBGreen->isChecked(), {CBGreen});
  Untouched.Take(meter_.RedRange, CBRed->isChecked(), {CBRed});
  meter_.GreenMin = GreenMinEdit->Value(), meter_.GreenMax = GreenMaxEdit->Value();
  meter_.RedMin = RedMinEdit->Value(), meter_.RedMax = RedMaxEdit->Value();
  meter_.UnitText = UnitEdit->text().toStdString();
  Untouched.Take(meter_.ShowDigital, CBDigital->isChecked(), {CBDigital});
  // A code above 0 means the ranges are refused; 0 lets OK through.
  const int check = AnalogDisplayCheck(meter_.YMin, meter_.YMax, meter_.GreenMin, meter_.GreenMax, meter_.RedMin,
                                       meter_.RedMax);
  // Stored ranges the check refuses stay until the user changes one of them.
  if (check > 0 && Untouched.Changed({yMinEdit, yMaxEdit, GreenMinEdit, GreenMaxEdit, RedMinEdit, RedMaxEdit})) {
    // The minimum of the first range out of order takes the focus.
    QWidget* field = check == 1123                          ? static_cast<QWidget*>(yMinEdit)
                     : meter_.GreenMin > meter_.GreenMax ? GreenMinEdit
                                                         : RedMinEdit;
    // The field chosen above gets the focus, and the callback shows the text for the check code in
    // an error box. For example, with any code other than 1123, GreenMin 5 and GreenMax 2,
    // GreenMinEdit is chosen.
    return velix::ui::RefuseInput(
        field, [&] { meter_.Owner()->MessageBox(NumberedText(check), NumberedText(1100), MB_ICONERROR); });
  }
  // Reached when the check passed, or when it failed but none of the six range fields differs from
  // what was filled in.
  return true;
}

// ---- status lamp --------------------------------------------------------------------------------

TStatusDisplayDialog::TStatusDisplayDialog(QWidget* owner, TStatusDisplay& block)
    : TVeBlockDialog(owner, block), lamp_(block) {
  setWindowTitle("Statusanzeige");
  SetClientSize(330, 360);
  auto* layout = Body(*this, 330, 360);
  auto* mode = Group(layout, "Betriebsart");
  mode->addRow(new QLabel(U("EIN-Zustand bei Eingangssignal")));
  // RBType1 is checked when OnAbove is 1; any other stored value checks RBType2.
  RBType1 = new QRadioButton(U("&oberhalb"));
  RBType2 = new QRadioButton(U("&unterhalb"));
  (block.OnAbove == 1 ? RBType1 : RBType2)->setChecked(true);
  // Both radio buttons share one form row, side by side.
  mode->addRow(RBType1, RBType2);
  ThresholdEdit = RealField(nullptr, 0, 0, true, kReal, block.Threshold);
  mode->addRow(U("eines &Wertes von"), ThresholdEdit);
  CBAcustic = new QCheckBox(U("&zusätzlich akustisches Signal"));
  CBAcustic->setChecked(block.Acoustic);
  mode->addRow(CBAcustic);
  CBOn = new QComboBox;
  CBOff = new QComboBox;
  // The six items come from resource strings 1474 to 1479 in order, so an item's index is the lamp
  // index stored in the block.
  for (int id = 1474; id <= 1479; ++id) {
    CBOn->addItem(Q(LoadResString(id)));
    CBOff->addItem(Q(LoadResString(id)));
  }
  // The off box alone gets a seventh item.
  CBOff->addItem(Q(LoadResString(1237)));
  // An index that names no item leaves the box with no item chosen (index -1), which the OK
  // handler then skips.
  CBOn->setCurrentIndex(block.OnLamp);
  CBOff->setCurrentIndex(block.OffLamp);
  // Both lamp texts are capped at 12 characters.
  EditOnText = PairTextEdit(nullptr, block.OnText, 12);
  EditOffText = PairTextEdit(nullptr, block.OffText, 12);
  auto* on = Group(layout, "EIN-Zustand");
  on->addRow(U("&Farbe:"), CBOn);
  on->addRow(U("&Text:"), EditOnText);
  auto* off = Group(layout, "AUS-Zustand");
  off->addRow(U("F&arbe:"), CBOff);
  off->addRow(U("T&ext:"), EditOffText);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(layout, [this](int h) { SetClientSize(width(), h); });
}

bool TStatusDisplayDialog::OKBtnClickChecked() {
  // Only the threshold is a number field, so it is the only one checked.
  if (!FieldsValid({ThresholdEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  // RBType1 is stored as 1 and RBType2 as 0, the same mapping the constructor reads.
  Untouched.Take(lamp_.OnAbove, RBType1->isChecked() ? 1 : 0, {RBType1, RBType2});
  lamp_.Threshold = ThresholdEdit->Value();
  Untouched.Take(lamp_.Acoustic, CBAcustic->isChecked(), {CBAcustic});
  // A lamp index no item names (one read from a file) stays as it is until an item is chosen.
  if (CBOn->currentIndex() >= 0) lamp_.OnLamp = static_cast<uint8_t>(CBOn->currentIndex());
  if (CBOff->currentIndex() >= 0) lamp_.OffLamp = static_cast<uint8_t>(CBOff->currentIndex());
  // The texts are copied as typed; PairTextEdit has already kept out the separator.
  lamp_.OnText = EditOnText->text().toStdString();
  lamp_.OffText = EditOffText->text().toStdString();
  return true;
}

// ---- slider and button --------------------------------------------------------------------------

TSliderDialog::TSliderDialog(QWidget* owner, TSlider& block) : TVeBlockDialog(owner, block), slider_(block) {
  setWindowTitle("Schiebepotentiometer");
  SetClientSize(320, 260);
  auto* body = Body(*this, 320, 260);
  auto* g = Group(body, "Einstellungen");
  // Gains outside 1e-20 to 1e20 are refused, apart from the 0 allowed by the next line.
  KEdit = RealField(nullptr, 1e-20L, 1e20L, true, kReal, block.Gain);
  KEdit->SetZeroBelowMinimum(true);  // a gain of 0 holds the output at 0
  g->addRow(U("&Verstärkung:"), KEdit);
  RB1 = new QRadioButton(U("&ohne"));
  RB2 = new QRadioButton(U("&Relativwert"));
  RB3 = new QRadioButton(U("&Absolutwert"));
  (block.DisplayMode == 0 ? RB1 : block.DisplayMode == 1 ? RB2 : RB3)->setChecked(true);
  // Any DisplayMode other than 0 or 1 checks RB3; after OK it is stored as 2.
  g->addRow(U("Digitalanzeige:"), RB1);
  // Empty labels keep RB2 and RB3 aligned under RB1 in the field column.
  g->addRow(QString(), RB2);
  g->addRow(QString(), RB3);
  // The box unticked stores one input and ticked stores none, as the OK handler sets NumInputs.
  CB = NoInputBox("ohne &Eingang", block);
  g->addRow(CB);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TSliderDialog::OKBtnClickChecked() {
  if (!FieldsValid({KEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  slider_.Gain = KEdit->Value();
  // RB1, RB2 and RB3 map to display modes 0, 1 and 2.
  Untouched.Take(slider_.DisplayMode, RB1->isChecked() ? 0 : RB2->isChecked() ? 1 : 2, {RB1, RB2, RB3});
  // NumInputs becomes 0 when "ohne Eingang" is ticked and 1 otherwise.
  Untouched.Take(slider_.NumInputs, CB->isChecked() ? 0 : 1, {CB});
  return true;
}

TVeButtonDialog::TVeButtonDialog(QWidget* owner, TVeButton& block) : TVeBlockDialog(owner, block), button_(block) {
  setWindowTitle("Druckschalter");
  SetClientSize(320, 200);
  auto* body = Body(*this, 320, 200);
  auto* g = Group(body, "Beschriftung");
  g->addRow(new QLabel(U("Jeweils maximal 6 Zeichen erlaubt!")));
  // Both captions are capped at 6 characters, as the label above them says.
  OnEdit = PairTextEdit(nullptr, block.OnCaption, 6);
  OffEdit = PairTextEdit(nullptr, block.OffCaption, 6);
  g->addRow(U("&EIN-Zustand (grün):"), OnEdit);
  g->addRow(U("&AUS-Zustand (rot):"), OffEdit);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TVeButtonDialog::OKBtnClickChecked() {
  // There are no number fields, so this handler never refuses.
  TVeBlockDialog::OKBtnClick();
  button_.OnCaption = OnEdit->text().toStdString();
  button_.OffCaption = OffEdit->text().toStdString();
  return true;
}

// ---- knob and spin edit -------------------------------------------------------------------------

TRotKnobDialog::TRotKnobDialog(QWidget* owner, TRotKnob& block) : TVeBlockDialog(owner, block), knob_(block) {
  setWindowTitle("Drehknopf");
  SetClientSize(320, 220);
  auto* body = Body(*this, 320, 220);
  auto* g = Group(body, "Einstellungen");
  // The scale ends are plain reals; their order is not checked here.
  yMinEdit = RealField(nullptr, 0, 0, true, kReal, block.ScaleMin);
  yMaxEdit = RealField(nullptr, 0, 0, true, kReal, block.ScaleMax);
  g->addRow(U("Skalenbereich  &von:"), yMinEdit);
  g->addRow(U("&bis:"), yMaxEdit);
  CB = NoInputBox("ohne &Eingang", block);
  g->addRow(CB);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TRotKnobDialog::OKBtnClickChecked() {
  if (!FieldsValid({yMinEdit, yMaxEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  knob_.ScaleMin = yMinEdit->Value();
  knob_.ScaleMax = yMaxEdit->Value();
  // Same input rule as the slider: ticked means no input, unticked means one.
  Untouched.Take(knob_.NumInputs, CB->isChecked() ? 0 : 1, {CB});
  return true;
}

TSpinEditDialog::TSpinEditDialog(QWidget* owner, TSpinEdit& block) : TVeBlockDialog(owner, block), spin_(block) {
  setWindowTitle("Spin-Eingabefeld");
  SetClientSize(320, 250);
  auto* body = Body(*this, 320, 250);
  auto* g = Group(body, "Einstellungen");
  // This block alone puts the input box first, above its three number fields.
  CB = NoInputBox("Ohne &Eingang (Festwertgeber)", block);
  g->addRow(CB);
  MinEdit = RealField(nullptr, 0, 0, true, kReal, block.SpinMin);
  MaxEdit = RealField(nullptr, 0, 0, true, kReal, block.SpinMax);
  IncEdit = RealField(nullptr, 0, 0, true, kReal, block.SpinIncrement);
  g->addRow(U("&Minimalwert:"), MinEdit);
  g->addRow(U("M&aximalwert:"), MaxEdit);
  g->addRow(U("&Inkrement:"), IncEdit);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TSpinEditDialog::OKBtnClickChecked() {
  // All three numbers must be valid before the base OK and the copy run.
  if (!FieldsValid({MinEdit, MaxEdit, IncEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  spin_.SpinMin = MinEdit->Value();
  spin_.SpinMax = MaxEdit->Value();
  spin_.SpinIncrement = IncEdit->Value();
  Untouched.Take(spin_.NumInputs, CB->isChecked() ? 0 : 1, {CB});
  return true;
}

// ---- joystick -----------------------------------------------------------------------------------

TJoystickDialog::TJoystickDialog(QWidget* owner, TJoystick& block)
    : TVeBlockDialog(owner, block), joystick_(block) {
  setWindowTitle("Joystick");
  SetClientSize(440, 680);
  auto* layout = Body(*this, 440, 680);
  ComboBox1 = new QComboBox;
  // The item index equals the joystick id, so currentIndex can be stored as the id.
  ComboBox1->addItems({"0", "1"});
  // An id no item names (one read from a file) shows no item and stays until one is chosen.
  ComboBox1->setCurrentIndex(block.JoystickId == 0 || block.JoystickId == 1 ? block.JoystickId : -1);
  auto* top = new QFormLayout;
  top->addRow(U("&Joystick-ID:"), ComboBox1);
  layout->addLayout(top);
  auto* modes = Group(layout, "Koordinaten-Ausgänge x, y, z");
  RB1 = new QRadioButton(U("Ausgabe der &absoluten Koordinaten"));
  RB2 = new QRadioButton(U("Ausgabe der auf -1..+1 &normierten Koordinaten (Kalibrierung erforderlich)"));
  (block.Normalized == 0 ? RB1 : RB2)->setChecked(true);
  modes->addRow(RB1);
  modes->addRow(RB2);
  // The calibration group: axes picture, nine integer fields, the two buttons, the auto box and a
  // hint.
  auto* cal = Group(layout, "GroupBox2");
  auto* axes = new QLabel;
  axes->setPixmap(AxesPicture());
  cal->addRow(axes);
  // Labels, stored values and Edits share one order: three centres, then min and max for x, y and
  // z.
  static const char* const kLabels[9] = {"xM:", "yM:", "zM:", "xMin:", "xMax:", "yMin:", "yMax:", "zMin:", "zMax:"};
  const int32_t values[9] = {block.CentreX, block.CentreY, block.CentreZ, block.MinX, block.MaxX,
                             block.MinY,    block.MaxY,    block.MinZ,    block.MaxZ};
  for (int i = 0; i < 9; ++i) {
    Edits[i] = IntegerField(nullptr, 0, 0, "%d", values[i]);
    cal->addRow(U(kLabels[i]), Edits[i]);
  }
  MidButton = new QPushButton(U("Mittelposition"));
  AutoCB = new QCheckBox(U("Automatische &Kalibrierung"));
  // Automatic calibration starts ticked each time the dialog opens; it is not stored in the block.
  AutoCB->setChecked(true);
  ResetButton = new QPushButton(U("&Reset"));
  cal->addRow(MidButton, ResetButton);
  cal->addRow(AutoCB);
  auto* hint = new QLabel(U("Bringen Sie zur automatischen Kalibrierung den Joystick in Mittelposition und betätigen "
                            "Sie die Schaltfläche 'Mittelposition'. Bewegen Sie anschließend den Joystick in allen "
                            "Koordinatenrichtungen an den unteren und oberen Anschlag. "));
  hint->setWordWrap(true);
  cal->addRow(hint);
  // Both buttons call RB2Click, since a click on either changes whether RB2 is checked.
  connect(RB1, &QRadioButton::clicked, this, [this] { RB2Click(); });
  connect(RB2, &QRadioButton::clicked, this, [this] { RB2Click(); });
  connect(MidButton, &QPushButton::clicked, this, [this] { MidButtonClick(); });
  connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
  // The timer is a child of the dialog, so it stops and is freed with it; every 200 ms it calls
  // Timer1Timer.
  auto* timer = new QTimer(this);
  timer->setInterval(200);
  connect(timer, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer->start();
  // Sets the first enabled state of the calibration controls from the stored mode.
  RB2Click();
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(layout, [this](int h) { SetClientSize(width(), h); });
}

void TJoystickDialog::RB2Click() {
  // The calibration controls and the nine fields can only be used in normalised mode.
  const bool on = RB2->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(AutoCB), static_cast<QWidget*>(ResetButton), static_cast<QWidget*>(MidButton)})
    w->setEnabled(on);
  for (auto* e : Edits) e->setEnabled(on);
}

int TJoystickDialog::ShownId() const {
  // An index of -1, meaning no item is chosen, falls back to the block's stored id.
  return ComboBox1->currentIndex() >= 0 ? ComboBox1->currentIndex() : joystick_.JoystickId;
}

void TJoystickDialog::MidButtonClick() {
  TJoyPosition pos;
  // When the joystick cannot be read, the fields stay as they were.
  if (!Joysticks(joystick_.Owner()).Position(ShownId(), pos)) return;
  // The current position becomes the centre xM, yM, zM.
  Edits[0]->SetValue(static_cast<int>(pos.X));
  Edits[1]->SetValue(static_cast<int>(pos.Y));
  Edits[2]->SetValue(static_cast<int>(pos.Z));
}

void TJoystickDialog::Timer1Timer() {
  TJoyPosition pos;
  // Nothing happens unless the auto box is ticked and a position could be read.
  if (!AutoCB->isChecked() || !Joysticks(joystick_.Owner()).Position(ShownId(), pos)) return;
  const int p[3] = {static_cast<int>(pos.X), static_cast<int>(pos.Y), static_cast<int>(pos.Z)};
  for (int axis = 0; axis < 3; ++axis) {
    // The min/max pair of an axis sits at 3+2·axis and 4+2·axis; y (axis 1) uses Edits[5] and
    // Edits[6].
    auto* lo = Edits[3 + 2 * axis];
    auto* hi = Edits[4 + 2 * axis];
    // Each limit only widens. After Reset (min 100000, max -100000), a first reading x = 512 sets
    // both xMin and xMax to 512, and a later x = 300 lowers only xMin.
    if (p[axis] < lo->Value()) lo->SetValue(p[axis]);
    if (p[axis] > hi->Value()) hi->SetValue(p[axis]);
  }
}

void TJoystickDialog::ResetButtonClick() {
  // Centres go to 0.
  for (int i = 0; i < 3; ++i) Edits[i]->SetValue(0);
  for (int axis = 0; axis < 3; ++axis) {
    // Min starts above and max below any reading, so the first timer reading replaces both.
    Edits[3 + 2 * axis]->SetValue(100000);
    Edits[4 + 2 * axis]->SetValue(-100000);
  }
}

bool TJoystickDialog::OKBtnClickChecked() {
  // In absolute mode the nine fields are neither checked nor stored, and the block keeps its
  // calibration.
  const bool normalized = RB2->isChecked();
  if (normalized)
    for (auto* e : Edits)
      if (const int code = e->CheckValueText(); code > 0)
        return velix::ui::RefuseInput(e, [e, code] { e->ShowNumberError(code); });
  TVeBlockDialog::OKBtnClick();
  // The chosen index is the id, as the items are "0" and "1".
  Untouched.Take(joystick_.JoystickId, ComboBox1->currentIndex(), {ComboBox1});
  Untouched.Take(joystick_.Normalized, normalized ? 1 : 0, {RB1, RB2});
  if (normalized) {
    int32_t* fields[9] = {&joystick_.CentreX, &joystick_.CentreY, &joystick_.CentreZ,
                          &joystick_.MinX,    &joystick_.MaxX,    &joystick_.MinY,
                          &joystick_.MaxY,    &joystick_.MinZ,    &joystick_.MaxZ};
    // The pointer array has the same order as Edits and the labels.
    for (int i = 0; i < 9; ++i) *fields[i] = Edits[i]->Value();
  }
  return true;
}

// ---- delay and cancel ---------------------------------------------------------------------------

TSimDelayDialog::TSimDelayDialog(QWidget* owner, TSimDelay& block) : TVeBlockDialog(owner, block), delay_(block) {
  setWindowTitle(U("Simulationsverzögerung"));
  SetClientSize(320, 160);
  auto* body = Body(*this, 320, 160);
  auto* g = Group(body, "Parameter");
  UpDown1 = new QSpinBox;
  // Steps are 55 ms, and the arrows stop at the range ends instead of wrapping round.
  UpDown1->setRange(0, TSimDelay::kMaxDelayMs);
  UpDown1->setSingleStep(55);
  UpDown1->setWrapping(false);
  // A stored delay outside the range is clamped by the spin box when it is shown.
  UpDown1->setValue(block.DelayMs);
  g->addRow(U("&Verzögerungszeit in ms:"), UpDown1);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TSimDelayDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  // The spin box only holds values in range, so no check is needed.
  Untouched.Take(delay_.DelayMs, UpDown1->value(), {UpDown1});
  return true;
}

TSimCancelDialog::TSimCancelDialog(QWidget* owner, TSimCancel& block)
    : TVeBlockDialog(owner, block), cancel_(block) {
  setWindowTitle(U("Simulationsabbruch/Pause"));
  SetClientSize(320, 180);
  auto* body = Body(*this, 320, 180);
  auto* g = Group(body, "Betriebsart");
  g->addRow(new QLabel(U("Verhalten bei HIGH-Pegel am Eingang:")));
  // CancelMode 1 checks RB1 (abort); any other value checks RB2 (single step).
  RB1 = new QRadioButton(U("&Simulation abbrechen"));
  RB2 = new QRadioButton(U("&Umschalten auf Einzelschrittmodus"));
  (block.CancelMode == 1 ? RB1 : RB2)->setChecked(true);
  g->addRow(RB1);
  g->addRow(RB2);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
}

bool TSimCancelDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  // RB1 is stored as 1 and RB2 as 0.
  Untouched.Take(cancel_.CancelMode, RB1->isChecked() ? 1 : 0, {RB1, RB2});
  return true;
}

// ---- registration -------------------------------------------------------------------------------

void InstallMeterDialogs(TSinkEnvironment& env, QWidget* dialogOwner) {
  // The handler already installed is captured by value and called for blocks none of these dialogs
  // handle.
  auto previous = env.ShowDialog;
  env.ShowDialog = [previous, dialogOwner](model::TBlock& block) -> std::optional<bool> {
    // ShowFirstOf gives a value when one of the nine dialog types matched the block; that result
    // goes straight back to the caller.
    if (const std::optional<bool> closed = ShowFirstOf(
            {&ShowModalOn<TAnalogDisplayDialog, TAnalogDisplay>, &ShowModalOn<TStatusDisplayDialog, TStatusDisplay>,
             &ShowModalOn<TSliderDialog, TSlider>, &ShowModalOn<TVeButtonDialog, TVeButton>,
             &ShowModalOn<TRotKnobDialog, TRotKnob>, &ShowModalOn<TSpinEditDialog, TSpinEdit>,
             &ShowModalOn<TJoystickDialog, TJoystick>, &ShowModalOn<TSimDelayDialog, TSimDelay>,
             &ShowModalOn<TSimCancelDialog, TSimCancel>},
            block, dialogOwner))
      return closed;
    // Blocks of other types go to the earlier handler; nullopt when there is none.
    if (previous) return previous(block);
    return std::nullopt;
  };
}

}  // namespace velix::display::ui
