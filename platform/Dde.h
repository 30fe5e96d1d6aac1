#pragma once
// Our stand-in for DDE client conversations: a server program offers a service by listening
// on the private socket "<folder>/dde-<SERVICE>.sock" (the service name in upper case, since
// DDE names ignore case); a conversation is one connection opened with a topic. The wire
// protocol is described in docs/dde.md: frames of a kind byte, a 32-bit little-endian length
// and a UTF-8 payload of at most kMaxPayload bytes.
//
//   client -> server   'C' topic            open the conversation
//                      'R' item             request; answered by 'D' data or 'F' (refused)
//                      'P' n item text      poke (n: item length, 32-bit); no answer
//   server -> client   'A' / 'N'            conversation accepted / refused
//   either side        closing the connection ends the conversation (the close event)
//
// Only a socket owned by the user, in the user's private folder, whose peer is the user, is
// accepted; anything else is refused as "no server".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velix::dde {

inline constexpr uint32_t kMaxPayload = 1u << 20;

// The MIME type of a copied link (what a server's copy-link command puts on the clipboard):
// service, topic and item, each followed by a NUL byte.
inline constexpr const char* kLinkMimeType = "application/x-velix-dde-link";
std::string EncodeLink(const std::string& service, const std::string& topic, const std::string& item);
// False when the data are not three NUL-terminated texts.
bool DecodeLink(const std::string& data, std::string& service, std::string& topic, std::string& item);

// The socket of a service in `folder` (the private socket folder when empty).
std::string ServiceSocketPath(const std::string& service, const std::string& folder = {});

// One client conversation. Connect mode manual: SetLink stores service and topic only.
class TDdeConversation {
 public:
  TDdeConversation() = default;
  ~TDdeConversation();
  TDdeConversation(const TDdeConversation&) = delete;
  TDdeConversation& operator=(const TDdeConversation&) = delete;

  // Where service sockets are looked for (the private socket folder when empty).
  std::string Folder;
  // Time allowed for opening (the server's accept answer).
  int OpenTimeoutMs = 2000;
  // Asked now and then while the conversation waits for its server (an answer, room to send):
  // serves the program's events, and false ends the wait as a failure would (the run is
  // stopped, the program ends). Unset: every wait runs to its time limit.
  std::function<bool()> Holding;

  // Closes an open conversation, then stores the pair.
  void SetLink(const std::string& service, const std::string& topic);
  const std::string& Service() const { return service_; }
  const std::string& Topic() const { return topic_; }

  // Opens the conversation; OnOpen fires on success. Never starts a program.
  bool Open();
  // Closes it; OnClose fires when it was open.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Notices, without waiting, a server that ended the conversation (OnClose fires).
  void CheckClosed();

  // The server's data for the item; nothing when not open, refused, broken or timed out (a
  // broken conversation is closed).
  std::optional<std::string> Request(const std::string& item, int timeoutMs);
  // Sends the text to the item without awaiting an answer; false when not open.
  bool Poke(const std::string& item, const std::string& text);

  // Why the last Open failed (for logs and tests).
  const std::string& LastError() const { return lastError_; }

  std::function<void()> OnOpen;
  std::function<void()> OnClose;

 private:
  bool SendFrame(char kind, const std::string& payload);
  // Reads one frame within the time; false on time-out, close or a malformed frame.
  bool ReadFrame(char& kind, std::string& payload, int timeoutMs);
  void Drop();

  std::string service_, topic_;
  int fd_ = -1;
  std::string lastError_;
};

}  // namespace velix::dde
