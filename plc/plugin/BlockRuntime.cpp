#include "plc/plugin/BlockRuntime.h"

#include <exception>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/AwlEditorView.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/PlugInTexts.h"

namespace velix::plc::plugin {

using namespace velix::plc::editor;

namespace {
const char kSampleRateTooSmall[] =
    "Die Abtastrate ist zu klein für die Zykluszeitüberwachung. Ändern Sie die Einstellungen der "
    "Zykluszeitüberwachung.";
const char kProgramFaulty[] = "Die AWL enthält Fehler!";
const char kExecutionAborted[] = "---> Ausführung abgebrochen!";
const char kBreakpointPassed[] = "Haltepunkt";
const char kSingleStepPassed[] = "Einzelschritt";
const char kPassedWithoutUser[] = "ohne Anzeige kann niemand weiterschalten, die SPS läuft weiter.";
const char kRuntimeErrorCaption[] = " Laufzeitfehler";
}  // namespace

bool IsProgramFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && path.find_first_of("*?") == std::string::npos && std::filesystem::is_regular_file(path, ec);
}

TPlcBlockRuntime::TPlcBlockRuntime(TAWLEditor& editor, IAwlEditorView& view, std::string moduleFolder,
                                   std::string hostFolder)
    : Ed(editor), View(view), Plc(editor.RunPlc()), ModuleFolder(std::move(moduleFolder)),
      HostFolder(std::move(hostFolder)) {
  Ed.SetHostProgramFolder(HostFolder);
  Plc.StopQuery = [this] { return StopWithinCycle(); };
}

// ---- checks, start and end -------------------------------------------------------------------

bool TPlcBlockRuntime::OpenAWLFile(const std::string& path) {
  if (!IsProgramFile(path)) return false;
  return Ed.OpenAWLFile(path);
}

bool TPlcBlockRuntime::CheckCanSimulate(long double stepWidth) {
  // The program is read anew here when it changed on disk, and it is the block's own definition:
  // a writer of the same run on its file would empty it once the run starts.
  if (NoteRunReader && IsProgramFile(Ed.CurrentFile()) && !NoteRunReader(Ed.CurrentFile())) return false;
  Ed.ReloadIfChanged();
  Ed.Compile();
  const std::string caption = Ed.BlockName() + " Fehler";
  if (Plc.Watchdog().EqualToStepWidth() && stepWidth < 0.001L) {
    View.InformError(kSampleRateTooSmall, caption);
    return false;
  }
  if (!Plc.IsCompiled()) {
    View.InformError(kProgramFaulty, caption);
    return false;
  }
  if (Plc.InputCount() > kMaxPorts || Plc.OutputCount() > kMaxPorts) {
    View.InformError("Ein RELVO-Block hat höchstens " + std::to_string(kMaxPorts) + " Eingänge und " +
                    std::to_string(kMaxPorts) + " Ausgänge.",
                caption);
    return false;
  }
  return true;
}

void TPlcBlockRuntime::InitSimulation(const long double* in, long double* out, long double stepWidth) {
  Ed.BeginRun();
  Plc.InitSimulation(static_cast<double>(stepWidth));
  WatchdogActive = Plc.Watchdog().IsActive();
  Plc.Log().Clear();
  PassedLines.clear();
  LeavePause();
  JumpedThisCycle = false;
  SimulateStep(in, out, 0, stepWidth);
}

void TPlcBlockRuntime::EndSimulation() {
  if (View.IsWindowVisible() && !View.IsMaximized() && !View.IsMinimized()) Ed.SaveLayout(Ed.LayoutText());
  Plc.ResumeViewUpdates();
  Ed.EndRun();
  LeavePause();
  View.HideWindow();
  Ed.SetEditorMode(kModeEditing);
  Ed.UpdateCommands();
}

void TPlcBlockRuntime::PrepareParameterDialog() {
  View.SetProtectedLineCount(0);
  Ed.History().SetFilter(std::string());
  SynchronousCycle = true;
}

// ---- host steps ------------------------------------------------------------------------------

void TPlcBlockRuntime::SimulateStep(const long double* in, long double* out, long double t, long double h) {
  if (SynchronousCycle) StepSynchronous(in, out, t, h);
  else StepAsynchronous(in, out, t, h);
}

bool TPlcBlockRuntime::BeginCycle(const long double* in) {
  Plc.StartCycle();
  JumpedThisCycle = false;
  const int32_t errorMode = Plc.RuntimeErrorMode();
  try {
    // Out-of-range values wrap into the input's type; only a value without a single-precision
    // image (NaN or beyond the REAL range on a non-BOOL input) fails here.
    Plc.ReadInputs(in);
  } catch (const std::exception& e) {
    HandleRuntimeError(e.what(), errorMode, true);
  }
  return Ed.Mode() != kModeStopped;
}

