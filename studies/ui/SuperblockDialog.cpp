/*
 * Builds the "Superblock" dialog's controls and wires its three buttons, then reads the block's
 * file into the working copy. Every read goes through ValidateFile, which passes the edit's text
 * to the working copy and writes the resolved name back into the edit. The search, edit and export
 * buttons each read the named file again before they act. OK applies the working copy to the block
 * only if that read succeeds. FileDialogs and StartEditor, when set, replace the Qt open dialog
 * and the program's own start.
 */
#include "studies/ui/SuperblockDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "foundation/DataFileDialogs.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/ToolBar.h"
#include "model/ui/ExportParDialog.h"
#include "platform/UiServices.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"
#include "studies/SuperblockEdit.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

// Null until a caller sets it; Dialogs() then falls back to the Qt dialogs.
TDataFileDialogs* TSuperblockDialog::FileDialogs = nullptr;
std::function<bool(const std::string& fileName)> TSuperblockDialog::StartEditor;

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Draws the bitmap into an RGB32 image of its size; the inner scope ends the canvas's painter
// before the image is returned.
QImage ToImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  {
    TQtCanvas canvas(image);  // its painter ends with the scope
    canvas.Draw(0, 0, bitmap);
  }
  return image;
}

TDataFileDialogs& Dialogs() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static TQtDataFileDialogs qtDialogs;
  return TSuperblockDialog::FileDialogs ? *TSuperblockDialog::FileDialogs : qtDialogs;
}

// Both port lists share one layout and differ only in x (12 and 197); the buddy lets the label's
// mnemonic focus the list.
QListWidget* PortList(QWidget* parent, const QString& caption, int x) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(x, 84, 170, 14);
  auto* list = new QListWidget(parent);
  list->setGeometry(x, 100, 170, 130);
  label->setBuddy(list);
  return list;
}

}  // namespace

TSuperblockDialog::TSuperblockDialog(QWidget* owner, studies::TSuperblock& block)
    : TVeBlockDialog(owner, block), block_(block), work_(block) {
  setWindowTitle(QStringLiteral("Superblock"));
  auto* fileLabel = new QLabel(QStringLiteral("&Datei:"), this);
  fileLabel->setGeometry(48, 52, 58, 14);
  FilenameEdit = new QLineEdit(this);
  FilenameEdit->setGeometry(108, 48, 177, 21);
  fileLabel->setBuddy(FilenameEdit);
  SearchButton = new QPushButton(QStringLiteral("S&uchen..."), this);
  SearchButton->setGeometry(292, 47, 75, 23);
  InListbox = PortList(this, QString::fromUtf8("&Eingänge:"), 12);
  OutListbox = PortList(this, QString::fromUtf8("&Ausgänge:"), 197);
  EditButton = new QPushButton(QStringLiteral("&Bearbeiten"), this);
  EditButton->setGeometry(12, 240, 90, 23);
  ExportParButton = new QPushButton(QStringLiteral("&Parameter..."), this);
  ExportParButton->setGeometry(110, 240, 90, 23);
  SetClientSize(379, 306);
  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(ExportParButton, &QPushButton::clicked, this, [this] { ExportParButtonClick(); });

  ownName_ = block.FileName;
  FilenameEdit->setText(Text(block.FileName));
  // A name holding '*' is not read here, and a refused file fills no lists; the picture is shown
  // in both cases.
  if (block.FileName.find('*') == std::string::npos && ValidateFile(true, true)) FillPortLists();
  ShowPicture();
}

bool TSuperblockDialog::ValidateFile(bool keepValues, bool showMessages) {
  std::string name = FilenameEdit->text().toStdString();
  // The block's own name is read as it stands (another extension than ".SBL" included), as the
  // run reads it; only a name the user gives takes the usual extension.
  const bool own = name == ownName_;
  const bool accepted = work_.ValidateFile(block_, name, keepValues, showMessages, own);
  // A file that was read shows the name the search found, also when a connected pin refuses it.
  FilenameEdit->setText(Text(name));
  // Following the resolved name keeps a later read of the same edit text treated as the block's
  // own file.
  if (own) ownName_ = name;
  return accepted;
}

void TSuperblockDialog::FillPortLists() {
  InListbox->clear();
  OutListbox->clear();
  for (const std::string& line : work_.InputLines()) InListbox->addItem(Text(line));
  for (const std::string& line : work_.OutputLines()) OutListbox->addItem(Text(line));
  ShowPicture();
}

void TSuperblockDialog::ShowPicture() {
  TBitmap picture;
  // Falls back to the type's picture when the file gives no tool bitmap.
  if (block_.Owner()->LoadFileToolBitmap(FilenameEdit->text().toStdString(), picture)) {
    Image1->setPixmap(SilverTransparent(ToImage(picture)));
    return;
  }
  ShowToolBitmap(block_.TypeId);
}

void TSuperblockDialog::SearchButtonClick() {
  TMainForm& form = *block_.Owner();
  std::string name = "*.sbl";
  // Cancelling the open dialog leaves the edit and the working copy untouched; the filter's text
  // comes from message 1491.
  if (!Dialogs().ExecuteOpen(name, form.MessageText(1491) + " (*.sbl)|*.SBL|")) return;
  FilenameEdit->setText(Text(name));
  // Without export parameters there is nothing to carry over, so no question is asked and the
  // values are not kept.
  bool keep = false;
  if (work_.ExportPars.Count() > 0)
    keep = form.MessageBox("Exportparameter-Werte in neuen Superblock übernehmen?", "Bestätigen",
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
  // A refused file leaves no pins: both counts go to zero before the lists are refilled.
  if (!ValidateFile(keep, true)) work_.InputCount = work_.OutputCount = 0;
  FillPortLists();
}

void TSuperblockDialog::EditButtonClick() {
  if (!ValidateFile(true, true)) return;
  const std::string name = studies::SuperblockEditFileName(FilenameEdit->text().toStdString());
  // StartEditor, when set, takes the call; otherwise this program's own executable is started on
  // the edit's file name.
  const bool started = StartEditor ? StartEditor(name)
                                   : studies::StartSuperblockEditor(
                                         QCoreApplication::applicationFilePath().toStdString(), name);
  if (!started)
    block_.Owner()->MessageBox("Das Programm konnte nicht gestartet werden:\n" + name, "Fehler",
                               MB_ICONERROR);
}

void TSuperblockDialog::ExportParButtonClick() {
  // The result is ignored: the export parameters shown are whatever the working copy holds after
  // the attempt.
  ValidateFile(true, true);
  if (work_.ExportPars.Count() == 0) {
    block_.Owner()->MessageBox("Superblock enthält keine Export-Parameter!", "Hinweis", MB_ICONERROR);
    return;
  }
  TExportParDialog dialog(this, work_.ExportPars, block_.Owner());
  ::velix::ui::ExecModal(dialog);
}

void TSuperblockDialog::OKBtnClick() {
  // The base class's OK step runs first, before the file is read again.
  TVeBlockDialog::OKBtnClick();
  // A refused file leaves the block's interface as it was; the dialog closes either way.
  if (ValidateFile(true, true)) work_.ApplyTo(block_, FilenameEdit->text().toStdString());
}

}  // namespace velix::ui
