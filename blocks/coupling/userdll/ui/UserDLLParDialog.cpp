/*
 * Edits a plug-in block's parameters on pages for switches, integers, floats and the parameter
 * file. All editing goes to work_, a copy of the block's record; the block's record changes only
 * when Button1Click accepts, and cancel leaves it untouched. Each page shows a window of rows
 * whose first parameter follows its scroll bar: SaveRows writes the shown rows back at the
 * positions they were shown for, then SetRowBounds and ShowRows fill the rows for the new
 * position. The plug-in's enable masks decide which rows, and whether the file name, may be
 * edited.
 */
#include "blocks/coupling/userdll/ui/UserDLLParDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <cstring>

#include "blocks/coupling/ui/ChooseFile.h"
#include "blocks/coupling/userdll/ParameterLines.h"
#include "blocks/coupling/userdll/User1.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {

QString FromRecord(const char* text, size_t size) {
  // Names are read within their record size and converted from CP1252.
  return QString::fromStdString(rtl::Cp1252ToUtf8(coupling::BoundedText(text, size)));
}

QScrollBar* RowScrollBar(QWidget* parent) {
  auto* bar = new QScrollBar(Qt::Vertical, parent);
  bar->setGeometry(410, 20, 17, 150);
  // The range is 1 to 1 until FormCreate sets each bar from its parameter count.
  bar->setRange(1, 1);
  bar->setValue(1);
  return bar;
}

QGroupBox* Page(QTabWidget* tabs, const QString& tab, const QString& group) {
  auto* page = new QWidget(tabs);
  tabs->addTab(page, tab);
  auto* box = new QGroupBox(group, page);
  box->setGeometry(8, 8, 436, 185);
  return box;
}

}  // namespace

std::function<bool(std::string&, const std::string&)>& TUserDLLParDialog::OpenDialog() {
  static std::function<bool(std::string&, const std::string&)> dialog;
  return dialog;
}

