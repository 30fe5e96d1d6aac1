/*
 * Shows the functions of the I/O description that a CCODE block can call, and lets the user pick
 * the description file. The block dialog lists every available entry that is not a main function,
 * marks the block's current one, and on OK applies the chosen entry's index to the block. The file
 * dialog loads descriptions into its private copy of the settings, whether the name comes from the
 * edit or from the search dialog, and writes the copy back only on OK. The install function
 * registers the block's parameter dialog and sets the entry points for the file dialog and for
 * rebinding a block.
 */
#include "codegen/ui/CCodeIODialogs.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "codegen/CCodeIOBlock.h"
#include "codegen/ui/GeneratorDialogs.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "shell/StudyCodeCommands.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "platform/ui/UserWait.h"

namespace velix::codegen::ui {

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

// A flat, read-only list in which the user selects at most one whole row.
QTreeWidget* ReportList(QWidget* parent, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

}  // namespace

// ---- the block's dialog ------------------------------------------------------------------------

TCCodeIoFctDialog::TCCodeIoFctDialog(QWidget* owner, TCCodeIOBlock& block)
    : TVeBlockDialog(owner, block), block_(block) {
  setWindowTitle(QString::fromUtf8("C-Code-Funktionsblock"));
  HelpBtn->hide();
  SetClientSize(520, 300);
  FCTList = ReportList(this, {"Typ", "Abschnittsname", "Funktionsname", "In", "Out", "Bitmap"});
  FCTList->setGeometry(8, 48, 504, 208);
  for (int column : {3, 4}) FCTList->setColumnWidth(column, 40);
  // Without an owner or a configuration the list stays empty, and SelectedEntry then returns -1.
  TCCodeConfigObject* c = block.Owner() ? block.Owner()->CCodeConfig.get() : nullptr;
  if (c == nullptr) return;
  // The block's own use was released by its GetParameter, so its function is offered.
  c->MarkAvailableIOFunctions();
  const std::string own = block.Entry() ? block.Entry()->SectionName : std::string();
  for (size_t i = 0; i < c->IODescription.size(); ++i) {
    const TCCodeIOObject& e = c->IODescription[i];
    if (!e.Available || e.IsMain) continue;
    auto* row = new QTreeWidgetItem(FCTList, {U(e.Kind), U(e.SectionName), U(e.FunctionName),
                                              QString::number(e.InputCount), QString::number(e.OutputCount),
                                              U(e.BitmapFile)});
    // The row keeps its index into IODescription because rows for unavailable and main entries are
    // skipped. For example, with entry 0 a main function and entry 1 available, row 0 holds 1.
    row->setData(0, Qt::UserRole, static_cast<int>(i));
    // If several entries share the block's section name, the last of them stays current.
    if (e.SectionName == own) FCTList->setCurrentItem(row);
  }
}

void TCCodeIoFctDialog::showEvent(QShowEvent* event) {
  TVeBlockDialog::showEvent(event);
  // Once the rows are laid out, the selected row is scrolled into view.
  QTimer::singleShot(0, this, [this] {
    if (QTreeWidgetItem* row = FCTList->currentItem()) FCTList->scrollToItem(row, QAbstractItemView::PositionAtTop);
  });
}

int32_t TCCodeIoFctDialog::SelectedEntry() const {
  const QList<QTreeWidgetItem*> rows = FCTList->selectedItems();
  // The index comes from the row's stored data, not from its position in the list.
  return rows.isEmpty() ? -1 : rows.first()->data(0, Qt::UserRole).toInt();
}

void TCCodeIoFctDialog::OKBtnClick() {
  // The name is saved before the base dialog takes the edits, so a refused function can put it
  // back.
  const std::string before = block_.BlockName;
  TVeBlockDialog::OKBtnClick();
  const int32_t index = SelectedEntry();
  // With no row selected, only the base dialog's changes apply.
  if (index < 0) return;
  // A refused change keeps the block as it was, its name included.
  if (!block_.ApplyIOFunction(index)) block_.BlockName = before;
}

// ---- the description file dialog ---------------------------------------------------------------

TSelectIODescribeFileDlg::TSelectIODescribeFileDlg(QWidget* owner, TCCodeConfigObject& settings)
    : QDialog(owner), settings_(settings) {
  // All edits go to copy_; settings_ stays unchanged until OKBtnClick.
  copy_.Assign(settings);
  setWindowTitle(QString::fromUtf8("I/O-Beschreibungsdatei"));
  setFixedSize(460, 330);
  auto* fileGroup = new QGroupBox(QString::fromUtf8("I/O-Beschreibungsdatei"), this);
  fileGroup->setGeometry(8, 8, 444, 56);
  FilenameEdit = new QLineEdit(fileGroup);
  FilenameEdit->setGeometry(10, 22, 330, 23);
  SearchBtn = new QPushButton(QString::fromUtf8("&Suchen..."), fileGroup);
  SearchBtn->setGeometry(350, 22, 84, 23);
  auto* listGroup = new QGroupBox(QString::fromUtf8("Gefundene Funktionen"), this);
  listGroup->setGeometry(8, 70, 444, 210);
  FctList = ReportList(listGroup, {"Typ", "Abschnittsname", "Funktionsname", "Bitmap"});
  FctList->setGeometry(10, 20, 424, 180);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setGeometry(150, 292, 75, 25);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Abbrechen", this);
  CancelBtn->setGeometry(235, 292, 75, 25);
  FilenameEdit->setText(U(copy_.IOFileName));
  FillList();
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchClick(); });
  // Leaving the edit loads the typed name; Esc and the close box leave it too, and cancel.
  connect(FilenameEdit, &QLineEdit::editingFinished, this, [this] {
    if (!closing_) LoadDescription(FilenameEdit->text().toStdString());
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectIODescribeFileDlg::FillList() {
  FctList->clear();
  // The last entry of the description is never listed: 4 entries give rows for 0 to 2. Writing the
  // test as i + 1 keeps an empty description from wrapping the unsigned size.
  for (size_t i = 0; i + 1 < copy_.IODescription.size(); ++i) {
    const TCCodeIOObject& e = copy_.IODescription[i];
    new QTreeWidgetItem(FctList, {U(e.Kind), U(e.SectionName), U(e.FunctionName), U(e.BitmapFile)});
  }
}

void TSelectIODescribeFileDlg::LoadDescription(const std::string& fileName) {
  copy_.LoadIODescription(fileName);
  FillList();
  // The edit then shows the loaded name, including one chosen by the search.
  FilenameEdit->setText(U(fileName));
}

void TSelectIODescribeFileDlg::SearchClick() {
  // The program's own open dialog: German labels, and sources written on Windows ("IO.C") are
  // offered as well.
  velix::ui::TKXOpenDialog d(this, 0);
  d.FileName = QStringLiteral("*.c");
  d.Filter = QStringLiteral("C-Quelltextdatei (*.c)|*.c");
  if (!d.Execute()) return;
  LoadDescription(d.FileName.toStdString());
}

void TSelectIODescribeFileDlg::done(int result) {
  // This is set before closing, so an editingFinished fired while the dialog closes loads nothing.
  closing_ = true;
  QDialog::done(result);
}

void TSelectIODescribeFileDlg::OKBtnClick() {
  // The edit's text becomes the stored file name, and then the whole copy replaces the settings.
  copy_.IOFileName = FilenameEdit->text().toStdString();
  settings_.Assign(copy_);
  accept();
}

// ---- installation ------------------------------------------------------------------------------

void InstallCCodeDialogs(QWidget* owner, TMainForm& form) {
  InstallGeneratorDialogs(form);
  // Once the owner is destroyed, guard.data() is null, so the dialog opens without a parent
  // instead of with a dangling one.
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(TCCodeIOBlock::kTypeId, [guard](model::TBlock& block) {
    auto* b = dynamic_cast<TCCodeIOBlock*>(&block);
    // For a block that is not a CCODE block, the dialog reports no change.
    if (b == nullptr) return false;
    TCCodeIoFctDialog dialog(guard.data(), *b);
    // True only when the user accepted the dialog.
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
  velix::ui::TDialogEntryPoints& e = velix::ui::DialogEntryPoints();
  // The form is captured by reference, so it must outlive this entry point.
  e.SelectIODescribeFileDlg = [&form](velix::ui::TMainWindow& w) {
    // Without a C code configuration, the file dialog does not open.
    if (!form.CCodeConfig) return;
    TSelectIODescribeFileDlg dialog(&w, *form.CCodeConfig);
    ::velix::ui::ExecModal(dialog);
  };
  e.BindIOFunction = [](velix::ui::TMainWindow&, model::TBlock& block) {
    // Blocks of other types are ignored.
    if (auto* b = dynamic_cast<TCCodeIOBlock*>(&block)) b->BindIOFunction(true);
  };
}

}  // namespace velix::codegen::ui
