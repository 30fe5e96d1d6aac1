#pragma once
// The functions a formula may call: the built-in set (one code letter each) and the registry of
// one-argument functions added at start-up ("Step", "Deg", "Rad", "Round") or later.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

using TFormulaFunction = long double (*)(long double);

// The constant PI of formulas, in extended precision.
inline constexpr long double kFormulaPi = 3.141592653589793238462643383279502884L;

// The code letter ('A'..'R') of a built-in function name given in upper case, if it is one.
std::optional<char> BuiltinFunctionCode(std::string_view upperName);
// The name of a built-in code letter ("LN" for 'A'); empty for any other byte.
std::string_view BuiltinFunctionName(char code);

// Applies built-in `code` to x. Returns 0 and sets `value`, or the error code the function
// raises (205 argument too large, 207 outside the domain). ACOS takes -1 < x < 1 only, unless
// `acosTakesBothEnds` lets 1 and -1 in (the animation plug-in's expressions).
int32_t ApplyBuiltinFunction(char code, long double x, long double& value, bool acosTakesBothEnds = false) noexcept;

// x ^ y, the power operator. Integral exponents allow negative bases; a result whose natural
// logarithm would exceed 1400 fails with 207, as does a negative base with a fractional
// exponent. A zero base gives 0 for every exponent (so 0^0 and 0^-1 are 0, unlike C's pow;
// stored systems rely on it, and generated code and animation expressions give the same).
int32_t ApplyFormulaPower(long double x, long double y, long double& value) noexcept;

// A list of named one-argument functions that formulas call by index ("Z" tokens). The
// foundation keeps one for the simulator's formulas; a plug-in may keep its own.
class TFormulaRegistry {
 public:
  // Adds `function` under `name` (cut to 80 characters, upper-cased). A second registration
  // under the same name replaces the function but keeps its index, so code compiled before
  // stays valid.
  void Register(std::string_view name, TFormulaFunction function);
  // Appends `function` under `name` (cut to 80 characters, upper-cased) as a new entry, also
  // when the name is already there; Find keeps giving the first entry of a name, so a later
  // one under a known name is never called (the animation plug-in's list).
  void Add(std::string_view name, TFormulaFunction function);
  // The first entry whose name is `upperName`.
  std::optional<uint32_t> Find(std::string_view upperName) const;
  TFormulaFunction Function(uint32_t index) const noexcept;
  std::string Name(uint32_t index) const;
  std::size_t Size() const { return Entries.size(); }

 private:
  struct TEntry {
    std::string Name;
    TFormulaFunction Function;
  };
  std::vector<TEntry> Entries;
};

// The simulator's registry, filled with "Step", "Deg", "Rad" and "Round" at first use.
TFormulaRegistry& FoundationFormulaRegistry();

// Registers a function in the simulator's registry (TFormulaRegistry::Register).
void RegisterFunction(std::string_view name, TFormulaFunction function);

// The registry index of an upper-case name, if registered.
std::optional<uint32_t> FindRegisteredFunction(std::string_view upperName);
// The function at a registry index; nullptr for an index that was never handed out.
TFormulaFunction RegisteredFunction(uint32_t index) noexcept;
std::string RegisteredFunctionName(uint32_t index);

// The functions registered at start-up.
long double FormulaStep(long double x);
long double FormulaDeg(long double x);
long double FormulaRad(long double x);
// Nearest 32-bit integer, halves to even; NaN outside the 32-bit range, which the evaluator
// reports as an overflow.
long double FormulaRound(long double x);

}  // namespace velix
