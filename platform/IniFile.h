#pragma once
// INI files with the rules of the Windows profile functions, so state files written by a
// Windows peer read the same here: section and key names compare without regard to case
// (Latin-1 letters included), blanks around names and values are dropped, a value wholly
// enclosed in matching single or double quotes loses them, and of several equal sections or
// keys the first one wins. The file is Windows-1252 (or UTF-8, see TIniText) with CR LF; LF
// alone reads as well.
//
// Writes change the copy in memory; UpdateFile stores it (temporary file, then rename) and the
// destructor stores unsaved changes too, so code that never calls UpdateFile loses nothing.
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// How the file's bytes are text: Windows-1252 for the files the system shares with Windows
// peers; UTF-8 for a file of this system's own that its user edits as a text of this system
// (read as Windows-1252 only when its bytes are no well-formed UTF-8).
enum class TIniText { Cp1252, Utf8 };

class TIniFile {
 public:
  // Reads the file when it exists; a missing file is an empty profile.
  explicit TIniFile(std::string fileName, TIniText text = TIniText::Cp1252);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // Decimal, or hexadecimal behind "$" or "0x"; a missing key or a text that is not a 32-bit
  // integer gives def.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // ReadInteger(section, key, def ? 1 : 0) != 0.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // A real with "." as decimal point, whatever the locale; anything else gives def.
  long double ReadFloat(std::string_view section, std::string_view key, long double def) const;

  // The value reads back as given: one with blanks at an end, or wholly enclosed in quotes, is
  // written quoted.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  // The key names of the section, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "key=value" for each key of the section, in file order.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  // Removes every section of that name, so that no later duplicate shows through.
  void EraseSection(std::string_view section);
  // Removes every entry of that name in the section that ReadString consults.
  void DeleteKey(std::string_view section, std::string_view key);

  // Stores the profile when it was changed. Returns false (and sets LastError) on failure.
  bool UpdateFile();
  const std::string& LastError() const { return lastError_; }

 private:
  struct Line {
    std::string Key;    // empty for comments, blank lines and other text kept as it is
    std::string Value;  // UTF-8, as written (quotes kept)
    std::string Raw;    // the line itself when Key is empty
  };
  struct Section {
    std::string Name;
    std::vector<Line> Lines;
  };

  void Load();
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  std::string Serialize() const;

  std::string fileName_;
  TIniText text_;
  std::vector<std::string> leading_;  // lines before the first section
  std::vector<Section> sections_;
  bool dirty_ = false;
  std::string lastError_;
};

// Case-insensitive equality of two UTF-8 names as the profile functions compare them.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// Writes data to path through a temporary file in the same folder and a rename, so a failure
// leaves the old file intact. Returns an empty string or the error text (German: it reaches
// the user in messages), which names `path`: the temporary file is gone and was never the user's.
// Written through the program's file writer; `claimed`: the caller's run holds the file's claim.
std::string WriteFileAtomically(const std::string& path, const std::string& data, bool claimed = false);

}  // namespace velix
