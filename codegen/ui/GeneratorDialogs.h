#pragma once
// The generator's small dialogs: the command run after a generation, the identifier assignment
// of one block, the identifier file and the report of the identifier check.
#include <QDialog>
#include <string>
#include <vector>

#include "codegen/CCodeConfig.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::codegen::ui {

class TCallBatchDlg : public QDialog {
 public:
  TCallBatchDlg(QWidget* owner, TCCodeConfigObject& settings);
  QComboBox* CommandBox = nullptr;
  QCheckBox* ExecuteCheck = nullptr;
  QPushButton *Button1 = nullptr, *OkBtn = nullptr;
  void CommandBoxDropDown();
  void Button1Click();
  void OkBtnClick();

 private:
  TCCodeConfigObject& settings_;
};

class TAssignPID : public QDialog {
 public:
  TAssignPID(QWidget* owner, TMainForm& form, const TCCodeConfigObject& settings, model::TBlock& block);
  // After OK: the chosen item becomes the block's identifier. Left as it opened (no item when
  // the list lacks the block's number), the block keeps its number.
  void Commit(model::TBlock& block) const;
  QLabel* Label1 = nullptr;
  QComboBox* ParamIdent = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

 private:
  int opened_ = -1;  // the item selected when the dialog opened
};

class TParamIdentDlg : public QDialog {
 public:
  TParamIdentDlg(QWidget* owner, TCCodeConfigObject& settings);
  QLineEdit* FilenameEdit = nullptr;
  QPushButton *SearchBtn = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;
  QTreeWidget* ParamList = nullptr;
  void LoadFile(const std::string& fileName);
  void FilenameEditExit();
  void OKBtnClick();
  void done(int result) override;

 private:
  void FillList();
  bool closing_ = false;
  TCCodeConfigObject& settings_;
  TCCodeConfigObject copy_;
};

class TParamIdentAssignReportDlg : public QDialog {
 public:
  TParamIdentAssignReportDlg(QWidget* owner, const std::vector<std::string>& lines);
  QLabel* Label2 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QPushButton* OkBtn = nullptr;
};

// The four dialogs into the main window's entry points.
void InstallGeneratorDialogs(TMainForm& form);

}  // namespace velix::codegen::ui
