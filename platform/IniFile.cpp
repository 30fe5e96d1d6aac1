/*
 * Holds an INI file in memory as the raw lines before the first section plus a list of sections,
 * each a list of key lines and raw lines kept as they stand. Load splits the file once, at
 * construction. Named lookups go through FindSection and FindKey, which compare with
 * ProfileNamesEqual and take the first match. Writes change only that copy and set dirty_.
 * UpdateFile, or the destructor, turns it back into text with Serialize and stores it through
 * WriteFileAtomically.
 */
#include "platform/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/FileKind.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix {
namespace {

// Drops only blanks and tabs; a carriage return at a line's end is removed separately in Load.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds a Windows-1252 byte to lower case (ASCII, Latin-1 letters, and the few extra letters).
unsigned char FoldByte(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  // 0xC0..0xDE are the capital Latin-1 letters except 0xD7, the multiplication sign; +32 gives the
  // small one, so 0xC4 (Ä) folds to 0xE4 (ä), while 0xDF (ß) lies outside and stays.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return b;
  }
}

// Strips one pair only when both ends hold the same quote: 'a' gives a, while 'a" and a lone '
// stay as they are.
std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return std::string(v.substr(1, v.size() - 2));
  }
  return std::string(v);
}

// Reads an optional sign, then "$" or "0x" for hexadecimal, and from_chars must take the whole
// rest, so blanks or trailing text give nullopt. Decimal runs to 2147483647, or to 2147483648 when
// negative, so -2147483648 fits; "-$FFFFFFFF" gives 1.
std::optional<int> ParseProfileInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  // Hexadecimal texts may spell the full 32-bit pattern ("$FFFFFFFF" is -1).
  const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  if (v > limit) return std::nullopt;
  long long r = base == 16 ? static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)))
                           : static_cast<long long>(v);
  return static_cast<int>(negative ? -r : r);
}

std::optional<long double> ParseProfileFloat(std::string_view s) {
  // from_chars takes no leading '+', so one is dropped here; the filter below lets signs and
  // exponents through anywhere, and from_chars rejects those that form no number.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::nullopt;  // no "inf", "nan" or hexadecimal reals
    }
  }
  long double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

// With equal byte lengths, bytes are folded and compared, and when every byte compared is ASCII
// that answer stands. Otherwise both go to Windows-1252, one byte per letter, so "Ä" and "ä", two
// UTF-8 bytes each, become 0xC4 and 0xE4 and fold equal.
bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() == b.size()) {
    bool ascii = true, equal = true;
    for (std::size_t i = 0; i < a.size() && equal; ++i) {
      const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
      ascii = ascii && ca < 0x80 && cb < 0x80;
      equal = FoldByte(ca) == FoldByte(cb);
    }
    if (ascii) return equal;
  }
  const std::string x = rtl::Utf8ToCp1252(a), y = rtl::Utf8ToCp1252(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (FoldByte(static_cast<unsigned char>(x[i])) != FoldByte(static_cast<unsigned char>(y[i]))) return false;
  }
  return true;
}

// Refuses a folder, device, FIFO or socket before any temporary file exists; a claim held by
// another run, a temporary file that could not be made and a failed commit then each give their
// own message naming path.
std::string WriteFileAtomically(const std::string& path, const std::string& data, bool claimed) {
  if (IsNonRegularFile(path)) return path + " " + kNotARegularFileText;
  rtl::TWriteOptions options;
  options.Claimed = claimed;
  rtl::TTextWriter out{std::filesystem::path(path), options};
  if (out.HeldElsewhere()) return path + " wird gerade von einem anderen Lauf geschrieben";
  if (!out.IsOpen()) return "Temporäre Datei neben " + path + " kann nicht angelegt werden: " + out.FailureReason();
  out.WriteBytes(data);
  if (!out.Commit()) return path + " kann nicht geschrieben werden: " + out.FailureReason();
  return {};
}

TIniFile::TIniFile(std::string fileName, TIniText text) : fileName_(std::move(fileName)), text_(text) { Load(); }

// The result is dropped here, so a caller that must know of a failure calls UpdateFile first and
// reads LastError.
TIniFile::~TIniFile() {
  if (dirty_) UpdateFile();
}

void TIniFile::Load() {
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Either way the text parsed below is UTF-8, the form names and values keep in memory.
  const std::string text =
      text_ == TIniText::Utf8 ? rtl::Cp1252OrUtf8ToUtf8(buffer.str()) : rtl::Cp1252ToUtf8(buffer.str());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view raw(text.data() + pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // When the last line has no LF, end equals the size and pos passes it, ending the loop; a
    // final LF adds no empty line.
    pos = end + 1;
    const std::string_view t = Trim(raw);
    const std::size_t close = t.rfind(']');
    // A trimmed line that starts with "[" and holds "]" is a header: the name is the trimmed text
    // up to the last "]", and text after it is dropped. A repeated name adds another section that
    // named lookups never reach.
    if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
      sections_.push_back({std::string(Trim(t.substr(1, close - 1))), {}});
      continue;
    }
    const std::size_t eq = t.find('=');
    Line line;
    // A key needs text before "=" and no leading ";"; t is trimmed, so a key is never empty and
    // Key.empty() marks every other line.
    if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
      line.Key = std::string(Trim(t.substr(0, eq)));
      line.Value = std::string(Trim(t.substr(eq + 1)));
    }
    // Only non-key lines keep their raw text; key lines are written back as Key=Value, losing
    // blanks around "=".
    if (line.Key.empty()) line.Raw = std::string(raw);
    // Lines before the first section stay raw and are never searched, even when they look like
    // keys.
    if (sections_.empty()) {
      leading_.push_back(std::string(raw));
    } else {
      sections_.back().Lines.push_back(std::move(line));
    }
  }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  const std::string_view n = Trim(name);
  for (const Section& s : sections_) {
    if (ProfileNamesEqual(s.Name, n)) return &s;
  }
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

