/*
 * Shows every block of the form's block list twice: as a tree nested under a root item, and as a
 * flat list with one row per search row. While the dialog lives, each block's SearchNode points at
 * its tree item, and the destructor clears those pointers again. Clicking in either view selects
 * the same block in the other. The list's rows always stand in rows_ order, so a row number from
 * rows_ is also a list row. OK reads the tree's current node and hands that block to
 * SelectFoundBlock.
 */
#include "shell/ui/SearchBlockDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "model/Block.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"

namespace velix::ui {

namespace {

// Stored on every tree item and every list row, so a click in one view can find the same block in
// the other; the root item stores -1.
constexpr int kBlockRole = Qt::UserRole;      // the block index of a node or row
// ShowIcons reads this to put an icon back after it has been cleared, so the picture is never
// loaded twice.
constexpr int kIconRole = Qt::UserRole + 1;   // the node's icon while icons are switched off
constexpr int kTextNotEditable = 1575;

// The palette picture that stands for each icon of the tree (a block type of its row).
constexpr std::array<int32_t, shell::kSearchIconCount> kIconPictureTypes = {
    380, 354, 376, 313, 0, 344, 339, 301, 406, 364, 310, 332, 383,
    385, 305, 343, 321, 341, 378, 306, 311, 401, 384, 402, 350, 349};

// The tool library is a function-local static, shared by all calls. While IsLoaded reports false,
// each call tries to load it again. The root icon comes from the style. An index outside
// 0..kSearchIconCount-1, or a bitmap that comes back null, gives an empty icon.
QIcon TreeIcon(int icon) {
  static TResourceLibrary tools;
  if (!tools.IsLoaded()) tools.Load(QStringLiteral("KXTOOL6.DLL"), BlockDialogServices().ToolLibraryFolder);
  if (icon == shell::kSearchRootIcon) return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  if (icon < 0 || icon >= shell::kSearchIconCount) return {};
  const QImage picture = tools.Bitmap(kIconPictureTypes[static_cast<size_t>(icon)]);
  return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

// The icon is stored under kIconRole as well as shown, so ShowIcons can hide it and restore it
// later.
void SetNodeIcon(QTreeWidgetItem* item, int icon) {
  const QIcon i = TreeIcon(icon);
  item->setData(0, kIconRole, i);
  item->setIcon(0, i);
}

}  // namespace

// Sorting runs through SortBy on header clicks, not through the widget's own sorting, so rows_ and
// the list keep the same order. A double-click in either view acts like OK.
TVeSearchBlockDlg::TVeSearchBlockDlg(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Block suchen");
  resize(760, 460);
  auto* layout = new QVBoxLayout(this);
  auto* panes = new QHBoxLayout;
  TreeView1 = new QTreeWidget(this);
  TreeView1->setHeaderHidden(true);
  TreeView1->setIconSize(QSize(16, 16));
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({"Name", "Typ", "Index", "Ebene"});
  for (int c = 0; const int w : {100, 100, 40, 500}) ListView1->setColumnWidth(c++, w);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->header()->setSectionsClickable(true);
  panes->addWidget(TreeView1, 2);
  panes->addWidget(ListView1, 3);
  layout->addLayout(panes);

  auto* controls = new QFormLayout;
  IntegerEdit1 = new QSpinBox(this);
  IntegerEdit1->setMinimum(0);
  CB1 = new QCheckBox("&Icons anzeigen", this);
  CB1->setChecked(true);
  Edit1 = new QLineEdit(this);
  Button4 = new QPushButton("&Suchen", this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(Edit1);
  searchRow->addWidget(Button4);
  auto* levelLabel = new QLabel("&Einblenden bis Ebene", this);
  levelLabel->setBuddy(IntegerEdit1);
  auto* nameLabel = new QLabel("&Blockname:", this);
  nameLabel->setBuddy(Edit1);
  controls->addRow(levelLabel, IntegerEdit1);
  controls->addRow(CB1);
  controls->addRow(nameLabel, searchRow);
  layout->addLayout(controls);

  auto* buttons = new QDialogButtonBox(this);
  Button5 = buttons->addButton("B&lock bearbeiten...", QDialogButtonBox::ActionRole);
  Button5->setEnabled(false);
  Button1 = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);

  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("BloeckeSuchen"); });
  connect(CB1, &QCheckBox::toggled, this, [this](bool on) { ShowIcons(on); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
  connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListClick(); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Button1Click(); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { Button1Click(); });

  // The change handler for the level box is connected only after BuildTree has set its value.
  TBusyScope busy(form_.Ui);
  BuildTree();
  connect(IntegerEdit1, &QSpinBox::valueChanged, this, [this](int n) { ShowLevels(n); });
}

TVeSearchBlockDlg::~TVeSearchBlockDlg() {
  // The nodes go with the dialog: no block may keep pointing at one.
  for (int32_t i = 0; i < form_.BlockList.Count(); ++i) form_.BlockList.Get(i)->SearchNode = nullptr;
}

// Nodes are created in tree.Nodes order, and nodes_[i] is the item of node i. A node's ParentNode
// must therefore name an earlier node; a negative ParentNode hangs the item under the root.
void TVeSearchBlockDlg::BuildTree() {
  const shell::TSearchTree tree = shell::BuildSearchTree(form_);
  TreeView1->clear();
  root_ = new QTreeWidgetItem(TreeView1, {QString::fromStdString(tree.RootText)});
  root_->setData(0, kBlockRole, -1);
  SetNodeIcon(root_, shell::kSearchRootIcon);
  for (const shell::TSearchNode& n : tree.Nodes) {
    QTreeWidgetItem* parent = n.ParentNode < 0 ? root_ : nodes_[static_cast<size_t>(n.ParentNode)];
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(n.Text)});
    item->setData(0, kBlockRole, n.BlockIndex);
    SetNodeIcon(item, n.Icon);
    // Registers the item on its block, so NodeOfBlock can find it without searching the tree.
    form_.BlockList.Get(n.BlockIndex)->SearchNode = item;
    nodes_.push_back(item);
  }
  TreeView1->collapseAll();
  deepest_ = tree.DeepestLevel;
  rows_ = shell::BuildSearchRows(form_);
  sortColumn_ = 0;
  shell::SortSearchRows(rows_, sortColumn_);
  // Passes -1 so that, at first, no row is made current.
  FillList(-1);
  IntegerEdit1->setMaximum(deepest_);
  IntegerEdit1->setValue(deepest_);  // before the change handler exists: the tree stays collapsed
}

