#include "shell/SimulationRun.h"

#include <algorithm>
#include <exception>

#include "blocks/coupling/CouplingState.h"
#include "shell/BoxText.h"
#include "foundation/FloatText.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "model/DynamicIntegration.h"
#include "model/PaintWindow.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/Rounding.h"
#include "shell/MessageLog.h"
#include "shell/RunChecks.h"
#include "shell/RunMessages.h"
#include "shell/SuperblockExpansion.h"

namespace velix::shell {

using model::TBlock;

// ---- time format -----------------------------------------------------------------------------

TRunTimeFormat TRunTimeFormat::For(long double stepSize) {
  const std::string text = rtl::GeneralText(stepSize, 15);
  TRunTimeFormat format;
  if (text.find_first_of("Ee") != std::string::npos) {
    format.General = true;
    return format;
  }
  const auto dot = text.find('.');
  format.Decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  return format;
}

std::string TRunTimeFormat::FormatText() const {
  return General ? "%-g" : "%-20." + std::to_string(Decimals) + "f";
}

std::string TRunTimeFormat::Format(long double time) const {
  return rtl::Format(FormatText(), {time});
}

// ---- run command ------------------------------------------------------------------------------

TSimulationRun::TSimulationRun(TMainForm& form, TUiServices& ui, TClock& clock, TRunEnvironment& env)
    : form_(form), ui_(ui), clock_(clock), env_(env) {}

bool TSimulationRun::RunToEnd() {
  if (!Prepare()) return false;
  bool started = false;
  try {
    started = PreparationPasses();
    RunLoop();
  } catch (...) {
    if (stepper_) stepper_->Terminate();
    Finish();
    throw;
  }
  Finish();
  return started;
}

void TSimulationRun::InstallFormulaMessages() {
  if (outerFormulaSink_) return;
  TMainForm& form = form_;
  outerFormulaSink_ = SetFormulaMessageSink([&form](int32_t textId, int32_t captionId) {
    if (form.Ui != nullptr) MsgBoxIds(*form.Ui, textId, captionId, MB_ICONSTOP | MB_OK);
  });
}

void TSimulationRun::RestoreFormulaMessages() {
  if (!outerFormulaSink_) return;
  SetFormulaMessageSink(std::move(*outerFormulaSink_));
  outerFormulaSink_.reset();
}

bool TSimulationRun::Refuse(bool removeExpanded) {
  RestoreFormulaMessages();
  if (removeExpanded) env_.RemoveExpandedBlocks(form_);
  form_.FileClaims.EndRun();
  if (form_.StudyRunning) form_.StudyRunFailed = true;
  return false;
}

namespace {

// The pin value window shows values of a run that goes on: a pause or the end takes it away.
void ReleaseValueTip(TMainForm& form) {
  if (form.PaintWindow != nullptr) form.PaintWindow->ReleaseValueTip();
}

}  // namespace

bool TSimulationRun::Prepare() {
  TMainForm& f = form_;
  // A stop of the run before this one is spent; one that comes while this run is checked and
  // prepared (a check that waits serves the program's events) stands and ends it before its
  // first step.
  f.StopRequested = false;
  // A wire still being drawn is no part of the system that runs.
  f.GiveUpWire();
  f.AbortRequested = false;
  f.FileClaims.BeginRun();
  f.RunFault = false;
  abortedInStartPass_ = false;
  stepper_.reset();
  InstallFormulaMessages();
  prepared_ = 0;
  // Every run starts with an empty conversation pool, unattended runs too.
  coupling::ClearDdeConversations(&f);
  if (!CheckSuperblocks(f)) return Refuse(false);
  if (!env_.ExpandSuperblocks(f) || !NoteSuperblockFiles(f)) return Refuse(true);
  if (const std::string refusal = ClaimMessageLog(f); !refusal.empty()) {
    ui_.MessageBox(refusal, kProgramCaption, MB_ICONERROR);
    return Refuse(true);
  }
  if (!CheckBlocks(f, ui_)) return Refuse(true);
  if (!ComputeEvalOrder(f, ui_, env_)) return Refuse(true);
  // The blocks' preparation divides by the step size: refuse one that is not positive here.
  if (!(f.StepSize > 0)) {
    ui_.MessageBox(kStepSizeNotPositiveText, kProgramCaption, MB_ICONERROR);
    return Refuse(true);
  }
  if (!model::KnownIntegrationMethod(f.IntegrationMethod)) {
    ui_.MessageBox(model::UnknownIntegrationMethodText(f.IntegrationMethod), kProgramCaption, MB_ICONERROR);
    return Refuse(true);
  }
  f.CurrentTime = 0;
  f.Running = true;
  if (!f.StudyRunning) {
    env_.UpdateControls();
    if (f.Paused)
      env_.SetStatusPanel(2, LoadResString(kTextPause));
    else
      env_.SetStatusPanel(1, LoadResString(kTextRunning));
  }
  if (!ShowMessageWindow()) {
    // A log that cannot be created would end the run at its first message: refuse it now.
    ui_.MessageBox(MessageLogRefusalText(f), kProgramCaption, MB_ICONERROR);
    env_.CloseMessageLog(f);
    env_.UnlockFileOptions();
    f.Running = false;
    if (!f.StudyRunning) env_.UpdateControls();
    return Refuse(true);
  }
  return true;
}

bool TSimulationRun::ShowMessageWindow() {
  if (form_.MsgAutoClear) env_.ClearMessages();
  env_.LockFileOptions();
  if (form_.MsgAutoShow && HasMessageBlock(form_)) env_.ShowMessageWindow();
  if (form_.MsgOnlineSave || form_.MsgOnlinePrint) return env_.OpenMessageLog(form_);
  return true;
}

bool TSimulationRun::PreparationPasses() {
  TMainForm& f = form_;
  auto& list = f.BlockList;
  f.InitialStateFile.reset();  // only a state-input block of this run may open one
  f.FileClaims.RunStarted();
  auto active = [&](int32_t number) -> TBlock* {
    if (number < 1 || number > list.Count()) return nullptr;
    TBlock* b = list.Get(number - 1);
    return b->Passive ? nullptr : b;
  };
  for (int32_t n : f.EvalOrder)
    if (TBlock* b = active(n)) b->PrepareSimulation();
  for (prepared_ = 0; prepared_ < f.EvalOrder.size(); ++prepared_)
    if (TBlock* b = active(f.EvalOrder[prepared_])) b->PrepareSimulation2();
  InitialisationPass();
  // A block's abort in the start pass ends a run that had begun: its end steps run, and it ended
  // on that block's fault, not on a refusal.
  abortedInStartPass_ = f.AbortRequested;

  f.StepCount = 0;
  f.RangeExceeded = false;
  f.RealTimeViolated = false;
  const bool steppable = !f.AbortRequested && CheckStepTotal();
  stepper_ = std::make_unique<TCalculateSimulation>(f, clock_, env_);
  return steppable;
}

void TSimulationRun::InitialisationPass() {
  TMainForm& f = form_;
  auto& list = f.BlockList;
  std::vector<std::string> missing;
  for (const int32_t n : f.EvalOrder) {
    if (f.AbortRequested) break;
    if (n < 1 || n > list.Count()) continue;
    TBlock* b = list.Get(n - 1);
    if (b->Passive) continue;
    b->InitSimulation();
    if (f.InitialStateFile) {
      const TIniFile& ini = *f.InitialStateFile;
      const model::TIniLookup lookup = [&ini](std::string_view section, std::string_view key) {
        return ini.ReadString(section, key, "");
      };
      if (!b->FileToState(lookup))
        missing.push_back(rtl::Format("%4d", {b->GetIndex()}) + ": " + b->TypeName + " (" + b->BlockName + ")");
    }
  }
  if (!missing.empty()) env_.ShowInitErrors(f.InitialStateFile ? f.InitialStateFile->FileName() : "", missing);
  f.InitialStateFile.reset();
}

bool TSimulationRun::CheckStepTotal() {
  TMainForm& f = form_;
  int32_t total = 0;
  // Blocks may change the step size in their preparation, so the count is taken only now.
  const TStepTotalCheck check = ComputeStepTotal(f.EndTime, f.StepSize, total);
  f.StepTotal = total;
  if (check == TStepTotalCheck::Ok || (check == TStepTotalCheck::OutOfRange && f.Endless)) return true;
  ui_.MessageBox(check == TStepTotalCheck::StepSizeNotPositive ? kStepSizeNotPositiveText : kStepTotalOutOfRangeText,
                 kProgramCaption, MB_ICONERROR);
  f.AbortRequested = true;
  if (f.StudyRunning) f.StudyRunFailed = true;
  return false;
}

// ---- run loop -----------------------------------------------------------------------------------

void TSimulationRun::ShowProgress(const TRunTimeFormat& format, int64_t& lastShown) {
  const TMainForm& f = form_;
  if (f.StudyRunning || f.StepCount == lastShown) return;
  lastShown = f.StepCount;
  if (f.ProgressDisplay == 1 || (f.ProgressDisplay == 2 && f.Endless)) {
    env_.ShowRunTime(format.Format(f.CurrentTime));
  } else if (f.ProgressDisplay == 2) {
    int64_t percent = 0;
    if (!rtl::TryRound(f.CurrentTime / f.EndTime * 100, percent)) percent = 0;
    env_.ShowProgress(static_cast<int>(std::clamp<int64_t>(percent, 0, 100)));
  }
}

void TSimulationRun::PacingRound() {
  TCalculateSimulation& s = *stepper_;
  if (!s.KeepRunning()) return;
  switch (s.Pacing()) {
    case TPacing::Free:
      s.FreeRound(s.StepEventSet());
      break;
    case TPacing::RealTimeFast:
      s.PaceFast();
      break;
    case TPacing::RealTimeSlow:
      if (s.PaceSlowWait()) s.PaceSlowStep();
      break;
  }
}

bool TSimulationRun::LoopEnds() const {
  const TMainForm& f = form_;
  return (f.StepCount == f.StepTotal && !f.Endless) || f.StopRequested || f.RangeExceeded;
}

void TSimulationRun::RunLoop(bool pacedHere) {
  TMainForm& f = form_;
  const TRunTimeFormat format = TRunTimeFormat::For(f.StepSize);
  int64_t lastShown = -1;
  bool lastPaused = f.Paused;
  if (pacedHere) stepper_->Begin();
  while (!f.AbortRequested) {
    f.SingleStepRequested = false;
    ShowProgress(format, lastShown);
    if (f.Paused != lastPaused) {
      if (f.Paused) ReleaseValueTip(f);
      env_.UpdateControls();
      lastPaused = f.Paused;
    }
    env_.ProcessMessages();
    if (pacedHere) PacingRound();
    if (f.Paused && !pauseAsked_ && !env_.CanStepPausedRun()) {
      // Nobody can step on (no display) and nobody asked for the pause: the run goes on.
      ui_.MessageBox(kUnansweredPauseText, kProgramCaption, MB_ICONWARNING);
      f.Paused = false;
      f.SingleStepRequested = true;
      env_.UpdateControls();
    }
    if (f.Paused) {
      env_.EnableSingleStep(f.Running && f.Paused && !f.SingleStepRequested);
      if (f.SingleStepRequested) stepper_->ReleaseStep();
    }
    if (LoopEnds()) break;
  }
  if (!pacedHere) return;
  stepper_->Terminate();
  stepper_->End();
}

// ---- end of the run ---------------------------------------------------------------------------

void TSimulationRun::EndPasses() {
  TMainForm& f = form_;
  auto& list = f.BlockList;
  const size_t count = std::min(prepared_, f.EvalOrder.size());
  auto each = [&](auto operation) {
    for (size_t j = 0; j < count; ++j) {
      const int32_t n = f.EvalOrder[j];
      if (n < 1 || n > list.Count() || list.Get(n - 1)->Passive) continue;
      operation(*list.Get(n - 1));
    }
  };
  each([](TBlock& b) { b.EndSimulation(); });
  each([](TBlock& b) { b.AfterSimulation(); });
}

void TSimulationRun::EndMessages() {
  TMainForm& f = form_;
  // Reals in the settings' number form.
  auto real = [&f](long double x) { return FloatToStrCfgEx(true, x, f.General); };
  if (f.RealTimeViolated && !f.TolerateLateness)
    ShowBox(ui_, NumberedText(kMsgRealTimeViolation) + real(f.LastRunStepTime), kProgramCaption, MB_ICONWARNING);
  if (f.RangeExceeded && !f.StudyRunning)
    ShowBox(ui_, f.RangeFaultBlock + ": " + NumberedText(kMsgOutputOutOfRange) + real(kOutputRangeLimit),
                   NumberedText(kMsgRangeCaption), MB_ICONWARNING);
}

void TSimulationRun::Finish() {
  TMainForm& f = form_;
  if (stepper_) stepper_->Terminate();
  if (f.BeepAtEnd) ui_.Beep();
  // A block that fails in its end pass must not leave the program in the running state: the
  // remaining steps run, and the first fault is passed on afterwards.
  std::exception_ptr fault;
  auto guarded = [&fault](auto step) {
    try {
      step();
    } catch (...) {
      if (!fault) fault = std::current_exception();
    }
  };
  guarded([&] { EndPasses(); });
  guarded([&] { env_.RemoveExpandedBlocks(form_); });
  guarded([&] { EndMessages(); });
  if (f.MsgOnlineSave || f.MsgOnlinePrint) guarded([&] { env_.CloseMessageLog(f); });
  // The run is its files' one save; a study's runs tell theirs when the study ends.
  if (!f.StudyRunning && !f.BatchRunActive) f.RunLostLetters.Report(&ui_);
  env_.UnlockFileOptions();
  // Every file of the run is closed: another run may write them now.
  f.FileClaims.EndRun();
  env_.FreeProgressBar();
  f.Running = false;
  ReleaseValueTip(f);
  prepared_ = 0;
  if (!f.StudyRunning) env_.UpdateControls();
  if (f.CloseAfterRun && !f.AutoOptimise) env_.PostClose();
  RestoreFormulaMessages();
  if (fault) std::rethrow_exception(fault);
}

// ---- commands -----------------------------------------------------------------------------------

void TSimulationRun::Stopp1Click() {
  form_.StopRequested = true;
  // Whoever stops a run of a study (the menu, the control panel, an outside program) stops the
  // study with it: it starts no further run.
  if (form_.StudyRunning || form_.BatchRunActive) form_.StudyStopRequested = true;
}

bool TSimulationRun::StartEndlossimulation1Click() {
  struct TEndlessScope {
    TMainForm& Form;
    explicit TEndlessScope(TMainForm& f) : Form(f) { Form.Endless = true; }
    ~TEndlessScope() { Form.Endless = false; }
  } scope(form_);
  return Start1Click();
}

void TSimulationRun::PauseEinzelschrittmodus1Click() {
  form_.Paused = !form_.Paused;
  pauseAsked_ = form_.Paused;
  if (!form_.Paused) form_.SingleStepRequested = true;
  env_.UpdateControls();
}

bool TSimulationRun::Einzelschrittausfhren1Click() {
  if (form_.Running) {
    form_.SingleStepRequested = true;
    return true;
  }
  return Start1Click();
}

void TSimulationRun::SystemzustandinAnfangswerte1Click() {
  auto& list = form_.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) list.Get(i)->StateToInitialValues();
  form_.Modified = true;
}

void TSimulationRun::Breakpointlschen1Click() {
  form_.BreakpointTime = 0;
  env_.UpdateControls();
}

}  // namespace velix::shell
