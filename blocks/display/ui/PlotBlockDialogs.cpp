/*
 * Builds the modal parameter dialogs of the plot display blocks and the curve-title dialog of the
 * multi-plot window. Each constructor first sets a client size, then fills titled groups of form
 * rows from the block's fields through the helpers below, hooks its OKBtnClickChecked through
 * CheckedOk, and ends with NoteFilled. Each OKBtnClickChecked validates its fields first and
 * returns false to keep the dialog open. It then runs the base OKBtnClick and copies the values
 * back: reals mostly directly, toggles and choices through Untouched.Take, keyed to the controls
 * they came from. ShowPlotBlockDialog tries one dialog–block pairing after another until one fits
 * the block.
 */
#include "blocks/display/ui/PlotBlockDialogs.h"

#include <QHBoxLayout>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "blocks/display/ui/DialogHelpers.h"
#include "blocks/display/ui/ModalBlockDialog.h"
#include "foundation/ui/AccessKeys.h"
#include "model/ui/DialogControls.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {
namespace {

// The letters of an average width a curve title's edit shows.
constexpr int kCurveTitleLetters = 40;

// Both ends of the allowed range of every real field that has no limit: minima, maxima, markers
// and offsets.
constexpr long double kNoBound = 1e4000L;
// The printf-style format every real field shows its value in: up to 10 significant digits, padded
// to 16 characters.
const char* kReal = "%16.10g";

// The dialog's body under the block-name row: a column of groups.
QVBoxLayout* Body(velix::ui::TVeBlockDialog& d, int width, int height) {
  // Inset 8 pixels at each side and 48 from the top. The 90 pixels of height it leaves out cover
  // that top strip and the room below. This is only a first size: the constructors later call
  // FitBody with a callback that sets the client height.
  auto* body = new QWidget(&d);
  body->setGeometry(8, 48, width - 16, height - 90);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// The group box goes into the body's column, and its form layout is what the caller fills.
// Parent(f) then gives the box itself, so new fields become its children.
QFormLayout* Group(QVBoxLayout* body, const char* title) {
  auto* g = new QGroupBox(QString::fromUtf8(title));
  body->addWidget(g);
  return new QFormLayout(g);
}

QWidget* Parent(QFormLayout* f) { return f->parentWidget(); }

// Adds a labelled row. The & in the label text marks its access key, and SetBuddy routes that key
// to the field.
void Row(QFormLayout* f, const char* label, QWidget* field) {
  auto* l = new QLabel(QString::fromUtf8(label), Parent(f));
  // A field with its unit or arrows is a cell that takes no focus itself: the access key goes to
  // the edit the cell passes its focus to.
  ::velix::ui::SetBuddy(l, field);
  f->addRow(l, field);
}

// A field with its unit after it, in one row cell.
QWidget* WithUnit(QWidget* field, const char* unit) {
  // The cell takes the field's parent before the field moves into it, so it is created where the
  // field was. The focus proxy sends focus meant for the cell, such as from the row's access key,
  // on to the field.
  auto* cell = new QWidget(field->parentWidget());
  auto* h = new QHBoxLayout(cell);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);
  field->setParent(cell);
  h->addWidget(field, 1);
  h->addWidget(new QLabel(QString::fromUtf8(unit), cell));
  cell->setFocusProxy(field);
  return cell;
}

// Shows text number textId as an error box through the block's owner, with text 1100 as its title.
void Error(model::TBlock& b, int textId) { b.Owner()->MessageBox(NumberedText(textId), NumberedText(1100), MB_ICONERROR); }

}  // namespace

// ---- frequency-response plotter -----------------------------------------------------------------

