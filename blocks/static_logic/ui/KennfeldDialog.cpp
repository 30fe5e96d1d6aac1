/*
 * Edits a user-defined 2-D map: the x and y ranges, the point counts nx and ny, an interpolation
 * flag, and z-values in a grid. Row 0 and column 0 of the grid are fixed headers, and cell (i, j)
 * holds Z(i, j). A preview box renders from the dialog's unapplied controls through
 * CheckInput(false) and Surface(), and every edit of a range or count repaints it. Loading and
 * saving *.fwm files go through a TDataFileDialogs, either passed in or created by the dialog.
 * Apply copies the cells, the counts and the ranges, and takes the interpolation flag through
 * Untouched.
 */
#include "blocks/static_logic/ui/KennfeldDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/KennfeldFile.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

namespace {

// Used both for block values and for loaded file values, so the two kinds of cell look alike.
QString Shortest(long double v) { return QString::fromStdString(rtl::GeneralRealText(v)); }

std::string MapFilter() { return LoadResString(1499) + " (*.fwm)|*.fwm|"; }

}  // namespace

// ---- preview -------------------------------------------------------------------------------------

TKennfeldPreviewBox::TKennfeldPreviewBox(TKennfeldDialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  setFixedSize(360, 300);
  setAutoFillBackground(false);
}

// The whole picture is rendered again on every paint from the controls' current state.
QImage TKennfeldPreviewBox::Render() {
  QImage image(size(), QImage::Format_RGB32);
  {
    TQtCanvas canvas(image);
    // Without messages, CheckInput returns false at the first empty range or unparsable cell, and
    // the invalid picture is painted instead.
    if (dialog_.CheckInput(false))
      blocks::PaintKennfeldPreview(canvas, width(), height(), dialog_.Surface());
    else
      blocks::PaintInvalidPreview(canvas, width(), height());
  }
  return image;
}

void TKennfeldPreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Render());
}

// ---- dialog --------------------------------------------------------------------------------------

