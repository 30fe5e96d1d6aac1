/*
 * Builds the generator's smaller dialogs: the command after generation, one block's parameter
 * identifier, the identifier file, and the report of the identifier check. Each dialog has a fixed
 * size with absolute geometry, and Buttons adds centred OK and cancel buttons and centres the
 * dialog on the screen. The settings change only on OK: TCallBatchDlg writes them directly then,
 * and TParamIdentDlg edits a copy and assigns it. TAssignPID changes its block only through
 * Commit. InstallGeneratorDialogs registers the dialogs as the main window's entry points; all but
 * the report return without a dialog while the form has no CCodeConfig.
 */
#include "codegen/ui/GeneratorDialogs.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTextEdit>
#include <QTreeWidget>

#include "codegen/DialogRules.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/TypedTextCombo.h"
#include "model/Block.h"
#include "platform/ProcessStart.h"
#include "shell/MainForm.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "platform/ui/UserWait.h"

namespace velix::codegen::ui {

namespace {

// The overload for std::string converts from UTF-8 via fromStdString.
QString U(const std::string& s) { return QString::fromStdString(s); }
// Literals go through fromUtf8, so their umlauts keep their meaning.
QString U(const char* s) { return QString::fromUtf8(s); }

// A flat, read-only list that selects whole rows, for showing records.
QTreeWidget* ReportList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

// Places its dialog in the middle of the screen whenever it is shown.
class TScreenCentre : public QObject {
 public:
  using QObject::QObject;
  // Only moves the widget; returning false lets the show event go on as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show)
      if (const QScreen* screen = w->screen()) w->move(screen->availableGeometry().center() - w->rect().center());
    return false;
  }
};

// The dialog's buttons; the dialogs are centred on the screen.
void Buttons(QDialog& d, QPushButton*& ok, QPushButton** cancel, int y) {
  // The filter is parented to the dialog and goes away with it.
  d.installEventFilter(new TScreenCentre(&d));
  ok = new QPushButton("OK", &d);
  ok->setDefault(true);
  // With a cancel button and width 460, OK spans 150–225 and cancel 235–310, a pair centred on
  // 230. Without one, OK spans 192–267.
  ok->setGeometry(d.width() / 2 - (cancel ? 80 : 38), y, 75, 25);
  if (cancel != nullptr) {
    *cancel = new QPushButton("Abbrechen", &d);
    (*cancel)->setGeometry(d.width() / 2 + 5, y, 75, 25);
    QObject::connect(*cancel, &QPushButton::clicked, &d, &QDialog::reject);
  }
}

// A combo box that runs a handler before its list opens.
class TCommitOnOpenBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> BeforeOpen;
  // The handler runs first, so a typed text is already in the list when the list opens.
  void showPopup() override {
    if (BeforeOpen) BeforeOpen();
    QComboBox::showPopup();
  }
};

// Lists the folders (to go through them) and the files the user may execute. A permission flag
// in the dialog's own filter cannot pick them out: there it hides every entry that lacks one of
// the flags set, folders and programs that are also readable among them.
class TExecutablesAndFolders : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  // With any source other than a file-system model, every row is accepted.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Folders stay in the list so the user can still move through them.
    return info.isDir() || info.isExecutable();
  }
};

}  // namespace

// ---- command after generation ------------------------------------------------------------------

