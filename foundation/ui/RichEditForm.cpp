// The built-in RTF viewer.
#include "foundation/ui/RichEditForm.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "foundation/RtfPieces.h"
#include "foundation/RtfReader.h"
#include "foundation/ui/PrintJobReport.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/RulerBar.h"
#include "foundation/ui/ToolBar.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

// One filter pair in the class library's form text|pattern, used by both the open and the save
// dialog.
constexpr const char* kRtfFilter = "RTF-Dateien (*.rtf)|*.RTF";

// `done` completes the German sentence; for example "gelesen" gives "Die Datei x kann nicht
// gelesen werden."
void ShowFileError(const QString& fileName, const char* done) {
  AppUiServices().MessageBox("Die Datei " + fileName.toStdString() + " kann nicht " + done + " werden.", "Fehler",
                             MB_OK | MB_ICONERROR);
}

// A run's text with line breaks and tabs as control words.
std::string RunText(const QString& text) {
  // Plain text between breaks collects in `piece` and goes through RtfEscape in one go; each
  // control word ends with a space, so the text that follows is not read as part of the word.
  // Example: "a\tb" gives escaped "a", then "\tab ", then escaped "b".
  std::string out;
  QString piece;
  auto flush = [&] {
    out += RtfEscape(piece.toStdString());
    piece.clear();
  };
  for (const QChar c : text) {
    // Both a QTextDocument line separator and a newline become \line, so breaks that InsertRuns
    // stores as separators are written back as line breaks, not as paragraphs.
    if (c == QChar::LineSeparator || c == '\n') {
      flush();
      out += "\\line ";
    } else if (c == '\t') {
      flush();
      out += "\\tab ";
    } else {
      piece += c;
    }
  }
  flush();
  return out;
}

QTextCharFormat RunFormat(const TRtfRun& run) {
  QTextCharFormat format;
  // RTF sizes are in half points: 24 gives 12 pt.
  format.setFontPointSize(run.HalfPoints / 2.0);
  format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.Italic);
  return format;
}

void InsertRuns(QTextCursor& cursor, const TRtfRuns& runs) {
  for (const TRtfRun& run : runs) {
    QString text = QString::fromStdString(run.Text);
    // A newline passed to insertText would start a new block; as a line separator the break stays
    // inside the paragraph.
    text.replace('\n', QChar::LineSeparator);
    cursor.insertText(text, RunFormat(run));
  }
}

// Rounds the centimetres times kTwipsPerCm to the nearest integer and appends it to the control
// word; a product of 850.4 with "\li" gives "\li850".
std::string Twips(const char* word, double cm) { return word + std::to_string(std::lround(cm * kTwipsPerCm)); }

}  // namespace

