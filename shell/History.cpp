// The list of the last five system files and the search for files in the search folders.
#include <filesystem>

#include "platform/PathResolver.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix {

namespace {

bool SameFileName(const std::string& a, const std::string& b) {
  return rtl::AnsiUpperCase(a) == rtl::AnsiUpperCase(b);
}

std::string FilePart(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Whether a name stands for a file: anything there but a folder.
bool IsFile(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec) && !std::filesystem::is_directory(name, ec);
}

// The existing file a name stands for: as written, else with "\" read as "/" and every path
// component matched without regard to case. A folder of that name is no file.
std::optional<std::string> ExistingFile(const std::string& name) {
  if (IsFile(name)) return name;
  const std::optional<std::string> match = MatchPathNoCase("", PosixFromStored(name));
  if (match && IsFile(*match)) return match;
  return std::nullopt;
}

}  // namespace

bool TMainForm::FindFileInSearchPaths(std::string& name) const {
  std::string file;
  if (!FindFileInSearchPaths(name, file)) return false;
  name = file;
  return true;
}

bool TMainForm::FindFileInSearchPaths(std::string& name, std::string& file) const {
  if (name.find('*') != std::string::npos) return false;
  // A letter's case that differs from the disk's still finds the file, but the name keeps the
  // letters it was given: a typed or stored name is never rewritten to the file's own spelling.
  if (const auto found = ExistingFile(name)) {
    file = *found;
    return true;
  }
  for (const std::string& folder : SearchPaths) {
    std::string candidate = folder + "/" + FilePart(name);
    // A folder stored with a trailing separator must not give a doubled one.
    for (const char* doubled : {"//", "\\/"}) {
      const size_t at = candidate.find(doubled);
      if (at != std::string::npos) {
        candidate.erase(at, 1);
        break;
      }
    }
    if (const auto found = ExistingFile(candidate)) {
      name = candidate;
      file = *found;
      return true;
    }
  }
  return false;
}

void TMainForm::AddToHistory(const std::string& name) {
  std::vector<std::string>& h = HistoryList;
  h.resize(5);
  if (SameFileName(name, h[0])) return;
  const std::string remembered = h[4];
  for (int i = 4; i >= 1; --i) h[i] = h[i - 1];
  h[0] = name;
  for (int i = 1; i <= 4; ++i) {
    if (!SameFileName(h[i], h[0])) continue;
    for (int j = i; j < 4; ++j) h[j] = h[j + 1];
    h[4] = remembered;
  }
  if (OnHistoryChanged) OnHistoryChanged();
}

bool TMainForm::OpenHistoryEntry(int n) {
  if (n < 1 || n > static_cast<int>(HistoryList.size()) || HistoryList[n - 1].empty()) return false;
  if (Running) {
    MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  // A read-only system's changes are asked about as any others (its save is refused with a word).
  if (Modified) {
    const int answer = MsgBox(1126, 0, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    // A save that was refused, failed or cancelled keeps the open system.
    if (answer == IDYES && !Save()) return false;
  }
  const std::string name = HistoryList[n - 1];
  return OpenSystemFile(name, false, false);
}

}  // namespace velix