TBodePlotDialog::TBodePlotDialog(QWidget* owner, TBodePlot& block) : TVeBlockDialog(owner, block), b_(block) {
  setWindowTitle("Frequenzgang-Plotter");
  // The comma operator keeps the order within one statement: SetClientSize runs before Body, which
  // is given the same 313×170 for its first geometry.
  QVBoxLayout* body = (SetClientSize(313, 170), Body(*this, 313, 170));
  QFormLayout* g = Group(body, "Automatischer Simulationsabbruch");
  AutoCB = new QCheckBox("&Auto-Simulationsabbruch nach", Parent(g));
  // Only a stored 1 checks the box; any other value shows it unchecked.
  AutoCB->setChecked(block.AutoStop == 1);
  // A stored count outside 2..100 is shown clamped, so the field opens valid. For example, 150
  // shows 100 and 0 shows 2.
  nPerEdit = IntegerField(Parent(g), 2, 100, "%3d", std::clamp(block.SettlePeriods, 2, 100));
  // "Auto-Simulationsabbruch nach [n] Perioden" reads as one line.
  auto* line = new QWidget(Parent(g));
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  AutoCB->setParent(line);
  h->addWidget(AutoCB);
  h->addWidget(WithUpDown(nPerEdit, 2, 100, "Perioden"), 1);
  g->addRow(line);
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

// An invalid count returns false before OKBtnClick and before any copy, so the block is untouched
// and the dialog stays open.
bool TBodePlotDialog::OKBtnClickChecked() {
  if (!FieldsValid({nPerEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  Untouched.Take(b_.AutoStop, AutoCB->isChecked() ? 1 : 0, {AutoCB});
  Untouched.Take(b_.SettlePeriods, nPerEdit->Value(), {nPerEdit});
  return true;
}

// ---- spectrum -------------------------------------------------------------------------------------

TFFTDialog::TFFTDialog(QWidget* owner, TFFT& block) : TVeBlockDialog(owner, block), b_(block) {
  setWindowTitle("FFT");
  QVBoxLayout* body = (SetClientSize(320, 330), Body(*this, 320, 330));
  QFormLayout* t = Group(body, "Zeitbereich");
  TEdit = RealField(Parent(t), 0, 10000, true, kReal, block.Period);
  Row(t, "&Zeitfenster T:", TEdit);
  nComboBox = new QComboBox(Parent(t));
  for (const char* n : {"64", "128", "256", "512", "1024"}) nComboBox->addItem(n);
  // A count no item names (the reader takes any from 2 to 1024) shows none and stays.
  nComboBox->setCurrentIndex(nComboBox->findText(QString::number(block.PointCount)));
  Row(t, "&Stützpunkte:", nComboBox);
  QFormLayout* f = Group(body, "Frequenzbereich");
  RBSkal1 = new QRadioButton("&automatisch", Parent(f));
  RBSkal2 = new QRadioButton("bis", Parent(f));
  (block.AutoFreq == 1 ? RBSkal1 : RBSkal2)->setChecked(true);
  wMaxEdit = RealField(Parent(f), 0, 1e20L, true, kReal, block.FreqMax);
  f->addRow(RBSkal1);
  f->addRow(RBSkal2);
  Row(f, "&w =", wMaxEdit);
  QFormLayout* d = Group(body, "Darstellung");
  LineThicknessEdit = IntegerField(Parent(d), 1, 2, "%d", block.LineWidth);
  Row(d, "&Liniendicke:", WithUpDown(LineThicknessEdit, 1, 2, "pt"));
  CBGrid = new QCheckBox("&Raster", Parent(d));
  CBGrid->setChecked(block.Grid == 1);
  d->addRow(CBGrid);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
  NoteFilled();
}

bool TFFTDialog::OKBtnClickChecked() {
  if (!FieldsValid({TEdit, wMaxEdit, LineThicknessEdit})) return false;
  TVeBlockDialog::OKBtnClick();
  b_.Period = TEdit->Value();
  const int item = nComboBox->currentIndex();
  // The item index maps back to a power of two: index 0 gives 1 << 6 = 64, and index 4 gives 1 <<
  // 10 = 1024. With no item shown (index -1, for example for a stored 100) the value offered is
  // 32, which Untouched.Take is given together with the untouched box.
  Untouched.Take(b_.PointCount, item < 0 ? 32 : 1 << (item + 6), {nComboBox});
  Untouched.Take(b_.AutoFreq, RBSkal1->isChecked() ? 1 : 0, {RBSkal1});
  // FreqMax is a float, so the field's value, up to 1e20 and shown to 10 digits, is narrowed to
  // single precision here.
  b_.FreqMax = static_cast<float>(wMaxEdit->Value());
  Untouched.Take(b_.LineWidth, LineThicknessEdit->Value(), {LineThicknessEdit});
  Untouched.Take(b_.Grid, CBGrid->isChecked() ? 1 : 0, {CBGrid});
  return true;
}

// ---- bar graph ------------------------------------------------------------------------------------

TBargraphDialog::TBargraphDialog(QWidget* owner, TBargraph& block) : TVeBlockDialog(owner, block), b_(block) {
  setWindowTitle("Bargraph");
  QVBoxLayout* body = (SetClientSize(320, 300), Body(*this, 320, 300));
  // Two pages: the scale with factor, unit and read-out; the limits and the extreme markers.
  auto* pages = new QTabWidget;
  body->addWidget(pages);
  // Adds a tab page and returns its form layout, as Group does for group boxes.
  auto page = [pages](const char* title) {
    auto* p = new QWidget(pages);
    pages->addTab(p, QString::fromUtf8(title));
    return new QFormLayout(p);
  };
  QFormLayout* s = page("Skalierung");
  yMinEdit = RealField(Parent(s), -kNoBound, kNoBound, true, kReal, block.YMin);
  yMaxEdit = RealField(Parent(s), -kNoBound, kNoBound, true, kReal, block.YMax);
  // Unlike the limits and markers, which are open both ways, the scale factor is held between 0
  // and 1e20.
  FactorEdit = RealField(Parent(s), 0, 1e20L, true, kReal, block.ScaleFactor);
  UnitNameEdit = new QLineEdit(QString::fromStdString(block.UnitText), Parent(s));
  velix::ui::LimitTyping(UnitNameEdit, 12);
  CBDigital = new QCheckBox("zusätzliche &Digitalanzeige", Parent(s));
  CBDigital->setChecked(block.ShowDigital == 1);
  Row(s, "&Minimalwert:", yMinEdit);
  Row(s, "M&aximalwert:", yMaxEdit);
  Row(s, "&Skalenfaktor:", FactorEdit);
  Row(s, "&Einheit:", UnitNameEdit);
  s->addRow(CBDigital);
  QFormLayout* m = page("Marker");
  Mark1Edit = RealField(Parent(m), -kNoBound, kNoBound, true, kReal, block.Mark1);
  Mark2Edit = RealField(Parent(m), -kNoBound, kNoBound, true, kReal, block.Mark2);
  // "&ein" and "e&in" have the same text but give the two marker boxes different access keys.
  CBMark1 = new QCheckBox("&ein", Parent(m));
  CBMark2 = new QCheckBox("e&in", Parent(m));
  CBMark1->setChecked(block.Mark1On == 1);
  CBMark2->setChecked(block.Mark2On == 1);
  CBStoreMin = new QCheckBox("&Marker für Minimalwert", Parent(m));
  CBStoreMax = new QCheckBox("M&arker für Maximalwert", Parent(m));
  CBStoreMin->setChecked(block.MinMarkerOn == 1);
  CBStoreMax->setChecked(block.MaxMarkerOn == 1);
  Row(m, "Marker &1 bei:", Mark1Edit);
  m->addRow(CBMark1);
  Row(m, "Marker &2 bei:", Mark2Edit);
  m->addRow(CBMark2);
  m->addRow(CBStoreMin);
  m->addRow(CBStoreMax);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
  NoteFilled();
}

bool TBargraphDialog::OKBtnClickChecked() {
  if (!FieldsValid({yMinEdit, yMaxEdit, FactorEdit, Mark1Edit, Mark2Edit})) return false;
  TVeBlockDialog::OKBtnClick();
  // BargraphDialogCheck judges the limits and the enabled markers together. A nonzero result is
  // the text number passed to Error.
  const int check = BargraphDialogCheck(yMinEdit->Value(), yMaxEdit->Value(), CBMark1->isChecked(), Mark1Edit->Value(),
                                        CBMark2->isChecked(), Mark2Edit->Value());
  // Stored values the check refuses stay until the user changes one of them.
  if (check != 0 && Untouched.Changed({yMinEdit, yMaxEdit, CBMark1, Mark1Edit, CBMark2, Mark2Edit})) {
    // Text 1121 puts the focus on the minimum field; any other refusal puts it on marker 1.
    return velix::ui::RefuseInput(check == 1121 ? yMinEdit : Mark1Edit, [&] { Error(b_, check); });
  }
  // Real fields are copied as they are; the toggles below go through Untouched.Take, each with its
  // own box.
  b_.YMin = yMinEdit->Value(), b_.YMax = yMaxEdit->Value(), b_.ScaleFactor = FactorEdit->Value();
  b_.UnitText = UnitNameEdit->text().toStdString();
  Untouched.Take(b_.ShowDigital, CBDigital->isChecked() ? 1 : 0, {CBDigital});
  b_.Mark1 = Mark1Edit->Value(), b_.Mark2 = Mark2Edit->Value();
  Untouched.Take(b_.Mark1On, CBMark1->isChecked() ? 1 : 0, {CBMark1});
  Untouched.Take(b_.Mark2On, CBMark2->isChecked() ? 1 : 0, {CBMark2});
  Untouched.Take(b_.MinMarkerOn, CBStoreMin->isChecked() ? 1 : 0, {CBStoreMin});
  Untouched.Take(b_.MaxMarkerOn, CBStoreMax->isChecked() ? 1 : 0, {CBStoreMax});
  return true;
}

// ---- x-y plot -------------------------------------------------------------------------------------

TXYPlotDialog::TXYPlotDialog(QWidget* owner, TXYPlot& block) : TVeBlockDialog(owner, block), b_(block) {
  setWindowTitle("Trajektorienanzeige (x-y-Plot)");
  QVBoxLayout* body = (SetClientSize(320, 390), Body(*this, 320, 390));
  QFormLayout* s = Group(body, "Skalierung");
  RBAuto = new QRadioButton("&automatisch", Parent(s));
  RBManu = new QRadioButton("&manuell", Parent(s));
  (block.ManualScale == 1 ? RBManu : RBAuto)->setChecked(true);
  s->addRow(RBAuto);
  s->addRow(RBManu);
  QFormLayout* x = Group(body, "x-Achse");
  xMinEdit = RealField(Parent(x), -kNoBound, kNoBound, true, kReal, block.XMin);
  xMaxEdit = RealField(Parent(x), -kNoBound, kNoBound, true, kReal, block.XMax);
  Row(x, "xM&in:", xMinEdit);
  Row(x, "&xMax:", xMaxEdit);
  QFormLayout* y = Group(body, "y-Achse");
  yMinEdit = RealField(Parent(y), -kNoBound, kNoBound, true, kReal, block.YMin);
  yMaxEdit = RealField(Parent(y), -kNoBound, kNoBound, true, kReal, block.YMax);
  Row(y, "yMi&n:", yMinEdit);
  Row(y, "&yMax:", yMaxEdit);
  QFormLayout* d = Group(body, "Darstellung");
  LineThicknessEdit = IntegerField(Parent(d), 1, 2, "%d", block.LineWidth);
  Row(d, "&Liniendicke:", WithUpDown(LineThicknessEdit, 1, 2, "pt"));
  CBGrid = new QCheckBox("&Raster", Parent(d));
  CBGrid->setChecked(block.Grid == 1);
  d->addRow(CBGrid);
  // The two buttons share a parent and so exclude each other. Checking RBManu therefore also
  // toggles RBAuto, and this one connection is enough to keep the range edits in step.
  QObject::connect(RBAuto, &QRadioButton::toggled, this, [this] { Change(); });
  // Runs once at the start, so that the range edits open disabled when the scale is automatic.
  Change();
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
  NoteFilled();
}

void TXYPlotDialog::Change() {
  for (TRealEdit* e : {xMinEdit, xMaxEdit, yMinEdit, yMaxEdit}) e->setEnabled(RBManu->isChecked());
}

bool TXYPlotDialog::OKBtnClickChecked() {
  // The four range edits are enabled only while FieldsValid looks at them. Change restores their
  // state before either return, so ranges hidden under automatic scaling are still validated.
  for (TRealEdit* e : {xMinEdit, xMaxEdit, yMinEdit, yMaxEdit}) e->setEnabled(true);
  const bool valid = FieldsValid({xMinEdit, xMaxEdit, yMinEdit, yMaxEdit, LineThicknessEdit});
  Change();
  if (!valid) return false;
  // Everything is copied before the check: a refused range stays in the block, also after a
  // Cancel (the painter draws an empty or inverted range flat).
  TVeBlockDialog::OKBtnClick();
  Untouched.Take(b_.ManualScale, RBAuto->isChecked() ? 0 : 1, {RBAuto});
  b_.XMin = xMinEdit->Value(), b_.XMax = xMaxEdit->Value(), b_.YMin = yMinEdit->Value(), b_.YMax = yMaxEdit->Value();
  Untouched.Take(b_.LineWidth, LineThicknessEdit->Value(), {LineThicknessEdit});
  Untouched.Take(b_.Grid, CBGrid->isChecked() ? 1 : 0, {CBGrid});
  // Refused only when the ranges are invalid and one of the four edits was changed, so invalid
  // stored ranges that the user left alone pass. The focus goes to xMin when xMin is not below
  // xMax (for example 5 and 5, or a NaN); otherwise it goes to yMin.
  if (!XYRangesValid(b_.XMin, b_.XMax, b_.YMin, b_.YMax) && Untouched.Changed({xMinEdit, xMaxEdit, yMinEdit, yMaxEdit})) {
    return velix::ui::RefuseInput(!(b_.XMin < b_.XMax) ? xMinEdit : yMinEdit, [&] { Error(b_, 1120); });
  }
  return true;
}

// ---- recorder and oscilloscope --------------------------------------------------------------------

const TChannelTexts kRecorderTexts{"Zeitablenkung", "&Zeitablenkung:", "s/Div", "/Div", "Div"};
const TChannelTexts kScopeTexts{"Zeitbasis", "&t =", "pro Rastereinheit", "pro Rastereinheit", "Rastereinheiten"};

TChannelsDialog::TChannelsDialog(QWidget* owner, model::TBlock& block, const char* caption, const TChannelTexts& texts,
                                 int channels, long double timePerDiv, const long double* ampl, const long double* offs,
                                 int lineWidth, bool grid, long double minDiv, bool colouredBox)
    : TVeBlockDialog(owner, block) {
  // Each channel's labels have an access key of their own.
  static const char* const kDivLabels[] = {"", "&Empfindlichkeit:", "E&mpfindlichkeit:", "Em&pfindlichkeit:"};
  // Entry 0 of both tables stays empty, because channels are numbered from 1, like the slots of
  // DivEdit and OffEdit.
  static const char* const kOffsetLabels[] = {"", "&Offset:", "O&ffset:", "Off&set:"};
  setWindowTitle(QString::fromUtf8(caption));
  // The first height allows 90 pixels per channel: 420 for the recorder's three channels and 330
  // for the oscilloscope's two. FitBody adjusts it later.
  QVBoxLayout* body = (SetClientSize(330, 150 + 90 * channels), Body(*this, 330, 150 + 90 * channels));
  QFormLayout* t = Group(body, texts.TimeGroup);
  // The recorder passes 1e-20 as minDiv and the oscilloscope 0, so the fourth argument is true
  // only for the oscilloscope's fields.
  tDivEdit = RealField(Parent(t), minDiv, 1e20L, minDiv <= 0, kReal, timePerDiv);
  Row(t, texts.TimeLabel, WithUnit(tDivEdit, texts.TimeUnit));
  // Channels beyond 3 are ignored, to match the four slots with slot 0 unused. Slots that are
  // never built stay null from the header's {} initialisers.
  for (int k = 1; k <= channels && k <= 3; ++k) {
    QFormLayout* c = Group(body, ("Kanal " + std::to_string(k)).c_str());
    DivEdit[k] = RealField(Parent(c), minDiv, 1e20L, minDiv <= 0, kReal, ampl[k]);
    OffEdit[k] = RealField(Parent(c), -kNoBound, kNoBound, true, kReal, offs[k]);
    Row(c, kDivLabels[k], WithUnit(DivEdit[k], texts.DivUnit));
    Row(c, kOffsetLabels[k], WithUnit(OffEdit[k], texts.OffsetUnit));
  }
  QFormLayout* d = Group(body, "Darstellung");
  // A stored width outside 1..2 is shown clamped into the field's range.
  LineThicknessEdit = IntegerField(Parent(d), 1, 2, "%d", std::clamp(lineWidth, 1, 2));
  Row(d, "&Liniendicke:", WithUpDown(LineThicknessEdit, 1, 2, "pt"));
  CBGrid = new QCheckBox("&Raster", Parent(d));
  CBGrid->setChecked(grid);
  d->addRow(CBGrid);
  // Only the oscilloscope asks for this box. Otherwise CBColored stays null, so only TScopeDialog
  // may touch it.
  if (colouredBox) {
    CBColored = new QCheckBox("&Kanäle farbig", Parent(d));
    d->addRow(CBColored);
  }
  FitBody(body, [this](int h) { SetClientSize(width(), h); });
  NoteFilled();
}

// Checks only the channel slots the constructor built, skipping null ones, and then the time and
// line-width fields.
bool TChannelsDialog::FieldsOk() {
  for (int k = 1; k < 4; ++k)
    if (DivEdit[k] && !FieldsValid({DivEdit[k], OffEdit[k]})) return false;
  return FieldsValid({tDivEdit, LineThicknessEdit});
}

TRecorderDialog::TRecorderDialog(QWidget* owner, TRecorder& block)
    : TChannelsDialog(owner, block, "y-t-Schreiber (Recorder)", kRecorderTexts, 3, block.TimePerDiv, block.AmplPerDiv.data(),
                      block.OffsetDiv.data(), block.LineWidth, block.Grid == 1, 1e-20L),
      b_(block) {
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

bool TRecorderDialog::OKBtnClickChecked() {
  if (!FieldsOk()) return false;
  TVeBlockDialog::OKBtnClick();
  b_.TimePerDiv = tDivEdit->Value();
  // Writes back all three channels the recorder's constructor built, into the block's arrays
  // indexed from 1.
  for (int k = 1; k <= 3; ++k) b_.AmplPerDiv[k] = DivEdit[k]->Value(), b_.OffsetDiv[k] = OffEdit[k]->Value();
  Untouched.Take(b_.LineWidth, LineThicknessEdit->Value(), {LineThicknessEdit});
  Untouched.Take(b_.Grid, CBGrid->isChecked() ? 1 : 0, {CBGrid});
  return true;
}

TScopeDialog::TScopeDialog(QWidget* owner, TScope& block)
    : TChannelsDialog(owner, block, "Oszillograph", kScopeTexts, 2, block.TimePerDiv, block.AmplPerDiv.data(), block.OffsetDiv.data(),
                      block.LineWidth, block.Grid == 1, 0, true),
      b_(block) {
  // The base constructor takes no value for the colour box, so it is set here. It exists because
  // this class passes colouredBox as true.
  CBColored->setChecked(block.Colored == 1);
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

bool TScopeDialog::OKBtnClickChecked() {
  if (!FieldsOk()) return false;
  TVeBlockDialog::OKBtnClick();
  b_.TimePerDiv = tDivEdit->Value();
  // Two channels only, the number the constructor asked the base for; the other slots are null.
  for (int k = 1; k <= 2; ++k) b_.AmplPerDiv[k] = DivEdit[k]->Value(), b_.OffsetDiv[k] = OffEdit[k]->Value();
  Untouched.Take(b_.LineWidth, LineThicknessEdit->Value(), {LineThicknessEdit});
  Untouched.Take(b_.Grid, CBGrid->isChecked() ? 1 : 0, {CBGrid});
  Untouched.Take(b_.Colored, CBColored->isChecked() ? 1 : 0, {CBColored});
  return true;
}

// ---- multi-plot -----------------------------------------------------------------------------------

TMultiPlotDialog::TMultiPlotDialog(QWidget* owner, TMultiPlot& block) : TVeBlockDialog(owner, block) {
  setWindowTitle("Mehrfach-Plotter");
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

// There are no fields to check or copy here: only what the base OKBtnClick handles.
bool TMultiPlotDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  return true;
}

TCurveTitleDlg::TCurveTitleDlg(QWidget* owner, const std::string& title) : TRecordDialog(owner) {
  setWindowTitle("Kurventitel");
  auto* layout = new QFormLayout(this);
  Edit1 = new QLineEdit(QString::fromStdString(title), this);
  auto* label = new QLabel("&Kurventitel:", this);
  label->setBuddy(Edit1);
  layout->addRow(label, Edit1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
  // Room for a title as a run names its curve: the source block's name and the run's number.
  Edit1->setMinimumWidth(Edit1->fontMetrics().averageCharWidth() * kCurveTitleLetters);
  // Selected as a whole, so that a typed title replaces it, and shown from its start when it is
  // longer still: the name rather than the run's number.
  Edit1->setSelection(static_cast<int>(Edit1->text().size()), -static_cast<int>(Edit1->text().size()));
  NoteFilled();
}

// Centred before the base handler runs, so the dialog first appears at its final place.
void TCurveTitleDlg::showEvent(QShowEvent* event) {
  velix::ui::CentreOnScreen(this);
  TRecordDialog::showEvent(event);
}

void TCurveTitleDlg::TakeTitle(std::string& title) const {
  Untouched.Take(title, Edit1->text().toStdString(), {Edit1});
}

// ---- registration ---------------------------------------------------------------------------------

std::optional<bool> ShowPlotBlockDialog(model::TBlock& block, QWidget* owner) {
  // Each ShowModalOn entry handles one dialog and block type. ShowFirstOf tries them in this order
  // and returns nothing when none fits.
  return ShowFirstOf({&ShowModalOn<TBodePlotDialog, TBodePlot>, &ShowModalOn<TFFTDialog, TFFT>,
                      &ShowModalOn<TBargraphDialog, TBargraph>, &ShowModalOn<TXYPlotDialog, TXYPlot>,
                      &ShowModalOn<TRecorderDialog, TRecorder>, &ShowModalOn<TScopeDialog, TScope>,
                      &ShowModalOn<TMultiPlotDialog, TMultiPlot>},
                     block, owner);
}

}  // namespace velix::display::ui
