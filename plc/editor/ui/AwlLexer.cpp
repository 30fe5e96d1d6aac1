/*
 * Colours instruction-list text in a QScintilla editor. styleText walks the lines from the one
 * holding start, hands each line's bytes to ScanAwlLine and writes one style per token. The
 * scanner's range state passes from line to line through Scintilla's per-line state, stored plus
 * one so that zero marks a line never styled.
 */
#include "plc/editor/ui/AwlLexer.h"

#include <Qsci/qsciscintilla.h>

#include "plc/editor/AwlHighlighter.h"

namespace velix::plc::editor {

AwlLexer::AwlLexer(QObject* parent) : QsciLexerCustom(parent) {
  setDefaultFont(QFont("Courier New", 10));
}

QString AwlLexer::description(int style) const {
  static const char* names[] = {"Comment", "Identifier", "Key", "Label", "End of line", "Number",
                                "Physical address", "Space", "String", "Symbol", "Other"};
  // Style numbers outside 0 to 10 get an empty description.
  return style >= 0 && style <= 10 ? QString::fromLatin1(names[style]) : QString();
}

QColor AwlLexer::defaultColor(int style) const {
  switch (static_cast<AwlToken>(style)) {
    case AwlToken::Comment: return QColor(0, 128, 0);
    case AwlToken::Label: return QColor(255, 0, 255);
    case AwlToken::String: return QColor(128, 0, 128);
    case AwlToken::Number: return QColor(0, 0, 255);
    case AwlToken::Address: return QColor(255, 0, 0);
    // Identifier, Key, Symbol and any other style fall back to black.
    default: return QColor(0, 0, 0);
  }
}

QFont AwlLexer::defaultFont(int style) const {
  QFont f("Courier New", 10);
  f.setStyleHint(QFont::Monospace);
  // Only the Key style is bold.
  if (style == static_cast<int>(AwlToken::Key)) f.setBold(true);
  return f;
}

void AwlLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed) return;
  int line = 0, index = 0;
  ed->lineIndexFromPosition(start, &line, &index);
  const int lines = ed->lines();
  // The range state at a line's start is kept in the previous line's line state.
  int state = line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
  // A stored 0 means the previous line was never styled, so scanning starts outside any range.
  // Otherwise the offset of one is removed.
  state = state == 0 ? kRangeOutside : state - 1;
  for (; line < lines; ++line) {
    const long lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    if (lineStart >= end && line > 0) {
      const int stored = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1));
      // Past the changed range, a line whose stored start state matches ends the pass, because the
      // lines below were already styled from that state.
      if (stored == state + 1) break;  // the rest is styled from the same state already
    }
    // Scintilla positions count bytes, so the line is styled as UTF-8 bytes.
    const QByteArray bytes = ed->text(line).toUtf8();
    int content = bytes.size();
    while (content > 0 && (bytes[content - 1] == '\n' || bytes[content - 1] == '\r')) --content;
    startStyling(lineStart);
    int at = 0;
    for (const AwlTokenSpan& t : ScanAwlLine(std::string_view(bytes.constData(), static_cast<size_t>(content)), state)) {
      // A gap before a token is styled as Space. For example, with at 0 and a token starting at 4,
      // four bytes get Space.
      if (t.start > at) setStyling(t.start - at, static_cast<int>(AwlToken::Space));
      setStyling(t.length, static_cast<int>(t.kind));
      at = t.start + t.length;
    }
    if (bytes.size() > at) setStyling(bytes.size() - at, static_cast<int>(AwlToken::Space));
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state + 1);
  }
}

}  // namespace velix::plc::editor
