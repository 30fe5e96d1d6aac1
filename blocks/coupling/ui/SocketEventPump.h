#pragma once
// Hands the TCP blocks' socket events to the Qt event loop: a read notifier per registered
// socket runs the form's socket round, so servers answer between the steps of a paced run at
// once instead of at the next step. A block waiting inside its step handles its events itself,
// and through the pump's hook the window events as well.
#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <vector>

namespace velix {
class TMainForm;
}
namespace velix::coupling {
struct TCouplingState;
}

namespace velix::coupling::ui {

class TSocketEventPump : public QObject {
 public:
  // Without `betweenSteps` only the waiting blocks' hook is set: the sockets are then served
  // between steps by the run itself, as unattended runs always did.
  TSocketEventPump(TMainForm& form, QObject* parent, bool betweenSteps = true);
  ~TSocketEventPump() override;

 private:
  void Rebuild();
  // Shared with the form: the pump may outlive it (both go when the main window goes).
  std::shared_ptr<TCouplingState> state_;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
  bool pending_ = false;
};

}  // namespace velix::coupling::ui
