#include "animation/elements/display/ui/DisplayChildViews.h"

#include "animation/elements/display/ColorListContent.h"
#include "animation/elements/display/GridContent.h"
#include "animation/elements/display/VideoContent.h"
#include "animation/elements/display/ui/VideoView.h"
#include "animation/ui/ChildWidgets.h"
#include "foundation/ui/Led.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace velix::anx {

namespace {

// The grid's rows as a model: row 0 of the grid is the header, the others the model's rows.
// The model keeps the counts it last announced, so rows added during a run are announced as
// inserted (the view takes on only the new ones) instead of a reset per step.
class TGridModel : public QAbstractTableModel {
 public:
  explicit TGridModel(TStringGridContent& grid, QObject* parent)
      : QAbstractTableModel(parent), Grid_(grid) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows_; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : Cols_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(Grid_.Cell(index.column(), index.row() + 1));
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return QString::fromStdString(Grid_.Cell(section, 0));
  }
  void Sync() {
    const int rows = Grid_.RowCount() - 1, cols = Grid_.ColCount();
    if (cols != Cols_ || rows < Rows_) {
      beginResetModel();
      Rows_ = rows;
      Cols_ = cols;
      endResetModel();
    } else if (rows > Rows_) {
      beginInsertRows(QModelIndex(), Rows_, rows - 1);
      Rows_ = rows;
      endInsertRows();
    }
  }
  void CellsChanged() {
    if (Rows_ > 0 && Cols_ > 0) emit dataChanged(index(0, 0), index(Rows_ - 1, Cols_ - 1));
    if (Cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, Cols_ - 1);
  }

 private:
  TStringGridContent& Grid_;
  int Rows_ = 0;
  int Cols_ = 0;
};

constexpr int kTallestShownRow = 8192;

class TGridView : public TQtChildView {
 public:
  TGridView(TChildControl& c, QWidget* parent) : TQtChildView(c, new QTableView(parent)) {
    auto* table = static_cast<QTableView*>(Widget());
    Model_ = new TGridModel(c.ContentAs<TStringGridContent>(), table);
    table->setModel(Model_);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setHighlightSections(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    const TStringGridContent& g = Control().ContentAs<TStringGridContent>();
    auto* table = static_cast<QTableView*>(Widget());
    if (aspect == TStringGridContent::aCells) {
      Model_->CellsChanged();
      return;
    }
    if (aspect != TStringGridContent::aSizes) Model_->Sync();
    for (int c = 0; c < g.ColCount(); ++c) table->setColumnWidth(c, g.ColWidth(c));
    // No screen shows more of a row than kTallestShownRow pixels, while the style paints the
    // header over its whole height at every repaint: a RowHeight of a million froze the
    // picture window for seconds per step. Taller rows are shown that tall.
    const int shown = std::min(g.RowHeight(), kTallestShownRow);
    table->verticalHeader()->setDefaultSectionSize(shown);
    table->horizontalHeader()->setFixedHeight(shown);
  }

 private:
  TGridModel* Model_;
};

class TColorListView : public TQtChildView {
 public:
  TColorListView(TChildControl& c, QWidget* parent) : TQtChildView(c, new ui::TColorListbox(parent)) {
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    const TColorListContent& list = Control().ContentAs<TColorListContent>();
    auto* box = static_cast<ui::TColorListbox*>(Widget());
    if (aspect == TColorListContent::aAppended && box->count() + 1 == static_cast<int>(list.Lines().size())) {
      Add(list.Lines().back(), list.ItemHeight());
      return;
    }
    box->clear();
    for (const TColorLine& l : list.Lines()) Add(l, list.ItemHeight());
  }

 private:
  void Add(const TColorLine& l, int height) {
    auto* box = static_cast<ui::TColorListbox*>(Widget());
    const int k = box->AddColor(QString::fromStdString(l.Text), l.Colour);
    box->item(k)->setSizeHint(QSize(0, std::max(1, height)));
  }
};

}  // namespace

void RegisterDisplayChildViews() {
  RegisterChildWidgetKind(TStringGridContent::kKind, [](TChildControl& c, QWidget* parent) {
    return std::make_unique<TGridView>(c, parent);
  });
  RegisterChildWidgetKind(TColorListContent::kKind, [](TChildControl& c, QWidget* parent) {
    return std::make_unique<TColorListView>(c, parent);
  });
  RegisterChildWidgetKind(TVideoContent::kKind, &MakeVideoView);
}

}  // namespace velix::anx
