/*
 * Builds the parameter dialogs of the signal file output, the table-file output and the message
 * block. Each constructor lays out the controls, fills them from the block and calls NoteFilled
 * last. OK then copies the controls back, most of them through Untouched.Take, which writes a
 * field only when its listed controls changed since filling. The table-file dialog routes OK
 * through CheckedOk, so it closes only after its input count and file checks pass. SearchFileInto
 * picks a file name into an edit for the file dialogs.
 */
#include "blocks/display/ui/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/FileClaims.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "shell/MainForm.h"
#include "platform/rtl/FileExtension.h"

namespace velix::display::ui {

using velix::ui::TUpDown;

void SearchFileInto(QWidget* owner, QLineEdit* edit, const QString& filter) {
  // The program's own open dialog; an output file need not exist yet.
  velix::ui::TKXOpenDialog dialog(owner, 0);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.FileName = edit->text();
  dialog.Filter = filter;
  // The edit keeps its text when the dialog is cancelled.
  if (dialog.Execute()) edit->setText(dialog.FileName);
}

namespace {
// A filter entry made of a resource text and (*.*), with the pattern after the |.
QString AllFilesFilter() { return QString::fromStdString(LoadResString(1526)) + " (*.*)|*.*"; }

// A label whose access key moves the focus to field.
QLabel* Buddy(const char* text, QWidget* field, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  ::velix::ui::SetBuddy(l, field);
  return l;
}
}  // namespace

// ---- signal file output -------------------------------------------------------------------

TFileOutputDialog::TFileOutputDialog(QWidget* owner, TFileOutput& block) : TVeBlockDialog(owner, block), out_(block) {
  setWindowTitle("Datei (SIM-Format)");
  SetClientSize(380, 250);
  // The layout is fixed: the group sits at y 48 in a client area of 380 by 250.
  auto* group = new QGroupBox("Einstellungen", this);
  group->setGeometry(8, 48, 364, 160);
  auto* g = new QGridLayout(group);
  FilenameEdit = new QLineEdit(QString::fromStdString(block.FileName), group);
  Button1 = new QPushButton("S&uchen...", group);
  // The interval accepts 0 up to 1e20, zero allowed, and is shown with %g.
  OutputIntervalEdit = RealField(group, 0, 1e20L, true, "%g", block.OutputInterval);
  RB1 = new QRadioButton("&online während der Simulation", group);
  RB2 = new QRadioButton("o&ffline nach Simulationsende", group);
  (block.Offline == 1 ? RB2 : RB1)->setChecked(true);
  g->addWidget(Buddy("&Ausgabedatei:", FilenameEdit, group), 0, 0);
  g->addWidget(FilenameEdit, 0, 1);
  g->addWidget(Button1, 0, 2);
  g->addWidget(Buddy("Au&sgabeintervall:", OutputIntervalEdit, group), 1, 0);
  g->addWidget(OutputIntervalEdit, 1, 1);
  g->addWidget(new QLabel("Speichern der Daten", group), 2, 0, 1, 3);
  g->addWidget(RB1, 3, 0, 1, 3);
  g->addWidget(RB2, 4, 0, 1, 3);
  connect(Button1, &QPushButton::clicked, this, [this] { SearchFileInto(this, FilenameEdit, AllFilesFilter()); });
  // This is called after every control holds the block's values, so Untouched can later tell them
  // from the user's edits.
  NoteFilled();
}

void TFileOutputDialog::OKBtnClick() {
  // The base handling runs first, also during a run.
  TVeBlockDialog::OKBtnClick();
  // Returning here leaves the interval and storage mode as they were for the running simulation.
  if (out_.Owner()->Running) return;  // during a run only the name changes
  // A stored name without an extension (or with letters the edit cannot hold) stays as it came
  // until the user edits it.
  if (Untouched.Changed({FilenameEdit}))
    out_.FileName = TFileOutput::WithDefaultExtension(FilenameEdit->text().toStdString());
  // The interval is written on every OK, not through Untouched.
  out_.OutputInterval = OutputIntervalEdit->Value();
  // Only RB2 decides: checked gives Offline 1, otherwise 0.
  Untouched.Take(out_.Offline, RB2->isChecked() ? 1 : 0, {RB2});
}

// ---- table-file output --------------------------------------------------------------------

TTabFileOutputDialog::TTabFileOutputDialog(QWidget* owner, TTabFileOutput& block)
    : TVeBlockDialog(owner, block), out_(block) {
  setWindowTitle("Tabellen-Datei");
  SetClientSize(400, 330);
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(8, 48, 384, 240);

  auto* basic = new QWidget(tabs);
  auto* bl = new QGridLayout(basic);
  // The count is limited to 1 through 49, and the up-down control beside it repeats these limits.
  InputsEdit = IntegerField(basic, 1, 49, "%d", block.DataInputs());
  FilenameEdit = new QLineEdit(QString::fromStdString(block.FileName), basic);
  auto* search = new QPushButton("S&uchen...", basic);
  CBAppend = new QCheckBox("Da&ten an existierende Datei anhängen", basic);
  CBAppend->setChecked(block.AppendToFile);
  OutputIntervalEdit = RealField(basic, 0, 1e20L, true, "%g", block.OutputInterval);
  bl->addWidget(Buddy("&Dateneingänge:", InputsEdit, basic), 0, 0);
  bl->addWidget(InputsEdit, 0, 1);
  bl->addWidget(new TUpDown(InputsEdit, 1, 49, basic), 0, 2);
  bl->addWidget(Buddy("&Ausgabedatei:", FilenameEdit, basic), 1, 0);
  bl->addWidget(FilenameEdit, 1, 1);
  bl->addWidget(search, 1, 2);
  bl->addWidget(CBAppend, 2, 0, 1, 3);
  bl->addWidget(Buddy("Au&sgabeintervall:", OutputIntervalEdit, basic), 3, 0);
  bl->addWidget(OutputIntervalEdit, 3, 1);
  tabs->addTab(basic, "Grundeinstellungen");
  connect(search, &QPushButton::clicked, this, [this] { SearchFileInto(this, FilenameEdit, AllFilesFilter()); });

  auto* storage = new QWidget(tabs);
  auto* sl = new QGridLayout(storage);
  auto* columns = new QGroupBox("Spaltenformat", storage);
  auto* cl = new QGridLayout(columns);
  RBWriteNames = new QCheckBox("Blocknamen in Spalten&überschrift", columns);
  RBWriteNames->setChecked(block.WriteNames);
  cl->addWidget(RBWriteNames, 0, 0, 1, 3);
  // Builds one row of two exclusive buttons; second true checks the second, e.g.
  // SemicolonSeparator true checks Semikolon.
  auto pair = [&](int row, const char* label, QRadioButton*& a, const char* ta, QRadioButton*& b, const char* tb, bool second) {
    auto* box = new QWidget(columns);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    a = new QRadioButton(QString::fromUtf8(ta), box);
    b = new QRadioButton(QString::fromUtf8(tb), box);
    h->addWidget(a);
    h->addWidget(b);
    (second ? b : a)->setChecked(true);
    cl->addWidget(new QLabel(QString::fromUtf8(label), columns), row, 0);
    cl->addWidget(box, row, 1);
  };
  pair(1, "Spaltentrennzeichen:", RBSep1, "Ta&b", RBSep2, "Semi&kolon", block.SemicolonSeparator);
  pair(2, "Dezimalseparator erste Spalte:", RBFirstDec1, "&Punkt", RBFirstDec2, "K&omma", block.FirstColumnComma);
  pair(3, "Dezimalseparator restl. Spalten:", RBOtherDec1, "Pu&nkt", RBOtherDec2, "Ko&mma", block.OtherColumnsComma);
  sl->addWidget(columns, 0, 0);
  auto* time = new QGroupBox("Zeitausgabe", storage);
  auto* tl = new QVBoxLayout(time);
  // The index of each text is the TimeColumn value it stands for.
  const char* timeTexts[4] = {"o&hne", "Simulations&zeit", "Uhrze&it", "Datum/Uh&rzeit"};
  for (int k = 0; k < 4; ++k) {
    RBTime[k] = new QRadioButton(QString::fromUtf8(timeTexts[k]), time);
    tl->addWidget(RBTime[k]);
  }
  // A stored TimeColumn above 3 shows as simulation time (index 1); e.g. 7 checks the second
  // button.
  RBTime[block.TimeColumn <= 3 ? block.TimeColumn : 1]->setChecked(true);
  sl->addWidget(time, 0, 1);
  tabs->addTab(storage, "Speicherformat");

  auto* numbers = new QWidget(tabs);
  auto* nl = new QGridLayout(numbers);
  RBF1 = new QRadioButton("&automatisch", numbers);
  RBF2 = new QRadioButton("&Festkommaformat:", numbers);
  (block.AutoFormat ? RBF1 : RBF2)->setChecked(true);
  // The width runs from 1 and the decimals from 0, both up to 10.
  Nr1Edit = IntegerField(numbers, 1, 10, "%d", block.FixedWidth);
  Nr2Edit = IntegerField(numbers, 0, 10, "%d", block.FixedDecimals);
  nl->addWidget(RBF1, 0, 0, 1, 3);
  nl->addWidget(RBF2, 1, 0, 1, 3);
  nl->addWidget(Buddy("&Vorkommastellen:", Nr1Edit, numbers), 2, 0);
  nl->addWidget(Nr1Edit, 2, 1);
  Nr1UpDown = new TUpDown(Nr1Edit, 1, 10, numbers);
  nl->addWidget(Nr1UpDown, 2, 2);
  nl->addWidget(Buddy("&Nachkommastellen:", Nr2Edit, numbers), 3, 0);
  nl->addWidget(Nr2Edit, 3, 1);
  Nr2UpDown = new TUpDown(Nr2Edit, 0, 10, numbers);
  nl->addWidget(Nr2UpDown, 3, 2);
  tabs->addTab(numbers, "Zahlenformat");
  connect(RBF1, &QRadioButton::clicked, this, [this] { Change(); });
  connect(RBF2, &QRadioButton::clicked, this, [this] { Change(); });

  auto* trigger = new QWidget(tabs);
  auto* trl = new QVBoxLayout(trigger);
  trl->addWidget(new QLabel("Externe Triggerung (nur bei angeschlossenem Takteingang C):", trigger));
  RBTrig1 = new QRadioButton("&Statischer HIGH-Pegel", trigger);
  RBTrig2 = new QRadioButton("&Positive Flanke", trigger);
  (block.EdgeTrigger ? RBTrig2 : RBTrig1)->setChecked(true);
  trl->addWidget(RBTrig1);
  trl->addWidget(RBTrig2);
  trl->addStretch();
  tabs->addTab(trigger, "Triggerung");
  FitPageTitles(*tabs);

  // Run once here so the fixed-format fields start disabled when automatic format is stored.
  Change();
  // Replaces the plain OK handling: the dialog closes only when OKBtnClickChecked returns true.
  CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

void TTabFileOutputDialog::Change() {
  // The width and decimal fields and their up-down controls are usable only when fixed format is
  // chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{Nr1Edit, Nr2Edit, Nr1UpDown, Nr2UpDown}) w->setEnabled(RBF2->isChecked());
}

bool TTabFileOutputDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  // During a run the settings stay as they are and no check runs; returning true lets the dialog
  // close.
  if (out_.Owner()->Running) return true;
  // As the signal file output: the name is taken only when the user edited it.
  std::string name = FilenameEdit->text().toStdString();
  // A name without an extension gets .XLS, so run becomes run.XLS.
  if (!rtl::HasFileExtension(name)) name += ".XLS";
  Untouched.Take(out_.FileName, name, {FilenameEdit});
  // Each Take names the control whose edit decides, so an unchanged check box leaves AppendToFile
  // as stored.
  Untouched.Take(out_.AppendToFile, CBAppend->isChecked(), {CBAppend});
  // The interval is written on every OK, like the signal file's interval.
  out_.OutputInterval = OutputIntervalEdit->Value();
  Untouched.Take(out_.WriteNames, RBWriteNames->isChecked(), {RBWriteNames});
  Untouched.Take(out_.SemicolonSeparator, RBSep2->isChecked(), {RBSep2});
  Untouched.Take(out_.FirstColumnComma, RBFirstDec2->isChecked(), {RBFirstDec2});
  Untouched.Take(out_.OtherColumnsComma, RBOtherDec2->isChecked(), {RBOtherDec2});
  for (int k = 0; k < 4; ++k)
    if (RBTime[k]->isChecked()) Untouched.Take(out_.TimeColumn, k, {RBTime[0]});
  Untouched.Take(out_.AutoFormat, RBF1->isChecked(), {RBF1});
  // The fixed width and decimals are taken if their fields were edited, even when automatic format
  // is chosen.
  Untouched.Take(out_.FixedWidth, Nr1Edit->Value(), {Nr1Edit});
  Untouched.Take(out_.FixedDecimals, Nr2Edit->Value(), {Nr2Edit});
  Untouched.Take(out_.EdgeTrigger, RBTrig2->isChecked(), {RBTrig2});
  // The block reports a count below its wiring.
  if (!out_.SetDataInputCount(InputsEdit->Value())) return velix::ui::RefuseInput(InputsEdit, nullptr);
  // The check claims the file as a run does, and the claim ends with the check: the block's next
  // OK, another block's and other programs find the file free until a run claims it.
  TFileClaims& claims = out_.Owner()->FileClaims;
  // BeginRun and EndRun bracket CanSimulate so it sees the claims as during a run. No return lies
  // between them, so EndRun follows even when the file is not writable.
  claims.BeginRun();
  const bool writable = out_.CanSimulate();
  claims.EndRun();
  // The block reports why the file cannot be written.
  return writable || velix::ui::RefuseInput(FilenameEdit, nullptr);
}

// ---- message block ------------------------------------------------------------------------

TMessageDialog::TMessageDialog(QWidget* owner, TVeMessage& block) : TVeBlockDialog(owner, block), msg_(block) {
  setWindowTitle("Meldung /Alarm");
  SetClientSize(380, 400);
  auto* body = new QWidget(this);
  body->setGeometry(8, 48, 364, 310);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  // Holds the label texts of one side; the two sides use different access letters.
  struct Side {
    const char *Group, *Active, *Text, *Priority, *Play, *Wav, *Search;
  };
  // Builds one group and hands its controls back through the reference parameters. It wires both
  // check boxes to Change, and the search button to its own side's WAV edit.
  auto build = [&](const Side& s, QCheckBox*& active, QLineEdit*& text, QComboBox*& priority, QCheckBox*& play,
                   QLineEdit*& wav, QPushButton*& search) {
    auto* g = new QGroupBox(QString::fromUtf8(s.Group), body);
    auto* gl = new QGridLayout(g);
    active = new QCheckBox(QString::fromUtf8(s.Active), g);
    text = new QLineEdit(g);
    priority = new QComboBox(g);
    priority->addItems({"niedrig", "mittel", "hoch"});
    play = new QCheckBox(QString::fromUtf8(s.Play), g);
    wav = new QLineEdit(g);
    search = new QPushButton(QString::fromUtf8(s.Search), g);
    gl->addWidget(active, 0, 0, 1, 3);
    gl->addWidget(Buddy(s.Text, text, g), 1, 0);
    gl->addWidget(text, 1, 1, 1, 2);
    gl->addWidget(Buddy(s.Priority, priority, g), 2, 0);
    gl->addWidget(priority, 2, 1);
    gl->addWidget(play, 3, 0, 1, 3);
    gl->addWidget(Buddy(s.Wav, wav, g), 4, 0);
    gl->addWidget(wav, 4, 1);
    gl->addWidget(search, 4, 2);
    layout->addWidget(g);
    connect(active, &QCheckBox::clicked, this, [this] { Change(); });
    connect(play, &QCheckBox::clicked, this, [this] { Change(); });
    // wav is captured by value, so each search button fills the edit of its own group.
    connect(search, &QPushButton::clicked, this, [this, wav] {
      velix::ui::TKXOpenDialog dialog(this, 0);
      dialog.FileName = QStringLiteral("*.wav");
      dialog.Filter = QString::fromStdString(LoadResString(1574)) + " (*.wav)|*.WAV";
      // The chosen name replaces the edit's text only when Execute returns true.
      if (dialog.Execute()) wav->setText(dialog.FileName);
    });
  };
  build({"Meldung bei LOW --> HIGH", "&aktivieren", "&Meldungstext:", "&Priorität:", "a&bspielen", "&WAV-Datei:",
         "&Suchen..."},
        CBOn, OnMessageEdit, OnCombobox, CBOnPlay, OnWAVEdit, OnSearchButton);
  build({"Meldung bei HIGH --> LOW", "a&ktivieren", "&M&eldungstext:", "P&riorität:", "absp&ielen", "WA&V-Datei:",
         "S&uchen..."},
        CBOff, OffMessageEdit, OffCombobox, CBOffPlay, OffWAVEdit, OffSearchButton);
  // Comma expressions: each line sets both sides.
  CBOn->setChecked(block.OnActive), CBOff->setChecked(block.OffActive);
  OnMessageEdit->setText(QString::fromStdString(block.OnMessage));
  OffMessageEdit->setText(QString::fromStdString(block.OffMessage));
  velix::ui::LimitTyping(OnMessageEdit, 25);
  velix::ui::LimitTyping(OffMessageEdit, 25);
  // A stored priority above 2 shows as the first entry, niedrig; e.g. 5 selects index 0.
  OnCombobox->setCurrentIndex(block.OnPriority <= 2 ? block.OnPriority : 0);
  OffCombobox->setCurrentIndex(block.OffPriority <= 2 ? block.OffPriority : 0);
  CBOnPlay->setChecked(block.OnPlay), CBOffPlay->setChecked(block.OffPlay);
  OnWAVEdit->setText(QString::fromStdString(block.OnWavFile));
  OffWAVEdit->setText(QString::fromStdString(block.OffWavFile));
  // Run after the boxes are set, so the enabled states match the stored values.
  Change();
  NoteFilled();
}

void TMessageDialog::Change() {
  // Each side's message edit follows its aktivieren box, and its WAV edit and search button follow
  // its abspielen box.
  OnMessageEdit->setEnabled(CBOn->isChecked());
  OffMessageEdit->setEnabled(CBOff->isChecked());
  OnSearchButton->setEnabled(CBOnPlay->isChecked());
  OnWAVEdit->setEnabled(CBOnPlay->isChecked());
  OffSearchButton->setEnabled(CBOffPlay->isChecked());
  OffWAVEdit->setEnabled(CBOffPlay->isChecked());
}

void TMessageDialog::OKBtnClick() {
  TVeBlockDialog::OKBtnClick();
  Untouched.Take(msg_.OnActive, CBOn->isChecked(), {CBOn});
  Untouched.Take(msg_.OffActive, CBOff->isChecked(), {CBOff});
  // The message texts and WAV names are written on every OK, not through Untouched.
  msg_.OnMessage = OnMessageEdit->text().toStdString();
  msg_.OffMessage = OffMessageEdit->text().toStdString();
  // The index 0 to 2 is stored as the priority byte.
  Untouched.Take(msg_.OnPriority, static_cast<uint8_t>(OnCombobox->currentIndex()), {OnCombobox});
  Untouched.Take(msg_.OffPriority, static_cast<uint8_t>(OffCombobox->currentIndex()), {OffCombobox});
  Untouched.Take(msg_.OnPlay, CBOnPlay->isChecked(), {CBOnPlay});
  Untouched.Take(msg_.OffPlay, CBOffPlay->isChecked(), {CBOffPlay});
  msg_.OnWavFile = OnWAVEdit->text().toStdString();
  msg_.OffWavFile = OffWAVEdit->text().toStdString();
}

}  // namespace velix::display::ui
