/*
 * Converts text between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 up are their
 * own code points, and the 32-entry table covers 0x80..0x9F in both directions, so ByteOf and
 * Cp1252CodePoint undo each other wherever a byte exists. The UTF-8 side rests on one decoder,
 * DecodeUtf8, which the conversion, IsUtf8 and DecodeUtf8At all share. Utf8ToCp1252 hands each
 * character that has no byte to AddLetters so callers can report it. The remaining functions are
 * built from the two directions: FitsCp1252 by a round trip, and StoredNameToUtf8 by testing both
 * readings against a caller's check.
 */
#include "platform/rtl/Cp1252.h"

#include <algorithm>
#include <filesystem>
#include <array>

namespace velix::rtl {
namespace {

// 0x80..0x9F; the rest of the range 0xA0..0xFF equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Searches the table for code points outside the identity ranges; a code point the table lacks
// gives -1.
int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when malformed.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  // The lead byte's payload bits are kept by masking with 0x7F shifted right by the length. For C3
  // A4, len 2 keeps 0xC3 & 0x1F = 0x03, and (0x03 << 6) | 0x24 then gives 0xE4.
  cp = b0 & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values beyond U+10FFFF. For example, E0 80 80 decodes
  // to 0, which is below kMin[3] = 0x800.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // 0xE4 takes this branch: 0xC0 | 0x03 and 0x80 | 0x24 give C3 A4.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

// Each character, and each malformed byte, becomes exactly one byte, so the converted size is the
// column count.
size_t Cp1252Length(std::string_view utf8) { return Utf8ToCp1252(utf8).size(); }

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string unused;
  return Utf8ToCp1252(utf8, unused);
}

std::string Utf8ToCp1252(std::string_view utf8, std::string& lacking) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // ASCII bytes need no decoding and are copied as they are.
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {  // not UTF-8: keep the byte as it is
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const int byte = ByteOf(cp);
    if (byte < 0) {
      out += '?';
      // Records the character's own UTF-8 bytes, not the '?'.
      AddLetters(lacking, utf8.substr(i, len));
    } else {
      out += static_cast<char>(byte);
    }
    i += len;
  }
  return out;
}

// The equality breaks in two cases. A malformed byte passes through Utf8ToCp1252 as itself but
// returns from Cp1252ToUtf8 as a two-byte sequence. A character that became '?' returns as '?'.
bool FitsCp1252(std::string_view utf8) { return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8; }

std::string Cp1252Lacking(std::string_view utf8) {
  std::string lacking;
  Utf8ToCp1252(utf8, lacking);
  return lacking;
}

void AddLetters(std::string& lacking, std::string_view letters) {
  for (size_t i = 0; i < letters.size();) {
    char32_t cp = 0;
    // A malformed byte counts as a one-byte letter, so the loop always advances.
    const size_t len = std::max<size_t>(1, DecodeUtf8(letters, i, cp));
    // UTF-8 is self-synchronising: a whole character is only found where it stands.
    const std::string_view letter = letters.substr(i, len);
    if (lacking.find(letter) == std::string::npos) lacking += letter;
    i += len;
  }
}

size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp) {
  // Unlike DecodeUtf8, this handles an index past the end and ASCII bytes itself.
  if (i >= s.size()) return 0;
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  return DecodeUtf8(s, i, cp);
}

int Cp1252ByteOf(char32_t cp) { return ByteOf(cp); }

std::string Utf8ToCp1252Exact(std::string_view utf8) {
  return FitsCp1252(utf8) ? Utf8ToCp1252(utf8) : std::string(utf8);
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Cp1252OrUtf8ToUtf8(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

std::string StoredNameToUtf8(std::string_view bytes, const std::function<bool(const std::string&)>& names,
                             bool utf8First) {
  const std::string cp1252 = Cp1252ToUtf8(bytes);
  // Only ASCII bytes convert to themselves, because every byte from 0x80 up becomes two or more
  // UTF-8 bytes. In that case, or when the bytes are not UTF-8, there is only one reading to
  // return.
  if (cp1252 == bytes || !IsUtf8(bytes)) return cp1252;  // one reading only
  std::string utf8(bytes);
  // The preferred reading wins unless it names nothing and the other one names something. When
  // both or neither name something, the preferred reading is kept.
  if (utf8First) return !names(utf8) && names(cp1252) ? cp1252 : utf8;
  return !names(cp1252) && names(utf8) ? utf8 : cp1252;
}

bool NamesExistingPath(const std::string& utf8) {
  std::error_code error;
  // The error_code overload does not throw; a check that fails, for example on a permission error,
  // counts as not existing.
  return !utf8.empty() && std::filesystem::exists(std::filesystem::path(utf8), error);
}

}  // namespace velix::rtl
