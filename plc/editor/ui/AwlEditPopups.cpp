// The edit control's search and replace, completion pop-up and printing.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>

#include <algorithm>

#include "plc/editor/AwlHighlighter.h"
#include "plc/editor/Completion.h"
#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlLexer.h"
#include "plc/editor/ui/SearchDialogs.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::plc::editor {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
const char kNothingFound[] = "Keine (weiteren) Vorkommen gefunden!";
constexpr int kGuessItemHeight = 13;

// The edit component ignores case only for the letters A to Z. A search text holding another
// letter that has a case (ä, Ö, é) is searched as a pattern in which each such letter stands
// for both of its forms, so that "änderung" also finds "ÄNDERUNG"; the pattern is empty when the
// component's own search already does the job.
QString FoldedPattern(const QString& text, bool caseSensitive) {
  if (caseSensitive) return {};
  bool needed = false;
  for (const QChar c : text)
    if (c.unicode() > 0x7F && c.toLower() != c.toUpper()) needed = true;
  if (!needed) return {};
  static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
  QString pattern;
  for (const QChar c : text) {
    if (c.unicode() > 0x7F && c.toLower() != c.toUpper())
      pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else if (special.contains(c))
      pattern += QLatin1Char('\\') + c;
    else
      pattern += c;
  }
  return pattern;
}
}  // namespace

void AwlEdit::BuildPopups() {
  Guess = new QListWidget(this);
  // A window the window manager leaves alone: it never takes the activation from the editor.
  Guess->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  Guess->setAttribute(Qt::WA_ShowWithoutActivating);
  Guess->setFocusPolicy(Qt::NoFocus);
  Guess->resize(174, 205);
  Guess->hide();
  CompletionTimer = new QTimer(this);
  CompletionTimer->setSingleShot(true);
  CompletionTimer->setInterval(1000);
  connect(CompletionTimer, &QTimer::timeout, this, &AwlEdit::GuessTick);
  Hint = new QLabel(this);
  Hint->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  Hint->setAttribute(Qt::WA_ShowWithoutActivating);
  Hint->setFocusPolicy(Qt::NoFocus);
  Hint->setTextFormat(Qt::PlainText);
  Hint->setWordWrap(true);
  Hint->setMargin(2);
  Hint->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid black; }"));
  Hint->hide();
  HintTimer = new QTimer(this);  // runs only while a paused run lets the user look at values
  HintTimer->setInterval(1000);
  connect(HintTimer, &QTimer::timeout, this, &AwlEdit::HintTick);
  MousePosition = [] { return QCursor::pos(); };
  ExecDialog = [](QDialog& d) { return ::velix::ui::ExecModal(d); };
  Inform = [](const QString& text) {
    ui::AppUiServices().MessageBox(text.toStdString(), "Information", MB_OK | MB_ICONINFORMATION);
  };
}

int AwlEdit::CaretColumn() const {
  const long pos = SendScintilla(SCI_GETCURRENTPOS);
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const QByteArray bytes = text(static_cast<int>(line)).toUtf8().left(static_cast<int>(pos - start));
  return static_cast<int>(QString::fromUtf8(bytes).size()) + 1;
}

WordSpan AwlEdit::WordAtCaret() const {
  const long pos = SendScintilla(SCI_GETCURRENTPOS);
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  QByteArray bytes = text(static_cast<int>(line)).toUtf8();
  while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
  return WordAt(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), static_cast<int>(pos - start) + 1);
}

// ---- hover hints ---------------------------------------------------------------------------------

void AwlEdit::SetHintsActive(bool on) {
  if (on) {
    if (!HintTimer->isActive()) HintTimer->start();
    return;
  }
  HintTimer->stop();
  Hint->hide();
}

bool AwlEdit::HintTimerActive() const { return HintTimer->isActive(); }

int AwlEdit::HintTimerInterval() const { return HintTimer->interval(); }

QString AwlEdit::HintTextAt(QPoint at) const {
  if (!isVisible() || window()->isMinimized() || !HintHandler || !hasFocus()) return {};
  if (!viewport()->rect().contains(at)) return {};
  const long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
  if (pos < 0) return {};
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const QByteArray bytes = text(static_cast<int>(line)).toUtf8();
  const WordSpan word = WordAt(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                               static_cast<int>(pos - start) + 1);
  if (word.text.empty()) return {};
  const auto hint = HintHandler(word.text);
  return hint ? Q(*hint) : QString();
}

