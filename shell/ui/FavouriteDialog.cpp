/*
 * Builds the four-page toolbar configuration dialog and reads back what the user set in it. The
 * favourites page pairs a TBlockListView holding every block type with a TFavouriteBar. Each
 * points at the other through Source and Bar, and each accepts drops only from that partner, so
 * dragging from list to bar adds a button and dragging from bar to list removes one. Every block
 * item carries its type id under kTagRole, and Choice collects these ids from the bar. The
 * palettes page edits a two-column grid of title and folder, which SetRows fills and Rows reads
 * back. Choice gathers all four pages into one TFavouriteChoice.
 */
#include "shell/ui/FavouriteDialog.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "model/ui/DialogServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"

namespace velix::ui {

namespace {

// Inclusive range of resource ids that FavouritesPage loads as block types. The arrays there get
// kLastBlockType - kFirstBlockType + 1 = 124 slots, and favourites outside the range are skipped.
constexpr int kFirstBlockType = 301, kLastBlockType = 424;
// Item data role holding a block's type id. BlockItem writes it, and AddSelectedBlock and Choice
// read it back, so all three must use the same role.
constexpr int kTagRole = Qt::UserRole;

// The block list is sorted by its captions as a German reader looks them up: "Zähler" among the
// Z's before "Zeitverlauf", lower-case names among the others, not after every upper-case one.
class TCaptionOrderedItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  bool operator<(const QListWidgetItem& other) const override {
    // Built on the first comparison and reused by every later one. QListWidget's sorting calls
    // this operator< because TBlockListView turns sorting on.
    static const QCollator order = [] {
      QCollator c(QLocale(QLocale::German, QLocale::Germany));
      c.setCaseSensitivity(Qt::CaseInsensitive);
      return c;
    }();
    // Only the displayed captions are compared; the stored tag plays no part in the order.
    return order.compare(text(), other.text()) < 0;
  }
};

// Makes a sortable item showing the block's picture and caption, with its type id stored under
// kTagRole and the caption repeated as tooltip.
QListWidgetItem* BlockItem(const QIcon& icon, const QString& caption, int tag) {
  auto* item = new TCaptionOrderedItem(icon, caption);
  item->setData(kTagRole, tag);
  item->setToolTip(caption);
  return item;
}

// A button of the favourites bar: its picture, the block's name as its hint.
QListWidgetItem* BarButton(const QIcon& icon, const QString& caption, int tag) {
  // Empty text keeps the bar icon-only. BlockItem set the tooltip from that empty caption, so the
  // real name is set again here.
  QListWidgetItem* item = BlockItem(icon, QString(), tag);
  item->setToolTip(caption);
  return item;
}

// Word-wrapped label from a UTF-8 literal, so the umlauts in the hint texts are decoded correctly.
QLabel* Text(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setWordWrap(true);
  return label;
}

// Both lists pass blocks by copying; the list that receives decides what a drop means.
void AcceptCopyFrom(QDropEvent* event, const QObject* source) {
  // A null partner rejects everything, so a list whose partner was never set takes no drops. Drops
  // from the list itself or from other widgets are ignored too, so the bar cannot reorder its
  // buttons and the block list cannot gain duplicates.
  if (source != nullptr && event->source() == source) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace

// Single-row, icon-only strip: no wrapping and a fixed 48-pixel height. Static movement keeps
// buttons from being shuffled inside the bar, while drag and drop stay on so buttons can arrive
// from the block list and leave for it.
TFavouriteBar::TFavouriteBar(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setIconSize(QSize(24, 24));
  setGridSize(QSize(30, 30));
  setMovement(QListView::Static);
  setFixedHeight(48);
  setFrameShape(QFrame::Box);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
}

void TFavouriteBar::AddSelectedBlock() {
  // The dropped block is taken to be the source list's current item; the drop's mime data is not
  // read.
  const QListWidgetItem* chosen = Source ? Source->currentItem() : nullptr;
  // No source list or no current item adds nothing. Existing buttons are not checked, so dropping
  // the same block twice gives two buttons.
  if (chosen == nullptr) return;
  addItem(BarButton(chosen->icon(), chosen->text(), chosen->data(kTagRole).toInt()));
}

void TFavouriteBar::dragEnterEvent(QDragEnterEvent* event) { AcceptCopyFrom(event, Source); }
void TFavouriteBar::dragMoveEvent(QDragMoveEvent* event) { AcceptCopyFrom(event, Source); }
void TFavouriteBar::dropEvent(QDropEvent* event) {
  AcceptCopyFrom(event, Source);
  // AcceptCopyFrom alone decides isAccepted here. The QListWidget base dropEvent is never called,
  // so Qt inserts no copy of its own and AddSelectedBlock is the only way a button is added.
  if (event->isAccepted()) AddSelectedBlock();
}

TBlockListView::TBlockListView(QWidget* parent) : QListWidget(parent) {
  setIconSize(QSize(24, 24));
  setSortingEnabled(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TBlockListView::dragEnterEvent(QDragEnterEvent* event) { AcceptCopyFrom(event, Bar); }
void TBlockListView::dragMoveEvent(QDragMoveEvent* event) { AcceptCopyFrom(event, Bar); }
// The list of all blocks never changes on a drop. An accepted drop only removes the dragged button
// from the bar.
void TBlockListView::dropEvent(QDropEvent* event) {
  AcceptCopyFrom(event, Bar);
  // Anything not dragged from the bar is ignored here.
  if (!event->isAccepted()) return;
  // The dragged button goes once its own drag has ended.
  QListWidgetItem* dragged = Bar->currentItem();
  // Zero-delay timer with the bar as context: deleting the item now would destroy the item the
  // bar's running drag started from. If the bar is destroyed first, the lambda does not run.
  QTimer::singleShot(0, Bar, [bar = Bar, dragged] {
    // The row is looked up again when the timer fires; it is -1 once the item has left the bar,
    // and then nothing is deleted.
    const int row = bar->row(dragged);
    // takeItem detaches the item from the bar and leaves it unowned, so it must be deleted here.
    if (row >= 0) delete bar->takeItem(row);
  });
}

// Each page builder stores its widgets in the public members that Choice reads. The dialog writes
// nothing back to the form; OK only closes it, and the caller reads Choice afterwards.
TFavouriteDlg::TFavouriteDlg(QWidget* owner, TMainForm& form, const TResourceLibrary& tools,
                             const std::vector<int32_t>& favourites, const std::array<bool, shell::kPalettePages>& visible)
    : QDialog(owner) {
  setObjectName("TFavouriteDlg");
  setWindowTitle(QString::fromUtf8("Systemblock-Toolbars konfigurieren"));
  auto* pages = new QTabWidget(this);
  pages->addTab(GroupsPage(form, visible), "Blockgruppen");
  pages->addTab(FavouritesPage(tools, favourites), "Favoriten");
  pages->addTab(UserBlocksPage(form), QString::fromUtf8("Superblöcke/User-DLLs"));
  pages->addTab(PalettesPage(form), "Benutzerdefinierte Paletten");
  auto* buttons = new QDialogButtonBox(this);
  Button1 = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Help opens its topic and leaves the dialog open.
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("SystemblocktoolbarKonfigurierung"); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addWidget(buttons);
  resize(720, 460);
}

// One checkable row per palette page, captioned by the form's message text for that page and
// checked from visible[k]. Choice reads the checks back by the same index k, so row order must
// match page order.
QWidget* TFavouriteDlg::GroupsPage(TMainForm& form, const std::array<bool, shell::kPalettePages>& visible) {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox("Anzuzeigende Blockgruppen", page);
  ListView2 = new QListWidget(group);
  for (int k = 0; k < shell::kPalettePages; ++k) {
    auto* item = new QListWidgetItem(QString::fromStdString(form.MessageText(shell::PalettePageCaptionId(k))), ListView2);
    // Without ItemIsSelectable, rows can be checked but not selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(visible[static_cast<size_t>(k)] ? Qt::Checked : Qt::Unchecked);
  }
  (new QVBoxLayout(group))->addWidget(ListView2);
  (new QVBoxLayout(page))->addWidget(group);
  return page;
}

// The lists are linked to each other before they are filled, and each block id gets one list item.
// Icons and captions are kept in arrays indexed by id - kFirstBlockType so the favourites' bar
// buttons reuse them; for example, tag 305 uses slot 4.
QWidget* TFavouriteDlg::FavouritesPage(const TResourceLibrary& tools, const std::vector<int32_t>& favourites) {
  auto* page = new QWidget(this);
  ToolBar1 = new TFavouriteBar(page);
  ListView1 = new TBlockListView(page);
  ToolBar1->Source = ListView1;
  ListView1->Bar = ToolBar1;
  std::array<QIcon, kLastBlockType - kFirstBlockType + 1> icons;
  std::array<QString, kLastBlockType - kFirstBlockType + 1> captions;
  for (int id = kFirstBlockType; id <= kLastBlockType; ++id) {
    const size_t k = static_cast<size_t>(id - kFirstBlockType);
    const QImage picture = tools.Bitmap(id);
    // A null image leaves an empty QIcon, so the block still gets a row, only without a picture.
    if (!picture.isNull()) icons[k] = QIcon(QPixmap::fromImage(picture));
    // Captions are cut to at most 99 characters, both in the list and in the bar tooltips.
    captions[k] = tools.String(id).left(99);
    ListView1->addItem(BlockItem(icons[k], captions[k], id));
  }
  // Favourites keep their given order and may repeat. Tags outside the block range are dropped, so
  // Choice returns only ids from that range.
  for (int32_t tag : favourites)
    if (tag >= kFirstBlockType && tag <= kLastBlockType) {
      const size_t k = static_cast<size_t>(tag - kFirstBlockType);
      ToolBar1->addItem(BarButton(icons[k], captions[k], tag));
    }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Text("Ziehen Sie die gewünschten Buttons aus der Liste in die Toolbar, um sie einzufügen bzw. aus "
                         "der Toolbar in die Liste, um sie zu löschen.",
                         page));
  layout->addWidget(ToolBar1);
  // Stretch factor 1 gives the block list all spare height; the bar keeps its fixed height.
  layout->addWidget(ListView1, 1);
  return page;
}

// RB2 (show all) starts checked when form.FavouritesOption is true, otherwise RB1. Both share the
// page as parent, so they are mutually exclusive, and Choice reports only RB2's state.
QWidget* TFavouriteDlg::UserBlocksPage(const TMainForm& form) {
  auto* page = new QWidget(this);
  RB2 = new QRadioButton("&alle anzeigen", page);
  RB1 = new QRadioButton(QString::fromUtf8("&nur die Blöcke anzeigen, für die ein Toolbar-Bitmap vorliegt"), page);
  (form.FavouritesOption ? RB2 : RB1)->setChecked(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Text("Legen Sie hier fest, welche benutzerdefinierten Superblöcke bzw. User-DLLs innerhalb der "
                         "entsprechenden Toolbar angezeigt werden sollen:",
                         page));
  layout->addWidget(RB2);
  layout->addWidget(RB1);
  layout->addStretch();
  layout->addWidget(Text("Hinweis: Eine Änderung der Einstellung wird erst nach Neustart des Programms wirksam!", page));
  return page;
}

// The left side picks a folder with a drive box and a folder tree, and the right side holds the
// palette grid. InsertButton copies the tree's current folder into the path column of the grid's
// current row.
QWidget* TFavouriteDlg::PalettesPage(const TMainForm& form) {
  auto* page = new QWidget(this);
  DriveComboBox1 = new QComboBox(page);
  // Only valid, ready volumes are listed; their root paths are the texts SelectFolder later looks
  // up.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) DriveComboBox1->addItem(volume.rootPath());
  folders_ = new QFileSystemModel(page);
  // The model shows folders only, without . and ..; setRootPath starts it gathering from the
  // filesystem root.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QDir::rootPath());
  DirBox = new QTreeView(page);
  DirBox->setModel(folders_);
  // Only the name column of the file-system model stays visible.
  for (int column = 1; column < folders_->columnCount(); ++column) DirBox->hideColumn(column);
  DirBox->setHeaderHidden(true);
  DirBox->setDragEnabled(true);
  // Starts on the home folder; SelectFolder leaves the tree as it is if the model has no index for
  // that path yet.
  SelectFolder(QDir::homePath());
  // Connected after the drive box was filled, so the currentTextChanged from the first addItem
  // does not override the home folder chosen above.
  connect(DriveComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& root) { SelectFolder(root); });

  StringGrid1 = new QTableWidget(0, 2, page);
  StringGrid1->setWordWrap(false);  // grid cells hold one line, cut at their edge
  StringGrid1->setHorizontalHeaderLabels({"Palettentitel", QString::fromUtf8("Zugehöriger Suchpfad")});
  StringGrid1->setColumnWidth(0, 80);
  StringGrid1->setColumnWidth(1, 250);
  StringGrid1->verticalHeader()->hide();
  // The grid is filled from the form's FavouriteBlocks through PaletteGridRows.
  SetRows(shell::PaletteGridRows(form.FavouriteBlocks));
  InsertButton = new QPushButton(QString::fromUtf8("&Einfügen"), page);
  DelButton = new QPushButton(QString::fromUtf8("Eintrag &löschen"), page);
  // Stays disabled until a cell in the path column becomes current.
  InsertButton->setEnabled(false);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int, int column) { InsertButton->setEnabled(column == 1); });
  connect(InsertButton, &QPushButton::clicked, this, [this] { InsertButtonClick(); });
  connect(DelButton, &QPushButton::clicked, this, [this] { DelButtonClick(); });

