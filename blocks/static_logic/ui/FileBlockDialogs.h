#pragma once
// The dialogs of the table-file input (file, separator, first data line, time column and a view
// of the file's lines) and of the state output and input blocks (a *.bsf file).
#include <string>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velix {
class TDataFileDialogs;
}
namespace velix::blocks {
class TTabFileInput;
class TState2File;
class TFile2State;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

// The open and save dialogs these dialogs use; tests put scripted ones here.
TDataFileDialogs& DataBlockFileDialogs();
void SetDataBlockFileDialogs(TDataFileDialogs* dialogs);

class TTabFileInputDialog : public TParamDialog {
 public:
  TTabFileInputDialog(QWidget* owner, blocks::TTabFileInput& block);
  QLineEdit* FilenameEdit;
  QPushButton* Button1;
  QRadioButton *RB1, *RB2, *RB3;
  QLineEdit* SepEdit;
  TIntegerEdit *FirstLineEdit, *AbsEdit;
  TUpDown *UpDown1, *UpDown2;
  QPlainTextEdit* Memo1;

  void Button1Click();
  // Shows every line of the named file as "Z<n>: <line>" (nothing for a name with "*" or a
  // missing file).
  void ShowFileLines();
  void RBClick();

 protected:
  // Copies the controls, then reads the table at once so the outputs follow the file; a file
  // that cannot be opened is reported, the entered values stay.
  void Apply() override;

 private:
  blocks::TTabFileInput& block_;
};

// The file name and its chooser, shared by the state output and input dialogs.
class TStateFileDialog : public TParamDialog {
 public:
  QLineEdit* FilenameEdit;
  QPushButton* Button1;

  void Button1Click();

 protected:
  TStateFileDialog(QWidget* owner, model::TBlock& block, const QString& caption, bool save);

 private:
  bool save_;
};

class TState2FileDialog : public TStateFileDialog {
 public:
  TState2FileDialog(QWidget* owner, blocks::TState2File& block);
  QCheckBox* CheckBox1;

 protected:
  void Apply() override;

 private:
  blocks::TState2File& block_;
};

class TFile2StateDialog : public TStateFileDialog {
 public:
  TFile2StateDialog(QWidget* owner, blocks::TFile2State& block);

 protected:
  void Apply() override;

 private:
  blocks::TFile2State& block_;
};

}  // namespace velix::ui
