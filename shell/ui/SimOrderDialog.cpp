/*
 * Lists the form's evaluation-order rows in a five-column view, with a search by name. The rows
 * are copied once, in the constructor's initializer list, and are not refreshed while the dialog
 * is open. A header click sorts that copy and Fill rebuilds every item from it, so item index n
 * always shows rows_[n]. SearchClick relies on this when it turns a row index into the item to
 * select.
 */
#include "shell/ui/SimOrderDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "shell/MainForm.h"

namespace velix::ui {

TVeSimOrderDialog::TVeSimOrderDialog(QWidget* owner, TMainForm& form)
    : QDialog(owner), form_(form), rows_(shell::EvalOrderRows(form)) {
  setWindowTitle(QStringLiteral("Block-Simulationsreihenfolge"));
  resize(560, 420);
  auto* layout = new QVBoxLayout(this);
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({"Pos.", "Name", "Typ", "Index", "Ebene"});
  ListView1->header()->setSectionsClickable(true);
  connect(ListView1->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortBy(static_cast<shell::TEvalOrderColumn>(column)); });
  layout->addWidget(ListView1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Edit1 = new QLineEdit(this));
  bottom->addWidget(SearchBtn = new QPushButton(QStringLiteral("&Suchen"), this));
  bottom->addStretch();
  bottom->addWidget(OKBtn = new QPushButton(QStringLiteral("OK"), this));
  layout->addLayout(bottom);
  OKBtn->setDefault(true);
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchClick(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  Fill();
}

void TVeSimOrderDialog::Fill() {
  // Clearing first means a re-sort replaces the items instead of appending a second copy.
  ListView1->clear();
  for (const shell::TEvalOrderRow& r : rows_) {
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, QString::number(r.Pos));
    item->setText(1, QString::fromStdString(r.Name));
    item->setText(2, QString::fromStdString(r.Type));
    item->setText(3, QString::number(r.Index));
    item->setText(4, QString::fromStdString(r.Level));
  }
}

void TVeSimOrderDialog::SortBy(shell::TEvalOrderColumn column) {
  shell::SortEvalOrderRows(rows_, column);
  Fill();
}

void TVeSimOrderDialog::SearchClick() {
  const int row = shell::FindEvalOrderRow(rows_, Edit1->text().toStdString());
  if (row < 0) {
    // When no row matches, the current selection and scroll position stay as they were.
    form_.Beep();
    return;
  }
  // The index from FindEvalOrderRow is a position in rows_, which equals the item's position
  // because Fill adds items in vector order.
  QTreeWidgetItem* item = ListView1->topLevelItem(row);
  ListView1->setCurrentItem(item);
  ListView1->scrollToItem(item);
}

}  // namespace velix::ui
