/*
 * Builds the Qt dialogs of the fuzzy controller and of its online coupling, along with the
 * debugger's output chooser and rule listing. The two parameter dialogs share one layout: a file
 * group and two name lists. Each dialog's Apply hands the edited name to the block, which may
 * rewrite it and reports failures itself, and the lists are refilled only after an apply that
 * held. Confirm runs the base OK step and then Apply; the dialog stays open when the name does not
 * hold, and only otherwise does the block take the dialog's values.
 */
#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <optional>

#include "blocks/coupling/fuzzy/FuzzyPlotPaint.h"
#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::fuzzy::ui {

namespace {

// The room a window manager's title bar takes for its icon or one of its buttons, with their
// spacing (16 to 22 pixels in the common themes).
constexpr int kTitleBarItem = 24;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Buddy(const char* text, QWidget* field, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  ::velix::ui::SetBuddy(l, field);
  return l;
}

// The widgets that BuildFileGroups creates are handed back so that each dialog can store them in
// its own members.
struct TFileGroups {
  QLineEdit* Edit;
  QPushButton* Search;
  QListWidget* In;
  QListWidget* Out;
};

// The groups "Systemdatei" (file edit and search button) and "Eingelesene Daten" (the input
// and output variable lists) both fuzzy dialogs share.
TFileGroups BuildFileGroups(QWidget* dialog, const std::string& fileName, const char* searchCaption) {
  auto* file = new QGroupBox("Systemdatei", dialog);
  // The groups are placed in the dialog by fixed geometry, while a grid layout arranges the
  // widgets inside each group.
  file->setGeometry(8, 48, 384, 60);
  auto* fl = new QGridLayout(file);
  TFileGroups g{};
  g.Edit = new QLineEdit(Q(fileName), file);
  g.Search = new QPushButton(searchCaption, file);
  fl->addWidget(Buddy("&FUZ-Datei:", g.Edit, file), 0, 0);
  fl->addWidget(g.Edit, 0, 1);
  fl->addWidget(g.Search, 0, 2);
  auto* data = new QGroupBox("Eingelesene Daten", dialog);
  data->setGeometry(8, 112, 384, 150);
  auto* dl = new QGridLayout(data);
  g.In = new QListWidget(data);
  g.Out = new QListWidget(data);
  dl->addWidget(new QLabel("Eingangsvariable(n)", data), 0, 0);
  dl->addWidget(new QLabel("Ausgangsvariable(n)", data), 0, 1);
  dl->addWidget(g.In, 1, 0);
  dl->addWidget(g.Out, 1, 1);
  return g;
}

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  // The list is cleared first, so filling it again after another file is chosen replaces the old
  // names instead of appending to them.
  list->clear();
  for (const std::string& line : lines) list->addItem(Q(line));
}

// The open dialog on *.FUZ files; the chosen name, or nothing.
std::optional<QString> ChooseFuzzyFile(QWidget* owner) {
  velix::ui::TKXOpenDialog dialog(owner, 0);
  dialog.FileName = "*.FUZ";
  // The filter pairs a resource caption with the *.fuz pattern. A cancelled dialog yields nothing,
  // and callers then leave the edit unchanged.
  dialog.Filter = Q(LoadResString(1504)) + " (*.fuz)|*.FUZ";
  if (!dialog.Execute()) return std::nullopt;
  return dialog.FileName;
}

}  // namespace

TFCDialog::TFCDialog(QWidget* owner, TFC& block) : TVeBlockDialog(owner, block), fc_(block) {
  setWindowTitle("Fuzzy Controller");
  SetClientSize(400, 330);
  const TFileGroups g = BuildFileGroups(this, block.FuzzyFileName, "&Suchen...");
  FilenameEdit = g.Edit;
  Button1 = g.Search;
  InLB = g.In;
  OutLB = g.Out;
  Button2 = new QPushButton("&Bearbeiten...", this);
  Button2->setGeometry(8, 268, 110, 25);
  CheckBox1 = new QCheckBox("F&uzzy Debugger aktiv", this);
  CheckBox1->setGeometry(130, 268, 250, 25);
  CheckBox1->setChecked(block.DebuggerActive == 1);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  display::ui::CheckedOk(*this, [this] { return Confirm(); });
  // A name that still holds the wildcard, such as the default "*.FUZ", names no file yet and is
  // not read. Otherwise the lists are filled only when the file could be applied.
  if (block.FuzzyFileName.find('*') == std::string::npos && Apply()) FillLists();
  // This comes last, after every widget holds its starting value.
  NoteFilled();
}

bool TFCDialog::Apply() {
  std::string edit = FilenameEdit->text().toStdString();
  // ApplyFuzzyFileName takes the text by reference and may change it. The edit is set back from it
  // whether or not the apply held.
  const bool ok = fc_.ApplyFuzzyFileName(edit);
  FilenameEdit->setText(Q(edit));
  return ok;
}

void TFCDialog::FillLists() {
  Fill(InLB, fc_.VariableListLines(true));
  Fill(OutLB, fc_.VariableListLines(false));
}

