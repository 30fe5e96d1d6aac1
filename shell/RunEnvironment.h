#pragma once
// What a run needs from the windows and services around it. The run itself lives in the core;
// the main window, the message window, the status bar, the canvas and superblock expansion
// plug in here. Every window operation does nothing by default, which is what an unattended
// run (batch, optimisation, command line, tests) wants; superblock expansion and the message
// log are the shell's own by default.
#include <string>
#include <vector>

#include "model/Block.h"
#include "shell/EvalOrder.h"

namespace velix::shell {

class TRunEnvironment {
 public:
  virtual ~TRunEnvironment() = default;

  // A user watches the run (message windows may be shown to him).
  virtual bool HasUser() const { return false; }

  // ---- superblocks: expansion into the flat block list and its removal after the run ----
  // Appends the contents of every active superblock to the block list (false: a superblock
  // could not be expanded; it has shown its message). The default is the shell's expansion,
  // which keeps the form's user interface busy meanwhile.
  virtual bool ExpandSuperblocks(TMainForm& form);
  // Deletes the blocks with ParentIndex >= 0 and restores the wiring of the top level.
  virtual void RemoveExpandedBlocks(TMainForm& form);

  // ---- main window ----
  virtual void UpdateControls() {}
  // Status bar panel (counted from 0).
  virtual void SetStatusPanel(int panel, const std::string& text) { (void)panel, (void)text; }
  // The run time as text in the status bar and the control panel's status line.
  virtual void ShowRunTime(const std::string& text) { (void)text; }
  // Progress bar position 0..100; the bar is created on first use.
  virtual void ShowProgress(int percent) { (void)percent; }
  virtual void FreeProgressBar() {}
  // Single-step tool button, control-panel button and menu item.
  virtual void EnableSingleStep(bool enabled) { (void)enabled; }
  // Someone can take a run on that a block switched into single-step mode (a user at the
  // display). Without, such a pause would hold the run for ever.
  virtual bool CanStepPausedRun() const { return true; }
  // Handles all waiting window messages and commands (stop, pause, single step ...).
  virtual void ProcessMessages() {}
  // Posts "&Beenden" (the command line asked to close after the run).
  virtual void PostClose() {}

  // ---- canvas ----
  // Repaints the top-level blocks and centres the view on the loop (LoopScrollPosition).
  virtual void ShowAlgebraicLoop(const TLoopDisplay& display) { (void)display; }
  // The header value and value tip of a top-level block after its step.
  virtual void RefreshAfterStep(model::TBlock& block) {
    (void)block;
    refreshesBlocks_ = false;
  }
  // False once the do-nothing RefreshAfterStep above has run: an environment without a canvas
  // learns so at its first call, and the run then spares every block of every step the call.
  // An override that has something to show must therefore not call the base.
  bool RefreshesBlocks() const { return refreshesBlocks_; }

  // ---- message window and message log ----
  virtual void ClearMessages() {}
  virtual void LockFileOptions() {}
  virtual void UnlockFileOptions() {}
  // Restores and shows the message window.
  virtual void ShowMessageWindow() {}
  // The message log and printout of the run (MsgOnlineSave / MsgOnlinePrint): the shell's own,
  // in every environment. False when the named log cannot be created.
  virtual bool OpenMessageLog(TMainForm& form);
  virtual void CloseMessageLog(TMainForm& form);

  // ---- dialogs ----
  // The modal list of blocks whose state the initial-state file lacks.
  virtual void ShowInitErrors(const std::string& stateFileName, const std::vector<std::string>& lines) {
    (void)stateFileName, (void)lines;
  }

 private:
  bool refreshesBlocks_ = true;
};

}  // namespace velix::shell
