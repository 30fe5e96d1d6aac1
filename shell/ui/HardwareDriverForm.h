#pragma once
// "Hardwaretreiber": the drivers the driver loader finds in the program's "drv" folder.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class THW_DRForm : public QDialog {
 public:
  // Searches once on creation.
  THW_DRForm(QWidget* owner, TMainForm& form);
  QLabel* DirectoryLbl = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* SearchBtn = nullptr;  // "&Erneut suchen"
  void SearchBtnClick();

 private:
  TMainForm& form_;
};

}  // namespace velix::ui
