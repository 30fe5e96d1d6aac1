#pragma once
// Commands from outside programs. An outside program connects to a Unix-domain socket in the
// user's runtime folder and writes one command per line; each line is answered with "OK" or
// "ERR <reason>". The socket is private to the user (mode 0600 in a folder of mode 0700), and
// every connection's peer is checked to belong to the same user.
//
// The commands are the window messages and system commands the program takes from outside:
//   WM <number>   one of 0x7F0A (start), 0x7F0B (endless start), 0x7F0C (stop),
//                 0x7F0D (pause / single-step mode), 0x7F0E (single step)
//   SC <number>   one of 94 (control panel), 95 (background window), 96 (endless start),
//                 97 (open a file), 98 (start), 99 (stop)
// Numbers are decimal or hexadecimal with "0x". Plug-ins in the program's own process call the
// host directly with the same numbers.
#include <optional>
#include <string>
#include <sys/types.h>

namespace velix::shell {

inline constexpr int WM_SIM_START = 0x7F0A, WM_SIM_START_ENDLESS = 0x7F0B, WM_SIM_STOP = 0x7F0C,
                     WM_SIM_PAUSE = 0x7F0D, WM_SIM_SINGLE_STEP = 0x7F0E;
inline constexpr int SC_TOGGLE_CONTROL_PANEL = 94, SC_TOGGLE_BACKGROUND = 95, SC_START_ENDLESS = 96,
                     SC_OPEN_FILE = 97, SC_START = 98, SC_STOP = 99;

struct TRemoteCommand {
  enum TKind { WindowMessage, SystemCommand } Kind = WindowMessage;
  int Value = 0;
  bool operator==(const TRemoteCommand&) const = default;
};

// The command of a line; nothing when the line is not one (unknown word or number).
std::optional<TRemoteCommand> ParseRemoteCommand(const std::string& line);

// The folder for the socket: $XDG_RUNTIME_DIR when set and usable, else /tmp/velix-<uid>,
// created with mode 0700; refused (empty) when it exists but is not a private folder of ours.
std::string RemoteControlFolder();
// The socket's path: $VELIX_CONTROL_SOCKET when set, else <folder>/RTVelix.sock.
std::string RemoteControlSocketPath();

// The listening side. Not thread-safe: the main thread polls it when its descriptor is
// readable.
class TRemoteControlServer {
 public:
  TRemoteControlServer() = default;
  ~TRemoteControlServer();
  TRemoteControlServer(const TRemoteControlServer&) = delete;
  TRemoteControlServer& operator=(const TRemoteControlServer&) = delete;

  // Listens at `path`. A socket file left by an ended program is replaced; one that a running
  // program still answers is not (false). The socket gets mode 0600.
  bool Listen(const std::string& path);
  void Close();
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }

  // Accepts one waiting connection: -1 when none; a connection from another user is closed at
  // once (-1, Refused() counts it).
  int Accept();
  int Refused() const { return refused_; }

  // The user id of a connected peer (SO_PEERCRED); -1 when unknown.
  static uid_t PeerUid(int fd);

 private:
  int fd_ = -1;
  std::string path_;
  int refused_ = 0;
};

// Reads what a connection has sent and splits it into lines (at most 4096 bytes pending);
// false when the peer closed the connection or sent an over-long line.
class TLineReader {
 public:
  bool ReadAvailable(int fd);
  bool NextLine(std::string& line);
  // Once the peer has closed: the text after the last line end, a line of its own (a sender
  // need not end its last line); false when there is none or it is over-long.
  bool LastLine(std::string& line);

 private:
  std::string buffer_;
};

// Client side, for tests and small tools: connects, sends one line and returns the answer
// line (empty when the connection failed).
std::string SendRemoteCommand(const std::string& path, const std::string& line);

}  // namespace velix::shell