void AwlEdit::HintTick() {
  const QPoint mouse = MousePosition();
  const QString hint = HintTextAt(viewport()->mapFromGlobal(mouse));
  if (hint.isEmpty()) {
    Hint->hide();
    return;
  }
  if (Hint->text() != hint) Hint->setText(hint);
  // As wide as the text needs on one line, at most as wide as the control, and as high as the
  // text then is. The box measures itself: its border comes from its style sheet and counts
  // only once the box is polished.
  Hint->ensurePolished();
  Hint->setWordWrap(false);
  const int oneLine = Hint->sizeHint().width();
  Hint->setWordWrap(true);
  const int boxWidth = std::max(1, std::min(oneLine, width()));
  Hint->resize(boxWidth, Hint->heightForWidth(boxWidth));
  Hint->move(mouse);
  Hint->show();
}

// ---- search and replace -------------------------------------------------------------------------

void AwlEdit::ShowSearchDialog(bool replace) {
  std::string proposed = SearchSettings.searchText;
  if (SearchSettings.textAtCaret) proposed = ProposedSearchText(selectedText().toStdString(), WordAtCaret().text);
  TextSearchDialog dialog(this, replace, SearchSettings, proposed);
  if (ExecDialog(dialog) != QDialog::Accepted) return;
  SearchSettings = dialog.Result();
  if (!SearchSettings.searchText.empty()) DoSearchReplace(replace, SearchSettings.backwards);
}

void AwlEdit::FindNext() {
  const bool saved = SearchSettings.fromCaret;
  SearchSettings.fromCaret = true;
  DoSearchReplace(false, SearchSettings.backwards);
  SearchSettings.fromCaret = saved;
}

bool AwlEdit::AskReplace(const QString& found) {
  ConfirmReplaceDialog dialog(this, found);
  // Beside the occurrence: below it, or above when it is in the lower third of the control.
  const long pos = SendScintilla(SCI_GETSELECTIONSTART);
  const QPoint at = viewport()->mapToGlobal(QPoint(static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos)),
                                                   static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos))));
  const QRect r(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
  // The box is placed by its frame (move() places the frame's corner), so the frame's size
  // counts: the dialog has none yet before it is shown, so it is taken as the client size with
  // the decoration the window manager gives the editor's shown window.
  const QWidget* owner = window();
  const QSize decoration = owner->frameGeometry().size() - owner->geometry().size();
  int left = 0, top = 0;
  PlaceConfirmation({r.left(), r.top(), r.right() + 1, r.bottom() + 1}, at.x(), at.y(),
                    static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, 0UL)), dialog.width() + decoration.width(),
                    dialog.height() + decoration.height(), left, top);
  dialog.move(left, top);
  const int answer = ExecDialog(dialog);
  if (answer == ConfirmReplaceDialog::kAll) ReplaceAll = true;
  if (answer != ConfirmReplaceDialog::kYes && answer != ConfirmReplaceDialog::kAll && answer != ConfirmReplaceDialog::kNo)
    ReplaceCancelled = true;
  return answer == ConfirmReplaceDialog::kYes || answer == ConfirmReplaceDialog::kAll;
}

bool AwlEdit::DoSearchReplace(bool replace, bool backwards) {
  // Only the window's status event is detached for the duration: the control's own rules (the
  // read-only rule, the caret kept out of the protected lines) and the component's own
  // bookkeeping of selection and modified state keep acting on every step.
  StatusDetached = true;
  bool replaced = false;
  const bool found = SearchAndReplace(replace, backwards, replaced);
  StatusDetached = false;
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  emit caretStatusChanged(line, index);
  emit selectionStatusChanged();
  return found;
}

