#include "blocks/sources_dynamic/ui/TransFctDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "blocks/sources_dynamic/TransFct.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "foundation/DataFiles.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberEditRules.h"
#include "foundation/TransferFunctionClipboard.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TDataFileDialogs* TTransFctDialog::FileDialogs = nullptr;
bool (*TTransFctDialog::PutClipboard)(const QString&) = PutClipboardText;

namespace {

constexpr int kMaxBlockDegree = 8;

// A degree field with its up-down pair, as one row "label field arrows".
QWidget* DegreeRow(QWidget* parent, const QString& label, TIntegerEdit* field, TUpDown* arrows) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* text = new QLabel(label, row);
  text->setBuddy(field);
  layout->addWidget(text);
  layout->addSpacing(6);
  layout->addWidget(field);
  layout->addWidget(arrows);
  layout->addStretch();
  return row;
}

// A file that cannot be read or written, or a clipboard line that is no number, ends the
// operation with its message; the dialog's record is left as it was.
template <class F>
void Guarded(F operation) {
  try {
    operation();
  } catch (const std::runtime_error& error) {
    AppUiServices().MessageBox(error.what(), "RT-VELIX", MB_OK | MB_ICONERROR);
  }
}

// The file and project-information dialogs, owned by `owner` (unless a test set its own).
template <class F>
void WithDialogs(QWidget* owner, F use) {
  TQtDataFileDialogs own(owner);
  use(TTransFctDialog::FileDialogs ? *TTransFctDialog::FileDialogs : static_cast<TDataFileDialogs&>(own));
}

}  // namespace

TTransFctDialog::TTransFctDialog(QWidget* owner, blocks::TTransFct& block, const QString& caption)
    : TParamDialog(owner, block, caption), tf_(block) {
  PageControl = new QTabWidget(this);
  ParameterPage = new QWidget(PageControl);
  auto* params = new QGridLayout(ParameterPage);

  auto* numGroup = new QGroupBox(QString::fromUtf8("Zähler"), ParameterPage);
  auto* numLayout = new QVBoxLayout(numGroup);
  mEdit = IntegerField(0, kMaxBlockDegree);
  UpDown1 = new TUpDown(mEdit, 0, kMaxBlockDegree, numGroup);
  numLayout->addWidget(DegreeRow(numGroup, QStringLiteral("&Grad:"), mEdit, UpDown1));
  NumPage = new TRowPage(numGroup, [](int j) { return QStringLiteral("b(%1):").arg(j); }, 0, 4);
  numLayout->addWidget(NumPage);

  auto* denGroup = new QGroupBox(QStringLiteral("Nenner"), ParameterPage);
  auto* denLayout = new QVBoxLayout(denGroup);
  nEdit = IntegerField(0, kMaxBlockDegree);
  UpDown2 = new TUpDown(nEdit, 0, kMaxBlockDegree, denGroup);
  denLayout->addWidget(DegreeRow(denGroup, QStringLiteral("G&rad:"), nEdit, UpDown2));
  DenomPage = new TRowPage(denGroup, [](int j) { return QStringLiteral("a(%1):").arg(j); }, 0, 4);
  denLayout->addWidget(DenomPage);

  auto* buttons = new QVBoxLayout;
  Button1 = new QPushButton(QString::fromUtf8("&UFK-Datei öffnen..."), ParameterPage);
  Button2 = new QPushButton(QStringLiteral("U&FK-Datei speichern..."), ParameterPage);
  Button3 = new QPushButton(QStringLiteral("<< &Zwischenablage"), ParameterPage);
  Button4 = new QPushButton(QStringLiteral(">> Z&wischenablage"), ParameterPage);
  Button5 = new QPushButton(QStringLiteral("&Projekt-Info..."), ParameterPage);
  for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5}) buttons->addWidget(b);
  buttons->addStretch();
  params->addWidget(numGroup, 0, 0);
  params->addWidget(denGroup, 0, 1);
  params->addLayout(buttons, 0, 2);
  PageControl->addTab(ParameterPage, QStringLiteral("Parameter"));

  auto* initPage = new QWidget(PageControl);
  auto* initLayout = new QVBoxLayout(initPage);
  x0Page = new TRowPage(initPage, [](int j) { return QStringLiteral("x%1(t=0):").arg(j); }, 1, 4);
  x0Page->First = 1;
  initLayout->addWidget(x0Page);
  Button6 = new QPushButton(QStringLiteral("&Zurücksetzen"), initPage);
  initLayout->addWidget(Button6, 0, Qt::AlignLeft);
  initLayout->addStretch();
  PageControl->addTab(initPage, QStringLiteral("Anfangswerte"));
  BodyLayout->addWidget(PageControl);

  connect(mEdit, &QLineEdit::textChanged, this, [this] { ChangeOrder1(); });
  connect(nEdit, &QLineEdit::textChanged, this, [this] { ChangeOrder2(); });
  for (TRowPage* page : {NumPage, DenomPage, x0Page}) page->OnScroll = [this] { Scroll(); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

  // The dialog's own record: degrees and coefficients 0 .. 8 from the block.
  data_.m = block.NumDegree;
  data_.n = block.Order;
  for (int i = 0; i <= kMaxBlockDegree; ++i) {
    data_.b[i] = block.B[i];
    data_.a[i] = block.A[i];
  }
  for (int j = 1; j <= kMaxBlockDegree; ++j) x0_[j] = model::At(block.X0, j);
  info_.Clear();
  ShowAll();
  FinishLayout();
  NoteFilled();
}

