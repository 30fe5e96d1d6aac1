#pragma once
// The I/O window "Ein-/Ausgänge": block inputs and external values typed or stepped, block
// outputs watched, over the designer core's I/O table.
#include "animation/designer/IOTable.h"

#include <QWidget>

class QTableView;
class QToolButton;

namespace velix::anx {

class TForm2;
class TGridView;

class TANXIOForm : public QWidget {
 public:
  explicit TANXIOForm(TForm2& designer);
  ~TANXIOForm() override;
  void ShowInputs();
  void ShowOutputs();
  TIOTable Table;
  TGridView* IOStringGrid;
  QToolButton* SwitchButton;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ApplyWidth(int width);
  void KeepNumbersInView();
};

}  // namespace velix::anx
