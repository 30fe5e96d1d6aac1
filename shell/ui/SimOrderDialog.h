#pragma once
// "Block-Simulationsreihenfolge": the blocks in evaluation order with their level, sortable by
// any column, with a search by name.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "shell/EvalOrderRows.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TVeSimOrderDialog : public QDialog {
 public:
  // The rows of the form's evaluation order as it stands (computed over the expanded diagram).
  TVeSimOrderDialog(QWidget* owner, TMainForm& form);

  QTreeWidget* ListView1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton *SearchBtn = nullptr, *OKBtn = nullptr;

  // A click on column `column`'s header.
  void SortBy(shell::TEvalOrderColumn column);
  // "&Suchen": selects and shows the first row whose name holds Edit1's text; beeps without one.
  void SearchClick();

 private:
  void Fill();

  TMainForm& form_;
  std::vector<shell::TEvalOrderRow> rows_;
};

}  // namespace velix::ui
