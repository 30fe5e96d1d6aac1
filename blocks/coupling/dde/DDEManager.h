#pragma once
// The pool of DDE conversations of one main form: one entry per service and topic pair (letter
// case ignored), shared by every DDE block naming that pair. The run start empties it; between
// runs the conversations stay open.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dde.h"

namespace velix {
class TMainForm;
}

namespace velix::coupling {

class TDDEConnection {
 public:
  TDDEConnection(const std::string& service, const std::string& topic);
  dde::TDdeConversation Conversation;
  uint8_t Connected = 0;  // 1 after the open event, 0 after the close event
  std::string Service, Topic;
};

class TDDEManager {
 public:
  TDDEManager() = default;
  TDDEManager(const TDDEManager&) = delete;  // its conversations ask this pool's Holding
  TDDEManager& operator=(const TDDEManager&) = delete;

  // The wait for an answer to a request.
  static constexpr int kRequestTimeoutMs = 10000;
  int RequestTimeoutMs = kRequestTimeoutMs;
  // Where the service sockets are looked for (empty: the private socket folder).
  std::string Folder;
  // What every conversation of the pool asks while it waits for its server (the program's wait:
  // false once the run is stopped or the program ends). Unset: the waits run to their limits.
  std::function<bool()> Holding;

  int32_t FindOrAddConversation(const std::string& service, const std::string& topic);
  bool BindConversation(int32_t index, const std::string& service, const std::string& topic);
  bool Connect(int32_t index);
  void Disconnect(int32_t index);
  bool IsConnected(int32_t index);
  bool PokeItem(int32_t index, const std::string& item, const std::string& text);
  std::optional<std::string> RequestItem(int32_t index, const std::string& item);
  void ClearConversations();
  int32_t Count() const { return static_cast<int32_t>(list_.size()); }
  // The entry of an index; null for a stale or wrong one.
  TDDEConnection* Entry(int32_t index);

 private:
  std::vector<std::unique_ptr<TDDEConnection>> list_;
};

// The pool of a form, made on first use.
TDDEManager& DDEManagerOf(TMainForm& form);

}  // namespace velix::coupling
