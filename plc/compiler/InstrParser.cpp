/*
 * Parses the instruction body line by line and compiles each correct statement into the PLC's
 * program code. Statement resets the per-statement state, reads an optional label, an instruction
 * looked up in the command table and an operand, checks the operand kind, and passes a valid
 * statement to CreateInstruction, which builds the command by access kind. depth_ counts open
 * brackets and literalOffset_ advances through the literal area across the whole parse; Parse
 * resets both.
 */
#include "plc/compiler/InstrParser.h"

#include <algorithm>

#include "plc/compiler/Messages.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {
namespace {

bool StartsLiteral(int k) {
  return (k >= instr::num && k <= instr::TTIME) || k == instr::TRUE_ || k == instr::FALSE_;
}
bool StartsOperand(int k) {
  return k == instr::ident || StartsLiteral(k) || (k >= instr::phyMX && k <= instr::phyMD);
}
bool StartsStatement(int k) { return k == instr::ident || k == instr::label || k == instr::END_PROGRAM; }

// at() throws beyond the method table; Statements catches and reports it.
const TAluMethod* MethodOf(const TSPS_Command& entry) {
  return &TSPS_ALU::Methods().at(static_cast<size_t>(entry.Operation()));
}

}  // namespace

TAWLParser::TAWLParser() : TParserBase(ownScanner) {}

// Expect passes a token kind: its message is 900 + kind.
void TAWLParser::SynErr(int number) {
  if (number < 100) number += 900;
  if (!TakeErrorTurn()) return;
  const Token& t = scanner_.LookAhead();
  scanner_.Report(this, ErrorText(number), SourcePos{sourceId_, t.line, t.column});
}

void TAWLParser::SemErr(int number, const std::vector<std::string>& args) {
  if (!TakeErrorTurn()) return;
  scanner_.Report(this, FormatMessage(number, args), PreviousPos());
}

void TAWLParser::ReportException(const std::string& message) {
  scanner_.Report(this, message, PreviousPos());
  success_ = false;
}

SourcePos TAWLParser::PreviousPos() const {
  return SourcePos{sourceId_, scanner_.Previous().line, scanner_.Previous().column};
}

std::string TAWLParser::PreviousText() const {
  return scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length);
}

// The PLC and the command table are kept by pointer, so they must outlive the parse.
void TAWLParser::Parse(int sourceId, int, TRelvo_Class& plc, const TSPS_Command_List& commands) {
  sourceId_ = sourceId;
  plc_ = &plc;
  commands_ = &commands;
  depth_ = 0;
  literalOffset_ = 0;
  ResetStatement();
  InitSets();
  Get();
  Statements();
}

// Runs before every statement so no operand state carries over; -1 marks no symbol or instance.
void TAWLParser::ResetStatement() {
  CurrentEntry = nullptr;
  operandKind_ = 0;
  literal_ = TLiteralValue{};
  bitNumber_ = byteAddress_ = storage_ = 0;
  labelText_.clear();
  InstructionText.clear();
  OperandText.clear();
  symbolIndex_ = instanceIndex_ = -1;
}

// Tokens that cannot start a statement are skipped with 929 each; an exception ends the loop and
// is reported once; brackets still open give 1010 with their count.
void TAWLParser::Statements() {
  try {
    while (StartsStatement(la_)) {
      Statement();
      LineBreaks();
      while (la_ != instr::EOF_ && !StartsStatement(la_)) {
        SynErr(929);
        Get();
      }
    }
    if (depth_ > 0) SemErr(1010, {std::to_string(depth_)});
  } catch (const std::exception& e) {
    ReportException(e.what());
  }
}

void TAWLParser::LineBreaks() {
  Expect(instr::CR);
  while (la_ == instr::CR) Get();
}

