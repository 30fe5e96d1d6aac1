/*
 * This file implements the watch window as a three-column tree that mirrors a TWatchEntryList. The
 * row index always equals the entry index. The constructor adds one row for each existing entry
 * and hooks the list's OnChange, so additions, changes, deletions and clearing are replayed at the
 * same index. It also sets each entry's OnValueChanged, which refreshes only the value column and
 * the tip. The context menu and a double click act on the selected rows by index and open dialogs
 * through ShowAddDialog and ShowModifyDialog. AddWatchDlg offers the symbols not yet watched, and
 * VarModifyDlg parses typed text into the symbol's variable.
 */
#include "plc/editor/ui/WatchDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "plc/compiler/DeclParser.h"
#include "plc/engine/PlcTexts.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::plc::editor {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The list views' grid: a line below every row and right of every cell.
class GridLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The default item is painted first and the grid lines are drawn over it. The save and restore
  // keep the grey pen from reaching later cells painted with the same painter.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(WatchGridColour());
    const QRect& r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }
};

// This is also set as the header's minimum section size, so dragging a column cannot make it
// narrower than the clamp in SetColumnWidths allows.
constexpr int kMinColumnWidth = 10;
// Each row of the add dialog asks for this width, so a narrower dialog scrolls sideways instead of
// cutting names off.
constexpr int kVarColumnWidth = 500;
}  // namespace

QColor WatchGridColour() { return QColor(192, 192, 192); }

// The checks run in order: input, then output, then read-only. A symbol that is both input and
// read-only therefore gets the input colour. Read-only rows take the palette's button colour so
// they follow the current style.
QColor WatchRowColour(const TSPSNamedVarClass& symbol) {
  if (symbol.IsInput()) return QColor(255, 251, 240);
  if (symbol.IsOutput()) return QColor(166, 202, 240);
  if (symbol.IsReadOnly()) return QApplication::palette().color(QPalette::Button);
  return QColor(255, 255, 255);
}

WatchDlg::WatchDlg(QWidget* editor, TWatchEntryList& list, TSPSNamedVars& symbols)
    : DockForm(editor, QStringLiteral("Beobachten/Ändern")), Watches(list), Symbols(symbols), Rows(new QTreeWidget) {
  resize(260, 200);
  Rows->setColumnCount(3);
  Rows->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Typ"), QStringLiteral("Wert")});
  // The initial widths go through SetColumnWidths so that the minimum-width clamp also applies to
  // them.
  SetColumnWidths({80, 60, 100});
  Rows->header()->setMinimumSectionSize(kMinColumnWidth);
  Rows->setRootIsDecorated(false);
  Rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Rows->setItemDelegate(new GridLineDelegate(Rows));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Rows);
  Popup = new QMenu(this);
  // The lambda looks up ShowAddDialog only when clicked. It is assigned further down and may later
  // be replaced, so binding it here directly would capture an empty function.
  Items[kAdd] = Popup->addAction(QStringLiteral("&Hinzufügen..."), this, [this] { ShowAddDialog(); });
  Items[kDelete] = Popup->addAction(QStringLiteral("&Löschen"), this, &WatchDlg::DeleteSelection);
  Items[kModify] = Popup->addAction(QStringLiteral("&Wert ändern..."), this, &WatchDlg::ModifySelected);
  Popup->addSeparator();
  const std::pair<const char*, int> radixes[] = {{"&Binär", 2}, {"&Octal", 8}, {"&Dezimal", 10}, {"He&xadezimal", 16}};
  // Items[kBinary + i] relies on the enum order kBinary, kOctal, kDecimal, kHex matching the order
  // 2, 8, 10, 16 in radixes.
  for (int i = 0; i < 4; ++i)
    Items[kBinary + i] = Popup->addAction(QString::fromUtf8(radixes[i].first), this,
                                          [this, r = radixes[i].second] { SetRadixOfSelection(r); });
  Rows->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Rows, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click with nothing selected selects the row under the mouse, so the menu has a
    // target. An existing selection is kept, even when the click lands on another row.
    if (Rows->selectedItems().isEmpty())
      if (QTreeWidgetItem* row = Rows->itemAt(at)) row->setSelected(true);
    // Called just before exec, so the enabled states reflect any selection made a line earlier.
    PreparePopup();
    Popup->exec(Rows->viewport()->mapToGlobal(at));
  });
  connect(Rows, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
    // The selection is narrowed to the clicked row because ModifySelected acts on the first
    // selected row only.
    Rows->clearSelection();
    row->setSelected(true);
    ModifySelected();
  });
  ShowAddDialog = [this] {
    AddWatchDlg dialog(this, Watches, Symbols);
    ::velix::ui::ExecModal(dialog);
  };
  ShowModifyDialog = [this](TWatchEntry& entry) {
    VarModifyDlg dialog(this, entry);
    ::velix::ui::ExecModal(dialog);
  };
  // The callback is installed before the replay below. Existing entries are then sent through the
  // same kAdded path as new ones, which creates both their rows and their value callbacks.
  Watches.OnChange = [this](int kind, int index) { ListChanged(kind, index); };
  for (int i = 0; i < Watches.Count(); ++i) ListChanged(TWatchEntryList::kAdded, i);
}

