#pragma once
// The run command: checks, evaluation order, preparation passes, the run loop and the end of a
// run, plus the small run commands of the main window.
//
// RunToEnd performs a whole run on the calling thread (unattended runs, tests, batch runs and
// the optimisation). A runner with its own pacing thread uses the phases instead:
//   if (!run.Prepare()) return;            // refused; nothing to undo
//   try { run.PreparationPasses(); <start the thread on run.Stepper()>; run.RunLoop(false); }
//   catch (...) { <end the thread>; run.Finish(); throw; }
//   <end the thread>; run.Finish();
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/FormulaErrors.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/CalculateSimulation.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"

namespace velix::shell {

// The form in which the run loop shows the time: derived from the step size's "%g" text,
// "%-20.<decimals>f", or "%-g" when that text has an exponent.
struct TRunTimeFormat {
  bool General = false;
  int Decimals = 0;
  static TRunTimeFormat For(long double stepSize);
  std::string FormatText() const;
  std::string Format(long double time) const;
};

// The upper limit of an output's magnitude under the range check.
inline constexpr long double kOutputRangeLimit = 1e20L;

class TSimulationRun {
 public:
  TSimulationRun(TMainForm& form, TUiServices& ui, TClock& clock, TRunEnvironment& env);
  virtual ~TSimulationRun() { RestoreFormulaMessages(); }
  TSimulationRun(const TSimulationRun&) = delete;
  TSimulationRun& operator=(const TSimulationRun&) = delete;

  // The whole run on this thread. False when the run was refused before its first step.
  bool RunToEnd();

  // ---- phases ----
  // Checks, superblock expansion, order, run flags, message window. False: refused (the
  // expanded blocks are already removed; the study is told).
  bool Prepare();
  // The three preparation passes, the init-error list and the step count; creates the stepper.
  // False when the run ends before its first step (an abort in the passes, or a step count
  // that cannot be run); the end sequence still follows.
  bool PreparationPasses();
  // A block aborted the run in the start pass (its end steps ran): the run ended on that fault.
  bool AbortedInStartPass() const { return abortedInStartPass_; }
  // The run loop of the main thread: progress, pause controls, messages, until the run ends.
  // pacedHere: the steps are paced in this loop too (Begin, each round, End). Otherwise a
  // pacing thread runs the stepper and hands its steps in through ProcessMessages; it calls
  // Begin and End itself.
  void RunLoop(bool pacedHere = true);
  // The end of the run: beep, end passes, removal of the expanded blocks, end messages, log.
  void Finish();
  // The stepper of the current run; null before PreparationPasses.
  TCalculateSimulation* Stepper() { return stepper_.get(); }

  // ---- commands ----
  // "&Start"; a runner with a pacing thread overrides it.
  virtual bool Start1Click() { return RunToEnd(); }
  void Stopp1Click();                       // "S&topp"
  bool StartEndlossimulation1Click();       // "Start &Endlossimulation"
  void PauseEinzelschrittmodus1Click();     // "P&ause/Einzelschrittmodus"
  bool Einzelschrittausfhren1Click();       // "Ein&zelschritt ausführen"
  void SystemzustandinAnfangswerte1Click(); // "S&ystemzustand in Anfangswerte"
  void Breakpointlschen1Click();            // "B&reakpoint löschen"

 private:
  bool Refuse(bool removeExpanded);
  // While a run is prepared and stepped, formula errors show as boxes through the form's Ui;
  // afterwards the sink installed before comes back.
  void InstallFormulaMessages();
  void RestoreFormulaMessages();
  // Run start of the message window and the message outputs; false when the log cannot be made.
  bool ShowMessageWindow();
  void InitialisationPass();
  bool CheckStepTotal();
  void ShowProgress(const TRunTimeFormat& format, int64_t& lastShown);
  void PacingRound();
  bool LoopEnds() const;
  void EndPasses();
  void EndMessages();

  TMainForm& form_;
  TUiServices& ui_;
  TClock& clock_;
  TRunEnvironment& env_;
  std::unique_ptr<TCalculateSimulation> stepper_;
  // Entries of EvalOrder whose PrepareSimulation2 completed. A stop in the start pass still ends
  // them all; only a fault in the preparation passes leaves out the blocks it kept from being
  // prepared, whose end passes would undo what never happened (a VCO would restore a step size
  // it never saved).
  size_t prepared_ = 0;
  // The single-step mode was switched on by its command (menu, panel, outside program), not by
  // a block: whoever asked can take the run on.
  bool pauseAsked_ = false;
  bool abortedInStartPass_ = false;
  std::optional<TFormulaMessageSink> outerFormulaSink_;
};

}  // namespace velix::shell
