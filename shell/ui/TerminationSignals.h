#pragma once
// SIGTERM and SIGINT (a batch system ending a job, Ctrl+C in a terminal) end the program the
// way its own commands do: a run is stopped as by the stop command, so its end sequence writes
// and closes every file, a study (an optimisation, a batch run) stops before its next run, and
// then the program ends. The signal handler only writes to a pipe; everything else happens on
// the main thread. A second signal ends the program at once.
#include <QObject>

class QSocketNotifier;

namespace velix::ui {

class TMainWindow;

// Catches SIGTERM and SIGINT from here on: a signal is kept until a TTerminationSignals takes
// it. Called as the program's first instruction, before anything is made, so that no moment of
// the start-up (the application, the splash, the windows, loading the command line's system and
// its plug-ins' settings) ends by the signal's default action; a second signal still ends the
// program at once. Called again, it does nothing.
void CatchTerminationSignals();
// Whether a signal has come and not yet been taken (a start-up stage that waits may end early).
bool TerminationSignalPending();

// Start-up stages by name ("start", "application", "splash", "windows", "command line",
// "event loop"): the program passes each once; a test may act at one of them.
void PassStartStage(const char* stage);
void SetStartStageHook(void (*hook)(const char* stage));

class TTerminationSignals : public QObject {
 public:
  // Takes over the caught signals (catching them now if nobody did); at most one instance at a
  // time. A signal that came before acts once the event loop runs.
  explicit TTerminationSignals(TMainWindow& window);
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  // The signal that asked for the end, 0 when none came.
  int Received() const { return received_; }
  // The program's exit status: 128 + the signal when one came (as a shell reports a job
  // ended by it), also one the event loop had no round left to take, else `status`.
  int ExitStatus(int status) const {
    Take();
    return received_ != 0 ? 128 + received_ : status;
  }

 private:
  void Arrived();
  void Take() const;  // reads what the handler wrote
  TMainWindow& window_;
  QSocketNotifier* notifier_ = nullptr;
  mutable int received_ = 0;
};

}  // namespace velix::ui
