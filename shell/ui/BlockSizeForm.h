#pragma once
// "Blockgröße": a small tool window that shows the size of the selected blocks and sets it.
#include <QPushButton>
#include <QWidget>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TIntegerEdit;
class TUpDown;

class TBlockSizeForm : public QWidget {
 public:
  TBlockSizeForm(QWidget* owner, TMainForm& form);
  QPushButton* SetButton = nullptr;  // "&Zuweisen"
  TIntegerEdit* RelSizeEdit = nullptr;  // "Relative &Größe:" in %, 50..100, "%3d"
  TUpDown* UpDown1 = nullptr;
  // Follows the selection: enabled with one, the first selected block's size as the block has
  // it (a record may hold a size outside the field's range), black for exactly one block and
  // silver otherwise.
  void UpdateBlockSizeWindow();
  // Assigns the field's value to the selected blocks; a text the field refuses (also a size
  // outside 50..100 shown from a block) shows the field's message and changes nothing.
  void SetButtonClick();

 private:
  TMainForm& form_;
};

}  // namespace velix::ui
