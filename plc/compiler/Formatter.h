#pragma once
// Source formatter: rewrites a program in the fixed column layout.
//
// Hand-off: in  - program text, Windows-1252 with CR LF (SourceText.h converts editor text).
//           out - the new text in the same encoding, or failure on a syntax error; no messages.
// Stages: the formatter's declaration scanner (TinyAWLS) and TBeautifyParser read the header and
// the variable sections into TAWLDecl line records; at the first identifier of the body a
// TBeautifyAWL continues with the formatter's instruction scanner (AWLCmdsS) and records one
// TAWLSrcLine per statement or empty line; both record lists then write the text.
//
// Beyond the plain layout rules the formatter keeps two promises: formatting a formatted text
// changes nothing, and the formatted program compiles to the same instructions. So a text that
// ends inside a comment is refused (the comment would otherwise vanish), every comment in the
// body stays with the statement above it, a label keeps its instruction on its line, and an
// END_PROGRAM statement is written on one line.
#include <string>
#include <string_view>
#include <vector>

#include "plc/compiler/ParserBase.h"
#include "plc/compiler/Scanner.h"

namespace velix::plc {

// One line record of the declaration part.
struct TAWLDecl {
  std::string names;    // declared names joined by ", ", or the program name of a header
  std::string type;     // base type upper case, or a function-block type as written
  std::string initial;  // typed prefix upper case + literal as written
  std::string comment;  // all attached comments, joined without separator
  int section = 0;      // index into the section keywords; 5 = END_VAR line
  int header = 0;       // 1 = PROGRAM header
};

class TAWLDeclList {
 public:
  std::vector<TAWLDecl> items;
  // The name in the letter case of its declaration ("." suffix upper case); else as written.
  std::string FindDeclaredName(const std::string& name) const;
  std::string GetText() const;
};

// One line record of the instruction part.
struct TAWLSrcLine {
  std::string label;        // as written, with ":"
  std::string instruction;  // upper case, "(" appended for bracket forms
  std::string operand;
  std::string comment;
  int endKeyword = 0;       // 1 = END_PROGRAM
};

class TAWLSrcList {
 public:
  std::vector<TAWLSrcLine> items;
  std::string GetText() const;
};

class TBeautifyAWL : private detail::ScannerHolder<AWLCmdsS>, public TParserBase {
 public:
  explicit TBeautifyAWL(const TAWLDeclList& decls);
  // Reads the statements from the declaration scanner's previous token on.
  void Format(const TBaseScanner& declScanner);
  const TAWLSrcList& Lines() const { return lines_; }
  const TBaseScanner& Scanner() const { return ownScanner; }

 private:
  void SynErr(int number) override;
  void Statements();
  void Statement();
  void Instruction(TAWLSrcLine& line);
  void Operand(TAWLSrcLine& line);
  void LexConst(TAWLSrcLine& line);
  void LineBreaks();
  TAWLSrcLine& NewLine();
  void CommentFound(const std::string& text);

  const TAWLDeclList& decls_;
  TAWLSrcList lines_;
  size_t statement_ = 0;  // record of the statement being read
};

class TBeautifyParser : private detail::ScannerHolder<TinyAWLS>, public TParserBase {
 public:
  TBeautifyParser();
  void Format(std::string_view text);
  const std::string& Text() const { return text_; }
  const TAWLDeclList& Declarations() const { return decls_; }

 private:
  void SynErr(int number) override;
  void Program();
  void Section();
  void VarDecl(size_t index);
  std::string LexConst();
  void Body();
  TAWLDecl& NewDecl();
  void CommentFound(const std::string& text);

  std::string text_;
  TAWLDeclList decls_;
  bool inBody_ = false;
};

// Formats a program text (Windows-1252, CR LF). Empty when the text has a syntax error or ends
// inside a comment.
bool FormatSource(std::string_view text, std::string& result);

}  // namespace velix::plc
