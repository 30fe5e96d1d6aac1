#pragma once
// The instruction-list edit control: protected declaration lines at the top, breakpoint marks
// in the gutter that move with the text, and marks for the current and the error line.
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plc/editor/EditorWords.h"
#include "plc/editor/SearchState.h"

class QDialog;
class QLabel;
class QsciPrinter;
class QListWidget;
class QTimer;

namespace velix::plc::editor {

class AwlLexer;

class AwlEdit : public QsciScintilla {
  Q_OBJECT
 public:
  // Background markers paint in number order, a later one over an earlier one: a breakpoint
  // line's colour, then protected, current and error line. The gutter images come after them.
  enum Marker {
    kValidLine = 0,
    kInvalidLine = 1,
    kProtected = 3,
    kCurrent = 4,
    kError = 5,
    kBreakpoint = 6,
    kConditional = 7,
    kInvalid = 8
  };
  // Text colours laid over the syntax colours of a marked line.
  enum TextIndicator { kWhiteText = 8, kBlackText = 9 };

  explicit AwlEdit(QWidget* parent = nullptr);

  void SetProtectedLines(int count);
  // Marks the protected lines again after the whole text was replaced.
  void RefreshProtectedMarks();
  int ProtectedLines() const { return Protected; }
  // Where the first line after the protected ones begins (a position past the text when the
  // text has no such line): a change before it would change a protected line.
  long ProtectedEnd() const;

  // ---- the one door of every change ----
  // Every change of the text, whichever path it takes (typing, the edit commands, a replace,
  // completion, undo and redo, drag and drop, a middle-click paste, the component's own key
  // commands), ends inside a guarded step: an event of the control or one of the operations
  // below. A step that leaves the protected lines other than it found them is taken back whole
  // (through the component's undo, or its redo for an undo step), so the protected lines read
  // as before and the undo history stays whole. Only the program's own replacement of the whole
  // text (loading, New, the formatter) passes with the lines it brings.
  void setText(const QString& text) override;
  void undo() override;
  void redo() override;
  void cut() override;
  void paste() override;
  void clear() override;
  void insert(const QString& text) override;
  void insertAt(const QString& text, int line, int index) override;
  void append(const QString& text) override;
  void removeSelectedText() override;
  void replaceSelectedText(const QString& text) override;
  void replace(const QString& replaceStr) override;
  // Lines from 1; 0 or less removes the mark.
  void SetCurrentLine(int line);
  void SetErrorLine(int line);
  int CurrentLine() const { return Current; }
  int ErrorLine() const { return Error; }
  void SetGutterMark(int line, int image);
  int GutterImage(int line) const;
  // Takes the lines of the gutter marks as edits moved them; reports each move (old, new).
  void FollowMarks(const std::function<void(int oldLine, int newLine)>& moved);
  // The text's font lives in the highlighter's styles: the control's own font() is not it.
  void SetEditorFont(const QFont& f);
  QFont EditorFont() const;
  void BeginRun();
  void EndRun();
  int CaretLine() const;  // from 1
  int CaretColumn() const;  // from 1, in characters
  WordSpan WordAtCaret() const;

  // ---- search and replace ----
  SearchState& Search() { return SearchSettings; }
  void ShowSearchDialog(bool replace);
  // One search or replace run with the remembered state; false when nothing was found.
  bool DoSearchReplace(bool replace, bool backwards);
  void FindNext();  // "S&uche wiederholen": from the caret, in the remembered direction
  // How a modal dialog is shown (QDialog::exec unless a test answers it) and how the user is
  // told that nothing was found.
  std::function<int(QDialog&)> ExecDialog;
  std::function<void(const QString& text)> Inform;

  // ---- completion ----
  QListWidget& GuessList() { return *Guess; }
  bool GuessVisible() const;
  void ShowGuess(const std::vector<std::string>& candidates);
  void AcceptGuess();
  void HideGuess();
  bool CompletionTimerActive() const;
  void GuessTick();  // the completion timer fired
  void ClosePopups();

