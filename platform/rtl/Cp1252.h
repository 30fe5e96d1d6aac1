#pragma once
// Windows-1252 <-> UTF-8. Files the system defines are stored in Windows-1252 so that they move
// between this program and Windows peers unchanged; strings in memory are UTF-8.
#include <string>
#include <string_view>

namespace velix::rtl {

// Every byte maps to one code point. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so that
// any byte sequence survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 byte become '?'. Malformed UTF-8 bytes are taken
// as Windows-1252 bytes themselves, so text that was never UTF-8 is not lost.
std::string Utf8ToCp1252(std::string_view utf8);

// The number of characters the text has in its Windows-1252 form: the columns it takes in a
// written file (a letter such as "Ü" is one, however many UTF-8 bytes it has in memory).
size_t Cp1252Length(std::string_view utf8);

// The code point of a Windows-1252 byte.
char32_t Cp1252CodePoint(unsigned char byte);

}  // namespace velix::rtl
