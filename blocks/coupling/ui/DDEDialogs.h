#pragma once
// The parameter dialogs of the DDE blocks: the server's service, topic and item (filled from a
// copied link while the clipboard holds one), and for the output block the decimal separator,
// the trigger and the number format.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "model/ui/BlockDialog.h"

namespace velix::coupling::ui {

class TDDEInDialog : public velix::ui::TVeBlockDialog {
 public:
  TDDEInDialog(QWidget* owner, TDDEBlock& block, const char* caption = "DDE-Eingang");

  QLineEdit* NameEdit = nullptr;
  QLineEdit* TopicEdit = nullptr;
  QLineEdit* ItemEdit = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer* Timer1 = nullptr;

  // Enables Button1 exactly while the clipboard holds a copied link (also Timer1's tick).
  void Timer1Timer();
  void Button1Click();
  void OKBtnClick() override;

 protected:
  TDDEBlock& dde_;
};

class TDDEOutDialog : public TDDEInDialog {
 public:
  TDDEOutDialog(QWidget* owner, TDDEOut& block);

  QRadioButton *B1 = nullptr, *B2 = nullptr, *B3 = nullptr, *B4 = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  QSpinBox* UpDown1 = nullptr;  // total digits
  QSpinBox* UpDown2 = nullptr;  // decimals

  void RadioButtonClick();
  void OKBtnClick() override;

 private:
  TDDEOut& out_;
};

}  // namespace velix::coupling::ui
