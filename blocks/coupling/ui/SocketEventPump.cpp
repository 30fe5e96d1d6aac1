#include "blocks/coupling/ui/SocketEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "blocks/coupling/CouplingState.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::coupling::ui {

TSocketEventPump::TSocketEventPump(TMainForm& form, QObject* parent, bool betweenSteps) : QObject(parent) {
  CouplingState(&form);
  state_ = form.CouplingShared;
  // The set changes inside socket handlers: the notifiers are rebuilt afterwards, from the loop.
  if (betweenSteps) {
    state_->SocketEvents.OnSetChanged = [this] {
      if (pending_) return;
      pending_ = true;
      QTimer::singleShot(0, this, [this] { Rebuild(); });
    };
  }
  // A client waiting inside its step for its peer keeps the program responsive: window events,
  // timers and the other sockets are handled in its wait (the step hand-over starts no step
  // while one is running).
  state_->ProcessPendingEvents = [] { ::velix::ui::ServePendingEvents(); };
}

TSocketEventPump::~TSocketEventPump() {
  state_->SocketEvents.OnSetChanged = nullptr;
  state_->ProcessPendingEvents = nullptr;
}

void TSocketEventPump::Rebuild() {
  pending_ = false;
  notifiers_.clear();
  for (int fd : state_->SocketEvents.Fds()) {
    auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(n.get(), &QSocketNotifier::activated, this, [this] { state_->SocketEvents.Process(0); });
    notifiers_.push_back(std::move(n));
  }
}

}  // namespace velix::coupling::ui
