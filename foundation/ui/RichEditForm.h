#pragma once
// "RTF-Viewer": shows an RTF file through our own reader in a rich-text control, with a menu and
// a tool bar for opening, saving, printing, editing, font and paragraph alignment, and a ruler for
// the indents and tab stops; status panel 1 says "Geändert" once the text was edited. A file that cannot be read, written or printed is
// said so through the program's message services.
#include <QMainWindow>

#include <functional>
#include <string>

class QLabel;
class QPrinter;
class QTextDocument;
class QTextEdit;

namespace velix {
struct TRtfDocument;
}

namespace velix::ui {

class TRulerBar;

class TRichEditForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TRichEditForm(QWidget* parent = nullptr);
  // Loads the file; false (the window unchanged, with a box) when it cannot be read.
  bool LoadRtfViewerFile(const QString& fileName);
  // Writes the editor's text as RTF; false (with a box) when the file cannot be written.
  bool SaveRtfViewerFile(const QString& fileName);
  // Prints the editor's text; false (with a box) when the job cannot be carried out.
  bool PrintRtfViewer(QPrinter& printer);
  void SetRtfViewerFileName(const QString& fileName);
  void ShowRtfViewerModified();

  QTextEdit* Editor;
  TRulerBar* Ruler;
  QLabel* StatusPanel0;
  QLabel* StatusPanel1;
  QString FileName;
  // Called with the new visibility whenever the window is shown or hidden.
  std::function<void(bool)> OnVisibilityChanged;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildCommands();
  void OpenClick();
  void SaveAsClick();
  void PrintClick();
  void FontClick();
};

// The read document into `document`, replacing its text; lengths turn from twips into the
// document's pixels at `pixelsPerCm`.
void FillDocument(QTextDocument& document, const TRtfDocument& rtf, double pixelsPerCm);

// The document as RTF: a font table, and per paragraph its alignment, indents, space before and
// tab stops (pixels at `pixelsPerCm` turned into twips) and its runs with font, size, bold,
// italic and underline; line breaks and tabs as control words.
std::string DocumentToRtf(const QTextDocument& document, double pixelsPerCm);

}  // namespace velix::ui
