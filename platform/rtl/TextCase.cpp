/*
 * Changes letter case one character at a time: MapLetters hands ASCII bytes and two-byte UTF-8
 * sequences to a character map and re-encodes its result, copying any other byte unchanged. Upper
 * and Lower shift Latin-1 letters by 32 and swap the kPairs letters; the Ascii maps touch only a-z
 * and A-Z.
 */
#include "platform/rtl/TextCase.h"

#include <cstdint>

#include "platform/rtl/Cp1252.h"

namespace velix::rtl {
namespace {

// Upper/lower pairs of Windows-1252 letters outside ASCII and Latin-1 (by code point).
constexpr char32_t kPairs[][2] = {{0x160, 0x161}, {0x152, 0x153}, {0x17D, 0x17E}, {0x178, 0xFF}};

char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // The range stops at 0xFE, so 0xFF reaches kPairs and maps to 0x178.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  for (const auto& p : kPairs)
    if (c == p[1]) return p[0];
  return c;
}

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  for (const auto& p : kPairs)
    if (c == p[0]) return p[1];
  return c;
}

// Decodes a 2-byte UTF-8 sequence (every code point concerned is below 0x800) at s[i].
bool Decode2(std::string_view s, size_t i, char32_t& c) {
  if (i + 1 >= s.size()) return false;
  const auto b0 = static_cast<unsigned char>(s[i]);
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  // Lead bytes 0xC0 and 0xC1 would be overlong forms and are refused; the caller then copies the
  // lone byte.
  if (b0 < 0xC2 || b0 > 0xDF || (b1 & 0xC0) != 0x80) return false;
  // Example: bytes C3 A4 give (0x03 << 6) | 0x24 = 0xE4.
  c = static_cast<char32_t>((b0 & 0x1F) << 6 | (b1 & 0x3F));
  return true;
}

template <class Map>
std::string MapLetters(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c = 0;
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      out += static_cast<char>(map(static_cast<char32_t>(s[i])));
      ++i;
    } else if (Decode2(s, i, c)) {
      const char32_t m = map(c);
      // Every mapped value is below 0x800, so two bytes suffice: 0x178 gives C5 B8.
      out += static_cast<char>(0xC0 | (m >> 6));
      out += static_cast<char>(0x80 | (m & 0x3F));
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

char32_t AsciiUpper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
char32_t AsciiLower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

}  // namespace

std::string UpperCase(std::string_view utf8) { return MapLetters(utf8, AsciiUpper); }
std::string LowerCase(std::string_view utf8) { return MapLetters(utf8, AsciiLower); }
std::string AnsiUpperCase(std::string_view utf8) { return MapLetters(utf8, Upper); }
std::string AnsiLowerCase(std::string_view utf8) { return MapLetters(utf8, Lower); }
std::string AnsiUpperCaseKey(std::string_view utf8) { return Utf8ToCp1252(AnsiUpperCase(utf8)); }

}  // namespace velix::rtl