TTransFctDialog::~TTransFctDialog() = default;

void TTransFctDialog::ShowPages() {
  NumPage->Show([this](int j) -> long double& { return data_.b[j]; }, data_.m);
  DenomPage->Show([this](int j) -> long double& { return data_.a[j]; }, data_.n);
  x0Page->Show([this](int j) -> long double& { return x0_[j]; }, data_.n);
}

void TTransFctDialog::ShowAll() {
  NumPage->SetFirst(0);
  DenomPage->SetFirst(0);
  x0Page->SetFirst(1);
  // The degree fields take the degrees as they are, also above 8 (a file or the clipboard may
  // bring such a degree), so that the degree check can name it; the rows reach up to 8.
  const int m = data_.m, n = data_.n;
  lastM_ = m;
  lastN_ = n;
  {
    const QSignalBlocker quietM(mEdit), quietN(nEdit);
    mEdit->SetValue(m);
    nEdit->SetValue(n);
  }
  ShowPages();
  NumPage->ScrollBar->setEnabled(m > 4);
  DenomPage->ScrollBar->setEnabled(n > 4);
  x0Page->ScrollBar->setEnabled(n > 5);
}

void TTransFctDialog::StoreVisibleValues() {
  NumPage->Store([this](int j) -> long double& { return data_.b[j]; }, data_.m);
  DenomPage->Store([this](int j) -> long double& { return data_.a[j]; }, data_.n);
  x0Page->Store([this](int j) -> long double& { return x0_[j]; }, std::min(data_.n, kMaxBlockDegree));
}

void TTransFctDialog::ChangeOrder1() {
  const int m = UpDown1->Position();
  if (m == lastM_) return;
  // Stored under the new degree: a row enabled by a raised degree stores the 0 it shows.
  lastM_ = m;
  data_.m = m;
  StoreVisibleValues();
  NumPage->SetFirst(0);
  ShowPages();
  NumPage->ScrollBar->setEnabled(m > 4);
}

void TTransFctDialog::ChangeOrder2() {
  const int n = UpDown2->Position();
  if (n == lastN_) return;
  lastN_ = n;
  data_.n = n;
  StoreVisibleValues();
  DenomPage->SetFirst(0);
  x0Page->SetFirst(1);
  ShowPages();
  DenomPage->ScrollBar->setEnabled(n > 4);
  x0Page->ScrollBar->setEnabled(n > 5);
}

void TTransFctDialog::Scroll() {
  StoreVisibleValues();
  for (TRowPage* page : {NumPage, DenomPage, x0Page}) page->First = page->ScrollBar->value();
  ShowPages();
}

