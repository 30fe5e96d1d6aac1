#pragma once
// Parameter dialogs of the meter, lamp, operator elements, joystick, delay and cancel blocks.
// The OK handlers check first and copy afterwards, so a refused dialog leaves the block as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/ui/DialogHelpers.h"

namespace velix::display::ui {

// A text edit that refuses "\" (typed or pasted): the records separate two texts with it.
QLineEdit* PairTextEdit(QWidget* parent, const std::string& text, int maxLength);

class TAnalogDisplayDialog : public velix::ui::TVeBlockDialog {
 public:
  TAnalogDisplayDialog(QWidget* owner, TAnalogDisplay& block);
  velix::ui::TRealEdit *yMinEdit, *yMaxEdit, *FactorEdit, *GreenMinEdit, *GreenMaxEdit, *RedMinEdit, *RedMaxEdit;
  QCheckBox *CBGreen, *CBRed, *CBDigital;
  QLineEdit* UnitEdit;
  void Change();
  bool OKBtnClickChecked();

 private:
  TAnalogDisplay& meter_;
};

class TStatusDisplayDialog : public velix::ui::TVeBlockDialog {
 public:
  TStatusDisplayDialog(QWidget* owner, TStatusDisplay& block);
  QRadioButton *RBType1, *RBType2;
  velix::ui::TRealEdit* ThresholdEdit;
  QCheckBox* CBAcustic;
  QComboBox *CBOn, *CBOff;
  QLineEdit *EditOnText, *EditOffText;
  bool OKBtnClickChecked();

 private:
  TStatusDisplay& lamp_;
};

class TSliderDialog : public velix::ui::TVeBlockDialog {
 public:
  TSliderDialog(QWidget* owner, TSlider& block);
  velix::ui::TRealEdit* KEdit;
  QRadioButton *RB1, *RB2, *RB3;
  QCheckBox* CB;
  bool OKBtnClickChecked();

 private:
  TSlider& slider_;
};

class TVeButtonDialog : public velix::ui::TVeBlockDialog {
 public:
  TVeButtonDialog(QWidget* owner, TVeButton& block);
  QLineEdit *OnEdit, *OffEdit;
  bool OKBtnClickChecked();

 private:
  TVeButton& button_;
};

class TRotKnobDialog : public velix::ui::TVeBlockDialog {
 public:
  TRotKnobDialog(QWidget* owner, TRotKnob& block);
  velix::ui::TRealEdit *yMinEdit, *yMaxEdit;
  QCheckBox* CB;
  bool OKBtnClickChecked();

 private:
  TRotKnob& knob_;
};

class TSpinEditDialog : public velix::ui::TVeBlockDialog {
 public:
  TSpinEditDialog(QWidget* owner, TSpinEdit& block);
  velix::ui::TRealEdit *MinEdit, *MaxEdit, *IncEdit;
  QCheckBox* CB;
  bool OKBtnClickChecked();

 private:
  TSpinEdit& spin_;
};

class TJoystickDialog : public velix::ui::TVeBlockDialog {
 public:
  TJoystickDialog(QWidget* owner, TJoystick& block);
  QComboBox* ComboBox1;
  QRadioButton *RB1, *RB2;
  velix::ui::TIntegerEdit* Edits[9];  // xM yM zM xMin xMax yMin yMax zMin zMax
  QCheckBox* AutoCB;
  QPushButton *MidButton, *ResetButton;
  void RB2Click();
  void MidButtonClick();
  void Timer1Timer();
  void ResetButtonClick();
  bool OKBtnClickChecked();

 private:
  // The device the calibration reads: the chosen item, else the stored id no item names.
  int ShownId() const;
  TJoystick& joystick_;
};

class TSimDelayDialog : public velix::ui::TVeBlockDialog {
 public:
  TSimDelayDialog(QWidget* owner, TSimDelay& block);
  QSpinBox* UpDown1;
  bool OKBtnClickChecked();

 private:
  TSimDelay& delay_;
};

class TSimCancelDialog : public velix::ui::TVeBlockDialog {
 public:
  TSimCancelDialog(QWidget* owner, TSimCancel& block);
  QRadioButton *RB1, *RB2;
  bool OKBtnClickChecked();

 private:
  TSimCancel& cancel_;
};

// Puts these dialogs into the environment's dialog chain.
void InstallMeterDialogs(TSinkEnvironment& env, QWidget* dialogOwner);

}  // namespace velix::display::ui
