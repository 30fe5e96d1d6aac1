#pragma once
// The list of blocks whose state the initial-state file lacked (or held for another type),
// shown at run start; the run goes on.
#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace velix::ui {

class TInitErrorDialog : public QDialog {
 public:
  TInitErrorDialog(QWidget* owner, const std::string& stateFileName, const std::vector<std::string>& lines);
  QLineEdit* FilenameEdit;
  QListWidget* ListBox1;
};

}  // namespace velix::ui
