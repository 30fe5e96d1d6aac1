// The one door of every change of the edit control's text: the protected declaration lines.
//
// The read-only rule follows the caret line, but many changes act elsewhere: a replace at the
// occurrence found, a drop at the mouse, a middle-click paste where the click lands, the
// component's line transpose on the line above the caret, an undo step recorded before the lines
// were protected. So the rule that matters is held here, on the text itself: every event of the
// control and every operation that changes the text is one step, and a step after which the
// protected lines read otherwise than before is taken back whole. The check compares the text,
// so it holds whether or not the component's notices reach anyone (a blocked signal cannot
// silence it).
#include <QEvent>

#include <algorithm>
#include <cstring>

#include "plc/editor/ui/AwlEdit.h"

namespace velix::plc::editor {

class AwlEdit::Step {
 public:
  explicit Step(AwlEdit& edit) : Edit(edit), Active(edit.Protected > 0 && !edit.Restoring) {
    if (!Active) return;
    // A change that reached the text outside every step (a direct call of the component) is
    // taken back first, so that this step's own changes are not taken back with it.
    if (Edit.SanctionDepth == 0 && !Edit.ProtectedLinesWhole()) Edit.TakeBackProtectedChange(Edit.TouchedByUndo);
    OuterByUndo = Edit.TouchedByUndo;
    Edit.TouchedByUndo = false;
    Anchor = Edit.SendScintilla(SCI_GETANCHOR);
    Caret = Edit.SendScintilla(SCI_GETCURRENTPOS);
  }
  ~Step() {
    if (!Active) return;
    if (Edit.SanctionDepth == 0 && !Edit.ProtectedLinesWhole()) {
      Edit.TakeBackProtectedChange(Edit.TouchedByUndo);
      // Back where the step found it; the caret rule then sees to the rest.
      const long length = Edit.SendScintilla(SCI_GETLENGTH);
      Edit.SendScintilla(SCI_SETSEL, static_cast<unsigned long>(std::min(Anchor, length)), std::min(Caret, length));
      Edit.KeepCaretOutOfProtectedLines();
    }
    Edit.TouchedByUndo = OuterByUndo;
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  AwlEdit& Edit;
  const bool Active;
  bool OuterByUndo = false;
  long Anchor = 0;
  long Caret = 0;
};

template <class F>
void AwlEdit::Guarded(F&& change) {
  Step step(*this);
  change();
}

template <class F>
void AwlEdit::Sanctioned(F&& change) {
  struct Open {
    AwlEdit& Edit;
    explicit Open(AwlEdit& e) : Edit(e) { ++Edit.SanctionDepth; }
    ~Open() {
      if (--Edit.SanctionDepth == 0) Edit.ProtectedText = Edit.ProtectedBytes();
    }
  } open(*this);
  change();
}

void AwlEdit::SetProtectedLines(int count) {
  if (count == Protected) return;
  Sanctioned([&] { Protected = count; });
  RefreshProtectedMarks();
  ApplyReadOnlyRule();
  KeepCaretOutOfProtectedLines();
}

long AwlEdit::ProtectedEnd() const {
  if (Protected <= 0) return 0;
  if (Protected >= lines()) return SendScintilla(SCI_GETLENGTH) + 1;
  return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Protected));
}

QByteArray AwlEdit::ProtectedBytes() const {
  if (Protected <= 0) return {};
  const long end = std::min(ProtectedEnd(), SendScintilla(SCI_GETLENGTH));
  const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, end));
  return bytes == nullptr ? QByteArray() : QByteArray(bytes, static_cast<qsizetype>(end));
}

