/*
 * Builds Unix-domain sockets for the user alone. PrivateRuntimeFolder picks a folder only the user
 * can enter, ListenPrivateSocket binds a 0600 socket there after clearing a stale socket file, and
 * AcceptSameUser drops peers of another user id. FillAddress builds the address for every call;
 * SomeoneListens probes whether a live listener holds a path.
 */
#include "platform/PrivateSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velix::platform {

namespace {
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // A path of sizeof sun_path bytes or more is refused rather than cut; the memset supplies the
  // terminating zero.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  return true;
}
// Whether a program still listens at the path. Never blocks: a listener whose queue is full
// counts as alive.
bool SomeoneListens(const std::string& path, int type) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return false;
  const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // A non-blocking connect fails with EAGAIN when the listener's queue is full and EINPROGRESS
  // while pending; both mean a program is there, any other failure counts as nobody.
  const bool alive = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN ||
                     errno == EINPROGRESS;
  close(fd);
  return alive;
}
}  // namespace

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  // lstat does not follow a link, so a symbolic link fails S_ISDIR; any group or other permission
  // bit makes the folder not private.
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string PrivateRuntimeFolder() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateFolder(xdg)) return xdg;
  const std::string folder = "/tmp/velix-" + std::to_string(getuid());
  // EEXIST is accepted because the folder may already exist; IsPrivateFolder then decides whether
  // it may be used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

int ConnectSocket(const std::string& path, int type) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ListenPrivateSocket(const std::string& path, int type, int backlog) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return -1;  // never remove anything but a socket
    if (SomeoneListens(path, type)) return -1;  // another program listens there
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Created with no rights for others from the start, then set to exactly 0600.
  const mode_t old = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  umask(old);
  // Once bound, a failure removes the socket file again so a later call does not meet it.
  if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, backlog) != 0) {
    close(fd);
    if (bound) unlink(path.c_str());
    return -1;
  }
  return fd;
}

uid_t PeerUid(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
    return static_cast<uid_t>(-1);
  return cred.uid;
}

int AcceptSameUser(int listenFd, bool* refused) {
  if (refused) *refused = false;
  if (listenFd < 0) return -1;
  // accept4 sets the flags on the new descriptor at once; with a non-blocking listener it also
  // returns -1 when nothing waits.
  const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return -1;
  if (PeerUid(fd) != getuid()) {
    if (refused) *refused = true;
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace velix::platform
