/*
 * Provides text helpers for the engine: trimming, ASCII upper-casing, and integer parsing and
 * printing in octal, hex and binary. It also converts TIME milliseconds to and from texts like
 * 4h_3m_2s_1ms, splits and joins lists, extracts bracket contents, and converts between relative
 * and absolute paths. Parsers throw EConvertError on a bad character. The octal, hex and binary
 * parsers accumulate in uint32_t, so overlong input wraps instead of failing.
 */
#include "plc/engine/PlcTexts.h"

#include <algorithm>
#include <charconv>

#include "foundation/Settings.h"
#include "plc/engine/PlcTypes.h"
#include "platform/rtl/RealText.h"

namespace velix::plc {

// Every byte up to 32, control characters and space, is trimmed at both ends.
std::string Trim(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= 32) --e;
  return std::string(t.substr(b, e - b));
}

std::string UpperCase(std::string_view t) {
  std::string r(t);
  // Only ASCII a to z change, so SameText ignores case for ASCII letters only.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bool SameText(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

int32_t OctToInt(std::string_view text) {
  uint32_t r = 0;
  for (char c : text) {
    if (c > '7' || c < '0')
      throw EConvertError("KXUtils.OctToInt: \"" + std::string(text) + "\" ist keine gültige Oktalzahl!");
    // Wraps modulo 2^32 on long input; an empty text gives 0.
    r = r * 8 + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(r);
}

int32_t HexToInt(std::string_view text) {
  std::string s = UpperCase(text);
  // Everything up to the first X or $ is dropped, and everything from the first H on: "0x1f"
  // becomes "1F", giving 31, as does "1FH".
  if (auto p = s.find('X'); p != std::string::npos) s.erase(0, p + 1);
  if (auto p = s.find('$'); p != std::string::npos) s.erase(0, p + 1);
  if (auto p = s.find('H'); p != std::string::npos) s.erase(p);
  uint32_t r = 0;
  for (char c : s) {
    uint32_t d;
    if (c >= '0' && c <= '9')
      d = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      d = static_cast<uint32_t>(c - 'A' + 10);
    else
      throw EConvertError("KXUtils.HexToInt: \"" + std::string(text) + "\" ist keine gültige Hexzahl!");
    r = r * 16 + d;
  }
  return static_cast<int32_t>(r);
}

int32_t BinToInt(std::string_view text) {
  uint32_t r = 0;
  int pos = 0;
  // Reads right to left, skipping spaces and underscores; the bit position wraps modulo 32, so
  // "1_0000_0001" gives bits 0 and 8, that is 257.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == ' ' || c == '_') continue;
    if (c != '0' && c != '1')
      throw EConvertError("KXUtils.BinToInt: \"" + std::string(text) + "\" ist keine gültige Binärzahl!");
    if (c == '1') r |= 1u << (pos % 32);
    ++pos;
  }
  return static_cast<int32_t>(r);
}

std::string IntToBinStr(int32_t value, uint8_t n) {
  const auto v = static_cast<uint32_t>(value);
  std::string r;
  for (int i = 0; i < n; ++i) {
    // An underscore separates each group of 8 digits but never starts or ends the text; n = 16 and
    // 0x0102 give "00000001_00000010". Digits beyond bit 31 are 0.
    if (i > 0 && i < n - 1 && i % 8 == 0) r.insert(r.begin(), '_');
    r.insert(r.begin(), (i < 32 && (v >> i) & 1u) ? '1' : '0');
  }
  return r;
}

std::string IntToOctStr(uint32_t value, int n) {
  std::string r;
  // One octal digit per 3 bits of n, rounded up: n = 8 gives 3 digits, and higher digits of value
  // are dropped.
  while (n > 0) {
    r.insert(r.begin(), static_cast<char>('0' + value % 8));
    value /= 8;
    n -= 3;
  }
  return r;
}

std::string IntToHexStr(uint32_t value, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string r;
  // The do-while yields "0" for zero; padding adds leading zeros but never truncates.
  do {
    r.insert(r.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  while (static_cast<int>(r.size()) < digits) r.insert(r.begin(), '0');
  return r;
}

uint32_t StringToSPSTime(std::string_view text) {
  uint64_t sum = 0;
  std::string number;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    uint64_t unit;
    if (c >= '0' && c <= '9') {
      number += c;
      continue;
    }
    if (c == '_') continue;
    // A number counts only when a unit follows it, and "ms" is matched by lookahead before "m";
    // e.g. "1h_30m" gives 3600000 + 1800000 = 5400000.
    if (c == 'd')
      unit = 86400000;
    else if (c == 'h')
      unit = 3600000;
    else if (c == 'm' && i + 1 < text.size() && text[i + 1] == 's') {
      unit = 1;
      ++i;
    } else if (c == 'm')
      unit = 60000;
    else if (c == 's')
      unit = 1000;
    else
      throw EConvertError("KXUtils.StringToSPSTime ungültiges SPS-Zeitformat!");
    // Each number is a 32-bit integer, as the class library converts it.
    int32_t value = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A unit without digits, such as "h", or a number beyond the int32_t range throws.
    if (number.empty() || ec != std::errc() || p != number.data() + number.size())
      throw EConvertError("KXUtils.StringToSPSTime \"" + std::string(text) +
                          "\" ist kein gültiges SPS-Zeitformat (4h_3m_2s_1ms)!");
    // Beyond the TIME range the sum is refused instead of wrapping silently.
    if (sum + static_cast<uint64_t>(value) * unit > UINT32_MAX)
      throw EConvertError("KXUtils.StringToSPSTime \"" + std::string(text) +
                          "\" liegt außerhalb des TIME-Bereichs!");
    sum += static_cast<uint64_t>(value) * unit;
    number.clear();
  }
  return static_cast<uint32_t>(sum);
}

std::string SPSTimeToString(uint32_t ms) {
  if (ms == 0) return "0s";
  // Zero parts are omitted: 90061001 ms becomes "1d_1h_1m_1s_1ms".
  const uint32_t parts[5] = {ms / 86400000, ms % 86400000 / 3600000, ms % 3600000 / 60000,
                             ms % 60000 / 1000, ms % 1000};
  static const char* kUnits[5] = {"d", "h", "m", "s", "ms"};
  std::string r;
  for (int i = 0; i < 5; ++i) {
    if (parts[i] == 0) continue;
    if (!r.empty()) r += '_';
    r += std::to_string(parts[i]) + kUnits[i];
  }
  return r;
}

int SplitStringTrimmed(std::string_view text, std::vector<std::string>& list, std::string_view seps) {
  size_t start = 0;
  // The end of the text acts as a last separator, so n separators give n + 1 pieces, empty ones
  // included. The list is appended to, not cleared, and the count returned includes earlier
  // entries.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || seps.find(text[i]) != std::string_view::npos) {
      list.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return static_cast<int>(list.size());
}

int SplitStringNoEmpty(std::string_view text, std::vector<std::string>& list, std::string_view seps) {
  SplitStringTrimmed(text, list, seps);
  // Also removes empty entries that were already in the list.
  list.erase(std::remove_if(list.begin(), list.end(), [](const std::string& s) { return s.empty(); }),
             list.end());
  return static_cast<int>(list.size());
}

std::string JoinStrings(const std::vector<std::string>& list, bool reverse, std::string_view sep) {
  std::string r;
  for (size_t k = 0; k < list.size(); ++k) {
    if (k > 0) r += sep;
    r += reverse ? list[list.size() - 1 - k] : list[k];
  }
  return r;
}

std::string ExtractBracketContent(std::string_view text) {
  const std::string t = Trim(text);
  const size_t open = t.find_first_of("({[");
  if (open == std::string::npos) return {};
  const char o = t[open];
  const char c = o == '(' ? ')' : o == '{' ? '}' : ']';
  int depth = 0;
  // Depth counts only the bracket kind found first; "f(a(b)c)" gives "a(b)c", and an unmatched
  // bracket gives an empty text.
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == o) ++depth;
    if (t[i] == c && --depth == 0) return t.substr(open + 1, i - open - 1);
  }
  return {};
}

