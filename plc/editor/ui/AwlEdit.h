#pragma once
// The instruction-list edit control: protected declaration lines at the top, breakpoint marks
// in the gutter that move with the text, and marks for the current and the error line.
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <map>

namespace velix::plc::editor {

class AwlLexer;

class AwlEdit : public QsciScintilla {
  Q_OBJECT
 public:
  enum Marker { kBreakpoint = 0, kConditional = 1, kInvalid = 2, kProtected = 3, kCurrent = 4, kError = 5 };

  explicit AwlEdit(QWidget* parent = nullptr);

  void SetProtectedLines(int count);
  int ProtectedLines() const { return Protected; }
  // Lines from 1; 0 or less removes the mark.
  void SetCurrentLine(int line);
  void SetErrorLine(int line);
  int CurrentLine() const { return Current; }
  int ErrorLine() const { return Error; }
  void SetGutterMark(int line, int image);
  int GutterImage(int line) const;
  // Takes the lines of the gutter marks as edits moved them; reports each move (old, new).
  void FollowMarks(const std::function<void(int oldLine, int newLine)>& moved);
  void BeginRun();
  void EndRun();
  int CaretLine() const;  // from 1

 signals:
  void gutterClicked(int line, bool leftButton);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void ApplyReadOnlyRule();
  void KeepCaretOutOfProtectedLines();
  void SetMarkLine(int& field, int line, int marker);

  AwlLexer* Lexer;
  int Protected = 0;
  int Current = 0;
  int Error = 0;
  bool AutomaticReadOnly = true;
  std::map<int, int> MarkHandles;  // line the mark was set on -> marker handle
  std::map<int, int> MarkImages;
};

}  // namespace velix::plc::editor
