#pragma once
// The controller design dialog of the time-plot window: plant values from a recorded curve,
// controller parameters from the tuning table, and their transfer into a PID block.
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "blocks/display/PidDesign.h"
#include "blocks/display/TimePlot.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::display::ui {

// Asks for the plant type when the rule cannot decide ("Unbekannter Streckentyp").
class TVeSelPlantTypeDialog : public QDialog {
 public:
  explicit TVeSelPlantTypeDialog(QWidget* owner);
  QRadioButton *RB1, *RB2, *RB3;
  // The answer of a closed form: Undecided for RB3 or Cancel.
  TPlantType Answer() const;
};

class TVePIDDesignDlg : public QDialog {
 public:
  TVePIDDesignDlg(QWidget* owner, TZeitverlauf& plot);

  QListWidget *LBCurve, *LBController;
  QRadioButton *RBWithComp, *RBWithoutComp, *RBWithOvershoot, *RBWithoutOvershoot;
  QRadioButton *RBP, *RBPI, *RBPID, *RBDist, *RBDesire;
  velix::ui::TRealEdit *KSEdit, *TUEdit, *TGEdit, *KREdit, *TNEdit, *TVEdit;
  QPushButton *AnalyzeButton, *EvaluateButton, *WriteButton, *Button1;
  // Asked when the plant type is undecided; shows TVeSelPlantTypeDialog unless a test sets it.
  std::function<TPlantType()> AskPlantType;

  void AnalyzeSystem();
  void EvaluateParameters();
  void WriteIntoPID();
  void Button1Click();

 protected:
  // Placed on the screen's centre once its layout has given it its size.
  void showEvent(QShowEvent* event) override;

 private:
  TControllerKind Kind() const;
  TZeitverlauf& plot_;
};

// Opens the dialog for a time plot (the "&PID-Entwurf..." command).
void OpenPidDesign(QWidget* owner, TZeitverlauf& plot);

}  // namespace velix::display::ui
