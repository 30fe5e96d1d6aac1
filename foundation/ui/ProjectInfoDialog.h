#pragma once
// The "Projekt-Information" dialog, the open dialog that shows the project information of the
// selected file below the standard controls, and the save dialog.
//
// The dialogs work on the eight project-information lines as an array (1 to 5 comment, 6 project
// name, 7 editor, 8 department); the information record and its head reader of the foundation
// library hand their lines in and out through it.
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QGroupBox;

namespace velix::ui {

using TProjectInfoLines = std::array<std::string, 8>;  // index 0 = line 1

class TProjectInfoDialog : public QDialog {
 public:
  // The dialog keeps `info` and writes it on OK only.
  TProjectInfoDialog(QWidget* owner, TProjectInfoLines& info);

  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;

  // Lines 1 to 5 := the first five memo lines (empty where it has fewer; further lines are
  // dropped); lines 6, 7, 8 := Edit1, Edit2, Edit3.
  void OKButtonClick();

 private:
  TProjectInfoLines& info_;
};

// Reads the project information of a file for the open dialog's panel; false when the file
// cannot be read. The default reads the head directly (optional "[Version]" and "[File Access]"
// groups, then the "!" lines).
using TProjectHeadReader = std::function<bool(const QString& path, TProjectInfoLines& info)>;
TProjectHeadReader& ProjectHeadReader();

// The panel " Projekt-Info " below the open dialog's standard controls.
class TProjectInfoPanel : public QWidget {
 public:
  TProjectInfoPanel(int variant, QWidget* parent);
  // Shows the file's information; a folder, a missing or unreadable file (or anything that is
  // no regular file, which could block the reader) leaves the texts as they are.
  void ShowFile(const QString& path);

  QGroupBox* Infobox = nullptr;
  QLabel* TitleValue = nullptr;
  QLabel* EditorValue = nullptr;
  QLabel* DateValue = nullptr;
  std::array<QLabel*, 5> Comments{};

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  QLabel* titleCaption_ = nullptr;
  QLabel* editorCaption_ = nullptr;
  QLabel* dateCaption_ = nullptr;
};

// Splits a filter of the class library ("Text (*.ufk)|*.UFK|Alle|*.*") into Qt name filters. Each
// pattern is offered in both letter cases, since files written on Windows differ in case.
QStringList QtNameFilters(const QString& filter);

class TKXOpenDialog : public QFileDialog {
 public:
  // panelVariant 0: small panel, 1: tall panel.
  TKXOpenDialog(QWidget* owner, int panelVariant);

  QString FileName;  // in: the preset name (may be a pattern such as "*.UFK"); out: the choice
  QString Filter;    // "text|pattern|text|pattern"
  // Runs the dialog; true when a file was chosen (then FileName holds it).
  bool Execute();
  TProjectInfoPanel* Panel() const { return panel_; }

 private:
  TProjectInfoPanel* panel_ = nullptr;
};

class TKXSaveDialog : public QFileDialog {
 public:
  explicit TKXSaveDialog(QWidget* owner);
  QString FileName;
  QString Filter;
  // A name typed without extension gets the extension of the selected filter; an existing file
  // is only overwritten after the question.
  bool Execute();
};

// Applies FileName and Filter to a file dialog before it runs.
void PrepareFileDialog(QFileDialog& dialog, const QString& fileName, const QString& filter);

}  // namespace velix::ui
