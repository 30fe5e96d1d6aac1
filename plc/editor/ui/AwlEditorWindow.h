#pragma once
// The editor and debugger window of one soft-PLC block: the edit control, the message list, the
// menus and tool buttons of the editing and debugging commands, and the status bar.
#include <QMainWindow>

#include <map>
#include <memory>

#include "plc/editor/AwlEditor.h"

class QAction;
class QLabel;
class QListWidget;

namespace velix::plc::editor {

class AwlEdit;

class AwlEditorWindow : public QMainWindow, public IAwlEditorView {
  Q_OBJECT
 public:
  AwlEditorWindow(const std::string& modulePath, const std::string& sideFileFolder, QWidget* parent = nullptr);
  ~AwlEditorWindow() override;

  TAWLEditor& Core() { return *Editor; }
  AwlEdit& Edit() { return *EditControl; }
  QListWidget& MessageList() { return *Messages; }
  QAction* Action(EditorCommand c) const;
  QString StatusText(int panel) const;
  // The hover hint for the text under a point of the edit control's viewport; empty for none.
  QString HintAt(QPoint at) const;

  // ---- IAwlEditorView ----
  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void BringToFront() override;
  bool IsWindowVisible() const override { return isVisible(); }
  bool IsMinimized() const override { return isMinimized(); }
  bool IsMaximized() const override { return isMaximized(); }
  void Minimize() override { showMinimized(); }
  void SetCaptions(const std::string& editor, const std::string& toolPrefix) override;
  void ApplyCommands(const EditorCommandStates& states) override;
  void SetHintsEnabled(bool) override {}
  void ProcessPendingEvents(bool wait) override;
  WindowLayout CurrentLayout() const override;
  void ApplyLayout(const WindowLayout& layout) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool IsModified() const override;
  void SetModified(bool on) override;
  int LineCount() const override;
  int CaretLine() const override;
  void SetReadOnly(bool on) override;
  void FillEditState(EditorCommandInput& state) const override;
  int ProtectedLineCount() const override;
  void SetProtectedLineCount(int n) override;
  void SetCurrentLine(int line) override;
  void ShowErrorPosition(int line, int column) override;
  void SetGutterMark(int line, int image) override;
  void MessagesChanged() override;
  void SelectMessage(int index) override;
  void ShowMessagePanel() override;
  DialogAnswer Ask(const std::string& text, const std::string& caption, bool withCancel) override;
  void Inform(const std::string& text, const std::string& caption) override;
  std::optional<std::string> AskSaveFileName(const std::string& current) override;
  std::optional<std::string> AskOpenFileName(const std::string& current, bool protectedLines) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildMessageList();
  QAction* AddAction(QMenu* menu, EditorCommand c, const QString& caption, const QKeySequence& key,
                     void (AwlEditorWindow::*slot)());
  void UpdateStatus();
  void OnTextChanged();

  void NewClicked() { Editor->NewProgram(); }
  void OpenClicked() { Editor->Open(); }
  void SaveClicked() { Editor->Save(); }
  void SaveAsClicked() { Editor->SaveAs(); }
  void CloseClicked() { close(); }
  void CompileClicked() { Editor->Compile(); }
  void FormatClicked() { Editor->Format(); }
  void RunClicked() { Editor->RunClick(); }
  void StopClicked() { Editor->StopClick(); }
  void StepClicked() { Editor->SingleInstructionClick(); }
  void LeaveClicked() { Editor->LeaveBracketClick(); }
  void BreakpointClicked() { Editor->ToggleBreakpoint(CaretLine()); }
  void ToggleMessages();

  AwlEdit* EditControl;
  QListWidget* Messages;
  QWidget* MessagePanel;
  std::map<EditorCommand, QAction*> Actions;
  QAction* MessagesAction = nullptr;
  QLabel* Status[4] = {};
  std::unique_ptr<TAWLEditor> Editor;
  bool Filling = false;
};

}  // namespace velix::plc::editor