bool TTransFctDialog::DegreeCheck() {
  Untouched.Take(data_.m, UpDown1->Position(), {UpDown1->Associate()});
  Untouched.Take(data_.n, UpDown2->Position(), {UpDown2->Associate()});
  // A degree below the fields' range (a file, the clipboard or the keys brought it) is refused as
  // the field refuses such a number, before the degrees are compared; the block's own degree
  // stays as it came.
  TIntegerEdit* below = data_.m < 0 && data_.m != tf_.NumDegree ? mEdit
                        : data_.n < 0 && data_.n != tf_.Order   ? nEdit
                                                                : nullptr;
  if (below) {
    below->setFocus(Qt::OtherFocusReason);
    below->ShowNumberError(NE_TOO_SMALL);
    return false;
  }
  if (data_.n < data_.m) return RefuseInput(UpDown1->Associate(), 1102, 1006, MB_ICONERROR);
  if (data_.m > kMaxBlockDegree || data_.n > kMaxBlockDegree)
    return RefuseInput((data_.m > kMaxBlockDegree ? UpDown1 : UpDown2)->Associate(), 1103, 1006, MB_ICONERROR);
  return true;
}

void TTransFctDialog::OKBtnClick() {
  // A changed name is taken even when the degrees are refused; the function waits for the check.
  TVeBlockDialog::OKBtnClick();
  if (!DegreeCheck() || !FieldsValid()) return;
  StoreVisibleValues();
  // The lowered degrees are taken as they come out, also a denominator that ends below the
  // numerator or empty: nothing faults on them here, and the run check refuses such a function.
  // A function the user left as it came keeps its stored degrees, zero leading coefficients too.
  if (FunctionChanged()) {
    while (data_.m > 0 && data_.b[data_.m] == 0) --data_.m;
    while (data_.n > 0 && data_.a[data_.n] == 0) --data_.n;
  }
  Apply();
  accept();
}

bool TTransFctDialog::FunctionChanged() const {
  if (data_.m != tf_.NumDegree || data_.n != tf_.Order) return true;
  for (int i = 0; i <= kMaxBlockDegree; ++i)
    if (data_.b[i] != tf_.B[i] || data_.a[i] != tf_.A[i]) return true;
  return false;
}

void TTransFctDialog::Apply() {
  tf_.NumDegree = data_.m;
  tf_.Order = data_.n;
  for (int i = 0; i <= kMaxBlockDegree; ++i) {
    tf_.B[i] = i <= data_.m ? data_.b[i] : 0.0L;
    tf_.A[i] = i <= data_.n ? data_.a[i] : 0.0L;
  }
  for (int j = 1; j <= kMaxBlockDegree; ++j) model::At(tf_.X0, j) = x0_[j];
}

void TTransFctDialog::Button1Click() {
  WithDialogs(this, [this](TDataFileDialogs& dialogs) {
    Guarded([&] {
      if (LoadTransferFunctionFile(dialogs, AppUiServices(), data_, fileName_, info_)) ShowAll();
    });
  });
}

void TTransFctDialog::Button2Click() {
  if (!DegreeCheck()) return;
  StoreVisibleValues();
  fileName_ = "*.UFK";
  WithDialogs(this, [this](TDataFileDialogs& dialogs) {
    Guarded([&] { SaveTransferFunctionFile(dialogs, data_, fileName_, info_, true); });
  });
}

void TTransFctDialog::Button3Click() {
  std::optional<std::string> text;
  const QString clip = QApplication::clipboard()->text();
  if (!clip.isEmpty()) text = clip.toStdString();
  Guarded([&] {
    if (PasteTransferFunctionFromClipboard(AppUiServices(), text, data_)) ShowAll();
  });
}

void TTransFctDialog::Button4Click() {
  if (!DegreeCheck()) return;
  StoreVisibleValues();
  const std::string text = TransferFunctionToClipboardText(data_);
  if (text.empty() || !PutClipboard(QString::fromStdString(text))) MsgBoxIds(AppUiServices(), 1104, 1007, MB_ICONWARNING);
}

void TTransFctDialog::Button5Click() {
  WithDialogs(this, [this](TDataFileDialogs& dialogs) { dialogs.EditProjectInfo(info_); });
}

void TTransFctDialog::Button6Click() {
  for (TRealEdit* field : x0Page->Fields) field->SetValue(0);
}

}  // namespace velix::ui
