#include "plc/editor/ui/AwlEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

#include "plc/editor/AwlHighlighter.h"
#include "plc/editor/ui/AwlLexer.h"

namespace velix::plc::editor {

namespace {
constexpr int kSymbolMargin = 1;
}

AwlEdit::AwlEdit(QWidget* parent) : QsciScintilla(parent) {
  // Made here, once every field stands: a child made reaches the control's event handler, where
  // the protected lines' door reads them.
  Lexer = new AwlLexer(this);
  BuildPopups();
  setLexer(Lexer);
  setUtf8(true);
  setEolMode(EolUnix);
  setAutoIndent(true);
  setIndentationsUseTabs(false);
  setTabWidth(8);
  setMarginWidth(0, 0);
  setMarginType(kSymbolMargin, SymbolMargin);
  setMarginWidth(kSymbolMargin, 18);
  setMarginSensitivity(kSymbolMargin, true);
  setMarginMarkerMask(kSymbolMargin, (1 << kBreakpoint) | (1 << kConditional) | (1 << kInvalid));
  markerDefine(Circle, kBreakpoint);
  setMarkerBackgroundColor(QColor(255, 0, 0), kBreakpoint);
  markerDefine(Circle, kConditional);
  setMarkerBackgroundColor(QColor(255, 160, 0), kConditional);
  markerDefine(Circle, kInvalid);
  setMarkerBackgroundColor(QColor(160, 160, 160), kInvalid);
  // The breakpoint list's line colours: red under a valid breakpoint, green under one on a line
  // without an instruction, both with white text.
  markerDefine(Background, kValidLine);
  setMarkerBackgroundColor(QColor(255, 0, 0), kValidLine);
  markerDefine(Background, kInvalidLine);
  setMarkerBackgroundColor(QColor(0, 128, 0), kInvalidLine);
  markerDefine(Background, kProtected);
  setMarkerBackgroundColor(palette().color(QPalette::Button), kProtected);
  // Later markers paint over earlier ones: current line over protected, error over current.
  markerDefine(Background, kCurrent);
  setMarkerBackgroundColor(QColor(0, 0, 255), kCurrent);
  markerDefine(Background, kError);
  setMarkerBackgroundColor(QColor(128, 0, 0), kError);
  SendScintilla(SCI_INDICSETSTYLE, kWhiteText, INDIC_TEXTFORE);
  SendScintilla(SCI_INDICSETFORE, kWhiteText, QColor(255, 255, 255));
  SendScintilla(SCI_INDICSETSTYLE, kBlackText, INDIC_TEXTFORE);
  SendScintilla(SCI_INDICSETFORE, kBlackText, QColor(0, 0, 0));
  // The text takes the focus by a click only: Tab never stops here on its way through the
  // window's controls, and a Tab typed in the text goes into it.
  setFocusPolicy(Qt::ClickFocus);
  // The control has no pop-up menu of its own: a right click in the gutter only switches the
  // breakpoint's condition.
  setContextMenuPolicy(Qt::NoContextMenu);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SendScintilla(SCI_SETHSCROLLBAR, 0L);
  connect(this, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            if (margin == kSymbolMargin) emit gutterClicked(line + 1, true);
          });
  connect(this, &QsciScintilla::marginRightClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            if (margin == kSymbolMargin) emit gutterClicked(line + 1, false);
          });
  // A new selection is held to the free lines at once; a plain caret move is seen with the
  // next paint (the control reports it then).
  connect(this, &QsciScintilla::selectionChanged, this, [this] {
    if (hasSelectedText()) KeepCaretOutOfProtectedLines();
    if (!StatusDetached) emit selectionStatusChanged();
  });
  // Scrolling takes the error line's mark away (the scroll that brought the line into view
  // came before the mark and keeps it).
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if ((updated & SC_UPDATE_V_SCROLL) && Error > 0 && firstVisibleLine() != ErrorTop) SetErrorLine(0);
  });
  connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int index) {
    ApplyReadOnlyRule();
    KeepCaretOutOfProtectedLines();
    // The notice can come late (with the next paint): only a real move hides the pop-up.
    if (!AcceptingGuess && std::make_pair(line, index) != GuessCaret) HideGuess();
    if (!StatusDetached) emit caretStatusChanged(line, index);
  });
  // The door learns which changes begin inside the protected lines, and whether by an undo.
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int, int, int, int, int, int, int) { WatchChange(type, position); });
}

