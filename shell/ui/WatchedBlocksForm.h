#pragma once
// "Überwachte Blöcke": the window the menu shows for watched blocks. This system fills it with
// nothing; its list stays empty.
#include <QTreeWidget>
#include <QWidget>
#include <functional>

namespace velix::ui {

class TWatchedBlocksForm : public QWidget {
  Q_OBJECT

 public:
  explicit TWatchedBlocksForm(QWidget* owner);
  QTreeWidget* List = nullptr;
  // The window was closed (its menu item loses the check).
  std::function<void()> OnClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace velix::ui
