/*
 * Cuts a text into items at separator runs and appends them to a string list. Every public split
 * goes through Scan. Scan parses the separator text into a set and a run length, and it can track
 * bracket depths so that separators inside protecting brackets do not split. Each item can have
 * its leading blanks skipped and be trimmed. Some variants then trim the list or drop empty lines,
 * and DropEmptyFrom touches only the entries added by the current call.
 */
#include "foundation/Split.h"

#include "foundation/TextUtils.h"

#include <algorithm>
#include <array>

namespace velix {

namespace {

struct TSeparatorRule {
    std::string Set;
    int RunLength = 1;
};

// Outside plain mode, the set grows one character at a time until a character repeats, and a digit
// after that repeat gives the run length. For example, ",,2" gives the set "," with run length 2,
// and ";:;x" gives ";:" with run length 1. Plain mode takes the whole text as the set.
TSeparatorRule ParseSeparators(std::string_view separators, bool plainSet) {
    TSeparatorRule rule;
    if (plainSet) {
        rule.Set = std::string(separators);
        return rule;
    }
    for (size_t i = 0; i < separators.size(); ++i) {
        if (rule.Set.find(separators[i]) != std::string::npos) {
            if (i + 1 < separators.size() && separators[i + 1] >= '1' && separators[i + 1] <= '9')
                rule.RunLength = separators[i + 1] - '0';
            return rule;
        }
        rule.Set += separators[i];
    }
    return rule;
}

// Blanks are skipped only when they are not separators themselves, so a TAB-separated text keeps
// its splits.
bool IsSkippedBlank(char c, const std::string& set) {
    return (c == ' ' || c == '\t' || c == '\r' || c == '\n') && set.find(c) == std::string::npos;
}

struct TSplitOptions {
    bool PlainSet = false;
    std::string_view BracketKinds;  // opening or closing characters of the kinds that protect
    bool SkipLeadingBlanks = false;
    bool TrimItems = false;
};

// The common scanner: cuts at each run of separator characters outside protecting brackets.
int Scan(std::string_view text, TStringList* list, std::string_view separators, const TSplitOptions& opt) {
    const TSeparatorRule rule = ParseSeparators(separators, opt.PlainSet);
    static constexpr std::array<char, 3> kOpen{'(', '[', '{'};
    static constexpr std::array<char, 3> kClose{')', ']', '}'};
    // A bracket kind protects only when it is named and neither of its characters is a separator,
    // so a kind whose bracket also separates keeps splitting. A closing bracket with no open
    // bracket of its kind is ignored.
    std::array<bool, 3> kindActive{};
    for (size_t k = 0; k < 3; ++k) {
        const bool named = opt.BracketKinds.find(kOpen[k]) != std::string_view::npos ||
                           opt.BracketKinds.find(kClose[k]) != std::string_view::npos;
        const bool isSeparator = rule.Set.find(kOpen[k]) != std::string::npos ||
                                 rule.Set.find(kClose[k]) != std::string::npos;
        kindActive[k] = named && !isSeparator;
    }
    std::array<int, 3> depth{};
    int count = 0;
    size_t itemStart = 0;
    int run = 0;
    bool endsWithSplit = false;  // the last separator run closes the text
    auto startItem = [&](size_t pos) {
        if (opt.SkipLeadingBlanks)
            while (pos < text.size() && IsSkippedBlank(text[pos], rule.Set)) ++pos;
        itemStart = pos;
    };
    auto append = [&](std::string_view item) {
        std::string value = opt.TrimItems ? TrimText(item) : std::string(item);
        if (list) list->push_back(value);
    };
    startItem(0);
    for (size_t i = itemStart; i < text.size(); ++i) {
        const char c = text[i];
        for (size_t k = 0; k < 3; ++k) {
            if (!kindActive[k]) continue;
            if (c == kOpen[k]) ++depth[k];
            if (c == kClose[k] && depth[k] > 0) --depth[k];
        }
        const bool open = depth[0] > 0 || depth[1] > 0 || depth[2] > 0;
        if (!open && rule.Set.find(c) != std::string::npos) {
            // Only the Nth consecutive separator outside brackets splits, and the item ends before
            // the whole run. With ",,2", "a,,b" reaches run 2 at index 2, so end = 3 - 2 = 1 and
            // the item is "a". In "a,,,b" the third comma begins the next item, ",b".
            if (++run == rule.RunLength) {
                const size_t end = i + 1 - static_cast<size_t>(rule.RunLength);
                append(text.substr(itemStart, end - itemStart));
                ++count;
                run = 0;
                endsWithSplit = i + 1 == text.size();
                startItem(i + 1);
                i = itemStart - 1;  // the loop's ++ lands on the item's first character
                if (itemStart >= text.size()) break;
            }
        } else {
            // Any other character, or a separator inside brackets, resets the run, so only
            // strictly consecutive separators add up.
            run = 0;
        }
    }
    // When blanks are skipped after the final split, endsWithSplit stays false and the empty last
    // item is counted. With SkipLeadingBlanks, "a, " counts two items.
    const std::string_view last = itemStart < text.size() ? text.substr(itemStart) : std::string_view{};
    append(last);
    // The empty item after a split that ends the text is appended but not counted; any other last
    // item counts, empty or not.
    if (!endsWithSplit) ++count;
    return count;
}

void TrimAll(TStringList& list) {
    for (std::string& line : list) line = TrimText(line);
}

// Entries before first are copied unchanged. From first on, empty lines are dropped, except the
// final one when keepLast is set. The result is the whole list's size.
int DropEmptyFrom(TStringList& list, size_t first, bool keepLast) {
    const size_t end = list.size();
    TStringList kept(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = first; i < end; ++i)
        if (!list[i].empty() || (keepLast && i + 1 == end)) kept.push_back(list[i]);
    list.swap(kept);
    return static_cast<int>(list.size());
}

}  // namespace

int SplitString(std::string_view text, TStringList& list, std::string_view separators) {
    return Scan(text, &list, separators, {});
}

// The result is the list size, so it includes earlier entries and the uncounted trailing empty
// item. The trimming also reaches entries that were already in the list.
int SplitStringTrimmed(std::string_view text, TStringList& list, std::string_view separators) {
    SplitString(text, list, separators);
    TrimAll(list);
    return static_cast<int>(list.size());
}

int SplitStringNoEmpty(std::string_view text, TStringList& list, std::string_view separators) {
    const size_t first = list.size();
    SplitStringTrimmed(text, list, separators);
    return DropEmptyFrom(list, first, false);
}

int SplitOutsideBrackets(std::string_view text, std::string_view bracketKinds, TStringList* list,
                         std::string_view separators) {
    TSplitOptions opt;
    opt.BracketKinds = bracketKinds;
    opt.SkipLeadingBlanks = true;
    opt.TrimItems = true;
    return Scan(text, list, separators, opt);
}

int SplitStringTrimmedPlc(std::string_view text, TStringList& list, std::string_view separators) {
    TSplitOptions opt;
    opt.PlainSet = true;
    Scan(text, &list, separators, opt);
    TrimAll(list);
    return static_cast<int>(list.size());
}

int SplitStringNoEmptyPlc(std::string_view text, TStringList& list, std::string_view separators) {
    const size_t first = list.size();
    SplitStringTrimmedPlc(text, list, separators);
    return DropEmptyFrom(list, first, false);
}

// Scan always appends at least one item, so keepLast keeps the last new item even when it is
// empty.
int SplitStringNoEmptyAnimation(std::string_view text, TStringList& list, std::string_view separators) {
    TSplitOptions opt;
    opt.SkipLeadingBlanks = true;
    opt.TrimItems = true;
    const size_t first = list.size();
    Scan(text, &list, separators, opt);
    return DropEmptyFrom(list, first, true);
}

}  // namespace velix
