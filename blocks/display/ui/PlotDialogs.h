#pragma once
// Parameter dialogs of the time plot ("Zeitverlauf") and the digital display
// ("Digitalanzeige").
#include <array>

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/TimePlot.h"
#include "model/ui/BlockDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace velix::ui {
class TIntegerEdit;
class TRealEdit;
}

namespace velix::display::ui {

class TZeitverlaufDialog : public velix::ui::TVeBlockDialog {
 public:
  TZeitverlaufDialog(QWidget* owner, TZeitverlauf& block);

  QRadioButton *BAuto, *BManu;
  std::array<velix::ui::TRealEdit*, 4> yMinEdit{}, yMaxEdit{};
  std::array<QRadioButton*, 4> BLin{}, BLog{};
  velix::ui::TRealEdit *tMinEdit, *tMaxEdit;
  velix::ui::TIntegerEdit* LineWidthEdit;
  QCheckBox *BGrid, *BOneDiagram;

  // Copies the controls into the block and checks them; false (message shown) keeps it open.
  bool OKBtnClickChecked();
  void UpdateEnabling();

 private:
  TZeitverlauf& plot_;
};

class TDigitalDisplayDialog : public velix::ui::TVeBlockDialog {
 public:
  TDigitalDisplayDialog(QWidget* owner, TDigitalDisplay& block);

  QComboBox* ColorComboBox;
  QLineEdit* UnitEdit;
  QCheckBox* TrendBox;
  QRadioButton *AutoButton, *FixedButton;
  velix::ui::TIntegerEdit *Nr1Edit, *Nr2Edit;
  velix::ui::TRealEdit* FactorEdit;

  // A factor of 0 (or outside 1e-10 .. 1e10) keeps the dialog open with the field's message.
  bool OKBtnClickChecked();
  void UpdateEnabling();

 private:
  TDigitalDisplay& display_;
  std::array<QWidget*, 6> digitControls_{};  // labels, edits and up-downs of the fixed format
};

}  // namespace velix::display::ui