bool AwlEdit::SearchAndReplace(bool replace, bool backwards, bool& replaced) {
  const SearchState& st = SearchSettings;
  const QString expr = Q(st.searchText);
  int line = -1, index = -1;
  if (!st.fromCaret) {
    line = backwards ? lines() - 1 : 0;
    index = backwards ? static_cast<int>(text(line).size()) : 0;
  } else if (backwards) {
    // From the start of the selection (the occurrence found last), or the search would find
    // that occurrence again; without one from the caret.
    long from = SendScintilla(SCI_GETCURRENTPOS);
    if (hasSelectedText()) from = SendScintilla(SCI_GETSELECTIONSTART);
    lineIndexFromPosition(static_cast<int>(from), &line, &index);
  }
  int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
  getSelection(&l1, &i1, &l2, &i2);
  const bool hadSelection = hasSelectedText();
  // A folded search runs as a pattern, which the component matches without its whole-word
  // test: an occurrence that is no whole word is passed over here.
  const QString folded = FoldedPattern(expr, st.caseSensitive);
  const bool pattern = !folded.isEmpty();
  // The occurrence found is the component's target: the selection made of it may already have
  // been moved by the caret rule (an occurrence inside the protected lines).
  const auto wordMissed = [&](bool hit) {
    return hit && pattern && st.wholeWords &&
           SendScintilla(SCI_ISRANGEWORD, static_cast<unsigned long>(SendScintilla(SCI_GETTARGETSTART)),
                         SendScintilla(SCI_GETTARGETEND)) == 0;
  };
  // A replace passes over the occurrences inside the protected lines without asking: they
  // cannot change.
  const auto unchangeable = [&](bool hit) {
    return hit && replace && SendScintilla(SCI_GETTARGETSTART) < ProtectedEnd();
  };
  const auto findFurther = [&] {
    bool hit = findNext();
    while (wordMissed(hit) || unchangeable(hit)) hit = findNext();
    return hit;
  };
  const QString what = pattern ? folded : expr;
  bool found = st.selectionOnly && hadSelection
                   ? findFirstInSelection(what, pattern, st.caseSensitive, st.wholeWords, !backwards, true, false, pattern)
                   : findFirst(what, pattern, st.caseSensitive, st.wholeWords, false, !backwards, line, index, true, false,
                               pattern);
  if (wordMissed(found) || unchangeable(found)) found = findFurther();
  if (!found) {
    if (hadSelection) {
      if (backwards) setCursorPosition(l1, i1);
      else setCursorPosition(l2, i2);
    }
    Inform(QString::fromUtf8(kNothingFound));
    return false;
  }
  if (!replace) return true;
  ReplaceAll = false;
  ReplaceCancelled = false;
  while (found && !ReplaceCancelled) {
    // Replacing a text by itself changes nothing, so it is never asked.
    const bool same = st.searchText == st.replaceText;
    if (!same && (ReplaceAll || AskReplace(expr))) {
      // After a pattern search the component reads backslashes in the new text as references.
      QString by = Q(st.replaceText);
      if (pattern) by.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
      this->replace(by);
      replaced = true;
    }
    if (ReplaceCancelled) break;
    found = findFurther();
  }
  return true;
}

// ---- completion ----------------------------------------------------------------------------------

bool AwlEdit::GuessVisible() const { return Guess->isVisible(); }

bool AwlEdit::CompletionTimerActive() const { return CompletionTimer->isActive(); }

void AwlEdit::KeyStartsCompletionTimer() {
  if (GuessVisible()) CompletionTimer->stop();
  else if (!CompletionTimer->isActive()) CompletionTimer->start();
}

void AwlEdit::StopCompletionTimer() { CompletionTimer->stop(); }

void AwlEdit::GuessTick() {
  CompletionTimer->stop();
  emit completionRequested();
}

void AwlEdit::ShowGuess(const std::vector<std::string>& candidates) {
  if (!hasFocus()) return;
  Guess->clear();
  const std::vector<std::string> shown = FilterGuesses(candidates, WordAtCaret().text);
  if (shown.empty()) {
    Guess->hide();
    return;
  }
  // The pop-up shows its entries in the font of the text (the identifiers' style carries it).
  const QFont textFont = Lexer->font(static_cast<int>(AwlToken::Identifier));
  const QFontMetrics metrics(textFont);
  size_t longest = 0;
  for (const std::string& c : shown) {
    auto* item = new QListWidgetItem(Q(c), Guess);
    item->setSizeHint(QSize(metrics.horizontalAdvance(item->text()) + 4, kGuessItemHeight));
    longest = std::max(longest, c.size());
  }
  const long pos = SendScintilla(SCI_GETCURRENTPOS);
  const int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
  const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos) + SendScintilla(SCI_TEXTHEIGHT, 0UL));
  const int charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
  Guess->setFont(textFont);
  Guess->resize(static_cast<int>(longest) * charWidth + 20, Guess->height());
  Guess->move(viewport()->mapToGlobal(QPoint(x, y)));
  getCursorPosition(&GuessCaret.first, &GuessCaret.second);
  Guess->show();
  Guess->setCurrentRow(0);
  CompletionTimer->stop();
}

