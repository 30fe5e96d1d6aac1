#include "platform/Dde.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/PrivateSocket.h"

namespace velix::dde {

namespace {

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How long one look at the socket sleeps while the wait serves the program's events.
constexpr int64_t kHoldingSliceMs = 20;

// Waits until `fd` is ready for `events`, the deadline has passed (-1: none) or `holding` ends the
// wait; true when it is ready.
bool WaitReady(int fd, short events, int64_t deadline, const std::function<bool()>& holding) {
  for (;;) {
    int64_t slice = -1;
    if (deadline >= 0) {
      slice = deadline - NowMs();
      if (slice < 0) return false;
    }
    if (holding) slice = slice < 0 ? kHoldingSliceMs : std::min(slice, kHoldingSliceMs);
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, static_cast<int>(slice));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
    if (holding && !holding()) return false;
  }
}

// Reads exactly n bytes before the deadline; false on time-out, close, error or when `holding`
// ends the wait.
bool ReadExact(int fd, char* data, size_t n, int64_t deadline, const std::function<bool()>& holding) {
  size_t got = 0;
  while (got < n) {
    if (!WaitReady(fd, POLLIN, deadline, holding)) return false;
    const ssize_t k = recv(fd, data + got, n - got, MSG_DONTWAIT);
    if (k > 0) {
      got += static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return false;
  }
  return true;
}

}  // namespace

std::string EncodeLink(const std::string& service, const std::string& topic, const std::string& item) {
  std::string data = service;
  data += '\0';
  data += topic;
  data += '\0';
  data += item;
  data += '\0';
  return data;
}

bool DecodeLink(const std::string& data, std::string& service, std::string& topic, std::string& item) {
  std::string parts[3];
  size_t pos = 0;
  for (std::string& part : parts) {
    const size_t end = data.find('\0', pos);
    if (end == std::string::npos) return false;
    part = data.substr(pos, end - pos);
    pos = end + 1;
  }
  service = parts[0];
  topic = parts[1];
  item = parts[2];
  return true;
}

std::string ServiceSocketPath(const std::string& service, const std::string& folder) {
  const std::string dir = folder.empty() ? platform::PrivateRuntimeFolder() : folder;
  if (dir.empty()) return {};
  // Service names become file names: only a plain name may stand there.
  if (service.empty() || service.find('/') != std::string::npos || service == "." || service == "..")
    return {};
  return dir + "/dde-" + UpperAscii(service) + ".sock";
}

TDdeConversation::~TDdeConversation() { Drop(); }

void TDdeConversation::SetLink(const std::string& service, const std::string& topic) {
  Close();
  service_ = service;
  topic_ = topic;
}

void TDdeConversation::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TDdeConversation::Open() {
  Close();
  lastError_.clear();
  const std::string path = ServiceSocketPath(service_, Folder);
  struct stat st {};
  if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    lastError_ = "kein Server";
    return false;
  }
  if (st.st_uid != getuid()) {
    lastError_ = "Server eines anderen Benutzers";
    return false;
  }
  const int fd = platform::ConnectSocket(path, SOCK_STREAM);
  if (fd < 0) {
    lastError_ = "kein Server";
    return false;
  }
  if (platform::PeerUid(fd) != getuid()) {
    ::close(fd);
    lastError_ = "Server eines anderen Benutzers";
    return false;
  }
  fd_ = fd;
  char kind = 0;
  std::string answer;
  if (!SendFrame('C', topic_) || !ReadFrame(kind, answer, OpenTimeoutMs) || kind != 'A') {
    Drop();
    lastError_ = "Thema abgelehnt";
    return false;
  }
  if (OnOpen) OnOpen();
  return true;
}

void TDdeConversation::Close() {
  if (fd_ < 0) return;
  Drop();
  if (OnClose) OnClose();
}

void TDdeConversation::CheckClosed() {
  if (fd_ < 0) return;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  char c;
  const ssize_t k = recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (k == 0 || (k < 0 && errno != EAGAIN && errno != EINTR)) Close();
}

bool TDdeConversation::SendFrame(char kind, const std::string& payload) {
  if (fd_ < 0 || payload.size() > kMaxPayload) return false;
  std::string frame(1, kind);
  const uint32_t n = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) frame += static_cast<char>((n >> (8 * i)) & 0xFF);
  frame += payload;
  // A server that reads nothing fills the socket: the send waits for room as long as the
  // conversation may wait (a stop ends it).
  size_t sent = 0;
  while (sent < frame.size()) {
    const ssize_t k = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) {
      sent += static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd_, POLLOUT, -1, Holding)) continue;
    return false;
  }
  return true;
}

bool TDdeConversation::ReadFrame(char& kind, std::string& payload, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  char head[5];
  if (!ReadExact(fd_, head, 5, deadline, Holding)) return false;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(head[1 + i])) << (8 * i);
  if (n > kMaxPayload) return false;  // a peer's length is never trusted beyond the bound
  payload.assign(n, '\0');
  if (n > 0 && !ReadExact(fd_, payload.data(), n, deadline, Holding)) return false;
  kind = head[0];
  return true;
}

std::optional<std::string> TDdeConversation::Request(const std::string& item, int timeoutMs) {
  if (fd_ < 0) return std::nullopt;
  char kind = 0;
  std::string data;
  if (!SendFrame('R', item) || !ReadFrame(kind, data, timeoutMs)) {
    // A conversation whose answer did not come in time is out of step: it is ended.
    Close();
    return std::nullopt;
  }
  if (kind == 'D') return data;
  if (kind == 'F') return std::nullopt;
  Close();  // anything else breaks the protocol
  return std::nullopt;
}

bool TDdeConversation::Poke(const std::string& item, const std::string& text) {
  if (fd_ < 0) return false;
  if (item.size() > kMaxPayload / 2 || text.size() > kMaxPayload / 2) return false;
  std::string payload;
  const uint32_t n = static_cast<uint32_t>(item.size());
  for (int i = 0; i < 4; ++i) payload += static_cast<char>((n >> (8 * i)) & 0xFF);
  payload += item;
  payload += text;
  if (SendFrame('P', payload)) return true;
  Close();
  return false;
}

}  // namespace velix::dde
