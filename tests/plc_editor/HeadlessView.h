/*
 * Fakes the editor window for tests by keeping all window state in public fields that the editor
 * logic writes and the test reads afterwards. Dialogs do not block: Ask takes its reply from the
 * answers queue, and both file-name dialogs take theirs from the shared fileNames queue. The test
 * must therefore fill those queues, in call order, before triggering code that asks. Window calls
 * with no observable effect, such as ProcessPendingEvents and MessagesChanged, do nothing.
 */
#pragma once
// A window stand-in for the editor logic: it keeps the text and records what the logic asked
// of the window, and answers dialogs from queues the test fills.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plc/editor/AwlEditorView.h"
#include "plc/editor/EditorCommands.h"

namespace velix::plc::editor::test {

class HeadlessView : public IAwlEditorView {
 public:
  void ShowWindow() override { visible = true; }
  void HideWindow() override { visible = false; }
  void BringToFront() override { ++frontCalls; }
  bool IsWindowVisible() const override { return visible; }
  bool IsMinimized() const override { return minimized; }
  bool IsMaximized() const override { return maximized; }
  void Minimize() override { minimized = true; }
  void SetCaptions(const std::string& editor, const std::string& prefix) override {
    caption = editor;
    toolPrefix = prefix;
  }
  void ApplyCommands(const EditorCommandStates& s) override { commands = s; }
  void SetHintsEnabled(bool on) override { hints = on; }
  void ProcessPendingEvents(bool) override {}
  WindowLayout CurrentLayout() const override { return layout; }
  void ApplyLayout(const WindowLayout& l) override { layout = l; }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool IsModified() const override { return modified; }
  void SetModified(bool on) override { modified = on; }
  // Counts newlines plus one, so empty text is one line and a trailing newline adds an empty last
  // line. The seven-line program in EditorWordsTest has six newlines and gives 7.
  int LineCount() const override {
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
  }
  int CaretLine() const override { return caretLine; }
  // The reply also carries topLine, so SetCaret followed by Caret restores the scroll position as
  // well as the caret.
  CaretPlace Caret() const override { return {caretLine, caretColumn, topLine}; }
  void SetCaret(const CaretPlace& at) override {
    caretLine = at.line;
    caretColumn = at.column;
    topLine = at.topLine;
  }
  void SetReadOnly(bool on) override { readOnly = on; }
  // Only hasSelection is written, taken from the selection field. Every other member of s keeps
  // what the caller put there.
  void FillEditState(EditorCommandInput& s) const override { s.hasSelection = selection; }
  int ProtectedLineCount() const override { return protectedLines; }
  void SetProtectedLineCount(int n) override { protectedLines = n; }
  void SetCurrentLine(int line) override { currentLine = line; }
  void ShowErrorPosition(int line, int column) override {
    errorLine = line;
    errorColumn = column;
  }
  // A negative image removes the line's entry, so gutter holds only lines that currently show a
  // mark.
  void SetGutterMark(int line, int image) override {
    if (image < 0) gutter.erase(line);
    else gutter[line] = image;
  }
  void MessagesChanged() override {}
  void SelectMessage(int index) override { selectedMessage = index; }
  void ShowMessagePanel() override { messagePanel = true; }
  bool IsMessagePanelShown() const override { return messagePanel; }
  // Every question text is recorded even when no answer is queued. In that case the reply is
  // Cancel, so an unprepared test takes the cancelling path. Caption and flag are ignored.
  DialogAnswer Ask(const std::string& t, const std::string&, bool) override {
    questions.push_back(t);
    DialogAnswer a = answers.empty() ? DialogAnswer::Cancel : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void Inform(const std::string& t, const std::string&) override { informed.push_back(t); }
  // Going through Inform means error texts also land in informed. errorBoxes tells errors apart
  // from plain notices.
  void InformError(const std::string& t, const std::string& c) override {
    Inform(t, c);
    ++errorBoxes;
  }
  std::optional<std::string> AskSaveFileName(const std::string&) override { return Next(); }
  std::optional<std::string> AskOpenFileName(const std::string&, bool) override { return Next(); }

  // Both file dialogs share this queue. An empty queue yields nullopt, which reads as a cancelled
  // dialog, and a queued nullopt entry does the same for one specific call.
  std::optional<std::string> Next() {
    if (fileNames.empty()) return std::nullopt;
    auto n = fileNames.front();
    fileNames.pop_front();
    return n;
  }

  std::string text, caption, toolPrefix;
  bool visible = false, minimized = false, maximized = false, modified = false, readOnly = false, hints = false;
  bool selection = false, messagePanel = false;
  // Caret fields start at 1 to match the editor's 1-based lines. The line fields start at 0, and
  // selectedMessage starts at -1, before the logic sets them.
  int caretLine = 1, caretColumn = 1, topLine = 1, protectedLines = 0, currentLine = 0, errorLine = 0, errorColumn = 0;
  int selectedMessage = -1, frontCalls = 0, errorBoxes = 0;
  std::map<int, int> gutter;
  EditorCommandStates commands;
  WindowLayout layout;
  std::vector<std::string> questions, informed;
  std::deque<DialogAnswer> answers;
  std::deque<std::optional<std::string>> fileNames;
};

}  // namespace velix::plc::editor::test