void AwlEdit::MoveGuess(int step) {
  const int row = Guess->currentRow() + step;
  if (row >= 0 && row < Guess->count()) Guess->setCurrentRow(row);
}

void AwlEdit::AcceptGuess() {
  QListWidgetItem* item = Guess->currentItem();
  if (item == nullptr) return HideGuess();
  const WordSpan word = WordAtCaret();
  const QString entry = item->text();
  AcceptingGuess = true;
  if (!word.text.empty() && entry.toUpper().startsWith(Q(word.text).toUpper())) {
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start + word.start - 1), start + word.end - 1);
  }
  replaceSelectedText(entry);  // at the caret when nothing is selected
  AcceptingGuess = false;
  HideGuess();
  CompletionTimer->start();
}

void AwlEdit::HideGuess() { Guess->hide(); }

void AwlEdit::ClosePopups() {
  HideGuess();
  if (isReadOnly()) CompletionTimer->stop();
  else CompletionTimer->start();
}

void AwlEdit::focusOutEvent(QFocusEvent* e) {
  QsciScintilla::focusOutEvent(e);
  if (!Guess->isActiveWindow()) HideGuess();
}

// ---- printing --------------------------------------------------------------------------------------

namespace {
// Header "Relvo für Kontrix" with date and time, the file name below it, and "page/pages" at
// the foot of every page.
class HeaderPrinter : public QsciPrinter {
 public:
  QString FileName;
  QString Stamp;
  int Total = 0;
  int Pages = 0;
  void formatPage(QPainter& p, bool drawing, QRect& area, int pagenr) override {
    Pages = std::max(Pages, pagenr);
    QFont normal = p.font();
    normal.setPointSize(10);
    QFont small = normal;
    small.setPointSize(6);
    const int h1 = QFontMetrics(normal, p.device()).height();
    const int h2 = QFontMetrics(small, p.device()).height();
    if (drawing) {
      p.save();
      p.setPen(Qt::black);
      p.setFont(normal);
      p.drawText(QRect(area.left(), area.top(), area.width(), h1), Qt::AlignLeft, QStringLiteral("Relvo für Kontrix"));
      p.drawText(QRect(area.left(), area.bottom() - h1, area.width(), h1), Qt::AlignRight,
                 QString::number(pagenr) + QLatin1Char('/') + QString::number(Total));
      p.setFont(small);
      p.drawText(QRect(area.left(), area.top(), area.width(), h1), Qt::AlignRight, Stamp);
      p.drawText(QRect(area.left(), area.top() + h1, area.width(), h2), Qt::AlignLeft, FileName);
      p.restore();
    }
    area.setTop(area.top() + h1 + h2 + h2);
    area.setBottom(area.bottom() - h1 - h2);
  }
};
}  // namespace

std::unique_ptr<QsciPrinter> AwlEdit::SourcePrinter(const QString& fileName) const {
  auto printer = std::make_unique<HeaderPrinter>();
  printer->setDocName(fileName);
  printer->FileName = fileName;
  return printer;
}

bool AwlEdit::PrintSource(QsciPrinter& target) {
  auto* printer = dynamic_cast<HeaderPrinter*>(&target);
  if (printer == nullptr) return false;
  if (printer->outputFormat() == QPrinter::PdfFormat) {
    // The printer itself does not tell when its file cannot be written.
    QFile file(printer->outputFileName());
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
  }
  const int savedWidth = marginWidth(0);
  setMarginLineNumbers(0, true);
  setMarginWidth(0, QStringLiteral("00000"));
  printer->Stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
  // A first run on a PDF of the same page layout counts the pages the footer names.
  QTemporaryDir scratch;
  int pages = -1;
  if (scratch.isValid()) {
    HeaderPrinter count;
    count.setOutputFormat(QPrinter::PdfFormat);
    count.setOutputFileName(scratch.filePath(QStringLiteral("count.pdf")));
    count.setResolution(printer->resolution());
    count.setPageLayout(printer->pageLayout());
    count.Stamp = printer->Stamp;
    if (count.printRange(this)) pages = count.Pages;
  }
  printer->Total = pages;
  const bool ok = pages > 0 && printer->printRange(this);
  setMarginLineNumbers(0, false);
  setMarginWidth(0, savedWidth);
  return ok;
}

bool AwlEdit::PrintSource(const QString& pdfPath, const QString& fileName) {
  const std::unique_ptr<QsciPrinter> printer = SourcePrinter(fileName);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdfPath);
  return PrintSource(*printer);
}

}  // namespace velix::plc::editor
