/*
 * A top-level window holding a three-column flat list; closing it runs OnClose after the base
 * close handling.
 */
#include "shell/ui/WatchedBlocksForm.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace velix::ui {

TWatchedBlocksForm::TWatchedBlocksForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setWindowTitle(QStringLiteral("Überwachte Blöcke"));
  setObjectName("TWatchedBlocksForm");
  auto* layout = new QVBoxLayout(this);
  List = new QTreeWidget(this);
  List->setRootIsDecorated(false);
  List->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Name"), QStringLiteral("Typ")});
  layout->addWidget(List);
  resize(360, 240);
}

void TWatchedBlocksForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // An empty OnClose does nothing.
  if (OnClose) OnClose();
}

}  // namespace velix::ui
