/*
 * Writes each line through TTextWriter and reports the writer's lacking letters only once Commit
 * has succeeded.
 */
#include "platform/rtl/LinesFile.h"

#include <filesystem>

#include "platform/rtl/TextFile.h"

namespace velix::rtl {

bool WriteLinesFile(const std::string& fileName, const std::vector<std::string>& lines, std::string& lacking) {
  TTextWriter file{std::filesystem::path(fileName)};
  for (const std::string& line : lines) file.WriteLn(line);
  if (!file.Commit()) return false;
  lacking = file.Lacking();
  return true;
}

}  // namespace velix::rtl