TKennfeldDialog::TKennfeldDialog(QWidget* owner, blocks::TKennfeld& block, TDataFileDialogs* files)
    : TParamDialog(owner, block, QStringLiteral("Benutzerdefiniertes Kennfeld")),
      block_(block),
      files_(files) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  // After this block files_ is never null; ownFiles_ keeps the created dialogs alive as long as
  // the dialog lives.
  if (files_ == nullptr) {
    ownFiles_ = std::make_unique<TQtDataFileDialogs>(this);
    files_ = ownFiles_.get();
  }
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* ranges = new QGridLayout;
  auto addEdit = [&](int row, int col, const char* text, QWidget* field) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(field);
    ranges->addWidget(label, row, col);
    ranges->addWidget(field, row, col + 1);
  };
  addEdit(0, 0, "x-Wertebereich &von:", xMinEdit = RealField());
  addEdit(0, 2, "&bis:", xMaxEdit = RealField());
  addEdit(1, 0, "y-Wertebereich v&on:", yMinEdit = RealField());
  addEdit(1, 2, "b&is:", yMaxEdit = RealField());
  nxEdit = IntegerField(blocks::TKennfeld::kMinPoints, blocks::TKennfeld::kMaxPoints);
  nyEdit = IntegerField(blocks::TKennfeld::kMinPoints, blocks::TKennfeld::kMaxPoints);
  UpDown1 = new TUpDown(nxEdit, 2, 100, this);
  UpDown2 = new TUpDown(nyEdit, 2, 100, this);
  auto addCount = [&](int row, const char* text, TIntegerEdit* edit, TUpDown* ud) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(edit);
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    box->addWidget(ud);
    ranges->addWidget(label, row, 4);
    ranges->addLayout(box, row, 5);
  };
  // Row 0 pairs the x range with nx and row 1 pairs the y range with ny; the two labels differ
  // only in their mnemonic.
  addCount(0, "&Stützpunkte:", nxEdit, UpDown1);
  addCount(1, "S&tützpunkte:", nyEdit, UpDown2);
  left->addLayout(ranges);
  left->addWidget(InterpolCB = new QCheckBox(QStringLiteral("&Lineare Interpolation"), this));
  auto* gridLabel = new QLabel(QStringLiteral("&z-Funktionswerte:"), this);
  left->addWidget(gridLabel);
  // Row 0 and column 0 are headers, so at most kGridSize - 1 points per axis have cells.
  StringGrid = new QTableWidget(kGridSize, kGridSize, this);
  StringGrid->setWordWrap(false);  // grid cells hold one line, cut at their edge
  gridLabel->setBuddy(StringGrid);
  StringGrid->horizontalHeader()->hide();
  StringGrid->verticalHeader()->hide();
  StringGrid->horizontalHeader()->setDefaultSectionSize(60);
  StringGrid->verticalHeader()->setDefaultSectionSize(18);
  StringGrid->setColumnWidth(0, 40);
  StringGrid->setMinimumSize(460, 260);
  left->addWidget(StringGrid);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1 = new QPushButton(QStringLiteral("Aus F&WM-Datei laden..."), this));
  buttons->addWidget(Button2 = new QPushButton(QStringLiteral("Als FW&M-Datei speichern..."), this));
  left->addLayout(buttons);
  top->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Vorschau:"), this));
  ScrollBox1 = new QScrollArea(this);
  PaintBox = new TKennfeldPreviewBox(*this, ScrollBox1);
  ScrollBox1->setWidget(PaintBox);
  ScrollBox1->setFixedSize(366, 306);
  right->addWidget(ScrollBox1);
  right->addWidget(Button3 = new QPushButton(QStringLiteral("Vorschau a&ktualisieren"), this));
  right->addStretch();
  top->addLayout(right);
  BodyLayout->addLayout(top);
  FinishLayout();

  xMinEdit->SetValue(block.xMin);
  xMaxEdit->SetValue(block.xMax);
  yMinEdit->SetValue(block.yMin);
  yMaxEdit->SetValue(block.yMax);
  UpDown1->SetPosition(block.nx);
  UpDown2->SetPosition(block.ny);
  InterpolCB->setChecked(block.interpolate != 0);
  auto fixed = [](const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // With only ItemIsEnabled set, header cells can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(224, 224, 224));
    return item;
  };
  StringGrid->setItem(0, 0, fixed(QStringLiteral("v x  y >")));
  for (int k = 1; k < kGridSize; ++k) {
    StringGrid->setItem(k, 0, fixed(QString::number(k)));
    StringGrid->setItem(0, k, fixed(QString::number(k)));
  }
  // Only the first nx by ny cells get items; CellValue reads a missing item as empty text.
  for (int i = 1; i <= block.nx; ++i)
    for (int j = 1; j <= block.ny; ++j) StringGrid->setItem(i, j, new QTableWidgetItem(Shortest(block.Z(i, j))));
  // The call is explicit because setCurrentCell runs before the signal is connected.
  StringGridSelectCell(1, 1);
  StringGrid->setCurrentCell(1, 1);

  // Grid rows are x indices and columns are y indices, matching the Z(i, j) fill above.
  connect(StringGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { StringGridSelectCell(row, column); });
  // Cell edits do not repaint; the "Vorschau aktualisieren" button does that.
  for (QLineEdit* e : {static_cast<QLineEdit*>(xMinEdit), static_cast<QLineEdit*>(xMaxEdit),
                       static_cast<QLineEdit*>(yMinEdit), static_cast<QLineEdit*>(yMaxEdit),
                       static_cast<QLineEdit*>(nxEdit), static_cast<QLineEdit*>(nyEdit)})
    connect(e, &QLineEdit::textChanged, this, [this] { Repaint(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Repaint(); });
  NoteFilled();
}

TKennfeldDialog::~TKennfeldDialog() = default;

// update() only schedules a paint; the rendering happens in paintEvent.
void TKennfeldDialog::Repaint() { PaintBox->update(); }

