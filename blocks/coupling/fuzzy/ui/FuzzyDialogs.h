#pragma once
// The fuzzy controller's parameter dialog and the debugger window's two small dialogs: the
// output variable to show and the rule base as text.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "model/ui/BlockDialog.h"

namespace velix::fuzzy::ui {

class TFCDialog : public velix::ui::TVeBlockDialog {
 public:
  TFCDialog(QWidget* owner, TFC& block);
  QLineEdit* FilenameEdit = nullptr;
  QPushButton* Button1 = nullptr;  // "&Suchen..."
  QPushButton* Button2 = nullptr;  // "&Bearbeiten..."
  QListWidget* InLB = nullptr;
  QListWidget* OutLB = nullptr;
  QCheckBox* CheckBox1 = nullptr;

  void Button1Click();
  void Button2Click();
  // Applies the edited name and, when it holds, takes the file's pins; false keeps it open.
  bool Confirm();

 private:
  bool Apply();
  void FillLists();
  TFC& fc_;
};

// The dialog of the online coupling: the file and the variable names it gives.
class TFCOnlineDialog : public velix::ui::TVeBlockDialog {
 public:
  TFCOnlineDialog(QWidget* owner, TFCOnline& block);
  QLineEdit* FilenameEdit = nullptr;
  QPushButton* Button1 = nullptr;  // "..."
  QListWidget* InLB = nullptr;
  QListWidget* OutLB = nullptr;

  void Button1Click();
  bool Confirm();

 private:
  bool Apply();
  void FillLists();
  TFCOnline& block_;
};

// Chooses the output the debugger window's plot shows (its pin, the window's state).
class TFCOutVarDialog : public velix::ui::TRecordDialog {
 public:
  TFCOutVarDialog(QWidget* owner, TFC& block);
  QComboBox* ComboBox1 = nullptr;

 private:
  TFC& fc_;
};

class TFCRuleDialog : public QDialog {
 public:
  TFCRuleDialog(QWidget* owner, TFC& block);
  QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace velix::fuzzy::ui
