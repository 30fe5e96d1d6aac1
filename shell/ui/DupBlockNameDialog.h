#pragma once
// "Mehrfache Export-Blocknamen": the export block names that occur more than once.
#include <QDialog>
#include <QListWidget>

#include <string>
#include <vector>

namespace velix::ui {

class TDupBlockNameDialog : public QDialog {
 public:
  TDupBlockNameDialog(QWidget* owner, const std::vector<std::string>& names);
  QListWidget* ListBox1 = nullptr;
};

}  // namespace velix::ui
