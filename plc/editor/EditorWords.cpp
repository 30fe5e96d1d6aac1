/*
 * A word is found by widening from the given column in both directions across word characters.
 * Columns count from 1, and the column just past the last character is allowed. Example: for "L
 * MW10" at column 4, the start moves to 3 and the end to 7, which gives "MW10". Any word holding
 * "_TO_", in any case, leads to a single shared help topic.
 */
#include "plc/editor/EditorWords.h"

#include <cctype>

namespace velix::plc::editor {

namespace {
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '.'; }
}  // namespace

WordSpan WordAt(std::string_view line, int column) {
  WordSpan w{column, column, {}};
  const int length = static_cast<int>(line.size());
  if (column < 1 || column > length + 1) return w;
  while (w.start > 1 && WordChar(line[static_cast<size_t>(w.start - 2)])) --w.start;
  while (w.end <= length && WordChar(line[static_cast<size_t>(w.end - 1)])) ++w.end;
  w.text = std::string(line.substr(static_cast<size_t>(w.start - 1), static_cast<size_t>(w.end - w.start)));
  return w;
}

std::string HelpTopicOf(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("_TO_") != std::string::npos ? "XXXX_TO_YYYY" : word;
}

}  // namespace velix::plc::editor
