#pragma once
// Membership, alpha cut, rule firing and the seven defuzzification methods of the fuzzy
// controller, as plain functions over the fixed tables.
#include <array>
#include <utility>

#include "blocks/coupling/fuzzy/FuzzyTypes.h"

namespace velix::fuzzy {

// Degree of membership of x in the term (0 outside its feet [a, d]; a singleton only at a).
// Inline: the centroid evaluates it 61 times per fired term and step.
inline long double FuzzyMembership(const TFuzzySet& t, long double x) {
  // The guard keeps vertical edges (a foot on its shoulder) from dividing by zero.
  const auto guard = [](long double w) { return w > 1e-20L ? w : 1e-20L; };
  const long double a = t.LeftFoot, d = t.RightFoot, h = t.Height, b = t.LeftShoulder, c = t.RightShoulder;
  // Outside the feet first, for every shape: a singleton stored with its right foot left of
  // its position belongs nowhere.
  if (x < a || x > d) return 0;
  switch (static_cast<TTermShape>(t.Shape)) {
    case TTermShape::Singleton:
      return x == a ? h : 0;
    case TTermShape::Triangle:
      if (x < b) return (x - a) / guard(b - a) * h;
      if (x == b) return h;
      return (d - x) / guard(d - b) * h;
    case TTermShape::Trapezoid:
      if (x < b) return (x - a) / guard(b - a) * h;
      if (x <= c) return h;
      return (d - x) / guard(d - c) * h;
  }
  return 0;
}
// The interval (left, right) where the term reaches level y.
std::pair<long double, long double> FuzzyAlphaCut(const TFuzzySet& term, long double y);
// Firing degree of rule r over the input variables' current values, times its weight.
long double FuzzyRuleFiring(const TFuzzyRuleBase& rules, const TLingVar& table, int r);
// The point a term stands for: the middle of a trapezoid's top, a triangle's peak, a
// singleton's position.
long double RepresentativePoint(const TFuzzySet& term);

// Degrees of the terms of one output variable at this step, [1..20].
using TTermDegrees = std::array<long double, kMaxTerms + 1>;

// Fills `degrees` for output variable v from every rule with a conclusion on v; true when some
// term fired.
bool ComputeTermDegrees(const TFuzzyRuleBase& rules, const TLingVar& table, int v,
                        TTermDegrees& degrees);

// Crisp value of variable `var` from its term degrees by `method`; false when the method finds
// no weight to average (the output then counts as not fired).
bool Defuzzify(const TLingVar1& var, const TTermDegrees& degrees, uint8_t inferenceMode,
               uint8_t method, long double& result);

// The method actually used: the centroid methods turn into the weighted mean when the variable
// has a singleton term.
uint8_t EffectiveMethod(const TLingVar1& var, uint8_t method);

}  // namespace velix::fuzzy
