/*
 * Turns token bytes into a flat list of steps by running the operator-precedence pass once, when
 * the code is built. TProgramBuilder emits operands as Load or LoadVariable steps. It pushes each
 * operator on a fixed stack with priority 4 × bracket level plus 0 to 3, and a later operator of
 * lower or equal priority, or a closing bracket, pops the waiting ones as operator steps. Binary
 * operators emit Save when pushed, so the left operand is saved before the right one is loaded. A
 * Fail step ends the build, and otherwise everything still waiting is applied at the end.
 */
#include "foundation/FormulaProgram.h"

#include "foundation/FormulaCode.h"
#include "foundation/FormulaFunctions.h"

#include <climits>
#include <cstring>

namespace velix {

namespace {

namespace tok = formula_token;

// Function holds a registry index and is used only for Registered entries.
struct TPending {
  unsigned char Op;
  int Priority;
  uint32_t Function;
};

bool IsBinary(unsigned char op) {
  return op == '+' || op == '-' || op == '*' || op == '/' || op == '^';
}

// Bytes are read from the highest address down, so {0x34, 0x12} gives 0x1234.
uint32_t LittleEndian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

class TProgramBuilder {
 public:
  explicit TProgramBuilder(uint8_t indexBytes) : IndexBytes(indexBytes) {}
  std::vector<TFormulaStep> Build(const unsigned char* p, const unsigned char* end);

 private:
  // The argument order matches the field order of TFormulaStep: Value, Index, Op, Code.
  void Emit(TFormulaOp op, long double value = 0, uint32_t index = 0, char code = 0) {
    Steps.push_back({value, index, op, code});
  }
  // Stopped ends Build's loop and skips the final flush, so the Fail step is always the last one.
  void Fail(int32_t error) {
    Emit(TFormulaOp::Fail, 0, static_cast<uint32_t>(error));
    Stopped = true;
  }
  void Apply(const TPending& e);
  void Reduce(int priority) {
    while (Top > 0 && Pending[Top - 1].Priority >= priority) Apply(Pending[--Top]);
  }
  void Push(unsigned char op, int priority, uint32_t function = 0);
  void Load(unsigned char token, const unsigned char*& p, const unsigned char* end);

  std::vector<TFormulaStep> Steps;
  TPending Pending[kMaxPendingOperators];
  uint8_t IndexBytes;
  int Top = 0;
  // Level counts bracket depth, including the implied bracket each function call opens.
  int Level = 0;
  bool Stopped = false;
};

void TProgramBuilder::Apply(const TPending& e) {
  switch (e.Op) {
    case '+': Emit(TFormulaOp::Add); break;
    case '-': Emit(TFormulaOp::Subtract); break;
    case '*': Emit(TFormulaOp::Multiply); break;
    case '/': Emit(TFormulaOp::Divide); break;
    case '^': Emit(TFormulaOp::Power); break;
    case tok::UnaryMinus: Emit(TFormulaOp::Negate); break;
    case tok::Registered: Emit(TFormulaOp::Registered, 0, e.Function); break;
    // Only the letters 'A'..'R' reach this branch, because Build pushes no other bytes.
    default: Emit(TFormulaOp::Builtin, 0, 0, static_cast<char>(e.Op)); break;
  }
}

// Before an operator waits, every waiting one of at least its priority is applied.
void TProgramBuilder::Push(unsigned char op, int priority, uint32_t function) {
  Reduce(priority);
  // The check comes after Reduce, so the stack counts as full only when 20 operators still wait.
  if (Top == kMaxPendingOperators) {
    Fail(formula_error::TooManyPending);
    return;
  }
  // Unary minus and functions act on the accumulator alone and need no saved operand.
  if (IsBinary(op)) Emit(TFormulaOp::Save);
  Pending[Top++] = {op, priority, function};
}

void TProgramBuilder::Load(unsigned char token, const unsigned char*& p, const unsigned char* end) {
  const std::ptrdiff_t left = end - p;
  std::ptrdiff_t size = 1;
  if (token == tok::UInt16) size = 2;
  if (token == tok::Int32 || token == tok::Int32Alt) size = 4;
  if (token == tok::Extended) size = tok::ExtendedBytes;
  if (token == tok::Variable) size = IndexBytes;
  // A payload cut short by the end of the code fails with a syntax error.
  if (left < size) {
    Fail(formula_error::Syntax);
    return;
  }
  long double v = 0;
  switch (token) {
    case tok::Int8: v = static_cast<int8_t>(*p); break;
    case tok::UInt8: v = *p; break;
    case tok::UInt16: v = LittleEndian(p, 2); break;
    case tok::Int32:
    case tok::Int32Alt: v = static_cast<int32_t>(LittleEndian(p, 4)); break;
    case tok::Extended: std::memcpy(&v, p, tok::ExtendedBytes); break;
    default: {  // variable
      const uint32_t index = LittleEndian(p, static_cast<int>(size));
      // Index 0 fails; otherwise the 1-based index becomes the 0-based slot values[i - 1].
      if (index == 0)
        Fail(formula_error::UnknownName);
      else
        Emit(TFormulaOp::LoadVariable, 0, index - 1u);
      p += size;
      return;
    }
  }
  Emit(TFormulaOp::Load, v);
  p += size;
}

std::vector<TFormulaStep> TProgramBuilder::Build(const unsigned char* p, const unsigned char* end) {
  while (p < end && !Stopped) {
    const unsigned char t = *p++;
    switch (t) {
      case tok::Int8: case tok::UInt8: case tok::Int32: case tok::UInt16:
      case tok::Int32Alt: case tok::Extended: case tok::Variable:
        Load(t, p, end);
        break;
      case tok::Pi: Emit(TFormulaOp::Load, kFormulaPi); break;
      // At level 0 the priorities are: + and - 0, * / and unary minus 1, ^ 2, functions 3. One
      // bracket adds 4. For 2*(3+4), * waits at 1, + at 4, ')' applies +, and the final flush
      // applies *.
      case '+': case '-': Push(t, 4 * Level); break;
      // Unary minus ranks below ^: -2^2 applies ^ first and gives -4.
      case '*': case '/': case tok::UnaryMinus: Push(t, 4 * Level + 1); break;
      case '^': Push(t, 4 * Level + 2); break;
      case '(': ++Level; break;
      case ')':
        // Applies everything pushed inside this bracket, i.e. every priority of at least 4 ×
        // Level.
        Reduce(4 * Level);
        --Level;
        break;
      case tok::Registered:
        if (end - p < 4) {
          Fail(formula_error::Syntax);
          break;
        }
        // The registry index follows in 4 bytes. The function ranks below everything in its raised
        // argument level, so it is applied by a later Reduce at its own level or by the final
        // flush.
        Push(t, 4 * Level + 3, LittleEndian(p, 4));
        p += 4;
        ++Level;  // the function's implied opening bracket
        break;
      default:
        if (t >= 'A' && t <= 'R') {
          Push(t, 4 * Level + 3);
          ++Level;
        }
        break;  // anything else is skipped
    }
  }
  // INT_MIN is below every priority, so every waiting operator is applied.
  if (!Stopped) Reduce(INT_MIN);
  return std::move(Steps);
}

}  // namespace

std::vector<TFormulaStep> BuildFormulaProgram(std::string_view tokens,
                                              uint8_t variableIndexBytes) {
  // Bytes are read as unsigned so that token values above 127 compare correctly.
  const auto* p = reinterpret_cast<const unsigned char*>(tokens.data());
  return TProgramBuilder(variableIndexBytes).Build(p, p + tokens.size());
}

}  // namespace velix
