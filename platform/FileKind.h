#pragma once
// Writers that save through a temporary file renamed over the target would turn a device, a
// FIFO or a socket into a regular file (as root even one in /dev). They ask first.
#include <string>

namespace velix {

// True when `path` exists (links followed) and is no regular file: a folder, a device, a FIFO
// or a socket.
bool IsNonRegularFile(const std::string& path);

// The refusal's reason, shown after the file name.
inline constexpr const char* kNotARegularFileText = "ist keine gewöhnliche Datei und wird nicht ersetzt";

}  // namespace velix
