#pragma once
// What the editor's logic needs of its window. The Qt window implements it; tests use a
// headless one. Every call the block runtime makes on the window goes through here too.
#include <optional>
#include <string>

#include "plc/editor/WindowLayout.h"

namespace velix::plc::editor {

class EditorCommandStates;
struct EditorCommandInput;

enum class DialogAnswer { Yes, No, Cancel };

// Where the caret stands and which line is on top, lines from 1; the column as the control
// counts it, so a place read can be put back.
struct CaretPlace {
  int line = 1;
  int column = 1;
  int topLine = 1;
};

class IAwlEditorView {
 public:
  virtual ~IAwlEditorView() = default;

  // ---- window ----
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;  // the tool windows too
  virtual void BringToFront() = 0;
  virtual bool IsWindowVisible() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual void Minimize() = 0;
  virtual void SetCaptions(const std::string& editor, const std::string& toolPrefix) = 0;
  virtual void ApplyCommands(const EditorCommandStates& states) = 0;
  virtual void SetHintsEnabled(bool on) = 0;
  // Bounds and visibility of the window and its tool windows.
  virtual WindowLayout CurrentLayout() const = 0;
  virtual void ApplyLayout(const WindowLayout& layout) = 0;
  // Lets the window process what is pending; with wait, blocks until something arrives.
  virtual void ProcessPendingEvents(bool wait) = 0;

  // ---- the edit control ----
  virtual std::string Text() const = 0;  // UTF-8, LF line ends
  virtual void SetText(const std::string& text) = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool on) = 0;
  virtual int LineCount() const = 0;
  virtual int CaretLine() const = 0;  // from 1
  virtual CaretPlace Caret() const = 0;
  virtual void SetCaret(const CaretPlace& at) = 0;
  virtual void SetReadOnly(bool on) = 0;
  // Undo, redo, selection and clipboard state for the command table.
  virtual void FillEditState(EditorCommandInput& state) const = 0;
  virtual int ProtectedLineCount() const = 0;
  virtual void SetProtectedLineCount(int n) = 0;
  virtual void SetCurrentLine(int line) = 0;  // 0 removes the mark
  // Caret to line and column (compiler columns), line centred and marked as error line.
  virtual void ShowErrorPosition(int line, int column) = 0;
  virtual void SetGutterMark(int line, int image) = 0;  // image -1 removes the marks of the line

  // ---- the message list ----
  virtual void MessagesChanged() = 0;
  virtual void SelectMessage(int index) = 0;
  virtual void ShowMessagePanel() = 0;
  virtual bool IsMessagePanelShown() const = 0;  // its toggle is down

  // ---- dialogs ----
  virtual DialogAnswer Ask(const std::string& text, const std::string& caption, bool withCancel) = 0;
  virtual void Inform(const std::string& text, const std::string& caption) = 0;
  virtual void InformError(const std::string& text, const std::string& caption) = 0;  // with the error icon
  virtual std::optional<std::string> AskSaveFileName(const std::string& current) = 0;
  virtual std::optional<std::string> AskOpenFileName(const std::string& current, bool protectedLines) = 0;
};

}  // namespace velix::plc::editor
