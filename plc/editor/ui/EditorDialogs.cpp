/*
 * Builds the editor's four modal dialogs with Qt widgets and leaves the data work to helpers from
 * the dialog rules. The breakpoint list gets its rows from the PLC's breakpoints and the edit's
 * lines. The properties dialog reads its settings through ReadProperties and writes them through
 * ApplyProperties. The search-path dialog edits its own copy of the folder list. The breakpoint
 * dialog saves the edit control's caret and first visible line when it is built and puts them back
 * when it is destroyed, so selecting rows may move the caret freely. The info dialog shows the
 * version text and the application icon.
 */
#include "plc/editor/ui/EditorDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/ui/NumberEdits.h"
#include "plc/editor/ui/AwlEdit.h"
#include "platform/ui/WindowPlacement.h"
#include "plc/engine/RelvoClass.h"
#include "platform/ui/QtUiServices.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::plc::editor {

namespace {
// Converts a standard string to a QString, reading it as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// OK is the default button, so Enter accepts. Only rejection is wired here: each caller connects
// accepted itself, which lets the properties dialog check its input before it closes.
QDialogButtonBox* OkCancel(QDialog* d, bool withCancel = true) {
  auto* box = new QDialogButtonBox;
  box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  if (withCancel) box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}
}  // namespace

// The text the info dialog's version label shows and VersionText reads back.
QString RelvoVersionText() { return QStringLiteral("1.0.0"); }

// ---- "Haltepunkte" ------------------------------------------------------------------------------

BreakPointDlg::BreakPointDlg(QWidget* owner, AwlEdit& edit, TRelvo_Class& plc)
    : QDialog(owner), Edit(edit), Plc(plc), Rows(new QTreeWidget) {
  setWindowTitle(QStringLiteral("Haltepunkte"));
  resize(418, 210);
  // Saved before any row selection moves them; the destructor restores all three.
  edit.getCursorPosition(&CaretLine, &CaretIndex);
  TopLine = edit.firstVisibleLine();
  Rows->setColumnCount(3);
  Rows->setHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Anweisung"), QStringLiteral("Bedingung")});
  Rows->setColumnWidth(0, 40);
  Rows->setColumnWidth(1, 200);
  Rows->setColumnWidth(2, 85);
  Rows->setRootIsDecorated(false);
  // A custom menu, so that the row under the pointer can be made current before "Löschen" acts on
  // the current item.
  Rows->setContextMenuPolicy(Qt::CustomContextMenu);
  // A row selected by click or by the arrow keys shows its line.
  connect(Rows, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Clearing the list can report a null current item; that case is skipped.
    if (item != nullptr) SelectRow(Rows->indexOfTopLevelItem(item));
  });
  // Also wired to clicks, because clicking the row that is already current fires no
  // currentItemChanged, yet it should scroll to its line again.
  connect(Rows, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SelectRow(Rows->indexOfTopLevelItem(item)); });
  connect(Rows, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on empty space leaves the current row as it was.
    if (QTreeWidgetItem* item = Rows->itemAt(at)) Rows->setCurrentItem(item);
    QMenu menu;
    QAction* del = menu.addAction(QStringLiteral("&Löschen"));
    QAction* all = menu.addAction(QStringLiteral("&Alle löschen"));
    QAction* chosen = menu.exec(Rows->viewport()->mapToGlobal(at));
    // With no current item, indexOfTopLevelItem gives -1 and DeleteRow returns without a change.
    if (chosen == del) DeleteRow(Rows->indexOfTopLevelItem(Rows->currentItem()));
    else if (chosen == all) DeleteAll();
  });
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("&Liste aller Haltepunkte:"));
  // The label's mnemonic moves the focus to the list.
  label->setBuddy(Rows);
  layout->addWidget(label);
  layout->addWidget(Rows);
  // Only OK is offered: each deletion has already changed the PLC's breakpoints when it was made.
  auto* buttons = OkCancel(this, false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  Fill();
  // The check box and the state image share the first column with the line number: it widens
  // from its 40 pixels to what its rows need on this platform, so the numbers stay readable.
  Rows->resizeColumnToContents(0);
  Rows->setColumnWidth(0, std::max(40, Rows->columnWidth(0)));
}

