#pragma once
// What the outside-coupling blocks of one main form share: the DDE conversation pool, the
// dispatcher of their socket events, the hook that lets a waiting block handle window events,
// and the kind of fuzzy system file last loaded. The main form owns it (made on first use), so
// several systems in one process keep their own.
#include <cstdint>
#include <functional>
#include <memory>

#include "blocks/coupling/dde/DDEManager.h"
#include "platform/SocketEvents.h"

namespace velix {
class TMainForm;
}

namespace velix::coupling {

struct TCouplingState {
  TDDEManager DDEManager;
  TSocketEvents SocketEvents;
  // Set by the program's event pump, with or without a display: handles pending events (windows,
  // the control socket, termination signals) while a block waits inside its step, without
  // starting another step. Unset where no event loop runs.
  std::function<void()> ProcessPendingEvents;
  // The fuzzy system file kind last loaded by a fuzzyTECH block: 0 ".ftr", 1 ".ftl".
  uint8_t LastFuzzyFileKind = 0;
};

TCouplingState& CouplingState(const TMainForm* form);

// The run start: every pooled conversation closed and freed.
void ClearDdeConversations(const TMainForm* form);
// Between steps: the socket events that came meanwhile.
void ProcessSocketEvents(const TMainForm* form);

}  // namespace velix::coupling