TCallBatchDlg::TCallBatchDlg(QWidget* owner, TCCodeConfigObject& settings) : QDialog(owner), settings_(settings) {
  setWindowTitle(U("Kommandoausführung nach der Code-Generierung"));
  setFixedSize(460, 130);
  auto* label = new QLabel(U("&Kommando:"), this);
  label->setGeometry(10, 12, 80, 20);
  auto* box = new TCommitOnOpenBox(this);
  box->BeforeOpen = [this] { CommandBoxDropDown(); };
  CommandBox = box;
  velix::ui::KeepTypedText(*CommandBox);  // a command line differs from a listed one by its case too
  CommandBox->setGeometry(90, 10, 270, 24);
  label->setBuddy(CommandBox);
  Button1 = new QPushButton(U("&Suchen..."), this);
  Button1->setGeometry(370, 10, 80, 24);
  ExecuteCheck = new QCheckBox(U("&Abfrage vor Ausführung"), this);
  ExecuteCheck->setGeometry(90, 44, 270, 20);
  for (const std::string& c : settings.CommandLines) CommandBox->addItem(U(c));
  // Preselects the first stored line; with none stored, the edit starts empty.
  CommandBox->setCurrentIndex(CommandBox->count() > 0 ? 0 : -1);
  ExecuteCheck->setChecked(settings.QueryCommandLine != 0);
  // There is only an OK button; Esc or the close box rejects the dialog without storing anything.
  Buttons(*this, OkBtn, nullptr, 92);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The combo box mirrors the vector: it gets the typed text at its top only when CommitCommandText
// made the vector grow, and the returned index selects the entry in the updated list.
void TCallBatchDlg::CommandBoxDropDown() {
  std::vector<std::string> items;
  for (int i = 0; i < CommandBox->count(); ++i) items.push_back(CommandBox->itemText(i).toStdString());
  const std::string text = CommandBox->currentText().toStdString();
  const size_t before = items.size();
  const int selected = CommitCommandText(items, text);
  if (items.size() != before) CommandBox->insertItem(0, U(text));
  CommandBox->setCurrentIndex(selected);
}

void TCallBatchDlg::Button1Click() {
  // Programs here carry no ending and are started without a shell: the files offered are those
  // the user may execute.
  velix::ui::TKXOpenDialog d(this, 0);
  d.Filter = U("Ausführbare Dateien|*");
  d.setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
  d.setProxyModel(new TExecutablesAndFolders(&d));
  // A cancelled chooser leaves the command line as it was.
  if (!d.Execute()) return;
  // Commits the text typed so far, so replacing it with the chosen program does not lose it.
  CommandBoxDropDown();
  // The chosen program is the line's first word: a path with blanks goes in quotes, or the
  // line would name only its part up to the first blank.
  CommandBox->setEditText(U(QuoteProgramName(d.FileName.toStdString())));
}

void TCallBatchDlg::OkBtnClick() {
  CommandBoxDropDown();
  std::vector<std::string> items;
  for (int i = 0; i < CommandBox->count(); ++i) items.push_back(CommandBox->itemText(i).toStdString());
  // The stored lines come from every entry together with the selected index, after the current
  // text has been committed.
  settings_.CommandLines = CommandLinesToStore(items, CommandBox->currentIndex());
  settings_.QueryCommandLine = ExecuteCheck->isChecked() ? 1 : 0;
  accept();
}

// ---- identifier of one block -------------------------------------------------------------------

TAssignPID::TAssignPID(QWidget* owner, TMainForm& form, const TCCodeConfigObject& settings, model::TBlock& block)
    : QDialog(owner) {
  setWindowTitle(U("Parameter-Identifier zuweisen"));
  setFixedSize(320, 300);
  Label1 = new QLabel(U("Nummer der Parameterstruktur:"), this);
  Label1->setGeometry(10, 8, 300, 20);
  ParamIdent = new QComboBox(this);
  ParamIdent->setGeometry(10, 30, 150, 24);
  auto* listLabel = new QLabel(U("Zuweisungsliste:"), this);
  listLabel->setGeometry(10, 62, 300, 20);
  ListView1 = ReportList(this);
  ListView1->setHeaderLabels({"Identifier", "Blocktitel"});
  ListView1->setGeometry(10, 84, 300, 170);
  // The view supplies the choices, the initial selection, the assignment rows and whether the
  // block has a parameter structure.
  const TAssignPIDView v = AssignPIDView(form, settings, block);
  for (const std::string& item : v.Items) ParamIdent->addItem(U(item));
  ParamIdent->setCurrentIndex(v.Selected);
  // Remembers the selection at opening, so Commit can tell whether the user changed it.
  opened_ = ParamIdent->currentIndex();
  for (const auto& [number, name] : v.Rows) new QTreeWidgetItem(ListView1, {QString::number(number), U(name)});
  // Without a structure the combo box is hidden and keeps its index, so Commit assigns nothing.
  if (!v.HasStructure) {
    Label1->setText(U("Dieser Block hat keine Parameterstrukur!"));
    ParamIdent->hide();
  }
  Buttons(*this, OkBtn, &CancelBtn, 264);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TAssignPID::Commit(model::TBlock& block) const {
  // An unchanged selection leaves the block untouched, even after OK.
  if (ParamIdent->currentIndex() != opened_) AssignPID(block, ParamIdent->currentText().toStdString());
}

// ---- identifier file ---------------------------------------------------------------------------

TParamIdentDlg::TParamIdentDlg(QWidget* owner, TCCodeConfigObject& settings) : QDialog(owner), settings_(settings) {
  // All edits go to this copy; the settings see them only through Assign in OKBtnClick.
  copy_.Assign(settings);
  setWindowTitle(U("Parameter-Identifier-Datei"));
  setFixedSize(460, 330);
  auto* fileGroup = new QGroupBox(U("Dateiname"), this);
  fileGroup->setGeometry(8, 8, 444, 56);
  FilenameEdit = new QLineEdit(fileGroup);
  FilenameEdit->setGeometry(10, 22, 330, 23);
  SearchBtn = new QPushButton(U("&Suchen..."), fileGroup);
  SearchBtn->setGeometry(350, 22, 84, 23);
  auto* listGroup = new QGroupBox(U("Enthaltene Parameter-Identifier"), this);
  listGroup->setGeometry(8, 70, 444, 210);
  ParamList = ReportList(listGroup);
  ParamList->setGeometry(10, 20, 424, 180);
  Buttons(*this, OKBtn, &CancelBtn, 292);
  FilenameEdit->setText(U(copy_.ParameterIdentifierFileName));
  FillList();
  connect(SearchBtn, &QPushButton::clicked, this, [this] {
    velix::ui::TKXOpenDialog d(this, 0);
    d.Filter = U("Parameter Liste (ASCII; *.lst)|*.lst");
    if (d.Execute()) LoadFile(d.FileName.toStdString());
  });
  // editingFinished fires on Return and when the edit loses focus.
  connect(FilenameEdit, &QLineEdit::editingFinished, this, [this] { FilenameEditExit(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TParamIdentDlg::FillList() {
  ParamList->clear();
  QStringList captions;
  for (const std::string& c : ParamIdentColumns(copy_.ParamIdents)) captions << U(c);
  // The column count follows the captions ParamIdentColumns derives from the identifiers.
  ParamList->setColumnCount(static_cast<int>(captions.size()));
  ParamList->setHeaderLabels(captions);
  for (const TParamIdent& p : copy_.ParamIdents) {
    // Identifiers numbered 0 get no row.
    if (p.Number == 0) continue;
    QStringList row = {QString::number(p.Number)};
    for (const std::string& a : p.Attributes) row << U(a);
    new QTreeWidgetItem(ParamList, row);
  }
}

void TParamIdentDlg::LoadFile(const std::string& fileName) {
  // The list is refilled and the name shown whatever the load returned.
  copy_.LoadParamIdentFile(fileName);
  FillList();
  FilenameEdit->setText(U(fileName));
}

void TParamIdentDlg::done(int result) {
  closing_ = true;  // Esc and the close box leave the edit too: that is no request to load
  QDialog::done(result);
}

void TParamIdentDlg::FilenameEditExit() {
  if (closing_) return;
  const std::string name = FilenameEdit->text().toStdString();
  // A name equal to the stored one is not loaded again.
  if (name == copy_.ParameterIdentifierFileName) return;
  // The list changes only when the load succeeds; after a failed load it keeps the previous
  // entries.
  if (copy_.LoadParamIdentFile(name)) FillList();
}

void TParamIdentDlg::OKBtnClick() {
  // The typed name is stored even when no file of that name was ever loaded.
  copy_.ParameterIdentifierFileName = FilenameEdit->text().toStdString();
  settings_.Assign(copy_);
  accept();
}

// ---- report of the identifier check ------------------------------------------------------------

TParamIdentAssignReportDlg::TParamIdentAssignReportDlg(QWidget* owner, const std::vector<std::string>& lines)
    : QDialog(owner) {
  setWindowTitle(U("Ergebnis der Parameter-Identifier-Zuordnungsprüfung"));
  setFixedSize(520, 380);
  auto* label = new QLabel(U("Zuweisungs-Bericht:"), this);
  label->setGeometry(10, 8, 200, 20);
  Label2 = new QLabel(this);
  Label2->setGeometry(220, 8, 290, 20);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setReadOnly(true);
  RichEdit1->setGeometry(10, 30, 500, 300);
  // ColourReport gives one colour for each line, indexed like lines.
  const TReportView v = ColourReport(lines);
  RichEdit1->clear();
  for (size_t k = 0; k < lines.size(); ++k) {
    const TReportColour c = v.Colours[k];
    // Setting the colour before append colours exactly that line: red, blue, or black for any
    // other value.
    RichEdit1->setTextColor(c == TReportColour::Red ? Qt::red : c == TReportColour::Blue ? Qt::blue : Qt::black);
    RichEdit1->append(U(lines[k]));
  }
  // The summary from the same view stands beside the caption.
  Label2->setText(U(v.Summary()));
  Buttons(*this, OkBtn, nullptr, 342);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- installation ------------------------------------------------------------------------------

void InstallGeneratorDialogs(TMainForm& form) {
  velix::ui::TDialogEntryPoints& e = velix::ui::DialogEntryPoints();
  e.CallBatchDlg = [&form](velix::ui::TMainWindow& w) {
    if (!form.CCodeConfig) return;
    TCallBatchDlg d(&w, *form.CCodeConfig);
    ::velix::ui::ExecModal(d);
  };
  e.ParamIdentDlg = [&form](velix::ui::TMainWindow& w) {
    if (!form.CCodeConfig) return;
    TParamIdentDlg d(&w, *form.CCodeConfig);
    ::velix::ui::ExecModal(d);
  };
  // The report needs no settings, so it opens even without a configuration.
  e.ParamIdentAssignReportDlg = [](velix::ui::TMainWindow& w, const std::vector<std::string>& lines) {
    TParamIdentAssignReportDlg d(&w, lines);
    ::velix::ui::ExecModal(d);
  };
  e.AssignPID = [&form](velix::ui::TMainWindow& w, model::TBlock& block) {
    if (!form.CCodeConfig) return;
    TAssignPID d(&w, form, *form.CCodeConfig, block);
    // The block changes only when the dialog is accepted with OK.
    if (::velix::ui::ExecModal(d) == QDialog::Accepted) d.Commit(block);
  };
}

}  // namespace velix::codegen::ui
