#pragma once
// Windows-1252 <-> UTF-8. Files the system defines are stored in Windows-1252 so that they move
// between this program and Windows peers unchanged; strings in memory are UTF-8.
#include <functional>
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
// The same, adding each character that became '?' to `lacking` unless it holds it already.
std::string Utf8ToCp1252(std::string_view utf8, std::string& lacking);

// Whether every character has a Windows-1252 byte (malformed UTF-8 has none).
bool FitsCp1252(std::string_view utf8);

// The characters Utf8ToCp1252 turns into '?', each once, in the order they first appear (UTF-8).
std::string Cp1252Lacking(std::string_view utf8);
// Adds the characters of `letters` (UTF-8) that `lacking` does not hold yet, in their order.
void AddLetters(std::string& lacking, std::string_view letters);

// One character of UTF-8 text at s[i]: its length in bytes, with its code point in `cp`; 0 when
// the bytes there are no well-formed UTF-8 (a text's stray byte stands for itself).
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int Cp1252ByteOf(char32_t cp);

// Text for a Windows-1252 file that loses no letter: its Windows-1252 bytes when every character
// has one, otherwise the UTF-8 bytes unchanged. A reader of such a line takes the Windows-1252
// reading first and the UTF-8 one (IsUtf8) only where the first names nothing.
std::string Utf8ToCp1252Exact(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// A whole file written by Utf8ToCp1252Exact (or in UTF-8 by earlier builds) read back: as UTF-8
// when its bytes are well-formed UTF-8, else as Windows-1252. Windows-1252 text with letters
// beyond ASCII is practically never well-formed UTF-8.
std::string Cp1252OrUtf8ToUtf8(std::string_view bytes);

// A name stored as Windows-1252 bytes (Utf8ToCp1252Exact) read back: the Windows-1252 reading,
// unless that names nothing (`names`) and the bytes, being well-formed UTF-8, name something in
// that reading (a name beyond Windows-1252, or one written in UTF-8 by earlier builds). Bytes
// such as "Ä€" form UTF-8 by chance and so keep their Windows-1252 reading where it names a
// file. With utf8First the other way round: for a field whose own form is UTF-8.
std::string StoredNameToUtf8(std::string_view bytes, const std::function<bool(const std::string&)>& names,
                             bool utf8First = false);
// Whether a file or folder of that name (UTF-8) exists.
bool NamesExistingPath(const std::string& utf8);

// The number of characters the text has in its Windows-1252 form: the columns it takes in a
// written file (a letter such as "Ü" is one, however many UTF-8 bytes it has in memory).
size_t Cp1252Length(std::string_view utf8);

// The UTF-8 bytes of one character; a surrogate or a value beyond U+10FFFF, which UTF-8 cannot
// hold, is written as the replacement character U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The code point of a Windows-1252 byte.
char32_t Cp1252CodePoint(unsigned char byte);

}  // namespace velix::rtl
