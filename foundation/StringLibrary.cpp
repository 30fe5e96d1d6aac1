/*
 * Keeps the numbered texts in one lazily created table and looks them up by number. A
 * function-local TLibrary records whether loading has not been tried, has succeeded or has failed.
 * StringLibrary loads the file beside the program only in the first state, so a missing file is
 * not retried on each lookup. FreeStringLibrary also leaves the failed state.
 */
#include "foundation/StringLibrary.h"

#include "platform/PathResolver.h"

#include <fstream>
#include <memory>

namespace velix {

namespace {

// The table delivers at most 254 characters of a text, as the library's 255-character buffer did.
constexpr size_t kMaxTextChars = 254;

enum class TLibraryState { NotLoaded, Loaded, Missing };

struct TLibrary {
    TLibraryState State = TLibraryState::NotLoaded;
    std::unique_ptr<TStringTable> Table;
};

TLibrary& Library() {
    static TLibrary library;
    return library;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            const char* mapped = next == 'n' ? "\n" : next == 'r' ? "\r" : next == 't' ? "\t" : next == '\\' ? "\\" : nullptr;
            if (mapped) {
                out += mapped;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// At most nine digits keep id * 10 + digit below INT32_MAX, and signs are refused, so ids are
// never negative.
bool ParseId(std::string_view text, int32_t& id) {
    if (text.empty() || text.size() > 9) return false;
    id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// The file is read in binary mode, so the CR before each LF is removed here. Lines with no TAB or
// a bad number are skipped, and a repeated number keeps its last text. Reaching end of file is not
// a failure; only a stream error returns false.
bool TStringTable::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        int32_t id = 0;
        if (tab == std::string::npos || !ParseId(std::string_view(line).substr(0, tab), id)) continue;
        FTexts[id] = Unescape(std::string_view(line).substr(tab + 1));
    }
    return !in.bad();
}

std::optional<std::string> TStringTable::Find(int32_t id) const {
    const auto it = FTexts.find(id);
    if (it == FTexts.end() || it->second.empty()) return std::nullopt;
    return CutToCharacters(it->second, kMaxTextChars);
}

// Each byte that is not a continuation byte (10xxxxxx) counts as one character, and the cut falls
// before the next one. With 2, "aéb" returns "aé".
std::string CutToCharacters(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

bool LoadStringLibrary(const std::string& fileName) {
    TLibrary& library = Library();
    auto table = std::make_unique<TStringTable>();
    if (table->LoadFromFile(fileName)) {
        library.Table = std::move(table);
        library.State = TLibraryState::Loaded;
        return true;
    }
    // A failed load also drops the previous table.
    library.Table.reset();
    library.State = TLibraryState::Missing;
    return false;
}

void SetStringLibrary(const TStringTable& table) {
    Library().Table = std::make_unique<TStringTable>(table);
    Library().State = TLibraryState::Loaded;
}

void FreeStringLibrary() {
    Library().Table.reset();
    Library().State = TLibraryState::Missing;
}

const TStringTable* StringLibrary() {
    TLibrary& library = Library();
    if (library.State == TLibraryState::NotLoaded) LoadStringLibrary(ProgramFolder() + "/KXSTRING6.txt");
    return library.Table.get();
}

std::string LoadResString(int32_t id) {
    const TStringTable* table = StringLibrary();
    if (!table) return {};
    return table->Find(id).value_or(std::string{});
}

std::string LoadResText(int32_t id) { return LoadResString(id); }

}  // namespace velix
