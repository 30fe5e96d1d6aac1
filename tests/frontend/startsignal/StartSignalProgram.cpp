// The program as its main builds it (same arguments), with one hook for the start-up signals
// test: VELIX_SIGNAL_AT="<stage>:<signal number>" raises the signal in the program itself when
// its start-up passes the named stage ("start", "application", "splash", "windows",
// "command line", "event loop"), so the moment is chosen by the program's own progress and not
// by a clock. It lies beside RTVelix, where the program finds its plug-ins.
#include <csignal>
#include <cstdlib>
#include <string>

#include "shell/ui/ProgramMain.h"
#include "shell/ui/TerminationSignals.h"

namespace {

std::string stageWanted;
int signalWanted = 0;

void AtStage(const char* stage) {
  if (signalWanted != 0 && stageWanted == stage) std::raise(signalWanted);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const char* at = std::getenv("VELIX_SIGNAL_AT")) {
    const std::string wanted = at;
    const size_t colon = wanted.rfind(':');
    if (colon != std::string::npos) {
      stageWanted = wanted.substr(0, colon);
      signalWanted = std::atoi(wanted.c_str() + colon + 1);
    }
  }
  velix::ui::SetStartStageHook(AtStage);
  return velix::ui::RunProgram(argc, argv);
}
