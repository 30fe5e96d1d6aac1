// "Dokumentdatei generieren".
#include "shell/ui/DocumentDialog.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/DocumentExport.h"
#include "shell/MainForm.h"
#include "studies/Superblock.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

// Message numbers, resolved through form_.Numbered: 1244 is the text shown when the viewer program
// cannot be started, and 1002 is the caption of both error boxes in Button1Click.
constexpr int kTextStartFailed = 1244;
constexpr int kCaptionError = 1002;

}  // namespace

// Reads form.DocOptions into the widgets, then wires them up. The dialog never writes the options
// back on its own; that happens only in GetSettings, which both closing buttons call and Cancel
// does not.
TCreateDocDlg::TCreateDocDlg(TMainForm& form, TUiServices& ui, QWidget* parent)
    : QDialog(parent), form_(form), ui_(ui) {
  setWindowTitle("Dokumentdatei generieren");
  const TDocOptions& d = form.DocOptions;
  // The font dialog starts on its own font; an empty name keeps it, a size 0 keeps its size.
  Font = QFont(shell::kDefaultDocFontName, shell::kDefaultDocFontSize);
  if (!d.FontName.empty()) Font.setFamily(QString::fromStdString(d.FontName));
  if (d.FontSize > 0) Font.setPointSize(d.FontSize);
  Font.setBold(d.FontBold);
  Font.setItalic(d.FontItalic);

  auto* tabs = new QTabWidget(this);
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  tabs->addTab(page1, "Dokumentdatei");
  tabs->addTab(page2, "Optionen");
  RB3 = new QRadioButton("&VELIX-RTF-Viewer");
  RB4 = new QRadioButton("&andere Anwendung (z. B. WinWORD):");
  RB5 = new QRadioButton("&nicht laden");
  (d.ViewerMode == 0 ? RB3 : d.ViewerMode == 1 ? RB4 : RB5)->setChecked(true);
  AppEdit = new QLineEdit(QString::fromStdString(d.ViewerProgram));
  SearchButton = new QPushButton("S&uchen...");
  auto* load = new QGroupBox("Generierte Datei automatisch laden in");
  auto* ll = new QVBoxLayout(load);
  ll->addWidget(RB3);
  ll->addWidget(RB4);
  auto* app = new QHBoxLayout;
  app->addWidget(AppEdit);
  app->addWidget(SearchButton);
  ll->addLayout(app);
  ll->addWidget(RB5);
  // The proposed output name is the system file's name with its extension replaced by ".RTF", so
  // each diagram gets its own document next to it.
  RTFEdit = new QLineEdit(QString::fromStdString(studies::ChangeFileExt(form.SystemFileName, ".RTF")));
  Button4 = new QPushButton(QString::fromUtf8("&Ändern..."));
  CBRTFExt = new QCheckBox("&Erweiterten RTF-Standard generieren");
  CBRTFExt->setChecked(d.ExtendedRtf);
  auto* file = new QGroupBox("Generierte Dokumentdatei");
  auto* fl = new QVBoxLayout(file);
  auto* name = new QHBoxLayout;
  name->addWidget(RTFEdit);
  name->addWidget(Button4);
  fl->addLayout(name);
  fl->addWidget(CBRTFExt);
  auto* p1 = new QVBoxLayout(page1);
  p1->addWidget(load);
  p1->addWidget(file);

  CBOutputs = new QCheckBox("Sen&ken");
  CBConn = new QCheckBox("&Verbindungen");
  CBSimPar = new QCheckBox("&Simulationsparameter");
  CBLevel = new QCheckBox("&Digitalpegel");
  CBFileRef = new QCheckBox(QString::fromUtf8("D&ateiverknüpfungen"));
  CBOptPar = new QCheckBox("&Optimierungsparameter");
  CBOutputs->setChecked(d.WriteSinks);
  CBConn->setChecked(d.WriteConnections);
  CBSimPar->setChecked(d.WriteSimParameters);
  CBLevel->setChecked(d.WriteLogicLevels);
  CBFileRef->setChecked(d.WriteFileLinks);
  CBOptPar->setChecked(d.WriteOptimisation);
  auto* sizes = new QGroupBox(QString::fromUtf8("Zu speichernde Größen"));
  auto* sl = new QVBoxLayout(sizes);
  for (QCheckBox* c : {CBOutputs, CBConn, CBSimPar, CBLevel, CBFileRef, CBOptPar}) sl->addWidget(c);
  RB1 = new QRadioButton("DIN A4 &Querformat");
  RB2 = new QRadioButton("DIN A4 &Hochformat");
  (d.Portrait ? RB2 : RB1)->setChecked(true);
  auto* paper = new QGroupBox(QString::fromUtf8("Tabellen-Spaltenbreite optimieren für"));
  auto* pl = new QVBoxLayout(paper);
  pl->addWidget(RB1);
  pl->addWidget(RB2);
  FontButton = new QPushButton(QString::fromUtf8("&Standardschrift wählen..."));
  auto* p2 = new QVBoxLayout(page2);
  p2->addWidget(sizes);
  p2->addWidget(paper);
  p2->addWidget(FontButton);

  auto* generate = new QPushButton("&Generieren");
  generate->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen");
  auto* close = new QPushButton(QString::fromUtf8("Sch&ließen"));
  auto* help = new QPushButton("&Hilfe");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {generate, cancel, close, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);

  // The default font chooser alters the font only when the dialog is confirmed; a cancelled dialog
  // leaves Font as it was and returns false, and the FontButton handler ignores that result.
  ChooseFont = [this](QFont& font) {
    bool ok = false;
    const QFont chosen = ::velix::ui::ChooseFont(&ok, font, this);
    if (ok) font = chosen;
    return ok;
  };
  connect(generate, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(close, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("Dokumentdatei"); });
  // Only clicks run ChangeViewer, so the RTF-extension box is adjusted when the user changes the
  // viewer, not when the dialog opens.
  for (QRadioButton* r : {RB3, RB4, RB5})
    connect(r, &QRadioButton::clicked, this, [this] { ChangeViewer(); });
  connect(FontButton, &QPushButton::clicked, this, [this] { ChooseFont(Font); });
  connect(SearchButton, &QPushButton::clicked, this, [this] {
    // The program's open dialog without its information panel. Programs here carry no ".exe":
    // every file may be chosen.
    TKXOpenDialog dlg(this, 0);
    dlg.Panel()->hide();
    dlg.FileName = "*";
    dlg.Filter = "Alle Dateien (*)|*";
    if (dlg.Execute()) AppEdit->setText(dlg.FileName);
  });
  connect(Button4, &QPushButton::clicked, this, [this] {
    TKXSaveDialog dlg(this);
    dlg.FileName = RTFEdit->text();
    dlg.Filter = "RTF-Dateien (*.rtf)|*.RTF";
    if (dlg.Execute()) RTFEdit->setText(dlg.FileName);
  });
  // Sets the initial enabled state of the program field and its search button from the radio
  // button checked above.
  Change();
}

