/*
 * Turns Windows-style stored names into paths on this system. PosixFromStored unifies separators
 * and drops a drive letter, Components splits on "/", and MatchPathNoCase walks the parts from a
 * start folder, using MatchEntry to take an exact entry or the smallest name equal without regard
 * to case. Resolve tries the base and search folders in order (an absolute name first as it
 * stands, then by its last part). ResolveForWrite looks only at the named place and appends the
 * parts that do not exist yet as written.
 */
#include "platform/PathResolver.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/IniFile.h"

namespace velix {
namespace fs = std::filesystem;
namespace {

// Empty parts are dropped, so repeated, leading and trailing slashes vanish: "/a//b/" gives
// {"a","b"}. Whether a path was absolute must be read from its first character.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The entry of `folder` named `name`: exact, else the first equal without regard to case.
std::optional<fs::path> MatchEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  if (fs::exists(exact, ec)) return exact;
  std::optional<std::string> best;
  // With the error_code overloads a missing or unreadable folder counts as having no entries
  // instead of throwing. Keeping the smallest matching name makes the choice independent of the
  // order the folder lists its entries.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (ProfileNamesEqual(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::string BaseName(const std::string& posix) {
  const std::vector<std::string> parts = Components(posix);
  return parts.empty() ? std::string() : parts.back();
}

}  // namespace

std::string PosixFromStored(std::string_view stored) {
  std::string s(stored);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  const bool drive = s.size() >= 2 && s[1] == ':' &&
                     ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
  if (drive) s.erase(0, 2);
  return s;
}

std::optional<std::string> MatchPathNoCase(const std::string& folder, const std::string& path) {
  // An absolute path starts at the root and ignores `folder`; an empty folder means the current
  // one.
  fs::path current = (!path.empty() && path.front() == '/') ? fs::path("/") : fs::path(folder.empty() ? "." : folder);
  for (const std::string& part : Components(path)) {
    if (part == ".") continue;
    if (part == "..") {
      current /= "..";
      continue;
    }
    std::optional<fs::path> next = MatchEntry(current, part);
    if (!next) return std::nullopt;
    current = *next;
  }
  std::error_code ec;
  // Needed where no part was matched, as for "." or a trailing "..": the path reached must itself
  // exist.
  if (!fs::exists(current, ec)) return std::nullopt;
  return current.lexically_normal().string();
}

TPathResolver::TPathResolver(std::string baseFolder, std::vector<std::string> searchFolders)
    : base_(std::move(baseFolder)), search_(std::move(searchFolders)) {}

std::vector<std::string> TPathResolver::Folders() const {
  std::vector<std::string> folders;
  if (!base_.empty()) folders.push_back(base_);
  folders.insert(folders.end(), search_.begin(), search_.end());
  return folders;
}

std::optional<std::string> TPathResolver::Resolve(std::string_view stored) const {
  const std::string posix = PosixFromStored(stored);
  // A name with no components ("", "C:", "\") refers to nothing.
  if (Components(posix).empty()) return std::nullopt;
  const bool absolute = posix.front() == '/';
  if (absolute) {
    // Example: "C:\Sim\x.bsy" becomes "/Sim/x.bsy"; when that is missing, "x.bsy" alone is looked
    // up in the base and search folders.
    if (auto found = MatchPathNoCase({}, posix)) return found;
    const std::string name = BaseName(posix);
    for (const std::string& folder : Folders()) {
      if (auto found = MatchPathNoCase(folder, name)) return found;
    }
    return std::nullopt;
  }
  // Without a base folder a relative name means what it means to the system: the file in the
  // current folder, where ResolveForWrite creates it too.
  std::vector<std::string> folders = Folders();
  if (base_.empty()) folders.insert(folders.begin(), ".");
  for (const std::string& folder : folders) {
    if (auto found = MatchPathNoCase(folder, posix)) return found;
  }
  return std::nullopt;
}

std::string TPathResolver::ResolveForWrite(std::string_view stored) const {
  const std::string posix = PosixFromStored(stored);
  const bool absolute = !posix.empty() && posix.front() == '/';
  // Only the named place counts: a file of the same name found by the reading fallbacks (a
  // search folder, an absolute name's file name in the base folder) is another file, and
  // writing would destroy it.
  if (auto found = MatchPathNoCase(absolute ? std::string() : (base_.empty() ? "." : base_), posix)) return *found;
  // Example: base "/d", stored "SUB\new.txt", only "/d/Sub" existing: "SUB" matches "Sub" by case
  // and "new.txt" is kept as written, giving "/d/Sub/new.txt".
  fs::path current = absolute ? fs::path("/") : fs::path(base_.empty() ? "." : base_);
  const std::vector<std::string> parts = Components(posix);
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    if (parts[i] == "." || parts[i] == "..") {
      current /= parts[i];
      continue;
    }
    std::optional<fs::path> next = MatchEntry(current, parts[i]);
    // Nothing can exist below the first part without an entry, so from there on the rest is taken
    // as written.
    if (!next) break;
    current = *next;
  }
  for (; i < parts.size(); ++i) current /= parts[i];
  return current.lexically_normal().string();
}

std::string ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

}  // namespace velix
