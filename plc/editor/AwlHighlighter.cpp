/*
 * Splits one line of instruction-list text into typed spans for syntax highlighting, and holds the
 * keyword table. ScanAwlLine walks the line byte by byte and picks a token kind from the byte a
 * span starts with. A block comment carries over from line to line in the caller's state value,
 * which ScanComment sets when a "(*" does not close on its line. Identifiers are checked through
 * IsAwlKeyword, which reduces a word to a letter sum and compares it, ignoring case, only with the
 * keywords of the same sum in Buckets. The keyword list and the bucket table are each built once,
 * on first use.
 */
#include "plc/editor/AwlHighlighter.h"

#include <array>
#include <cctype>

namespace velix::plc::editor {

namespace {

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool InSet(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Example: "LD" sums 12 + 4 = 16, and "ld" gives the same, since letters count as upper case;
// digits add nothing.
int KeyValue(std::string_view word) {
  int sum = 0;
  for (char c : word) {
    if (std::isalpha(static_cast<unsigned char>(c))) sum += Up(c) - 'A' + 1;
    else if (c == '_') sum += 31;
  }
  return sum;
}

constexpr int kMaxKeyValue = 221;

// Keywords bucketed by their value sum, so a lookup compares only a few candidates.
const std::array<std::vector<std::string>, kMaxKeyValue + 1>& Buckets() {
  // Built once, on the first call; a keyword whose sum exceeds kMaxKeyValue is placed in no
  // bucket.
  static const auto buckets = [] {
    std::array<std::vector<std::string>, kMaxKeyValue + 1> b;
    for (const std::string& k : AwlKeywords()) {
      const int v = KeyValue(k);
      if (v <= kMaxKeyValue) b[static_cast<size_t>(v)].push_back(k);
    }
    return b;
  }();
  return buckets;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Up(a[i]) != Up(b[i])) return false;
  return true;
}

// Returns the span length from `from` through "*)", or to the line end, in which case the state
// stays inside the comment for the next line.
int ScanComment(std::string_view line, size_t from, int& state) {
  const size_t close = line.find("*)", from);
  if (close == std::string_view::npos) {
    state = kRangeInComment;
    return static_cast<int>(line.size() - from);
  }
  state = kRangeOutside;
  return static_cast<int>(close + 2 - from);
}

}  // namespace

const std::vector<std::string>& AwlKeywords() {
  static const std::vector<std::string> keywords = [] {
    // Case differs among the entries; IsAwlKeyword ignores it.
    std::vector<std::string> k = {
        "add", "GE", "LD", "CAL", "LE", "R", "CALC", "NE", "AND", "S", "EQ", "ABS", "neg", "LN", "CTD", "GT", "LDN",
        "LT", "mod", "OR", "CALCN", "ANDN", "LOG", "div", "tan", "TP", "atan", "REAL", "cos", "acos", "SHL", "ST",
        "JMP", "TOF", "VAR", "STC", "sin", "JMPC", "sub", "FALSE", "RET", "INT", "asin", "BOOL", "CTU", "SHR",
        "ROL", "EXP", "mul", "RETC", "TIME", "DINT", "ORN", "CTUD", "NOT", "TON", "JMPL", "ROR", "BYTE", "STN",
        "JMPCN", "STCN", "XOR", "WORD", "RETCN", "TRUE", "DWORD", "XORN", "SQRT", "PROGRAM", "F_TRIG", "END_VAR",
        "R_TRIG", "CONSTANT", "END_PROGRAM", "VAR_INPUT", "VAR_OUTPUT"};
    // Adds the conversions between these eight types, 55 names such as INT_TO_REAL, leaving out
    // BOOL_TO_TIME.
    const char* types[] = {"BOOL", "BYTE", "WORD", "DWORD", "INT", "DINT", "REAL", "TIME"};
    for (const char* x : types)
      for (const char* y : types)
        if (std::string_view(x) != y && !(std::string_view(x) == "BOOL" && std::string_view(y) == "TIME"))
          k.push_back(std::string(x) + "_TO_" + y);
    return k;
  }();
  return keywords;
}

bool IsAwlKeyword(std::string_view word) {
  const int v = KeyValue(word);
  if (v > kMaxKeyValue) return false;
  for (const std::string& k : Buckets()[static_cast<size_t>(v)])
    if (EqualNoCase(k, word)) return true;
  return false;
}

std::vector<AwlTokenSpan> ScanAwlLine(std::string_view line, int& state) {
  std::vector<AwlTokenSpan> tokens;
  size_t i = 0;
  const size_t n = line.size();
  auto at = [&](size_t k) { return k < n ? line[k] : '\0'; };
  auto push = [&](size_t start, size_t len, AwlToken kind) {
    tokens.push_back({static_cast<int>(start), static_cast<int>(len), kind});
    i = start + len;
  };
  // A line that starts inside a comment first gets a comment span up to "*)" or over the whole
  // line; an empty line keeps the state.
  if (state == kRangeInComment) {
    if (n == 0) return tokens;
    push(0, static_cast<size_t>(ScanComment(line, 0, state)), AwlToken::Comment);
  }
  while (i < n) {
    const size_t s = i;
    const char c = line[i];
    // Bytes 1 to 32 collapse into one Space span.
    if (c == '\r' || c == '\n' || (static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32)) {
      size_t e = s + 1;
      while (e < n && static_cast<unsigned char>(line[e]) >= 1 && static_cast<unsigned char>(line[e]) <= 32) ++e;
      push(s, e - s, AwlToken::Space);
    } else if (c == '\0') {
      push(s, 1, AwlToken::EndOfLine);
    } else if (c == '(') {
      if (at(s + 1) == '*') push(s, 2 + static_cast<size_t>(ScanComment(line, s + 2, state)), AwlToken::Comment);
      else push(s, at(s + 1) == '.' ? 2 : 1, AwlToken::Symbol);
    } else if (c == '%') {
      // Example: "%IX0.1" is one Address span of 6 bytes; "%IA" gives a two-byte Symbol.
      if (InSet(Up(at(s + 1)), "IMQ") && at(s + 1) != '\0') {
        const char k = Up(at(s + 2));
        if (std::isdigit(static_cast<unsigned char>(k)) || (k != '\0' && InSet(k, "BDLWX"))) {
          size_t e = s + 3;
          while (e < n && (line[e] == '.' || std::isdigit(static_cast<unsigned char>(line[e])))) ++e;
          push(s, e - s, AwlToken::Address);
        } else {
          push(s, 2, AwlToken::Symbol);
        }
      } else {
        push(s, 1, AwlToken::Symbol);
      }
    } else if (c == '#' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t e = s + 1;
      const std::string_view runs = "0123456789ABCDEFabcdef_hms";
      while (e < n && (InSet(line[e], runs) || (c != '#' && line[e] == '.' && at(e + 1) != '.'))) ++e;
      push(s, e - s, AwlToken::Number);
    } else if (c == '\'') {
      size_t e = s + 1;
      // A doubled quote right after the opening one is skipped; '$' takes the next byte with it,
      // and an unclosed string runs to the line end.
      if (at(e) == '\'' && at(e + 1) == '\'') e += 2;
      while (e < n && line[e] != '\'') e += line[e] == '$' ? 2 : 1;
      push(s, std::min(e + 1, n) - s, AwlToken::String);
    } else if (IdentStart(c)) {
      size_t e = s + 1;
      while (e < n && IdentChar(line[e])) ++e;
      AwlToken kind = IsAwlKeyword(line.substr(s, e - s)) ? AwlToken::Key : AwlToken::Identifier;
      // An identifier followed by ':' and then a blank, a control byte or the line end is a label
      // that includes the colon, as in "M1: LD x"; "x:=" stays an identifier.
      if (at(e) == ':' && static_cast<unsigned char>(at(e + 1)) < '!') {
        kind = AwlToken::Label;
        e = std::min(e + 1, n);
      } else if (at(e) == '.' && IdentChar(at(e + 1))) {
        e += 1;
        while (e < n && IdentChar(line[e])) ++e;
        kind = AwlToken::Identifier;
      }
      push(s, e - s, kind);
    } else {
      // A letter beyond ASCII (an umlaut, the euro sign) stays one token with all the bytes of
      // its UTF-8 sequence, so an exporter that converts tokens sees the letter, not its bytes.
      size_t e = s + 1;
      if (static_cast<unsigned char>(c) >= 0xC0)
        while (e < n && (static_cast<unsigned char>(line[e]) & 0xC0) == 0x80 && e - s < 4) ++e;
      push(s, e - s, AwlToken::Other);
    }
  }
  return tokens;
}

}  // namespace velix::plc::editor
