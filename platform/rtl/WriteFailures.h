#pragma once
// Every file a writer of the program did not put in place is told to one observer, so that the
// program can count such a failure for the status its job ends with.
#include <filesystem>
#include <string>

namespace velix::rtl {

// Called once per file writer whose Commit failed (a failed write, a folder that is not there, a
// file another run holds); null: none. One observer per process.
using TWriteFailureObserver = void (*)(const std::filesystem::path& file);
void SetWriteFailureObserver(TWriteFailureObserver observer);
// The observer told of `file` (by the writer).
void TellWriteFailure(const std::filesystem::path& file);

// A writer whose caller has nobody to show its failure to (the settings the program and its
// plug-ins make when they start) hands its message here: the observer is told of the file, and
// the reporter, which the program installs, shows the message (on stderr in a job). Null: none.
using TWriteFailureReporter = void (*)(const std::filesystem::path& file, const std::string& message);
void SetWriteFailureReporter(TWriteFailureReporter reporter);
void ReportWriteFailure(const std::filesystem::path& file, const std::string& message);

}  // namespace velix::rtl
