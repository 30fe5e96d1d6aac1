#pragma once
// The rule base of the fuzzy controller as the design program stores it: up to 50 linguistic
// variables with up to 20 terms each and 350 rule slots. Every table has a fixed size, so the
// inference of a step allocates nothing.
#include <array>
#include <cstdint>
#include <string>

namespace velix::fuzzy {

inline constexpr int kMaxVariables = 50;
inline constexpr int kMaxTerms = 20;
inline constexpr int kMaxRules = 350;

enum class TTermShape : uint8_t { Trapezoid = 0, Triangle = 1, Singleton = 2 };

// One term. The file orders the five values left foot, right foot, height, left shoulder,
// right shoulder; a triangle's peak is its left shoulder, a singleton sits at its left foot.
struct TFuzzySet {
  std::string Name;
  std::string Text;  // a second text the design program keeps; the controller does not use it
  uint8_t Shape = 0;
  long double LeftFoot = 0, RightFoot = 0, Height = 0, LeftShoulder = 0, RightShoulder = 0;
};

inline constexpr uint8_t kInputVariable = 0;
inline constexpr uint8_t kOutputVariable = 1;

struct TLingVar1 {
  std::string Name;
  uint8_t Kind = kInputVariable;
  long double RangeMin = 0, RangeMax = 0;
  int32_t TermCount = 0;
  long double Value = 0;  // the crisp value: mid-range after a read, then the input of the step
  long double DefaultValue = 0;
  std::array<TFuzzySet, kMaxTerms + 1> Terms{};  // [1..20]
};

struct TLingVar {
  int32_t Count = 0;
  std::array<TLingVar1, kMaxVariables + 1> Variables{};  // [1..50]
  // Input variables in file order, then output variables in file order ([1..50]).
  std::array<uint8_t, kMaxVariables + 1> VariableOrder{};

  TLingVar1& operator[](int v) { return Variables[static_cast<size_t>(v)]; }
  const TLingVar1& operator[](int v) const { return Variables[static_cast<size_t>(v)]; }
};

// Entry [r][v]: 0 = variable v takes no part in rule r; t > 0 = its term t; t < 0 = for an
// input variable the negation of term |t| (the sign of an output's entry is ignored).
struct TFuzzyRuleBase {
  std::array<std::array<int8_t, kMaxVariables + 1>, kMaxRules + 1> Entries{};
  std::array<int32_t, kMaxRules + 1> Weights{};  // whole percent

  int8_t Entry(int r, int v) const { return Entries[static_cast<size_t>(r)][static_cast<size_t>(v)]; }
};

// The modes the tail of a rule-base file sets.
struct TFuzzyModes {
  uint8_t InferenceMode = 0;  // 0 "MAX_MIN", 1 product
  uint8_t DefuzzMethod = 0;   // 0 SP, 1 SPM, 2 SPN, 3 MH, 4 MHR, 5 LL, 6 LR
  uint8_t NoRuleMode = 0;     // 0 "HOLD", 1 default value
};

// Every entry 0, every weight 100 %.
void ClearFuzzyRuleBase(TFuzzyRuleBase& rules);
// Rebuilds VariableOrder from the kinds.
void BuildVariableOrder(TLingVar& table);

int CountFuzzyInputVariables(const TLingVar& table);
int CountFuzzyOutputVariables(const TLingVar& table);
// Rule slots (of all 350) in which some output variable has a conclusion.
int CountFuzzyRules(const TFuzzyRuleBase& rules, const TLingVar& table);
// Whether slot r holds a conclusion for some output variable.
bool RuleHasConclusion(const TFuzzyRuleBase& rules, const TLingVar& table, int r);

}  // namespace velix::fuzzy