void TAWLParser::Statement() {
  ResetStatement();
  bool valid = true;
  // The label is kept without ':' and cut to 255 characters; a duplicate (1021) or a label inside
  // brackets (1025) invalidates the statement, which is still read. A label alone on its line
  // takes the next line's instruction.
  if (la_ == instr::label) {
    Get();
    labelText_ = scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length, 1 << 20);
    labelText_.pop_back();  // the ":"
    labelText_.resize(std::min<size_t>(labelText_.size(), 255));
    if (plc_->ProgramCode().HasLabel(labelText_)) {
      SemErr(1021, {labelText_});
      valid = false;
    }
    if (depth_ > 0) {
      SemErr(1025, {labelText_});
      valid = false;
    }
    if (la_ == instr::CR) LineBreaks();
  }
  bool isEnd = false, operandMissing = false;
  if (la_ == instr::END_PROGRAM) {
    Get();
    isEnd = true;
  } else if (la_ == instr::ident) {
    Instruction();
    operandMissing = true;
  } else {
    SynErr(928);
  }
  // A kind the entry refuses gives 1003 with the accepted kinds, or 1019 when the entry names
  // none.
  if (StartsOperand(la_)) {
    OperandColumn = scanner_.LookAhead().column;
    Operand();
    if (CurrentEntry != nullptr && !CurrentEntry->AcceptsKind(operandKind_)) {
      const std::string accepted = CurrentEntry->OperandTypesText();
      if (!accepted.empty()) SemErr(1003, {InstructionText, OperandKindName(operandKind_), accepted});
      else SemErr(1019, {InstructionText});
      valid = false;
    }
    operandMissing = false;
  }
  if (isEnd) return;
  if (CurrentEntry == nullptr) return;  // 1002 or 928 reported
  if (CurrentEntry->GetOperandTypes() != 0x0001 && operandMissing) {
    // Only when the instruction was the last token read is the same line's unreadable token
    // consumed before 1008.
    if (PreviousText() == InstructionText &&
        !Trim(scanner_.GetString(scanner_.LookAhead().pos, scanner_.LookAhead().length)).empty())
      Get();  // the unreadable operand on the same line
    SemErr(1008);
    valid = false;
  }
  if (!valid) return;
  // hasOperand is false when no operand was read or its kind stayed 0, as after an unknown symbol
  // (1013); a jump then has no target and a General command no value.
  if (auto command = CreateInstruction(!operandMissing && operandKind_ != 0))
    plc_->ProgramCode().AddCommand(labelText_, std::move(command));
}

// Positioned at the statement's last token. A Write entry must pass CheckWrite, then like Read
// needs an operand value or yields no command; a jump keeps its target as upper-case text.
std::unique_ptr<TSPS_AWLCmd> TAWLParser::CreateInstruction(bool hasOperand) {
  const TAluMethod* method = MethodOf(*CurrentEntry);
  TSourceRefPtr position = MakeSourceRef(sourceId_, scanner_.Previous().line, scanner_.Previous().column);
  auto valueOrNone = [&]() -> TSPSVarPtr {
    try {
      return CreateOperandVar(operandKind_);
    } catch (const std::exception&) {
      return nullptr;  // reported while the literal was read
    }
  };
  switch (CurrentEntry->AccessKind()) {
    case Access::None:
      return std::make_unique<TSPS_AWLCmd_0>(method, position);
    case Access::Write:
      if (!CheckWrite()) return nullptr;
      [[fallthrough]];
    case Access::Read: {
      TSPSVarPtr value = valueOrNone();
      if (!value) return nullptr;
      return std::make_unique<TSPS_AWLCmd_1>(method, position, std::move(value));
    }
    case Access::Jump:
      return std::make_unique<TSPS_AWLCmd_J>(method, position, hasOperand ? UpperCase(OperandText) : std::string());
    case Access::General: {
      auto command = std::make_unique<TSPS_AWLCmd_G>(method, position, hasOperand ? valueOrNone() : nullptr);
      if (operandKind_ == spsFunctionBlock) command->SetInstanceIndex(instanceIndex_);
      return command;
    }
  }
  return nullptr;
}

bool TAWLParser::CheckWrite() {
  if (storage_ == 4) {
    SemErr(1017);
    return false;
  }
  if (symbolIndex_ >= 0) {
    const TSPSNamedVarPtr& symbol = plc_->AllSymbols().GetNamedVar(symbolIndex_);
    if (symbol->IsConstant()) {
      SemErr(1023, {OperandText});
      return false;
    }
    if (symbol->IsInput()) {
      SemErr(1028, {OperandText});
      return false;
    }
  }
  return true;
}

// depth_ rises for a bracket form even when the lookup fails; ')' lowers it, and going below zero
// gives 1009 and resets it. A jump inside brackets gets 1026 but stays valid.
void TAWLParser::Instruction() {
  Expect(instr::ident);
  InstructionText = PreviousText();
  if (la_ == instr::LParen) {
    Get();
    ++depth_;
    InstructionText += "(";
  }
  CurrentEntry = commands_->Find(InstructionText);
  if (CurrentEntry == nullptr) {
    SemErr(1002, {InstructionText});
    return;
  }
  InstructionColumn = scanner_.Previous().column;
  // The operand column carries over unless the instruction stands right of it: instruction column
  // 12 with operand column 5 moves it to 20.
  if (InstructionColumn > OperandColumn) OperandColumn = InstructionColumn + 8;
  if (InstructionText == ")") --depth_;
  if (depth_ < 0) {
    SemErr(1009, {InstructionText});
    depth_ = 0;
  } else if (depth_ > 0 && CurrentEntry->AccessKind() == Access::Jump) {
    SemErr(1026, {InstructionText});
  }
}

