#pragma once
// The stand-in for the per-user registry: one INI file in the user's configuration folder,
// <root>/Tessor Engineering/<file>, root being $XDG_CONFIG_HOME or ~/.config. A registry key
// such as "Software\Tessor Engineering\Kontrix 6\General Settings" is the section of that name;
// its values are the section's entries, all of them text. Key and value names compare without
// regard to case, as in the registry. A key exists when its section exists or when a section
// of one of its subkeys exists. The file is UTF-8 (one in Windows-1252 reads as well): the user
// edits it as any text of this system.
#include <optional>
#include <string>
#include <string_view>

namespace velix {

class TSettingsStore {
 public:
  // rootFolder empty: the user's configuration folder as above.
  explicit TSettingsStore(std::string rootFolder = {}, std::string fileName = "Registry.ini");

  // $XDG_CONFIG_HOME when set and absolute, else $HOME/.config.
  static std::string DefaultRoot();
  // The full name of the INI file behind the store.
  const std::string& FileName() const { return fileName_; }

  bool KeyExists(std::string_view key) const;
  // True when the key exists; with canCreate a missing key is created empty (and stored) first.
  bool OpenKey(std::string_view key, bool canCreate);
  // The text of a value; nullopt when the key or the value is missing.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  // The same with an exists flag, for callers that fall back to a default.
  std::string ReadString(std::string_view key, std::string_view name, bool& exists) const;
  // The number of values the key holds itself (its subkeys' not counted).
  size_t ValueCount(std::string_view key) const;
  // Stores a text value at once, creating the key; false (see LastError) when the file fails.
  bool WriteString(std::string_view key, std::string_view name, std::string_view value);
  const std::string& LastError() const { return lastError_; }

 private:
  std::string fileName_;
  std::string lastError_;
};

// Registry key spellings: "\" and "/" both separate, leading/trailing/doubled separators drop.
std::string NormalizeRegistryKey(std::string_view key);

}  // namespace velix
