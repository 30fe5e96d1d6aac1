#pragma once
// The revision control dialog ("Revisionskontrolle") and its three small dialogs: editor and
// comment, setting a password, asking for one.
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "shell/RevisionFile.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TMainWindow;

class TRevControlCommDialog : public QDialog {
 public:
  explicit TRevControlCommDialog(QWidget* owner);
  QLineEdit* Edit1 = nullptr;       // "&Bearbeiter:"
  QPlainTextEdit* Memo1 = nullptr;  // "&Kommentar:"
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

class TRevControlSetPwdDialog : public QDialog {
 public:
  TRevControlSetPwdDialog(QWidget* owner, TMainForm& form);
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* OKBtn = nullptr;
  // Both entries equal: accepted; else "Bestätigung fehlerhaft" and the dialog stays.
  void OKBtnClick();

 private:
  TMainForm& form_;
};

class TRevControlGetPwdDialog : public QDialog {
 public:
  TRevControlGetPwdDialog(QWidget* owner, TMainForm& form, std::string expected);
  QLineEdit* Edit1 = nullptr;
  QPushButton* OKBtn = nullptr;
  void OKBtnClick();

 private:
  TMainForm& form_;
  std::string expected_;  // the file's password, kept as a member rather than in a hidden control
};

class TRevControlDialog : public QDialog {
 public:
  TRevControlDialog(QWidget* owner, TMainForm& form);
  QTreeWidget* ListView = nullptr;
  QPushButton *NewButton = nullptr, *OpenButton = nullptr, *SaveButton = nullptr, *PasswordButton = nullptr;
  QPushButton *OKBtn = nullptr, *HelpButton = nullptr;
  const shell::TRevisionLines& Lines() const { return lines_; }

  // The commands, also reachable without their file dialogs (the name already chosen).
  void NewFile(const std::string& name);
  // Asks for the password when the file has one; false leaves list and file name as they were.
  bool LoadRevisionFile(const std::string& name, bool askPassword);
  void OpenFile(const std::string& name);
  void SaveRevisionClick();
  void LoadSelected();
  void DeleteSelected();
  void ShowSelectedComment();
  void PasswordButtonClick();
  void FillRevisionList();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Writes `lines` as the revision file `name`; a failure is shown and gives false.
  bool Store(const std::string& name, const shell::TRevisionLines& lines);
  int SelectedRow() const;
  TMainForm& form_;
  shell::TRevisionLines lines_;
  QString designCaption_;
};

// Binds "&Revisionskontrolle..." of the main menu.
void BindRevisionCommands(TMainWindow& window);

}  // namespace velix::ui