void TCreateDocDlg::Change() {
  // The program path and its search button are usable only for "andere Anwendung"; the path is
  // kept even when disabled.
  AppEdit->setEnabled(RB4->isChecked());
  SearchButton->setEnabled(RB4->isChecked());
}

void TCreateDocDlg::ChangeViewer() {
  // The built-in viewer gets the plain RTF standard. Another program whose path contains the name
  // checked here (case-sensitive) gets the extended one. Any other program leaves the box as the
  // user set it.
  if (RB3->isChecked()) CBRTFExt->setChecked(false);
  else if (RB4->isChecked() && AppEdit->text().contains("WINWORD")) CBRTFExt->setChecked(true);
  Change();
}

void TCreateDocDlg::GetSettings() {
  TDocOptions& d = form_.DocOptions;
  d.Portrait = RB1->isChecked() ? 0 : 1;
  d.ViewerMode = RB3->isChecked() ? 0 : RB4->isChecked() ? 1 : 2;
  d.WriteSinks = CBOutputs->isChecked();
  d.WriteConnections = CBConn->isChecked();
  d.WriteSimParameters = CBSimPar->isChecked();
  d.WriteLogicLevels = CBLevel->isChecked();
  d.WriteFileLinks = CBFileRef->isChecked();
  d.WriteOptimisation = CBOptPar->isChecked();
  d.FontName = Font.family().toStdString();
  // QFont::pointSize returns -1 for a font sized in pixels. In that case the default size is
  // stored, so the options never hold a size of 0 or less.
  d.FontSize = Font.pointSize() > 0 ? Font.pointSize() : shell::kDefaultDocFontSize;
  d.FontBold = Font.bold();
  d.FontItalic = Font.italic();
  d.ViewerProgram = AppEdit->text().toStdString();
  d.ExtendedRtf = CBRTFExt->isChecked();
}

bool TCreateDocDlg::Button1Click() {
  // Settings are stored before generating, so they are kept even when generation or the viewer
  // start fails.
  GetSettings();
  const QString file = RTFEdit->text();
  std::string error;
  // On failure GenerateDocFile fills `error` with the message shown. The dialog then stays open
  // and returns false, so the user can change the file name.
  if (!shell::GenerateDocFile(form_, file.toStdString(), error)) {
    ShowBox(ui_, error, form_.Numbered(kCaptionError), MB_ICONERROR);
    return false;
  }
  switch (form_.DocOptions.ViewerMode) {
    case 0:
      // Without a ShowViewer callback the file is generated but nothing is shown, and the dialog
      // still closes.
      if (ShowViewer) ShowViewer(file);
      break;
    case 1:
      // The program gets the file name as its one argument: no shell, no quoting.
      if (!QProcess::startDetached(AppEdit->text(), {file})) {
        // The file was already written; only the dialog stays open, so another program can be
        // entered.
        ShowBox(ui_, form_.Numbered(kTextStartFailed), form_.Numbered(kCaptionError), MB_ICONEXCLAMATION);
        return false;
      }
      break;
    default: break;
  }
  accept();
  return true;
}

void TCreateDocDlg::Button5Click() {
  // Unlike Button1Click, this stores the settings without writing any file.
  GetSettings();
  accept();
}

}  // namespace velix::ui
