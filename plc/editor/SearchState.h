#pragma once
// What search and replace remember between uses (options, texts, histories of the last ten
// texts, newest first), the text the search dialog proposes, and where the replace question
// goes beside the occurrence.
#include <string>
#include <vector>

namespace velix::plc::editor {

struct SearchState {
  bool backwards = false;
  bool caseSensitive = false;
  bool fromCaret = true;
  bool selectionOnly = false;
  bool textAtCaret = true;
  bool wholeWords = false;
  std::string searchText;
  std::vector<std::string> searchHistory;
  std::string replaceText;
  std::vector<std::string> replaceHistory;
};

constexpr int kSearchHistoryMax = 10;

// The text goes to the top; an equal entry elsewhere is removed; the list keeps ten entries.
void PushHistory(std::vector<std::string>& history, const std::string& text);
// The history as the dialogs store it: one entry per line, CR LF between entries.
std::string JoinHistory(const std::vector<std::string>& history);
std::vector<std::string> SplitHistory(const std::string& text);

// The search text the dialog proposes: a selection within one line, else the word at the caret.
std::string ProposedSearchText(const std::string& selection, const std::string& wordAtCaret);

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Where the replace question goes: beside the occurrence at (x, y1) with line height, inside the
// edit control's rectangle r; above the line when the line is in the lower third.
void PlaceConfirmation(const ScreenRect& r, int x, int y1, int lineHeight, int width, int height, int& left, int& top);

}  // namespace velix::plc::editor