void TPlcBlockRuntime::StepSynchronous(const long double* in, long double* out, long double t, long double h) {
  if (Ed.Mode() == kModeStopped) return;
  if (!BeginCycle(in)) return;
  // The step returns only with its cycle: a request that switches the block to asynchronous
  // steps meanwhile takes effect at the next host step.
  InSynchronousStep = true;
  while (!Plc.CycleEnded()) {
    if (!DebugStep(t, h)) {
      InSynchronousStep = false;
      return;
    }
  }
  InSynchronousStep = false;
  Plc.EndCycle();
  Plc.WriteOutputs(out);
}

void TPlcBlockRuntime::StepAsynchronous(const long double* in, long double* out, long double t, long double h) {
  if (Ed.Mode() == kModeStopped) return;
  if (Plc.CycleEnded() && !BeginCycle(in)) return;
  while (!Plc.CycleEnded()) {
    if (!DebugStep(t, h)) return;
    if (Ed.Mode() != kModeRun) break;
  }
  if (!Plc.CycleEnded()) return;
  Plc.EndCycle();
  Plc.WriteOutputs(out);
}

bool TPlcBlockRuntime::DebugStep(long double t, long double h) {
  const int32_t errorMode = Plc.RuntimeErrorMode();
  const uint8_t mode = Ed.Mode();
  if (mode == kModeStopped) return false;
  try {
    DebugAction(mode, t, h);
  } catch (const std::exception& e) {
    HandleRuntimeError(e.what(), errorMode, false);
  } catch (...) {
    HandleRuntimeError("Unbekannter Laufzeitfehler", errorMode, false);
  }
  return true;
}

void TPlcBlockRuntime::DebugAction(uint8_t mode, long double t, long double h) {
  const double width = static_cast<double>(h);
  const bool fromPause = Ed.PreviousMode() != kModeRun;
  switch (mode) {
    case kModeRun:
      if (fromPause) {
        LeavePause();
        ExecuteOne(t, h);  // passes the instruction the run stopped on
      }
      // The previous mode changes only once the action has gone through: a run-time error
      // leaves it as it was, so the next action still leaves the pause the error entered.
      if (Plc.RunToProgramEnd(t, width)) {
        Ed.SetPreviousMode(kModeRun);
      } else if (Plc.StoppedByQuery()) {
        StopInCycle();
      } else if (HoldsPauses()) {
        EnterPause();
        Ed.SetPreviousMode(kModeRun);
      } else {
        PassPause(kBreakpointPassed);  // the next action runs the instruction it stands on
      }
      break;
    case kModeSingleInstruction:
      ExecuteOne(t, h);
      Ed.SetPreviousMode(kModeSingleInstruction);
      EnterPause();
      break;
    case kModeLeaveBracket: {
      if (fromPause) LeavePause();
      const int level = Plc.Alu().Stack().Depth();
      if (fromPause) ExecuteOne(t, h);
      Plc.RunToBracketLevel(level, t, width);
      if (Plc.StoppedByQuery()) {
        StopInCycle();
        break;
      }
      Ed.SetPreviousMode(kModeLeaveBracket);
      EnterPause();
      break;
    }
    case kModePaused:
      Ed.SetPreviousMode(kModePaused);
      if (!HoldsPauses()) {
        PassPause(kSingleStepPassed);
        break;
      }
      if (InSynchronousStep && AbortRequested && AbortRequested()) {
        Ed.SetEditorMode(kModeStopped);
        break;
      }
      // A synchronous step waits here for the user; an asynchronous one only lets the window work.
      View.ProcessPendingEvents(InSynchronousStep);
      break;
    default:
      break;
  }
}

void TPlcBlockRuntime::ExecuteOne(long double t, long double h) {
  if (WatchdogActive) Plc.Watchdog().Start();
  Plc.ExecuteInstruction(t, static_cast<double>(h));
}

void TPlcBlockRuntime::EnterPause() {
  Plc.Watchdog().SetActive(false);
  // Without a user the pause is passed at the next action: no window comes up for it.
  if (HoldsPauses()) {
    View.ShowWindow();
    View.BringToFront();
  }
  Ed.SetEditorMode(kModePaused);
  View.SetHintsEnabled(true);
  Ed.UpdateCommands();
  Plc.ResumeViewUpdates();
}

