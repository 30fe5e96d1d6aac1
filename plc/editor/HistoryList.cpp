/*
 * The recent-file list is kept as a vector with the newest entry first. Every change to the
 * entries or the filter ends with Changed(), so the menu plans get rebuilt. The plans show only
 * the entries that pass the filter, but they keep the real entry indices. The side file is read by
 * key name with MaxCount as the limit, converted from Windows-1252, and written back renumbered
 * from 0.
 */
#include "plc/editor/HistoryList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/engine/SectionStream.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix::plc::editor {

namespace {
// The key of each line in the side file; the entry's index follows it.
const char kEntryName[] = "LAST AWL FILE ";

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // An empty path counts as missing. The error_code overload does not throw, so a path that cannot
  // be checked also counts as missing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

void THistoryList::Changed() const {
  if (OnChange) OnChange();
}

void THistoryList::Add(const std::string& path) {
  // The path is inserted before the duplicate search, so the search starts after the new top entry
  // and only the first later equal entry is removed.
  Entries.insert(Entries.begin(), path);
  auto later = std::find(Entries.begin() + 1, Entries.end(), path);
  if (later != Entries.end()) Entries.erase(later);
  // A negative MaxCount turns off trimming.
  if (MaxCount >= 0 && Count() > MaxCount) Entries.resize(static_cast<size_t>(MaxCount));
  Changed();
}

int THistoryList::Append(const std::string& path) {
  if (Count() >= MaxCount) return -1;
  Entries.push_back(path);
  Changed();
  return Count() - 1;
}

void THistoryList::RemoveMissingFiles() {
  // Listeners are notified only when at least one entry was removed.
  if (std::erase_if(Entries, [](const std::string& p) { return !FileExists(p); }) > 0) Changed();
}

void THistoryList::SetFilter(const std::string& text) {
  if (text == Filter) return;
  Filter = text;
  Changed();
}

std::vector<int> THistoryList::ShownIndices() const {
  std::vector<int> shown;
  for (int i = 0; i < Count(); ++i)
    if (Filter.empty() || Entries[static_cast<size_t>(i)].find(Filter) != std::string::npos) shown.push_back(i);
  return shown;
}

std::vector<HistoryMenuItem> THistoryList::InlineMenuPlan() const {
  std::vector<HistoryMenuItem> plan;
  // The separator is added whenever entries exist, even when the filter hides all of them.
  if (Entries.empty()) return plan;
  plan.push_back({"-", -1});
  const auto shown = ShownIndices();
  const int n = static_cast<int>(shown.size());
  for (int k = 0; k < n; ++k) {
    const int index = shown[static_cast<size_t>(k)];
    // Numbers count down from the shown count, so with three shown entries the newest gets "&3"
    // and the oldest "&1".
    plan.push_back({"&" + std::to_string(n - k) + " " + Get(index), index});
  }
  return plan;
}

std::vector<HistoryMenuItem> THistoryList::PopupPlan() const {
  std::vector<HistoryMenuItem> plan;
  int k = 0;
  for (int index : ShownIndices()) plan.push_back({"&" + std::to_string(++k) + " " + Get(index), index});
  return plan;
}

void THistoryList::LoadFromFile(const std::string& path) {
  Entries.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Listeners are notified even on this path, because the list was cleared.
    Changed();
    return;
  }
  // Each path in its Windows-1252 letters, or in UTF-8 where only that reading names a file (a
  // path beyond Windows-1252, or a list written by earlier builds).
  std::istringstream lines(std::string(std::istreambuf_iterator<char>(file), {}));
  std::vector<std::pair<std::string, std::string>> values;
  std::string line;
  while (std::getline(lines, line)) {
    // This removes the CR of a CR LF line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Key names are upper-cased so the lookup below ignores case. Each value becomes UTF-8, with
    // file existence deciding which reading to use.
    values.emplace_back(Upper(rtl::Cp1252ToUtf8(line.substr(0, eq))),
                        rtl::StoredNameToUtf8(line.substr(eq + 1), FileExists));
  }
  // Only keys 0 to MaxCount - 1 are read, and for each key the first matching line wins. An absent
  // key gives an empty path, which the missing-file sweep below drops.
  for (int n = 0; n < MaxCount; ++n) {
    const std::string name = Upper(kEntryName + std::to_string(n));
    std::string value;
    for (const auto& [k, v] : values)
      if (k == name) {
        value = v;
        break;
      }
    Entries.push_back(value);
  }
  std::erase_if(Entries, [](const std::string& p) { return !FileExists(p); });
  Changed();
}

std::string THistoryList::FileText() const {
  TExtStringStream s;
  // Keys are written as 0 to Count - 1, so gaps left by dropped entries close up.
  for (int n = 0; n < Count(); ++n) s.WriteLine(kEntryName + std::to_string(n) + "=" + Get(n));
  return s.DataString();
}

bool THistoryList::SaveToFile(const std::string& path) const {
  // The paths in Windows-1252; the caller tells a failure.
  std::string reason;
  return coupling::WritePlugInFile(nullptr, path, rtl::Utf8ToCp1252Exact(FileText()), &reason);
}

}  // namespace velix::plc::editor
