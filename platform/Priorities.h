#pragma once
// Scheduling priorities of the program's threads, best effort: a request the system refuses (no
// right to raise a priority) leaves the priority as it was and answers false.
//
// Thread priorities are numbered as the run parameters store them: 0 idle, 1 lowest, 2 below
// normal, 3 normal, 4 above normal, 5 highest, 6 time-critical. The priority class belongs to
// the process's main thread, where every step runs and real-time steps wait for their deadlines.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velix {

enum class TPriorityClass { Normal, High, RealTime };

inline constexpr int kThreadPriorityNormal = 3;
inline constexpr int kThreadPriorityTimeCritical = 6;

class TPriorities {
 public:
  virtual ~TPriorities() = default;
  // The calling thread's priority, 0..6; other values count as normal.
  virtual bool SetThreadPriority(int priority) = 0;
  // High and RealTime raise the main thread; Normal gives it back what it had before.
  virtual bool SetPriorityClass(TPriorityClass priorityClass) = 0;
};

// The system's scheduler: thread priorities as nice values of the thread; the high class as a
// nice value of the main thread, the real-time class as its first-in-first-out real-time policy
// (the high class when that is refused).
class TSystemPriorities : public TPriorities {
 public:
  bool SetThreadPriority(int priority) override;
  bool SetPriorityClass(TPriorityClass priorityClass) override;

  // The nice value a thread priority stands for.
  static int NiceValue(int priority);

 private:
  struct TSaved {
    int Nice = 0;
    int Policy = 0;
    int RealTimePriority = 0;
  };
  std::mutex mutex_;
  std::optional<TSaved> saved_;  // the main thread before the class was raised
};

// Notes every request ("thread 6", "class High") and changes nothing; for tests.
class TRecordedPriorities : public TPriorities {
 public:
  bool SetThreadPriority(int priority) override;
  bool SetPriorityClass(TPriorityClass priorityClass) override;
  std::vector<std::string> Requests() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// The system's priorities, one for the program.
TPriorities& SystemPriorities();

}  // namespace velix