BreakPointDlg::~BreakPointDlg() {
  // Closing gives the edit control back where it was.
  Edit.setFirstVisibleLine(TopLine);
  Edit.setCursorPosition(CaretLine, CaretIndex);
}

// Rebuilds every row from scratch. The edit's lines, stripped of their newlines, go to
// BreakpointRows together with the breakpoints. Each row keeps its 1-based line number in the user
// role of column 0, where SelectRow and DeleteRow read it back.
void BreakPointDlg::Fill() {
  Rows->clear();
  std::vector<std::string> lines;
  for (int l = 0; l < Edit.lines(); ++l) lines.push_back(Edit.text(l).remove(QLatin1Char('\n')).toStdString());
  for (const BreakpointRow& r : BreakpointRows(Plc.Breakpoints(), lines)) {
    auto* item = new QTreeWidgetItem(Rows);
    item->setText(0, QString::number(r.line));
    item->setText(1, Q(r.instruction));
    item->setText(2, Q(r.condition));
    item->setData(0, Qt::UserRole, r.line);
    // Every listed row shows as checked.
    item->setCheckState(0, Qt::Checked);
    item->setIcon(0, StateImage(r.valid));
  }
}

// The state image of a row: red for a breakpoint on an instruction, grey for one on a line
// without any, as the gutter shows them.
QIcon BreakPointDlg::StateImage(bool valid) {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(valid ? QColor(255, 0, 0) : QColor(160, 160, 160));
  painter.drawEllipse(1, 1, 10, 10);
  return QIcon(p);
}

