#include "shell/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "shell/ui/MainWindow.h"

namespace velix::ui {

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t pending = 0;
void (*startStageHook)(const char*) = nullptr;

// A signal the program was started with ignored (a job started in the background of a shell
// without job control, nohup) stays ignored.
bool Ignored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

// The signals this object handles back at their defaults; ignored ones stay ignored. Safe in a
// signal handler (sigaction only).
void RestoreDefaults() {
  for (const int signal : {SIGTERM, SIGINT})
    if (!Ignored(signal)) Handle(signal, SIG_DFL);
}

void OnSignal(int signal) {
  const int saved = errno;
  // Whoever asks again does not want to wait for the end sequence, nor for a step that is slow
  // to come back to the event loop: the next signal ends the program at once, whatever the main
  // thread is doing.
  RestoreDefaults();
  pending = 1;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    signalPipe[0] = signalPipe[1] = -1;
    return;
  }
  pending = 0;
  for (const int signal : {SIGTERM, SIGINT})
    if (!Ignored(signal)) Handle(signal, OnSignal);
}

bool TerminationSignalPending() { return pending != 0; }

void PassStartStage(const char* stage) {
  if (startStageHook != nullptr) startStageHook(stage);
}

void SetStartStageHook(void (*hook)(const char* stage)) { startStageHook = hook; }

TTerminationSignals::TTerminationSignals(TMainWindow& window) : window_(window) {
  CatchTerminationSignals();
  if (signalPipe[0] < 0) return;
  // The pipe holds what came meanwhile: the notifier reports it as soon as the loop runs.
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
}

TTerminationSignals::~TTerminationSignals() {
  if (signalPipe[0] < 0) return;
  RestoreDefaults();
  delete notifier_;
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
  pending = 0;
}

void TTerminationSignals::Take() const {
  if (signalPipe[0] < 0) return;
  char byte = 0;
  while (::read(signalPipe[0], &byte, 1) == 1)
    if (received_ == 0) received_ = byte;
}

void TTerminationSignals::Arrived() {
  Take();
  if (received_ == 0) return;
  notifier_->setEnabled(false);
  // The program ends once the run has ended, its files written and closed, and a study has
  // stopped before its next run; the status is the signal's whatever the job's would be.
  window_.Quit(ExitStatus(0));
}

}  // namespace velix::ui
