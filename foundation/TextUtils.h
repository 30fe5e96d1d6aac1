#pragma once
// Small text services shared by many parts: replacing, trimming, joining, bracket contents and
// fitting a text to a pixel width. Texts are UTF-8; letters are "A" to "Z" and "a" to "z" only and
// identifier characters are letters, digits and "_", so the services work byte by byte.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// Every occurrence of find (case-sensitive, left to right) replaced; replacements are never
// searched again. An empty find leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl);
// The same, with "a" to "z" folded while finding; the text between occurrences keeps its case.
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view repl);

// Without leading, respectively trailing, blanks and control characters.
std::string TrimLeftText(std::string_view text);
std::string TrimRightText(std::string_view text);
std::string TrimText(std::string_view text);

std::string JoinStrings(const std::vector<std::string>& list, bool reverse, std::string_view separator);

// Leading characters up to the first letter or "_" dropped, then every character that is not an
// identifier character removed. "3x-y" gives "xy"; a text without letter or "_" gives "".
std::string StripToIdentifier(std::string_view text);

// The text between the first opening bracket "(", "{" or "[" of the trimmed text and its matching
// closing bracket of the same kind (nesting of that kind counted); "" when there is none.
std::string ExtractBracketContent(std::string_view text);

// Width of a text in pixels on some device.
using TTextWidth = std::function<int(const std::string&)>;
// A text wider than maxWidth gets "." appended, then the character before the "." is deleted
// until the text fits or is two characters long. A text that fits is returned unchanged.
std::string FitTextToWidth(std::string_view text, const TTextWidth& width, int maxWidth);

}  // namespace velix