// Rows are added in rows_ order. A row becomes current when its Index equals selectIndex; if
// several match, the last one added stays current.
void TVeSearchBlockDlg::FillList(int32_t selectIndex) {
  ListView1->clear();
  for (const shell::TSearchRow& r : rows_) {
    auto* item = new QTreeWidgetItem(ListView1, {QString::fromStdString(r.Name), QString::fromStdString(r.Type),
                                                 QString::number(r.Index), QString::fromStdString(r.Level)});
    item->setData(0, kBlockRole, r.Index);
    if (r.Index == selectIndex) ListView1->setCurrentItem(item);
  }
}

// An index outside the block list gives null rather than reading past its end.
QTreeWidgetItem* TVeSearchBlockDlg::NodeOfBlock(int32_t index) const {
  if (index < 0 || index >= form_.BlockList.Count()) return nullptr;
  return static_cast<QTreeWidgetItem*>(form_.BlockList.Get(index)->SearchNode);
}

// Gives the root's -1 when the root is current, and -1 when nothing is.
int32_t TVeSearchBlockDlg::SelectedNodeBlock() const {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  return node ? node->data(0, kBlockRole).toInt() : -1;
}

// Example: n = 2 expands the root, then every level-1 node, then every level-2 node, so blocks
// down to tree level 3 are visible. n = 0 expands only the root.
void TVeSearchBlockDlg::ShowLevels(int n) {
  TreeView1->collapseAll();
  root_->setExpanded(true);  // the top-level blocks (tree level 1) are always shown
  std::vector<QTreeWidgetItem*> level;
  for (int c = 0; c < root_->childCount(); ++c) level.push_back(root_->child(c));
  // Expanding the nodes of tree levels 1..n shows level n + 1.
  for (int depth = 1; depth <= n && !level.empty(); ++depth) {
    std::vector<QTreeWidgetItem*> next;
    for (QTreeWidgetItem* item : level) {
      item->setExpanded(true);
      for (int c = 0; c < item->childCount(); ++c) next.push_back(item->child(c));
    }
    level = std::move(next);
  }
}

