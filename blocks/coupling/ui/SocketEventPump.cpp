#include "blocks/coupling/ui/SocketEventPump.h"

#include <QTimer>

#include "blocks/coupling/CouplingState.h"
#include "shell/MainForm.h"

namespace velix::coupling::ui {

TSocketEventPump::TSocketEventPump(TMainForm& form, QObject* parent) : QObject(parent) {
  CouplingState(&form);
  state_ = form.CouplingShared;
  // The set changes inside socket handlers: the notifiers are rebuilt afterwards, from the loop.
  state_->SocketEvents.OnSetChanged = [this] {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { Rebuild(); });
  };
}

TSocketEventPump::~TSocketEventPump() { state_->SocketEvents.OnSetChanged = nullptr; }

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
