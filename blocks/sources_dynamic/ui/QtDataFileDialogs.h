#pragma once
// The file dialogs of the data-file buttons on Qt: save and open dialogs by filter and the
// project-information dialog.
#include "foundation/DataFileDialogs.h"

class QWidget;

namespace velix::ui {

class TQtDataFileDialogs : public TDataFileDialogs {
 public:
  explicit TQtDataFileDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  bool ExecuteSave(std::string& fileName, const std::string& filter) override;
  bool ExecuteOpen(std::string& fileName, const std::string& filter) override;
  bool EditProjectInfo(TProjectInfo& info) override;

 private:
  QWidget* owner_;
};

}  // namespace velix::ui