std::string TPlcBlockRuntime::LineText() const {
  const TSourceRefPtr at = PositionOf(Plc.Alu().ProgramCounter());
  return at ? " in Zeile " + std::to_string(at->Line) : std::string();
}

void TPlcBlockRuntime::PassPause(const std::string& what) {
  const TSourceRefPtr at = PositionOf(Plc.Alu().ProgramCounter());
  const int line = at ? at->Line : 0;
  if (ReportPassedPause && PassedLines.insert(line).second)
    ReportPassedPause(Ed.BlockName() + ": " + what + LineText() + ": " + kPassedWithoutUser, Ed.BlockName());
  Ed.SetEditorMode(kModeRun);
  Ed.SetPreviousMode(kModePaused);
}

void TPlcBlockRuntime::LeavePause() {
  Plc.SuspendViewUpdates();
  View.SetCurrentLine(0);
  Ed.UpdateCommands();
  View.SetHintsEnabled(false);
  if (WatchdogActive) Plc.Watchdog().SetActive(true);
}

// A cycle that goes round a loop returns to the host only when the loop ends, so the stops that
// arrive as events meanwhile (the stop command, SIGTERM, SIGINT, the editor's own stop) are
// served from within it; without this a loop that never ends (and no watchdog) would hold the
// program for ever.
bool TPlcBlockRuntime::StopWithinCycle() {
  View.ProcessPendingEvents(false);
  return Ed.Mode() == kModeStopped || (AbortRequested && AbortRequested());
}

// The block stops where its cycle stands; the cycle's outputs are not written.
void TPlcBlockRuntime::StopInCycle() {
  Ed.SetEditorMode(kModeStopped);
  Ed.UpdateCommands();
}

// ---- run-time errors -------------------------------------------------------------------------

TSourceRefPtr TPlcBlockRuntime::PositionOf(int32_t index) const {
  auto& program = Plc.ProgramCode();
  if (index < 0 || index >= program.Count()) return nullptr;
  return program.GetCommand(index).SourcePosition();
}

void TPlcBlockRuntime::StopByError(const std::string& text, const TSourceRefPtr& at) {
  Plc.ResumeViewUpdates();
  Ed.SetEditorMode(kModeStopped);
  Ed.UpdateCommands();
  Plc.Log().AddMessage(this, text + " " + kExecutionAborted, at);
}

void TPlcBlockRuntime::HandleRuntimeError(const std::string& text, int32_t errorMode, bool beforeCycle) {
  const int32_t count = Plc.ProgramCode().Count();
  const int32_t pc = Plc.Alu().ProgramCounter();
  const int32_t f = count == 0 ? 0 : std::min(pc, count - 1);
  const TSourceRefPtr at = PositionOf(f);
  // Every policy starts the watchdog's count afresh: after a jump to the error label the
  // program must get its full cycle time, or the expired count stops it at the label at once.
  if (WatchdogActive) Plc.Watchdog().Reset();
  switch (errorMode) {
    case 0:
      // Nobody can look at the error and continue: the block stops and the run ends on its fault.
      if (!HoldsPauses()) {
        StopByError(text, at);
        if (EndRunOnFault) {
          const std::string where = at ? " (Zeile " + std::to_string(at->Line) + ")" : std::string();
          EndRunOnFault(Ed.BlockName() + ": " + text + where, Ed.BlockName() + kRuntimeErrorCaption);
        }
        break;
      }
      // An input fault pauses before the first instruction; a fault of an instruction passes it.
      if (!beforeCycle) Plc.SetProgramCounter(f + 1);
      EnterPause();
      Plc.Log().AddMessage(this, text, at);
      Ed.ShowLogLine(static_cast<int>(Ed.Messages().size()) - 1);
      break;
    case 2:
      // One jump per cycle: an error at or after the label would otherwise repeat for ever.
      if (JumpedThisCycle) {
        StopByError(text, at);
        break;
      }
      JumpedThisCycle = true;
      Plc.JumpToErrorLabel();
      Plc.Alu().Stack().Reset();
      if (Ed.Mode() == kModeSingleInstruction || Ed.Mode() == kModeLeaveBracket) EnterPause();
      Plc.Log().AddMessage(this, text + " " + PlugInText(kTextJumpTo, Plc.ErrorJumpLabel()), at);
      break;
    default:
      // Mode 1, and a mode a hand-edited program file may carry that has no policy of its own:
      // left alone, the failing instruction would run again and again within the host step.
      StopByError(text, at);
      break;
  }
}

}  // namespace velix::plc::plugin