void FillDocument(QTextDocument& document, const TRtfDocument& rtf, double pixelsPerCm) {
  document.clear();
  QTextCursor cursor(&document);
  // A cleared document holds one empty block, and after a table the cursor stands in the block
  // that follows it. The next paragraph reuses such a block through setBlockFormat instead of
  // inserting another one.
  bool freshBlock = true;  // the cursor stands in an empty block no paragraph took yet
  for (const TRtfBlock& b : rtf.Blocks) {
    if (!b.Rows.empty()) {
      // The table goes where the cursor stands; the block after it takes the next paragraph.
      int columns = 1;
      // The table is as wide as its widest row, and at least one column wide. Shorter rows leave
      // their trailing cells empty.
      for (const auto& row : b.Rows) columns = std::max(columns, static_cast<int>(row.size()));
      QTextTableFormat format;
      format.setBorder(1);
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setBorderCollapse(true);
      format.setCellPadding(2);
      format.setCellSpacing(0);
      QTextTable* table = cursor.insertTable(static_cast<int>(b.Rows.size()), columns, format);
      for (size_t r = 0; r < b.Rows.size(); ++r)
        for (size_t c = 0; c < b.Rows[r].size(); ++c) {
          QTextCursor cell = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
          InsertRuns(cell, b.Rows[r][c]);
        }
      // One past the table's last position is the block after the table, where the next paragraph
      // goes.
      cursor.setPosition(table->lastPosition() + 1);
      freshBlock = true;
      continue;
    }
    QTextBlockFormat format;
    format.setAlignment(b.Centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // Space before goes from twips to centimetres to the document's pixels.
    format.setTopMargin(b.SpaceBefore / kTwipsPerCm * pixelsPerCm);
    // Indents and tab stops are turned into centimetres here; SetIndents then makes the tab
    // positions relative to the start of the first line.
    TParagraphIndents indents{b.LeftIndent / kTwipsPerCm, b.FirstIndent / kTwipsPerCm, b.RightIndent / kTwipsPerCm, {}};
    for (int twips : b.TabStops) indents.Tabs.push_back(twips / kTwipsPerCm);
    SetIndents(format, indents, pixelsPerCm);
    if (freshBlock) cursor.setBlockFormat(format);
    else cursor.insertBlock(format);
    freshBlock = false;
    InsertRuns(cursor, b.Runs);
  }
}

std::string DocumentToRtf(const QTextDocument& document, double pixelsPerCm) {
  std::vector<QString> fonts;
  // A linear lookup that appends any family not seen yet. Index 0 is the default font, registered
  // at once below, which \deff0 in the header refers to.
  auto fontIndex = [&fonts](const QString& family) {
    for (size_t k = 0; k < fonts.size(); ++k)
      if (fonts[k] == family) return k;
    fonts.push_back(family);
    return fonts.size() - 1;
  };
  const QFont standard = document.defaultFont();
  fontIndex(standard.family());
  std::string body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    const Qt::Alignment align = format.alignment();
    // \pard resets the paragraph properties, so nothing carries over from the previous paragraph.
    // An alignment with none of the tested flags is written as \ql.
    body += "\\pard";
    body += align.testFlag(Qt::AlignHCenter) ? "\\qc"
            : align.testFlag(Qt::AlignRight)   ? "\\qr"
            : align.testFlag(Qt::AlignJustify) ? "\\qj"
                                               : "\\ql";
    const TParagraphIndents indents = IndentsOf(format, pixelsPerCm);
    // Zero values are left out and keep the RTF default.
    if (indents.Left != 0) body += Twips("\\li", indents.Left);
    if (indents.FirstLine != 0) body += Twips("\\fi", indents.FirstLine);
    if (indents.Right != 0) body += Twips("\\ri", indents.Right);
    // The top margin goes from pixels to centimetres and is then written in twips.
    if (format.topMargin() != 0) body += Twips("\\sb", format.topMargin() / pixelsPerCm);
    for (double tab : indents.Tabs) body += Twips("\\tx", tab);
    body += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat f = fragment.charFormat();
      const QFont font = f.font();
      // A fragment without its own family or point size (fontPointSize is 0 when unset) takes the
      // document's default.
      const QString family = font.family().isEmpty() ? standard.family() : font.family();
      const qreal points = f.fontPointSize() > 0 ? f.fontPointSize() : standard.pointSizeF();
      // \fs counts half points: 10.5 pt gives 21.
      body += "{\\f" + std::to_string(fontIndex(family)) + "\\fs" + std::to_string(qRound(points * 2));
      if (f.fontWeight() >= QFont::Bold) body += "\\b";
      if (f.fontItalic()) body += "\\i";
      if (f.fontUnderline()) body += "\\ul";
      // Each run is its own group, so its bold, italic and underline end with the closing brace.
      body += ' ' + RunText(fragment.text()) + '}';
    }
    body += "\\par\r\n";
  }
  // The header is put together last because the font table is complete only after every fragment
  // has been scanned.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (size_t k = 0; k < fonts.size(); ++k) rtf += "{\\f" + std::to_string(k) + ' ' + RtfEscape(fonts[k].toStdString()) + ";}";
  return rtf + "}\r\n" + body + "}\r\n";
}

