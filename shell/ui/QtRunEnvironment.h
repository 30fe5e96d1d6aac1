#pragma once
// What a run reaches of the windows: the status bar, the progress bar, the control panel's
// status line, the enabling of commands and the event handling of the run loop.
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

namespace velix::ui {

class TMainWindow;

class TQtRunEnvironment : public shell::TRunEnvironment {
 public:
  TQtRunEnvironment(TMainWindow& window, bool hasUser) : window_(window), hasUser_(hasUser) {}

  bool HasUser() const override { return hasUser_; }
  bool CanStepPausedRun() const override { return hasUser_; }
  void UpdateControls() override;
  void SetStatusPanel(int panel, const std::string& text) override;
  void ShowRunTime(const std::string& text) override;
  void ShowProgress(int percent) override;
  void FreeProgressBar() override;
  void EnableSingleStep(bool enabled) override;
  void ProcessMessages() override;
  void PostClose() override;
  void ClearMessages() override;
  void LockFileOptions() override;
  void UnlockFileOptions() override;
  void ShowMessageWindow() override;
  // Selects the loop's blocks, repaints the canvas and centres the view on them.
  void ShowAlgebraicLoop(const shell::TLoopDisplay& display) override;
  // The header value and the pin tool-tip of a top-level block after its step.
  void RefreshAfterStep(model::TBlock& block) override;
  // The init-error dialog; without a user the lines go to the log as one warning.
  void ShowInitErrors(const std::string& stateFileName, const std::vector<std::string>& lines) override;

 private:
  TMainWindow& window_;
  bool hasUser_;
};

// The run command of this program: the steps are paced by a thread of their own.
class TQtSimulationRun : public shell::TSimulationRun {
 public:
  TQtSimulationRun(TMainWindow& window, TMainForm& form, TUiServices& ui, TClock& clock, shell::TRunEnvironment& env)
      : TSimulationRun(form, ui, clock, env), window_(window) {}
  bool Start1Click() override;

 private:
  TMainWindow& window_;
};

}  // namespace velix::ui
