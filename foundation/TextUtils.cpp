/*
 * Provides byte-wise text helpers: replacing with optional ASCII case folding, trimming, joining,
 * stripping to an identifier, taking bracket contents and shortening a text to a pixel width. Only
 * FitTextToWidth, through LastCharLength, respects UTF-8 sequence boundaries, so it never splits a
 * multi-byte character.
 */
#include "foundation/TextUtils.h"

namespace velix {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Every byte up to 0x20 counts. The unsigned cast keeps UTF-8 bytes of 0x80 and above out of this
// set.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsIdentChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool MatchesAt(std::string_view text, size_t pos, std::string_view find, bool noCase) {
    if (pos + find.size() > text.size()) return false;
    for (size_t i = 0; i < find.size(); ++i) {
        const char a = text[pos + i];
        const char b = find[i];
        if (noCase ? FoldCase(a) != FoldCase(b) : a != b) return false;
    }
    return true;
}

// Matches are found left to right without overlap, so "aaa" with find "aa" and repl "b" gives
// "ba". The empty-find guard is needed because an empty match would never advance pos.
std::string Replace(std::string_view text, std::string_view find, std::string_view repl, bool noCase) {
    if (find.empty()) return std::string(text);
    std::string result;
    size_t pos = 0;
    while (pos < text.size()) {
        if (MatchesAt(text, pos, find, noCase)) {
            result += repl;
            pos += find.size();
        } else {
            result += text[pos++];
        }
    }
    return result;
}

// Length of the UTF-8 sequence that ends at index end - 1.
size_t LastCharLength(std::string_view text, size_t end) {
    // end must be at least 1. The walk stops at index 0 even when that byte is a continuation
    // byte.
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return end - start;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl) {
    return Replace(text, find, repl, false);
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view repl) {
    return Replace(text, find, repl, true);
}

std::string TrimLeftText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlankOrControl(text[i])) ++i;
    return std::string(text.substr(i));
}

std::string TrimRightText(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && IsBlankOrControl(text[n - 1])) --n;
    return std::string(text.substr(0, n));
}

std::string TrimText(std::string_view text) { return TrimRightText(TrimLeftText(text)); }

std::string JoinStrings(const std::vector<std::string>& list, bool reverse, std::string_view separator) {
    std::string result;
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        if (k > 0) result += separator;
        result += list[reverse ? n - 1 - k : k];
    }
    return result;
}

std::string StripToIdentifier(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && !(IsLetter(text[start]) || text[start] == '_')) ++start;
    std::string result;
    for (size_t i = start; i < text.size(); ++i)
        if (IsIdentChar(text[i])) result += text[i];
    return result;
}

std::string ExtractBracketContent(std::string_view text) {
    const std::string trimmed = TrimText(text);
    // The first bracket of any kind fixes the kind, and other kinds inside are plain text. So
    // "[(]" gives "(", and an unmatched opening bracket gives "".
    const size_t open = trimmed.find_first_of("({[");
    if (open == std::string::npos) return {};
    const char opening = trimmed[open];
    const char closing = opening == '(' ? ')' : opening == '{' ? '}' : ']';
    int depth = 0;
    for (size_t i = open; i < trimmed.size(); ++i) {
        if (trimmed[i] == opening) {
            ++depth;
        } else if (trimmed[i] == closing && --depth == 0) {
            return trimmed.substr(open + 1, i - open - 1);
        }
    }
    return {};
}

std::string FitTextToWidth(std::string_view text, const TTextWidth& width, int maxWidth) {
    std::string result(text);
    if (width(result) <= maxWidth) return result;
    result += '.';
    // The appended dot stays while each round removes the whole UTF-8 character before it and
    // measures again. "Hello" goes through "Hello.", "Hell." and so on, down to "H." at the
    // latest.
    while (width(result) > maxWidth && result.size() > 2) {
        const size_t dot = result.size() - 1;
        const size_t len = LastCharLength(result, dot);
        // A lone multi-byte character before the dot is kept, so "é." stops here even though it is
        // three bytes long.
        if (dot - len == 0 && len > 1) break;  // only the dot and one character left
        result.erase(dot - len, len);
    }
    return result;
}

}  // namespace velix
