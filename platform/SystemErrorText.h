#pragma once
// The reason a file operation failed, for the German messages the user reads. The C library
// gives its texts in the language of the environment (English on most machines), which reads
// oddly inside a German message; the common reasons are worded here in German, independently
// of the environment.
#include <string>

namespace velix {

// The German text of an errno value: no permission, no such file or folder, disk full,
// read-only file system and a few more by their German system wording; any other value as
// the C library words it; the empty text for 0.
std::string SystemErrorText(int error);

}  // namespace velix