TUserDLLParDialog::TUserDLLParDialog(QWidget* owner, coupling::TUser1& block)
    : QDialog(owner), block_(block), work_(block.Params) {
  setWindowTitle(QStringLiteral("User-DLL-Block"));
  setFixedSize(470, 270);
  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(8, 8, 454, 222);
  PageControl1->setUsesScrollButtons(false);
  BoolGroupBox = Page(PageControl1, QStringLiteral("Boolsche Par."), QStringLiteral("Boolsche Parameter"));
  IntGroupBox = Page(PageControl1, QStringLiteral("Ganzzahlpar."), QStringLiteral("Ganzzahlparameter"));
  FloatGroupBox = Page(PageControl1, QString::fromUtf8("Fließkommapar."), QString::fromUtf8("Fließkommaparameter"));
  for (int r = 0; r < kRows; ++r) {
    const int y = 24 + 30 * r;
    switches_[r] = new QCheckBox(QStringLiteral("(unused)"), BoolGroupBox);
    switches_[r]->setGeometry(12, y, 340, 20);
    intLabels_[r] = new QLabel(QStringLiteral("(unused)"), IntGroupBox);
    intLabels_[r]->setGeometry(12, y + 2, 210, 16);
    intEdits_[r] = new TIntegerEdit(IntGroupBox);
    intEdits_[r]->setGeometry(236, y, 160, 21);
    intEdits_[r]->SetTag(r + 1);
    intEdits_[r]->SetIsZeroAllowed(true);
    intEdits_[r]->SetFormat("%3d");
    intEdits_[r]->SetMinValue(0);
    // Bounds of 0 to 0 hold until SetRowBounds gives each shown row its parameter's range.
    intEdits_[r]->SetMaxValue(0);
    floatLabels_[r] = new QLabel(QStringLiteral("(unused)"), FloatGroupBox);
    floatLabels_[r]->setGeometry(12, y + 2, 210, 16);
    floatEdits_[r] = new TRealEdit(FloatGroupBox);
    floatEdits_[r]->setGeometry(236, y, 160, 21);
    floatEdits_[r]->SetTag(r + 1);
    floatEdits_[r]->SetIsZeroAllowed(true);
    floatEdits_[r]->SetFormat("%16.10g");
  }
  BScrollBar = RowScrollBar(BoolGroupBox);
  IScrollBar = RowScrollBar(IntGroupBox);
  EScrollBar = RowScrollBar(FloatGroupBox);
  auto* filePage = new QWidget(PageControl1);
  PageControl1->addTab(filePage, QStringLiteral("Parameterdatei"));
  auto* label = new QLabel(QStringLiteral("&Dateiname:"), filePage);
  label->setGeometry(12, 20, 80, 16);
  FilenameEdit = new QLineEdit(filePage);
  FilenameEdit->setGeometry(12, 40, 290, 21);
  // One byte of the record is left for the terminator.
  FilenameEdit->setMaxLength(VELIX_PARFILE_SIZE - 1);
  label->setBuddy(FilenameEdit);
  SearchButton = new QPushButton(QStringLiteral("S&uchen..."), filePage);
  SearchButton->setGeometry(310, 39, 80, 23);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(298, 238, 75, 25);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
  Button2->setGeometry(383, 238, 75, 25);
  PageControl1->setCurrentIndex(0);
  for (QScrollBar* bar : {BScrollBar, IScrollBar, EScrollBar})
    connect(bar, &QScrollBar::valueChanged, this, [this] { Scroll(); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Cancel closes without touching the block's record.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TUserDLLParDialog::FormCreate() {
  const struct {
    QScrollBar* Bar;
    int Count;
  } kinds[] = {{IScrollBar, work_.IntCount}, {EScrollBar, work_.FloatCount}, {BScrollBar, work_.SwitchCount}};
  for (const auto& k : kinds) {
    // Setting the range may move the value; the blocker keeps that from running Scroll before any
    // row is shown.
    const QSignalBlocker quiet(k.Bar);
    // A bar is used only when a kind has more parameters than rows; with 9 parameters its position
    // runs from 1 to 5.
    k.Bar->setRange(1, k.Count > kRows ? k.Count - 4 : 1);
    k.Bar->setEnabled(k.Count > kRows);
  }
  FilenameEdit->setText(QString::fromStdString(coupling::RecordFileName(work_.ParameterFile, VELIX_PARFILE_SIZE)));
  for (int r = 1; r <= kRows; ++r) {
    // Rows past a kind's count are disabled and keep the text (unused); integer and float rows
    // also show 0.
    if (r > work_.FloatCount) {
      FloatEdit(r)->SetValue(0.0L);
      FloatEdit(r)->setEnabled(false);
      FloatLabel(r)->setEnabled(false);
    }
    if (r > work_.IntCount) {
      IntEdit(r)->SetValue(0);
      IntEdit(r)->setEnabled(false);
      IntLabel(r)->setEnabled(false);
    }
    if (r > work_.SwitchCount) SwitchCheckBox(r)->setEnabled(false);
  }
  // Texts and enable states come first, then the bounds.
  ShowRows();
  SetRowBounds();
}

void TUserDLLParDialog::ShowRows() {
  const int ip = IScrollBar->value(), fp = EScrollBar->value(), bp = BScrollBar->value();
  for (int r = 1; r <= std::min<int>(work_.IntCount, kRows); ++r) {
    // Position p and row r show parameter p + r - 2, counted from 0: at position 3, row 1 shows
    // index 2.
    const int k = ip + r - 2;
    IntLabel(r)->setText(FromRecord(work_.IntName[k], VELIX_NAME_SIZE));
    IntEdit(r)->SetValue(work_.IntValue[k]);
  }
  for (int r = 1; r <= std::min<int>(work_.FloatCount, kRows); ++r) {
    const int k = fp + r - 2;
    FloatLabel(r)->setText(FromRecord(work_.FloatName[k], VELIX_NAME_SIZE));
    FloatEdit(r)->SetValue(work_.FloatValue[k]);
  }
  for (int r = 1; r <= std::min<int>(work_.SwitchCount, kRows); ++r) {
    const int k = bp + r - 2;
    SwitchCheckBox(r)->setText(FromRecord(work_.SwitchName[k], VELIX_NAME_SIZE));
    SwitchCheckBox(r)->setChecked(work_.SwitchValue[k] != 0);
  }
  // Without the plug-in's answer every used row and the file name may be edited.
  TPlugInDialogEnable enable{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, {0, 0, 0}};
  // The plug-in answers for the block's record, not for work_, so edits not yet saved do not
  // change the answer.
  if (block_.Bound() && block_.Exports().GetDialogEnableStruct)
    block_.Exports().GetDialogEnableStruct(&enable, &block_.Params);
  // Bit k of a mask enables the parameter of index k, and index 32 or above is never enabled; with
  // mask 5, indices 0 and 2 are editable and 1 is not.
  auto bit = [](uint32_t mask, int k) { return k >= 0 && k < 32 && ((mask >> k) & 1u) != 0; };
  for (int r = 1; r <= std::min<int>(work_.SwitchCount, kRows); ++r)
    SwitchCheckBox(r)->setEnabled(bit(enable.SwitchEnableMask, bp + r - 2));
  for (int r = 1; r <= std::min<int>(work_.IntCount, kRows); ++r) {
    const bool on = bit(enable.IntEnableMask, ip + r - 2);
    IntLabel(r)->setEnabled(on);
    IntEdit(r)->setEnabled(on);
  }
  for (int r = 1; r <= std::min<int>(work_.FloatCount, kRows); ++r) {
    const bool on = bit(enable.FloatEnableMask, fp + r - 2);
    FloatLabel(r)->setEnabled(on);
    FloatEdit(r)->setEnabled(on);
  }
  // Bit 0 of EnableFlags governs the file name and its search button.
  const bool file = (enable.EnableFlags & 1) != 0;
  FilenameEdit->setEnabled(file);
  SearchButton->setEnabled(file);
}

void TUserDLLParDialog::SetRowBounds() {
  for (int r = 1; r <= std::min<int>(work_.FloatCount, kRows); ++r) {
    // Each row gets the range of the parameter it shows at the bar's current position.
    const int k = EScrollBar->value() + r - 2;
    FloatEdit(r)->SetMinValue(work_.FloatLow[k]);
    FloatEdit(r)->SetMaxValue(work_.FloatHigh[k]);
  }
  for (int r = 1; r <= std::min<int>(work_.IntCount, kRows); ++r) {
    const int k = IScrollBar->value() + r - 2;
    IntEdit(r)->SetMinValue(work_.IntLow[k]);
    IntEdit(r)->SetMaxValue(work_.IntHigh[k]);
  }
}

void TUserDLLParDialog::SaveRows() {
  for (int r = 1; r <= std::min<int>(work_.IntCount, kRows); ++r) {
    // The stored positions, not the bars, give the indices, since a bar that has just moved still
    // has the old parameters in its rows.
    const int k = intPos_ + r - 2;
    // The row's bounds are set back to its parameter's range before its value is read.
    IntEdit(r)->SetMinValue(work_.IntLow[k]);
    IntEdit(r)->SetMaxValue(work_.IntHigh[k]);
    work_.IntValue[k] = IntEdit(r)->Value();
  }
  for (int r = 1; r <= std::min<int>(work_.FloatCount, kRows); ++r) {
    const int k = floatPos_ + r - 2;
    FloatEdit(r)->SetMinValue(work_.FloatLow[k]);
    FloatEdit(r)->SetMaxValue(work_.FloatHigh[k]);
    work_.FloatValue[k] = FloatEdit(r)->Value();
  }
  // A switch is taken where its box was changed: a stored byte other than 0 and 1 (the box shows
  // it checked) stays as it came.
  for (int r = 1; r <= std::min<int>(work_.SwitchCount, kRows); ++r) {
    uint8_t& value = work_.SwitchValue[switchPos_ + r - 2];
    if (SwitchCheckBox(r)->isChecked() != (value != 0)) value = SwitchCheckBox(r)->isChecked() ? 1 : 0;
  }
  // The bars' positions become the ones the rows will show once ShowRows runs.
  intPos_ = IScrollBar->value();
  floatPos_ = EScrollBar->value();
  switchPos_ = BScrollBar->value();
}

void TUserDLLParDialog::Scroll() {
  // Saving uses the old positions, so it must come before the bounds and texts for the new ones.
  SaveRows();
  SetRowBounds();
  ShowRows();
}

void TUserDLLParDialog::SearchButtonClick() {
  // Any file may be chosen; the filter text comes from resource 1526.
  std::string name = "*.*";
  const std::string filter = LoadResString(1526) + " (*.*)|*.*|";
  const bool chosen = OpenDialog() ? OpenDialog()(name, filter) : coupling::ui::ChooseFile(this, name, filter);
  if (chosen) FilenameEdit->setText(QString::fromStdString(name));
}

void TUserDLLParDialog::Button1Click() {
  // A typed value its row refuses keeps the dialog open, as in every block dialog (Enter in a row
  // gives OK without leaving the field).
  if (!NumberFieldsAccept(*this)) return;
  // A name the record cannot hold whole would reach the plug-in as another file.
  const std::string fileName = FilenameEdit->text().toStdString();
  // A name of VELIX_PARFILE_SIZE bytes or more is refused, since the record keeps one byte for its
  // terminator.
  if (fileName.size() >= VELIX_PARFILE_SIZE) {
    RefuseInput(FilenameEdit, [this] {
      block_.Owner()->MessageBox(coupling::RecordFileNameTooLongText(block_.BlockName), "RT-VELIX", MB_ICONERROR);
    });
    return;
  }
  // The shown rows are saved before the record is copied, so the last edits are in it.
  SaveRows();
  coupling::SetRecordFileName(work_.ParameterFile, VELIX_PARFILE_SIZE, fileName);
  // The host's own fields stay as the block has them now.
  TPlugInParams& p = block_.Params;
  work_.UserData = p.UserData;
  work_.HostMainForm = p.HostMainForm;
  work_.HostAppHandle = p.HostAppHandle;
  work_.BlockName = p.BlockName;
  // The whole record is replaced at once: parameters, counts and file name together.
  p = work_;
  accept();
}

}  // namespace velix::ui
