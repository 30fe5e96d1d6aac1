// The rules of the generator's small dialogs: the stored command lines, the identifier list's
// columns, the report's colours and counts, and the identifier chosen in the assignment list.
#include <gtest/gtest.h>

#include "codegen/DialogRules.h"

namespace velix::codegen::test {
namespace {

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> v;
  for (int k = 1; k <= n; ++k) v.push_back("cmd" + std::to_string(k));
  return v;
}

TEST(CommandLines, CommitAndStore) {
  // A new command typed over nine stored ones goes first; eight of the old ones stay.
  std::vector<std::string> items = Numbered(9);
  const int sel = CommitCommandText(items, "make all");
  EXPECT_EQ(sel, 0);
  std::vector<std::string> expected = {"make all"};
  for (int k = 1; k <= 8; ++k) expected.push_back("cmd" + std::to_string(k));
  EXPECT_EQ(CommandLinesToStore(items, sel), expected);
  // Choosing the fifth of nine puts it first, the others behind in their old order.
  items = Numbered(9);
  const int fifth = CommitCommandText(items, "cmd5");
  EXPECT_EQ(fifth, 4);
  EXPECT_EQ(CommandLinesToStore(items, fifth),
            (std::vector<std::string>{"cmd5", "cmd1", "cmd2", "cmd3", "cmd4", "cmd6", "cmd7", "cmd8", "cmd9"}));
  // Items equal but for case are kept once; the commit compares exactly.
  items = {"Make", "other"};
  EXPECT_EQ(CommitCommandText(items, "MAKE"), 0);
  EXPECT_EQ(CommandLinesToStore(items, 0), (std::vector<std::string>{"MAKE", "other"}));
}

TEST(ParamIdentList, ColumnsFollowTheLongestRowAndTheHeader) {
  struct Case {
    std::vector<TParamIdent> Idents;
    std::vector<std::string> Columns;
  };
  const std::vector<Case> cases = {
      {{{0, {"Name", "Typ"}}, {1, {"a", "b", "c"}}}, {"Identifier", "Name", "Typ", "Att. No.3"}},
      {{{1, {"a"}}, {2, {"a", "b"}}, {3, {"a", "b", "c"}}}, {"Identifier", "Att. No.1", "Att. No.2", "Att. No.3"}},
      {{}, {"Identifier"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParamIdentColumns(c.Idents), c.Columns);
}

TEST(ParamIdentReport, ColoursAndCounts) {
  using C = TReportColour;
  const std::vector<std::string> lines = {"Block A ok",       "WARNUNG: kein Identifier", "\tBlock B",
                                          "fehler in Block C", "\tdetail",                 "Zusammenfassung",
                                          "\tindented after black"};
  const TReportView v = ColourReport(lines);
  EXPECT_EQ(v.Colours, (std::vector<C>{C::Black, C::Blue, C::Blue, C::Red, C::Red, C::Black, C::Black}));
  EXPECT_EQ(v.Errors, 1);
  EXPECT_EQ(v.Warnings, 1);
  EXPECT_EQ(v.Summary(), "Fehler : 1   Warnungen: 1");
  EXPECT_EQ(ColourReport({"\tfirst"}).Colours, std::vector<C>{C::Black});
}

TEST(ParamIdentReport, ItemNumbers) {
  for (auto [item, number] : {std::pair{"0 (löschen)", 0}, {"12", 12}, {"7", 7}, {"", 0}, {"x1", 0},
                              {"2000000000", 2000000000}, {"2147483647", 2147483647}, {"2147483648", 0}, {"12x", 0}})
    EXPECT_EQ(ParamIdentOfItem(item), number) << item;
}

}  // namespace
}  // namespace velix::codegen::test
