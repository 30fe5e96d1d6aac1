#pragma once
// The numbered German texts of the system: messages, captions, labels and file-filter names. They
// live in a table file beside the program ("KXSTRING6.txt": number, TAB, text), loaded by name
// the first time a text is asked for. Each deliverable has its own copy of this state; the
// animation plug-in loads "KXSTRING5" instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velix {

class TStringTable {
public:
    // Reads "number<TAB>text" lines (UTF-8; "#" lines are comments; "\n", "\r", "\t" and "\\"
    // are unescaped). False when the file cannot be read.
    bool LoadFromFile(const std::string& fileName);
    void Add(int32_t id, std::string text) { FTexts[id] = std::move(text); }
    // The text, cut to 254 characters; nothing when the number is missing or its text empty.
    std::optional<std::string> Find(int32_t id) const;
    size_t Count() const { return FTexts.size(); }

private:
    std::unordered_map<int32_t, std::string> FTexts;
};

// The loaded table, or nullptr when loading failed (the former library handle 0). The first call
// loads "KXSTRING6.txt" from the program's folder.
const TStringTable* StringLibrary();
// Replaces the loaded table by the one in fileName (nullptr state when it cannot be read).
bool LoadStringLibrary(const std::string& fileName);
// Installs a table built in memory, for tests and plug-in hosts.
void SetStringLibrary(const TStringTable& table);
// Drops the table; every lookup then fails as with a missing library.
void FreeStringLibrary();

// The text with that number, or "" when it is missing.
std::string LoadResString(int32_t id);
// The same text for callers that hand it on as a zero-terminated string; the caller owns the copy.
std::string LoadResText(int32_t id);

// Cuts a UTF-8 text to at most maxChars characters.
std::string CutToCharacters(std::string_view text, size_t maxChars);

}  // namespace velix
