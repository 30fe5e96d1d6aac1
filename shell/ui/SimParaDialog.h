#pragma once
// "Simulationsparameter": end time, step, real time, progress display and switches, the
// integration method, the real-time options and the pacing thread's priority, on four pages.
#include <QCheckBox>
#include "foundation/ui/UntouchedControls.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <cstdint>
#include <optional>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TRealEdit;

class TVeSimParaDialog : public ::velix::ui::TRecordDialog {
 public:
  // `counterFrequency`: ticks a second of the clock the run paces with (the real-time limits).
  TVeSimParaDialog(QWidget* owner, TMainForm& form, int64_t counterFrequency);

  QTabWidget* Pages = nullptr;
  TRealEdit* TSimuEdit = nullptr;  // end time
  TRealEdit* TEdit = nullptr;      // step
  QLabel* nStepsLabel = nullptr;   // the step count
  QCheckBox* RealTimeCheckBox = nullptr;
  QRadioButton *Proc1RB = nullptr, *Proc2RB = nullptr, *Proc3RB = nullptr;
  QCheckBox *CheckLimitsCheckBox = nullptr, *SimControlCheckBox = nullptr, *SimBeepCheckBox = nullptr,
            *ToolTipCheckBox = nullptr;
  QRadioButton* IntegRadio[3] = {};
  QCheckBox *IgnoreCheckBox = nullptr, *StoppOtherThreadsBox = nullptr;
  QLabel *Label5 = nullptr, *Label6 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

  // The limits, the step count and the switches that follow the step and the real-time box.
  void Change();
  // Refused with a message while the step count cannot be formed or a field is not valid;
  // otherwise the values are stored and the dialog closes with OK.
  void OKBtnClick();

 private:
  void CreatePages();
  void FormCreate();
  std::optional<long double> TextValue(TRealEdit* edit) const;

  TMainForm& form_;
  int64_t counterFrequency_;
  bool loading_ = true;
  // The values and texts the edits were loaded with: an edit left as it was keeps its value
  // with every digit, even those its format does not show.
  long double loadedEnd_ = 0, loadedStep_ = 0;
  QString loadedEndText_, loadedStepText_;
};

}  // namespace velix::ui
