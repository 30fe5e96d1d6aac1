#pragma once
// Letter case of UTF-8 text whose characters come from Windows-1252.
#include <string>
#include <string_view>

namespace velix::rtl {

// Only the ASCII letters a-z become A-Z; every other character is kept (umlauts too), as the
// plain case conversion of the run-time library does.
std::string UpperCase(std::string_view utf8);

// Only A-Z become a-z.
std::string LowerCase(std::string_view utf8);

// Case conversion of every Windows-1252 letter: ASCII, the accented Latin-1 letters and
// "Š Œ Ž Ÿ"; "ß" and "µ" have no upper-case letter in Windows-1252 and stay. Characters outside
// Windows-1252 and malformed bytes are kept as they are.
std::string AnsiUpperCase(std::string_view utf8);
std::string AnsiLowerCase(std::string_view utf8);

// The text upper-cased as AnsiUpperCase does, in Windows-1252 bytes. Lists sorted "by the
// upper-cased text" compare these keys: byte by byte in the code the program's texts are written
// in, so "€" (0x80) and "Š" (0x8A) come before "Ä" (0xC4), whose UTF-8 forms order the other way.
std::string AnsiUpperCaseKey(std::string_view utf8);

}  // namespace velix::rtl