int AwlEdit::CaretLine() const {
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  return line + 1;
}

void AwlEdit::RefreshProtectedMarks() {
  markerDeleteAll(kProtected);
  for (int l = 0; l < Protected; ++l) markerAdd(l, kProtected);
  RefreshTextColours();
}

void AwlEdit::ApplyReadOnlyRule() {
  if (AutomaticReadOnly) setReadOnly(CaretLine() <= Protected);
}

void AwlEdit::KeepCaretOutOfProtectedLines() {
  if (Protected == 0) return;
  int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
  getSelection(&l1, &i1, &l2, &i2);
  // A selection that reaches the free lines is kept: the rule below gives it its beginning, and
  // the caret with it, on the first free line ("Alles markieren" leaves the caret at the start).
  const bool reachesFreeLines = l1 >= 0 && l2 >= Protected;
  if (CaretLine() <= Protected && !reachesFreeLines) {
    if (lines() <= Protected && AutomaticReadOnly) {
      // The caret needs a line after the protected ones; making it is no change of the user's.
      const bool modified = isModified();
      setReadOnly(false);
      QsciScintilla::append(QStringLiteral("\n"));  // a line end after them is no change of theirs
      if (!modified) setModified(false);
    }
    setCursorPosition(std::min(Protected, lines() - 1), 0);
    if (AutomaticReadOnly) ApplyReadOnlyRule();
  }
  // A selection reaching up into the protected lines begins at the first free line instead,
  // so that typing over it cannot touch them.
  getSelection(&l1, &i1, &l2, &i2);
  if (l1 < 0 || l1 >= Protected || l2 < Protected) return;
  QString first = text(Protected);
  while (first.endsWith(QLatin1Char('\n')) || first.endsWith(QLatin1Char('\r'))) first.chop(1);
  int caretLine = 0, caretIndex = 0;
  getCursorPosition(&caretLine, &caretIndex);
  int column = std::min(i1, static_cast<int>(first.size()));
  if (l2 == Protected) column = std::min(column, i2);
  if (caretLine == l2 && caretIndex == i2) setSelection(Protected, column, l2, i2);
  else setSelection(l2, i2, Protected, column);
  ApplyReadOnlyRule();
}

void AwlEdit::SetMarkLine(int& field, int line, int marker) {
  markerDeleteAll(marker);
  field = line > 0 ? line : 0;
  if (field > 0) markerAdd(field - 1, marker);
  RefreshTextColours();
}

// The text colour of a marked line follows the same order as its background: breakpoint
// white, protected black, current and error line white again.
void AwlEdit::RefreshTextColours() {
  for (int indicator : {kWhiteText, kBlackText}) {
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
  }
  std::map<int, int> colour;  // line from 1 -> indicator
  for (const auto& [line, handle] : LineHandles) {
    const int now = markerLine(handle) + 1;
    if (now > 0) colour[now] = kWhiteText;
  }
  for (int l = 1; l <= Protected; ++l) colour[l] = kBlackText;
  for (int l : {Current, Error})
    if (l > 0) colour[l] = kWhiteText;
  for (const auto& [l, indicator] : colour) {
    if (l > lines()) continue;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l - 1));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l - 1));
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
  }
}

void AwlEdit::SetCurrentLine(int line) {
  SetMarkLine(Current, line, kCurrent);
  if (Current > 0) {
    setCursorPosition(Current - 1, 0);
    ensureLineVisible(Current - 1);
  }
}

void AwlEdit::SetErrorLine(int line) {
  SetMarkLine(Error, line, kError);
  ErrorTop = firstVisibleLine();
}

