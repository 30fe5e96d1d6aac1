/*
 * Provides the revision-control dialogs for BRF files. The main dialog holds the file's lines in
 * lines_ and shows one row per revision; its buttons create, open, save to and re-password the
 * file, and a context menu loads, deletes or shows one revision. Text in the file is CP1252 bytes,
 * so fields are decoded for display and passwords are encoded before they are stored or compared.
 * Every change is written through Store, and if the write fails lines_ is put back, so the list
 * keeps showing what the file holds. BindRevisionCommands attaches the menu command that opens the
 * dialog modally.
 */
#include "shell/ui/RevisionDialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/UntouchedControls.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "shell/MainForm.h"
#include "shell/RevisionCommands.h"
#include "shell/RevisionFile.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PasswordFields.h"
#include "platform/ui/UserWait.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {

// Revision fields arrive as CP1252 bytes and are decoded to UTF-8 before they reach a widget.
QString FromBytes(const std::string& cp1252) { return QString::fromStdString(rtl::Cp1252ToUtf8(cp1252)); }

// Passes the edit to RefuseInput together with a callback that shows the text as an error box on
// the form.
void Refuse(TMainForm& form, QLineEdit* edit, const char* text) {
  RefuseInput(edit, [&] { form.MessageBox(text, "Fehler", MB_ICONERROR); });
}

// Keeps the text after the last slash or backslash: "C:\\dir\\a.brf" gives "a.brf". Without a
// separator, npos + 1 wraps to 0 and the whole path is kept.
QString FilePart(const std::string& path) {
  return QString::fromStdString(path.substr(path.find_last_of("/\\") + 1));
}

// The resource text followed by a "*.brf" pattern, in the filter form the program's file dialogs
// take.
QString BrfFilter() { return QString::fromStdString(LoadResString(1614)) + " (*.brf)|*.brf|"; }

}  // namespace