namespace {
bool IsAbsoluteRoot(const std::string& p) {
  // A root is a leading slash or backslash, or a drive colon in second position.
  return !p.empty() && (p[0] == '\\' || p[0] == '/' || (p.size() > 1 && p[1] == ':'));
}
}  // namespace

// Stored paths are compared case-sensitively (Linux file names); both separators are accepted
// and "\" joins, as the stored texts use it.
std::string MakeRelativePath(const std::string& base, const std::string& path) {
  std::vector<std::string> b, p;
  SplitStringNoEmpty(base, b, "\\/");
  SplitStringNoEmpty(path, p, "\\/");
  size_t common = 0;
  while (common < b.size() && common < p.size() && b[common] == p[common]) ++common;
  if (common == 0) return path;
  std::vector<std::string> r(b.size() - common, "..");
  r.insert(r.end(), p.begin() + static_cast<long>(common), p.end());
  return JoinStrings(r, false, "\\");
}

std::string MakeAbsolutePath(const std::string& base, const std::string& path) {
  if (IsAbsoluteRoot(path)) return path;
  std::vector<std::string> b, p;
  SplitStringNoEmpty(base, b, "\\/");
  SplitStringNoEmpty(path, p, "\\/");
  size_t n = 0;
  while (n + 1 < p.size() && p[n] == "..") ++n;
  if (b.size() < n + 1) return path;
  b.resize(b.size() - n);
  p.erase(p.begin(), p.begin() + static_cast<long>(n));
  // A base that began at the root keeps its root.
  const std::string root = (!base.empty() && (base[0] == '/')) ? "/" : "";
  const char* sep = root.empty() ? "\\" : "/";
  return root + JoinStrings(b, false, sep) + sep + JoinStrings(p, false, sep);
}

// Always returns an empty string.
std::string GetFileVersionString(const std::string&) { return {}; }

void ReadPlcFloatSettings(TSettingsStore& store) {
  // Reads into a copy, so only the three float-format fields are taken over and every other
  // general setting stays as it was.
  TKXOptions read = GeneralSettings();
  ReadGeneralSettingsAnimation(store, read);
  TKXOptions& options = GeneralSettings();
  options.DefaultFloatWidth = read.DefaultFloatWidth;
  options.DefaultFloatPrecision = read.DefaultFloatPrecision;
  options.DefaultFloatNotation = read.DefaultFloatNotation;
}

std::string FormatG(long double v) { return rtl::GeneralRealText(v); }

}  // namespace velix::plc
