#pragma once
// Parameter dialogs of the signal file output ("Datei (SIM-Format)"), the table-file output
// ("Tabellen-Datei") and the message block ("Meldung /Alarm").
#include <array>

#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/TabFileOutput.h"
#include "model/ui/BlockDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velix::ui {
class TIntegerEdit;
class TUpDown;
class TRealEdit;
}

namespace velix::display::ui {

class TFileOutputDialog : public velix::ui::TVeBlockDialog {
 public:
  TFileOutputDialog(QWidget* owner, TFileOutput& block);
  QLineEdit* FilenameEdit;
  QPushButton* Button1;
  velix::ui::TRealEdit* OutputIntervalEdit;
  QRadioButton *RB1, *RB2;
  void OKBtnClick() override;

 private:
  TFileOutput& out_;
};

class TTabFileOutputDialog : public velix::ui::TVeBlockDialog {
 public:
  TTabFileOutputDialog(QWidget* owner, TTabFileOutput& block);
  velix::ui::TIntegerEdit* InputsEdit;
  QLineEdit* FilenameEdit;
  QCheckBox *CBAppend, *RBWriteNames;
  velix::ui::TRealEdit* OutputIntervalEdit;
  QRadioButton *RBSep1, *RBSep2, *RBFirstDec1, *RBFirstDec2, *RBOtherDec1, *RBOtherDec2;
  std::array<QRadioButton*, 4> RBTime{};
  QRadioButton *RBF1, *RBF2, *RBTrig1, *RBTrig2;
  velix::ui::TIntegerEdit *Nr1Edit, *Nr2Edit;
  velix::ui::TUpDown *Nr1UpDown, *Nr2UpDown;
  // Copies, changes the data inputs and probes the file; false keeps the dialog open.
  bool OKBtnClickChecked();
  void Change();

 private:
  TTabFileOutput& out_;
};

class TMessageDialog : public velix::ui::TVeBlockDialog {
 public:
  TMessageDialog(QWidget* owner, TVeMessage& block);
  QCheckBox *CBOn, *CBOff, *CBOnPlay, *CBOffPlay;
  QLineEdit *OnMessageEdit, *OffMessageEdit, *OnWAVEdit, *OffWAVEdit;
  QComboBox *OnCombobox, *OffCombobox;
  QPushButton *OnSearchButton, *OffSearchButton;
  void Change();
  void OKBtnClick() override;

 private:
  TVeMessage& msg_;
};

// "S&uchen...": the program's own open dialog for a file that need not exist, started at the
// edit's text; `filter` in the "text|pattern" form of the class library.
void SearchFileInto(QWidget* owner, QLineEdit* edit, const QString& filter);

}  // namespace velix::display::ui
