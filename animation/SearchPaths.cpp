/*
 * Keeps the plug-in's search folders in one module-wide list and finds data files by name, first
 * as named and then in each folder in order. LoadSearchPaths replaces the list from the settings
 * store, and the one-argument FindFileInSearchPaths overload reads that same list. Small shared
 * conversions follow: a name without its folders, a trailing build number, a byte clamp and a
 * rectangle with ordered corners.
 */
#include "animation/SearchPaths.h"

#include "animation/Variables.h"
#include "platform/PathResolver.h"

#include <algorithm>

namespace velix::anx {

std::vector<std::string>& SearchPaths() {
  static std::vector<std::string> folders;
  return folders;
}

void LoadSearchPaths(TSettingsStore& store, std::string_view key, std::string_view subkey) {
  std::vector<std::string>& list = SearchPaths();
  list.clear();
  const std::string opened = std::string(key) + "\\" + std::string(subkey);
  store.OpenKey(opened, true);
  const std::string section = NormalizeRegistryKey(opened + "\\Search Paths");
  const std::size_t count = store.ValueCount(section);
  // Only "Path 1" to "Path count" are read, so with values "Path 1" and "Path 3" the count is 2
  // and "Path 3" is never loaded.
  for (std::size_t n = 1; n <= count; ++n) {
    const auto value = store.ReadString(section, "Path " + std::to_string(n));
    if (value && !value->empty()) list.push_back(*value);
  }
}

std::string BareFileName(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool FindFileInSearchPaths(std::string& name, const std::vector<std::string>& folders, std::string* file) {
  if (name.find('*') != std::string::npos) return false;
  const TPathResolver resolver;
  if (const auto found = resolver.Resolve(name)) {
    if (file != nullptr) *file = *found;
    return true;
  }
  const std::string bare = BareFileName(name);
  for (const std::string& folder : folders) {
    // Joined as this system writes names, so that the name found is one its programs open too; a
    // folder stored with a trailing separator of either kind gives no doubled one.
    std::string candidate = folder + "/" + bare;
    for (const char* doubled : {"//", "\\/"}) {
      // The search starts at the folder's last character, so only a doubled separator at the join
      // is cut: "C:\data\" + "/x.bmp" loses its "\" and gives "C:\data/x.bmp".
      const std::size_t at = candidate.find(doubled, folder.empty() ? 0 : folder.size() - 1);
      if (at != std::string::npos) {
        candidate.erase(at, 1);
        break;
      }
    }
    if (const auto found = resolver.Resolve(candidate)) {
      name = candidate;
      if (file != nullptr) *file = *found;
      return true;
    }
  }
  return false;
}

int BuildNumberOf(std::string_view version) {
  const std::size_t dot = version.rfind('.');
  int32_t n = 0;
  return TryParseInt32(dot == std::string_view::npos ? version : version.substr(dot + 1), n) ? n : 0;
}

int ClampByte(int value) { return std::clamp(value, 0, 255); }

TRect NormalizedRect(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

}  // namespace velix::anx