  auto* folders = new QVBoxLayout;
  auto* drive = new QLabel("La&ufwerk:", page);
  drive->setBuddy(DriveComboBox1);
  folders->addWidget(drive);
  folders->addWidget(DriveComboBox1);
  folders->addWidget(new QLabel("Sucherverzeichnis:", page));
  folders->addWidget(DirBox, 1);
  auto* grid = new QVBoxLayout;
  grid->addWidget(new QLabel("Aktuelle Paletten:", page));
  grid->addWidget(StringGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(InsertButton);
  buttons->addWidget(DelButton);
  grid->addLayout(buttons);
  auto* row = new QHBoxLayout;
  // The folder side and the grid side share the width in a 2:3 ratio.
  row->addLayout(folders, 2);
  row->addLayout(grid, 3);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(row, 1);
  layout->addWidget(Text("Hinweis: Alle Änderungen werden erst nach dem Neustart von VELIX wirksam!", page));
  return page;
}

// An unknown or not-yet-loaded path gives an invalid index and changes nothing. Otherwise the
// folder becomes current and is scrolled into view.
void TFavouriteDlg::SelectFolder(const QString& folder) {
  const QModelIndex index = folders_->index(folder);
  if (!index.isValid()) return;
  DirBox->setCurrentIndex(index);
  DirBox->scrollTo(index);
}

void TFavouriteDlg::SetRows(const std::vector<shell::TPaletteRow>& rows) {
  // The row count is set from rows.size() first, so the loop stays within rows. Each cell gets a
  // fresh item, replacing any old one.
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    const shell::TPaletteRow& row = rows[static_cast<size_t>(r)];
    StringGrid1->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.Title)));
    StringGrid1->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.Path)));
  }
}

