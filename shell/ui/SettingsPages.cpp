// The ten pages of the settings dialog: their controls and layout.
#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/NumberEdits.h"
#include "shell/ui/SettingsDialog.h"

namespace velix::ui {

namespace {

// Each call appends a new tab and returns its empty page. Tabs therefore appear in the order the
// Create functions call Page, and reordering those calls reorders the tabs.
QWidget* Page(QTabWidget* pages, const QString& title) {
  auto* page = new QWidget(pages);
  pages->addTab(page, title);
  return page;
}

// Builds a whole-number field limited to [min, max] with a step of 1 and "%d" output. Callers may
// change the format afterwards, as the block-size field does.
TIntegerSpinEdit* IntegerField(QWidget* parent, int min, int max) {
  auto* e = new TIntegerSpinEdit(parent);
  e->SetMinValue(min);
  e->SetMaxValue(max);
  e->SetIncrement(1);
  e->SetFormat("%d");
  return e;
}

void AddRow(QFormLayout* rows, const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption, rows->parentWidget());
  // SetBuddy ties the caption to the field, so the letter after "&" in the caption moves the focus
  // to that field.
  SetBuddy(label, field);
  rows->addRow(label, field);
}

}  // namespace

// ---- the search-folder list ----------------------------------------------------------------

TFolderListBox::TFolderListBox(QWidget* parent, QTreeView* source) : QListWidget(parent), source_(source) {
  // Drop-only mode means the list never starts a drag of its own, so entries cannot be dragged out
  // or reordered inside it.
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

// Both enter and move must accept, or the cursor shows a refusal and dropEvent is never called.
// Only drags whose source is the folder tree passed to the constructor are accepted; drags from
// any other widget or application are ignored.
void TFolderListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == source_) event->acceptProposedAction();
  else event->ignore();
}

void TFolderListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == source_) event->acceptProposedAction();
  else event->ignore();
}

void TFolderListBox::dropEvent(QDropEvent* event) {
  if (event->source() != source_) {
    event->ignore();
    return;
  }
  // The drop's mime data is never read. The folder added is whatever the OnDropFolder callback
  // takes from the tree's selection. With no callback set, an accepted drop adds nothing.
  event->acceptProposedAction();
  if (OnDropFolder) OnDropFolder();
}

// ---- pages -------------------------------------------------------------------------------------

void TSettingsDialog::CreateFolderPages() {
  QWidget* folders = Page(PageControl, QStringLiteral("Suchverzeichnisse"));
  auto* layout = new QVBoxLayout(folders);
  layout->addWidget(new QLabel(
      QStringLiteral("Alternative Suchverzeichnisse für Superblöcke, User-DLLs etc. (max. 10):"), folders));
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* driveRow = new QHBoxLayout;
  DriveComboBox1 = new QComboBox(folders);
  // The mounted volumes stand for the drives.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) DriveComboBox1->addItem(volume.rootPath());
  // If the root path is not among the ready volumes it is inserted first. The findText on the next
  // line then always finds it, so the box starts on the root.
  if (DriveComboBox1->findText(QDir::rootPath()) < 0) DriveComboBox1->insertItem(0, QDir::rootPath());
  DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(QDir::rootPath()));
  auto* driveLabel = new QLabel(QStringLiteral("La&ufwerk:"), folders);
  driveLabel->setBuddy(DriveComboBox1);
  driveRow->addWidget(driveLabel);
  driveRow->addWidget(DriveComboBox1, 1);
  left->addLayout(driveRow);
  DirModel = new QFileSystemModel(this);
  // AllDirs with NoDotAndDotDot shows folders only and leaves out "." and "..". Files therefore
  // never appear in the tree and cannot be dragged.
  DirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  DirModel->setReadOnly(true);
  DirBox = new QTreeView(folders);
  DirBox->setModel(DirModel);
  // Only column 0, the name, stays visible; the size, type and date columns of the file-system
  // model are hidden.
  for (int c = 1; c < DirModel->columnCount(); ++c) DirBox->hideColumn(c);
  DirBox->header()->hide();
  DirBox->setDragEnabled(true);
  // Drag-only mode makes the tree the drag source that TFolderListBox checks for, while nothing
  // can be dropped onto the tree itself.
  DirBox->setDragDropMode(QAbstractItemView::DragOnly);
  left->addWidget(DirBox);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  // The list keeps the tree pointer it is given here as its only accepted source, so this has to
  // follow the creation of DirBox.
  ListBox1 = new TFolderListBox(folders, DirBox);
  right->addWidget(ListBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DelItemButton = new QPushButton(QStringLiteral("Sel. Eintrag &löschen"), folders));
  buttons->addWidget(DelAllButton = new QPushButton(QStringLiteral("&Alle löschen"), folders));
  right->addLayout(buttons);
  columns->addLayout(right, 1);
  layout->addLayout(columns);
  layout->addWidget(new QLabel(QStringLiteral("Gewünschten Eintrag aus Verzeichnisbaum in Verzeichnis-Liste ziehen!"),
                               folders));

  QWidget* start = Page(PageControl, QStringLiteral("Startverzeichnis"));
  auto* startLayout = new QVBoxLayout(start);
  // Both radio buttons share one parent, so Qt's auto-exclusivity lets only one of them be
  // checked. The edit below stays enabled whichever one is chosen.
  startLayout->addWidget(RBStartDir1 = new QRadioButton(QStringLiteral("In &zuletzt benutztes Verzeichnis wechseln"), start));
  startLayout->addWidget(RBStartDir2 = new QRadioButton(QStringLiteral("&Immer in folgendes Verzeichnis wechseln:"), start));
  startLayout->addWidget(DefStartDirEdit = new QLineEdit(start));
  startLayout->addStretch();
}