void TKennfeldDialog::StringGridSelectCell(int row, int column) {
  // The spin positions decide, not the block. For example, with nx = 3 and ny = 2, cell (3, 2) is
  // editable and cell (4, 1) is not.
  const bool active = row >= 1 && column >= 1 && row <= UpDown1->Position() && column <= UpDown2->Position();
  StringGrid->setEditTriggers(active ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

bool TKennfeldDialog::CellValue(int row, int column, long double& v) const {
  const QTableWidgetItem* item = StringGrid->item(row, column);
  // The text is trimmed, so surrounding blanks do not stop a value from parsing.
  const std::string text = item ? item->text().trimmed().toStdString() : std::string();
  return rtl::ParseReal(text, v);
}

// The ranges are checked first, then the cells column by column (y outer, x inner); with messages,
// the first bad cell becomes current before the refusal.
bool TKennfeldDialog::CheckInput(bool showMessages) {
  // On OK, stored empty ranges stay until the user changes one (the run refuses them).
  const bool rangesChecked = !showMessages || Untouched.Changed({xMinEdit, xMaxEdit, yMinEdit, yMaxEdit});
  if (rangesChecked && (xMaxEdit->Value() <= xMinEdit->Value() || yMaxEdit->Value() <= yMinEdit->Value()))
    return showMessages && RefuseWith(xMaxEdit->Value() <= xMinEdit->Value() ? xMinEdit : yMinEdit, 1109, 1002);
  long double v = 0;
  for (int j = 1; j <= UpDown2->Position(); ++j)
    for (int i = 1; i <= UpDown1->Position(); ++i)
      if (!CellValue(i, j, v)) {
        if (!showMessages) return false;
        StringGrid->setCurrentCell(i, j);
        return RefuseWith(StringGrid, 1616, 1002);
      }
  return true;
}

blocks::TKennfeldSurface TKennfeldDialog::Surface() const {
  blocks::TKennfeldSurface s;
  s.nx = UpDown1->Position();
  s.ny = UpDown2->Position();
  s.xMin = xMinEdit->Value();
  s.xMax = xMaxEdit->Value();
  s.yMin = yMinEdit->Value();
  s.yMax = yMaxEdit->Value();
  // The lambda reads the grid on each call, so a surface must not outlive the dialog.
  s.z = [this](int i, int j) {
    long double v = 0;
    CellValue(i, j, v);
    return v;
  };
  return s;
}

void TKennfeldDialog::Apply() {
  const int nx = UpDown1->Position(), ny = UpDown2->Position();
  // Every cell in the current nx by ny area is parsed straight into the block's Z(i, j).
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) CellValue(i, j, block_.Z(i, j));
  block_.nx = nx;
  block_.ny = ny;
  block_.xMin = xMinEdit->Value();
  block_.xMax = xMaxEdit->Value();
  block_.yMin = yMinEdit->Value();
  block_.yMax = yMaxEdit->Value();
  // Counts and ranges are taken outright; only the interpolation flag goes through Untouched.
  Untouched.Take(block_.interpolate, InterpolCB->isChecked() ? 1 : 0, {InterpolCB});
}

void TKennfeldDialog::Button2Click() {
  // The input is checked with messages before any chooser opens, so an invalid map is never
  // written.
  if (!CheckInput(true)) return;
  std::string fileName = "*.fwm";
  if (!files_->ExecuteSave(fileName, MapFilter())) return;
  TProjectInfo info;
  // The user edits a fresh, empty project info before the file is written.
  files_->EditProjectInfo(info);
  std::string error, lacking;
  const bool ok = blocks::WriteKennfeldFile(
      fileName, info, UpDown1->Position(), UpDown2->Position(),
      [this](int i, int j) { return StringGrid->item(i, j)->text().toStdString(); },
      xMinEdit->Value(), xMaxEdit->Value(), yMinEdit->Value(), yMaxEdit->Value(), error, &lacking);
  // On success, ReportLostLetters receives the text the writer put in lacking.
  if (!ok) AppUiServices().MessageBox(error, "RT-VELIX", MB_ICONSTOP);
  else ReportLostLetters(&AppUiServices(), fileName, lacking);
}

void TKennfeldDialog::Button1Click() {
  std::string fileName = "*.fwm";
  // On cancel the grid stays as it was.
  if (!files_->ExecuteOpen(fileName, MapFilter())) return;
  // The grid is emptied before the file is read; a read that breaks off keeps the counts and
  // the cells it read before the failure.
  for (int i = 1; i < kGridSize; ++i)
    for (int j = 1; j < kGridSize; ++j)
      if (QTableWidgetItem* item = StringGrid->item(i, j)) item->setText(QString());
  blocks::TKennfeldFileContents c;
  std::string error;
  const bool ok = blocks::ReadKennfeldFile(fileName, c, error);
  // Counts from the file are applied only when it held them.
  if (c.HasCounts) {
    UpDown1->SetPosition(c.nx);
    UpDown2->SetPosition(c.ny);
  }
  // Values come in file order with x varying fastest: with nx = 3, k = 0 goes to (1, 1), k = 2 to
  // (3, 1) and k = 3 to (1, 2).
  for (size_t k = 0; k < c.ValuesRead; ++k) {
    const int i = static_cast<int>(k % static_cast<size_t>(c.nx)) + 1;
    const int j = static_cast<int>(k / static_cast<size_t>(c.nx)) + 1;
    const QString text = Shortest(c.At(i, j));
    // Cells that had no item receive a new one.
    if (QTableWidgetItem* item = StringGrid->item(i, j))
      item->setText(text);
    else
      StringGrid->setItem(i, j, new QTableWidgetItem(text));
  }
  // Ranges are taken only on a complete read; after a failure the earlier ranges remain.
  if (ok && c.HasXRange) {
    xMinEdit->SetValue(c.xMin);
    xMaxEdit->SetValue(c.xMax);
  }
  if (ok && c.HasYRange) {
    yMinEdit->SetValue(c.yMin);
    yMaxEdit->SetValue(c.yMax);
  }
  if (!ok) AppUiServices().MessageBox(error, "RT-VELIX", MB_ICONSTOP);
  // The preview is refreshed whether or not the load succeeded.
  Repaint();
}

}  // namespace velix::ui