WatchDlg::~WatchDlg() { Detach(); }

// Calling this twice is harmless. It unhooks the list and every entry so that no callback reaches
// this window after destruction. The rows themselves are left in place.
void WatchDlg::Detach() {
  if (Detached) return;
  Detached = true;
  Watches.OnChange = nullptr;
  for (int i = 0; i < Watches.Count(); ++i) Watches.Get(i).OnValueChanged = nullptr;
}

std::array<int, 3> WatchDlg::ColumnWidths() const {
  return {Rows->columnWidth(0), Rows->columnWidth(1), Rows->columnWidth(2)};
}

// For example, stored widths {5, 60, 100} are shown as {10, 60, 100}.
void WatchDlg::SetColumnWidths(const std::array<int, 3>& widths) {
  // A stored width below the minimum shows the column at the minimum.
  for (int c = 0; c < 3; ++c) Rows->setColumnWidth(c, std::max(widths[static_cast<size_t>(c)], kMinColumnWidth));
}

// The tip names the value in the other bases: it follows every change of the value.
void WatchDlg::SetInfoTip(QTreeWidgetItem* row, const TWatchEntry& entry) {
  // The same tip is put on all three cells, so hovering anywhere on the row shows it.
  const QString tip = Q(entry.InfoTip());
  for (int c = 0; c < 3; ++c) row->setToolTip(c, tip);
}

void WatchDlg::FillRow(QTreeWidgetItem* row, TWatchEntry& entry) {
  row->setText(0, Q(entry.Name()));
  row->setText(1, Q(entry.TypeText()));
  row->setText(2, Q(entry.ValueText()));
  SetInfoTip(row, entry);
  // Only entries with a symbol change the background; others keep the tree's default.
  if (entry.Symbol())
    for (int c = 0; c < 3; ++c) row->setBackground(c, WatchRowColour(*entry.Symbol()));
}

void WatchDlg::ListChanged(int kind, int index) {
  switch (kind) {
    // A new QTreeWidgetItem(Rows) is appended at the end, so the row matches the index only when
    // the list adds entries at its end.
    case TWatchEntryList::kAdded: {
      TWatchEntry& entry = Watches.Get(index);
      entry.OnValueChanged = [this](TWatchEntry& e) { ValueChanged(e); };
      FillRow(new QTreeWidgetItem(Rows), entry);
      break;
    }
    case TWatchEntryList::kChanged:
      if (QTreeWidgetItem* row = Rows->topLevelItem(index)) {
        // The callback is set again because the entry at this index may be a different object that
        // has none.
        Watches.Get(index).OnValueChanged = [this](TWatchEntry& e) { ValueChanged(e); };
        FillRow(row, Watches.Get(index));
      }
      break;
    // takeTopLevelItem hands the row over to the caller, so it must be deleted here. An index out
    // of range yields null, and deleting null does nothing.
    case TWatchEntryList::kDeleted: delete Rows->takeTopLevelItem(index); break;
    case TWatchEntryList::kCleared: Rows->clear(); break;
  }
}

