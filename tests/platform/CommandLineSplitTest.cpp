// Splitting a command line into arguments by the Windows quoting rules.
#include "platform/ProcessStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix {
namespace {

TEST(CommandLineSplit, WindowsQuotingRules) {
  using V = std::vector<std::string>;
  const struct {
    const char* Line;
    V Args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog  a\tb  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},  // name: no escapes
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},                       // an empty quoted argument stays
      {"p \\\"a", {"p", "\"a"}},                   // 1 backslash + quote: literal quote
      {"p \\\\\"a b\"", {"p", "\\a b"}},           // 2 backslashes + quote: one, quote opens
      {"p \\\\\\\"a", {"p", "\\\"a"}},             // 3: one backslash and a literal quote
      {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},         // backslashes without a quote stand
      {"p \"a\"\"b\"", {"p", "a\"b"}},             // "" inside quotes: a literal quote
      {"p $(rm -rf x) ; `y` | z", {"p", "$(rm", "-rf", "x)", ";", "`y`", "|", "z"}},
      {"p \"unclosed arg", {"p", "unclosed arg"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.Line), c.Args) << c.Line;
}

}  // namespace
}  // namespace velix
