/*
 * Keeps registry-style settings in one INI file. Each public method builds its own TIniFile on
 * fileName_, works on the section named by the normalized key and, when writing, stores the file
 * at once with UpdateFile. The store holds only the file name and the last error text. Writers
 * first make sure the file's folder exists. A failed write leaves its reason in lastError_, and
 * OpenKey also reports it through rtl::ReportWriteFailure.
 */
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/IniFile.h"
#include "platform/rtl/WriteFailures.h"

namespace velix {
namespace {

// A folder that already exists is no error here. On failure the reason goes into error and false
// comes back.
bool CreateFolderFor(const std::string& file, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  if (ec) error = "cannot create the folder of " + file + ": " + ec.message();
  return !ec;
}

}  // namespace

std::string NormalizeRegistryKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      if (!out.empty() && out.back() != '\\') out += '\\';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string TSettingsStore::DefaultRoot() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG value counts; a relative or empty one falls through to HOME.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

TSettingsStore::TSettingsStore(std::string rootFolder, std::string fileName) {
  if (rootFolder.empty()) rootFolder = DefaultRoot();
  fileName_ = rootFolder + "/Tessor Engineering/" + fileName;
}

bool TSettingsStore::KeyExists(std::string_view key) const {
  const std::string k = NormalizeRegistryKey(key);
  const TIniFile ini(fileName_, TIniText::Utf8);
  if (ini.SectionExists(k)) return true;
  // A subkey's section makes its parent exist. For key Software the prefix is Software\, so a
  // section spelled Software/A, normalized to Software\A, matches.
  const std::string prefix = k + "\\";
  for (const std::string& section : ini.ReadSections()) {
    const std::string s = NormalizeRegistryKey(section);
    if (s.size() > prefix.size() && ProfileNamesEqual(std::string_view(s).substr(0, prefix.size()), prefix)) {
      return true;
    }
  }
  return false;
}

bool TSettingsStore::OpenKey(std::string_view key, bool canCreate) {
  if (KeyExists(key)) return true;
  if (!canCreate) return false;
  // The program and its plug-ins make their keys when they start, where no caller could show a
  // failure: it is reported here, naming the file (a job ends on it with status 2); a plug-in's
  // copy of this store reports through the program's file service.
  const auto failed = [this] {
    rtl::ReportWriteFailure(fileName_, "Die Einstellungen können nicht in \"" + fileName_ +
                                           "\" gespeichert werden: " + lastError_);
    return false;
  };
  if (!CreateFolderFor(fileName_, lastError_)) return failed();
  TIniFile ini(fileName_, TIniText::Utf8);
  // An empty section is the created key; writing and deleting a value leaves exactly that.
  ini.WriteString(NormalizeRegistryKey(key), "x", "");
  ini.DeleteKey(NormalizeRegistryKey(key), "x");
  if (!ini.UpdateFile()) {
    lastError_ = ini.LastError();
    return failed();
  }
  return true;
}

std::optional<std::string> TSettingsStore::ReadString(std::string_view key, std::string_view name) const {
  const TIniFile ini(fileName_, TIniText::Utf8);
  const std::string k = NormalizeRegistryKey(key);
  // The presence check tells a missing value from an empty one, which the default of ReadString
  // alone could not.
  if (!ini.ValueExists(k, name)) return std::nullopt;
  return ini.ReadString(k, name, "");
}

size_t TSettingsStore::ValueCount(std::string_view key) const {
  return TIniFile(fileName_, TIniText::Utf8).ReadSection(NormalizeRegistryKey(key)).size();
}

std::string TSettingsStore::ReadString(std::string_view key, std::string_view name, bool& exists) const {
  std::optional<std::string> v = ReadString(key, name);
  exists = v.has_value();
  return v.value_or(std::string());
}

bool TSettingsStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  if (!CreateFolderFor(fileName_, lastError_)) return false;
  TIniFile ini(fileName_, TIniText::Utf8);
  ini.WriteString(NormalizeRegistryKey(key), name, value);
  if (!ini.UpdateFile()) {
    lastError_ = ini.LastError();
    return false;
  }
  return true;
}

}  // namespace velix