bool AwlEdit::ProtectedLinesWhole() const {
  if (Protected <= 0) return true;
  const long length = SendScintilla(SCI_GETLENGTH);
  const long kept = ProtectedText.size();
  if (length < kept) return false;
  const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, std::min(length, kept + 1)));
  if (kept > 0 && (bytes == nullptr || std::memcmp(bytes, ProtectedText.constData(), static_cast<size_t>(kept)) != 0))
    return false;
  // When the last protected line is the text's last, only a line end may follow it (the line
  // the caret needs after them); anything else would lengthen that line.
  const bool endsWithLineEnd = kept > 0 && (ProtectedText.endsWith('\n') || ProtectedText.endsWith('\r'));
  if (endsWithLineEnd || length == kept) return true;
  return bytes != nullptr && (bytes[kept] == '\n' || bytes[kept] == '\r');
}

void AwlEdit::TakeBackProtectedChange(bool byRedo) {
  Restoring = true;
  const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
  SendScintilla(SCI_SETREADONLY, 0UL);
  // The component's history holds the step: going back over it restores the lines byte for
  // byte and keeps the history whole. An undo step is taken back by doing it again.
  for (int i = 0; i < 1000 && !ProtectedLinesWhole(); ++i) {
    if (SendScintilla(byRedo ? SCI_CANREDO : SCI_CANUNDO) == 0) break;
    SendScintilla(byRedo ? SCI_REDO : SCI_UNDO);
  }
  if (!ProtectedLinesWhole()) {
    // A change the history does not hold: the kept lines are written back in place of what
    // stands before the first free line, and the history, whose positions no longer hold,
    // starts anew.
    long end = 0;
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    for (int line = 0; end < length && line < Protected; ++end)
      if (bytes[end] == '\n') ++line;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_SETTARGETSTART, 0UL);
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(ProtectedText.size()), ProtectedText.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
  }
  SendScintilla(SCI_SETREADONLY, readOnly ? 1UL : 0UL);
  TouchedByUndo = false;
  Restoring = false;
  RefreshTextColours();
}

void AwlEdit::WatchChange(int modificationType, int position) {
  if (Protected <= 0 || Restoring) return;
  if ((modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) == 0) return;
  if (position < ProtectedEnd()) TouchedByUndo = (modificationType & SC_PERFORMED_UNDO) != 0;
}

// ---- the steps -----------------------------------------------------------------------------

bool AwlEdit::event(QEvent* e) {
  // A paint never changes the text; a deferred delete ends the control.
  if (e->type() == QEvent::Paint || e->type() == QEvent::DeferredDelete) return QsciScintilla::event(e);
  bool result = false;
  Guarded([&] { result = QsciScintilla::event(e); });
  return result;
}

bool AwlEdit::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Paint) return QsciScintilla::viewportEvent(e);
  bool result = false;
  Guarded([&] { result = QsciScintilla::viewportEvent(e); });
  return result;
}

void AwlEdit::setText(const QString& text) {
  Sanctioned([&] { QsciScintilla::setText(text); });
}

void AwlEdit::undo() {
  Guarded([&] { QsciScintilla::undo(); });
}
void AwlEdit::redo() {
  Guarded([&] { QsciScintilla::redo(); });
}
void AwlEdit::cut() {
  Guarded([&] { QsciScintilla::cut(); });
}
void AwlEdit::paste() {
  Guarded([&] { QsciScintilla::paste(); });
}
void AwlEdit::clear() {
  Guarded([&] { QsciScintilla::clear(); });
}
void AwlEdit::insert(const QString& text) {
  Guarded([&] { QsciScintilla::insert(text); });
}
void AwlEdit::insertAt(const QString& text, int line, int index) {
  Guarded([&] { QsciScintilla::insertAt(text, line, index); });
}
void AwlEdit::append(const QString& text) {
  Guarded([&] { QsciScintilla::append(text); });
}
void AwlEdit::removeSelectedText() {
  Guarded([&] { QsciScintilla::removeSelectedText(); });
}
void AwlEdit::replaceSelectedText(const QString& text) {
  Guarded([&] { QsciScintilla::replaceSelectedText(text); });
}
void AwlEdit::replace(const QString& replaceStr) {
  Guarded([&] { QsciScintilla::replace(replaceStr); });
}

}  // namespace velix::plc::editor
