#pragma once
// Splitting a text at separators into a string list. Each function appends to the given list.
//
// Separator text: normally every character of it is a separator. When a character occurs a second
// time, the characters before that repetition are the separator set and the character after it,
// read as a digit, is the run length N: only N consecutive separator characters make one split
// (N = 1 when it is no digit or missing). Callers normally pass one character such as "," or ";".
#include <string>
#include <string_view>
#include <vector>

namespace velix {

using TStringList = std::vector<std::string>;

// Items kept as they are, empty ones included; returns their number. A text ending in a split
// appends one further empty item that is not counted; every other item counts (an empty text is
// one empty item).
int SplitString(std::string_view text, TStringList& list, std::string_view separators);
// SplitString, then every line of the list trimmed; returns the list's count.
int SplitStringTrimmed(std::string_view text, TStringList& list, std::string_view separators);
// SplitStringTrimmed, then the empty lines among the new ones deleted; returns the list's count.
int SplitStringNoEmpty(std::string_view text, TStringList& list, std::string_view separators);

// Like SplitString, but separators count only while no bracket of the kinds in bracketKinds
// ("(" with ")", "[" with "]", "{" with "}", each counted separately) is open; blanks, TABs, CR
// and LF before an item are skipped and each item is trimmed. The list may be absent.
int SplitOutsideBrackets(std::string_view text, std::string_view bracketKinds, TStringList* list,
                         std::string_view separators);

// The soft-PLC plug-in's build: every character of the set separates (no run length), parts
// trimmed, empty ones kept; returns the list's count.
int SplitStringTrimmedPlc(std::string_view text, TStringList& list, std::string_view separators);
// The soft-PLC plug-in's build: SplitStringTrimmedPlc, then the new empty parts dropped.
int SplitStringNoEmptyPlc(std::string_view text, TStringList& list, std::string_view separators);

// The animation plug-in's build: blanks, TABs, LF and CR before an item skipped, items trimmed,
// the new empty items dropped except the last one; returns the list's count.
int SplitStringNoEmptyAnimation(std::string_view text, TStringList& list, std::string_view separators);

}  // namespace velix