const TIniFile::Line* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  // Only the first matching section is searched, so a key that appears only in a later duplicate
  // section is not found.
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const std::string_view k = Trim(key);
  for (const Line& line : s->Lines) {
    if (!line.Key.empty() && ProfileNamesEqual(line.Key, k)) return &line;
  }
  return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Line* line = FindKey(section, key);
  return line ? Unquote(line->Value) : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  // Trimming after Unquote lets a quoted " 12 " still read as 12.
  return ParseProfileInteger(Trim(Unquote(line->Value))).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero integer is true; a text such as "true" is no integer and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

long double TIniFile::ReadFloat(std::string_view section, std::string_view key, long double def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  return ParseProfileFloat(Trim(Unquote(line->Value))).value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view text) {
  // The reader trims blanks and strips one pair of enclosing quotes; quoting such a value keeps
  // it as written.
  const bool needsQuotes = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                             text.back() == '\t' ||
                                             ((text.front() == '"' || text.front() == '\'') && text.size() >= 2 &&
                                              text.back() == text.front()));
  // Example: a value with a leading blank is stored inside double quotes; Load keeps them and
  // Unquote drops them, giving the blank back. A value 'x' becomes "'x'", and reading drops only
  // the outer double quotes.
  const std::string value = needsQuotes ? "\"" + std::string(text) + "\"" : std::string(text);
  Section* s = FindSection(section);
  // A missing section is added at the end under its trimmed name.
  if (!s) {
    sections_.push_back({std::string(Trim(section)), {}});
    s = &sections_.back();
  }
  // Set even when the value is unchanged, so the next save rewrites the file.
  dirty_ = true;
  const std::string_view k = Trim(key);
  for (Line& line : s->Lines) {
    // Only the first equal key changes; later duplicates stay, hidden behind it.
    if (!line.Key.empty() && ProfileNamesEqual(line.Key, k)) {
      line.Value = value;
      return;
    }
  }
  // A new key goes after the last entry of the section, before trailing blank lines.
  auto at = s->Lines.end();
  while (at != s->Lines.begin() && std::prev(at)->Key.empty() && Trim(std::prev(at)->Raw).empty()) --at;
  // The walk back stops at a key or a comment, so a new key lands after a trailing comment but
  // before blank lines.
  s->Lines.insert(at, Line{std::string(k), value, {}});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> out;
  for (const Section& s : sections_) {
    bool seen = false;
    // Names differing only in case are listed once, in the spelling of their first section.
    for (const std::string& name : out) seen = seen || ProfileNamesEqual(name, s.Name);
    if (!seen) out.push_back(s.Name);
  }
  return out;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  // Only the first matching section is listed; duplicate keys inside it each appear.
  if (const Section* s = FindSection(section)) {
    for (const Line& line : s->Lines) {
      if (!line.Key.empty()) out.push_back(line.Key);
    }
  }
  return out;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section)) {
    for (const Line& line : s->Lines) {
      // The value is given as stored, with any quotes WriteString added.
      if (!line.Key.empty()) out.push_back(line.Key + "=" + line.Value);
    }
  }
  return out;
}

void TIniFile::EraseSection(std::string_view section) {
  const std::string_view n = Trim(section);
  const auto removed = std::erase_if(sections_, [&](const Section& s) { return ProfileNamesEqual(s.Name, n); });
  dirty_ = dirty_ || removed > 0;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  const std::string_view k = Trim(key);
  const auto removed =
      std::erase_if(s->Lines, [&](const Line& l) { return !l.Key.empty() && ProfileNamesEqual(l.Key, k); });
  dirty_ = dirty_ || removed > 0;
}

std::string TIniFile::Serialize() const {
  std::string out;
  // Always CR LF, whatever the file used; headers are rebuilt from Name, so text after "]" and
  // blanks inside the brackets are lost.
  for (const std::string& raw : leading_) out += raw + "\r\n";
  for (const Section& s : sections_) {
    out += "[" + s.Name + "]\r\n";
    for (const Line& line : s.Lines) out += (line.Key.empty() ? line.Raw : line.Key + "=" + line.Value) + "\r\n";
  }
  return text_ == TIniText::Utf8 ? out : rtl::Utf8ToCp1252(out);
}

bool TIniFile::UpdateFile() {
  if (!dirty_) return true;
  lastError_ = WriteFileAtomically(fileName_, Serialize());
  // On failure dirty_ stays set, so a later call or the destructor tries again.
  if (!lastError_.empty()) return false;
  dirty_ = false;
  return true;
}

}  // namespace velix
