#pragma once
// "Gruppenrahmen": border and fill colour, border width, distance to the blocks, line style and
// the no-border and no-fill switches of a group frame.
#include "foundation/ui/UntouchedControls.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velix::model {
class TFrame;
}

namespace velix::ui {

class TColorPanel;
class TIntegerEdit;
class TUpDown;

class TFrameDlg : public ::velix::ui::TRecordDialog {
 public:
  TFrameDlg(QWidget* owner, model::TFrame& frame);

  TColorPanel* FrameColorPanel = nullptr;
  TColorPanel* RectColorPanel = nullptr;
  TIntegerEdit* IntegerEdit1 = nullptr;  // width 1..9
  TIntegerEdit* IntegerEdit2 = nullptr;  // distance 0..99
  TUpDown* UpDown1 = nullptr;
  TUpDown* UpDown2 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QCheckBox* NoBorderCB = nullptr;
  QCheckBox* NoFrameCB = nullptr;
  QPushButton* Button1 = nullptr;  // Ok
  QPushButton* Button2 = nullptr;  // Abbruch
  QPushButton* Button3 = nullptr;  // Hilfe

  // Copies the dialog's values into the frame.
  void Button1Click();

 private:
  model::TFrame& frame_;
};

}  // namespace velix::ui