// Serves both for entering a new revision's editor and comment and, with its fields disabled, for
// showing a stored one.
TRevControlCommDialog::TRevControlCommDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Revisionskontrolle");
  auto* form = new QFormLayout(this);
  Edit1 = new QLineEdit(this);
  Memo1 = new QPlainTextEdit(this);
  auto* l1 = new QLabel("&Bearbeiter:", this);
  l1->setBuddy(Edit1);
  auto* l2 = new QLabel("&Kommentar:", this);
  l2->setBuddy(Memo1);
  form->addRow(l1, Edit1);
  form->addRow(l2, Memo1);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  CancelBtn = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TRevControlSetPwdDialog::TRevControlSetPwdDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Passwort-Eingabe");
  auto* grid = new QFormLayout(this);
  auto* text = new QLabel(
      "Bitte geben Sie das Passwort an, mit dem diese Datei verriegelt werden soll. Soll kein "
      "Zugriffsschutz erfolgen, lassen Sie beide Felder bitte leer.",
      this);
  text->setWordWrap(true);
  grid->addRow(text);
  Edit1 = MaskedPasswordEdit(this);
  Edit2 = MaskedPasswordEdit(this);
  grid->addRow("&Passwort:", Edit1);
  grid->addRow("&Bestätigung:", Edit2);
  auto* buttons = new QDialogButtonBox(this);
  // OK has ActionRole, not AcceptRole, so the button box never closes the dialog on it; only
  // OKBtnClick decides whether to accept.
  OKBtn = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  grid->addRow(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TRevControlSetPwdDialog::OKBtnClick() {
  // The confirmation is checked before storability, so a mismatch is reported on the second field
  // first.
  if (Edit1->text() != Edit2->text()) {
    Refuse(form_, Edit2, "Bestätigung fehlerhaft");
    return;
  }
  // Only the password as set may open the file: one whose characters the file cannot keep
  // would come back as other text (or break the file's lines).
  if (!shell::RevisionPasswordStorable(Edit1->text().toStdString())) {
    Refuse(form_, Edit1, "Das Paßwort enthält Zeichen, die in der Datei nicht gespeichert werden können.");
    return;
  }
  accept();
}

TRevControlGetPwdDialog::TRevControlGetPwdDialog(QWidget* owner, TMainForm& form, std::string expected)
    : QDialog(owner), form_(form), expected_(std::move(expected)) {
  setWindowTitle("Paßwort-Eingabe");
  auto* grid = new QFormLayout(this);
  grid->addRow(new QLabel("Für das  Öffnen dieser Datei ist ein Paßwort erforderlich.", this));
  Edit1 = MaskedPasswordEdit(this);
  grid->addRow("&Paßwort:", Edit1);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  grid->addRow(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TRevControlGetPwdDialog::OKBtnClick() {
  // The entry is encoded to CP1252 because expected_ comes from the file as bytes, and the two
  // must match exactly.
  if (rtl::Utf8ToCp1252(Edit1->text().toStdString()) == expected_) accept();
  else Refuse(form_, Edit1, "Paßwort fehlerhaft!");
}

TRevControlDialog::TRevControlDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  designCaption_ = "Revisionskontrolle";
  setWindowTitle(designCaption_);
  resize(560, 360);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Revisionen", this);
  auto* gl = new QVBoxLayout(group);
  ListView = new QTreeWidget(group);
  ListView->setRootIsDecorated(false);
  ListView->setHeaderLabels({"Name", "Datum/Zeit", "Bearbeiter", "Kommentar"});
  // Initial widths in column order, with c counting the columns; the date column is widened below.
  for (int c = 0; const int w : {90, 100, 80, 219}) ListView->setColumnWidth(c++, w);
  // The date column is as wide as a date with its time in the list's font (with the margins the
  // style gives a cell's text), and never narrower than 100 pixels.
  const int textMargin = ListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView) + 1;
  // For example, a text advance of 120 and a margin of 2 give 120 + 4 + 4 = 128; anything under
  // 100 is raised to 100.
  const int dateWidth = ListView->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 2 * textMargin + 4;
  ListView->setColumnWidth(1, std::max(100, dateWidth));
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  gl->addWidget(ListView);
  layout->addWidget(group);
  auto* row = new QHBoxLayout;
  NewButton = new QPushButton("&Neue BRF-Datei...", this);
  OpenButton = new QPushButton("BRF-Datei &öffnen...", this);
  SaveButton = new QPushButton("Revision s&peichern...", this);
  PasswordButton = new QPushButton("P&asswort ändern...", this);
  OKBtn = new QPushButton("&Schließen", this);
  HelpButton = new QPushButton("&Hilfe", this);
  for (QPushButton* b : {NewButton, OpenButton, SaveButton, PasswordButton, OKBtn, HelpButton}) row->addWidget(b);
  layout->addLayout(row);
  SaveButton->setEnabled(false);
  PasswordButton->setEnabled(false);

  connect(NewButton, &QPushButton::clicked, this, [this] {
    TKXSaveDialog d(this);
    d.FileName = "*.brf";
    d.Filter = BrfFilter();
    if (d.Execute()) NewFile(d.FileName.toStdString());
  });
  connect(OpenButton, &QPushButton::clicked, this, [this] {
    // The program's open dialog without its information panel.
    TKXOpenDialog d(this, 0);
    d.Panel()->hide();
    d.FileName = "*.brf";
    d.Filter = BrfFilter();
    if (d.Execute()) OpenFile(d.FileName.toStdString());
  });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveRevisionClick(); });
  connect(PasswordButton, &QPushButton::clicked, this, [this] { PasswordButtonClick(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpTopic("RevisionsKontrollsystem"); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { LoadSelected(); });
  connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    const bool selected = SelectedRow() >= 0;
    menu.addAction("Revision laden", this, [this] { LoadSelected(); })->setEnabled(selected);
    menu.addAction("Revision löschen", this, [this] { DeleteSelected(); })->setEnabled(selected);
    menu.addAction("Kommentar anzeigen", this, [this] { ShowSelectedComment(); })->setEnabled(selected);
    menu.exec(ListView->viewport()->mapToGlobal(at));
  });

  const std::string& name = form_.RevisionFileName;
  // At construction the remembered file is read only if its name holds no wildcard and it exists,
  // and no password is asked. If reading fails, the error box shows, the list stays empty and Save
  // and Password stay disabled.
  if (name.find('*') == std::string::npos && std::filesystem::exists(name) && LoadRevisionFile(name, false))
    FillRevisionList();
}

// Returns false after showing the writer's error text, leaving the caller to undo its change.
bool TRevControlDialog::Store(const std::string& name, const shell::TRevisionLines& lines) {
  std::string error;
  if (shell::WriteRevisionFile(name, lines, error)) return true;
  form_.MessageBox(error, "RT-VELIX", MB_ICONERROR);
  return false;
}

