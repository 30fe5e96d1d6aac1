/*
 * Helpers over the fixed-size rule-base tables: they clear a rule base, order the variables inputs
 * first, and count variables and rule slots by kind.
 */
#include "blocks/coupling/fuzzy/FuzzyTypes.h"

namespace velix::fuzzy {

void ClearFuzzyRuleBase(TFuzzyRuleBase& rules) {
  // Row 0 and column 0 are cleared too, although the tables are used only from index 1.
  for (auto& row : rules.Entries) row.fill(0);
  rules.Weights.fill(100);
}

void BuildVariableOrder(TLingVar& table) {
  // Filling starts at slot 1, and the slots after the last placed variable keep their old values.
  int at = 1;
  for (uint8_t kind : {kInputVariable, kOutputVariable})
    for (int v = 1; v <= table.Count; ++v)
      if (table[v].Kind == kind) table.VariableOrder[static_cast<size_t>(at++)] = static_cast<uint8_t>(v);
}

namespace {

int CountKind(const TLingVar& table, uint8_t kind) {
  int n = 0;
  for (int v = 1; v <= table.Count; ++v)
    if (table[v].Kind == kind) ++n;
  return n;
}

}  // namespace

int CountFuzzyInputVariables(const TLingVar& table) { return CountKind(table, kInputVariable); }
int CountFuzzyOutputVariables(const TLingVar& table) { return CountKind(table, kOutputVariable); }

bool RuleHasConclusion(const TFuzzyRuleBase& rules, const TLingVar& table, int r) {
  for (int v = 1; v <= table.Count; ++v)
    if (table[v].Kind == kOutputVariable && rules.Entry(r, v) != 0) return true;
  return false;
}

int CountFuzzyRules(const TFuzzyRuleBase& rules, const TLingVar& table) {
  int n = 0;
  // Rule slots need not be packed, because every slot up to kMaxRules is checked and empty ones
  // are simply not counted.
  for (int r = 1; r <= kMaxRules; ++r)
    if (RuleHasConclusion(rules, table, r)) ++n;
  return n;
}

}  // namespace velix::fuzzy
