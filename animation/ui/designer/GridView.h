#pragma once
// A table view of one of the designer's core grids: row 0 of the grid is the header, typed text
// goes to a callback, and a painter draws each cell as the designer wants it.
#include "animation/StringGrid.h"
#include "platform/Canvas.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace velix::anx {

class TStringGridModel : public QAbstractTableModel {
 public:
  TStringGridModel(TStringGrid& grid, QObject* parent);
  int rowCount(const QModelIndex& = {}) const override { return Grid.RowCount - 1; }
  int columnCount(const QModelIndex& = {}) const override { return Grid.ColCount; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The grid changed as a whole.
  void Refresh();

  std::function<bool(int col, int row)> Editable;
  std::function<void(int col, int row, const QString&)> Typed;
  std::function<QString(int col, int row)> Shown;  // a text drawn instead (masked cells)
  TStringGrid& Grid;
};

// How a cell is painted: background and text colour (0x00BBGGRR), or nothing to use the style.
struct TCellPaint {
  bool Custom = false;
  TColor Background = 0xFFFFFF;
  TColor Text = 0;
};

class TGridView : public QTableView {
 public:
  TGridView(TStringGrid& grid, QWidget* parent);
  TStringGridModel* Model;
  // Asked for every cell (grid column and row) when it is painted.
  std::function<TCellPaint(int col, int row, bool current)> Paint;
  // The current cell changed by the user (grid column and row).
  std::function<void(int col, int row)> CellSelected;
  // Every change of an open cell editor's text, before the edit is committed.
  std::function<void(int col, int row, const QString& text)> Editing;
  // Puts the view's current cell where the grid says, without reporting it.
  void ShowGridCell();
  // The value cell's rectangle in the parent's coordinates.
  QRect CellRectInParent(int col, int row) const;
  bool Syncing = false;
  // Custom-painted text: 2 pixels from the cell's left edge, either 2 pixels below its top
  // (false) or centred vertically (true).
  bool CentredText = false;
  // Rows 16 pixels high and the title row 18, or as high as the view's font needs: a text
  // 2 pixels below the cell's top keeps its underscores and descenders above the grid line.
  void FitRowsToFont();

 protected:
  void changeEvent(QEvent* e) override;
};

}  // namespace velix::anx
