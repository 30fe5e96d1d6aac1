/*
 * Parses the command lines of outside programs and runs both ends of the socket. The server
 * listens on a private socket file, counts refused connections and removes its file when it
 * closes. TLineReader buffers each connection's bytes and hands out newline-ended lines, then the
 * unended tail once the peer closes. SendRemoteCommand is the client: one line goes out and one
 * answer line comes back.
 */
#include "shell/RemoteControl.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/PrivateSocket.h"

namespace velix::shell {

namespace {

constexpr size_t kMaxLine = 4096;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Only a whole number of at most ten characters passes. The caller has uppercased it, so a "0x"
// prefix arrives as "0X" and selects base 16: "0X7F0C" gives 32524.
bool ParseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, text.rfind("0X", 0) == 0 ? 16 : 10);
  if (*end != '\0' || errno == ERANGE) return false;
  // A command value must equal an id exactly: a number beyond int is none (never wrapped onto one).
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int Connect(const std::string& path) { return platform::ConnectSocket(path, SOCK_STREAM); }

}  // namespace

std::optional<TRemoteCommand> ParseRemoteCommand(const std::string& rawLine) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  line = Upper(line);
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string word = line.substr(0, blank);
  int value = 0;
  const size_t start = line.find_first_not_of(' ', blank);
  // The rest after the blanks must be the number alone, so "WM 1 2" is refused, while "wm 0x7f0c"
  // becomes a WindowMessage of 0x7F0C.
  if (start == std::string::npos || !ParseNumber(line.substr(start), value))
    return std::nullopt;
  if (word == "WM" && value >= WM_SIM_START && value <= WM_SIM_SINGLE_STEP)
    return TRemoteCommand{TRemoteCommand::WindowMessage, value};
  if (word == "SC" && value >= SC_TOGGLE_CONTROL_PANEL && value <= SC_STOP)
    return TRemoteCommand{TRemoteCommand::SystemCommand, value};
  return std::nullopt;
}

std::string RemoteControlFolder() { return platform::PrivateRuntimeFolder(); }

std::string RemoteControlSocketPath() {
  if (const char* path = std::getenv("VELIX_CONTROL_SOCKET"); path && *path) return path;
  const std::string folder = RemoteControlFolder();
  return folder.empty() ? std::string() : folder + "/RTVelix.sock";
}

TRemoteControlServer::~TRemoteControlServer() { Close(); }

bool TRemoteControlServer::Listen(const std::string& path) {
  // An earlier socket is closed and its file removed before the new one is made.
  Close();
  const int fd = platform::ListenPrivateSocket(path, SOCK_STREAM, 8);
  if (fd < 0) return false;
  fd_ = fd;
  path_ = path;
  return true;
}

void TRemoteControlServer::Close() {
  if (fd_ < 0) return;
  close(fd_);
  // The socket file is removed along with the descriptor; a server that never listened removes
  // nothing.
  unlink(path_.c_str());
  fd_ = -1;
  path_.clear();
}

uid_t TRemoteControlServer::PeerUid(int fd) { return platform::PeerUid(fd); }

int TRemoteControlServer::Accept() {
  bool refused = false;
  const int fd = platform::AcceptSameUser(fd_, &refused);
  if (refused) ++refused_;
  return fd;
}

bool TLineReader::ReadAvailable(int fd) {
  char chunk[512];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      if (buffer_.size() > kMaxLine && buffer_.find('\n') == std::string::npos) return false;
      continue;
    }
    if (n == 0) return false;
    // An empty or interrupted read keeps the connection open for the next poll; any other error
    // ends it.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

bool TLineReader::NextLine(std::string& line) {
  const size_t end = buffer_.find('\n');
  if (end == std::string::npos) return false;
  line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return true;
}

bool TLineReader::LastLine(std::string& line) {
  if (buffer_.empty() || buffer_.size() > kMaxLine || buffer_.find('\n') != std::string::npos) return false;
  // swap hands the text over without a copy; clear then drops whatever `line` held before.
  line.swap(buffer_);
  buffer_.clear();
  return true;
}

std::string SendRemoteCommand(const std::string& path, const std::string& line) {
  const int fd = Connect(path);
  if (fd < 0) return {};
  const std::string text = line + "\n";
  // A server that refuses the peer closes at once; that must come back as "no answer", not as
  // a SIGPIPE that ends the sending program.
  if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
    close(fd);
    return {};
  }
  std::string answer;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') answer += c;
  close(fd);
  return answer;
}

}  // namespace velix::shell
