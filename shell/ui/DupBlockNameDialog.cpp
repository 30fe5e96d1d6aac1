/*
 * Shows the names it is given, one list row each in the given order, under a fixed explanatory
 * label. The single OK button accepts the dialog; the list is exposed so callers can read it.
 */
#include "shell/ui/DupBlockNameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velix::ui {

TDupBlockNameDialog::TDupBlockNameDialog(QWidget* owner, const std::vector<std::string>& names) : QDialog(owner) {
  setWindowTitle("Mehrfache Export-Blocknamen");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Folgende Export-Blocknamen sind mehrfach vorhanden:", this));
  ListBox1 = new QListWidget(this);
  for (const std::string& n : names) ListBox1->addItem(QString::fromStdString(n));
  layout->addWidget(ListBox1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace velix::ui
