#pragma once
// "Block-Info": the block's name, the blocks feeding its inputs and the blocks its outputs feed.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace velix::model {
class TBlock;
}

namespace velix::ui {

class TBlockInfoDialog : public QDialog {
 public:
  TBlockInfoDialog(QWidget* owner, const model::TBlock& block);

  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button3 = nullptr;  // Hilfe
  QLabel* NameLabel = nullptr;
  QListWidget* InLB = nullptr;
  QListWidget* OutLB = nullptr;

  void Button3Click();

 protected:
  // Shown in the middle of the screen.
  void showEvent(QShowEvent* event) override;
};

}  // namespace velix::ui
