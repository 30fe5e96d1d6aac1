#include "blocks/coupling/CouplingState.h"

#include "shell/MainForm.h"

namespace velix::coupling {

TCouplingState& CouplingState(const TMainForm* form) {
  // The state belongs to the form; creating it on first use does not change the form's meaning.
  auto& slot = const_cast<TMainForm*>(form)->CouplingShared;
  if (!slot) {
    slot = std::make_shared<TCouplingState>();
    // A conversation waiting for its server serves the program's events, and ends on a stop.
    TMainForm* owner = const_cast<TMainForm*>(form);
    slot->DDEManager.Holding = [owner] { return !owner->ServeWhileHolding || owner->ServeWhileHolding(); };
  }
  return *slot;
}

void ClearDdeConversations(const TMainForm* form) {
  if (form->CouplingShared) form->CouplingShared->DDEManager.ClearConversations();
}

void ProcessSocketEvents(const TMainForm* form) {
  if (form->CouplingShared && !form->CouplingShared->SocketEvents.Empty())
    form->CouplingShared->SocketEvents.Process(0);
}

}  // namespace velix::coupling
