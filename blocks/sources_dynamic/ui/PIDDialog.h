#pragma once
// The dialog of the PID controller: gain, reset and derivative times with their part switches,
// the initial value of the integral part, output limits with the anti-windup rule, the export
// switch, and the import of a parameter set from a six-line clipboard text. The adaptive and
// the industrial PID controller build their dialogs on it.
#include <cstdint>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velix::blocks {
class TPID;
}

namespace velix::ui {

// The PID fields of a block; the industrial PID controller has the same fields but is no TPID.
struct TPidFields {
  long double &KR, &TN, &TV, &TVz, &Y0, &YMin, &YMax;
  bool &POn, &IOn, &DOn, &Limit;
  uint8_t& AWMode;
};

class TPIDDialog : public TParamDialog {
 public:
  TPIDDialog(QWidget* owner, blocks::TPID& block, const QString& caption = QStringLiteral("PID-Regler"));

  TRealEdit *KREdit, *TNEdit, *y0Edit, *TVEdit, *TVZEdit, *yMinEdit, *yMaxEdit;
  QCheckBox *RBPOn, *RBIOn, *RBDOn, *RBBegrOn;
  QCheckBox* ExportCB = nullptr;
  QRadioButton *AW1, *AW2;
  QPushButton* Button1;
  QTabWidget* PageControl;

  virtual void Change();
  // Reads P, I, D switches and KR, TN, TV from the clipboard text; a failure beeps and keeps
  // what was set before it.
  void Button1Click();
  void ImportText(const std::string& text);

 protected:
  // For dialogs of blocks that carry the PID fields without being a TPID.
  TPIDDialog(QWidget* owner, model::TBlock& block, TPidFields fields, const QString& caption, bool withExport);
  // A refused part switch keeps the dialog open (it has beeped); YMin above YMax: message
  // 1108; no part switched on: message 1100. The values are in the block by then.
  bool Check() override;
  void TakeValues() override;

 private:
  void Build(bool withExport);
  TPidFields f_;
  bool partsRefused_ = false;  // the last OK's P or D switch was refused during the run
};

}  // namespace velix::ui
