#pragma once
// The writer door counts itself on the calling thread while it makes, writes, renames or removes
// a file: a watcher of the process's file calls (the suite's write trace) tells by this count
// whether a call came through the door. The count is all it costs; nothing reads it in the
// program. Only the door and its run-time halves (the run's claims and line writers) set it.

extern "C" {
// The number of door calls on this thread's stack now. Exported from the program under this name
// (see the link options of velix_core). A plain thread-local int (__thread, not thread_local):
// no initialiser runs for it, so counting is one add on the thread's own storage.
extern __thread int velix_write_door_depth;
}

namespace velix::rtl {

// Marks the door on the calling thread for its lifetime.
class TWriterDoorMark {
 public:
  TWriterDoorMark() noexcept { ++velix_write_door_depth; }
  ~TWriterDoorMark() { --velix_write_door_depth; }
  TWriterDoorMark(const TWriterDoorMark&) = delete;
  TWriterDoorMark& operator=(const TWriterDoorMark&) = delete;
};

}  // namespace velix::rtl
