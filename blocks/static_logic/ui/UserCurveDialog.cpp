/*
 * Edits a user-defined curve of up to kMaxPoints 1-based points in a working copy (PointCount,
 * XValues, YValues), shown kRows at a time from TopRow and moved by the scroll bar. Every path
 * that leaves a page calls StoreRows before ShowRows, so typed values stay in the copy. filling_
 * stops the signals the dialog raises while setting its own widgets from re-entering Reset or
 * Scroll. Check validates only a curve that differs from the block, Apply copies the points back,
 * and two buttons load or save the points through an XY file.
 */
#include "blocks/static_logic/ui/UserCurveDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/DataFiles.h"
#include "foundation/NumberLists.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

namespace {
// Whether a value converts to a finite single: below 2^128 - 2^103 it rounds to at most the
// largest single, at and above it to infinity.
bool FitsSingle(long double v) { return std::fabs(v) < 0x1p128L - 0x1p103L; }

// The highest top row: that page ends exactly on point kMaxPoints.
constexpr int kLastTop = blocks::TUserCurve::kMaxPoints - TUserCurveDialog::kRows + 1;  // 993
}

TUserCurveDialog::TUserCurveDialog(QWidget* owner, blocks::TUserCurve& block, TDataFileDialogs* files)
    : TParamDialog(owner, block, QStringLiteral("Benutzerdefinierte Kennlinie")),
      block_(block),
      files_(files) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  // Without injected file dialogs, the dialog makes and owns its own set, so files_ is never null
  // afterwards.
  if (files_ == nullptr) {
    ownFiles_ = std::make_unique<TQtDataFileDialogs>(this);
    files_ = ownFiles_.get();
  }
  auto* curve = new QGroupBox(QStringLiteral("Kennlinie"), this);
  auto* cl = new QVBoxLayout(curve);
  nEdit = IntegerField(blocks::TUserCurve::kMinPoints, blocks::TUserCurve::kMaxPoints);
  UpDown1 = new TUpDown(nEdit, blocks::TUserCurve::kMinPoints, blocks::TUserCurve::kMaxPoints, curve);
  cl->addLayout(CountRow(curve, QString::fromUtf8("&Anzahl Stützpunkte:"), nEdit, UpDown1));
  nEdit->SetFormat("%3d");
  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel(QStringLiteral("x-Koordinate"), curve), 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("y-Koordinate"), curve), 0, 2);
  for (int r = 0; r < kRows; ++r) {
    rows->addWidget(RowLabels[r] = new QLabel(curve), r + 1, 0);
    rows->addWidget(xEdits[r] = RealField(), r + 1, 1);
    rows->addWidget(yEdits[r] = RealField(), r + 1, 2);
  }
  ScrollBar1 = new QScrollBar(Qt::Vertical, curve);
  // Scroll values are top rows, so a position maps directly to TopRow.
  ScrollBar1->setRange(1, kLastTop);
  ScrollBar1->setPageStep(kRows);
  rows->addWidget(ScrollBar1, 1, 3, kRows, 1);
  cl->addLayout(rows);
  BodyLayout->addWidget(curve);

  auto* kind = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* kl = new QVBoxLayout(kind);
  kl->addWidget(RB3 = new QRadioButton(QStringLiteral("Ausgang = &Kennlinienwert"), kind));
  kl->addWidget(RB4 = new QRadioButton(QStringLiteral("Ausgang = Kennlinien&steigung"), kind));
  auto* interp = new QGroupBox(QStringLiteral("Interpolation"), this);
  auto* il = new QVBoxLayout(interp);
  il->addWidget(RB1 = new QRadioButton(QStringLiteral("&ohne"), interp));
  il->addWidget(RB2 = new QRadioButton(QStringLiteral("&linear"), interp));
  auto* modes = new QHBoxLayout;
  modes->addWidget(kind);
  modes->addWidget(interp);
  BodyLayout->addLayout(modes);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1 = new QPushButton(QStringLiteral("Daten aus &XY-Datei laden..."), this));
  buttons->addWidget(Button2 = new QPushButton(QStringLiteral("Daten in X&Y-Datei speichern..."), this));
  BodyLayout->addLayout(buttons);
  FinishLayout();

  // Edits go to this copy, so nothing reaches the block before Apply.
  PointCount = block.PointCount;
  XValues = block.XValues;
  YValues = block.YValues;
  FillFromCopy();
  // Each text change of the count re-pages the grid; Reset ignores it while filling_ is set.
  connect(nEdit, &QLineEdit::textChanged, this, [this] { Reset(); });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) { Scroll(v); });
  connect(RB3, &QRadioButton::clicked, this, [this] { RBClick(); });
  connect(RB4, &QRadioButton::clicked, this, [this] { RBClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  NoteFilled();
}

TUserCurveDialog::~TUserCurveDialog() = default;

void TUserCurveDialog::FillFromCopy() {
  filling_ = true;
  TopRow = 1;
  // Set while filling_ is true, so Scroll does not store stale edit contents over the copy before
  // ShowRows.
  ScrollBar1->setValue(1);
  ShowRows();
  UpDown1->SetPosition(PointCount);
  // Recorded so that the textChanged raised by SetPosition counts as no change for Reset.
  shownCount_ = PointCount;
  ScrollBar1->setEnabled(PointCount > kRows);
  (block_.Interpolation == 0 ? RB1 : RB2)->setChecked(true);
  (block_.OutputKind != 0 ? RB3 : RB4)->setChecked(true);
  // Sets the interpolation buttons' enabled state for the output kind just taken from OutputKind
  // (RB3 when it is non-zero).
  RBClick();
  filling_ = false;
}

void TUserCurveDialog::RBClick() {
  // The interpolation choices apply to the value output only, so they are greyed out while the
  // slope output is chosen.
  RB1->setEnabled(RB3->isChecked());
  RB2->setEnabled(RB3->isChecked());
}

void TUserCurveDialog::ShowRows() {
  for (int r = 0; r < kRows; ++r) {
    const int k = TopRow + r;
    // Rows past the count show 0 and are disabled; for example, TopRow 1 with PointCount 3 enables
    // rows 1 to 3 only.
    const bool used = k <= PointCount;
    RowLabels[r]->setText(QString::number(k) + ":");
    xEdits[r]->SetValue(used ? XValues[k] : 0);
    yEdits[r]->SetValue(used ? YValues[k] : 0);
    RowLabels[r]->setEnabled(used);
    xEdits[r]->setEnabled(used);
    yEdits[r]->setEnabled(used);
  }
}

void TUserCurveDialog::StoreRows() {
  // Writes back enabled rows only, so disabled rows never overwrite points beyond the count.
  for (int k = TopRow; k <= std::min(TopRow + kRows - 1, PointCount); ++k) {
    XValues[k] = xEdits[k - TopRow]->Value();
    YValues[k] = yEdits[k - TopRow]->Value();
  }
}

void TUserCurveDialog::Reset() {
  if (filling_) return;
  const int n = UpDown1->Position();
  if (n == shownCount_) return;
  // Rows shown disabled with 0 give that 0 to the points the larger count now takes in.
  PointCount = n;
  // PointCount is already the new count, so a smaller count stores fewer rows; points past it stay
  // in the arrays unused.
  StoreRows();
  shownCount_ = n;
  filling_ = true;
  TopRow = 1;
  // Moves back to the top page under filling_, so Scroll does not store the rows a second time.
  ScrollBar1->setValue(1);
  filling_ = false;
  ShowRows();
  ScrollBar1->setEnabled(n > kRows);
}

void TUserCurveDialog::Scroll(int position) {
  if (filling_) return;
  StoreRows();
  TopRow = position;
  ShowRows();
}

bool TUserCurveDialog::Validate() {
  StoreRows();
  PointCount = UpDown1->Position();
  if (PointCount <= blocks::TUserCurve::kMaxPoints && blocks::StrictlyAscending(XValues.data(), PointCount))
    return true;
  // The count when it is too large, else the x field of the first point out of order when it is
  // in view.
  QWidget* field = UpDown1->Associate();
  if (PointCount <= blocks::TUserCurve::kMaxPoints) {
    // Finds the first k whose x is not above its predecessor: x = 0, 2, 2 stops at k = 3, which
    // with TopRow 1 is the x edit of the third row.
    int k = 2;
    while (k <= PointCount && XValues[k - 1] < XValues[k]) ++k;
    if (k - TopRow >= 0 && k - TopRow < kRows) field = xEdits[k - TopRow];
  }
  return RefuseWith(field, 1111, 1007);
}

bool TUserCurveDialog::PointsAsStored() const {
  // Compares the working copy with the block exactly, point by point.
  if (PointCount != block_.PointCount) return false;
  for (int k = 1; k <= PointCount && k <= blocks::TUserCurve::kMaxPoints; ++k)
    if (XValues[k] != block_.XValues[k] || YValues[k] != block_.YValues[k]) return false;
  return true;
}

bool TUserCurveDialog::Check() {
  StoreRows();
  PointCount = UpDown1->Position();
  // An unchanged curve closes without validation, so a stored curve is not checked again.
  return PointsAsStored() || Validate();
}

void TUserCurveDialog::Apply() {
  StoreRows();
  block_.PointCount = PointCount;
  // Only the first PointCount points are copied; block entries above them are left as they were.
  for (int k = 1; k <= PointCount; ++k) {
    block_.XValues[k] = XValues[k];
    block_.YValues[k] = YValues[k];
  }
  Untouched.Take(block_.Interpolation, RB1->isChecked() ? 0 : 1, {RB1});
  Untouched.Take(block_.OutputKind, RB3->isChecked() ? 1 : 0, {RB3});
}

void TUserCurveDialog::Button1Click() {
  TSingleList xs, ys;
  TProjectInfo info;
  std::string fileName = "*.XY";
  try {
    // A false return ends the load quietly; a thrown error is shown, and in both cases the copy is
    // untouched.
    if (!LoadXYFile(*files_, xs, ys, fileName, info)) return;
  } catch (const std::exception& e) {
    AppUiServices().MessageBox(e.what(), "RT-VELIX", MB_ICONSTOP);
    return;
  }
  // Pairs beyond the shorter list or beyond kMaxPoints are dropped; for example, 5 x values and 4
  // y values give 4 points.
  const int n = std::min<int>(std::min(xs.Count(), ys.Count()), blocks::TUserCurve::kMaxPoints);
  if (n < blocks::TUserCurve::kMinPoints) {
    // A curve needs two points; the working copy stays as it was.
    AppUiServices().MessageBox("Die Datei enthält weniger als zwei Wertepaare: " + fileName, "RT-VELIX",
                               MB_ICONSTOP);
    return;
  }
  PointCount = n;
  for (int i = 1; i <= n; ++i) {
    XValues[i] = xs.GetValue(i - 1);
    YValues[i] = ys.GetValue(i - 1);
  }
  // Shows the loaded points from the top, and also resets the radio buttons to the block's stored
  // modes.
  FillFromCopy();
}

void TUserCurveDialog::Button2Click() {
  // The curve must pass the same checks as on OK before anything is written.
  if (!Validate()) return;
  // The file holds single-precision numbers: a point beyond their range cannot be saved (it
  // would come back as infinity), and the save ends before a name is asked for.
  for (int k = 1; k <= PointCount; ++k)
    if (!FitsSingle(XValues[k]) || !FitsSingle(YValues[k])) {
      AppUiServices().MessageBox("Gleitkommaüberlauf", "RT-VELIX", MB_ICONSTOP);
      return;
    }
  TSingleList xs, ys;
  for (int k = 1; k <= PointCount; ++k) {
    // Narrowed to float only after FitsSingle has ruled out overflow for every point.
    xs.AddValue(static_cast<float>(XValues[k]));
    ys.AddValue(static_cast<float>(YValues[k]));
  }
  TProjectInfo info;
  std::string fileName = "*.XY";
  try {
    SaveXYFile(*files_, xs, ys, fileName, info, true);
  } catch (const std::exception& e) {
    AppUiServices().MessageBox(e.what(), "RT-VELIX", MB_ICONSTOP);
  }
}

}  // namespace velix::ui
