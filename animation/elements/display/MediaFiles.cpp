#include "animation/elements/display/MediaFiles.h"

#include "animation/SearchPaths.h"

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
  name = Folder() + BareFileName(name);
  return FindFileInSearchPaths(name);
}

}  // namespace velix::anx
