/*
 * Builds the small fixed-size dialogs the picture and the designer show (an info memo, an about
 * box, a password prompt, a bitmap viewer and a text viewer), plus helpers that open a file in the
 * desktop's viewer and run the save dialog without its usual questions. Most dialogs share Centre
 * and OkButton: the size is fixed first, so children can be placed at absolute pixel positions.
 * The viewer helpers first check the MIME database for the file type. They then pass the absolute
 * path to OpenInViewer, and its failure callback shows the same error box as a missing type.
 */
#include "animation/ui/SmallDialogs.h"

#include "animation/PictureText.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velix::anx {

namespace {

// Fixes the dialog at width x height and moves its top-left corner so that the rectangle's centre
// lies on the primary screen's centre. For example, 460 x 288 on a 1920 x 1080 screen at (0,0)
// goes to (730, 396). Without a primary screen the size is still fixed, but the dialog is not
// moved.
void Centre(QDialog& d, int width, int height) {
  d.setFixedSize(width, height);
  if (QScreen* s = QGuiApplication::primaryScreen())
    d.move(s->geometry().center() - QPoint(width / 2, height / 2));
}

// The button's parent may differ from the dialog (the bitmap viewer puts it on its bottom panel),
// but a click always accepts `d`. The caller places the button.
QPushButton* OkButton(QDialog& d, QWidget* parent) {
  auto* ok = new QPushButton(QStringLiteral("OK"), parent);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  return ok;
}

// Every viewer failure goes through this box, titled "ANX", with OK and the error icon.
void ShowViewerError(const QString& errorText) {
  velix::ui::AppUiServices().MessageBox(errorText.toStdString(), "ANX", MB_OK | MB_ICONERROR);
}

// Starts the program the desktop has for files of `extension` with the name; the file itself
// need not exist (a missing file is the viewer's to tell). The box when no program is there for
// the type, or when it fails after it started.
bool OpenWithViewerFor(const QString& extension, const QString& fileName, const QString& errorText) {
  // The type is looked up by a made-up name, "x" plus the extension. Only the extension counts, so
  // the real file need not exist.
  if (QMimeDatabase().mimeTypesForFileName(QStringLiteral("x") + extension).isEmpty()) {
    ShowViewerError(errorText);
    return false;
  }
  // The callback ignores the text it is given and shows `errorText`, so a viewer that fails after
  // it started shows the same box as a missing one.
  velix::ui::OpenInViewer(QFileInfo(fileName).absoluteFilePath(), [errorText](const std::string&) { ShowViewerError(errorText); });
  // True means only that the viewer was asked to start, not that it opened the file.
  return true;
}

// The plug-in's icon: a tank with its level beside a pipe on a picture frame, 32 x 32.
QPixmap PlugInIcon() {
  // The icon starts transparent. The 31 x 31 outline with a 1-pixel pen covers all 32 x 32 pixels.
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setPen(QColor(0, 0, 128));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, 31, 31);
  p.setPen(Qt::black);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(6, 6, 12, 20);
  // The blue level fills the lower half of the tank's inside: x 7 to 17 and y 15 to 25, within the
  // outline at x 6 to 18 and y 6 to 26.
  p.fillRect(7, 15, 11, 11, QColor(0, 0, 255));
  // The pipe leaves the tank's right side at y 20 to 23, and the next fill turns it upward at x 26
  // to 27.
  p.fillRect(18, 20, 10, 4, QColor(128, 128, 128));
  p.fillRect(26, 8, 2, 12, QColor(128, 128, 128));
  return icon;
}

}  // namespace

TMemoDialog::TMemoDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  // Centre comes before the children are made, because their geometries below are absolute
  // positions in the fixed 460 x 288 client.
  Centre(*this, 460, 288);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(8, 12, 365, 269);
  OkButton(*this, this)->setGeometry(380, 12, 75, 25);
}

