#pragma once
// Words in the program text: the word at a position (for completion, hover hints and help) and
// the help topic a word leads to.
#include <string>
#include <string_view>

namespace velix::plc::editor {

struct WordSpan {
  int start = 0;  // first column of the word, from 1
  int end = 0;    // first column after it
  std::string text;
};

// Word characters are letters, digits, "_", "%" and ".". A column outside 1 .. length + 1
// gives an empty word at that column.
WordSpan WordAt(std::string_view line, int column);

// The help topic of a word: empty for the table of contents, one topic for every type
// conversion, else the word itself.
std::string HelpTopicOf(const std::string& word);

}  // namespace velix::plc::editor
