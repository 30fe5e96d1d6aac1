#pragma once
// The superblock's dialog "Superblock": the superblock file, the inputs and outputs its
// interface gives the block, a search for another file, the file opened for editing in a second
// instance of the program, and the export parameters' values. Everything is done on a working
// copy of the interface and the export parameters; the block takes it on OK only.
#include <functional>
#include <string>

#include "model/ui/BlockDialog.h"
#include "studies/SuperblockWorkingCopy.h"

class QListWidget;

namespace velix {
class TDataFileDialogs;
}

namespace velix::ui {

class TSuperblockDialog : public TVeBlockDialog {
 public:
  TSuperblockDialog(QWidget* owner, studies::TSuperblock& block);

  QLineEdit* FilenameEdit = nullptr;
  QPushButton* SearchButton = nullptr;
  QListWidget* InListbox = nullptr;
  QListWidget* OutListbox = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* ExportParButton = nullptr;

  // The file named in FilenameEdit read into the working copy: a name the user typed or chose
  // with the extension ".SBL", the block's own name as it stands; see
  // TSuperblockWorkingCopy::ValidateFile. On success FilenameEdit shows the resolved name.
  bool ValidateFile(bool keepValues, bool showMessages);
  void FillPortLists();
  // The file's tool picture, else the type's picture from the tool library.
  void ShowPicture();
  void SearchButtonClick();
  void EditButtonClick();
  void ExportParButtonClick();
  void OKBtnClick() override;

  const studies::TSuperblockWorkingCopy& WorkingCopy() const { return work_; }

  // The open dialog of "S&uchen..." (the Qt dialogs when unset; tests script it).
  static TDataFileDialogs* FileDialogs;
  // Starts the second instance on a file; the program's own start when unset.
  static std::function<bool(const std::string& fileName)> StartEditor;

 private:
  studies::TSuperblock& block_;
  studies::TSuperblockWorkingCopy work_;
  // What FilenameEdit shows for the block's own file: its stored name, or the name the search
  // folders resolved it to. While the edit shows it, the file is the one the run reads.
  std::string ownName_;
};

}  // namespace velix::ui
