#pragma once
// "Blockgröße": a small tool window that shows the size of the selected blocks and sets it.
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TBlockSizeForm : public QWidget {
 public:
  TBlockSizeForm(QWidget* owner, TMainForm& form);
  QPushButton* SetButton = nullptr;  // "&Zuweisen"
  QSpinBox* RelSizeEdit = nullptr;   // "Relative &Größe:" in %, 50..100
  // Follows the selection: enabled with one, the first selected block's size, black for
  // exactly one block and silver otherwise.
  void UpdateBlockSizeWindow();
  void SetButtonClick();

 private:
  TMainForm& form_;
};

}  // namespace velix::ui