void TFCDialog::Button1Click() {
  const auto chosen = ChooseFuzzyFile(this);
  if (!chosen) return;
  FilenameEdit->setText(*chosen);
  if (Apply()) FillLists();
  // The block is told of the new choice even when the apply failed.
  fc_.NewFileChosen();
}

void TFCDialog::Button2Click() {
  std::string edit = FilenameEdit->text().toStdString();
  // The design program is given the edited name, which the block may change in place, and the edit
  // then shows the result.
  fc_.EditInDesignProgram(edit);
  FilenameEdit->setText(Q(edit));
}

bool TFCDialog::Confirm() {
  // The base OK step runs before the name check, so it runs even when the dialog then stays open.
  TVeBlockDialog::OKBtnClick();
  if (!Apply()) return velix::ui::RefuseInput(FilenameEdit, nullptr);  // the block has shown why
  // A stored debugger byte the box cannot show (other than 0 and 1) stays until the box is changed.
  std::optional<bool> debugger;
  // Only a box the user changed passes a value. Otherwise nothing is passed and the block keeps
  // its stored byte.
  if (Untouched.Changed({CheckBox1})) debugger = CheckBox1->isChecked();
  fc_.ConfirmFuzzyDialog(debugger);
  return true;
}

TFCOnlineDialog::TFCOnlineDialog(QWidget* owner, TFCOnline& block) : TVeBlockDialog(owner, block), block_(block) {
  setWindowTitle("Online-Fuzzy Controller");
  SetClientSize(400, 300);
  const TFileGroups g = BuildFileGroups(this, block.FuzzyFileName, "...");
  FilenameEdit = g.Edit;
  Button1 = g.Search;
  InLB = g.In;
  OutLB = g.Out;
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  display::ui::CheckedOk(*this, [this] { return Confirm(); });
  if (block.FuzzyFileName.find('*') == std::string::npos && Apply()) FillLists();
}

bool TFCOnlineDialog::Apply() {
  std::string edit = FilenameEdit->text().toStdString();
  const bool ok = block_.ApplyFuzzyFileName(edit);
  FilenameEdit->setText(Q(edit));
  return ok;
}

void TFCOnlineDialog::FillLists() {
  Fill(InLB, block_.NameListLines(true));
  Fill(OutLB, block_.NameListLines(false));
}

void TFCOnlineDialog::Button1Click() {
  const auto chosen = ChooseFuzzyFile(this);
  if (!chosen) return;
  FilenameEdit->setText(*chosen);
  if (Apply()) FillLists();
}

bool TFCOnlineDialog::Confirm() {
  TVeBlockDialog::OKBtnClick();
  if (!Apply()) return velix::ui::RefuseInput(FilenameEdit, nullptr);  // the block has shown why
  // This is reached only after Apply held.
  block_.ConfirmFuzzyDialog();
  return true;
}

TFCOutVarDialog::TFCOutVarDialog(QWidget* owner, TFC& block) : TRecordDialog(owner), fc_(block) {
  setWindowTitle("Anzuzeigende FC-Ausgangsgröße");
  auto* layout = new QVBoxLayout(this);
  ComboBox1 = new QComboBox(this);
  // Only pins that map to a variable get an item, and each item carries its pin as data, so a
  // combo index need not equal the pin.
  for (int pin = 1; pin <= block.NumOutputs; ++pin)
    if (const int v = ShownOutputVariable(block, pin)) ComboBox1->addItem(Q(block.VariableTable[v].Name), pin);
  // The output the plot shows; a stored pin no item names shows none and stays until one is chosen.
  ComboBox1->setCurrentIndex(ComboBox1->findData(static_cast<int>(block.Debugger.SelectedOutput)));
  layout->addWidget(Buddy("&Ausgangsgröße:", ComboBox1, this));
  layout->addWidget(ComboBox1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Nothing is written while no item is selected, so accepting an empty box keeps the stored
    // pin.
    if (ComboBox1->currentIndex() >= 0)
      Untouched.Take(fc_.Debugger.SelectedOutput, ComboBox1->currentData().toInt(), {ComboBox1});
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The caption is longer than the list and the buttons need: the window is made wide enough
  // for a window manager to show it whole in its bold title beside the icon and three buttons.
  QFont bold = font();
  bold.setBold(true);
  // For example, a title 200 pixels wide in bold gives a minimum width of 200 + 4 × 24 = 296.
  setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 4 * kTitleBarItem);
  NoteFilled();
}

TFCRuleDialog::TFCRuleDialog(QWidget* owner, TFC& block) : QDialog(owner) {
  setWindowTitle("Regelbasis");
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  // Without wrapping and with both scroll bars always on, each line of the listing stays on one
  // row.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(false);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList lines;
  // The listing covers the output the debugger plot currently shows, and its resource texts come
  // through LoadResString.
  for (const std::string& line : RuleListing(block, block.Debugger.SelectedOutput, [](int id) { return LoadResString(id); }))
    lines << Q(line);
  Memo1->setPlainText(lines.join('\n'));
  layout->addWidget(Memo1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace velix::fuzzy::ui
