#pragma once
// "Überwachte Blöcke": the window the menu shows for watched blocks. This system fills it with
// nothing; its list stays empty.
#include <QTreeWidget>
#include <QWidget>

namespace velix::ui {

class TWatchedBlocksForm : public QWidget {
  Q_OBJECT

 public:
  explicit TWatchedBlocksForm(QWidget* owner);
  QTreeWidget* List = nullptr;
};

}  // namespace velix::ui
