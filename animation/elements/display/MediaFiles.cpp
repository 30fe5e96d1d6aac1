/*
 * Keeps the plug-in module folder in one function-local string and resolves data file names
 * against the search folders first, then that folder.
 */
#include "animation/elements/display/MediaFiles.h"

#include "animation/SearchPaths.h"
#include "platform/PathResolver.h"

#include <utility>

namespace velix::anx {

namespace {
std::string& Folder() {
  static std::string folder;
  return folder;
}
}  // namespace

const std::string& PlugInModuleFolder() { return Folder(); }
void SetPlugInModuleFolder(std::string folder) { Folder() = std::move(folder); }

bool ResolveDataFile(std::string& name) {
  if (FindFileInSearchPaths(name)) return true;
  // The folder is put directly in front of the name, so it must end with its separator.
  std::string beside = Folder() + BareFileName(name);
  if (!FindFileInSearchPaths(beside)) return false;  // a missing file keeps the name it was given
  name = std::move(beside);
  return true;
}

std::string DataFilePath(const std::string& name) {
  return TPathResolver().Resolve(name).value_or(name);
}

}  // namespace velix::anx