void AwlEdit::SetGutterMark(int line, int image) {
  auto it = MarkHandles.find(line);
  if (it != MarkHandles.end()) {
    markerDeleteHandle(it->second);
    markerDeleteHandle(LineHandles[line]);
    MarkHandles.erase(it);
    LineHandles.erase(line);
    MarkImages.erase(line);
  }
  if (image >= 0 && line >= 1) {
    MarkHandles[line] = markerAdd(line - 1, kBreakpoint + image);
    LineHandles[line] = markerAdd(line - 1, image == 2 ? kInvalidLine : kValidLine);
    MarkImages[line] = image;
  }
  RefreshTextColours();
}

int AwlEdit::GutterImage(int line) const {
  const auto it = MarkImages.find(line);
  return it == MarkImages.end() ? -1 : it->second;
}

void AwlEdit::FollowMarks(const std::function<void(int oldLine, int newLine)>& moved) {
  std::vector<std::pair<int, int>> moves;
  for (const auto& [line, handle] : MarkHandles) {
    const int now = markerLine(handle) + 1;
    if (now > 0 && now != line) moves.emplace_back(line, now);
  }
  if (moves.empty()) return;
  // All marks of one edit move the same way: move the far ones first so none overtakes another.
  if (moves.front().second > moves.front().first) std::reverse(moves.begin(), moves.end());
  for (const auto& [from, to] : moves) {
    if (MarkHandles.count(to)) continue;  // two marks joined by a deletion: keep the first
    MarkHandles[to] = MarkHandles[from];
    LineHandles[to] = LineHandles[from];
    MarkImages[to] = MarkImages[from];
    MarkHandles.erase(from);
    LineHandles.erase(from);
    MarkImages.erase(from);
    moved(from, to);
  }
}

void AwlEdit::SetEditorFont(const QFont& f) {
  // Every style takes the family and size; keywords stay bold.
  for (int style = 0; style <= 10; ++style) {
    QFont styled = f;
    styled.setBold(Lexer->font(style).bold());
    Lexer->setFont(styled, style);
  }
}

QFont AwlEdit::EditorFont() const {
  QFont f = Lexer->font(static_cast<int>(AwlToken::Identifier));
  f.setBold(false);
  return f;
}

void AwlEdit::BeginRun() {
  AutomaticReadOnly = false;
  setReadOnly(true);
  StopCompletionTimer();
}

void AwlEdit::EndRun() {
  setReadOnly(CaretLine() <= Protected);
  AutomaticReadOnly = true;
  SetCurrentLine(0);
}

void AwlEdit::keyPressEvent(QKeyEvent* e) {
  if (GuessVisible()) {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
      MoveGuess(e->key() == Qt::Key_Up ? -1 : 1);
      return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      AcceptGuess();
      return;
    }
    HideGuess();
  }
  if (e->key() == Qt::Key_F1) {
    if (isVisible() && !window()->isMinimized()) emit wordHelpRequested(QString::fromStdString(WordAtCaret().text));
    return;
  }
  KeyStartsCompletionTimer();
  ApplyReadOnlyRule();
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  // Protected text cannot be joined with the first free line.
  if (e->key() == Qt::Key_Backspace && Protected > 0 && line == Protected && index == 0 && !hasSelectedText()) {
    e->accept();
    return;
  }
  if (isReadOnly()) {
    // Moving around stays possible; nothing may change the text.
    if (!e->text().isEmpty() && e->key() != Qt::Key_Escape) {
      e->accept();
      return;
    }
  }
  const bool overwrite = overwriteMode();
  QsciScintilla::keyPressEvent(e);
  ApplyReadOnlyRule();
  if (overwriteMode() != overwrite) emit overwriteModeChanged();
}

void AwlEdit::mousePressEvent(QMouseEvent* e) {
  QsciScintilla::mousePressEvent(e);
  KeepCaretOutOfProtectedLines();
}

void AwlEdit::mouseReleaseEvent(QMouseEvent* e) {
  QsciScintilla::mouseReleaseEvent(e);
  KeepCaretOutOfProtectedLines();
}

}  // namespace velix::plc::editor
