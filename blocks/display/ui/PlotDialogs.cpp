/*
 * Builds the settings dialogs of the time-plot block and of the digital display block. Each
 * constructor lays out Qt controls filled from the block's current values, links the radio buttons
 * to UpdateEnabling so the editable fields follow the chosen mode, and registers OKBtnClickChecked
 * as the checked OK action. On OK the values are written back into the block, with flags passed to
 * Untouched.Take together with the controls that edit them. The time-plot dialog checks
 * logarithmic bounds afterwards and focuses the first bad field, while the digital display dialog
 * validates its fields before writing anything.
 */
#include "blocks/display/ui/PlotDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"

namespace velix::display::ui {

using velix::ui::TIntegerEdit;
using velix::ui::TRealEdit;
using velix::ui::TUpDown;

// ---- time plot ---------------------------------------------------------------------------------

TZeitverlaufDialog::TZeitverlaufDialog(QWidget* owner, TZeitverlauf& block)
    : TVeBlockDialog(owner, block), plot_(block) {
  setWindowTitle("Zeitverlauf");
  SetClientSize(470, 400);
  const TTimePlotData& p = block.Plot;
  auto* body = new QWidget(this);
  body->setGeometry(8, 48, 454, 310);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* scaling = new QGroupBox("Skalierung", body);
  auto* sl = new QVBoxLayout(scaling);
  BAuto = new QRadioButton("&automatisch", scaling);
  BManu = new QRadioButton("&manuell", scaling);
  sl->addWidget(BAuto);
  sl->addWidget(BManu);
  (p.ManualScaling == 1 ? BManu : BAuto)->setChecked(true);
  grid->addWidget(scaling, 0, 0);

  // Inputs are numbered 1 to 3, matching the "Eingang" titles, so every per-input array is read at
  // indices 1 to 3 only.
  for (int i = 1; i <= 3; ++i) {
    auto* g = new QGroupBox(QString("Eingang %1").arg(i), body);
    auto* gl = new QGridLayout(g);
    yMinEdit[i] = RealField(g, 0, 0, true, "%16.10g", p.YMin[i]);
    yMaxEdit[i] = RealField(g, 0, 0, true, "%16.10g", p.YMax[i]);
    BLin[i] = new QRadioButton("lin.", g);
    BLog[i] = new QRadioButton("log.", g);
    (p.LogScale[i] == 1 ? BLog[i] : BLin[i])->setChecked(true);
    gl->addWidget(new QLabel("ymin:", g), 0, 0);
    gl->addWidget(yMinEdit[i], 0, 1);
    gl->addWidget(new QLabel("ymax:", g), 1, 0);
    gl->addWidget(yMaxEdit[i], 1, 1);
    gl->addWidget(BLin[i], 2, 0);
    gl->addWidget(BLog[i], 2, 1);
    // Indexed by input number, and entry 0 is never read. Input 1 goes to row 0, column 1, next to
    // the scaling box in cell (0,0). Inputs 2 and 3 fill row 1, leaving row 2 for the time axis
    // and graphics boxes.
    static constexpr int kRow[4] = {0, 0, 1, 1}, kColumn[4] = {0, 1, 0, 1};
    grid->addWidget(g, kRow[i], kColumn[i]);
  }

  auto* axis = new QGroupBox("Zeitachse", body);
  auto* al = new QGridLayout(axis);
  // The time range is kept in single precision: a number beyond it cannot be stored.
  constexpr long double kSingleMax = std::numeric_limits<float>::max();
  tMinEdit = RealField(axis, -kSingleMax, kSingleMax, true, "%16.10g", p.TMin);
  tMaxEdit = RealField(axis, -kSingleMax, kSingleMax, true, "%16.10g", p.TMax);
  al->addWidget(new QLabel("tmin:", axis), 0, 0);
  al->addWidget(tMinEdit, 0, 1);
  al->addWidget(new QLabel("tmax:", axis), 1, 0);
  al->addWidget(tMaxEdit, 1, 1);
  grid->addWidget(axis, 2, 0);

  auto* graphics = new QGroupBox("Grafikeinstellungen", body);
  auto* gl = new QGridLayout(graphics);
  // Line width is limited to 1 or 2 points, the same range as the spinner beside it.
  LineWidthEdit = IntegerField(graphics, 1, 2, "%d", p.LineWidth);
  auto* widthLabel = new QLabel("&Linienbreite:", graphics);
  widthLabel->setBuddy(LineWidthEdit);
  gl->addWidget(widthLabel, 0, 0);
  gl->addWidget(LineWidthEdit, 0, 1);
  gl->addWidget(new TUpDown(LineWidthEdit, 1, 2, graphics), 0, 2);
  gl->addWidget(new QLabel("pt", graphics), 0, 3);
  BGrid = new QCheckBox("Raster an&zeigen", graphics);
  BGrid->setChecked(p.Grid == 1);
  BOneDiagram = new QCheckBox("Alle Kurven in ein &Diagramm", graphics);
  BOneDiagram->setChecked(p.OneDiagram == 1);
  gl->addWidget(BGrid, 1, 0, 1, 4);
  gl->addWidget(BOneDiagram, 2, 0, 1, 4);
  grid->addWidget(graphics, 2, 1);

  connect(BAuto, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  connect(BManu, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  UpdateEnabling();
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

// The y bounds are editable only under manual scaling and only for inputs that are shown. With one
// diagram, only input k from LowestConnected is shown. For example, with inputs 2 and 3 connected
// and k = 2, input 3's bounds and lin/log buttons are disabled.
void TZeitverlaufDialog::UpdateEnabling() {
  const bool manual = BManu->isChecked();
  const int k = plot_.LowestConnected();
  for (int i = 1; i <= 3; ++i) {
    const bool shown = plot_.InputConnected(i) && (!BOneDiagram->isChecked() || i == k);
    yMinEdit[i]->setEnabled(manual && shown);
    yMaxEdit[i]->setEnabled(manual && shown);
    BLin[i]->setEnabled(shown);
    BLog[i]->setEnabled(shown);
  }
  // The time bounds depend only on the scaling mode, not on which inputs are connected.
  tMinEdit->setEnabled(manual);
  tMaxEdit->setEnabled(manual);
}

// The base OK handling runs first, then every control is copied into the block, even when the log
// check below later returns false.
bool TZeitverlaufDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  TTimePlotData& p = plot_.Plot;
  Untouched.Take(p.ManualScaling, BManu->isChecked() ? 1 : 0, {BManu});
  for (int i = 1; i <= 3; ++i) {
    p.YMin[i] = yMinEdit[i]->Value();
    p.YMax[i] = yMaxEdit[i]->Value();
    Untouched.Take(p.LogScale[i], BLog[i]->isChecked() ? 1 : 0, {BLog[i]});
  }
  p.TMin = static_cast<float>(tMinEdit->Value());
  p.TMax = static_cast<float>(tMaxEdit->Value());
  p.LineWidth = static_cast<uint8_t>(LineWidthEdit->Value());
  Untouched.Take(p.Grid, BGrid->isChecked() ? 1 : 0, {BGrid});
  Untouched.Take(p.OneDiagram, BOneDiagram->isChecked() ? 1 : 0, {BOneDiagram});
  // Stored bounds a logarithmic axis cannot draw stay until the user changes an axis.
  const bool axesChanged = Untouched.Changed({BLog[1], BLog[2], BLog[3], yMinEdit[1], yMinEdit[2], yMinEdit[3],
                                               yMaxEdit[1], yMaxEdit[2], yMaxEdit[3]});
  // Skipping the check when no axis control changed lets a loaded block keep its stored bounds.
  // The check runs only on bounds the user edited.
  if (!axesChanged || plot_.CheckLogBounds()) return true;
  // The check has shown its message; the first bound a logarithmic axis cannot take gets the focus.
  for (int i = 1; i <= 3; ++i)
    if (p.LogScale[i] == 1 && !(p.YMin[i] > 0 && p.YMax[i] > 0))
      return velix::ui::RefuseInput(p.YMin[i] > 0 ? yMaxEdit[i] : yMinEdit[i], nullptr);
  // Reached when CheckLogBounds failed but no log axis has a non-positive bound here; OK is
  // refused without moving the focus.
  return false;
}

// ---- digital display -----------------------------------------------------------------------

TDigitalDisplayDialog::TDigitalDisplayDialog(QWidget* owner, TDigitalDisplay& block)
    : TVeBlockDialog(owner, block), display_(block) {
  setWindowTitle("Digitalanzeige");
  SetClientSize(313, 330);
  auto* body = new QWidget(this);
  body->setGeometry(8, 48, 297, 240);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* view = new QGroupBox("Anzeige", body);
  auto* vl = new QGridLayout(view);
  ColorComboBox = new QComboBox(view);
  // Four colour names are added in this fixed order; the combo index selected later is stored as
  // ColorIndex.
  for (int id : {1234, 1233, 1236, 1235}) ColorComboBox->addItem(QString::fromStdString(LoadResString(id)));
  // A stored ColorIndex of 4 or more has no entry and falls back to the first colour.
  ColorComboBox->setCurrentIndex(block.ColorIndex < 4 ? block.ColorIndex : 0);
  UnitEdit = new QLineEdit(QString::fromStdString(block.UnitText), view);
  // Typing in the unit field is limited to 12 characters.
  velix::ui::LimitTyping(UnitEdit, 12);
  TrendBox = new QCheckBox("&Trendanzeige", view);
  TrendBox->setChecked(block.TrendOn == 1);
  auto* colourLabel = new QLabel("&Farbe:", view);
  colourLabel->setBuddy(ColorComboBox);
  auto* unitLabel = new QLabel("&Einheit:", view);
  unitLabel->setBuddy(UnitEdit);
  vl->addWidget(colourLabel, 0, 0);
  vl->addWidget(ColorComboBox, 0, 1);
  vl->addWidget(unitLabel, 1, 0);
  vl->addWidget(UnitEdit, 1, 1);
  vl->addWidget(TrendBox, 2, 0, 1, 2);
  layout->addWidget(view);

  auto* format = new QGroupBox("Zahlenformat", body);
  auto* fl = new QGridLayout(format);
  AutoButton = new QRadioButton("&auto", format);
  FixedButton = new QRadioButton("Fest&kommaformat", format);
  (block.AutoFormat == 1 ? AutoButton : FixedButton)->setChecked(true);
  // Total digits range from 1 to 10 and decimals from 0 to 10, matching the spinners built below.
  Nr1Edit = IntegerField(format, 1, 10, "%3d", block.TotalDigits);
  Nr2Edit = IntegerField(format, 0, 10, "%3d", block.Decimals);
  // 0 is admitted below the range; a run with it stops at its first step (division by zero).
  FactorEdit = RealField(format, 1e-10L, 1e10L, true, "%12.4g", block.ScaleFactor);
  FactorEdit->SetZeroBelowMinimum(true);
  fl->addWidget(AutoButton, 0, 0);
  fl->addWidget(FixedButton, 0, 1, 1, 2);
  auto label = [format](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), format);
    l->setBuddy(buddy);
    return l;
  };
  // Six widgets form two rows of label, field and spinner, collected so UpdateEnabling can switch
  // them together.
  digitControls_ = {label("&Gesamtstellenzahl:", Nr1Edit), Nr1Edit, new TUpDown(Nr1Edit, 1, 10, format),
                    label("&Nachkommastellen:", Nr2Edit), Nr2Edit, new TUpDown(Nr2Edit, 0, 10, format)};
  // Row is 1 + k / 3 and column is k % 3. For example, k = 4 (Nr2Edit) lands in row 2, column 1,
  // so the scale factor takes row 3.
  for (int k = 0; k < 6; ++k) fl->addWidget(digitControls_[k], 1 + k / 3, k % 3);
  fl->addWidget(label("&Skalenfaktor:", FactorEdit), 3, 0);
  fl->addWidget(FactorEdit, 3, 1);
  layout->addWidget(format);

  connect(AutoButton, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  connect(FixedButton, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  UpdateEnabling();
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

// Only the digit-count rows follow the format; the scale factor stays editable in both modes.
void TDigitalDisplayDialog::UpdateEnabling() {
  const bool fixed = FixedButton->isChecked();
  for (QWidget* w : digitControls_) w->setEnabled(fixed);
}

bool TDigitalDisplayDialog::OKBtnClickChecked() {
  // Validation comes before the base OK handling, so invalid input leaves the block unchanged.
  if (!FieldsValid({FactorEdit, Nr1Edit, Nr2Edit})) return false;
  TVeBlockDialog::OKBtnClick();
  // currentIndex is -1 when nothing is selected; clamping stores colour 0 instead.
  Untouched.Take(display_.ColorIndex, static_cast<uint8_t>(std::max(0, ColorComboBox->currentIndex())),
                 {ColorComboBox});
  display_.UnitText = UnitEdit->text().toStdString();
  Untouched.Take(display_.TrendOn, TrendBox->isChecked() ? 1 : 0, {TrendBox});
  Untouched.Take(display_.AutoFormat, AutoButton->isChecked() ? 1 : 0, {AutoButton});
  display_.TotalDigits = Nr1Edit->Value();
  display_.Decimals = Nr2Edit->Value();
  display_.ScaleFactor = FactorEdit->Value();
  return true;
}

}  // namespace velix::display::ui