void BreakPointDlg::SelectRow(int row) {
  QTreeWidgetItem* item = Rows->topLevelItem(row);
  if (item == nullptr) return;
  const int line = item->data(0, Qt::UserRole).toInt();
  Edit.setCursorPosition(line - 1, 0);
  const int visible = static_cast<int>(Edit.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  Edit.setFirstVisibleLine(std::max(0, line - 1 - visible / 2));
}

// Removes the breakpoint at the row's line from the PLC first, then deletes the item, which also
// takes it out of the tree.
void BreakPointDlg::DeleteRow(int row) {
  QTreeWidgetItem* item = Rows->topLevelItem(row);
  if (item == nullptr) return;
  Plc.Breakpoints().RemoveAtLine(item->data(0, Qt::UserRole).toInt());
  delete item;
}

// Clears every breakpoint in the PLC and every row.
void BreakPointDlg::DeleteAll() {
  Plc.Breakpoints().DeleteAll();
  Rows->clear();
}

// ---- "Eigenschaften" ---------------------------------------------------------------------------

PropertiesDlg::PropertiesDlg(QWidget* owner, TRelvo_Class& plc) : QDialog(owner), Plc(plc) {
  setWindowTitle(QStringLiteral("Eigenschaften"));
  // Settings keeps the values read at opening. UpdateEnables and OkClicked each copy them and
  // overwrite only what the controls show, so fields without a control, such as the label list,
  // pass through unchanged.
  Settings = ReadProperties(plc);
  auto* pages = new QTabWidget;
  auto* cycle = new QWidget;
  auto* cl = new QGridLayout(cycle);
  EnableBox = new QCheckBox(QStringLiteral("Überwachung &aktiv"));
  EqualDTBox = new QRadioButton(QStringLiteral("identisch zur &Abtastschrittweite von VELIX"));
  EqualGivenTBox = new QRadioButton(QStringLiteral("einzuhaltende &Zykluszeit:"));
  CycleTimeEdit = new ui::TRealEdit;
  CycleTimeEdit->setText(QStringLiteral("0.00"));
  // The field takes 0.01 to 20, with zero also allowed.
  CycleTimeEdit->SetMinValue(0.01L);
  CycleTimeEdit->SetMaxValue(20);
  CycleTimeEdit->SetIsZeroAllowed(true);
  CycleTimeEdit->SetFormat("%g");
  CycleTimeEdit->SetNoBlanks(true);
  SecLabel = new QLabel(QStringLiteral("sec"));
  cl->addWidget(EnableBox, 0, 0, 1, 3);
  cl->addWidget(EqualDTBox, 1, 0, 1, 3);
  cl->addWidget(EqualGivenTBox, 2, 0);
  cl->addWidget(CycleTimeEdit, 2, 1);
  cl->addWidget(SecLabel, 2, 2);
  pages->addTab(cycle, QStringLiteral("Zykluszeit-Überwachung"));
  auto* checks = new QWidget;
  auto* kl = new QVBoxLayout(checks);
  OverflowBox = new QCheckBox(QStringLiteral("Ü&berlaufprüfung aktiv"));
  PTBox = new QCheckBox(QStringLiteral("&Warnung bei ungenauem Zeitverhalten von Zeitgeberbausteinen"));
  kl->addWidget(OverflowBox);
  kl->addWidget(PTBox);
  pages->addTab(checks, QStringLiteral("Prüfungen"));
  auto* errors = new QWidget;
  auto* el = new QVBoxLayout(errors);
  ExDebugBox = new QRadioButton(QStringLiteral("SPS anhalten und &debuggen"));
  ExRETBox = new QRadioButton(QStringLiteral("&RET Anweisung ausführen"));
  ExJmpBox = new QRadioButton(QStringLiteral("Springe zum Sprungziel"));
  JmpLabelBox = new QComboBox;
  for (QWidget* w : std::initializer_list<QWidget*>{ExDebugBox, ExRETBox, ExJmpBox, JmpLabelBox}) el->addWidget(w);
  pages->addTab(errors, QStringLiteral("Laufzeitfehler"));

  CycleTimeEdit->SetValue(Settings.cycleTimeSec);
  EnableBox->setChecked(Settings.supervision);
  (Settings.equalToStep ? EqualDTBox : EqualGivenTBox)->setChecked(true);
  OverflowBox->setChecked(Settings.overflowCheck);
  PTBox->setChecked(Settings.timerWarning);
  (Settings.policy == 1 ? ExRETBox : Settings.policy == 2 ? ExJmpBox : ExDebugBox)->setChecked(true);
  for (const std::string& l : Settings.labels) JmpLabelBox->addItem(Q(l));
  // A saved label missing from the list gives index -1, so no label is selected; OkClicked then
  // stores an empty label.
  JmpLabelBox->setCurrentIndex(JmpLabelBox->findText(Q(Settings.jumpLabel), Qt::MatchExactly));
  // Every toggle, including the unchecking half of a radio switch, recomputes the enables. The
  // call below sets them for the loaded values.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{EnableBox, EqualDTBox, EqualGivenTBox, ExDebugBox, ExRETBox, ExJmpBox})
    connect(b, &QAbstractButton::toggled, this, &PropertiesDlg::UpdateEnables);
  UpdateEnables();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  auto* buttons = OkCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PropertiesDlg::OkClicked);
  layout->addWidget(buttons);
  // The default report is a message box. Callers may replace it, since it is a public member.
  Report = [](const QString& caption, const QString& text) {
    ui::AppUiServices().MessageBox(text.toStdString(), caption.toStdString(), MB_OK);
  };
}

