/*
 * Computes everything the fuzzy controller's debugger window draws, from the block's variable
 * table and rule base. RunStart sizes the grids and clears the rule counts and the seen input
 * ranges. StepUpdate runs after each simulation step: it widens the seen ranges, flags inputs gone
 * outside their variable's range, and records each rule's degree and firing count. The cell texts
 * and bars read this state and stay empty until RunActive is 1. The free functions map term shapes
 * and values to pixels for the membership plot and build the rule listing from message texts.
 */
#include "blocks/coupling/fuzzy/FuzzyDebugger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "platform/rtl/Format.h"

namespace velix::fuzzy {

namespace {

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int Round(long double x) { return static_cast<int>(std::lround(x)); }

// Pins are 1-based; VariableOrder turns a pin into its index in the variable table.
const TLingVar1& InputVariable(const TFC& block, int pin) {
  return block.VariableTable[block.VariableTable.VariableOrder[static_cast<size_t>(pin)]];
}

}  // namespace

void TFCDebugger::ResetPlotState() {
  RunActive = 0;
  SelectedOutput = 1;
}

void TFCDebugger::SizeGrids(const TFC& block) {
  RuleRows = CountFuzzyRules(block.RuleBase, block.VariableTable);
  InputRows = block.NumInputs;
}

void TFCDebugger::ResetRuleRows() {
  for (int i = 1; i <= kMaxRules; ++i) {
    RuleDegree[static_cast<size_t>(i)] = -1;
    // Slots beyond RuleRows get -1, which RuleShareText turns into an empty cell; slots in use
    // start counting at 0.
    RuleActiveCount[static_cast<size_t>(i)] = i > RuleRows ? -1 : 0;
  }
}

void TFCDebugger::ResetRangeRows() {
  // The start values lie beyond any reading, so the first step's value becomes both minimum and
  // maximum.
  MinSeen.fill(1.7e38L);
  MaxSeen.fill(-1.7e38L);
  BelowRange.fill(0);
  AboveRange.fill(0);
}

void TFCDebugger::RunStart(const TFC& block) {
  StepCount = 0;
  SizeGrids(block);
  ResetRuleRows();
  ResetRangeRows();
}

void TFCDebugger::StepUpdate(const TFC& block) {
  for (int i = 1; i <= block.NumInputs; ++i) {
    const TLingVar1& v = InputVariable(block, i);
    const size_t p = static_cast<size_t>(i);
    MinSeen[p] = std::min(MinSeen[p], v.Value);
    MaxSeen[p] = std::max(MaxSeen[p], v.Value);
    // Once set, a flag stays set for the run: RangeMin 0 with a seen minimum of -0.5 sets
    // BelowRange.
    BelowRange[p] = v.RangeMin > MinSeen[p];
    AboveRange[p] = v.RangeMax < MaxSeen[p];
  }
  ++StepCount;
  for (int r = 1; r <= RuleRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    RuleDegree[i] = static_cast<float>(FuzzyRuleFiring(block.RuleBase, block.VariableTable, r));
    if (RuleDegree[i] > 0) ++RuleActiveCount[i];
  }
}

std::string TFCDebugger::RuleShareText(int row) const {
  const int32_t count = RuleActiveCount[static_cast<size_t>(row)];
  if (RunActive != 1 || count < 0) return {};
  // The run-time library's Format: a decimal point whatever the process locale says.
  if (StepCount == 0) return rtl::Format("%4.1f", {0.0});
  // For example, 30 firing steps out of 120 give "25.0 %".
  return rtl::Format("%4.1f %%", {count * 100.0 / StepCount});
}

std::string TFCDebugger::RuleNumberText(int row) const {
  return row >= 1 && row <= RuleRows ? rtl::Format("%3d", {row}) : std::string();
}

std::string TFCDebugger::RangeNumberText(int row) const {
  return row >= 1 && row <= InputRows ? rtl::Format("%2d", {row}) : std::string();
}

int TFCDebugger::RuleBarWidth(int row, int cellWidth) const {
  if (RunActive != 1) return 0;
  // The degree scales cellWidth - 1 pixels: 0.5 in a 41-pixel cell gives 20. The reset value -1
  // clamps to 0.
  return std::max(0, Round((cellWidth - 1) * static_cast<long double>(RuleDegree[static_cast<size_t>(row)])));
}

std::optional<TRangeBar> RangeBarOf(const TFC& block, const TFCDebugger& dbg, int pin, int left, int right) {
  const TLingVar1& v = InputVariable(block, pin);
  // The negated comparison also refuses bounds that are NaN.
  if (!(v.RangeMax > v.RangeMin)) return std::nullopt;
  const long double w = right - left;
  const auto at = [&](long double x) {
    // For example, range 0 to 10, left 0, right 100 and value 2.5 give f = 0.25 and x = 25, inside
    // the clamp to 1 to 99.
    const long double f = (x - v.RangeMin) / (v.RangeMax - v.RangeMin);
    // Before the first step the seen range is +-1.7E38: keep the pixel arithmetic finite.
    return std::clamp(left + Round(std::clamp(f * w, -1e9L, 1e9L)), left + 1, right - 1);
  };
  const size_t p = static_cast<size_t>(pin);
  return TRangeBar{at(dbg.MinSeen[p]), at(dbg.MaxSeen[p]), at(v.Value)};
}

std::array<std::string, 3> RuleGridHeader(const TMessageTexts& text) { return {text(1219), text(1577), text(1578)}; }
std::array<std::string, 4> RangeGridHeader(const TMessageTexts& text) {
  return {text(1335), "<<", text(1576), ">>"};
}

TPoint TPlotMapping::ToPixel(long double x, long double y) const {
  // A zero-width or reversed range maps every value to the Left or Bottom edge.
  const double fx = XMax > XMin ? (static_cast<double>(x) - XMin) / (XMax - XMin) : 0;
  const double fy = YMax > YMin ? (static_cast<double>(y) - YMin) / (YMax - YMin) : 0;
  // Top lies above Bottom on screen, so larger y moves up: Bottom 100, Top 0, y 0.25 in 0 to 1
  // gives 75.
  return {static_cast<int>(std::lround(Left + fx * (Right - Left))),
          static_cast<int>(std::lround(Bottom + fy * (Top - Bottom)))};
}

std::vector<std::pair<long double, long double>> TermOutline(const TFuzzySet& t) {
  // A shape value outside the three kinds yields an empty outline.
  switch (static_cast<TTermShape>(t.Shape)) {
    case TTermShape::Trapezoid:
      return {{t.LeftFoot, 0}, {t.LeftShoulder, t.Height}, {t.RightShoulder, t.Height}, {t.RightFoot, 0}};
    case TTermShape::Triangle:
      return {{t.LeftFoot, 0}, {t.LeftShoulder, t.Height}, {t.RightFoot, 0}};
    case TTermShape::Singleton:
      return {{t.LeftFoot, 0}, {t.LeftFoot, t.Height}};
  }
  return {};
}

std::vector<TPoint> ActivatedOutline(const TFuzzySet& t, long double degree, bool scaled, const TPlotMapping& map) {
  const TTermShape shape = static_cast<TTermShape>(t.Shape);
  if (shape == TTermShape::Singleton) {
    TPoint foot = map.ToPixel(t.LeftFoot, 0), top = map.ToPixel(t.LeftFoot, degree);
    // Both ends of the singleton's line move one pixel to the right of the grey line.
    foot.X += 1;
    top.X += 1;
    return {foot, top};
  }
  if (scaled) {
    // A triangle has one peak, so both top corners sit at LeftShoulder.
    const long double right = shape == TTermShape::Trapezoid ? t.RightShoulder : t.LeftShoulder;
    std::vector<TPoint> p = {map.ToPixel(t.LeftFoot, 0), map.ToPixel(t.LeftShoulder, degree),
                             map.ToPixel(right, degree), map.ToPixel(t.RightFoot, 0)};
    // Only the feet move 2 pixels inward.
    p.front().X += 2;
    p.back().X -= 2;
    return p;
  }
  const auto [l, r] = FuzzyAlphaCut(t, degree);
  std::vector<TPoint> p = {map.ToPixel(t.LeftFoot, 0), map.ToPixel(l, degree), map.ToPixel(r, degree),
                           map.ToPixel(t.RightFoot, 0)};
  // The width is measured before the 2-pixel inward moves, so corners at x 50 and 53 would end
  // crossed at 52 and 51.
  const bool narrow = p[2].X - p[1].X < 4;
  const bool leftOnFoot = p[1].X == p[0].X, rightOnFoot = p[2].X == p[3].X;
  p[0].X += 2;
  p[1].X += 2;
  p[2].X -= 2;
  p[3].X -= 2;
  // A plateau narrower than 4 pixels would cross over: lower it and give its corners back
  // their place where they are not on the feet.
  if (narrow) {
    p[1].Y += 4;
    p[2].Y += 4;
    // A corner lying on its foot keeps the inward move together with that foot.
    if (!leftOnFoot) p[1].X -= 2;
    if (!rightOnFoot) p[2].X += 2;
  }
  return p;
}

bool PlotScalesTerms(const TFC& block) { return block.InferenceMode == 1 && block.DefuzzMethod < 3; }

std::vector<std::string> RuleListing(const TFC& block, int outputPin, const TMessageTexts& text) {
  const TLingVar& table = block.VariableTable;
  const TFuzzyRuleBase& rules = block.RuleBase;
  // Output variables follow the inputs in VariableOrder, so output pin 1 sits at NumInputs + 1.
  const int o = table.VariableOrder[static_cast<size_t>(block.NumInputs + outputPin)];
  std::vector<std::string> lines;
  const int count = CountFuzzyRules(rules, table);
  for (int r = 1; r <= count; ++r) {
    lines.push_back(text(1219) + " " + std::to_string(r) + ":");
    bool first = true;
    for (int v = 1; v <= table.Count; ++v) {
      const int t = rules.Entry(r, v);
      // Only input variables with a term in this rule are listed. A negative entry, such as -2,
      // prints the negation text before term 2.
      if (table[v].Kind != kInputVariable || t == 0) continue;
      // The first premise takes message 1220 and later ones take 1222.
      std::string line = first ? text(1220) + " " : text(1222) + "  ";
      first = false;
      line += "\t" + table[v].Name + " = ";
      if (t < 0) line += text(1307) + " ";
      line += table[v].Terms[static_cast<size_t>(std::abs(t))].Name;
      lines.push_back(line);
    }
    const int c = o >= 1 && o <= kMaxVariables ? std::abs(static_cast<int>(rules.Entry(r, o))) : 0;
    std::string conclusion = text(1221) + " \t" + (o >= 1 ? table[o].Name : std::string());
    conclusion += c == 0 ? " = ???" : " = " + table[o].Terms[static_cast<size_t>(c)].Name;
    lines.push_back(conclusion + " " + std::to_string(rules.Weights[static_cast<size_t>(r)]) + "%");
    lines.push_back("-------------------------");
  }
  return lines;
}

}  // namespace velix::fuzzy