// Returns -1 when there is no current item or the current one is not selected; every caller checks
// for this before using the row.
int TRevControlDialog::SelectedRow() const {
  const QTreeWidgetItem* item = ListView->currentItem();
  return item && item->isSelected() ? ListView->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TRevControlDialog::NewFile(const std::string& name) {
  std::string password;
  TRevControlSetPwdDialog pwd(this, form_);
  // Cancelling the password dialog leaves the password empty, exactly like accepting it with both
  // fields blank.
  if (::velix::ui::ExecModal(pwd) == QDialog::Accepted) password = rtl::Utf8ToCp1252(pwd.Edit1->text().toStdString());
  // A file that could not be written is reported and changes nothing: the dialog keeps the
  // file it shows.
  const shell::TRevisionLines lines = shell::NewRevisionLines(password);
  // The file is written before the form's file name and lines_ change, so a failed write leaves
  // the dialog on its previous file.
  if (!Store(name, lines)) return;
  form_.RevisionFileName = name;
  lines_ = lines;
  FillRevisionList();
}

bool TRevControlDialog::LoadRevisionFile(const std::string& name, bool askPassword) {
  std::string error;
  const auto lines = shell::ReadRevisionFile(name, error);
  if (!lines) {
    form_.MessageBox(error, "RT-VELIX", MB_ICONERROR);
    return false;
  }
  const std::string password = shell::RevisionPassword(*lines);
  // A password is asked for only on an explicit open and only when the file has one. Cancelling
  // returns false with lines_ untouched.
  if (askPassword && !password.empty()) {
    TRevControlGetPwdDialog ask(this, form_, password);
    if (::velix::ui::ExecModal(ask) != QDialog::Accepted) return false;
  }
  lines_ = *lines;
  return true;
}

void TRevControlDialog::OpenFile(const std::string& name) {
  if (!LoadRevisionFile(name, true)) return;
  form_.RevisionFileName = name;
  FillRevisionList();
}

void TRevControlDialog::FillRevisionList() {
  // The caption gets only the file part of the name.
  setWindowTitle(designCaption_ + " - " + FilePart(form_.RevisionFileName));
  ListView->clear();
  for (const shell::TRevisionRow& r : shell::RevisionRows(lines_))
    ListView->addTopLevelItem(new QTreeWidgetItem(
        QStringList{FromBytes(r.Name), FromBytes(r.DateTime), FromBytes(r.Editor), FromBytes(r.Comment)}));
  // Saving and changing the password stay disabled until a file has been loaded or created.
  SaveButton->setEnabled(true);
  PasswordButton->setEnabled(true);
}

void TRevControlDialog::SaveRevisionClick() {
  // On cancel, editor and comment are left as they were; what SaveRevision does with that is its
  // own affair. The editor field is prefilled from the project info.
  const auto askComment = [this](std::string& editor, std::vector<std::string>& comment) {
    TRevControlCommDialog comm(this);
    comm.Edit1->setText(QString::fromStdString(form_.ProjectInfo.Line(7)));
    if (::velix::ui::ExecModal(comm) != QDialog::Accepted) return;
    editor = comm.Edit1->text().toStdString();
    // The memo's lines: a final line break opens no further line.
    QStringList lines = MemoText(*comm.Memo1).split('\n');
    if (lines.back().isEmpty()) lines.removeLast();
    for (const QString& line : lines) comment.push_back(line.toStdString());
  };
  // The timestamp is taken at save time, and the list is refilled only when SaveRevision reports
  // success.
  if (shell::SaveRevision(form_, lines_, askComment, rtl::DateTimeToStr(rtl::Now()))) FillRevisionList();
}

void TRevControlDialog::LoadSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // After loading, the main form's controls are refreshed and the dialog closes with Accepted.
  shell::LoadRevision(form_, lines_, static_cast<size_t>(row));
  form_.UpdateControls();
  accept();
}

void TRevControlDialog::DeleteSelected() {
  const int row = SelectedRow();
  // Deletion needs a selected row and a Yes from the confirmation box; any other answer leaves
  // everything unchanged.
  if (row < 0 || form_.MsgBox(1615, 1003, 36) != IDYES) return;
  // A deletion the file did not take is taken back: the list shows what the file holds.
  const shell::TRevisionLines before = lines_;
  shell::DeleteRevision(lines_, static_cast<size_t>(row));
  if (!Store(form_.RevisionFileName, lines_)) lines_ = before;
  FillRevisionList();
}

void TRevControlDialog::ShowSelectedComment() {
  const int row = SelectedRow();
  // Stays empty when nothing is selected or the file has no comment for that row.
  const auto comment = row < 0 ? std::nullopt : shell::RevisionComment(lines_, static_cast<size_t>(row));
  if (!comment) return;
  TRevControlCommDialog show(this);
  show.Edit1->setText(FromBytes(comment->first));
  QStringList lines;
  for (const std::string& l : comment->second) lines << FromBytes(l);
  show.Memo1->setPlainText(lines.join('\n'));
  // Shown read-only, so OK and Cancel both just close the dialog.
  show.Edit1->setEnabled(false);
  show.Memo1->setEnabled(false);
  ::velix::ui::ExecModal(show);
}

void TRevControlDialog::PasswordButtonClick() {
  TRevControlSetPwdDialog pwd(this, form_);
  if (::velix::ui::ExecModal(pwd) != QDialog::Accepted) return;
  const shell::TRevisionLines before = lines_;
  shell::SetRevisionPassword(lines_, rtl::Utf8ToCp1252(pwd.Edit1->text().toStdString()));
  // A failed write restores the old lines. No refill is needed because the list does not show the
  // password.
  if (!Store(form_.RevisionFileName, lines_)) lines_ = before;
}

void TRevControlDialog::keyPressEvent(QKeyEvent* event) {
  // Delete removes the selected revision; without a selection, or for any other key, the dialog's
  // default key handling applies.
  if (event->key() == Qt::Key_Delete && SelectedRow() >= 0) {
    DeleteSelected();
    return;
  }
  QDialog::keyPressEvent(event);
}

void BindRevisionCommands(TMainWindow& window) {
  // The window is captured by reference, and each use builds a fresh dialog on the window's form.
  window.BindCommand("&Revisionskontrolle...", [&window] {
    TRevControlDialog dialog(&window, window.Form());
    ::velix::ui::ExecModal(dialog);
  });
}

}  // namespace velix::ui
