// The system's priorities: a request either takes effect or is answered false and changes
// nothing; the normal class gives the main thread back what it had before it was raised.
#include "platform/Priorities.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace velix {
namespace {

int NiceOf(pid_t thread) { return getpriority(PRIO_PROCESS, static_cast<id_t>(thread)); }

TEST(Priorities, ThreadPriorityTakesEffectOrIsRefused) {
  std::thread worker([] {
    TSystemPriorities priorities;
    const auto self = static_cast<pid_t>(syscall(SYS_gettid));
    EXPECT_TRUE(priorities.SetThreadPriority(0));  // lowering is always allowed
    EXPECT_EQ(NiceOf(self), TSystemPriorities::NiceValue(0));
    const bool raised = priorities.SetThreadPriority(kThreadPriorityNormal);
    EXPECT_EQ(NiceOf(self), raised ? TSystemPriorities::NiceValue(kThreadPriorityNormal) : TSystemPriorities::NiceValue(0));
  });
  worker.join();
}

TEST(Priorities, NormalClassGivesTheMainThreadBackWhatItHad) {
  ASSERT_EQ(static_cast<pid_t>(syscall(SYS_gettid)), getpid()) << "runs on the main thread";
  const pid_t main = getpid();
  const int nice = NiceOf(main);
  const int policy = sched_getscheduler(main);
  TSystemPriorities priorities;
  EXPECT_TRUE(priorities.SetPriorityClass(TPriorityClass::Normal));  // nothing raised: nothing to do
  for (TPriorityClass raisedClass : {TPriorityClass::High, TPriorityClass::RealTime}) {
    const bool raised = priorities.SetPriorityClass(raisedClass);
    const bool higher = sched_getscheduler(main) == SCHED_FIFO || NiceOf(main) < nice || nice <= -10;
    EXPECT_EQ(raised, higher);
    EXPECT_TRUE(priorities.SetPriorityClass(TPriorityClass::Normal));
    EXPECT_EQ(NiceOf(main), nice);
    EXPECT_EQ(sched_getscheduler(main), policy);
  }
}

}  // namespace
}  // namespace velix
