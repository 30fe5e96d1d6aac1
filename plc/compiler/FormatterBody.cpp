// The formatter's reading of the instruction body.
#include "plc/compiler/Formatter.h"

namespace velix::plc {
namespace {

bool StartsOperand(int kind) {
  return kind == instr::ident || (kind >= instr::num && kind <= instr::phyMD) ||
         kind == instr::TRUE_ || kind == instr::FALSE_;
}

}  // namespace

TBeautifyAWL::TBeautifyAWL(const TAWLDeclList& decls) : TParserBase(ownScanner), decls_(decls) {
  ownScanner.SetOnComment([this](const std::string& text) { CommentFound(text); });
}

void TBeautifyAWL::SynErr(int) {
  TakeErrorTurn();
}

TAWLSrcLine& TBeautifyAWL::NewLine() { return lines_.items.emplace_back(); }

// Every comment stays with the statement it follows, also a comment on a line of its own after
// empty lines; so a formatted text, read again, attaches each comment to the same statement.
void TBeautifyAWL::CommentFound(const std::string& text) {
  if (lines_.items.empty()) NewLine();
  lines_.items[statement_].comment += text;
}

void TBeautifyAWL::Format(const TBaseScanner& declScanner) {
  ownScanner.CopyPosition(declScanner);
  InitSets();
  Get();
  Statements();
}

void TBeautifyAWL::Statements() {
  for (;;) {
    if (la_ == instr::ident || la_ == instr::label || la_ == instr::END_PROGRAM) {
      Statement();
      LineBreaks();
    } else if (la_ == instr::EOF_) {
      return;
    } else {
      SynErr(929);
      Get();
    }
  }
}

void TBeautifyAWL::LineBreaks() {
  Expect(instr::CR);
  while (la_ == instr::CR) {
    NewLine();  // one empty line of the text
    Get();
  }
}

// A label alone on its line joins the instruction of the next line; when empty lines lie
// between them, the label keeps its own line and the instruction takes the last empty line.
void TBeautifyAWL::Statement() {
  statement_ = lines_.items.size();
  NewLine();
  if (la_ == instr::label) {
    Get();
    lines_.items[statement_].label =
        scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
    if (la_ == instr::CR) {
      LineBreaks();
      statement_ = lines_.items.size() - 1;
    }
  }
  if (la_ == instr::END_PROGRAM) {
    Get();
    lines_.items[statement_].endKeyword = 1;
  } else if (la_ == instr::ident) {
    Instruction(lines_.items[statement_]);
  } else {
    SynErr(928);
  }
  if (StartsOperand(la_)) Operand(lines_.items[statement_]);
}

void TBeautifyAWL::Instruction(TAWLSrcLine& line) {
  Get();
  line.instruction = scanner_.GetName(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
  if (la_ == instr::LParen) {
    Get();
    line.instruction += "(";
  }
}

void TBeautifyAWL::Operand(TAWLSrcLine& line) {
  auto written = [this] {
    return scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
  };
  if (la_ >= instr::phyMX && la_ <= instr::phyMD) {
    Get();
    line.operand = scanner_.GetName(scanner_.Previous().pos, scanner_.Previous().length);
  } else if (la_ == instr::ident) {
    Get();
    line.operand = decls_.FindDeclaredName(written());
  } else {
    LexConst(line);
  }
}

void TBeautifyAWL::LexConst(TAWLSrcLine& line) {
  if (la_ >= instr::TBOOL && la_ <= instr::TTIME) {
    Get();
    line.operand = scanner_.GetName(scanner_.Previous().pos, scanner_.Previous().length);
  }
  if ((la_ >= instr::num && la_ <= instr::timec) || la_ == instr::TRUE_ || la_ == instr::FALSE_) {
    Get();
    line.operand += scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
  } else {
    SynErr(925);
  }
}

}  // namespace velix::plc
