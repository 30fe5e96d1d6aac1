#include "plc/plugin/RequestServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

#include "platform/PrivateSocket.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc::plugin {

namespace {
std::mutex gListenersLock;
std::map<std::string, std::weak_ptr<TRequestListener>>& Listeners() {
  static std::map<std::string, std::weak_ptr<TRequestListener>> listeners;
  return listeners;
}
}  // namespace

std::string RequestSocketPath() {
  const std::string folder = platform::PrivateRuntimeFolder();
  return folder.empty() ? std::string() : folder + "/Relvo.sock";
}

std::shared_ptr<TRequestListener> TRequestListener::Acquire(const std::string& path) {
  std::lock_guard<std::mutex> guard(gListenersLock);
  if (auto existing = Listeners()[path].lock()) return existing;
  std::shared_ptr<TRequestListener> created(new TRequestListener(path));
  Listeners()[path] = created;
  return created;
}

TRequestListener::~TRequestListener() {
  if (ListenFd >= 0) {
    close(ListenFd);
    unlink(SocketPath.c_str());
  }
}

int TRequestListener::Fd() {
  std::lock_guard<std::mutex> guard(Lock);
  if (ListenFd < 0 && !SocketPath.empty()) ListenFd = platform::ListenPrivateSocket(SocketPath, SOCK_SEQPACKET, 8);
  return ListenFd;
}

TPipeThread::TPipeThread(const std::string& socketPath, THandler handler)
    : Listener(TRequestListener::Acquire(socketPath)), Handler(std::move(handler)),
      WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  Listener->Fd();  // the first editor opens the socket at once, so clients may connect from now on
  Worker = std::thread([this] { Execute(); });
}

TPipeThread::~TPipeThread() {
  Terminated = true;
  if (WakeFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(WakeFd, &one, sizeof one);
  }
  if (Worker.joinable()) Worker.join();
  if (WakeFd >= 0) close(WakeFd);
}

bool TPipeThread::WaitReadable(int fd, int timeoutMs) {
  // A negative descriptor is passed over by poll: then only the wake-up or the time-out ends it.
  pollfd fds[2] = {{fd, POLLIN, 0}, {WakeFd, POLLIN, 0}};
  const int n = poll(fds, 2, timeoutMs);
  if (Terminated) return false;
  return n > 0 && fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP)) != 0;
}

void TPipeThread::Execute() {
  while (!Terminated) {
    const int listenFd = Listener->Fd();
    if (listenFd < 0) {
      // Another process holds the path (or there is no private folder): try again next round.
      WaitReadable(-1, kPollMs);
      continue;
    }
    if (!WaitReadable(listenFd, kPollMs)) continue;
    bool refused = false;
    const int connection = platform::AcceptSameUser(listenFd, &refused);
    if (refused) ++RefusedCount;
    if (connection >= 0) {
      Serve(connection);
      close(connection);
    }
  }
}

void TPipeThread::Serve(int connection) {
  std::string request;
  // A request still on its way is awaited up to the pipe's time-out, else served as empty.
  if (WaitReadable(connection, kRequestWaitMs)) {
    // The whole message is the request, however long: its size is peeked first, since a packet
    // socket drops what does not fit the buffer. The kernel bounds a message by its send buffer.
    const ssize_t size = recv(connection, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size > 0) {
      request.resize(static_cast<size_t>(size));
      const ssize_t n = recv(connection, request.data(), request.size(), MSG_DONTWAIT);
      request.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
  }
  if (Terminated) return;
  if (Handler) Handler(rtl::Cp1252ToUtf8(request), Reply);
  const std::string bytes = rtl::Utf8ToCp1252(Reply);
  for (char c : bytes)
    if (send(connection, &c, 1, MSG_NOSIGNAL) != 1) break;
  ++ServedCount;
}

}  // namespace velix::plc::plugin
