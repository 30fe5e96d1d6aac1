#pragma once
// The reply to an outside program's command must say whether the command will be carried out.
// Commands are carried out later, from the event loop and in the order their lines came, so a
// burst of lines (start, start, stop) is judged against the run state as the commands before it
// in the burst will leave it: each accepted command's effect is applied to this forecast.
#include <cstdint>

#include "shell/RemoteControl.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

struct TRunForecast {
  bool Running = false;  // also while a run command is being prepared
  bool Paused = false;
  bool SingleStepRequested = false;
  bool RealTime = false, RealTimeProcess = false;
  bool Locked = false;
  int32_t BlockCount = 0;
  bool ControlPanelVisible = false, BackgroundVisible = false;
};

// The forecast of the state as it is now.
TRunForecast ForecastOf(const TMainForm& form, bool runCommandActive, bool panelVisible, bool backgroundVisible);

// Whether `command` will be carried out in state `s`; when it will, `s` takes its effect.
bool ForecastCommand(TRunForecast& s, const TRemoteCommand& command);

}  // namespace velix::shell
