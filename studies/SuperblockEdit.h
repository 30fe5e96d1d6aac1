#pragma once
// "&Bearbeiten" of the superblock dialog: the superblock file is opened as a system of its own
// in a second instance of the program, which the dialog does not wait for. The program is
// started directly with an argument list, never through a shell.
#include <string>
#include <vector>

namespace velix::studies {

// The file name as the command passes it on: ".SBL" appended when the name holds no ".".
std::string SuperblockEditFileName(const std::string& fileName);

// The program's own path, then the file name as one argument, however it is spelled.
std::vector<std::string> SuperblockEditArguments(const std::string& programPath,
                                                 const std::string& fileName);

// Starts the second instance in the program's folder; false when it could not be started.
bool StartSuperblockEditor(const std::string& programPath, const std::string& fileName);

}  // namespace velix::studies