// Qt::Window makes the form a window of its own even when it has a parent.
TRichEditForm::TRichEditForm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setWindowTitle("RTF-Viewer");
  auto* central = new QWidget(this);
  Editor = new QTextEdit(central);
  Ruler = new TRulerBar(Editor, central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(Ruler);
  column->addWidget(Editor);
  setCentralWidget(central);
  StatusPanel0 = new QLabel(this);
  StatusPanel1 = new QLabel(this);
  statusBar()->addWidget(StatusPanel0, 1);
  statusBar()->addWidget(StatusPanel1);
  BuildCommands();
  // Each change of the modified flag updates the "Geändert" panel.
  connect(Editor->document(), &QTextDocument::modificationChanged, this, [this] { ShowRtfViewerModified(); });
  resize(760, 560);
}

void TRichEditForm::BuildCommands() {
  // The tool bar repeats the commands the program has glyphs for: file, printing and editing.
  QToolBar* tools = addToolBar(QStringLiteral("Werkzeuge"));
  tools->setMovable(false);
  tools->setIconSize(QSize(18, 18));
  // Every command goes into its menu; those with a nonzero tool id also get an icon and a place on
  // the tool bar. Their tooltip is ToolHint's text, or the caption without its '&' when the hint
  // is empty.
  auto add = [this, tools](QMenu* menu, const QString& caption, int toolId, auto slot) {
    QAction* a = menu->addAction(caption, this, slot);
    if (toolId != 0) {
      a->setIcon(ToolIcon(toolId));
      const QString hint = ToolHint(toolId);
      a->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
      tools->addAction(a);
    }
    return a;
  };
  QMenu* file = menuBar()->addMenu("&Datei");
  add(file, QString::fromUtf8("Ö&ffnen..."), 1003, [this] { OpenClick(); });
  add(file, "&Speichern", 1002, [this] {
    // Without a file name yet, Save acts as Save As.
    if (FileName.isEmpty()) SaveAsClick();
    else SaveRtfViewerFile(FileName);
  });
  add(file, "Speichern &unter...", 0, [this] { SaveAsClick(); });
  add(file, "&Drucken...", 1004, [this] { PrintClick(); });
  file->addSeparator();
  // Closing only hides the window; hideEvent reports the change through OnVisibilityChanged.
  add(file, QString::fromUtf8("&Schließen"), 0, [this] { hide(); });
  tools->addSeparator();
  QMenu* edit = menuBar()->addMenu("&Bearbeiten");
  add(edit, QString::fromUtf8("&Rückgängig"), 0, [this] { Editor->undo(); });
  edit->addSeparator();
  add(edit, "&Ausschneiden", 0, [this] { Editor->cut(); });
  add(edit, "&Kopieren", 1038, [this] { Editor->copy(); });
  add(edit, QString::fromUtf8("&Einfügen"), 1039, [this] { Editor->paste(); });
  add(edit, "&Alles markieren", 0, [this] { Editor->selectAll(); });
  QMenu* format = menuBar()->addMenu("&Format");
  add(format, "&Schriftart...", 0, [this] { FontClick(); });
  format->addSeparator();
  add(format, QString::fromUtf8("&Linksbündig"), 0, [this] { Editor->setAlignment(Qt::AlignLeft); });
  add(format, "&Zentriert", 0, [this] { Editor->setAlignment(Qt::AlignHCenter); });
  add(format, QString::fromUtf8("&Rechtsbündig"), 0, [this] { Editor->setAlignment(Qt::AlignRight); });
}

void TRichEditForm::OpenClick() {
  TKXOpenDialog dlg(this, 0);
  // The project information panel does not apply to RTF files and stays hidden.
  dlg.Panel()->hide();
  // Without a file name yet, the pattern makes the dialog start with a list of RTF files.
  dlg.FileName = FileName.isEmpty() ? QStringLiteral("*.RTF") : FileName;
  dlg.Filter = kRtfFilter;
  if (dlg.Execute()) LoadRtfViewerFile(dlg.FileName);
}

