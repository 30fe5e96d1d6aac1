/*
 * Handles the search and replace histories, the proposed search text, and where to place the
 * replace question. Histories are kept newest first and limited to ten entries. They are stored as
 * text joined with CR LF and split again on any line-end style.
 */
#include "plc/editor/SearchState.h"

#include <algorithm>

namespace velix::plc::editor {

void PushHistory(std::vector<std::string>& history, const std::string& text) {
  // Every equal entry is removed (case-sensitive) before the text goes on top.
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  history.insert(history.begin(), text);
  if (static_cast<int>(history.size()) > kSearchHistoryMax) history.resize(kSearchHistoryMax);
}

std::string JoinHistory(const std::vector<std::string>& history) {
  std::string out;
  // At most ten entries are joined, even when the vector holds more.
  for (size_t i = 0; i < history.size() && i < static_cast<size_t>(kSearchHistoryMax); ++i) {
    if (i > 0) out += "\r\n";
    out += history[i];
  }
  return out;
}

std::vector<std::string> SplitHistory(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    // Entries end at CR LF, a lone CR or a lone LF. Example: "a\r\n\r\nb" gives "a", "", "b". A
    // trailing line end adds no empty entry, and empty text gives an empty list.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

std::string ProposedSearchText(const std::string& selection, const std::string& wordAtCaret) {
  // A selection that spans lines falls back to the word at the caret.
  if (!selection.empty() && selection.find_first_of("\r\n") == std::string::npos) return selection;
  return wordAtCaret;
}

void PlaceConfirmation(const ScreenRect& r, int x, int y1, int lineHeight, int width, int height, int& left, int& top) {
  const int y2 = y1 + lineHeight;
  // A question as wide as r or wider is centred on r. Otherwise it starts at x, moved left just
  // enough to end at r.right.
  if (width >= r.right - r.left) left = r.left + ((r.right - r.left) - width) / 2;
  else left = x + width > r.right ? r.right - width : x;
  // A line whose bottom is in the lower third gets the question above it; otherwise the question
  // goes below. Either way there is a 4-pixel gap.
  if (y2 > r.top + (r.bottom - r.top) * 2 / 3) top = y1 - height - 4;
  else top = y2 + 4;
}

}  // namespace velix::plc::editor