// FindSearchRow gives an index into rows_. Because FillList adds rows in rows_ order, that index
// is also the list row. A miss beeps and leaves the selection as it was.
void TVeSearchBlockDlg::Button4Click() {
  const int r = shell::FindSearchRow(rows_, Edit1->text().toStdString());
  if (r < 0) {
    form_.Beep();
    return;
  }
  ListView1->setCurrentItem(ListView1->topLevelItem(r));
  ListClick();
}

// Enables the edit button and moves the tree's current item to the row's block, when that block
// has a node.
void TVeSearchBlockDlg::ListClick() {
  const QTreeWidgetItem* row = ListView1->currentItem();
  if (!row) return;
  Button5->setEnabled(true);
  if (QTreeWidgetItem* node = NodeOfBlock(row->data(0, kBlockRole).toInt())) {
    TreeView1->setCurrentItem(node);
    TreeView1->scrollToItem(node);
  }
}

// Searches the list for the row with the current node's block index. The root carries -1, so it
// finds no row and the list selection stays; the edit button is still enabled.
void TVeSearchBlockDlg::TreeClick() {
  Button5->setEnabled(true);
  const int32_t index = SelectedNodeBlock();
  for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
    QTreeWidgetItem* row = ListView1->topLevelItem(r);
    if (row->data(0, kBlockRole).toInt() != index) continue;
    ListView1->setCurrentItem(row);
    ListView1->scrollToItem(row);
    return;
  }
}

// Only a block node changes FoundIndex. With the root or nothing selected, the dialog still closes
// with FoundIndex unchanged.
void TVeSearchBlockDlg::Button1Click() {
  const int32_t index = SelectedNodeBlock();
  if (index >= 0 && index < form_.BlockList.Count()) {
    shell::SelectFoundBlock(form_, index);
    FoundIndex = index;
  }
  accept();
}

// Works on the tree's current node, which ListClick keeps in step with the list.
void TVeSearchBlockDlg::Button5Click() {
  const int32_t index = SelectedNodeBlock();
  model::TBlock* b = index >= 0 && index < form_.BlockList.Count() ? form_.BlockList.Get(index) : nullptr;
  // Superblocks and plug-in blocks, and blocks inside a superblock, are edited elsewhere.
  if (!b || b->TypeId == 383 || b->TypeId == 385 || b->ParentIndex >= 0) {
    // Shown for the root too, since its index -1 leaves b null.
    form_.MsgBox(kTextNotEditable, 1002, MB_ICONERROR);
    return;
  }
  // After the parameter dialog, the block's name is copied into the tree node, rows_ and the
  // current list row, so all three show the same name.
  b->GetParameter();
  const QString name = QString::fromStdString(b->BlockName);
  TreeView1->currentItem()->setText(0, name);
  for (shell::TSearchRow& r : rows_)
    if (r.Index == index) r.Name = b->BlockName;
  if (QTreeWidgetItem* row = ListView1->currentItem()) row->setText(0, name);
}

// Remembers the current row's block index before re-sorting and passes it to FillList, so the same
// block stays selected. Column numbers outside 0..kSearchColumns-1 are ignored.
void TVeSearchBlockDlg::SortBy(int column) {
  if (column < 0 || column >= shell::kSearchColumns) return;
  const QTreeWidgetItem* current = ListView1->currentItem();
  const int32_t selected = current ? current->data(0, kBlockRole).toInt() : -1;
  sortColumn_ = column;
  shell::SortSearchRows(rows_, column);
  FillList(selected);
}

// Covers the root and every block node. Switching icons on restores each one from kIconRole.
void TVeSearchBlockDlg::ShowIcons(bool on) {
  std::vector<QTreeWidgetItem*> items = {root_};
  items.insert(items.end(), nodes_.begin(), nodes_.end());
  for (QTreeWidgetItem* item : items) item->setIcon(0, on ? item->data(0, kIconRole).value<QIcon>() : QIcon());
}

}  // namespace velix::ui
