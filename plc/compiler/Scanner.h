#pragma once
// Scanners of the instruction-list language.
//
// Hand-off: in  - program text as Windows-1252 bytes with CR LF line ends (SourceText.h converts
//                 editor text), read by position; the text must outlive the scanner.
//           out - tokens (kind, line from 1, column, position, length) one at a time through Get;
//                 token texts through GetString / GetName; comments (formatter scanners only)
//                 through the comment notification; parser errors counted or forwarded through
//                 the error notification that the parsers call.
//
// Two grammars share one automaton: the declaration grammar (header and variable sections) and
// the instruction grammar (the body, one statement per line). Each has a compiler scanner and a
// formatter scanner; the formatter's report every comment and take a pair of line-break
// characters as one token. Every letter is seen upper case by the automaton and the keyword
// check, so the language is case-insensitive while token texts stay as written.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velix::plc {

// Token kinds of the declaration grammar.
namespace decl {
enum Kind : int {
  EOF_ = 0, ident, num, hnum, rnum, timec,
  TBOOL, TBYTE, TWORD, TDWORD, TINT, TDINT, TREAL, TTIME,
  phyMX, phyMB, phyMW, phyMD,
  PROGRAM, Semicolon, VAR, CONSTANT, VAR_INPUT, VAR_OUTPUT, END_VAR, Comma, Colon, Assign,
  BOOL, BYTE, WORD, DWORD, INT, DINT, REAL, TIME, TRUE_, FALSE_,
  NoSym  // 38
};
}  // namespace decl

// Token kinds of the instruction grammar.
namespace instr {
enum Kind : int {
  EOF_ = 0, CR, ident, label, num, hnum, rnum, timec,
  TBOOL, TBYTE, TWORD, TDWORD, TINT, TDINT, TREAL, TTIME,
  phyMX, phyMB, phyMW, phyMD,
  END_PROGRAM, LParen, TRUE_, FALSE_,
  NoSym  // 24
};
}  // namespace instr

// A position in a program text: source id, line from 1, column as the scanner counts it.
struct SourcePos {
  int sourceId = 0;
  int line = 0;
  int column = 0;
  bool operator==(const SourcePos&) const = default;
};

struct Token {
  int kind = 0;
  int line = 0;
  int column = 0;
  int pos = 0;
  int length = 0;
};

enum class Grammar { Declarations, Instructions };

// Receives every message a parser reports (sender is the reporting parser).
using ErrorHandler = std::function<void(const void* sender, const std::string& text, SourcePos pos)>;

class TBaseScanner {
 public:
  TBaseScanner(Grammar grammar, bool forFormatter);
  virtual ~TBaseScanner() = default;
  TBaseScanner(const TBaseScanner&) = delete;
  TBaseScanner& operator=(const TBaseScanner&) = delete;

  // Binds the scanner to a text and reads its first character (declaration scanners).
  void Reset(std::string_view text);
  // Continues on the source scanner's text at the source's previous token, so that the next Get
  // scans that token again; takes over the source's error notification.
  void CopyPosition(const TBaseScanner& source);
  // Limits the text to the lines first..last (code completion); the first visible character gets
  // column 1 when the scanner had to skip ahead.
  void SetLineWindow(int first, int last);

  // Scans the next token: the previous look-ahead becomes the previous token.
  int Get();

  const Token& Previous() const { return prev_; }
  const Token& LookAhead() const { return la_; }
  // Token text as written (at most maxLen characters) and upper case.
  std::string GetString(int pos, int length, int maxLen = 255) const;
  std::string GetName(int pos, int length, int maxLen = 255) const;
  int Line() const { return line_; }
  int Column() const { return pos_ - lineStart_; }

  // Errors: the parsers report through Report; without an installed handler they are counted.
  void SetOnError(ErrorHandler handler) { onError_ = std::move(handler); }
  const ErrorHandler& OnError() const { return onError_; }
  void Report(const void* sender, const std::string& text, SourcePos pos);
  int ErrorCount() const { return errors_; }

  // Formatter scanners: called with the exact text of each comment passed, "(*" .. "*)".
  void SetOnComment(std::function<void(const std::string&)> handler) { onComment_ = std::move(handler); }
  const std::string& LastComment() const { return lastComment_; }
  // True when the text ended inside a comment (the comment is then reported to nobody).
  bool UnterminatedComment() const { return unterminated_; }

  Grammar grammar() const { return grammar_; }

 private:
  char CharAt(int pos) const;
  char CapCharAt(int pos) const;
  void NextCh();
  bool SkipComment();
  int ScanToken();
  int CheckLiteral(int kind) const;

  Grammar grammar_;
  bool formatter_;
  char prevCh_ = 0;
  char ch_ = 0;
  int line_ = 1;
  int lineStart_ = -2;
  int pos_ = -1;
  std::string_view text_;
  std::uint32_t lastVisibleLine_ = 0xFFFFFFFFu;
  Token prev_;
  Token la_;
  int errors_ = 0;
  ErrorHandler onError_;
  std::function<void(const std::string&)> onComment_;
  std::string lastComment_;
  bool unterminated_ = false;
};

// The four scanners: compiler and formatter, for each grammar.
class VARNiceS : public TBaseScanner {
 public:
  VARNiceS() : TBaseScanner(Grammar::Declarations, false) {}
};
class AWLNiceS : public TBaseScanner {
 public:
  AWLNiceS() : TBaseScanner(Grammar::Instructions, false) {}
};
class TinyAWLS : public TBaseScanner {
 public:
  TinyAWLS() : TBaseScanner(Grammar::Declarations, true) {}
};
class AWLCmdsS : public TBaseScanner {
 public:
  AWLCmdsS() : TBaseScanner(Grammar::Instructions, true) {}
};

// Names of the token kinds as the syntax messages quote them.
std::string DeclKindName(int kind);
std::string InstrKindName(int kind);

}  // namespace velix::plc
