#pragma once
// Sockets private to the user: Unix-domain sockets in a folder only the user may enter (mode
// 0700), the socket itself mode 0600, every peer's user id checked. The outside-program
// commands and the DDE conversations use them.
#include <string>
#include <sys/types.h>

struct sockaddr_un;

namespace velix {

// $XDG_RUNTIME_DIR when set and private, else /tmp/velix-<uid> created with mode 0700; empty
// when that exists but is not a private folder of ours.
std::string PrivateSocketFolder();
// A folder we own, not a link, that nobody else may enter.
bool IsPrivateFolder(const std::string& path);
// False when the path does not fit a socket address.
bool FillUnixAddress(const std::string& path, sockaddr_un& addr);
// A blocking connection to the socket at `path`; -1 when none.
int ConnectUnixSocket(const std::string& path);
// The user id of a connected peer (SO_PEERCRED); -1 when unknown.
uid_t SocketPeerUid(int fd);
// Creates a listening socket of mode 0600 at `path` (non-blocking); -1 on failure. A socket
// file left by an ended program is replaced; one that a running program answers is not.
int ListenPrivateSocket(const std::string& path);

}  // namespace velix
