/*
 * Implements the one automaton both grammars share. Reset or CopyPosition binds the scanner to a
 * text. Get then skips blanks and comments, makes the look-ahead the previous token and calls
 * ScanToken, which takes the longest match through NextCh and returns the active grammar's kind
 * number via a KindMap. NextCh keeps pos_, line_ and lineStart_ in step, so a token's column is
 * always pos_ - lineStart_. CheckLiteral turns identifiers into keywords of the active grammar.
 */
#include "plc/compiler/Scanner.h"

#include <algorithm>
#include <array>

namespace velix::plc {
namespace {

// Only upper-case letters are tested, because NextCh delivers every character upper case.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
bool IsUnit(char c) { return c == 'D' || c == 'H' || c == 'M' || c == 'S'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The order matters: the index found here is added to the first typed kind, so "INT#" gives typed0
// + 4, which is TINT in both grammars.
constexpr std::array<std::string_view, 8> kTypeWords = {"BOOL", "BYTE", "WORD", "DWORD",
                                                         "INT",  "DINT", "REAL", "TIME"};

struct Keyword {
  std::string_view text;
  int kind;
};
constexpr std::array<Keyword, 16> kDeclKeywords = {{
    {"PROGRAM", decl::PROGRAM},     {"VAR", decl::VAR},         {"CONSTANT", decl::CONSTANT},
    {"VAR_INPUT", decl::VAR_INPUT}, {"VAR_OUTPUT", decl::VAR_OUTPUT},
    {"END_VAR", decl::END_VAR},     {"BOOL", decl::BOOL},       {"BYTE", decl::BYTE},
    {"WORD", decl::WORD},           {"DWORD", decl::DWORD},     {"INT", decl::INT},
    {"DINT", decl::DINT},           {"REAL", decl::REAL},       {"TIME", decl::TIME},
    {"TRUE", decl::TRUE_},          {"FALSE", decl::FALSE_},
}};
constexpr std::array<Keyword, 3> kInstrKeywords = {{
    {"END_PROGRAM", instr::END_PROGRAM}, {"TRUE", instr::TRUE_}, {"FALSE", instr::FALSE_},
}};

// Kind numbers that differ between the grammars.
struct KindMap {
  int ident, num, hnum, rnum, timec, typed0, phy0, noSym;
};
// typed0 and phy0 are the first of the consecutive typed-literal and memory-address kinds;
// ScanToken adds offsets to them.
constexpr KindMap kDeclKinds = {decl::ident, decl::num,   decl::hnum,  decl::rnum,
                                decl::timec, decl::TBOOL, decl::phyMX, decl::NoSym};
constexpr KindMap kInstrKinds = {instr::ident, instr::num,   instr::hnum,  instr::rnum,
                                 instr::timec, instr::TBOOL, instr::phyMX, instr::NoSym};

}  // namespace

TBaseScanner::TBaseScanner(Grammar grammar, bool forFormatter)
    : grammar_(grammar), formatter_(forFormatter) {}

// Returns 0 outside the text, and also for every position once line_ exceeds the bound
// SetLineWindow set; the scanner treats 0 as the end of text.
char TBaseScanner::CharAt(int pos) const {
  if (pos < 0 || pos >= static_cast<int>(text_.size())) return 0;
  if (static_cast<std::uint32_t>(line_) > lastVisibleLine_) return 0;
  return text_[static_cast<size_t>(pos)];
}

char TBaseScanner::CapCharAt(int pos) const { return Upper(CharAt(pos)); }

// A line is counted at a CR, or at an LF without a CR before it, so CR LF counts once. lineStart_
// is the CR's position: with CR at 10 and LF at 11, the character at 12 gets column 2.
void TBaseScanner::NextCh() {
  prevCh_ = ch_;
  ++pos_;
  ch_ = CapCharAt(pos_);
  if (ch_ == '\r' || (ch_ == '\n' && prevCh_ != '\r')) {
    ++line_;
    lineStart_ = pos_;
  }
}

// pos_ = -1 lets the NextCh below read position 0, and lineStart_ = -2 gives that first character
// column 2, the same as after a CR LF.
void TBaseScanner::Reset(std::string_view text) {
  text_ = text;
  lastVisibleLine_ = 0xFFFFFFFFu;
  line_ = 1;
  lineStart_ = -2;
  pos_ = -1;
  errors_ = 0;
  prevCh_ = ch_ = 0;
  prev_ = la_ = Token{};
  unterminated_ = false;
  NextCh();
}

// pos_ is set one before the source's previous token and lineStart_ to where that token's column
// counts from, so the NextCh below lands on the token's first character with its original line and
// column.
void TBaseScanner::CopyPosition(const TBaseScanner& source) {
  text_ = source.text_;
  lastVisibleLine_ = 0xFFFFFFFFu;
  line_ = source.prev_.line;
  lineStart_ = source.prev_.pos - source.prev_.column;
  pos_ = source.prev_.pos - 1;
  prevCh_ = ch_ = 0;
  prev_ = la_ = Token{};
  unterminated_ = false;
  NextCh();
  // The count starts afresh while the handler is shared, so with a handler set, errors reach the
  // same receiver as the source's.
  errors_ = 0;
  onError_ = source.onError_;
}

void TBaseScanner::SetLineWindow(int first, int last) {
  // The bound is held one above last, and CharAt compares line_ against it.
  lastVisibleLine_ = static_cast<std::uint32_t>(last + 1);
  if (line_ >= first) return;
  const int size = static_cast<int>(text_.size());
  int sp = pos_ + 1;
  int line = line_;
  while (line < first && sp < size) {
    if (text_[static_cast<size_t>(sp++)] == '\n') ++line;
  }
  while (sp < size && IsLineBreak(text_[static_cast<size_t>(sp)])) ++sp;
  ++sp;  // the first character after the breaks has been read from the stream
  line_ = line;
  // pos_ stands one before the first non-break character. If that character is at 40, then pos_ =
  // lineStart_ = 39, and NextCh moves to 40 with column 1.
  pos_ = lineStart_ = sp - 2;
  prevCh_ = ch_ = 0;
  NextCh();
}

// With a handler installed, every message goes to it and errors_ stays unchanged. ErrorCount, and
// with it a parser's Successful, therefore counts only messages that went to no handler.
void TBaseScanner::Report(const void* sender, const std::string& text, SourcePos pos) {
  if (onError_) {
    onError_(sender, text, pos);
  } else {
    ++errors_;
  }
}

// Clamps the length to maxLen and to the end of the text: position 5 and length 10 in a 12-byte
// text give 7 characters. A negative position, a length of zero or less, or a position past the
// end gives an empty string.
std::string TBaseScanner::GetString(int pos, int length, int maxLen) const {
  if (pos < 0 || length <= 0 || pos >= static_cast<int>(text_.size())) return {};
  const size_t n = static_cast<size_t>(std::min({length, maxLen, static_cast<int>(text_.size()) - pos}));
  return std::string(text_.substr(static_cast<size_t>(pos), n));
}

std::string TBaseScanner::GetName(int pos, int length, int maxLen) const {
  std::string s = GetString(pos, length, maxLen);
  std::transform(s.begin(), s.end(), s.begin(), Upper);
  return s;
}

// Called at "(". When the next character is not "*", every position field is restored, so "("
// stays the current character for ScanToken. Comments do not nest, and the first "*)" ends one.
bool TBaseScanner::SkipComment() {
  const char savedPrev = prevCh_, savedCh = ch_;
  const int savedLine = line_, savedStart = lineStart_, savedPos = pos_;
  NextCh();
  if (ch_ != '*') {
    prevCh_ = savedPrev;
    ch_ = savedCh;
    line_ = savedLine;
    lineStart_ = savedStart;
    pos_ = savedPos;
    return false;
  }
  NextCh();
  for (;;) {
    if (ch_ == 0) {
      unterminated_ = true;  // the scanner stands at the end: the next token is EOF
      return true;
    }
    if (ch_ == '*') {
      NextCh();
      if (ch_ == ')') {
        NextCh();
        if (formatter_ && onComment_) {
          // The text runs from the "(" at savedPos up to the character after ")", so both
          // delimiters are included.
          lastComment_ = std::string(text_.substr(static_cast<size_t>(savedPos),
                                                  static_cast<size_t>(pos_ - savedPos)));
          onComment_(lastComment_);
        }
        return true;
      }
      continue;
    }
    NextCh();
  }
}

// In the instruction grammar line breaks are CR tokens and are not skipped, while every other byte
// up to space is. The loop repeats after each comment, because more blanks may follow it.
int TBaseScanner::Get() {
  const bool instrGrammar = grammar_ == Grammar::Instructions;
  for (;;) {
    while (ch_ != 0 && static_cast<unsigned char>(ch_) <= 32 &&
           !(instrGrammar && IsLineBreak(ch_))) {
      NextCh();
    }
    if (ch_ == '(' && SkipComment()) continue;
    break;
  }
  prev_ = la_;
  // The token starts at the current character; ScanToken's adv grows its length by one per
  // character consumed.
  la_ = Token{0, line_, pos_ - lineStart_, pos_, 0};
  la_.kind = ScanToken();
  return la_.kind;
}

// Compares the upper-cased token text with the keywords of the active grammar only. "end_var" thus
// becomes END_VAR in declarations but stays an identifier in instructions.
int TBaseScanner::CheckLiteral(int kind) const {
  const std::string name = GetName(la_.pos, la_.length, 1000);
  if (grammar_ == Grammar::Declarations) {
    for (const auto& k : kDeclKeywords)
      if (name == k.text) return k.kind;
  } else {
    for (const auto& k : kInstrKeywords)
      if (name == k.text) return k.kind;
  }
  return kind;
}

// The automaton: the longest match from the token's first character; a token that stops in a
// state that does not accept is of the kind no symbol and covers the characters consumed.
int TBaseScanner::ScanToken() {
  const bool instrGrammar = grammar_ == Grammar::Instructions;
  const KindMap& k = instrGrammar ? kInstrKinds : kDeclKinds;
  auto adv = [this] {
    NextCh();
    ++la_.length;
  };
  auto digits = [&] {
    while (IsDigit(ch_)) adv();
  };
  // A missing digit after "E" and its optional sign gives no symbol; in "1.5E+x" the no-symbol
  // token covers "1.5E+".
  auto exponent = [&] {  // at "E"
    adv();
    if (ch_ == '+' || ch_ == '-') adv();
    if (!IsDigit(ch_)) return k.noSym;
    digits();
    return k.rnum;
  };
  // Reads unit-digit groups, with "MS" taken as one unit. An "_" must be followed by digits,
  // digits must be followed by another unit, and a time literal ends only right after a unit.
  // "1H30M" is timec, while "1H30" is no symbol.
  auto time = [&] {  // at a unit letter
    for (;;) {
      const char unit = ch_;
      adv();
      if (unit == 'M' && ch_ == 'S') adv();
      if (ch_ == '_') {
        adv();
        if (!IsDigit(ch_)) return k.noSym;
      } else if (!IsDigit(ch_)) {
        return k.timec;
      }
      digits();
      if (!IsUnit(ch_)) return k.noSym;
    }
  };
  // Only the first three digits are kept, which is enough to recognise the bases 2, 8 and 16
  // before "#", as in "16#1F". A signed number never takes a base or a bare exponent.
  auto number = [&](bool signedNumber) {  // at the first digit
    std::string text;
    while (IsDigit(ch_)) {
      if (text.size() < 3) text += ch_;
      adv();
    }
    if (!signedNumber && ch_ == '#' && (text == "2" || text == "8" || text == "16")) {
      adv();
      auto based = [](char c) { return IsHexDigit(c) || c == '_' || c == '+' || c == '-'; };
      if (!based(ch_)) return k.noSym;
      while (based(ch_)) adv();
      return k.hnum;
    }
    if (ch_ == '.') {
      adv();
      if (!IsDigit(ch_)) return k.noSym;
      digits();
      return ch_ == 'E' ? exponent() : k.rnum;
    }
    // "-1E3" therefore ends as num "-1", followed by the identifier "E3", while "-1.5E3" takes the
    // exponent.
    if (!signedNumber && ch_ == 'E') return exponent();
    if (IsUnit(ch_)) return time();
    return k.num;
  };

  const char c = ch_;
  if (c == 0) return 0;  // EOF; the scanner does not move past the end
  if (IsLetter(c)) {
    std::string word;
    while (IsLetter(ch_) || IsDigit(ch_)) {
      // Six characters are enough to compare against the longest type word, "DWORD".
      if (word.size() < 6) word += ch_;
      adv();
    }
    if (ch_ == '#') {
      for (size_t i = 0; i < kTypeWords.size(); ++i) {
        // With "int#" the "#" becomes part of the token, which gives typed0 + 4.
        if (la_.length == static_cast<int>(kTypeWords[i].size()) && word == kTypeWords[i]) {
          adv();
          return k.typed0 + static_cast<int>(i);
        }
      }
    }
    // In instructions, a name directly followed by ":" is a label that includes the colon. A name
    // followed by "." takes the whole dotted tail as one identifier, such as "A.B.C".
    if (instrGrammar && ch_ == ':') {
      adv();
      return instr::label;
    }
    if (instrGrammar && ch_ == '.') {
      while (IsLetter(ch_) || IsDigit(ch_) || ch_ == '.') adv();
      return instr::ident;
    }
    return CheckLiteral(k.ident);
  }
  if (IsDigit(c)) return number(false);
  if (c == '+' || c == '-') {
    adv();
    return IsDigit(ch_) ? number(true) : k.noSym;
  }
  // %MB, %MW and %MD followed by digits give phy0 + 1, 2 or 3. A bit address, %M or %MX, needs
  // byte and bit numbers around ".", so "%MX4.2" gives phy0.
  if (c == '%') {
    adv();
    if (ch_ != 'M') return k.noSym;
    adv();
    if (ch_ == 'B' || ch_ == 'W' || ch_ == 'D') {
      const int kind = k.phy0 + (ch_ == 'B' ? 1 : ch_ == 'W' ? 2 : 3);
      adv();
      if (!IsDigit(ch_)) return k.noSym;
      digits();
      return kind;
    }
    if (ch_ == 'X') adv();
    if (!IsDigit(ch_)) return k.noSym;
    digits();
    if (ch_ != '.') return k.noSym;
    adv();
    if (!IsDigit(ch_)) return k.noSym;
    digits();
    return k.phy0;
  }
  if (c == ')') {
    adv();
    // No keyword is ")", so CheckLiteral returns the identifier kind for it; "=" below fares the
    // same way.
    return CheckLiteral(k.ident);
  }
  if (!instrGrammar) {
    if (c == '=') {
      adv();
      return CheckLiteral(decl::ident);
    }
    if (c == ';' || c == ',') {
      adv();
      return c == ';' ? decl::Semicolon : decl::Comma;
    }
    if (c == ':') {
      adv();
      if (ch_ != '=') return decl::Colon;
      adv();
      return decl::Assign;
    }
  } else {
    if (c == '(') {
      adv();
      return instr::LParen;
    }
    if (IsLineBreak(c)) {
      adv();
      // Only formatter scanners take a second break character into the same CR token. The compiler
      // scanner returns CR and LF as two CR tokens.
      if (formatter_ && IsLineBreak(ch_)) adv();
      return instr::CR;
    }
  }
  // Any other character is consumed alone as a no-symbol token, so every Get before the end moves
  // forward.
  adv();
  return k.noSym;
}

// Indexed by kind number, so the order must follow decl::Kind (instr::Kind below). A kind out of
// range gives an empty name.
std::string DeclKindName(int kind) {
  static const std::array<std::string_view, 39> names = {
      "EOF",     "ident",      "num",         "hnum",        "rnum",        "timec",
      "TBOOL",   "TBYTE",      "TWORD",       "TDWORD",      "TINT",        "TDINT",
      "TREAL",   "TTIME",      "phyMX",       "phyMB",       "phyMW",       "phyMD",
      "\"PROGRAM\"", "\";\"",  "\"VAR\"",     "\"CONSTANT\"", "\"VAR_INPUT\"", "\"VAR_OUTPUT\"",
      "\"END_VAR\"", "\",\"",  "\":\"",       "\":=\"",      "\"BOOL\"",    "\"BYTE\"",
      "\"WORD\"",  "\"DWORD\"", "\"INT\"",    "\"DINT\"",    "\"REAL\"",    "\"TIME\"",
      "\"TRUE\"",  "\"FALSE\"", "(Unbekanntes Symbol)"};
  return kind >= 0 && kind < static_cast<int>(names.size()) ? std::string(names[static_cast<size_t>(kind)])
                                                            : std::string();
}

std::string InstrKindName(int kind) {
  static const std::array<std::string_view, 25> names = {
      "EOF",   "CR",    "ident", "label", "num",   "hnum",   "rnum",  "timec",
      "TBOOL", "TBYTE", "TWORD", "TDWORD", "TINT", "TDINT",  "TREAL", "TTIME",
      "phyMX", "phyMB", "phyMW", "phyMD", "\"END_PROGRAM\"", "\"(\"", "\"TRUE\"", "\"FALSE\"",
      "(Unbekanntes Symbol)"};
  return kind >= 0 && kind < static_cast<int>(names.size()) ? std::string(names[static_cast<size_t>(kind)])
                                                            : std::string();
}

}  // namespace velix::plc
