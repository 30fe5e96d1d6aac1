#include "animation/Variables.h"

#include "foundation/RunTimeErrors.h"
#include "platform/rtl/RealText.h"

#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace velix::anx {

namespace {

// The program's number conversion: leading blanks are skipped, anything after the number
// (trailing blanks included) makes the text no number.
bool ParsePlain(std::string_view text, long double& value) { return rtl::ParseReal(text, value); }

std::array<std::string, kVariableCount> BuildNames() {
  std::array<std::string, kVariableCount> names;
  std::size_t k = 0;
  for (int i = 1; i <= 54; ++i) names[k++] = "i" + std::to_string(i);
  names[k++] = "CW";
  names[k++] = "CH";
  for (int i = 1; i <= 50; ++i) names[k++] = "o" + std::to_string(i);
  for (int i = 1; i <= 20; ++i) names[k++] = "c" + std::to_string(i);
  for (int i = 1; i <= 200; ++i) names[k++] = "e" + std::to_string(i);
  return names;
}

// Recent property texts: whether each is a plain number and which, else the outcome of its
// compile. Properties are evaluated at every paint and step and the texts rarely change; most
// are constants, whose conversion was the larger part of evaluating them, and one lookup serves
// both questions.
struct TTextEntry {
  bool Parsed = false;  // IsNumber and Number hold
  bool IsNumber = false;
  long double Number = 0;
  bool Compiled = false;  // Code and Error hold
  TExpressionCode Code;
  int32_t Error = 0;
};
constexpr std::size_t kCacheLimit = 4096;

// Texts are looked up by their view, without a copy.
struct TTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TTextMap = std::unordered_map<std::string, TTextEntry, TTextHash, std::equal_to<>>;

// The entry of text, made empty if new. The entries go when the registered functions change
// (a compile may then read otherwise) or when they grow past the limit.
TTextEntry& Entry(std::string_view text) {
  static TTextMap cache;
  static uint32_t version = ExpressionFunctionsVersion();
  if (auto it = cache.find(text); it != cache.end() && version == ExpressionFunctionsVersion()) return it->second;
  if (version != ExpressionFunctionsVersion() || cache.size() >= kCacheLimit) {
    cache.clear();
    version = ExpressionFunctionsVersion();
  }
  return cache.try_emplace(std::string(text)).first->second;
}

const TExpressionCode& Compiled(std::string_view text, TTextEntry& entry) {
  if (!entry.Compiled) {
    CompileExpression(text, entry.Code, VariableNames(), kVariableNameLength);
    entry.Error = ExpressionError();
    entry.Compiled = true;
  }
  SetExpressionError(entry.Error);
  return entry.Code;
}

}  // namespace

bool CompileExpressionCached(std::string_view text, const TExpressionCode*& code) {
  TTextEntry& entry = Entry(text);
  code = &Compiled(text, entry);
  return entry.Error == 0;
}

const std::array<std::string, kVariableCount>& VariableNames() {
  static const std::array<std::string, kVariableCount> names = BuildNames();
  return names;
}

bool TryParseFloat(std::string_view text, long double& value) {
  if (ParsePlain(text, value)) return true;
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  std::string repaired(text);
  repaired[comma] = '.';
  return ParsePlain(repaired, value);
}

long double ParseFloat(std::string_view text) {
  long double value = 0;
  if (!TryParseFloat(text, value))
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
  return value;
}

bool TryParseInt32(std::string_view text, int32_t& value) {
  long long v = 0;
  if (!rtl::ParseInteger(text, v)) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string UpperCaseText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool TryEvaluateExpression(std::string_view text, const TVariableValues& values,
                           long double& value) {
  value = 0;
  if (text.size() > kExpressionTextLength) {
    // Only the first 255 characters are compiled: a property or an input may be longer than an
    // expression can be.
    if (TryParseFloat(text, value)) return true;
    value = 0;
    const TExpressionCode* code = nullptr;
    if (!CompileExpressionCached(text.substr(0, kExpressionTextLength), code)) return false;
    return EvaluateExpressionCode(*code, values.Span(), value);
  }
  TTextEntry& entry = Entry(text);
  if (!entry.Parsed) {
    entry.IsNumber = TryParseFloat(text, entry.Number);
    if (!entry.IsNumber) entry.Number = 0;
    entry.Parsed = true;
  }
  if (entry.IsNumber) {
    value = entry.Number;
    return true;
  }
  const TExpressionCode& code = Compiled(text, entry);
  if (entry.Error != 0) return false;
  return EvaluateExpressionCode(code, values.Span(), value);
}

long double EvaluateExpression(std::string_view text, const TVariableValues& values) {
  long double value = 0;
  TryEvaluateExpression(text, values, value);
  return value;
}

bool CompilesAsExpression(std::string_view text) {
  TExpressionCode code;
  return CompileExpression(UpperCaseText(text.substr(0, kExpressionTextLength)), code, VariableNames(),
                           kVariableNameLength);
}

int SignalVariable(int32_t signal) {
  if (signal >= 1 && signal <= 56) return signal;
  if (signal >= 100 && signal <= 150) return signal - 44;  // 0-based position n - 45
  return 0;
}

long double SignalValue(int32_t signal, const TVariableValues& values) {
  const int k = SignalVariable(signal);
  return k == 0 ? 0.0L : values[k];
}

long double SignalOrExpressionValue(std::string_view text, const TVariableValues& values) {
  int32_t signal = 0;
  if (TryParseInt32(text, signal))
    return SignalVariable(signal) == 0 ? kNoSignal : SignalValue(signal, values);
  return EvaluateExpression(text, values);
}

std::string NextTabField(std::string& line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) return line;
  std::string field = line.substr(0, tab);
  line.erase(0, tab + 1);
  return field;
}

}  // namespace velix::anx
