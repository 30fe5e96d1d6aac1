#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "blocks/coupling/fuzzy/FuzzyPlotPaint.h"
#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::fuzzy::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Buddy(const char* text, QWidget* field, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(field);
  return l;
}

}  // namespace

TFCDialog::TFCDialog(QWidget* owner, TFC& block) : TVeBlockDialog(owner, block), fc_(block) {
  setWindowTitle("Fuzzy Controller");
  SetClientSize(400, 330);
  auto* file = new QGroupBox("Systemdatei", this);
  file->setGeometry(8, 48, 384, 60);
  auto* fl = new QGridLayout(file);
  FilenameEdit = new QLineEdit(Q(block.FuzzyFileName), file);
  Button1 = new QPushButton("&Suchen...", file);
  fl->addWidget(Buddy("&FUZ-Datei:", FilenameEdit, file), 0, 0);
  fl->addWidget(FilenameEdit, 0, 1);
  fl->addWidget(Button1, 0, 2);

  auto* data = new QGroupBox("Eingelesene Daten", this);
  data->setGeometry(8, 112, 384, 150);
  auto* dl = new QGridLayout(data);
  InLB = new QListWidget(data);
  OutLB = new QListWidget(data);
  dl->addWidget(new QLabel("Eingangsvariable(n)", data), 0, 0);
  dl->addWidget(new QLabel("Ausgangsvariable(n)", data), 0, 1);
  dl->addWidget(InLB, 1, 0);
  dl->addWidget(OutLB, 1, 1);
  Button2 = new QPushButton("&Bearbeiten...", this);
  Button2->setGeometry(8, 268, 110, 25);
  CheckBox1 = new QCheckBox("F&uzzy Debugger aktiv", this);
  CheckBox1->setGeometry(130, 268, 250, 25);
  CheckBox1->setChecked(block.DebuggerActive == 1);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  display::ui::CheckedOk(*this, [this] { return Confirm(); });
  if (block.FuzzyFileName.find('*') == std::string::npos && Apply()) FillLists();
}

bool TFCDialog::Apply() {
  std::string edit = FilenameEdit->text().toStdString();
  const bool ok = fc_.ApplyFuzzyFileName(edit);
  FilenameEdit->setText(Q(edit));
  return ok;
}

void TFCDialog::FillLists() {
  InLB->clear();
  OutLB->clear();
  for (const std::string& line : fc_.VariableListLines(true)) InLB->addItem(Q(line));
  for (const std::string& line : fc_.VariableListLines(false)) OutLB->addItem(Q(line));
}

void TFCDialog::Button1Click() {
  velix::ui::TKXOpenDialog dialog(this, 0);
  dialog.FileName = "*.FUZ";
  dialog.Filter = Q(LoadResString(1504)) + " (*.fuz)|*.FUZ";
  if (!dialog.Execute()) return;
  FilenameEdit->setText(dialog.FileName);
  if (Apply()) FillLists();
  fc_.NewFileChosen();
}

void TFCDialog::Button2Click() { fc_.EditInDesignProgram(FilenameEdit->text().toStdString()); }

bool TFCDialog::Confirm() {
  TVeBlockDialog::OKBtnClick();
  if (!Apply()) return false;
  fc_.ConfirmFuzzyDialog(CheckBox1->isChecked());
  return true;
}

TFCOutVarDialog::TFCOutVarDialog(QWidget* owner, TFC& block) : QDialog(owner), fc_(block) {
  setWindowTitle("Anzuzeigende FC-Ausgangsgröße");
  auto* layout = new QVBoxLayout(this);
  ComboBox1 = new QComboBox(this);
  for (int pin = 1; pin <= block.NumOutputs; ++pin)
    if (const int v = ShownOutputVariable(block, pin)) ComboBox1->addItem(Q(block.VariableTable[v].Name));
  ComboBox1->setCurrentIndex(0);
  layout->addWidget(Buddy("&Ausgangsgröße:", ComboBox1, this));
  layout->addWidget(ComboBox1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (ComboBox1->currentIndex() >= 0) fc_.Debugger.SelectedOutput = static_cast<uint8_t>(ComboBox1->currentIndex() + 1);
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TFCRuleDialog::TFCRuleDialog(QWidget* owner, TFC& block) : QDialog(owner) {
  setWindowTitle("Regelbasis");
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(false);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList lines;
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
