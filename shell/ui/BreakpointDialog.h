#pragma once
// "Breakpoint setzen": the simulation time at which a run without real time pauses (0: none).
#include <QDialog>
#include <QPushButton>

namespace velix::ui {

class TRealEdit;

class TBreakpointDialog : public QDialog {
 public:
  TBreakpointDialog(QWidget* owner, long double time);
  TRealEdit* RealEdit1 = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
  // The time entered; valid after OK.
  long double Time() const { return time_; }
  // A field that is not valid is reported and keeps the dialog open.
  void OKBtnClick();

 private:
  long double time_;
};

}  // namespace velix::ui
