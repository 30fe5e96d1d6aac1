#include "foundation/FormulaEval.h"

#include "foundation/FormulaErrors.h"
#include "foundation/FormulaFunctions.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace velix {

namespace {

using namespace formula_error;
namespace tok = formula_token;

constexpr int kMaxPending = 20;
constexpr long double kMaxPowerExponent = 1400.0L;
constexpr long double kMaxExtended = std::numeric_limits<long double>::max();

// x ^ y. Integral exponents allow negative bases. 0^0 is 1 and 0 to a negative power is a
// division by zero, as for the power of the math helpers and of generated C code.
int32_t Power(long double x, long double y, long double& value) {
  if (x == 0) {
    if (y > 0) {
      value = 0;
      return Ok;
    }
    if (y == 0) {
      value = 1;
      return Ok;
    }
    return y < 0 ? DivisionByZero : InvalidArgument;
  }
  const bool integral = std::trunc(y) == y;
  if (!integral && x < 0) return InvalidArgument;
  // The size of the result's natural logarithm decides before anything overflows.
  if (!(y * std::log(std::fabs(x)) <= kMaxPowerExponent)) return InvalidArgument;
  value = std::pow(x, y);
  return Ok;
}

struct TPending {
  long double Left;
  int Priority;
  unsigned char Op;
  uint32_t Function;
};

class TEvaluator {
 public:
  explicit TEvaluator(std::span<const long double> values) : Values(values) {}
  int32_t Run(const unsigned char* p, const unsigned char* end);
  long double Result() const { return Acc; }

 private:
  int32_t Apply(const TPending& e);
  int32_t Reduce(int priority);
  int32_t Push(unsigned char op, int priority, uint32_t function = 0);
  int32_t Load(unsigned char token, const unsigned char*& p, const unsigned char* end);

  std::span<const long double> Values;
  TPending Stack[kMaxPending];
  int Top = 0;
  int Level = 0;
  long double Acc = 0;
};

int32_t TEvaluator::Apply(const TPending& e) {
  int32_t error = Ok;
  switch (e.Op) {
    case '+': Acc = e.Left + Acc; break;
    case '-': Acc = e.Left - Acc; break;
    case '*': Acc = e.Left * Acc; break;
    case '/':
      if (Acc == 0) return DivisionByZero;
      Acc = e.Left / Acc;
      break;
    case '^': error = Power(e.Left, Acc, Acc); break;
    case tok::UnaryMinus: Acc = -Acc; break;
    case tok::Registered: {
      const TFormulaFunction f = RegisteredFunction(e.Function);
      if (f == nullptr) return Syntax;
      Acc = f(Acc);
      break;
    }
    default: error = ApplyBuiltinFunction(static_cast<char>(e.Op), Acc, Acc); break;
  }
  if (error != Ok) return error;
  // What the arithmetic cannot represent is reported instead of flowing on as inf or NaN.
  return std::fabs(Acc) <= kMaxExtended ? Ok : ArgumentTooLarge;
}

// Applies every pending operator of at least `priority`, the latest first.
int32_t TEvaluator::Reduce(int priority) {
  while (Top > 0 && Stack[Top - 1].Priority >= priority) {
    --Top;
    if (int32_t e = Apply(Stack[Top])) return e;
  }
  return Ok;
}

int32_t TEvaluator::Push(unsigned char op, int priority, uint32_t function) {
  if (int32_t e = Reduce(priority)) return e;
  if (Top == kMaxPending) return TooManyPending;
  Stack[Top++] = {Acc, priority, op, function};
  return Ok;
}

uint32_t LittleEndian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Loads a constant or variable into the accumulator; its data bytes follow the token.
int32_t TEvaluator::Load(unsigned char token, const unsigned char*& p, const unsigned char* end) {
  const std::ptrdiff_t left = end - p;
  switch (token) {
    case tok::Int8:
    case tok::UInt8:
      if (left < 1) return Syntax;
      Acc = token == tok::Int8 ? static_cast<int8_t>(*p) : *p;
      p += 1;
      return Ok;
    case tok::UInt16:
      if (left < 2) return Syntax;
      Acc = LittleEndian(p, 2);
      p += 2;
      return Ok;
    case tok::Int32:
    case tok::Int32Alt:
      if (left < 4) return Syntax;
      Acc = static_cast<int32_t>(LittleEndian(p, 4));
      p += 4;
      return Ok;
    case tok::Extended: {
      if (left < static_cast<std::ptrdiff_t>(tok::ExtendedBytes)) return Syntax;
      long double v = 0;
      std::memcpy(&v, p, tok::ExtendedBytes);
      Acc = v;
      p += tok::ExtendedBytes;
      return Ok;
    }
    default: {  // variable
      if (left < 1) return Syntax;
      const unsigned index = *p++;
      if (index == 0 || index > Values.size()) return UnknownName;
      Acc = Values[index - 1];
      return Ok;
    }
  }
}

int32_t TEvaluator::Run(const unsigned char* p, const unsigned char* end) {
  int32_t e = Ok;
  while (p < end && e == Ok) {
    const unsigned char t = *p++;
    switch (t) {
      case tok::Int8: case tok::UInt8: case tok::Int32: case tok::UInt16:
      case tok::Int32Alt: case tok::Extended: case tok::Variable:
        e = Load(t, p, end);
        break;
      case tok::Pi: Acc = kFormulaPi; break;
      case '+': case '-': e = Push(t, 4 * Level); break;
      case '*': case '/': case tok::UnaryMinus: e = Push(t, 4 * Level + 1); break;
      case '^': e = Push(t, 4 * Level + 2); break;
      case '(': ++Level; break;
      case ')':
        e = Reduce(4 * Level);
        --Level;
        break;
      case tok::Registered:
        if (end - p < 4) return Syntax;
        e = Push(t, 4 * Level + 3, LittleEndian(p, 4));
        p += 4;
        ++Level;  // the function's implied opening bracket
        break;
      default:
        if (t >= 'A' && t <= 'R') {
          e = Push(t, 4 * Level + 3);
          ++Level;
        }
        break;  // anything else is skipped
    }
  }
  if (e == Ok) e = Reduce(INT_MIN);
  if (e == Ok && !(std::fabs(Acc) <= kMaxExtended)) e = ArgumentTooLarge;
  return e;
}

}  // namespace

int32_t EvaluateFormulaCode(const TFormulaCode& code, std::span<const long double> values,
                            long double& result) noexcept {
  result = 0;
  if (!code.Compiled()) return code.CompileError();
  const std::string_view bytes = code.Bytes();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  TEvaluator evaluator(values);
  const int32_t error = evaluator.Run(p, p + bytes.size());
  if (error == Ok) result = evaluator.Result();
  return error;
}

bool EvaluateFormula(const TFormulaCode& code, std::span<const long double> values,
                     long double& result, bool showError) {
  const int32_t error = EvaluateFormulaCode(code, values, result);
  SetFormulaErrorState(error);
  if (error != Ok && showError) ShowFormulaError();
  return error == Ok;
}

}  // namespace velix