  // ---- hover hints ----
  // The hint text for a word, or nothing for a word without one (the editor window's handler).
  std::function<std::optional<std::string>(const std::string& word)> HintHandler;
  // Where the mouse stands, in screen coordinates; tests put it where they need it.
  std::function<QPoint()> MousePosition;
  // Starts or stops the hint timer (once a second); stopping also removes a shown hint.
  void SetHintsActive(bool on);
  bool HintTimerActive() const;
  int HintTimerInterval() const;
  // The hint timer fired: the hint for the word under the mouse is shown (again, with the value
  // of now) at the mouse, or removed.
  void HintTick();
  // The hint for a point of the viewport, empty for none: only while the control is visible, not
  // minimised, has a hint handler and the focus, and the point lies in its client area.
  QString HintTextAt(QPoint inViewport) const;
  const QLabel& HintWindow() const { return *Hint; }

  // ---- output ----
  // A printer that prints the text with header ("Relvo für Kontrix", date and time, the file
  // name) and footer (page of pages); the print dialog or the caller sets where it goes.
  std::unique_ptr<QsciPrinter> SourcePrinter(const QString& fileName) const;
  // Prints on a printer made by SourcePrinter; false when the job fails.
  bool PrintSource(QsciPrinter& printer);
  // Prints into a PDF file; false when it cannot be written.
  bool PrintSource(const QString& pdfPath, const QString& fileName);

 signals:
  // The control's status-change event (caret moved, selection changed), after the control's own
  // rules; a search and replace detaches it for its duration.
  void caretStatusChanged(int line, int index);
  void selectionStatusChanged();
  void gutterClicked(int line, bool leftButton);
  void completionRequested();
  void wordHelpRequested(const QString& word);
  void overwriteModeChanged();

 protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // One guarded step (see the door above); steps nest, each takes back what it did itself.
  class Step;
  friend class Step;
  template <class F> void Guarded(F&& change);
  // The program's own change that the protected lines follow (the whole text, the caret line
  // made after them): the door is open and takes the lines as they are then.
  template <class F> void Sanctioned(F&& change);
  QByteArray ProtectedBytes() const;
  bool ProtectedLinesWhole() const;
  void TakeBackProtectedChange(bool byRedo);
  void WatchChange(int modificationType, int position);
  void ApplyReadOnlyRule();
  void KeepCaretOutOfProtectedLines();
  void SetMarkLine(int& field, int line, int marker);
  void RefreshTextColours();
  void BuildPopups();
  void MoveGuess(int step);
  void KeyStartsCompletionTimer();
  void StopCompletionTimer();
  bool AskReplace(const QString& found);
  // DoSearchReplace's work while the window's status event is detached; replaced tells whether
  // a text was replaced.
  bool SearchAndReplace(bool replace, bool backwards, bool& replaced);

  AwlLexer* Lexer = nullptr;
  int Protected = 0;
  int Current = 0;
  int Error = 0;
  int ErrorTop = 0;  // the top line when the error mark was set
  bool AutomaticReadOnly = true;
  std::map<int, int> MarkHandles;  // line the mark was set on -> marker handle
  std::map<int, int> LineHandles;  // the same lines -> handle of the line's background marker
  std::map<int, int> MarkImages;
  SearchState SearchSettings;
  QListWidget* Guess;
  QTimer* CompletionTimer;
  QTimer* HintTimer;
  QLabel* Hint;
  QByteArray ProtectedText;  // the protected lines as the door keeps them
  int StepDepth = 0;
  int SanctionDepth = 0;
  bool StepTouched = false;  // a change of the current step began before ProtectedEnd
  bool TouchedByUndo = false;  // ... and was an undo step (taken back by redo)
  bool Restoring = false;  // a step is being taken back
  bool StatusDetached = false;
  bool ReplaceAll = false;
  bool ReplaceCancelled = false;
  bool AcceptingGuess = false;
  std::pair<int, int> GuessCaret{-1, -1};  // where the caret stood when the pop-up opened
};

}  // namespace velix::plc::editor
