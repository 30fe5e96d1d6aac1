#pragma once
// The editor and debugger window of one soft-PLC block: the edit control, the message list, the
// menus and tool buttons of the editing and debugging commands, and the status bar.
#include <QMainWindow>

#include <functional>
#include <optional>

#include <map>
#include <memory>
#include <vector>

#include "plc/editor/AwlEditor.h"

class QAction;
class QDialog;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;

namespace velix::plc::editor {

class AwlEdit;
class MemEditor;
class KlammerStackForm;
class WatchDlg;
class DockForm;

class AwlEditorWindow : public QMainWindow, public IAwlEditorView {
  Q_OBJECT
 public:
  AwlEditorWindow(const std::string& modulePath, const std::string& sideFileFolder, QWidget* parent = nullptr);
  ~AwlEditorWindow() override;

  TAWLEditor& Core() { return *Editor; }
  AwlEdit& Edit() { return *EditControl; }
  QListWidget& MessageList() { return *Messages; }
  QAction* Action(EditorCommand c) const;
  MemEditor& MemoryWindow() { return *Memory; }
  KlammerStackForm& StackWindow() { return *Stack; }
  WatchDlg& WatchWindow() { return *Watch; }
  QComboBox& DesktopCombo() { return *Desktops; }
  QMenu& FileMenu() { return *FileMenuPtr; }
  QMenu& HistoryPopup() { return *HistoryPopupPtr; }
  // The tool windows and the message panel follow their toggles.
  void UpdateDockWindows();
  // Whenever the window comes up anew (shown modally, or restored from the task bar): the tool
  // windows follow their toggles, then the stored layout places and switches on the windows.
  void ArrangeShownWindows();
  // All desktop names and "<kein>" last; the given name selected, none without a name (a
  // desktop may be named by the empty text).
  void FillDesktopCombo(const std::optional<std::string>& selected);
  void RebuildHistoryMenus();
  // F1: the help page of a word (the table of contents for none).
  void ShowKeywordHelp(const QString& word);
  // The completion request of the edit control: candidates from a compile near the caret.
  void GuessCompletions();
  bool ExportRtf(const QString& path);

  // How modal dialogs are shown, how a help topic is opened and how a desktop name is asked
  // for; tests replace them.
  std::function<int(QDialog&)> ExecModal;
  std::function<void(const QString& topic)> HelpViewer;
  // The plug-in's folder and file name with the extension ".chm".
  QString HelpFilePath() const;
  std::function<std::optional<QString>()> AskDesktopName;
  // How the name of a file to write is asked for (caption, proposed name, filter); empty when
  // cancelled. Tests replace it.
  std::function<QString(const QString& caption, const QString& proposed, const QString& filter)> AskWriteFileName;
  QString StatusText(int panel) const;
  // The hover hint for the text under a point of the edit control's viewport; empty for none.
  QString HintAt(QPoint at) const;

  // ---- IAwlEditorView ----
  void ShowWindow() override;
  void HideWindow() override;
  void BringToFront() override;
  bool IsWindowVisible() const override { return isVisible(); }
  bool IsMinimized() const override { return isMinimized(); }
  bool IsMaximized() const override { return isMaximized(); }
  void Minimize() override { showMinimized(); }
  void SetCaptions(const std::string& editor, const std::string& toolPrefix) override;
  void ApplyCommands(const EditorCommandStates& states) override;
  void SetHintsEnabled(bool on) override;
  void ProcessPendingEvents(bool wait) override;
  WindowLayout CurrentLayout() const override;
  void ApplyLayout(const WindowLayout& layout) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool IsModified() const override;
  void SetModified(bool on) override;
  int LineCount() const override;
  int CaretLine() const override;
  CaretPlace Caret() const override;
  void SetCaret(const CaretPlace& at) override;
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
  bool IsMessagePanelShown() const override;
  DialogAnswer Ask(const std::string& text, const std::string& caption, bool withCancel) override;
  void Inform(const std::string& text, const std::string& caption) override;
  void InformError(const std::string& text, const std::string& caption) override;
  std::optional<std::string> AskSaveFileName(const std::string& current) override;
  std::optional<std::string> AskOpenFileName(const std::string& current, bool protectedLines) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenus();
  void BuildMessageList();
  void BuildToolWindows();
  void BuildMoreMenus(QMenu* file, QMenu* edit, QMenu* view, QMenu* start);
  void BuildToolBar();
  void FollowEditor();
  // Takes the minimised state off a tool window (the window manager's, left from an iconified editor).
  static void ClearMinimized(QWidget& tool);
  void DesktopChosen(int index);
  void SaveDesktopClicked();
  void DeleteDesktopClicked();
  void HistoryChosen(int index);
  void BreakpointsClicked();
  void PropertiesClicked();
  void EditorFontClicked();
  void SearchFoldersClicked();
  void InfoClicked();
  void HelpClicked();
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
  void ToolLayout(WindowLayout& l) const;
  void ApplyToolLayout(const WindowLayout& l);
  void ApplyToolCaptions();
  void FindClicked();
  void FindNextClicked();
  void ReplaceClicked();
  void PrintClicked();
  void RtfClicked();
  void ReportWriteFailure(const QString& path);

  AwlEdit* EditControl;
  QListWidget* Messages;
  QWidget* MessagePanel;
  std::map<EditorCommand, QAction*> Actions;
  QAction* MessagesAction = nullptr;
  QAction* StackAction = nullptr;
  QAction* WatchAction = nullptr;
  QAction* MemoryAction = nullptr;
  MemEditor* Memory = nullptr;
  KlammerStackForm* Stack = nullptr;
  WatchDlg* Watch = nullptr;
  QComboBox* Desktops = nullptr;
  QMenu* FileMenuPtr = nullptr;
  QMenu* HistoryPopupPtr = nullptr;
  QAction* HistoryAnchor = nullptr;
  std::vector<QAction*> HistoryActions;
  QLabel* Status[4] = {};
  std::unique_ptr<TAWLEditor> Editor;
  bool Filling = false;
  QString ToolPrefix;
  std::string ModulePath;
  bool HistoryEnabled = true;  // the history items' state in the command table
  std::pair<int, int> ErrorCaret{-1, -1};  // where showing a message put the caret
};

}  // namespace velix::plc::editor