// Reads the grid back row by row. A cell without an item yields an empty string, so a row with no
// path comes back as its title and "".
std::vector<shell::TPaletteRow> TFavouriteDlg::Rows() const {
  std::vector<shell::TPaletteRow> rows;
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    const auto cell = [this, r](int c) {
      const QTableWidgetItem* item = StringGrid1->item(r, c);
      return item ? item->text().toStdString() : std::string();
    };
    rows.push_back({cell(0), cell(1)});
  }
  return rows;
}

// Needs both a current row and a folder. An invalid tree index gives an empty path, and then
// nothing changes. The path replaces the row's column-1 cell, written with the platform's native
// separators.
void TFavouriteDlg::InsertButtonClick() {
  const int row = StringGrid1->currentRow();
  const QString folder = folders_->filePath(DirBox->currentIndex());
  if (row < 0 || folder.isEmpty()) return;
  StringGrid1->setItem(row, 1, new QTableWidgetItem(QDir::toNativeSeparators(folder)));
}

// Deletes by rebuilding: the grid is read into rows, DeletePaletteRow removes the current row
// there (currentRow is -1 with no current cell), and the whole grid is refilled.
void TFavouriteDlg::DelButtonClick() {
  std::vector<shell::TPaletteRow> rows = Rows();
  shell::DeletePaletteRow(rows, StringGrid1->currentRow());
  SetRows(rows);
}

// Bar tags come in bar order. The group checks are read up to the smaller of kPalettePages and the
// row count, then the user-block option and the grid rows are added.
shell::TFavouriteChoice TFavouriteDlg::Choice() const {
  shell::TFavouriteChoice choice;
  for (int i = 0; i < ToolBar1->count(); ++i) choice.Favourites.push_back(ToolBar1->item(i)->data(kTagRole).toInt());
  for (int k = 0; k < shell::kPalettePages && k < ListView2->count(); ++k)
    choice.Visible[static_cast<size_t>(k)] = ListView2->item(k)->checkState() == Qt::Checked;
  choice.ShowAll = RB2->isChecked();
  choice.Rows = Rows();
  return choice;
}

}  // namespace velix::ui