// The entry does not carry its index, so the row is found by scanning for the entry's address.
// This costs one pass over the list per value change.
void WatchDlg::ValueChanged(TWatchEntry& entry) {
  for (int i = 0; i < Watches.Count(); ++i) {
    if (&Watches.Get(i) != &entry) continue;
    QTreeWidgetItem* row = Rows->topLevelItem(i);
    const QString text = Q(entry.ValueText());
    if (row == nullptr) return;
    // Comparing first skips a repaint when only the notation of another base changed.
    if (row->text(2) != text) row->setText(2, text);
    SetInfoTip(row, entry);
    return;
  }
}

// Returns the selected row indices in ascending order, whatever the order in which they were
// clicked.
std::vector<int> WatchDlg::SelectedIndices() const {
  std::vector<int> out;
  for (int i = 0; i < Rows->topLevelItemCount(); ++i)
    if (Rows->topLevelItem(i)->isSelected()) out.push_back(i);
  return out;
}

// Example: with two rows selected, one of which has a fixed notation, Delete is enabled, Modify is
// disabled because it needs exactly one writable row, and all four radix items are disabled.
void WatchDlg::PreparePopup() {
  const std::vector<int> selected = SelectedIndices();
  bool fixed = false;
  for (int i : selected) fixed = fixed || Watches.Get(i).HasFixedNotation();
  const bool writable = selected.size() == 1 && Watches.Get(selected[0]).Symbol() &&
                        !Watches.Get(selected[0]).Symbol()->IsReadOnly();
  Items[kModify]->setEnabled(writable);
  Items[kDelete]->setEnabled(!selected.empty());
  for (int i = kBinary; i <= kHex; ++i) Items[static_cast<size_t>(i)]->setEnabled(!selected.empty() && !fixed);
}

void WatchDlg::SetRadixOfSelection(int radix) {
  for (int i : SelectedIndices()) {
    Watches.Get(i).SetRadix(radix);
    // The whole row is refilled, not just the value, because the radix may also change the type
    // text and the tip.
    FillRow(Rows->topLevelItem(i), Watches.Get(i));
  }
}

void WatchDlg::DeleteSelection() {
  std::vector<int> selected = SelectedIndices();
  // Deleting from the highest index down keeps the remaining indices valid. For selected {1, 3},
  // entry 3 goes first; deleting 1 first would move the old entry 3 to index 2.
  std::sort(selected.rbegin(), selected.rend());
  for (int i : selected) Watches.DeleteEntry(i);
}

void WatchDlg::ModifySelected() {
  const std::vector<int> selected = SelectedIndices();
  if (selected.empty()) return;
  TWatchEntry& entry = Watches.Get(selected[0]);
  // Read-only entries and entries without a symbol are ignored silently, matching the menu item
  // that PreparePopup disables.
  if (entry.Symbol() && !entry.Symbol()->IsReadOnly()) ShowModifyDialog(entry);
}

// ---- "Variablen auswählen" -------------------------------------------------------------------