TANXInfoDialog::TANXInfoDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  // The size is fixed at 280 x 196; inside it, the icon, texts and button are placed by layouts
  // rather than by pixel positions.
  Centre(*this, 280, 196);
  auto* top = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("Icon"));
  icon->setPixmap(PlugInIcon());
  top->addWidget(icon, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout;
  top->addLayout(layout, 1);
  auto* name = new QLabel(QStringLiteral("<b>ANX Prozessvisualisierung</b>"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Version:"), this));
  // The version starts as the build's version text. The label is public, so an owner can replace
  // it.
  VersionLabel = new QLabel(QString::fromLatin1(kPlugInFileVersion), this);
  row->addWidget(VersionLabel);
  row->addStretch();
  layout->addWidget(name);
  layout->addLayout(row);
  layout->addWidget(new QLabel(QStringLiteral("Tessor Engineering\nProzessvisualisierung für RT-VELIX"), this));
  layout->addStretch();
  layout->addWidget(OkButton(*this, this), 0, Qt::AlignHCenter);
}

TANXPasswordDialog::TANXPasswordDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Passwortschutz"));
  Centre(*this, 219, 82);
  auto* label = new QLabel(QStringLiteral("&Passwort:"), this);
  label->setGeometry(8, 10, 60, 20);
  Edit1 = new QLineEdit(this);
  Edit1->setEchoMode(QLineEdit::Password);
  // Qt's stylesheet takes the mask character as a character code here.
  Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*" for every character
  Edit1->setGeometry(70, 8, 140, 22);
  // With the buddy, the "&P" mnemonic (Alt+P) moves the focus to the edit.
  label->setBuddy(Edit1);
  OkButton(*this, this)->setGeometry(30, 46, 75, 25);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel->setGeometry(115, 46, 75, 25);
  // OK accepts and Abbrechen rejects; the caller reads Edit1 once the dialog has run.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TBMPShowDialog::TBMPShowDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  Image1 = new QLabel(this);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BottomPanel = new QWidget(this);
  OKButton = OkButton(*this, BottomPanel);
  // The starting client is 313 wide and 173 + 41 = 214 high, the same outer size as before any
  // image.
  FitClient(313, 214 - kBottomPanelHeight);
}

void TBMPShowDialog::FitClient(int width, int imageHeight) {
  Centre(*this, width, imageHeight + kBottomPanelHeight);
  Image1->setGeometry(0, 0, width, imageHeight);
  BottomPanel->setGeometry(0, imageHeight, width, kBottomPanelHeight);
  // centred as the integer division gives it, also where the bitmap is narrower than the button
  OKButton->setGeometry((width - kButtonWidth) / 2, 8, kButtonWidth, 25);
}

void TBMPShowDialog::SetImage(const QImage& image) {
  Image1->setPixmap(QPixmap::fromImage(image));
  // Each new image resizes the dialog and centres it again on the screen.
  FitClient(image.width(), image.height());
}

TTXTShowDialog::TTXTShowDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  Centre(*this, 420, 321);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(8, 8, 405, 269);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A view of the file, which is never written back: Return is the dialog's OK there too.
  Memo1->installEventFilter(this);
  OkButton(*this, this)->setGeometry(172, 288, 75, 25);
}

bool TTXTShowDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is masked out, so the number pad's Enter counts as plain. Return with
    // Shift, Ctrl or Alt still reaches the memo.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      accept();
      return true;
    }
  }
  // Every other event, and every other watched object, goes on to the dialog's default handling.
  return QDialog::eventFilter(watched, event);
}

bool OpenWithRegisteredViewer(QWidget*, const QString& fileName) {
  // The program is the one registered for the extension from the name's first "." on (at most
  // 10 characters); the file itself need not exist for it to be started.
  const qsizetype dot = fileName.indexOf('.');
  // Example: "bericht.backup.txt" gives ".backup.tx", and "plan.v1/readme.txt" gives ".v1/readme",
  // which the "/" test rejects.
  const QString extension = dot < 0 ? QString() : fileName.mid(dot, 10);
  // An "extension" that runs into a folder names no file type.
  const bool registered = !extension.isEmpty() && !extension.contains('/') &&
                          !QMimeDatabase().mimeTypesForFileName(QStringLiteral("x") + extension).isEmpty();
  // The text is built before the check, so a missing type and a failing viewer show the same box.
  const QString error = QStringLiteral("Anzeigeprogramm Datei %1 nicht gefunden!").arg(fileName);
  if (!registered) {
    ShowViewerError(error);
    return false;
  }
  velix::ui::OpenInViewer(QFileInfo(fileName).absoluteFilePath(), [error](const std::string&) { ShowViewerError(error); });
  return true;
}

bool OpenHtmlFile(QWidget*, const QString& fileName) {
  // The ".htm" type picks the browser; the file's own extension is not consulted.
  return OpenWithViewerFor(QStringLiteral(".htm"), fileName, QStringLiteral("HTML-Browser nicht gefunden!"));
}

bool OpenChmFile(QWidget*, const QString& fileName, int) {
  return OpenWithViewerFor(QStringLiteral(".chm"), fileName,
                           QString::fromUtf8("Anzeigeprogramm für CHM-Dateien nicht gefunden!"));
}

void PreparePlainSave(ui::TKXSaveDialog& dialog, const std::string& fileName, const std::string& filter) {
  // Replacing an existing file asks nothing, and a name typed without an extension keeps it that
  // way. The given name and filter are only the dialog's starting values.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.AddFilterExtension = false;
  dialog.FileName = QString::fromStdString(fileName);
  dialog.Filter = QString::fromStdString(filter);
}

bool ExecutePlainSave(QWidget* owner, std::string& fileName, const std::string& filter) {
  // Without a display, false comes back before any dialog is built, and `fileName` stays as it
  // was.
  if (!ui::TQtUiServices::HasDisplay()) return false;
  ui::TKXSaveDialog dialog(owner);
  PreparePlainSave(dialog, fileName, filter);
  if (!dialog.Execute()) return false;
  // The name is written back only after OK.
  fileName = dialog.FileName.toStdString();
  return true;
}

}  // namespace velix::anx
