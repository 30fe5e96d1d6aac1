/*
 * Parses the declaration part of a program: an optional PROGRAM header and VAR, VAR_INPUT and
 * VAR_OUTPUT sections, whose base-type symbols and function-block instances go into the PLC, then
 * hands the body to a TAWLParser on the same text. Syntax errors are reported at the lookahead
 * token, semantic ones at the previous token, each only when the base grants a turn. Success can
 * only fall, since UpdateSuccess ands new results into it.
 */
#include "plc/compiler/DeclParser.h"

#include "plc/compiler/InstrParser.h"
#include "plc/compiler/Messages.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {

// ownScanner's base is listed before TParserBase, so it is constructed before TParserBase receives
// the reference.
TParser::TParser() : TParserBase(ownScanner) {}

// Expect passes a token kind: its message is 800 + kind.
void TParser::SynErr(int number) {
  // Numbers of 100 and more, such as 839 and 841, pass unchanged.
  if (number < 100) number += 800;
  if (!TakeErrorTurn()) return;
  const Token& t = scanner_.LookAhead();
  scanner_.Report(this, ErrorText(number), SourcePos{sourceId_, t.line, t.column});
}

void TParser::SemErr(int number, const std::vector<std::string>& args) {
  if (!TakeErrorTurn()) return;
  scanner_.Report(this, FormatMessage(number, args), PreviousPos());
}

void TParser::SemWarning(int number, const std::vector<std::string>& args) {
  if (!TakeWarningTurn()) return;
  scanner_.Report(this, FormatMessage(number, args), PreviousPos());
}

SourcePos TParser::PreviousPos() const {
  return SourcePos{sourceId_, scanner_.Previous().line, scanner_.Previous().column};
}

std::string TParser::PreviousText() const {
  return scanner_.GetString(scanner_.Previous().pos, scanner_.Previous().length);
}

// Example: previous true and value false make success false and return true; once false, no later
// value restores it.
bool TParser::UpdateSuccess(bool value) {
  const bool previous = Successful();
  success_ = value && previous;
  return previous;
}

void TParser::Parse(int sourceId, std::string_view text, TRelvo_Class& plc, const TSPS_Command_List& commands) {
  ownScanner.Reset(text);
  sourceId_ = sourceId;
  plc_ = &plc;
  commands_ = &commands;
  InitSets();
  Get();
  Program();
}

bool TParser::ParseValueInto(std::string_view text, TSPSVar& value, bool wholeText) {
  ownScanner.Reset(text);
  InitSets();
  Get();
  TLiteralValue literal;
  LexConst(value.Type(), true, literal);
  if (wholeText) Expect(decl::EOF_);
  if (success_) AssignLiteral(value, literal);
  return Successful();
}

void TParser::Program() {
  UnitKind = 1;
  if (la_ == decl::PROGRAM) {
    Get();
    Expect(decl::ident);
    if (scanner_.Previous().kind == decl::ident) ProgramName = PreviousText();
    if (la_ == decl::Semicolon) Get();
  }
  bool closed = true;
  while (la_ == decl::VAR || la_ == decl::VAR_INPUT || la_ == decl::VAR_OUTPUT) closed = Section();
  Body(closed);
}

// Returns whether the section was closed by END_VAR.
bool TParser::Section() {
  const int keyword = la_;
  // Storage kinds: 0 VAR, 1 VAR_INPUT, 2 VAR_OUTPUT; CONSTANT is taken only after VAR.
  const int storage = keyword == decl::VAR ? 0 : keyword == decl::VAR_INPUT ? 1 : 2;
  bool constant = false;
  Get();
  if (keyword == decl::VAR && la_ == decl::CONSTANT) {
    Get();
    constant = true;
  }
  while (la_ == decl::ident) {
    TypeText.clear();
    VarDecl(storage, constant);
  }
  // Read before Expect, which moves past or reports the END_VAR.
  const bool closed = la_ == decl::END_VAR;
  Expect(decl::END_VAR);
  return closed;
}

void TParser::VarDecl(int storage, bool constant) {
  std::vector<Name> names;
  auto known = [&](const std::string& n, bool local) {
    if (plc_->AllSymbols().IndexOf(n) >= 0) return true;
    if (!local) return false;
    for (const Name& other : names)
      if (SameText(other.text, n)) return true;
    return false;
  };
  Get();
  names.push_back({PreviousText(), PreviousPos()});
  // The first name is checked against the symbols only, later ones also against earlier names of
  // this declaration; duplicates still stay in the list.
  if (known(names.back().text, false)) SemErr(1016, {names.back().text});
  while (la_ == decl::Comma) {
    Get();
    Expect(decl::ident);
    if (scanner_.Previous().kind != decl::ident) continue;
    const std::string n = PreviousText();
    const bool duplicate = known(n, true);
    names.push_back({n, PreviousPos()});
    if (duplicate) SemErr(1016, {n});
  }
  Expect(decl::Colon);
  TypeColumn = scanner_.LookAhead().column;
  if (la_ >= decl::BOOL && la_ <= decl::TIME) {
    // The tokens BOOL to TIME are contiguous and map to type codes 1 to 8, BOOL giving 1.
    const int type = la_ - decl::BOOL + 1;
    Get();
    DeclareBaseType(names, type, storage, constant);
  } else if (la_ == decl::ident) {
    Get();
    TypeText = PreviousText();
    DeclareInstances(names, storage, constant);
    // A base type's semicolon is expected in DeclareBaseType, after its optional initial value.
    Expect(decl::Semicolon);
  } else {
    SynErr(841);
  }
}

