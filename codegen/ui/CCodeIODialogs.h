#pragma once
// The CCODE block's dialog (which function of the I/O description the block calls) and the
// dialog that chooses the I/O description file, working on a copy of the settings until OK.
#include <QDialog>
#include <functional>
#include <string>

#include "codegen/CCodeConfig.h"
#include "model/ui/BlockDialog.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velix {
class TMainForm;
}

namespace velix::codegen {
class TCCodeIOBlock;
}

namespace velix::codegen::ui {

class TCCodeIoFctDialog : public velix::ui::TVeBlockDialog {
 public:
  TCCodeIoFctDialog(QWidget* owner, TCCodeIOBlock& block);

  QTreeWidget* FCTList = nullptr;

  void OKBtnClick() override;
  // The entry index of the selected row; -1 when none is selected.
  int32_t SelectedEntry() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TCCodeIOBlock& block_;
};

class TSelectIODescribeFileDlg : public QDialog {
 public:
  TSelectIODescribeFileDlg(QWidget* owner, TCCodeConfigObject& settings);

  QLineEdit* FilenameEdit = nullptr;
  QPushButton* SearchBtn = nullptr;
  QTreeWidget* FctList = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

  // Loads a description into the private copy and refills the list.
  void LoadDescription(const std::string& fileName);
  void OKBtnClick();
  void done(int result) override;
  const TCCodeConfigObject& Copy() const { return copy_; }

 private:
  void FillList();
  void SearchClick();
  bool closing_ = false;

  TCCodeConfigObject& settings_;
  TCCodeConfigObject copy_;
};

// The block's parameter dialog, the file dialog and the rebinding of every CCODE block after it.
void InstallCCodeDialogs(QWidget* owner, TMainForm& form);

}  // namespace velix::codegen::ui
