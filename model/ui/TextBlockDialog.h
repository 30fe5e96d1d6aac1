#pragma once
// "Kommentartext": text, size, alignment, colours, font, frame and display mode of a text
// annotation.
#include "foundation/ui/UntouchedControls.h"
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velix::model {
class TTextBlock;
}

namespace velix::ui {

class TColorPanel;
class TIntegerEdit;
class TUpDown;

class TTextBlockDialog : public ::velix::ui::TRecordDialog {
 public:
  TTextBlockDialog(QWidget* owner, model::TTextBlock& block);

  QPlainTextEdit* Memo1 = nullptr;
  TIntegerEdit* IntegerEdit1 = nullptr;
  TUpDown* UpDown1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // links
  QRadioButton* RadioButton2 = nullptr;  // rechts
  QRadioButton* RadioButton3 = nullptr;  // zentriert
  TColorPanel* ColorPanel = nullptr;
  TColorPanel* BackColorPanel = nullptr;
  QLabel* FontPanel = nullptr;
  QCheckBox* FrameCB = nullptr;
  QRadioButton* RBDisp1 = nullptr;
  QRadioButton* RBDisp2 = nullptr;
  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button2 = nullptr;  // Abbrechen
  QPushButton* Button3 = nullptr;  // Hilfe
  QPushButton* Button4 = nullptr;  // Dateiname/-pfad
  QPushButton* Button7 = nullptr;  // Projekt-Info

  void Button1Click();
  void Button4Click();
  void Button7Click();

 private:
  model::TTextBlock& block_;
};

// The four project lines "label TAB value" joined by CR LF (no final line end); each label is
// followed by ":" and two blanks per character it is shorter than the longest label.
std::string ProjectInfoText(const std::string (&labels)[4], const std::string (&values)[4]);

// Makes double click and "Block bearbeiten" on an annotation show this dialog, owned by `owner`.
void RegisterTextBlockDialog(QWidget* owner);

}  // namespace velix::ui
