/*
 * Builds the time plot's non-modal measuring dialog and its tolerance-band dialog. The measuring
 * dialog lays out three group boxes of six read-only edits, each kept in edits_ under its tag.
 * UpdateValues fills one input's six edits from the window's measuring values for the chosen curve
 * type, and Change refreshes all three inputs. A 200 ms timer runs only while the dialog is shown
 * and brings the plot and then the dialog to the front. The tolerance dialog loads reference,
 * width and switch for diagrams 1 to 3 from the plot data and writes them back on OK, but only
 * once the number fields accept their input.
 */
#include "blocks/display/ui/MeasureDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "blocks/display/ui/TimePlotWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"

namespace velix::display::ui {

using velix::ui::TQtCanvas;

namespace {

// Slot 0 is a default colour that is never used, so inputs 1..3 index the table directly; the same
// colours serve the curve pictures and the text of the read-outs.
const QColor kInputColour[4] = {QColor(), QColor(128, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128)};

// The 25 x 13 picture beside a curve-type button: three lines in the inputs' colours, solid
// for the current curves, broken (5 drawn, 4 blank) for the frozen ones.
QPixmap CurveTypePicture(bool broken) {
  QImage img(25, 13, QImage::Format_RGB32);
  img.fill(Qt::white);
  const int rows[3] = {2, 7, 12};
  // The rows 2, 7 and 12 take the colours of inputs 1, 2 and 3. When broken, x % 9 < 5 draws 5 of
  // every 9 pixels: x 0..4 are drawn, 5..8 stay white and 9..13 are drawn again.
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 25; ++x)
      if (!broken || x % 9 < 5) img.setPixelColor(x, rows[r], kInputColour[r + 1]);
  return QPixmap::fromImage(img);
}

QLabel* PictureLabel(QWidget* parent, bool broken) {
  auto* l = new QLabel(parent);
  l->setPixmap(CurveTypePicture(broken));
  l->setFixedSize(25, 13);
  return l;
}

}  // namespace

// ---- measuring dialog ------------------------------------------------------------------------

