/*
 * Shows a TStringGrid in a QTableView by shifting rows: model row r is grid row r + 1, since grid
 * row 0 supplies the column titles. Editing, display overrides, painting and selection all go
 * through optional std::function callbacks, and any left empty falls back to Qt's default
 * behaviour. ShowGridCell copies the grid's current cell into the view, with Syncing set so that
 * the copy is not reported back through CellSelected.
 */
#include "animation/ui/designer/GridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace velix::anx {

namespace {

// Builds an opaque QColor from the red, green and blue channels of a TColor.
QColor Qc(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

class TCellDelegate : public QStyledItemDelegate {
 public:
  TCellDelegate(TGridView* view) : QStyledItemDelegate(view), View(view) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool current = index == View->currentIndex();
    // With no Paint callback, the default TCellPaint has Custom false, so the cell is drawn by the
    // style.
    const TCellPaint look = View->Paint ? View->Paint(index.column(), index.row() + 1, current) : TCellPaint{};
    if (!look.Custom) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    p->save();
    p->fillRect(option.rect, Qc(look.Background));
    p->setPen(Qc(look.Text));
    p->setClipRect(option.rect);
    // The 2-pixel top inset for top-aligned text matches the row height that FitRowsToFont
    // reserves above the text.
    const QRect text = View->CentredText ? option.rect.adjusted(2, 0, -1, 0) : option.rect.adjusted(2, 2, -1, 0);
    const Qt::Alignment vertical = View->CentredText ? Qt::AlignVCenter : Qt::AlignTop;
    p->drawText(text, Qt::AlignLeft | vertical | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && View->Editing) {
      const int col = index.column(), row = index.row() + 1;
      // The lambda checks Editing again on each keystroke, so a callback cleared after the editor
      // opened is not called.
      QObject::connect(line, &QLineEdit::textEdited, View, [view = View, col, row](const QString& text) {
        if (view->Editing) view->Editing(col, row, text);
      });
    }
    return editor;
  }
  TGridView* View;
};

}  // namespace

TStringGridModel::TStringGridModel(TStringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), Grid(grid) {}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int row = index.row() + 1;
  // A null QString from Shown falls back to the grid's text, but an empty non-null one shows a
  // blank cell.
  if (role == Qt::DisplayRole && Shown) {
    const QString s = Shown(index.column(), row);
    if (!s.isNull()) return s;
  }
  return QString::fromStdString(Grid.Cell(index.column(), row));
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Without Typed the edit is refused and the cell keeps its old text.
  if (role != Qt::EditRole || !Typed) return false;
  Typed(index.column(), index.row() + 1, value.toString());
  emit dataChanged(index, index);
  return true;
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return QString::fromStdString(Grid.Cell(section, 0));
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Editable && Editable(index.column(), index.row() + 1)) f |= Qt::ItemIsEditable;
  return f;
}

void TStringGridModel::Refresh() {
  // A reset also clears the view's current index, which is why ShowGridCell sets it again
  // afterwards.
  beginResetModel();
  endResetModel();
}

TGridView::TGridView(TStringGrid& grid, QWidget* parent) : QTableView(parent), Model(new TStringGridModel(grid, this)) {
  setModel(Model);
  setItemDelegate(new TCellDelegate(this));
  verticalHeader()->hide();
  FitRowsToFont();
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setWordWrap(false);
  setMouseTracking(true);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            // Changes made by ShowGridCell arrive here with Syncing set and are not reported.
            if (Syncing || !now.isValid() || !CellSelected) return;
            CellSelected(now.column(), now.row() + 1);
          });
}

void TGridView::FitRowsToFont() {
  // The text's line plus the 2 pixels above it and the grid line below it.
  const int line = fontMetrics().height();
  // For example, a font 13 pixels high gives 16-pixel rows, and a font 20 pixels high gives 23.
  const int row = std::max(16, line + 3);
  // The minimum first: the default is bounded by the minimum in force when it is set.
  verticalHeader()->setMinimumSectionSize(row);
  verticalHeader()->setDefaultSectionSize(row);
  horizontalHeader()->setFixedHeight(std::max(18, horizontalHeader()->fontMetrics().height() + 4));
}

void TGridView::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) FitRowsToFont();
}

void TGridView::ShowGridCell() {
  Syncing = true;
  Model->Refresh();
  const TStringGrid& g = Model->Grid;
  // A grid Row of 0, which is the title row, maps to model row -1, so the index is invalid and the
  // current cell stays unchanged.
  const QModelIndex index = Model->index(g.Row - 1, g.Col);
  if (index.isValid()) {
    setCurrentIndex(index);
    scrollTo(index);
  }
  Syncing = false;
  viewport()->update();
}

QRect TGridView::CellRectInParent(int col, int row) const {
  // visualRect is in viewport coordinates, so it is mapped through the viewport to the parent.
  const QRect r = visualRect(Model->index(row - 1, col));
  return QRect(viewport()->mapTo(parentWidget(), r.topLeft()), r.size());
}

}  // namespace velix::anx
