// The formatter's reading of the header and the variable sections.
#include "plc/compiler/Formatter.h"

namespace velix::plc {

TBeautifyParser::TBeautifyParser() : TParserBase(ownScanner) {
  ownScanner.SetOnComment([this](const std::string& text) { CommentFound(text); });
}

void TBeautifyParser::SynErr(int) {
  TakeErrorTurn();
}

TAWLDecl& TBeautifyParser::NewDecl() { return decls_.items.emplace_back(); }

// A comment goes to the last record; a comment record is opened when there is none yet or the
// last one is a section line whose keyword is already set. Comments the declaration scanner
// passes once the body has begun belong to the body, which reads them again.
void TBeautifyParser::CommentFound(const std::string& text) {
  if (inBody_) return;
  if (decls_.items.empty() || decls_.items.back().section != 0) NewDecl();
  decls_.items.back().comment += text;
}

void TBeautifyParser::Format(std::string_view text) {
  ownScanner.Reset(text);
  InitSets();
  Get();
  Program();
}

void TBeautifyParser::Program() {
  if (la_ == decl::PROGRAM) {
    Get();
    if (la_ == decl::ident) {
      // The header record is made once the token after the name is read: comments up to
      // there (also one before the header's ";") go to the comment line before the header.
      Get();
      const std::string name = scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
      TAWLDecl& header = NewDecl();
      header.header = 1;
      header.names = name;
    } else {
      SynErr(decl::ident);
    }
    if (la_ == decl::Semicolon) Get();
  }
  while (la_ == decl::VAR || la_ == decl::VAR_INPUT || la_ == decl::VAR_OUTPUT) Section();
  Body();
}

void TBeautifyParser::Section() {
  const size_t section = decls_.items.size();
  NewDecl();
  const int keyword = la_;
  Get();
  int index = keyword == decl::VAR ? 1 : keyword == decl::VAR_INPUT ? 3 : 4;
  if (keyword == decl::VAR && la_ == decl::CONSTANT) {
    Get();
    index = 2;
  }
  // The keyword is set once the whole section word is read: until then a comment after VAR,
  // VAR CONSTANT, VAR_INPUT or VAR_OUTPUT goes to the section line.
  decls_.items[section].section = index;
  NewDecl();
  while (la_ == decl::ident) {
    VarDecl(decls_.items.size() - 1);
    NewDecl();
  }
  decls_.items.back().section = 5;
  Expect(decl::END_VAR);
}

void TBeautifyParser::VarDecl(size_t index) {
  // Comments passed meanwhile append to this record, the last one, and add none.
  TAWLDecl& record = decls_.items[index];
  auto text = [this] { return scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20); };
  Get();
  record.names = text();
  while (la_ == decl::Comma) {
    Get();
    Expect(decl::ident);
    if (scanner_.Previous().kind == decl::ident) record.names += ", " + text();
  }
  Expect(decl::Colon);
  if (la_ >= decl::BOOL && la_ <= decl::TIME) {
    Get();
    record.type = scanner_.GetName(scanner_.Previous().pos, scanner_.Previous().length);
    if (la_ == decl::Assign) {
      Get();
      record.initial = LexConst();
    }
    Expect(decl::Semicolon);
  } else if (la_ == decl::ident) {
    Get();
    record.type = text();
    Expect(decl::Semicolon);
  } else {
    SynErr(841);
  }
}

std::string TBeautifyParser::LexConst() {
  std::string value;
  if (la_ >= decl::TBOOL && la_ <= decl::TTIME) {
    Get();
    value = scanner_.GetName(scanner_.Previous().pos, scanner_.Previous().length);
  }
  if ((la_ >= decl::num && la_ <= decl::timec) || la_ == decl::TRUE_ || la_ == decl::FALSE_) {
    Get();
    value += scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
  } else {
    SynErr(839);
  }
  return value;
}

void TBeautifyParser::Body() {
  inBody_ = true;
  if (la_ != decl::ident) {  // an empty body, or anything but an instruction where it begins
    SynErr(decl::ident);
    return;
  }
  Get();
  TBeautifyAWL body(decls_);
  body.Format(ownScanner);
  text_ = decls_.GetText() + body.Lines().GetText();
  success_ = Successful() && body.Successful() && !body.Scanner().UnterminatedComment();
  ownScanner.CopyPosition(body.Scanner());
  Get();
}

bool FormatSource(std::string_view text, std::string& result) {
  TBeautifyParser parser;
  parser.Format(text);
  if (!parser.Successful()) return false;
  result = parser.Text();
  return true;
}

}  // namespace velix::plc