void TParser::DeclareBaseType(const std::vector<Name>& names, int type, int storage, bool constant) {
  TLiteralValue value;
  bool initialised = false;
  // One initial value is read and given to every name; without one each gets a default
  // TLiteralValue.
  if (la_ == decl::Assign) {
    Get();
    initialised = true;
    LexConst(type, true, value);
    if (storage == 1) SemWarning(1018);
  }
  Expect(decl::Semicolon);
  if (constant && !initialised) SemWarning(1027, {names.back().text});
  for (const Name& n : names) {
    plc_->AllSymbols().AddSymbol(n.text, static_cast<uint8_t>(type), constant);
    const TSPSNamedVarPtr symbol = plc_->AllSymbols().GetNamedVar(plc_->AllSymbols().IndexOf(n.text));
    symbol->SetSourceRef(MakeSourceRef(n.pos.sourceId, n.pos.line, n.pos.column));
    if (storage == 1) symbol->SetInput();
    if (storage == 2) symbol->SetOutput();
    AssignLiteral(symbol->Value(), value);  // ERangeError leaves the parse (reported by the caller)
  }
}

void TParser::DeclareInstances(const std::vector<Name>& names, int storage, bool constant) {
  for (const Name& n : names) {
    TFunction* instance = plc_->CreateFunctionBlock(n.text, UpperCase(TypeText));
    // Either error stops the remaining names; with CONSTANT the first instance has already been
    // created.
    if (instance == nullptr) {
      SemErr(1013, {TypeText});
      return;
    }
    if (constant) {
      SemErr(1024, {TypeText});
      return;
    }
    instance->SetSourceRef(MakeSourceRef(n.pos.sourceId, n.pos.line, n.pos.column));
    instance->RegisterParameters(plc_->AllSymbols());
    if (storage != 0) SemErr(1022, {n.text});
  }
}

bool TParser::LexConst(int expected, bool typeRequired, TLiteralValue& value) {
  int kind = expected;
  if (la_ >= decl::TBOOL && la_ <= decl::TTIME) {
    kind = la_ - decl::TBOOL + 1;
    Get();
  }
  int error = 0;
  if (la_ == decl::num || la_ == decl::hnum) {
    Get();
    // An untyped integer counts as INT; a TIME kind reports 1001 and the conversion still runs.
    if (kind == 0) kind = spsInt;
    if (kind == spsTime) SemErr(1001);
    error = ConvertIntegerLiteral(PreviousText(), kind, value);
  } else if (la_ == decl::rnum) {
    Get();
    error = ConvertRealLiteral(PreviousText(), value);
    kind = spsReal;
  } else if (la_ == decl::timec) {
    Get();
    error = ConvertTimeLiteral(PreviousText(), value);
    kind = spsTime;
  } else if (la_ == decl::TRUE_ || la_ == decl::FALSE_) {
    value.intValue = la_ == decl::TRUE_ ? 1 : 0;
    Get();
    kind = spsBool;
  } else {
    SynErr(839);
    return false;
  }
  if (error != 0) {
    SemErr(error);
    return false;
  }
  // Example: expected BOOL with 1.5 reports 1015 and is then range-tested as BOOL; without
  // typeRequired the literal's own kind is tested.
  if (typeRequired && kind != expected) SemErr(1015);
  if (!typeRequired) expected = kind;
  if (const int range = RangeTest(expected, value); range != 0) {
    SemErr(range);
    return false;
  }
  return true;
}

void TParser::Body(bool wanted) {
  const bool present = la_ == decl::ident;
  Expect(decl::ident);  // an empty body: 801
  // Without its first identifier there is no body to hand over; the instruction parser would
  // only repeat the error on whatever token stands there.
  if (!wanted || !present) return;
  TAWLParser body;
  body.CopyPositionFrom(ownScanner);
  if (CompletionLine != 0) body.SetLineWindow(CompletionLine - CompletionRange, CompletionLine + CompletionRange);
  // Merges the body's success, takes back its scanner position and refills the lookahead; on an
  // exception this leaves the position that the compile reports.
  auto finish = [&] {
    UpdateSuccess(Successful() && body.Successful());
    ownScanner.CopyPosition(body.Scanner());
    Get();
  };
  try {
    body.Parse(sourceId_, UnitKind, *plc_, *commands_);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace velix::plc
