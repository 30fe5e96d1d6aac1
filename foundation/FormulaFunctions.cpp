/*
 * Maps built-in function names to code letters and applies each with range checks that return an
 * error code instead of an overflow or NaN, and it implements the power operator the same way. It
 * also holds the registry of named one-argument functions that formulas call by index. Register
 * replaces an entry in place so indexes stay stable, Add always appends, and Find returns the
 * first match of an exact, already upper-cased name. The foundation registry is built on the first
 * call of FoundationFormulaRegistry, and the free functions below all forward to it.
 */
#include "foundation/FormulaFunctions.h"

#include "foundation/FormulaCode.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace velix {

namespace {

constexpr long double kPi = kFormulaPi;
constexpr long double kTwoPow63 = 9223372036854775808.0L;
// Beyond these the functions would leave the extended range; the error is raised instead.
constexpr long double kMaxExpArgument = 1400.0L;
// Squaring 1E2466 gives 1E4932, just inside the largest extended value (about 1.19E4932).
constexpr long double kMaxSqrArgument = 1E2466L;

struct TBuiltin {
  std::string_view Name;
  char Code;
};

// Each name and each letter occurs once, so BuiltinFunctionCode and BuiltinFunctionName are
// inverses; both scan the table linearly.
constexpr std::array<TBuiltin, 18> kBuiltins{{
    {"LN", 'A'},   {"SQR", 'B'},  {"EXP", 'C'},  {"SIN", 'D'},  {"COS", 'E'},  {"TAN", 'F'},
    {"LOG", 'G'},  {"ABS", 'H'},  {"INT", 'I'},  {"SQRT", 'J'}, {"ASIN", 'K'}, {"ACOS", 'L'},
    {"ATAN", 'M'}, {"SINH", 'N'}, {"COSH", 'O'}, {"TANH", 'P'}, {"FRAC", 'Q'}, {"SIGN", 'R'},
}};

// The processor's sine and cosine give 0 for arguments it cannot reduce; formulas keep that.
long double Sine(long double x) { return std::fabs(x) >= kTwoPow63 ? 0.0L : std::sin(x); }
long double Cosine(long double x) { return std::fabs(x) >= kTwoPow63 ? 0.0L : std::cos(x); }

// Only ASCII a..z are raised, after the cut to 80 bytes, so "Step" becomes "STEP" and other bytes
// pass unchanged.
std::string RegistryName(std::string_view name) {
  std::string upper(name.substr(0, 80));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

// The match is exact and case-sensitive, so "ln" gives nullopt; callers upper-case first.
std::optional<char> BuiltinFunctionCode(std::string_view upperName) {
  for (const TBuiltin& b : kBuiltins)
    if (b.Name == upperName) return b.Code;
  return std::nullopt;
}

std::string_view BuiltinFunctionName(char code) {
  for (const TBuiltin& b : kBuiltins)
    if (b.Code == code) return b.Name;
  return {};
}

int32_t ApplyBuiltinFunction(char code, long double x, long double& value, bool acosTakesBothEnds) noexcept {
  using namespace formula_error;
  // Conditions are written so that NaN fails them.
  switch (code) {
    case 'A':  // LN
      if (!(x > 0)) return InvalidArgument;
      value = std::log(x);
      return Ok;
    case 'B':  // SQR
      if (!(std::fabs(x) <= kMaxSqrArgument)) return ArgumentTooLarge;
      value = x * x;
      return Ok;
    case 'C':  // EXP
      // Only an upper bound is checked; very negative arguments give results toward 0, not an
      // error.
      if (!(x <= kMaxExpArgument)) return ArgumentTooLarge;
      value = std::exp(x);
      return Ok;
    case 'D': value = Sine(x); return Ok;
    case 'E': value = Cosine(x); return Ok;
    case 'F':  // TAN
      // Beyond 2^63 Cosine yields 0, so TAN(1E20) fails here as well as at exact zeros of the
      // cosine.
      if (Cosine(x) == 0) return InvalidArgument;
      value = std::tan(x);
      return Ok;
    case 'G':  // LOG
      if (!(x > 0)) return InvalidArgument;
      value = std::log10(x);
      return Ok;
    case 'H': value = std::fabs(x); return Ok;
    // Truncates toward zero: INT(-2.7) is -2, and FRAC(-2.7) below is -0.7, keeping the sign.
    case 'I': value = std::trunc(x); return Ok;
    case 'J':  // SQRT
      if (!(x >= 0)) return InvalidArgument;
      value = std::sqrt(x);
      return Ok;
    case 'K':  // ASIN
      if (!(std::fabs(x) <= 1)) return InvalidArgument;
      value = std::asin(x);
      return Ok;
    case 'L':  // ACOS
      // By default ACOS(1) and ACOS(-1) fail with InvalidArgument.
      if (!(std::fabs(x) < 1 || (acosTakesBothEnds && std::fabs(x) == 1))) return InvalidArgument;
      value = std::acos(x);
      return Ok;
    case 'M': value = std::atan(x); return Ok;
    case 'N':
    case 'O':
    case 'P':  // SINH COSH TANH
      // The limit applies to all three, so TANH(2000) fails too; NaN also fails with
      // ArgumentTooLarge.
      if (!(std::fabs(x) <= kMaxExpArgument)) return ArgumentTooLarge;
      value = code == 'N' ? std::sinh(x) : code == 'O' ? std::cosh(x) : std::tanh(x);
      return Ok;
    case 'Q': value = x - std::trunc(x); return Ok;
    case 'R': value = x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L; return Ok;
    // A byte outside 'A'..'R' is reported as a syntax error.
    default: return Syntax;
  }
}

int32_t ApplyFormulaPower(long double x, long double y, long double& value) noexcept {
  using namespace formula_error;
  if (x == 0) {
    value = 0;
    return Ok;
  }
  const bool integral = std::trunc(y) == y;
  // (-8)^(1/3) fails here, while (-2)^3 passes on and gives -8.
  if (!integral && x < 0) return InvalidArgument;
  // The size of the result's natural logarithm decides before anything overflows.
  if (!(y * std::log(std::fabs(x)) <= kMaxExpArgument)) return InvalidArgument;
  value = std::pow(x, y);
  return Ok;
}

// The lookup is linear; a replaced entry keeps its index.
void TFormulaRegistry::Register(std::string_view name, TFormulaFunction function) {
  std::string upper = RegistryName(name);
  for (TEntry& e : Entries) {
    if (e.Name == upper) {
      e.Function = function;
      return;
    }
  }
  Entries.push_back({std::move(upper), function});
}

void TFormulaRegistry::Add(std::string_view name, TFormulaFunction function) {
  Entries.push_back({RegistryName(name), function});
}

std::optional<uint32_t> TFormulaRegistry::Find(std::string_view upperName) const {
  for (std::size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].Name == upperName) return static_cast<uint32_t>(i);
  return std::nullopt;
}

TFormulaFunction TFormulaRegistry::Function(uint32_t index) const noexcept {
  return index < Entries.size() ? Entries[index].Function : nullptr;
}

std::string TFormulaRegistry::Name(uint32_t index) const {
  return index < Entries.size() ? Entries[index].Name : std::string();
}

// The registry is a function-local static, built once on the first call. The four start-up
// functions get indexes 0 to 3 in this order, and later registrations follow them.
TFormulaRegistry& FoundationFormulaRegistry() {
  static TFormulaRegistry registry = [] {
    TFormulaRegistry r;
    r.Register("Step", &FormulaStep);
    r.Register("Deg", &FormulaDeg);
    r.Register("Rad", &FormulaRad);
    r.Register("Round", &FormulaRound);
    return r;
  }();
  return registry;
}

void RegisterFunction(std::string_view name, TFormulaFunction function) {
  FoundationFormulaRegistry().Register(name, function);
}

std::optional<uint32_t> FindRegisteredFunction(std::string_view upperName) {
  return FoundationFormulaRegistry().Find(upperName);
}

TFormulaFunction RegisteredFunction(uint32_t index) noexcept {
  return FoundationFormulaRegistry().Function(index);
}

std::string RegisteredFunctionName(uint32_t index) {
  return FoundationFormulaRegistry().Name(index);
}

// Step(0) is 1.
long double FormulaStep(long double x) { return x >= 0 ? 1.0L : 0.0L; }
long double FormulaDeg(long double x) { return x * (1.0L / kPi) * 180.0L; }
long double FormulaRad(long double x) { return x * (1.0L / 180.0L) * kPi; }

long double FormulaRound(long double x) {
  // With halves to even, Round(2.5) is 2 and Round(3.5) is 4.
  const long double r = std::nearbyint(x);  // default rounding: halves to even
  // Written so that NaN also fails: Round(3E9) and Round(NaN) both return NaN.
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) return std::numeric_limits<long double>::quiet_NaN();
  return r;
}

}  // namespace velix
