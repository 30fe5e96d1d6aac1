/*
 * Shows and changes the library bound to a plug-in block. A name from the field or from the search
 * dialog goes through ApplyFileName, which binds the library at once, takes the plug-in's pin
 * counts when the connections fit them and refreshes the pin lists through ShowPorts. changed_ and
 * remembered_ let a cancel clear the stored name and apply the field's name afresh. The Dialog
 * button hands parameter editing to the block.
 */
#include "blocks/coupling/userdll/ui/UserDLLDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

#include "blocks/coupling/ui/ChooseFile.h"
#include "blocks/coupling/userdll/User1.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ToolBar.h"
#include "platform/rtl/Cp1252.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"
#include "platform/rtl/FileExtension.h"

namespace velix::ui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QImage ToImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  {
    // The canvas lives in its own scope, so it is gone before the image is returned.
    TQtCanvas canvas(image);
    canvas.Draw(0, 0, bitmap);
  }
  return image;
}

// ".DLL" appended to a name whose own part (after its folder) has no dot.
std::string WithExtension(std::string name) {
  // Motor becomes Motor.DLL; motor.so stays as it is.
  if (!rtl::HasFileExtension(name)) name += ".DLL";
  return name;
}

}  // namespace

std::function<bool(std::string&, const std::string&)>& TUserDLLDialog::OpenDialog() {
  static std::function<bool(std::string&, const std::string&)> dialog;
  return dialog;
}

