#pragma once
// "Zugriffsschutz" asking for the password of a protected system file while it is opened.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TGetFilePwdDialog : public QDialog {
 public:
  // Mode 1 or 101 shows the read-only text, every other mode the locked text.
  TGetFilePwdDialog(QWidget* owner, TMainForm& form, const std::string& fileName, int mode, std::string expected);
  QLabel* FilenameLabel = nullptr;
  QLabel* LockedLabel = nullptr;
  QLabel* ReadOnlyLabel = nullptr;
  QLineEdit* Edit1 = nullptr;  // "&Paßwort:"
  QPushButton* OKBtn = nullptr;
  // The expected password, compared exactly: accepted; else "Paßwort fehlerhaft!".
  void OKBtnClick();

 private:
  TMainForm& form_;
  std::string expected_;
};

// Fills form.AskFilePassword with this dialog.
void InstallFilePasswordDialog(QWidget* owner, TMainForm& form);

}  // namespace velix::ui
