/*
 * Keeps the registered sockets and runs one poll round per Process call. It builds pollfd entries
 * for the sockets that want something now, waits, then calls each ready one's HandlePoll. fds_ and
 * owners_ run in parallel: entry i of fds_ belongs to owners_[i].
 */
#include "platform/SocketEvents.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace velix {

void TSocketEvents::Add(TPollable* p) {
  // A second Add of the same socket keeps a single entry but still notifies.
  if (std::find(items_.begin(), items_.end(), p) == items_.end()) items_.push_back(p);
  if (OnSetChanged) OnSetChanged();
}

void TSocketEvents::Remove(TPollable* p) {
  std::erase(items_, p);
  if (OnSetChanged) OnSetChanged();
}

std::vector<int> TSocketEvents::Fds() const {
  std::vector<int> fds;
  for (const TPollable* p : items_)
    if (p->PollFd() >= 0) fds.push_back(p->PollFd());
  return fds;
}

int TSocketEvents::Process(int timeoutMs) {
  std::vector<pollfd>& fds = fds_;
  std::vector<TPollable*>& owners = owners_;
  fds.clear();
  owners.clear();
  for (TPollable* p : items_) {
    const short interest = p->PollInterest();
    if (interest == 0 || p->PollFd() < 0) continue;
    fds.push_back({p->PollFd(), interest, 0});
    owners.push_back(p);
  }
  if (fds.empty()) {
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);  // nothing to wait for: sleep to the deadline
    return 0;
  }
  // A negative timeout polls without waiting.
  int n = poll(fds.data(), fds.size(), timeoutMs < 0 ? 0 : timeoutMs);
  // A failed poll, such as an interrupted wait, counts as a round without events.
  if (n <= 0) return 0;
  int handled = 0;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    // A handler may have removed (and freed) another socket of this round.
    if (std::find(items_.begin(), items_.end(), owners[i]) == items_.end()) continue;
    owners[i]->HandlePoll(fds[i].revents);
    ++handled;
  }
  return handled;
}

}  // namespace velix
