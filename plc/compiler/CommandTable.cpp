/*
 * Builds the instruction table from description lines of the form name : access letter :
 * operation(type list) and answers lookups on it. LoadDescriptions splits and trims each line,
 * resolves the operation through the lookup callback, turns the type list into a bit set in which
 * bit n stands for operand kind n, and stores the entry in a map ordered without regard to ASCII
 * case. A rejected line is logged and skipped, so the table holds only complete entries. The
 * queries walk that map, so table order is case-insensitive alphabetical order.
 */
#include "plc/compiler/CommandTable.h"

#include <algorithm>
#include <array>

namespace velix::plc {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytes up to 32 (space and control characters) count as blanks at either end; the inside is kept
// as is.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

std::string ToUpper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), Upper);
  return s;
}

// Every separator ends a part, so empty parts are kept: "a,,b" gives "a", "", "b", and an empty
// text gives one empty part.
std::vector<std::string> SplitAt(std::string_view s, std::string_view separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::uint16_t ParseOperandTypes(std::string_view list) {
  struct Word {
    std::string_view text;
    std::uint16_t bits;
  };
  // Bit n stands for OperandKind n, as AcceptsKind reads it: BOOL 0x0002 is kind 1, ANY_NUM 0x00E0
  // covers INT, DINT and REAL, and ANY 0x01FF covers kinds 0 to 8.
  static constexpr std::array<Word, 14> kWords = {{
      {"BOOL", 0x0002}, {"BIT", 0x0002}, {"BYTE", 0x0004}, {"WORD", 0x0008}, {"DWORD", 0x0010},
      {"INT", 0x0020}, {"DINT", 0x0040}, {"REAL", 0x0080}, {"TIME", 0x0100}, {"JP", 0x0200},
      {"FB", 0x0400}, {"ANY", 0x01FF}, {"ANY_NUM", 0x00E0}, {"ANY_DATA", 0x001C},
  }};
  std::uint16_t set = 0;
  // Unknown and empty words add nothing, so "bool, int" gives 0x0022.
  for (const std::string& part : SplitAt(list, ",;| ")) {
    const std::string word = ToUpper(Trim(part));
    if (word == "ANY_TIME") set |= 0x0100;
    for (const Word& w : kWords)
      if (word == w.text) set |= w.bits;
  }
  return set;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::string OperandKindName(int kind) {
  static const std::array<std::string_view, 11> names = {
      "???", "BOOL", "BYTE", "WORD", "DWORD", "INT", "DINT", "REAL", "TIME",
      "Sprungziel (Label)", "Funktionsbaustein (Timer, Zähler, ...)"};
  return kind >= 0 && kind <= 10 ? std::string(names[static_cast<size_t>(kind)]) : std::string();
}

std::string TSPS_Command::OperandTypesText() const {
  std::string text;
  for (int kind = 1; kind <= 10; ++kind)
    if (AcceptsKind(kind)) text += " " + OperandKindName(kind);
  return text;
}

// Only ASCII letters are folded, so "ld" and "LD" are the same key, and a second description of
// either counts as already defined.
bool TSPS_Command_List::LessNoCase::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
  });
}

TSPS_Command_List::TSPS_Command_List(OperationLookup operations, TableLog log)
    : TSPS_Command_List(std::move(operations), std::move(log), CommandDescriptionText()) {}

TSPS_Command_List::TSPS_Command_List(OperationLookup operations, TableLog log,
                                     const std::vector<std::string>& lines)
    : operations_(std::move(operations)), log_(std::move(log)) {
  LoadDescriptions(lines);
}

void TSPS_Command_List::LoadDescriptions(const std::vector<std::string>& lines) {
  for (size_t index = 0; index < lines.size(); ++index) {
    // Messages carry source -1 and the zero-based index of the description line.
    const SourcePos pos{-1, static_cast<int>(index), 0};
    auto logText = [&](const std::string& text) {
      if (log_) log_(text, pos);
    };
    const std::string line = Trim(lines[index]);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> columns = SplitAt(line, ":");
    for (std::string& c : columns) c = Trim(c);
    if (columns.size() != 3) {
      logText("Kommandobeschreibung " + Quoted(line) + " falsch!");
      continue;
    }
    const std::string& third = columns[2];
    const size_t open = third.find('(');
    const std::string operation = Trim(third.substr(0, open));
    auto entry = std::make_unique<TSPS_Command>();
    // Without a lookup every operation counts as unknown and every line is rejected.
    entry->operation_ = operations_ ? operations_(operation) : -1;
    if (entry->operation_ < 0) {
      logText("Kommando " + Quoted(operation) + " existiert nicht!");
      continue;
    }
    entry->operationName_ = operation;
    if (open != std::string::npos) {
      const size_t close = third.find(')');
      // The list runs to the first ')' after '(', or to the end of the column without one; entries
      // without '(' keep the default 0x0001, the no-operand kind only.
      const size_t end = close == std::string::npos || close < open ? third.size() : close;
      entry->types_ = ParseOperandTypes(std::string_view(third).substr(open + 1, end - open - 1));
    }
    const std::string& letter = columns[1];
    // The letter is compared exactly, so upper-case letters reject the line.
    if (letter == "r") entry->access_ = Access::Read;
    else if (letter == "w") entry->access_ = Access::Write;
    else if (letter == "-") entry->access_ = Access::None;
    else if (letter == "j") entry->access_ = Access::Jump;
    else if (letter == "g") entry->access_ = Access::General;
    else {
      logText("Kommandobeschreibung " + Quoted(line) + " falsch!");
      continue;
    }
    if (entries_.count(columns[0]) != 0) {
      logText("Das Kommando " + Quoted(columns[0]) + " wurde schon definiert!");
      continue;
    }
    entries_.emplace(columns[0], std::move(entry));
  }
}

const TSPS_Command* TSPS_Command_List::Find(std::string_view name) const {
  auto it = entries_.find(Trim(name));
  return it == entries_.end() ? nullptr : it->second.get();
}

// The whole map is walked, so of several names using one operation the last in table order wins.
std::string TSPS_Command_List::FindMnemonicOfMethod(std::string_view operationName) const {
  const int op = operations_ ? operations_(operationName) : -1;
  if (op < 0) return {};
  std::string result;
  for (const auto& [name, entry] : entries_)
    if (entry->operation_ == op) result = name;
  return result;
}

void TSPS_Command_List::ListCommandsStartingWith(std::string_view prefix,
                                                 std::vector<std::string>& out) const {
  // Unlike Find, this compares case-sensitively; substr clamps, so a name shorter than the prefix
  // never matches.
  for (const auto& [name, entry] : entries_)
    if (std::string_view(name).substr(0, prefix.size()) == prefix) out.push_back(name);
}

std::vector<std::string> TSPS_Command_List::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

}  // namespace velix::plc