// Builds a trial copy of the settings from the controls that decide enabling, and lets EnablesFor
// say which controls apply.
void PropertiesDlg::UpdateEnables() {
  PropertiesSettings s = Settings;
  s.supervision = EnableBox->isChecked();
  s.equalToStep = EqualDTBox->isChecked();
  // Jump maps to 2, RET to 1, and anything else to 0.
  s.policy = ExJmpBox->isChecked() ? 2 : ExRETBox->isChecked() ? 1 : 0;
  const PropertiesEnables e = EnablesFor(s);
  EqualDTBox->setEnabled(e.radios);
  EqualGivenTBox->setEnabled(e.radios);
  CycleTimeEdit->setEnabled(e.cycleTime);
  SecLabel->setEnabled(e.cycleTime);
  ExJmpBox->setEnabled(e.jumpPolicy);
  JmpLabelBox->setEnabled(e.jumpLabel);
}

void PropertiesDlg::OkClicked() {
  // A typed cycle time the field refuses keeps the dialog open with the field's box and the
  // focus back in the field; nothing is taken.
  if (!ui::NumberFieldsAccept(*this)) return;
  PropertiesSettings s = Settings;
  s.cycleTimeSec = static_cast<double>(CycleTimeEdit->Value());
  s.equalToStep = EqualDTBox->isChecked();
  s.supervision = EnableBox->isChecked();
  s.overflowCheck = OverflowBox->isChecked();
  s.timerWarning = PTBox->isChecked();
  // When no policy radio is checked, the policy read at opening is kept.
  s.policy = ExJmpBox->isChecked() ? 2 : ExRETBox->isChecked() ? 1 : ExDebugBox->isChecked() ? 0 : Settings.policy;
  // With no label chosen (index -1), an empty label is stored.
  s.jumpLabel = JmpLabelBox->currentIndex() >= 0 ? JmpLabelBox->currentText().toStdString() : std::string();
  // ApplyProperties gives back a message when it refuses the settings. The report then goes
  // through RefuseInput for the label box, and the dialog stays open without accepting.
  if (const auto refused = ApplyProperties(Plc, s)) {
    ui::RefuseInput(JmpLabelBox, [&] { Report(QStringLiteral("Fehler"), Q(*refused)); });
    return;
  }
  accept();
}

// ---- "Suchverzeichnisse" -----------------------------------------------------------------------

SearchPathDlg::SearchPathDlg(QWidget* owner, const std::vector<std::string>& folders)
    : QDialog(owner), List(folders), ShellTree(new QTreeView), FileSystem(new QFileSystemModel(this)), LV(new QListWidget) {
  setWindowTitle(QStringLiteral("Suchverzeichnisse"));
  resize(500, 322);
  // Only directories are listed, without "." and "..".
  FileSystem->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FileSystem->setRootPath(QString());
  ShellTree->setModel(FileSystem);
  // Only the name column stays visible.
  for (int c = 1; c < FileSystem->columnCount(); ++c) ShellTree->hideColumn(c);
  ShellTree->setHeaderHidden(true);
  ShellTree->setIndentation(19);
  auto makeButton = [](const char* text, const char* hint) {
    auto* b = new QToolButton;
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
  };
  AddBtn = makeButton(">", "Das gewählte Verzeichnis der Liste der Suchverzeichnisse hinzufügen");
  DelBtn = makeButton("X", "Entfernt ein gewähltes Verzeichnis aus der Liste der Suchverzeichnisse");
  UpBtn = makeButton("^", "Verschiebt das gewählte Suchverzeichnis nach oben");
  DownBtn = makeButton("v", "Verschiebt das gewählte Suchverzeichnis nach unten");
  connect(AddBtn, &QToolButton::clicked, this, &SearchPathDlg::AddClicked);
  connect(DelBtn, &QToolButton::clicked, this, &SearchPathDlg::DeleteClicked);
  connect(UpBtn, &QToolButton::clicked, this, [this] { MoveClicked(-1); });
  connect(DownBtn, &QToolButton::clicked, this, [this] { MoveClicked(1); });
  // Both the tree's current folder and the list's current row decide which buttons are enabled.
  connect(ShellTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &SearchPathDlg::UpdateButtons);
  connect(LV, &QListWidget::currentRowChanged, this, &SearchPathDlg::UpdateButtons);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Verzeichnisse des Systems:")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Liste der Suchverzeichnisse:")), 0, 2);
  grid->addWidget(ShellTree, 1, 0);
  auto* column = new QVBoxLayout;
  for (QToolButton* b : {AddBtn, DelBtn, UpBtn, DownBtn}) column->addWidget(b);
  column->addStretch();
  grid->addLayout(column, 1, 1);
  grid->addWidget(LV, 1, 2);
  auto* buttons = OkCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, 2, 0, 1, 3);
  // Starts with no list row selected, so Delete, Up and Down start disabled.
  Refill(-1);
  ShellTree->setFocus();
  ui::CentreOnMainForm(*this);
}

