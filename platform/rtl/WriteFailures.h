#pragma once
// Every file a writer of the program did not put in place is told to one observer, so that the
// program can count such a failure for the status its job ends with.
#include <filesystem>

namespace velix::rtl {

// Called once per file writer whose Commit failed (a failed write, a folder that is not there, a
// file another run holds); null: none. One observer per process.
using TWriteFailureObserver = void (*)(const std::filesystem::path& file);
void SetWriteFailureObserver(TWriteFailureObserver observer);
// The observer told of `file` (by the writer).
void TellWriteFailure(const std::filesystem::path& file);

}  // namespace velix::rtl