void TSettingsDialog::CreateDisplayPages() {
  QWidget* display = Page(PageControl, QStringLiteral("Anzeige"));
  auto* layout = new QVBoxLayout(display);
  auto* styles = new QGroupBox(QStringLiteral("Verbindungen"), display);
  auto* styleRow = new QHBoxLayout(styles);
  // RB[i] carries the caption i + 1, so RB[0] is style "1" and RB[5] is style "6". Sharing the
  // group box makes them mutually exclusive.
  for (int i = 0; i < 6; ++i) styleRow->addWidget(RB[i] = new QRadioButton(QString::number(i + 1), styles));
  layout->addWidget(styles);
  layout->addWidget(CBGrayConn = new QCheckBox(QStringLiteral("&Verbindungen von/zu passiven Blöcken grau"), display));
  layout->addWidget(Button4 = new QPushButton(QStringLiteral("&Farbe für neue Verbindungen ändern..."), display));
  layout->addWidget(CBShowKnots = new QCheckBox(QStringLiteral("&Knotenpunkte auf Bildschirm anzeigen"), display));
  auto* rows = new QFormLayout;
  // The block-size field and its "%" sign share one borderless row widget, so both sit in a single
  // form row. That row widget is what AddRow receives.
  auto* sizeRow = new QWidget(display);
  auto* sizeLayout = new QHBoxLayout(sizeRow);
  sizeLayout->setContentsMargins(0, 0, 0, 0);
  sizeLayout->addWidget(IntegerEdit1 = IntegerField(sizeRow, 50, 100));
  sizeLayout->addWidget(new QLabel(QStringLiteral("%"), sizeRow));
  // "%3d" pads to three characters, the width of the largest allowed value, 100.
  IntegerEdit1->SetFormat("%3d");
  AddRow(rows, QStringLiteral("&Standard-Blockgröße:"), sizeRow);
  AddRow(rows, QStringLiteral("Standard-Fontgröße für &Textblöcke:"), IntegerEdit2 = IntegerField(display, 4, 100));
  layout->addLayout(rows);
  layout->addWidget(CBShowBlockIndex = new QCheckBox(QStringLiteral("&Blockindex anzeigen"), display));
  layout->addWidget(Button5 = new QPushButton(QStringLiteral("B&ildschirmhintergrund-Farbe ändern..."), display));
  layout->addStretch();

  QWidget* grid = Page(PageControl, QStringLiteral("Raster"));
  auto* gridLayout = new QVBoxLayout(grid);
  gridLayout->addWidget(GridOnCB = new QCheckBox(QStringLiteral("&Raster sichtbar"), grid));
  gridLayout->addWidget(GridActiveCB = new QCheckBox(QStringLiteral("&an Raster ausrichten"), grid));
  auto* gridRows = new QFormLayout;
  // The x and y grid widths are separate fields, each limited to 5–100.
  AddRow(gridRows, QStringLiteral("Rasterweite in &x-Richtung:"), IntegerEdit3 = IntegerField(grid, 5, 100));
  AddRow(gridRows, QStringLiteral("Rasterweite in &y-Richtung:"), IntegerEdit4 = IntegerField(grid, 5, 100));
  gridLayout->addLayout(gridRows);
  gridLayout->addStretch();

  QWidget* middle = Page(PageControl, QStringLiteral("Mittlere Maustaste"));
  auto* middleLayout = new QVBoxLayout(middle);
  // The array order fixes which function each RBM index stands for; for example, RBM[1] is
  // simulation start/stop. Reordering these captions changes that mapping.
  const char* functions[] = {"&ohne Funktion", "&Simulation Start/Stopp", "&Autorouter an/aus",
                             "a&n Raster ausrichten an/aus", "An&zeigemodus wechseln"};
  for (int i = 0; i < 5; ++i) middleLayout->addWidget(RBM[i] = new QRadioButton(QString::fromUtf8(functions[i]), middle));
  middleLayout->addStretch();

  QWidget* scroll = Page(PageControl, QStringLiteral("Bildlauf"));
  auto* scrollLayout = new QVBoxLayout(scroll);
  TrackBar1 = new QSlider(Qt::Horizontal, scroll);
  // The scroll setting is a slider with ten positions, 1 to 10.
  TrackBar1->setRange(1, 10);
  scrollLayout->addWidget(TrackBar1);
  scrollLayout->addStretch();
}

