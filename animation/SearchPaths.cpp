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
  for (std::size_t n = 1; n <= count; ++n) {
    const auto value = store.ReadString(section, "Path " + std::to_string(n));
    if (value && !value->empty()) list.push_back(*value);
  }
}

std::string BareFileName(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool FindFileInSearchPaths(std::string& name, const std::vector<std::string>& folders) {
  if (name.find('*') != std::string::npos) return false;
  const TPathResolver resolver;
  if (resolver.Resolve(name)) return true;
  const std::string bare = BareFileName(name);
  for (const std::string& folder : folders) {
    std::string candidate = folder + "\\" + bare;
    const std::size_t twice = candidate.find("\\\\");
    if (twice != std::string::npos) candidate.erase(twice, 1);
    if (resolver.Resolve(candidate)) {
      name = candidate;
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