void TRichEditForm::SaveAsClick() {
  TKXSaveDialog dlg(this);
  dlg.FileName = FileName.isEmpty() ? QStringLiteral("*.RTF") : FileName;
  dlg.Filter = kRtfFilter;
  // The name and the title change only when writing succeeded.
  if (dlg.Execute() && SaveRtfViewerFile(dlg.FileName)) SetRtfViewerFileName(dlg.FileName);
}

void TRichEditForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    // Without a printer the text goes to a PDF beside the file.
    const QFileInfo file(FileName.isEmpty() ? QStringLiteral("RTF-Viewer") : FileName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(UnusedFileName(file.absolutePath() + "/" + file.completeBaseName() + ".pdf"));
  } else {
    QPrintDialog dlg(&printer, this);
    // A cancelled print dialog prints nothing and reports nothing.
    if (::velix::ui::ExecModal(dlg) != QDialog::Accepted) return;
  }
  PdfThroughWriter(printer);
  PrintRtfViewer(printer);
}

void TRichEditForm::FontClick() {
  bool ok = false;
  const QFont font = ::velix::ui::ChooseFont(&ok, Editor->currentFont(), this);
  if (ok) Editor->setCurrentFont(font);
}

bool TRichEditForm::LoadRtfViewerFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowFileError(fileName, "gelesen");
    return false;
  }
  const QByteArray bytes = f.readAll();
  const TRtfDocument doc = ParseRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  QTextDocument* document = Editor->document();
  document->setUndoRedoEnabled(false);  // the loaded text is no edit to undo
  FillDocument(*document, doc, PixelsPerCm(Editor->logicalDpiX()));
  document->setUndoRedoEnabled(true);
  Editor->moveCursor(QTextCursor::Start);
  SetRtfViewerFileName(fileName);
  Editor->setFocus();
  // Clearing the flag after the fill means loading does not count as an edit; the panel is cleared
  // directly as well, because no signal fires when the flag was already false.
  document->setModified(false);
  StatusPanel1->clear();
  Ruler->Refresh();
  return true;
}

bool TRichEditForm::SaveRtfViewerFile(const QString& fileName) {
  // The text is converted at the editor's current resolution, the same one FillDocument used when
  // the file was loaded.
  const QByteArray bytes = QByteArray::fromStdString(DocumentToRtf(*Editor->document(), PixelsPerCm(Editor->logicalDpiX())));
  // Written under a temporary name and put in place only when every byte arrived.
  if (!WriteFileAtomically(fileName.toStdString(), bytes.toStdString()).empty()) {
    ShowFileError(fileName, "geschrieben");
    return false;
  }
  Editor->document()->setModified(false);
  return true;
}

bool TRichEditForm::PrintRtfViewer(QPrinter& printer) {
  // The document prints through a painter of its own and tells nothing; a PDF file that cannot
  // be written is found out before.
  bool printed = true;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    QFile probe(printer.outputFileName());
    // The probe opens with Append, so an existing file is not truncated by the check itself.
    printed = probe.open(QIODevice::WriteOnly | QIODevice::Append);
  }
  if (printed) Editor->document()->print(&printer);
  ReportPrintJob(AppUiServices(), printer, printed);
  return printed;
}

void TRichEditForm::SetRtfViewerFileName(const QString& fileName) {
  FileName = fileName;
  // The title shows only the file's name, without its folder.
  setWindowTitle("RTF-Viewer - " + QFileInfo(fileName).fileName());
}

void TRichEditForm::ShowRtfViewerModified() {
  StatusPanel1->setText(Editor->document()->isModified() ? QString::fromUtf8("Geändert") : QString());
}

void TRichEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The callback is optional and called only when it was set.
  if (OnVisibilityChanged) OnVisibilityChanged(true);
}

void TRichEditForm::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (OnVisibilityChanged) OnVisibilityChanged(false);
}

}  // namespace velix::ui
