#include "shell/RemoteForecast.h"

#include "shell/MainForm.h"

namespace velix::shell {

TRunForecast ForecastOf(const TMainForm& form, bool runCommandActive, bool panelVisible, bool backgroundVisible) {
  TRunForecast s;
  // A study (an optimisation) counts as running between its runs as well.
  s.Running = form.Running || runCommandActive || form.StudyRunning;
  s.Paused = form.Paused;
  s.SingleStepRequested = form.SingleStepRequested;
  s.RealTime = form.RealTime;
  s.RealTimeProcess = form.RealTimeProcess;
  s.Locked = form.Locked;
  s.BlockCount = form.BlockList.Count();
  s.ControlPanelVisible = panelVisible;
  s.BackgroundVisible = backgroundVisible;
  return s;
}

namespace {

// A run command starts a run: not while one runs, not without blocks, not while locked.
bool StartRun(TRunForecast& s, bool endless) {
  if (s.Running || s.BlockCount < 1 || s.Locked || (endless && s.RealTimeProcess)) return false;
  s.Running = true;
  // In pause mode the first step runs at once; the next single step waits until it has.
  s.SingleStepRequested = true;
  return true;
}

// A stop ends the run: a start behind it in the same burst starts the next one.
bool Stop(TRunForecast& s) {
  if (!s.Running) return false;
  s.Running = false;
  s.SingleStepRequested = false;
  return true;
}

bool TogglePause(TRunForecast& s) {
  if (s.RealTime) return false;
  s.Paused = !s.Paused;
  if (!s.Paused) s.SingleStepRequested = true;
  return true;
}

bool SingleStep(TRunForecast& s) {
  if (!s.Paused || (s.Running && s.SingleStepRequested)) return false;
  if (!s.Running) return StartRun(s, false);
  s.SingleStepRequested = true;
  return true;
}

bool ToggleControlPanel(TRunForecast& s) {
  if (!s.ControlPanelVisible && s.Locked) return false;  // a locked program shows no panel
  s.ControlPanelVisible = !s.ControlPanelVisible;
  return true;
}

// The open dialog: no other file while a run works on this one.
bool OpenFile(const TRunForecast& s) { return !s.Running && !s.Locked; }

}  // namespace

bool ForecastCommand(TRunForecast& s, const TRemoteCommand& c) {
  if (c.Kind == TRemoteCommand::WindowMessage) {
    switch (c.Value) {
      case WM_SIM_START: return StartRun(s, false);
      case WM_SIM_START_ENDLESS: return StartRun(s, true);
      case WM_SIM_STOP: return Stop(s);
      case WM_SIM_PAUSE: return TogglePause(s);
      case WM_SIM_SINGLE_STEP: return SingleStep(s);
      default: return false;
    }
  }
  switch (c.Value) {
    case SC_TOGGLE_CONTROL_PANEL: return ToggleControlPanel(s);
    case SC_TOGGLE_BACKGROUND: s.BackgroundVisible = !s.BackgroundVisible; return true;
    case SC_START_ENDLESS: return StartRun(s, true);
    case SC_OPEN_FILE: return OpenFile(s);
    case SC_START: return StartRun(s, false);
    case SC_STOP: return Stop(s);
    default: return false;
  }
}

}  // namespace velix::shell