// Rebuilds the rows from List, selects `selected` (-1 selects none) and recomputes the buttons.
void SearchPathDlg::Refill(int selected) {
  LV->clear();
  for (const std::string& f : List) LV->addItem(Q(f));
  LV->setCurrentRow(selected);
  UpdateButtons();
}

void SearchPathDlg::UpdateButtons() {
  // Adding needs a folder chosen in the tree; the other three buttons need a list row.
  AddBtn->setEnabled(ShellTree->currentIndex().isValid());
  const bool row = LV->currentRow() >= 0;
  for (QToolButton* b : {DelBtn, UpBtn, DownBtn}) b->setEnabled(row);
}

void SearchPathDlg::AddFolder(const QString& path) {
  // The rows are rebuilt, keeping the current row, only when AddSearchFolder reports that the list
  // changed.
  if (AddSearchFolder(List, path.toStdString())) Refill(LV->currentRow());
}

void SearchPathDlg::AddClicked() {
  if (ShellTree->currentIndex().isValid()) AddFolder(FileSystem->filePath(ShellTree->currentIndex()));
}

// Deleting clears the selection afterwards, so the buttons for list rows turn off.
void SearchPathDlg::DeleteClicked() {
  const int row = LV->currentRow();
  if (row < 0) return;
  List.erase(List.begin() + row);
  Refill(-1);
}

// MoveSearchFolder returns the row to select after the move; -1 moves up and 1 moves down.
void SearchPathDlg::MoveClicked(int direction) { Refill(MoveSearchFolder(List, LV->currentRow(), direction)); }

// ---- "Info" --------------------------------------------------------------------------------------

SPSInfoDialog::SPSInfoDialog(QWidget* owner) : QDialog(owner), VersionLabel(new QLabel(RelvoVersionText())) {
  setWindowTitle(QStringLiteral("Info"));
  resize(280, 239);
  auto* name = new QLabel(QStringLiteral("Relvo Speicherprogrammierbare Steuerung"));
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  name->setAlignment(Qt::AlignCenter);
  name->setWordWrap(true);
  IconImage = new QLabel;
  IconImage->setFixedSize(32, 32);
  QIcon icon = QApplication::windowIcon();
  // Falls back to the style's computer icon.
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);  // no icon of its own
  IconImage->setPixmap(icon.pixmap(32, 32));
  auto* panel = new QGridLayout;
  panel->addWidget(IconImage, 0, 0, 2, 1, Qt::AlignTop);
  panel->addWidget(name, 0, 1, 1, 2);
  panel->addWidget(new QLabel(QStringLiteral("Version:")), 1, 1);
  panel->addWidget(VersionLabel, 1, 2);
  panel->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panel);
  layout->addStretch(1);
  auto* buttons = OkCancel(this, false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Centred on the screen, whereas the search-path dialog is centred on the main form.
  ui::CentreOnScreen(*this);
}

QString SPSInfoDialog::VersionText() const { return VersionLabel->text(); }

}  // namespace velix::plc::editor