void TSettingsDialog::CreateShortcutAndFontPages() {
  QWidget* keys = Page(PageControl, QStringLiteral("Tastenkürzel"));
  auto* layout = new QHBoxLayout(keys);
  layout->addWidget(ListBox2 = new QListWidget(keys));
  // The sub-item list gets stretch factor 2 against 1 for the top-level list, so it takes two
  // thirds of the width not used by the key column.
  layout->addWidget(ListBox3 = new QListWidget(keys), 2);
  auto* side = new QVBoxLayout;
  side->addWidget(HotKey1 = new QKeySequenceEdit(keys));
  side->addWidget(Zuweisen = new QPushButton(QStringLiteral("&Zuweisen"), keys));
  side->addStretch();
  layout->addLayout(side);

  QWidget* fonts = Page(PageControl, QStringLiteral("Schriftarten"));
  auto* fontLayout = new QVBoxLayout(fonts);
  fontLayout->addWidget(BlockFontLabel = new QLabel(fonts));
  fontLayout->addWidget(Button6 = new QPushButton(QStringLiteral("&Schriftart wählen..."), fonts));
  fontLayout->addStretch();

  QWidget* insert = Page(PageControl, QStringLiteral("Einfügen von Blöcken"));
  auto* insertLayout = new QVBoxLayout(insert);
  // "&&" shows a literal ampersand, so the second option reads "Drag & Drop" with D as its
  // accelerator.
  const char* modes[] = {"&Einfach-Mausklick auf Toolbar-Schaltfläche", "&Drag && Drop", "&beides"};
  for (int i = 0; i < 3; ++i) insertLayout->addWidget(NewBlockRB[i] = new QRadioButton(QString::fromUtf8(modes[i]), insert));
  insertLayout->addStretch();
}

void TSettingsDialog::CreateUnitPage() {
  QWidget* units = Page(PageControl, QStringLiteral("Einheiten"));
  auto* layout = new QVBoxLayout(units);
  UnitListView = new QTreeWidget(units);
  // Units have no children, so the tree is shown as a flat list without expand markers.
  UnitListView->setRootIsDecorated(false);
  UnitListView->setHeaderLabels({QStringLiteral("Einheit"), QStringLiteral("Umrechnungsfaktor")});
  UnitListView->setColumnWidth(0, 70);
  UnitListView->setColumnWidth(1, 150);
  layout->addWidget(UnitListView);
  auto* row = new QHBoxLayout;
  row->addWidget(UnitNameEdit = new QLineEdit(units));
  UnitFactorEdit = new TRealEdit(units);
  // "%16.10g" shows up to ten significant digits in a field 16 characters wide. The factor starts
  // at 1 before any unit is chosen.
  UnitFactorEdit->SetFormat("%16.10g");
  UnitFactorEdit->SetValue(1);
  row->addWidget(UnitFactorEdit);
  row->addWidget(Button7 = new QPushButton(QStringLiteral("&Hinzufügen"), units));
  row->addWidget(Button8 = new QPushButton(QStringLiteral("&Löschen"), units));
  layout->addLayout(row);
}

}  // namespace velix::ui
