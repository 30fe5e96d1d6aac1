#pragma once
// The "Projekt-Information" dialog, the open dialog that shows the project information of the
// selected file below the standard controls, and the save dialog.
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "foundation/DataFileDialogs.h"
#include "foundation/ProjectInfo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QGroupBox;

namespace velix::ui {

class TProjectInfoDialog : public QDialog {
 public:
  // The dialog keeps `info` and writes it on OK only.
  TProjectInfoDialog(QWidget* owner, TProjectInfo& info);

  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;

  // Lines 1 to 5 := the first five memo lines (empty where it has fewer; further lines are
  // dropped); lines 6, 7, 8 := Edit1, Edit2, Edit3. A line whose text the user did not change
  // keeps its bytes as they came (a no-break space, bytes that are no UTF-8).
  void OKButtonClick();

 private:
  TProjectInfo& info_;
};

// Shows the dialog modally for info; true on OK. ProjectInfoEditor gives it in the form the
// head reader (ReadProjectInfo) takes.
bool EditProjectInfo(QWidget* owner, TProjectInfo& info);
TProjectInfoEditor ProjectInfoEditor(QWidget* owner);

// Reads the project information at the head of a file (never showing the dialog); false when
// the file is no regular file or cannot be read.
bool ReadProjectInfoOfFile(const QString& path, TProjectInfo& info);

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
  int FilterIndex = 1;  // in: the filter selected at the start (1-based); out: the one chosen
  // Runs the dialog; true when a file was chosen (then FileName holds it).
  bool Execute();
  TProjectInfoPanel* Panel() const { return panel_; }

 public slots:
  // A pattern in the name field ("*.UFK") filters the list; the dialog stays open.
  void accept() override;

 private:
  TProjectInfoPanel* panel_ = nullptr;
};

class TKXSaveDialog : public QFileDialog {
 public:
  explicit TKXSaveDialog(QWidget* owner);
  QString FileName;
  QString Filter;
  int FilterIndex = 1;  // as in the open dialog
  // false: a name typed without extension is taken as it stands.
  bool AddFilterExtension = true;
  // A name typed without extension gets the extension of the selected filter (while
  // AddFilterExtension holds); an existing file is only overwritten after the question.
  bool Execute();

 public slots:
  // A pattern in the name field ("*.XY") filters the list, and a name in a folder that does not
  // exist is refused with a message; the dialog stays open in both cases.
  void accept() override;
};

// The data-file operations' dialogs on Qt. Without a display (an unattended run) nothing can be
// chosen: every dialog answers as cancelled at once instead of waiting.
class TQtDataFileDialogs : public TDataFileDialogs {
 public:
  explicit TQtDataFileDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  bool ExecuteSave(std::string& fileName, const std::string& filter) override;
  bool ExecuteOpen(std::string& fileName, const std::string& filter) override;
  bool EditProjectInfo(TProjectInfo& info) override;
  TUiServices* Messages() override;

 private:
  QWidget* owner_;
};

// Applies FileName, Filter and the 1-based filter index to a file dialog before it runs.
void PrepareFileDialog(QFileDialog& dialog, const QString& fileName, const QString& filter, int filterIndex = 1);
// The 1-based index of the filter the dialog ended with.
int ChosenFilterIndex(const QFileDialog& dialog);

}  // namespace velix::ui
