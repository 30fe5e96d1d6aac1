#pragma once
// What the fuzzy controller's debugger window shows, kept and computed in the core: per rule
// its firing degree and how often it fired, per input the range of values seen, the cell texts
// and bar extents of the two grids, the term outlines of the membership plot with their pixel
// shifts, and the rule listing. The window only paints what these functions give.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyInference.h"
#include "platform/Canvas.h"

namespace velix::fuzzy {

class TFC;

// Texts by message number.
using TMessageTexts = std::function<std::string(int)>;

struct TFCDebugger {
  uint8_t RunActive = 0;
  uint8_t SelectedOutput = 1;  // output pin shown in the plot
  bool OutputMenuEnabled = true;
  // Rows of the rule grid: slots 1 to the number of rules with a conclusion, in slot order;
  // row r stands for slot r, also where slot r itself holds no conclusion. Until the grids are
  // first sized (the block dialog's OK or a run start) every slot has its numbered row.
  int RuleRows = kMaxRules;
  std::array<float, kMaxRules + 1> RuleDegree{};        // per slot
  std::array<int32_t, kMaxRules + 1> RuleActiveCount{};  // per slot
  int32_t StepCount = 0;
  std::array<long double, kMaxVariables + 1> MinSeen{}, MaxSeen{};  // per input pin
  std::array<uint8_t, kMaxVariables + 1> BelowRange{}, AboveRange{};
  int InputRows = kMaxVariables;  // rows of the range grid below its header

  void ResetPlotState();
  // Rows: as many rule slots as rules with a conclusion, and the block's inputs.
  void SizeGrids(const TFC& block);
  void ResetRuleRows();
  void ResetRangeRows();
  void RunStart(const TFC& block);
  // After the block's step: seen ranges, rule degrees and counts.
  void StepUpdate(const TFC& block);

  // Column 2 of a rule row: the share of steps in which it fired.
  std::string RuleShareText(int row) const;
  // Column 0 of a rule row ("%3d" of the row) and of a range row ("%2d"); none beyond the rows.
  std::string RuleNumberText(int row) const;
  std::string RangeNumberText(int row) const;
  // Width of the navy bar of a rule row's degree in a cell `cellWidth` wide.
  int RuleBarWidth(int row, int cellWidth) const;
};

// The range cell of an input: the seen interval as a bar and the current value as a line,
// both in pixels within [left + 1, right - 1].
struct TRangeBar {
  int From = 0, To = 0, ValueX = 0;
};
// Nothing when the variable's range has no width.
std::optional<TRangeBar> RangeBarOf(const TFC& block, const TFCDebugger& dbg, int pin, int left, int right);

// Header texts of the rule grid (3 columns) and the range grid (4 columns).
std::array<std::string, 3> RuleGridHeader(const TMessageTexts& text);
std::array<std::string, 4> RangeGridHeader(const TMessageTexts& text);

// Maps plot values to pixels (y grows downward).
struct TPlotMapping {
  double XMin = 0, XMax = 1;  // value range
  int Left = 0, Right = 1;    // pixels
  double YMin = 0, YMax = 1;
  int Bottom = 1, Top = 0;
  TPoint ToPixel(long double x, long double y) const;
};

// The grey outline of a term in plot values.
std::vector<std::pair<long double, long double>> TermOutline(const TFuzzySet& term);
// The navy outline of a term activated to degree `degree`, in pixels, moved inside the grey
// one: scaled to the degree under product inference with a centroid or mean method, clipped
// at it otherwise.
std::vector<TPoint> ActivatedOutline(const TFuzzySet& term, long double degree, bool scaled,
                                     const TPlotMapping& map);
// Whether the block's plot scales activated terms (product inference, method 0 to 2).
bool PlotScalesTerms(const TFC& block);

// The rule base as the listing dialog shows it, for the output of pin `outputPin`: slots 1 to
// the number of rules with a conclusion.
std::vector<std::string> RuleListing(const TFC& block, int outputPin, const TMessageTexts& text);

}  // namespace velix::fuzzy
