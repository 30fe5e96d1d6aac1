#include "foundation/FormulaCompiler.h"

#include "foundation/FormulaErrors.h"
#include "foundation/FormulaFunctions.h"
#include "platform/rtl/RealText.h"

#include <cstring>
#include <limits>

namespace velix {

namespace {

using namespace formula_error;
namespace tok = formula_token;

static_assert(std::numeric_limits<long double>::digits == 64,
              "formula constants are stored as 80-bit extended reals");

// The working text (translated part plus the rest of the formula) must stay below this.
constexpr std::size_t kWorkingLimit = 256;
constexpr std::size_t kMaxFormula = 255;

enum class TClass { Number, Variable, Function, Operator, Open, Close, UnaryMinus };

// Which element may follow which.
bool Allowed(TClass prev, TClass next) {
  switch (prev) {
    case TClass::Number:
    case TClass::Variable: return next == TClass::Operator || next == TClass::Close;
    case TClass::Function: return next == TClass::Open;
    case TClass::Operator:
    case TClass::UnaryMinus:
      return next == TClass::Number || next == TClass::Variable || next == TClass::Function ||
             next == TClass::Open;
    case TClass::Open: return next != TClass::Operator && next != TClass::Close;
    case TClass::Close: return next == TClass::Close || next == TClass::Operator;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsUpper(std::string_view upperWord, const std::string& name) {
  if (name.size() != upperWord.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Upper(name[i]) != upperWord[i]) return false;
  return true;
}

void AppendLittleEndian(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The constant token of a literal: the smallest of int8, uint8 and int32 (not quite: the
// largest int32 value goes to extended) for integers, extended for everything else.
std::string ConstantToken(long double v, bool integerLiteral) {
  std::string t;
  if (integerLiteral && v >= -128 && v <= 127) {
    t += static_cast<char>(tok::Int8);
    t += static_cast<char>(static_cast<int8_t>(v));
  } else if (integerLiteral && v >= 0 && v <= 255) {
    t += static_cast<char>(tok::UInt8);
    t += static_cast<char>(static_cast<uint8_t>(v));
  } else if (integerLiteral && v >= -2147483648.0L && v <= 2147483646.0L) {
    t += static_cast<char>(tok::Int32);
    AppendLittleEndian(t, static_cast<uint32_t>(static_cast<int32_t>(v)), 4);
  } else {
    t += static_cast<char>(tok::Extended);
    char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    t.append(bytes, tok::ExtendedBytes);
  }
  return t;
}

class TTranslator {
 public:
  TTranslator(std::string text, std::span<const std::string> names, uint8_t nameLen,
              const TFormulaDialect& dialect)
      : Src(std::move(text)), Names(names), NameLen(nameLen), Dialect(dialect),
        Functions(dialect.Registry != nullptr ? *dialect.Registry : FoundationFormulaRegistry()) {}

  int32_t Run();
  const std::string& Tokens() const { return Out; }

 private:
  int32_t Start();
  int32_t ReadElement(TClass& cls, char& single);
  int32_t ReadNumber();
  int32_t ReadWord(TClass& cls);
  int32_t ReadVariable(std::size_t start);
  std::size_t LengthWith(std::size_t tokenBytes) const {
    return Out.size() + tokenBytes + (Src.size() - Pos);
  }

  std::string Src;
  std::span<const std::string> Names;
  uint8_t NameLen;
  const TFormulaDialect& Dialect;
  const TFormulaRegistry& Functions;
  std::string Out;
  std::size_t Pos = 0;
  int Depth = 0;
  TClass Prev = TClass::Operator;
};

int32_t TTranslator::Start() {
  if (Src.empty()) return Syntax;
  const char first = Src[0];
  if (first == '*' || first == '/' || first == '^' || first == ')') return Syntax;
  if (first == '+') {
    Src.erase(0, 1);
    if (Src.empty()) return Syntax;
    if (!Dialect.LeadingPlusKeepsSign) return Ok;  // a following minus is then an operator
  }
  if (Src[0] == '-') {
    Out += static_cast<char>(tok::UnaryMinus);
    Pos = 1;
    Prev = TClass::UnaryMinus;
  }
  return Ok;
}

int32_t TTranslator::Run() {
  if (int32_t e = Start()) return e;
  while (Pos < Src.size()) {
    if (Src[Pos] == '+' && (Prev == TClass::Open || Prev == TClass::Function)) {
      ++Pos;  // a plus right after "(" or a function name says nothing
      continue;
    }
    TClass cls;
    char single = 0;
    if (int32_t e = ReadElement(cls, single)) return e;
    if (!Allowed(Prev, cls)) return Syntax;
    // A function's own opening bracket is implied by the function token.
    if (single != 0 && !(Prev == TClass::Function && cls == TClass::Open)) Out += single;
    Prev = cls;
  }
  if (Depth != 0) return Brackets;
  if (Prev != TClass::Number && Prev != TClass::Variable && Prev != TClass::Close) return Syntax;
  return Ok;
}

// Reads the element at Pos. Numbers and words write their tokens; a one-character element
// leaves its token byte in `single` for the caller to write once the element is accepted.
int32_t TTranslator::ReadElement(TClass& cls, char& single) {
  const char c = Src[Pos];
  switch (c) {
    case '(':
      ++Depth;
      cls = TClass::Open;
      break;
    case ')':
      if (--Depth < 0) return Brackets;
      cls = TClass::Close;
      break;
    case '*':
    case '/':
    case '^':
    case '+': cls = TClass::Operator; break;
    case '-':
      cls = Prev == TClass::Open || Prev == TClass::Function ? TClass::UnaryMinus : TClass::Operator;
      break;
    default:
      if (IsDigit(c) || c == '.') {
        cls = TClass::Number;
        return ReadNumber();
      }
      if (IsLetter(c)) return ReadWord(cls);
      return BadCharacter;
  }
  single = cls == TClass::UnaryMinus ? static_cast<char>(tok::UnaryMinus) : c;
  ++Pos;
  return Ok;
}

int32_t TTranslator::ReadNumber() {
  const std::size_t start = Pos;
  bool integer = true;
  while (Pos < Src.size() && (IsDigit(Src[Pos]) || Src[Pos] == '.')) {
    if (Src[Pos] == '.') integer = false;
    ++Pos;
  }
  if (Pos < Src.size() && Src[Pos] == 'E') {
    integer = false;
    ++Pos;
    if (Pos < Src.size() && (Src[Pos] == '+' || Src[Pos] == '-')) ++Pos;
    while (Pos < Src.size() && IsDigit(Src[Pos])) ++Pos;
  }
  // A unary minus right in front of a number becomes the number's sign.
  const bool negative = Prev == TClass::UnaryMinus;
  if (negative) Out.pop_back();
  std::string literal(negative ? 1 : 0, '-');
  literal.append(Src, start, Pos - start);
  // The simulator reads only the first 40 characters of a literal (a longer one loses its tail).
  if (Dialect.MaxLiteralChars != 0 && literal.size() > Dialect.MaxLiteralChars) literal.resize(Dialect.MaxLiteralChars);
  // A literal of the number syntax below the 80-bit range reads as its nearest value (a
  // denormal or 0); only one beyond the range is malformed.
  long double value = 0;
  if (!rtl::ParseReal(literal, value)) return BadNumber;
  const std::string token = ConstantToken(value, integer);
  if (LengthWith(token.size()) >= kWorkingLimit) return TooLong;
  Out += token;
  return Ok;
}

int32_t TTranslator::ReadWord(TClass& cls) {
  const std::size_t start = Pos;
  while (Pos < Src.size() && IsLetter(Src[Pos])) ++Pos;
  const std::string_view word(Src.data() + start, Pos - start);
  std::string token;
  cls = TClass::Function;
  if (word == "PI") {
    token = static_cast<char>(tok::Pi);
    cls = TClass::Variable;
  } else if (const auto code = BuiltinFunctionCode(word)) {
    token = *code;
  } else if (const auto index = Functions.Find(word)) {
    token = static_cast<char>(tok::Registered);
    AppendLittleEndian(token, *index, 4);
  } else {
    cls = TClass::Variable;
    return ReadVariable(start);
  }
  if (LengthWith(token.size()) >= kWorkingLimit) return TooLong;
  Out += token;
  return Ok;
}

// A variable: its letters (at most NameLen of them) and the letters and digits that follow.
int32_t TTranslator::ReadVariable(std::size_t start) {
  if (Pos - start > NameLen) return UnknownName;
  while (Pos < Src.size() && (IsLetter(Src[Pos]) || IsDigit(Src[Pos]))) ++Pos;
  const std::string_view name(Src.data() + start, Pos - start);
  const std::size_t count = std::min(Names.size(), Dialect.MaxNames);
  std::size_t index = 0;
  while (index < count && !EqualsUpper(name, Names[index])) ++index;
  if (index == count) return UnknownName;
  if (LengthWith(0) > kWorkingLimit - 3) return UnknownName;  // no room for "#" and the index
  const std::size_t tokenBytes = 1u + Dialect.VariableIndexBytes;
  if (LengthWith(tokenBytes) >= kWorkingLimit) return TooLong;
  Out += static_cast<char>(tok::Variable);
  AppendLittleEndian(Out, static_cast<uint32_t>(index + 1), Dialect.VariableIndexBytes);
  return Ok;
}

std::string Prepare(std::string_view formula) {
  std::string text;
  text.reserve(formula.size());
  for (char c : formula)
    if (c != ' ') text += Upper(c);
  return text;
}

}  // namespace

int32_t TranslateFormula(std::string_view formula, TFormulaCode& code,
                         std::span<const std::string> names, uint8_t nameLen) {
  return TranslateFormula(formula, code, names, nameLen, FoundationFormulaDialect());
}

int32_t TranslateFormula(std::string_view formula, TFormulaCode& code,
                         std::span<const std::string> names, uint8_t nameLen,
                         const TFormulaDialect& dialect) {
  int32_t error = TooLong;
  if (formula.size() <= kMaxFormula) {
    TTranslator translator(Prepare(formula), names, nameLen, dialect);
    error = translator.Run();
    if (error == Ok)
      return code.SetTokens(translator.Tokens(), dialect) ? Ok : code.CompileError();
  }
  code.SetFailed(error);
  return error;
}

bool CompileFormula(std::string_view formula, TFormulaCode& code,
                    std::span<const std::string> names, uint8_t nameLen) {
  const int32_t error = TranslateFormula(formula, code, names, nameLen);
  SetFormulaErrorState(error);
  if (error != Ok) ShowFormulaError();
  return error == Ok;
}

}  // namespace velix
