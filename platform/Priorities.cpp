/*
 * Maps the numbered priorities onto Linux scheduling: thread priorities become nice values of the
 * calling thread, and the class changes the main thread's nice value or its scheduling policy.
 * TSystemPriorities saves the main thread's state when the class is first raised and restores it
 * on Normal, under a mutex. TRecordedPriorities only logs requests.
 */
#include "platform/Priorities.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velix {

namespace {

// The nice value of the high class: well above every normal thread, below time-critical ones.
constexpr int kHighClassNice = -10;

bool SetNice(pid_t thread, int nice) { return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) == 0; }

}  // namespace

int TSystemPriorities::NiceValue(int priority) {
  // Example: priority 5 (highest) gives nice -15; 7 or -1 give 0, the normal value.
  static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -15};
  return priority >= 0 && priority <= 6 ? kNice[priority] : 0;
}

bool TSystemPriorities::SetThreadPriority(int priority) {
  return SetNice(static_cast<pid_t>(syscall(SYS_gettid)), NiceValue(priority));
}

bool TSystemPriorities::SetPriorityClass(TPriorityClass priorityClass) {
  // The main thread's id is the process id.
  const pid_t main = getpid();
  std::lock_guard lock(mutex_);
  if (priorityClass == TPriorityClass::Normal) {
    if (!saved_) return true;
    sched_param param{};
    param.sched_priority = saved_->RealTimePriority;
    bool ok = sched_setscheduler(main, saved_->Policy, &param) == 0;
    // The nice value is restored even when restoring the policy failed; `ok` keeps either failure.
    ok = SetNice(main, saved_->Nice) && ok;
    saved_.reset();
    return ok;
  }
  if (!saved_) {
    // getpriority may rightly return -1, so an errno cleared beforehand is the only sign of
    // failure.
    errno = 0;
    TSaved before;
    before.Nice = getpriority(PRIO_PROCESS, static_cast<id_t>(main));
    if (errno != 0) return false;
    before.Policy = sched_getscheduler(main);
    sched_param param{};
    if (before.Policy < 0 || sched_getparam(main, &param) != 0) return false;
    before.RealTimePriority = param.sched_priority;
    saved_ = before;
  }
  if (priorityClass == TPriorityClass::RealTime) {
    sched_param param{};
    // Keeps a real-time priority the thread already had, else the lowest FIFO one.
    param.sched_priority = std::max(saved_->RealTimePriority, sched_get_priority_min(SCHED_FIFO));
    if (sched_setscheduler(main, SCHED_FIFO, &param) == 0) return true;
  }
  // Never lower a main thread that already runs above the high class.
  return SetNice(main, std::min(saved_->Nice, kHighClassNice));
}

bool TRecordedPriorities::SetThreadPriority(int priority) {
  std::lock_guard lock(mutex_);
  requests_.push_back("thread " + std::to_string(priority));
  return true;
}

bool TRecordedPriorities::SetPriorityClass(TPriorityClass priorityClass) {
  static const char* const kNames[] = {"Normal", "High", "RealTime"};
  std::lock_guard lock(mutex_);
  requests_.push_back(std::string("class ") + kNames[static_cast<int>(priorityClass)]);
  return true;
}

std::vector<std::string> TRecordedPriorities::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

TPriorities& SystemPriorities() {
  static TSystemPriorities priorities;
  return priorities;
}

}  // namespace velix
