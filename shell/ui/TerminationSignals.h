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

class TTerminationSignals : public QObject {
 public:
  // Installs the handlers; at most one instance at a time.
  explicit TTerminationSignals(TMainWindow& window);
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  // The signal that asked for the end, 0 when none came.
  int Received() const { return received_; }
  // The program's exit status: 128 + the signal when one came (as a shell reports a job
  // ended by it), else `status`.
  int ExitStatus(int status) const { return received_ != 0 ? 128 + received_ : status; }

 private:
  void Arrived();
  TMainWindow& window_;
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

}  // namespace velix::ui
