#pragma once
// Unix-domain sockets only the user may reach: they live in a folder of mode 0700 that the user
// owns, get mode 0600 themselves, and every peer's user id is checked on accepting. Shared by
// the outside-program control socket and the plug-ins' request sockets.
#include <string>
#include <sys/types.h>

namespace velix::platform {

// A folder we own, not a link, that nobody else may enter.
bool IsPrivateFolder(const std::string& path);
// $XDG_RUNTIME_DIR when set and private, else /tmp/velix-<uid> created with mode 0700; empty
// when that exists but is not a private folder of ours.
std::string PrivateRuntimeFolder();

// Listens at `path` with a socket of `type` (SOCK_STREAM, SOCK_SEQPACKET; non-blocking and
// close-on-exec). A socket file left by an ended program is replaced; one that a running
// program still answers is not, nor anything that is no socket. Returns the descriptor or -1.
int ListenPrivateSocket(const std::string& path, int type, int backlog);
// Connects to `path` with a socket of `type` (blocking); -1 on failure.
int ConnectSocket(const std::string& path, int type);
// The user id of a connected peer (SO_PEERCRED); -1 when unknown.
uid_t PeerUid(int fd);
// Accepts one waiting connection (non-blocking, close-on-exec): -1 when none; a connection of
// another user is closed at once, unanswered (-1, *refused set).
int AcceptSameUser(int listenFd, bool* refused = nullptr);

}  // namespace velix::platform
