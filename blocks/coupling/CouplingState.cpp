#include "blocks/coupling/CouplingState.h"

#include "shell/MainForm.h"

namespace velix::coupling {

TCouplingState& CouplingState(const TMainForm* form) {
  // The state belongs to the form; creating it on first use does not change the form's meaning.
  auto& slot = const_cast<TMainForm*>(form)->CouplingShared;
  if (!slot) slot = std::make_shared<TCouplingState>();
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
