#pragma once
// The data-file dialogs on Qt's file dialogs: the save dialog with its overwrite question and
// the open dialog; the project information is kept as it comes.
#include <QWidget>

#include "foundation/DataFileDialogs.h"

namespace velix::display::ui {

class TQtDataFileDialogs : public TDataFileDialogs {
 public:
  explicit TQtDataFileDialogs(QWidget* owner) : owner_(owner) {}
  bool ExecuteSave(std::string& fileName, const std::string& filter) override;
  bool ExecuteOpen(std::string& fileName, const std::string& filter) override;
  bool EditProjectInfo(TProjectInfo&) override { return true; }

 private:
  QWidget* owner_;
};

}  // namespace velix::display::ui
