#include "studies/SuperblockEdit.h"

#include <filesystem>

#include "platform/ProcessStart.h"
#include "platform/rtl/FileExtension.h"

namespace velix::studies {

std::string SuperblockEditFileName(const std::string& fileName) {
  return rtl::HasFileExtension(fileName) ? fileName : fileName + ".SBL";
}

std::vector<std::string> SuperblockEditArguments(const std::string& programPath,
                                                 const std::string& fileName) {
  return {programPath, SuperblockEditFileName(fileName)};
}

bool StartSuperblockEditor(const std::string& programPath, const std::string& fileName) {
  // The instance starts in the program's folder, as the program's own start does; a relative
  // file name is made absolute first so that it still names the same file there.
  std::error_code ec;
  std::string name = SuperblockEditFileName(fileName);
  const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
  if (!ec) name = absolute.string();
  const std::string folder = std::filesystem::path(programPath).parent_path().string();
  return StartDetachedProgram(SuperblockEditArguments(programPath, name), folder);
}

}  // namespace velix::studies
