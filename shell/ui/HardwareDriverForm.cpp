/*
 * Lists the hardware drivers that SearchHardwareDrivers finds for the form, showing the folder
 * searched and one row per driver name. The search runs once on construction and again on each
 * click of the search button.
 */
#include "shell/ui/HardwareDriverForm.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "shell/HardwareDriverList.h"

namespace velix::ui {

THW_DRForm::THW_DRForm(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Hardwaretreiber");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("HW-Treiber im Verzeichnis", this));
  DirectoryLbl = new QLabel(this);
  DirectoryLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(DirectoryLbl);
  ListBox1 = new QListWidget(this);
  layout->addWidget(ListBox1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  SearchBtn = buttons->addButton("&Erneut suchen", QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  // Searching in the constructor fills the list before the dialog is first shown.
  SearchBtnClick();
}

void THW_DRForm::SearchBtnClick() {
  const shell::THardwareDriverList list = shell::SearchHardwareDrivers(form_);
  DirectoryLbl->setText(QString::fromStdString(list.Folder));
  // Cleared first, so a repeated search replaces the list instead of appending to it.
  ListBox1->clear();
  for (const std::string& name : list.Names) ListBox1->addItem(QString::fromStdString(name));
}

}  // namespace velix::ui
