#pragma once
// The request socket of the soft-PLC editors: an outside program of the same user asks a
// block's editor to come up, with the block's name and, on request, with its interface
// declarations protected. One listening SOCK_SEQPACKET socket per process; each editor's thread
// accepts on it, so a request reaches whichever editor accepts first. A request is one message,
// read whole; the reply goes one byte per message, then the connection closes.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace velix::plc::plugin {

inline constexpr int kPollMs = 100;
inline constexpr int kRequestWaitMs = 1000;

// The process's listening socket at one path, shared by every editor's thread.
class TRequestListener {
 public:
  static std::shared_ptr<TRequestListener> Acquire(const std::string& path);
  ~TRequestListener();
  // The descriptor, listening first when it is not yet (another process may hold the path;
  // then -1 and the next call tries again).
  int Fd();
  const std::string& Path() const { return SocketPath; }

 private:
  explicit TRequestListener(std::string path) : SocketPath(std::move(path)) {}
  std::mutex Lock;
  std::string SocketPath;
  int ListenFd = -1;
};

// "\\.\pipe\Relvo" of this system: Relvo.sock in the user's private runtime folder.
std::string RequestSocketPath();

class TPipeThread {
 public:
  // Handler (request, reply): the reply keeps the last answered request's text when it is not
  // changed. It runs on the thread and must not touch a window.
  using THandler = std::function<void(const std::string& request, std::string& reply)>;

  TPipeThread(const std::string& socketPath, THandler handler);
  ~TPipeThread();  // tells the thread to end and waits for it
  TPipeThread(const TPipeThread&) = delete;
  TPipeThread& operator=(const TPipeThread&) = delete;

  int Served() const { return ServedCount.load(); }
  int Refused() const { return RefusedCount.load(); }

 private:
  void Execute();
  // Waits for the descriptor to become readable: false on time-out or when told to end.
  bool WaitReadable(int fd, int timeoutMs);
  void Serve(int connection);

  std::shared_ptr<TRequestListener> Listener;
  THandler Handler;
  std::string Reply;
  int WakeFd = -1;
  std::atomic<bool> Terminated{false};
  std::atomic<int> ServedCount{0};
  std::atomic<int> RefusedCount{0};
  std::thread Worker;
};

}  // namespace velix::plc::plugin
