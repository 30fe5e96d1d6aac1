#pragma once
// The main thread's dispatcher of socket events. Sockets of the coupling blocks register here;
// the run hands pending events to them between steps, and a block that waits inside its step
// sleeps here until an event comes or its deadline passes (never spinning). Every handler runs
// on the thread that calls Process, which is always the main thread.
#include <cstdint>
#include <poll.h>

#include <functional>
#include <vector>

namespace velix {

class TPollable {
 public:
  virtual ~TPollable() = default;
  virtual int PollFd() const = 0;
  // POLLIN / POLLOUT wanted now; 0 while the socket needs nothing.
  virtual short PollInterest() const = 0;
  virtual void HandlePoll(short revents) = 0;
};

class TSocketEvents {
 public:
  void Add(TPollable* p);
  // Safe from inside a handler: a removed socket gets no further event of the current round.
  void Remove(TPollable* p);
  bool Empty() const { return items_.empty(); }
  // The descriptors registered now (for an outside event loop that watches them).
  std::vector<int> Fds() const;
  // Called after every Add and Remove (an outside event loop re-reads Fds()).
  std::function<void()> OnSetChanged;

  // Handles every event pending now; when none is pending, waits up to timeoutMs (0: not at
  // all) for the first one. Returns the number of sockets that had events.
  int Process(int timeoutMs);

 private:
  std::vector<TPollable*> items_;
  std::vector<pollfd> fds_;  // kept between rounds: a round allocates nothing
  std::vector<TPollable*> owners_;
};

}  // namespace velix
