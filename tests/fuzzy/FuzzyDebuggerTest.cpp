// What the debugger window shows, computed in the core: rule shares and rows, seen ranges and
// their bars, the activated term outlines and the rule listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "tests/platform/CommaLocale.h"
#include "tests/sources_dynamic/RunFixture.h"

using namespace velix;
using namespace velix::fuzzy;
using namespace velix::blocks::test;

namespace {

std::string Numbered(int id) { return "#" + std::to_string(id); }

class DebuggerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNumberedTexts();
    form.Ui = &ui;
    block = Add(form, new TFC(&form));
    block->BlockName = "Regler";
    block->FuzzyFileName = std::string(VELIX_TEST_DATA) + "/fuzzy/negation_weight.FUZ";
    source = Add(form, new TSignal(&form, [this](long double) { return x; }));
    block->Inputs[1] = {source, 1};
    ASSERT_TRUE(block->CanSimulate());
  }
  void Step(long double value) {
    x = value;
    source->Simulate(0, 0);
    block->Simulate(0, 0);
  }
  TMainForm form;
  TScriptedUiServices ui;
  TFC* block = nullptr;
  model::TBlock* source = nullptr;
  long double x = 0;
};

}  // namespace

// Rules: 1 "not A -> H", 2 "B -> L" weight 50 %, 3 "-> M" weight 25 % (no premise).
TEST_F(DebuggerFixture, SharesRowsAndRangesOfARun) {
  block->Debugger.RunStart(*block);
  block->Debugger.RunActive = 1;
  ASSERT_EQ(block->Debugger.RuleRows, 3);
  const long double inputs[12] = {0.5, 1.5, 0.25, 1.75, 0.75, 1, 2.5, 0, 0.5, 0.25, 0.75, 0.5};
  for (long double v : inputs) Step(v);
  EXPECT_EQ(block->Debugger.StepCount, 12);
  // B fires above 1 (three of the twelve inputs); the rule without premise always fires.
  EXPECT_EQ(block->Debugger.RuleShareText(2), "25.0 %");
  EXPECT_EQ(block->Debugger.RuleShareText(3), "100.0 %");
  EXPECT_EQ(block->Debugger.RuleActiveCount[4], -1) << "rows beyond the rules stay empty";
  EXPECT_EQ(block->Debugger.RuleShareText(4), "");
  EXPECT_FLOAT_EQ(block->Debugger.RuleDegree[3], 0.25f);
  EXPECT_EQ(block->Debugger.RuleBarWidth(3, 101), 25);
  // The input went above its range 0..2 (to 2.5) but never below.
  EXPECT_EQ(block->Debugger.AboveRange[1], 1);
  EXPECT_EQ(block->Debugger.BelowRange[1], 0);
  const auto bar = RangeBarOf(*block, block->Debugger, 1, 100, 300);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->From, 101) << "seen minimum 0 on the range's start, kept off the edge";
  EXPECT_EQ(bar->To, 299) << "seen maximum 2.5 beyond the range, kept inside";
  EXPECT_EQ(bar->ValueX, 150) << "the last value 0.5";

  block->Debugger.StepCount = 0;
  EXPECT_EQ(block->Debugger.RuleShareText(2), " 0.0");
  block->VariableTable[1].RangeMax = block->VariableTable[1].RangeMin;
  EXPECT_FALSE(RangeBarOf(*block, block->Debugger, 1, 100, 300)) << "a range without width draws no bar";
}

// The share column is written by the run-time library's format: a decimal point also on a
// desktop whose locale writes a comma, and a half in the last place rounded away from zero.
TEST(DebuggerShares, ShareTextsKeepTheDecimalPointAndRoundHalvesUp) {
  TFCDebugger dbg;
  dbg.RunActive = 1;
  const struct {
    int32_t count, steps;
    const char* text;
  } rows[] = {
      {3, 12, "25.0 %"}, {12, 12, "100.0 %"}, {1, 16, " 6.3 %"}, {1, 3, "33.3 %"}, {5, 0, " 0.0"},
  };
  int skipped = 0;
  for (bool comma : {false, true}) {
    std::optional<velix::test::TCommaLocale> locale;
    if (comma && !locale.emplace().Active()) {
      std::printf("skipped row 'decimal comma locale': no locale with a decimal comma is installed\n");
      ++skipped;
      continue;
    }
    for (const auto& r : rows) {
      dbg.RuleActiveCount[1] = r.count;
      dbg.StepCount = r.steps;
      EXPECT_EQ(dbg.RuleShareText(1), r.text) << r.count << " of " << r.steps << (comma ? ", comma locale" : "");
    }
  }
  std::printf("%d of 2 locale rows skipped\n", skipped);
}