AddWatchDlg::AddWatchDlg(QWidget* owner, TWatchEntryList& list, TSPSNamedVars& symbols)
    : QDialog(owner), Watches(list), Symbols(symbols), VarLV(new QListWidget) {
  setWindowTitle(QStringLiteral("Variablen auswählen"));
  // A plain click selects one row, Ctrl and Shift extend the selection, as in the watch window.
  VarLV->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VarLV->setItemDelegate(new GridLineDelegate(VarLV));
  VarLV->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The filter is installed on the viewport because mouse presses are delivered there, not to the
  // list widget itself.
  VarLV->viewport()->installEventFilter(this);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    AddSelected();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click adds the selection and rebuilds the list, so the added names disappear while
  // the dialog stays open for more.
  connect(VarLV, &QListWidget::itemDoubleClicked, this, [this] {
    AddSelected();
    Refill();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VarLV);
  layout->addWidget(buttons);
  Refill();
}

bool AddWatchDlg::eventFilter(QObject* watched, QEvent* event) {
  // A press while no row is selected selects the row at the mouse's height, also beside its
  // text.
  if (watched == VarLV->viewport() && event->type() == QEvent::MouseButtonPress && VarLV->selectedItems().isEmpty()) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (VarLV->itemAt(at) == nullptr) {
      // The row is probed at x = 1 on the same height, which finds the row even when the press
      // lands right of its text.
      if (QListWidgetItem* row = VarLV->itemAt(QPoint(1, at.y()))) {
        row->setSelected(true);
        // NoUpdate moves the current row without touching the selection just set. Returning true
        // consumes the press, so the default handling cannot clear the selection again.
        VarLV->setCurrentItem(row, QItemSelectionModel::NoUpdate);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AddWatchDlg::Refill() {
  VarLV->clear();
  // Only names that Unwatched reports are offered. A name without a symbol gets no colour.
  for (const std::string& name : Watches.Unwatched(Symbols)) {
    auto* row = new QListWidgetItem(Q(name), VarLV);
    // one column, 500 wide (the list scrolls sideways where the dialog is narrower)
    row->setSizeHint(QSize(kVarColumnWidth, VarLV->fontMetrics().height() + 4));
    if (auto symbol = Symbols.FindSymbol(name)) row->setBackground(WatchRowColour(*symbol));
  }
}

void AddWatchDlg::AddSelected() {
  // In the list's order, whatever the order of the clicks that chose the rows.
  for (int i = 0; i < VarLV->count(); ++i)
    if (QListWidgetItem* row = VarLV->item(i); row->isSelected()) Watches.AddEntry(row->text().toStdString(), Symbols);
}

// ---- "Variable verändern" ---------------------------------------------------------------------

VarModifyDlg::VarModifyDlg(QWidget* owner, TWatchEntry& entry)
    : QDialog(owner), Entry(entry), Label(new QLabel), ValueEdit(new QLineEdit), BoolCombo(new QComboBox) {
  setWindowTitle(QStringLiteral("Variable verändern"));
  // The label reads as an assignment in the form "name:type:=".
  Label->setText(Q(entry.Name() + ":" + entry.TypeText() + ":="));
  Label->setFont(QFont(QStringLiteral("Courier New")));
  Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BoolCombo->addItems({QStringLiteral("false"), QStringLiteral("true")});
  // Both editors are always created, and this flag decides which one is visible. For a BOOL symbol
  // holding true, the combo starts at index 1 and the line edit is hidden.
  const bool isBool = entry.Symbol() && entry.Symbol()->Value().Type() == spsBool;
  if (isBool) BoolCombo->setCurrentIndex(entry.Symbol()->Value().GetBool() ? 1 : 0);
  else ValueEdit->setText(Q(entry.ValueText()));
  ValueEdit->setVisible(!isBool);
  BoolCombo->setVisible(isBool);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &VarModifyDlg::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(Label);
  row->addWidget(ValueEdit);
  row->addWidget(BoolCombo);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The default shows a message box through the application's UI services. Tests assign their own
  // function instead.
  Report = [](const QString& caption, const QString& text, unsigned flags) {
    ui::AppUiServices().MessageBox(text.toStdString(), caption.toStdString(), flags);
  };
}

QString VarModifyDlg::LabelText() const { return Label->text(); }

// Without a symbol there is nothing to write, so the dialog is rejected. BOOL values are written
// straight from the combo without parsing.
void VarModifyDlg::Confirm() {
  if (!Entry.Symbol()) return reject();
  TSPSVar& var = Entry.Symbol()->Value();
  if (var.Type() == spsBool) {
    var.SetBool(BoolCombo->currentIndex() == 1);
    return accept();
  }
  std::string message;
  try {
    TParser parser;
    parser.SetOnError([&message](const void*, const std::string& text, SourcePos) {
      // Only the first parser message is kept.
      if (message.empty()) message = text;
    });
    // The whole text is the value: "1,5" must not quietly become 1.
    parser.ParseValueInto(ValueEdit->text().toStdString(), var, true);
  } catch (const std::exception& e) {
    // The dialog still closes after an exception, unlike after a parser message.
    Report(QStringLiteral("Fehler"), Q(e.what()), MB_OK | MB_ICONERROR);
    return accept();
  }
  if (!message.empty()) {
    const size_t close = message.find(']');
    // The text after the first ']' is the body, and ExtractBracketContent supplies the caption. A
    // message without ']' is shown whole as the body.
    Report(Q(ExtractBracketContent(message)), Q(close == std::string::npos ? message : message.substr(close + 1)), MB_OK);
    return;  // stays open
  }
  accept();
}

}  // namespace velix::plc::editor
