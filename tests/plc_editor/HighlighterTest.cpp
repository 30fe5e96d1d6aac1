// The colouring scanner: token table cases, comment state across lines, and the keyword set.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "plc/compiler/Compile.h"
#include "plc/editor/AwlHighlighter.h"

namespace velix::plc::editor {
namespace {

using K = AwlToken;

// Token start and length are 0-based offsets into line, so each token is shown as its own
// substring with whitespace tokens dropped. state is a by-value copy, so a comment opened on this
// line is not carried to the caller.
std::vector<std::pair<std::string, K>> Tokens(const std::string& line, int state = kRangeOutside) {
  std::vector<std::pair<std::string, K>> out;
  for (const auto& t : ScanAwlLine(line, state))
    if (t.kind != K::Space) out.emplace_back(line.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.length)), t.kind);
  return out;
}

// Some cases show fallbacks. An unknown address letter splits into the symbol "%I" and an
// identifier. A colon directly followed by "=" is not a label. "1..5" yields two separate dots. An
// unterminated string or exponent still counts as one String or Number token. Keyword matching
// ignores case.
TEST(Highlighter, TokenTable) {
  using V = std::vector<std::pair<std::string, K>>;
  const std::pair<std::string, V> cases[] = {
      {"LD %IX0.1", {{"LD", K::Key}, {"%IX0.1", K::Address}}},
      {"%IZ", {{"%I", K::Symbol}, {"Z", K::Identifier}}},
      {"% 1", {{"%", K::Symbol}, {"1", K::Number}}},
      {"%mw12", {{"%mw12", K::Address}}},
      {"T#1h_2m", {{"T", K::Identifier}, {"#1h_2m", K::Number}}},
      {"Start:", {{"Start:", K::Label}}},
      {"Start: LD", {{"Start:", K::Label}, {"LD", K::Key}}},
      {"Start:=", {{"Start", K::Identifier}, {":", K::Other}, {"=", K::Other}}},
      {"Timer1.Q", {{"Timer1.Q", K::Identifier}}},
      {"TON.Q", {{"TON.Q", K::Identifier}}},
      {"'a$'b'", {{"'a$'b'", K::String}}},
      {"'''x'", {{"'''x'", K::String}}},
      {"'open", {{"'open", K::String}}},
      {"1..5", {{"1", K::Number}, {".", K::Other}, {".", K::Other}, {"5", K::Number}}},
      {"3.25E", {{"3.25E", K::Number}}},
      {"(.(x", {{"(.", K::Symbol}, {"(", K::Symbol}, {"x", K::Identifier}}},
      {"int_to_real ldn Foo", {{"int_to_real", K::Key}, {"ldn", K::Key}, {"Foo", K::Identifier}}},
      {"LD (* c *) 1", {{"LD", K::Key}, {"(* c *)", K::Comment}, {"1", K::Number}}},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Tokens(line), expected) << line;
}

// The state variable carries an open comment from line to line. An empty line yields no tokens and
// leaves the state alone. A line wholly inside the comment is a single Comment token, even when it
// holds "LD".
TEST(Highlighter, CommentOpenOverThreeLines) {
  int state = kRangeOutside;
  auto first = ScanAwlLine("LD 1 (* open", state);
  EXPECT_EQ(state, kRangeInComment);
  EXPECT_EQ(first.back().kind, K::Comment);
  EXPECT_TRUE(ScanAwlLine("", state).empty());
  EXPECT_EQ(state, kRangeInComment);
  auto middle = ScanAwlLine("still LD", state);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].kind, K::Comment);
  EXPECT_EQ(state, kRangeInComment);
  auto last = ScanAwlLine("end *) ST Y", state);
  EXPECT_EQ(state, kRangeOutside);
  EXPECT_EQ(last[0].kind, K::Comment);
  // "end *)" is 6 characters, so the comment token ends right after the closing marker and the
  // scan returns to the outside state.
  EXPECT_EQ(last[0].length, 6);
  // Rescanning from the in-comment state through the helper shows that normal tokens resume after
  // the comment, ending with the identifier "Y".
  EXPECT_EQ(Tokens("end *) ST Y", kRangeInComment).back(), std::make_pair(std::string("Y"), K::Identifier));
}

// The keyword list must hold exactly the same set of "_TO_" conversions as the instruction table:
// 55 of the 132 keywords. "BOOL_TO_TIME" is absent from both sets.
TEST(Highlighter, KeywordsAreThe132WithTheInstructionTablesConversions) {
  EXPECT_EQ(AwlKeywords().size(), 132u);
  std::set<std::string> conversions;
  for (const auto& k : AwlKeywords())
    if (k.find("_TO_") != std::string::npos) conversions.insert(k);
  std::set<std::string> table;
  for (const auto& n : PlcCommandList().Names())
    if (n.find("_TO_") != std::string::npos) table.insert(n);
  EXPECT_EQ(conversions.size(), 55u);
  EXPECT_EQ(conversions, table);
  EXPECT_FALSE(IsAwlKeyword("BOOL_TO_TIME"));
  // Every keyword must also be found in lowercase, so lookup cannot depend on case. "LDX" being
  // rejected shows that a keyword prefix alone does not match.
  for (const auto& k : AwlKeywords()) {
    std::string lower = k;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_TRUE(IsAwlKeyword(lower)) << k;
  }
  EXPECT_FALSE(IsAwlKeyword("LDX"));
}

}  // namespace
}  // namespace velix::plc::editor