TUserDLLDialog::TUserDLLDialog(QWidget* owner, coupling::TUser1& block)
    : TVeBlockDialog(owner, block), block_(block) {
  setWindowTitle(QStringLiteral("User-DLL-Block"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  GroupBox2 = new QGroupBox(QStringLiteral("User-DLL-Datei"), this);
  GroupBox2->setGeometry(12, 48, 355, 56);
  auto* label2 = new QLabel(QStringLiteral("&Dateiname:"), GroupBox2);
  label2->setGeometry(8, 24, 62, 14);
  FilenameEdit = new QLineEdit(GroupBox2);
  FilenameEdit->setGeometry(72, 20, 130, 21);
  label2->setBuddy(FilenameEdit);
  OpenButton = new QPushButton(QString::fromUtf8("&Öffnen"), GroupBox2);
  OpenButton->setGeometry(206, 19, 68, 23);
  SearchButton = new QPushButton(QStringLiteral("S&uchen..."), GroupBox2);
  SearchButton->setGeometry(278, 19, 70, 23);
  auto* label3 = new QLabel(QString::fromUtf8("Eingänge:"), this);
  label3->setGeometry(12, 112, 170, 14);
  InListbox = new QListWidget(this);
  InListbox->setGeometry(12, 128, 170, 120);
  auto* label4 = new QLabel(QString::fromUtf8("Ausgänge:"), this);
  label4->setGeometry(197, 112, 170, 14);
  OutListbox = new QListWidget(this);
  OutListbox->setGeometry(197, 128, 170, 120);
  DialogButton = new QPushButton(QStringLiteral("D&ialog..."), this);
  DialogButton->setGeometry(12, 256, 90, 23);
  SetClientSize(379, 322);
  connect(OpenButton, &QPushButton::clicked, this, [this] { ApplyFileName(); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(DialogButton, &QPushButton::clicked, this, [this] { DialogButtonClick(); });
  // remembered_ starts as the bound name, so applying an unchanged field does nothing.
  remembered_ = block_.DllFileName;
  FilenameEdit->setText(Text(block_.DllFileName));
  ShowPorts();
}

void TUserDLLDialog::ShowPorts() {
  InListbox->clear();
  OutListbox->clear();
  if (block_.Bound()) {
    const TPlugInParams& p = block_.Params;
    // The Dialog button needs parameters to edit or the plug-in's own dialog.
    DialogButton->setEnabled(p.FloatCount > 0 || p.IntCount > 0 || p.SwitchCount > 0 ||
                             block_.Exports().CallParameterDialogDLL != nullptr);
    auto line = [](int k, const char* name) {
      char number[12];  // room for any int, so no build warns of a cut
      // %2d pads a single digit, so input 3 reads " 3: " followed by its name converted from
      // CP1252.
      std::snprintf(number, sizeof number, "%2d", k);
      return Text(std::string(number) + ": " +
                  rtl::Cp1252ToUtf8(coupling::BoundedText(name, VELIX_NAME_SIZE)));
    };
    for (int k = 1; k <= block_.Port.InputCount && k <= VELIX_MAX_PINS; ++k)
      InListbox->addItem(line(k, block_.Port.InputName[k - 1]));
    for (int k = 1; k <= block_.Port.OutputCount && k <= VELIX_MAX_PINS; ++k)
      OutListbox->addItem(line(k, block_.Port.OutputName[k - 1]));
  } else {
    DialogButton->setEnabled(false);
  }
  TBitmap picture;
  // A tool bitmap for the file named in the field wins; otherwise the type's own bitmap is shown.
  if (block_.Owner()->LoadFileToolBitmap(FilenameEdit->text().toStdString(), picture))
    Image1->setPixmap(SilverTransparent(ToImage(picture)));
  else
    ShowToolBitmap(block_.TypeId);
}

void TUserDLLDialog::ApplyFileName() {
  remembered_ = block_.DllFileName;
  const std::string name = WithExtension(FilenameEdit->text().toStdString());
  if (name == remembered_) return;
  TMainForm& form = *block_.Owner();
  // The library cannot change during a run; the form beeps and the field keeps the new text.
  if (form.Running) {
    form.Beep();
    return;
  }
  block_.DllFileName = name;
  // With origin User, no question is asked about libraries outside the search folders.
  block_.BindPlugInExports(coupling::TBindOrigin::User);
  // changed_ tells CancelBtnClick that a library was applied.
  changed_ = true;
  auto drop = [this] {
    // A refused library leaves both the block and the dialog on kNoLibrary.
    block_.DllFileName = remembered_ = coupling::TUser1::kNoLibrary;
    FilenameEdit->setText(QString::fromLatin1(coupling::TUser1::kNoLibrary));
  };
  if (!block_.Bound())
    drop();
  else
    FilenameEdit->setText(Text(block_.DllFileName));
  // Bound or not, the pins follow the port record (0 and 0 after a refused library) as long as
  // the connections fit them.
  if (block_.CheckPlugInPorts()) {
    block_.TakePortCounts();
  } else {
    // When the connections do not fit, the library is released and the name is dropped; the pin
    // counts stay as they were.
    block_.ReleaseLibrary();
    drop();
  }
  ShowPorts();
}

void TUserDLLDialog::SearchButtonClick() {
  // The chooser starts on the pattern *.so, with a filter built from resource text 1503.
  std::string name = "*.so";
  const std::string filter = LoadResString(1503) + " (*.so)|*.so|";
  const bool chosen = OpenDialog() ? OpenDialog()(name, filter) : coupling::ui::ChooseFile(this, name, filter);
  if (!chosen) return;
  FilenameEdit->setText(Text(name));
  ApplyFileName();
  ShowPorts();
}

void TUserDLLDialog::DialogButtonClick() {
  const int inputs = block_.NumInputs, outputs = block_.NumOutputs;
  block_.EditPlugInParameters();
  // The lists are redrawn only when parameter editing changed the pin counts.
  if (block_.NumInputs != inputs || block_.NumOutputs != outputs) ShowPorts();
}

void TUserDLLDialog::CancelBtnClick() {
  if (!changed_) return;
  const std::string name = WithExtension(FilenameEdit->text().toStdString());
  // A library bound to a name other than the remembered one is released before the stored name is
  // cleared; ApplyFileName then binds the field's name afresh unless it equals kNoLibrary.
  if (name != remembered_ && block_.Bound()) block_.ReleaseLibrary();
  block_.DllFileName = coupling::TUser1::kNoLibrary;
  ApplyFileName();
}

void TUserDLLDialog::reject() {
  // Escape and the window's close both end in reject, so the cancel handling runs before the
  // dialog closes.
  CancelBtnClick();
  TVeBlockDialog::reject();
}

}  // namespace velix::ui
