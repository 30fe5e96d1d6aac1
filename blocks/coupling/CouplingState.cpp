#include "blocks/coupling/CouplingState.h"

#include <map>

namespace velix::coupling {

namespace {

std::map<const TMainForm*, std::unique_ptr<TCouplingState>>& States() {
  static std::map<const TMainForm*, std::unique_ptr<TCouplingState>> states;
  return states;
}

}  // namespace

TCouplingState& CouplingState(const TMainForm* form) {
  auto& slot = States()[form];
  if (!slot) slot = std::make_unique<TCouplingState>();
  return *slot;
}

void ClearDdeConversations(const TMainForm* form) {
  auto it = States().find(form);
  if (it != States().end()) it->second->DDEManager.ClearConversations();
}

void ProcessSocketEvents(const TMainForm* form) {
  auto it = States().find(form);
  if (it != States().end() && !it->second->SocketEvents.Empty()) it->second->SocketEvents.Process(0);
}

}  // namespace velix::coupling
