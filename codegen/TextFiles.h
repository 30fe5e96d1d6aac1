#pragma once
// Line files of the generator: read in Windows-1252 with any line end, written in Windows-1252
// with CR LF under a temporary name that is renamed when everything was written.
#include <string>
#include <vector>

namespace velix::codegen {

// Whether the file exists; false also for a name the file system refuses to look up (a part
// longer than a file name may be, no access to a folder on the way).
bool TextFileExists(const std::string& path);
// The lines of a file; false when it cannot be opened or read to its end (`error`, when given,
// gets the system's error number).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, int* error = nullptr);
// Writes the lines in Windows-1252 with CR LF; the characters it lacks are written as "?" and
// added to `lacking` when it is given. `claimed`: the caller holds the file under its claim (the
// generator's files), so the writer does not lock it again.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* lacking = nullptr,
                    bool claimed = false);

}  // namespace velix::codegen
