#pragma once
// The compiled form of a user formula: a byte string of tokens that the evaluator reads left to
// right. It holds constants, variable indexes and function indexes, never addresses, so the
// same code stays valid on any word size.
//
// Tokens:
//   'a' int8 | 'b' uint8 | 'c' int32 LE | 'd' uint16 LE | 'e' int32 LE | 'f' 80-bit extended
//   '#' variable index (1-based byte) | 0xE3 the constant pi
//   '+' '-' '*' '/' '^' binary operators, '_' unary minus
//   '(' ')' brackets (a function's opening bracket is implied by the function token)
//   'A'..'R' built-in function, 'Z' + uint32 LE index into the function registry
// Any other byte is skipped by the evaluator.
#include "foundation/FormulaProgram.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velix {

namespace formula_token {
inline constexpr unsigned char Int8 = 'a';
inline constexpr unsigned char UInt8 = 'b';
inline constexpr unsigned char Int32 = 'c';
inline constexpr unsigned char UInt16 = 'd';
inline constexpr unsigned char Int32Alt = 'e';
inline constexpr unsigned char Extended = 'f';
inline constexpr unsigned char Variable = '#';
inline constexpr unsigned char Pi = 0xE3;
inline constexpr unsigned char UnaryMinus = '_';
inline constexpr unsigned char Registered = 'Z';
inline constexpr std::size_t ExtendedBytes = 10;
}  // namespace formula_token

// Error codes of the compiler and the evaluator (0 = success).
namespace formula_error {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t DivisionByZero = 200;
inline constexpr int32_t ArgumentTooLarge = 205;
inline constexpr int32_t InvalidArgument = 207;
inline constexpr int32_t Syntax = 401;
inline constexpr int32_t BadCharacter = 402;
inline constexpr int32_t UnknownName = 403;
inline constexpr int32_t TooLong = 404;
inline constexpr int32_t Brackets = 405;
inline constexpr int32_t BadNumber = 406;
inline constexpr int32_t TooManyPending = 450;
}  // namespace formula_error

class TFormulaRegistry;

// Where two families of formulas differ: the simulator's formula blocks and the animation
// plug-in's property expressions share the grammar, the token code and the evaluator, and
// differ only in these points.
struct TFormulaDialect {
  // Width of a variable's index after "#": 1 byte (at most 255 names) or 2 bytes.
  uint8_t VariableIndexBytes = 1;
  // How many names of the caller's table can be addressed.
  std::size_t MaxNames = 255;
  // "+-3": true reads the minus after a leading plus as a sign, false refuses it (401).
  bool LeadingPlusKeepsSign = true;
  // ACOS of exactly 1 and -1: false fails with 207 (the open interval only), true gives 0 and pi.
  bool AcosTakesBothEnds = false;
  // How many characters of a number literal are read (0: all of it).
  std::size_t MaxLiteralChars = 40;
  // The functions behind "Z" tokens; null means the simulator's registry.
  const TFormulaRegistry* Registry = nullptr;
};

// The simulator's own formulas.
const TFormulaDialect& FoundationFormulaDialect();

// One compiled formula together with the outcome of its own compile. Code whose compile failed
// (or that was never compiled) is empty; evaluating it fails with the compile's error.
class TFormulaCode {
 public:
  static constexpr std::size_t Capacity = 255;

  // The token bytes; empty unless the last compile succeeded.
  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(Data.data()), Length};
  }
  bool Empty() const { return Length == 0; }

  // The tokens decoded for evaluation (see FormulaProgram.h); empty unless compiled.
  std::span<const TFormulaStep> Steps() const { return Program; }

  // 0 after a successful compile, else the compile's error code (401 when never compiled).
  int32_t CompileError() const { return Status; }
  bool Compiled() const { return Status == formula_error::Ok; }

  // Stores a successful translation and decodes it for evaluation. False, and the code marked
  // failed, when the bytes are empty (401) or exceed the capacity (404).
  bool SetTokens(std::string_view tokens,
                 const TFormulaDialect& dialect = FoundationFormulaDialect());
  // The dialect the code was compiled in (the evaluator follows it).
  const TFormulaDialect& Dialect() const { return *Rules; }
  // Empties the code and records why.
  void SetFailed(int32_t error);

 private:
  std::array<unsigned char, Capacity> Data{};
  uint8_t Length = 0;
  std::vector<TFormulaStep> Program;
  int32_t Status = formula_error::Syntax;
  const TFormulaDialect* Rules = &FoundationFormulaDialect();
};

}  // namespace velix