TVeMeasureDlg::TVeMeasureDlg(TZeitverlaufWindow& window)
    : QDialog(&window, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      window_(window),
      block_(window.Plot()) {
  setWindowTitle("Messung");
  setModal(false);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(357, 246);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  auto* type = new QLabel("Bezogen auf Kurventyp:", this);
  type->setGeometry(8, 6, 150, 16);
  RBNew = new QRadioButton("&neu", this);
  RBNew->setGeometry(170, 4, 60, 20);
  RBNew->setChecked(true);
  PictureLabel(this, false)->move(222, 8);
  RBOld = new QRadioButton("&alt", this);
  RBOld->setGeometry(260, 4, 60, 20);
  PictureLabel(this, true)->move(312, 8);
  // "alt" can only be chosen while FreezeCurves is 1; UpdateValues checks this again on every
  // refresh.
  RBOld->setEnabled(block_.Plot.FreezeCurves == 1);
  connect(RBNew, &QRadioButton::clicked, this, [this] { Change(); });
  connect(RBOld, &QRadioButton::clicked, this, [this] { Change(); });
  static const char* const kLabels[6] = {"T1:", "T2:", "dT:", "Y1:", "Y2:", "dY:"};
  for (int i = 1; i <= 3; ++i) {
    auto* box = new QGroupBox(QString("Eingang %1").arg(i), this);
    box->setGeometry(4 + (i - 1) * 117, 30, 115, 210);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(4);
    QFont small = font();
    small.setPointSize(7);
    for (int r = 0; r < 6; ++r) {
      auto* edit = new velix::ui::TRealEdit(box);
      edit->setFont(small);
      edit->setTextMargins(0, 0, 0, 0);
      // Tags run from 1 to 18. For example, input 2, row 3 (Y1) gives 6·1 + 3 + 1 = 10. edits_ has
      // 19 slots, so slot 0 stays null.
      const int tag = 6 * (i - 1) + r + 1;
      edit->SetTag(tag);
      edit->setReadOnly(true);
      QPalette pal = edit->palette();
      pal.setColor(QPalette::Text, kInputColour[i]);
      edit->setPalette(pal);
      edits_[static_cast<size_t>(tag)] = edit;
      grid->addWidget(new QLabel(kLabels[r], box), r, 0);
      grid->addWidget(edit, r, 1);
    }
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

velix::ui::TRealEdit* TVeMeasureDlg::FindByTag(int tag) const {
  // Any tag outside 1..18 yields nullptr; UpdateValues only asks for tags inside that range.
  return tag >= 1 && tag <= 18 ? edits_[static_cast<size_t>(tag)] : nullptr;
}

void TVeMeasureDlg::UpdateValues(int i) {
  if (i < 1 || i > 3) return;
  RBOld->setEnabled(block_.Plot.FreezeCurves == 1);
  // If FreezeCurves is no longer 1 while "alt" was chosen, the dialog falls back to "neu", because
  // RBOld has just been disabled.
  if (block_.Plot.FreezeCurves != 1 && !RBNew->isChecked()) RBNew->setChecked(true);
  const TMeasureValues v = window_.Measuring().Values(i, RBOld->isChecked());
  if (shown_[i] == v) return;  // a refresh per recorded step stays cheap
  shown_[i] = v;
  // ReadoutOf turns the values into six texts and one enabled flag. An edit's text is replaced
  // only when it differs, so unchanged fields keep their cursor and scroll position.
  const TMeasureReadout r = ReadoutOf(v);
  for (int j = 0; j < 6; ++j) {
    velix::ui::TRealEdit* e = FindByTag(6 * (i - 1) + j + 1);
    e->setEnabled(r.Enabled);
    const QString text = QString::fromStdString(r.Texts[static_cast<size_t>(j)]);
    if (e->text() != text) {
      e->setText(text);
      e->setCursorPosition(0);  // the leading digits when the field is too narrow
    }
  }
}

void TVeMeasureDlg::Change() {
  for (int i = 1; i <= 3; ++i) UpdateValues(i);
}

void TVeMeasureDlg::Timer1Timer() {
  // While another application is active the timer does nothing, so the dialog does not come
  // forward over it.
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
  // Not over a box or dialog that waits for an answer (a block dialog opened from the plot): it
  // would vanish behind the two and the program would seem to hang.
  if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return;
  // The plot directly behind the dialog, neither activated nor moved.
  window_.raise();
  // The plot is raised first and the dialog second, so the dialog ends up on top of the plot.
  raise();
}

void TVeMeasureDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The timer runs only while the dialog is visible; hideEvent stops it again.
  Timer1->start();
}

void TVeMeasureDlg::hideEvent(QHideEvent* event) {
  Timer1->stop();
  QDialog::hideEvent(event);
}

void TVeMeasureDlg::closeEvent(QCloseEvent* event) {
  // The close is refused in every case. While the block's owner is running, only error 1125 is
  // shown; otherwise ToggleMeasuring ends measuring mode.
  event->ignore();
  if (block_.Owner()->Running) {
    MsgBoxIdCaption(velix::ui::AppUiServices(), 1125, "RT-VELIX", MB_OK | MB_ICONERROR);
    return;
  }
  // Ends measuring mode; the window deletes this dialog once the close request has returned.
  window_.ToggleMeasuring();
}

// ---- tolerance-band dialog -------------------------------------------------------------------

TVeToleranceDlg::TVeToleranceDlg(QWidget* owner, TTimePlotData& plot) : TRecordDialog(owner), plot_(plot) {
  setWindowTitle("Toleranzband");
  auto* outer = new QVBoxLayout(this);
  for (int k = 1; k <= 3; ++k) {
    auto* box = new QGroupBox(QString("Diagramm %1").arg(k), this);
    auto* grid = new QGridLayout(box);
    RefEdit[k] = new velix::ui::TRealEdit(box);
    // A reference of zero is a valid value.
    RefEdit[k]->SetIsZeroAllowed(true);
    RefEdit[k]->SetFormat("%16.10g");
    RefEdit[k]->SetValue(plot.ToleranceRef[k]);
    PercentEdit[k] = new velix::ui::TIntegerEdit(box);
    PercentEdit[k]->SetIsZeroAllowed(true);
    PercentEdit[k]->SetMinValue(0);
    PercentEdit[k]->SetMaxValue(100);
    PercentEdit[k]->SetFormat("%3d");
    // A stored width outside 0..100 (a record may hold one) is shown and kept as it stands.
    PercentEdit[k]->SetValue(plot.TolerancePercent[k]);
    // The up-down control is bound to the width edit and limited to 0..100.
    auto* updown = new velix::ui::TUpDown(PercentEdit[k], 0, 100, box);
    OnBox[k] = new QCheckBox("&anzeigen", box);
    OnBox[k]->setChecked(plot.ToleranceOn[k] == 1);
    auto* refLabel = new QLabel("&Referenzwert:", box);
    refLabel->setBuddy(RefEdit[k]);
    auto* widthLabel = new QLabel("&Breite bezogen auf Referenzwert:", box);
    widthLabel->setBuddy(PercentEdit[k]);
    grid->addWidget(refLabel, 0, 0);
    grid->addWidget(RefEdit[k], 0, 1, 1, 3);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(PercentEdit[k], 1, 1);
    grid->addWidget(updown, 1, 2);
    grid->addWidget(new QLabel("%", box), 1, 3);
    grid->addWidget(OnBox[k], 2, 0);
    outer->addWidget(box);
  }
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] {
    // If a number field rejects its text, the dialog stays open and nothing is written to the
    // plot.
    if (!velix::ui::NumberFieldsAccept(*this)) return;
    Button1Click();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  NoteFilled();
}

void TVeToleranceDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not on the plot window.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TVeToleranceDlg::Button1Click() {
  for (int k = 1; k <= 3; ++k) {
    plot_.ToleranceRef[k] = RefEdit[k]->Value();
    plot_.TolerancePercent[k] = PercentEdit[k]->Value();
    // The switch is stored as 1 or 0 and goes through Untouched.Take together with its checkbox,
    // rather than being assigned directly as the two numbers are.
    Untouched.Take(plot_.ToleranceOn[k], OnBox[k]->isChecked() ? 1 : 0, {OnBox[k]});
  }
}

}  // namespace velix::display::ui