void TAWLParser::Operand() {
  if (la_ >= instr::phyMX && la_ <= instr::phyMD) {
    DirectAddr();
  } else if (StartsLiteral(la_)) {
    LexConst();
  } else if (la_ == instr::ident) {
    Get();
    OperandText = PreviousText();
    // Tried as a function-block instance first, so an instance name wins over a label or symbol of
    // the same spelling.
    instanceIndex_ = plc_->FunctionBlocks().IndexOfName(OperandText);
    if (instanceIndex_ >= 0) {
      operandKind_ = spsFunctionBlock;
    } else if (CurrentEntry != nullptr && CurrentEntry->AccessKind() == Access::Jump) {
      operandKind_ = spsLabel;  // looked up when the jumps are resolved
    } else {
      symbolIndex_ = plc_->AllSymbols().IndexOf(OperandText);
      if (symbolIndex_ < 0) SemErr(1013, {OperandText});
      else operandKind_ = plc_->AllSymbols().GetNamedVar(symbolIndex_)->Value().Type();
    }
  } else {
    SynErr(927);
  }
}

// Each character counts alone: I, Q, M set area 1 to 3, X, B, W, D the kind, digits before '.' the
// byte, after it the bit; MW12 gives a marker word at byte 12.
void TAWLParser::DirectAddr() {
  Get();
  OperandText = UpperCase(PreviousText());
  byteAddress_ = bitNumber_ = storage_ = 0;
  operandKind_ = spsBool;
  bool afterDot = false;
  for (char c : OperandText) {
    if (c == 'I') storage_ = 1;
    else if (c == 'Q') storage_ = 2;
    else if (c == 'M') storage_ = 3;
    else if (c == 'X') operandKind_ = spsBool;
    else if (c == 'B') operandKind_ = spsByte;
    else if (c == 'W') operandKind_ = spsWord;
    else if (c == 'D') operandKind_ = spsDWord;
    else if (c == '.') afterDot = true;
    else if (c >= '0' && c <= '9') {
      // Saturating: a longer number is outside every area anyway.
      int& target = afterDot ? bitNumber_ : byteAddress_;
      target = target > 100000000 ? target : target * 10 + (c - '0');
    }
  }
  if (bitNumber_ > 7) SemErr(1000);
}

void TAWLParser::LexConst() {
  int kind = 0;
  if (la_ >= instr::TBOOL && la_ <= instr::TTIME) {
    // The kind is the prefix's distance from TBOOL plus one; real, time and boolean literals set
    // their own kind over it, and a plain integer becomes INT.
    kind = la_ - instr::TBOOL + 1;
    Get();
  }
  int error = 0;
  if (la_ == instr::num || la_ == instr::hnum) {
    Get();
    if (kind == 0) kind = spsInt;
    if (kind == spsTime) SemErr(1001);
    error = ConvertIntegerLiteral(PreviousText(), kind, literal_);
  } else if (la_ == instr::rnum) {
    Get();
    error = ConvertRealLiteral(PreviousText(), literal_);
    kind = spsReal;
  } else if (la_ == instr::timec) {
    Get();
    error = ConvertTimeLiteral(PreviousText(), literal_);
    kind = spsTime;
  } else if (la_ == instr::TRUE_ || la_ == instr::FALSE_) {
    literal_.intValue = la_ == instr::TRUE_ ? 1 : 0;
    Get();
    kind = spsBool;
  } else {
    SynErr(925);
    return;
  }
  OperandText = PreviousText();
  operandKind_ = kind;
  // After a conversion error storage_ stays 0, so no value is made; after a range error
  // AssignLiteral throws in CreateOperandVar and valueOrNone drops the command.
  if (error != 0) {
    SemErr(error);
    return;
  }
  storage_ = 4;
  if (const int range = RangeTest(kind, literal_); range != 0) SemErr(range);
}

// A symbol gives its own value; else storage_ 1 to 4 selects memory area 0 to 3. A literal takes
// the next bytes of the literal area and moves literalOffset_ past them, so each literal gets
// bytes of its own; a direct address becomes an alias under its upper-case text.
TSPSVarPtr TAWLParser::CreateOperandVar(int kind) {
  if (symbolIndex_ >= 0) return plc_->AllSymbols().GetNamedVar(symbolIndex_)->ValuePtr();
  if (storage_ == 0) return nullptr;
  TSPS_Memory_Class& area = plc_->Memories().GetArea(storage_ - 1);
  const bool literal = storage_ == 4;
  if (!literal && bitNumber_ > 7) return nullptr;  // refused with 1000
  TSPSVarPtr view = area.CreateVar(static_cast<uint8_t>(kind), literal ? literalOffset_ : byteAddress_,
                                   static_cast<uint8_t>(literal ? 0 : bitNumber_));
  if (!view) {
    SemErr(literal ? 1030 : 1031, {OperandText});
    return nullptr;
  }
  if (literal) {
    AssignLiteral(*view, literal_);
    literalOffset_ += view->SizeInBytes();
  } else {
    plc_->AllSymbols().AddAlias(OperandText, view);
  }
  return view;
}

}  // namespace velix::plc
