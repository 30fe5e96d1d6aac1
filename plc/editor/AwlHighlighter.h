#pragma once
// The syntax colouring scanner of the instruction-list editor: splits one line into tokens and
// carries the open-comment state from line to line.
#include <string>
#include <string_view>
#include <vector>

namespace velix::plc::editor {

enum class AwlToken {
  Comment = 0, Identifier = 1, Key = 2, Label = 3, EndOfLine = 4, Number = 5, Address = 6,
  Space = 7, String = 8, Symbol = 9, Other = 10,
};

struct AwlTokenSpan {
  int start = 0;
  int length = 0;
  AwlToken kind = AwlToken::Other;
};

// Line range states: outside a comment, and inside a comment opened on an earlier line.
constexpr int kRangeOutside = 10;
constexpr int kRangeInComment = 0;

// Scans one line (without its line end); state is the range state at the line's start and
// becomes the state at its end.
std::vector<AwlTokenSpan> ScanAwlLine(std::string_view line, int& state);
bool IsAwlKeyword(std::string_view word);
// The 132 keywords, for tests and completion.
const std::vector<std::string>& AwlKeywords();

}  // namespace velix::plc::editor
