/*
 * Builds the parameter dialogs of the table-file input block and of the two state-file blocks, and
 * sends all of their open and save choosers through one replaceable TDataFileDialogs. The table
 * dialog fills its controls from the block and lists the chosen file's lines in a read-only view.
 * On Apply it copies separator, name, first line and time column back, then has the block read the
 * table. The state dialogs share a base that builds the file-name row and picks the save or open
 * chooser from a flag fixed at construction. Each subclass adds its own controls, then calls
 * FinishLayout and NoteFilled.
 */
#include "blocks/static_logic/ui/FileBlockDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/DataSupport.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/ui/DialogRows.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"

namespace velix::ui {

namespace {

// While non-null, this replaces the Qt dialogs for every chooser in this file; null selects the
// built-in Qt ones.
TDataFileDialogs* scriptedDialogs = nullptr;

// A file-name row: label, edit and chooser button.
QHBoxLayout* FileRow(QWidget* parent, const QString& label, const QString& button, QLineEdit*& edit,
                     QPushButton*& chooser) {
  // The widgets are parented to the given parent, and edit and chooser are written through the
  // references so that the caller's member pointers are set.
  auto* row = new QHBoxLayout;
  auto* l = new QLabel(label, parent);
  edit = new QLineEdit(parent);
  edit->setMinimumWidth(260);
  // The buddy lets the label's "&" mnemonic move focus to the edit.
  l->setBuddy(edit);
  chooser = new QPushButton(button, parent);
  row->addWidget(l);
  // Stretch factor 1 gives all extra row width to the edit.
  row->addWidget(edit, 1);
  row->addWidget(chooser);
  return row;
}

}  // namespace

// The Qt instance is a function-local static, built on the first call and kept for the rest of the
// program.
TDataFileDialogs& DataBlockFileDialogs() {
  static TQtDataFileDialogs qtDialogs;
  return scriptedDialogs ? *scriptedDialogs : qtDialogs;
}

// The pointer is not owned, so the caller keeps the object alive while it is set; passing nullptr
// returns to the Qt dialogs.
void SetDataBlockFileDialogs(TDataFileDialogs* dialogs) { scriptedDialogs = dialogs; }

// ---- table-file input --------------------------------------------------------------------------

TTabFileInputDialog::TTabFileInputDialog(QWidget* owner, blocks::TTabFileInput& block)
    : TParamDialog(owner, block, QStringLiteral("Tabellen-Eingabedatei")), block_(block) {
  auto* group = new QGroupBox(QStringLiteral("Eingabedatei"), this);
  auto* layout = new QVBoxLayout(group);
  layout->addLayout(FileRow(group, QStringLiteral("&Dateiname:"), QStringLiteral("S&uchen..."), FilenameEdit, Button1));
  auto* sep = new QHBoxLayout;
  sep->addWidget(new QLabel(QStringLiteral("Spalten-Trennzeichen:"), group));
  sep->addWidget(RB1 = new QRadioButton(QStringLiteral("&Tabulator"), group));
  sep->addWidget(RB2 = new QRadioButton(QStringLiteral("&Semikolon"), group));
  sep->addWidget(RB3 = new QRadioButton(QStringLiteral("S&onstiges:"), group));
  SepEdit = new QLineEdit(group);
  // Only one character can be typed; Apply uses only the first byte of its Cp1252 form anyway.
  SepEdit->setMaxLength(1);
  SepEdit->setMaximumWidth(30);
  sep->addWidget(SepEdit);
  sep->addStretch();
  layout->addLayout(sep);
  auto* counters = new QFormLayout;
  // The field bounds 1..32000 match the range given to the spin row, so typed and spun values
  // share limits.
  FirstLineEdit = IntegerField(1, 32000);
  Row(counters, QString::fromUtf8("Erste gültige &Zeile:"), SpinRow(group, FirstLineEdit, UpDown1, 1, 32000));
  AbsEdit = IntegerField(1, 50);
  Row(counters, QStringLiteral("Spalte mit Zeit&werten:"), SpinRow(group, AbsEdit, UpDown2, 1, 50));
  layout->addLayout(counters);
  auto* memoLabel = new QLabel(QStringLiteral("Eingelesene Daten:"), group);
  layout->addWidget(memoLabel);
  Memo1 = new QPlainTextEdit(group);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  Memo1->setFont(courier);
  Memo1->setMinimumSize(420, 180);
  layout->addWidget(Memo1, 1);
  BodyLayout->addWidget(group, 1);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // QRadioButton::toggled fires both for the button switched off and for the one switched on, so
  // RBClick can run twice per change; it only sets enablement, so repeats are harmless.
  for (QRadioButton* b : {RB1, RB2, RB3}) connect(b, &QRadioButton::toggled, this, [this] { RBClick(); });
  FinishLayout();

  (block.SepMode == blocks::TTabFileInput::kSemicolon ? RB2
   : block.SepMode == blocks::TTabFileInput::kOwnChar ? RB3
                                                      : RB1)
      ->setChecked(true);
  // SepChar is a single Cp1252 byte, so it is converted to UTF-8 before being shown.
  SepEdit->setText(QString::fromStdString(rtl::Cp1252ToUtf8(std::string(1, block.SepChar))));
  FilenameEdit->setText(QString::fromStdString(block.FileName));
  UpDown1->SetPosition(block.FirstLine);
  UpDown2->SetPosition(block.TimeColumn);
  // The stored file is read at once, so the view shows its lines as soon as the dialog opens.
  ShowFileLines();
  // Brings the separator edit's enabled state in line with the radio button just checked.
  RBClick();
  // Called last, once every control holds the block's values.
  NoteFilled();
}

// Only "Sonstiges" makes the separator editable; Apply still reads the edit's text whatever mode
// is chosen.
void TTabFileInputDialog::RBClick() { SepEdit->setEnabled(RB3->isChecked()); }

// The view is cleared first, so an unresolved name or a failed load leaves it empty.
void TTabFileInputDialog::ShowFileLines() {
  Memo1->clear();
  // Resolves the edit's text rather than the stored name, so the view follows a name that has not
  // been applied yet.
  const std::string path = blocks::ResolveDataFile(block_, FilenameEdit->text().toStdString());
  if (path.empty()) return;
  // No return lies between here and the restore, so the wait cursor is always taken down.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  blocks::TTableText table;
  QString text;
  // A file with the lines "a;b" and "1;2" is shown as "Z1: a;b" and "Z2: 1;2", one per line.
  if (blocks::LoadTableText(path, table))
    for (size_t i = 0; i < table.Lines.size(); ++i)
      text += QStringLiteral("Z%1: ").arg(i + 1) + QString::fromUtf8(table.Lines[i].data(), static_cast<qsizetype>(table.Lines[i].size())) + QLatin1Char('\n');
  Memo1->setPlainText(text);
  QApplication::restoreOverrideCursor();
}

void TTabFileInputDialog::Button1Click() {
  std::string name = FilenameEdit->text().toStdString();
  // The current text seeds the chooser; on cancel the edit and the view stay as they were. The
  // filter is a description from resource 1621 and a pattern, separated by "|".
  if (!DataBlockFileDialogs().ExecuteOpen(name, LoadResString(1621) + " (*.txt)|*.TXT")) return;
  FilenameEdit->setText(QString::fromStdString(name));
  ShowFileLines();
}

// The order matters: every field is stored before ReadTable, so the read uses the new separator,
// first line and time column.
void TTabFileInputDialog::Apply() {
  // The chosen mode goes through Untouched.Take together with RB1.
  Untouched.Take(block_.SepMode,
                 RB2->isChecked()   ? blocks::TTabFileInput::kSemicolon
                 : RB3->isChecked() ? blocks::TTabFileInput::kOwnChar
                                    : blocks::TTabFileInput::kTab,
                 {RB1});
  // An empty field keeps the separator there was.
  const std::string sep = rtl::Utf8ToCp1252(SepEdit->text().toStdString());
  // For example, "," stores ','; an empty edit leaves SepChar as it was.
  if (!sep.empty()) block_.SepChar = sep[0];
  // The file name is taken outright, not through Untouched.
  block_.FileName = FilenameEdit->text().toStdString();
  Untouched.Take(block_.FirstLine, UpDown1->Position(), {UpDown1->Associate()});
  Untouched.Take(block_.TimeColumn, UpDown2->Position(), {UpDown2->Associate()});
  // A file that cannot be opened now gets the same box as one that cannot be read; the
  // parameters stay in the block.
  if (blocks::ResolveDataFile(block_, block_.FileName).empty()) {
    block_.ReportUnreadable(block_.FileName);
    return;
  }
  // Reached only when the name resolves to a file path.
  block_.ReadTable();
}

// ---- state files -------------------------------------------------------------------------------

TStateFileDialog::TStateFileDialog(QWidget* owner, model::TBlock& block, const QString& caption, bool save)
    : TParamDialog(owner, block, caption), save_(save) {
  // The row goes straight into BodyLayout; subclasses call FinishLayout after adding their own
  // controls.
  BodyLayout->addLayout(FileRow(this, QStringLiteral("&Dateiname:"), QStringLiteral("..."), FilenameEdit, Button1));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  NoteFilled();
}

void TStateFileDialog::Button1Click() {
  // The chooser always starts from "*.bsf", not from the edit's text.
  std::string name = "*.bsf";
  const std::string filter = LoadResString(1620) + " (*.bsf)|*.bsf|";
  TDataFileDialogs& dialogs = DataBlockFileDialogs();
  // save_ picks the save or the open chooser; the edit changes only when the user accepts.
  if (save_ ? dialogs.ExecuteSave(name, filter) : dialogs.ExecuteOpen(name, filter))
    FilenameEdit->setText(QString::fromStdString(name));
}

TState2FileDialog::TState2FileDialog(QWidget* owner, blocks::TState2File& block)
    : TStateFileDialog(owner, block, QStringLiteral("Zustands-Ausgabedatei"), true), block_(block) {
  // The check box is added before FinishLayout so that it sits below the file row.
  BodyLayout->addWidget(CheckBox1 = new QCheckBox(QString::fromUtf8("&Ausgangsgrößen speichern"), this));
  FinishLayout();
  FilenameEdit->setText(QString::fromStdString(block.FileName));
  CheckBox1->setChecked(block.SaveOutputs);
  NoteFilled();
}

void TState2FileDialog::Apply() {
  block_.FileName = FilenameEdit->text().toStdString();
  // The name is always taken, while SaveOutputs goes through Untouched with its check box.
  Untouched.Take(block_.SaveOutputs, CheckBox1->isChecked(), {CheckBox1});
}

TFile2StateDialog::TFile2StateDialog(QWidget* owner, blocks::TFile2State& block)
    : TStateFileDialog(owner, block, QStringLiteral("Zustands-Eingabedatei"), false), block_(block) {
  FinishLayout();
  FilenameEdit->setText(QString::fromStdString(block.FileName));
  NoteFilled();
}

// The input block keeps only a file name, so nothing else is copied.
void TFile2StateDialog::Apply() { block_.FileName = FilenameEdit->text().toStdString(); }

}  // namespace velix::ui