// The grid and the listing take slots 1 to the number of rules with a conclusion, wherever
// those rules stand: a slot without conclusion among them is shown, one beyond them is not.
TEST_F(DebuggerFixture, RowsAreTheFirstSlotsUpToTheNumberOfRules) {
  block->RuleBase.Entries[2][2] = 0;    // rule 2 loses its conclusion
  block->RuleBase.Entries[200][2] = 1;  // a rule far down the slots
  block->Debugger.RunStart(*block);
  block->Debugger.RunActive = 1;
  ASSERT_EQ(block->Debugger.RuleRows, 3);
  EXPECT_EQ(block->Debugger.RuleActiveCount[3], 0);
  EXPECT_EQ(block->Debugger.RuleActiveCount[4], -1);
  Step(2);  // B has degree 1 there; rule 2 weighs it with 50 %, rule 3 always fires with 25 %
  EXPECT_FLOAT_EQ(block->Debugger.RuleDegree[2], 0.5f) << "row 2 is slot 2, premise without conclusion";
  EXPECT_EQ(block->Debugger.RuleShareText(2), "100.0 %");
  EXPECT_FLOAT_EQ(block->Debugger.RuleDegree[200], -1.0f) << "slot 200 lies beyond the rows";
  const auto listing = RuleListing(*block, 1, Numbered);
  const std::vector<std::string> rule2 = {"#1219 2:", "#1220 \tx = B", "#1221 \ty = ??? 50%"};
  EXPECT_NE(std::search(listing.begin(), listing.end(), rule2.begin(), rule2.end()), listing.end());
  EXPECT_EQ(std::count(listing.begin(), listing.end(), "#1219 3:"), 1);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), "#1219 200:"), 0);
}

TEST_F(DebuggerFixture, RuleListingNamesConditionsAndConclusions) {
  const std::vector<std::string> expected = {
      "#1219 1:", "#1220 \tx = #1307 A", "#1221 \ty = H 100%", "-------------------------",
      "#1219 2:", "#1220 \tx = B",       "#1221 \ty = L 50%",  "-------------------------",
      "#1219 3:", "#1221 \ty = M 25%",   "-------------------------"};
  EXPECT_EQ(RuleListing(*block, 1, Numbered), expected);
  EXPECT_EQ(RuleGridHeader(Numbered), (std::array<std::string, 3>{"#1219", "#1577", "#1578"}));
  EXPECT_EQ(RangeGridHeader(Numbered), (std::array<std::string, 4>{"#1335", "<<", "#1576", ">>"}));
}

TEST(FuzzyPlot, ActivatedTermsAreClippedOrScaledInsideTheirOutline) {
  TFuzzySet triangle;
  triangle.Shape = static_cast<uint8_t>(TTermShape::Triangle);
  triangle.LeftFoot = 0;
  triangle.LeftShoulder = 1;
  triangle.RightFoot = 2;
  triangle.Height = 1;
  const TPlotMapping map{0, 2, 0, 200, 0, 1, 100, 0};
  using P = std::vector<TPoint>;
  EXPECT_EQ(ActivatedOutline(triangle, 0.5L, false, map), (P{{2, 100}, {52, 50}, {148, 50}, {198, 100}}));
  EXPECT_EQ(ActivatedOutline(triangle, 0.5L, true, map), (P{{2, 100}, {100, 50}, {100, 50}, {198, 100}}));
  // A plateau narrower than 4 pixels is lowered by 4 and keeps its corners' places.
  EXPECT_EQ(ActivatedOutline(triangle, 0.99L, false, map), (P{{2, 100}, {99, 5}, {101, 5}, {198, 100}}));
  TFuzzySet singleton = triangle;
  singleton.Shape = static_cast<uint8_t>(TTermShape::Singleton);
  singleton.LeftFoot = 1;
  EXPECT_EQ(ActivatedOutline(singleton, 0.25L, true, map), (P{{101, 100}, {101, 75}}));
  EXPECT_EQ(TermOutline(triangle).size(), 3u);
}
