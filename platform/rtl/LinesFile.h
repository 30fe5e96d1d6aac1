#pragma once
// A text file of whole lines, as a window saves a list it shows.
#include <string>
#include <vector>

namespace velix::rtl {

// Writes `lines` (UTF-8, written as Windows-1252; the letters the file lacks go to `lacking`)
// through the program's writer: under a temporary name, put in place only when every byte
// arrived. False when the file could not be written (the old file stays as it was).
bool WriteLinesFile(const std::string& fileName, const std::vector<std::string>& lines, std::string& lacking);

}  // namespace velix::rtl
