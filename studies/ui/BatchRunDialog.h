#pragma once
// "Batch-Lauf": runs the diagram once for every point of the batch grid and keeps a log;
// closing puts the parameter values held before back.
#include <QDialog>
#include <functional>
#include <memory>

#include "studies/BatchRun.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velix::ui {

class TBatchRunDialog : public QDialog {
 public:
  TBatchRunDialog(QWidget* owner, TMainForm& form, std::function<bool()> start);
  ~TBatchRunDialog() override;

  QTableWidget* ParStringGrid;
  QPlainTextEdit* Memo;
  QPushButton *StartButton, *StopButton, *SingleStepButton, *SaveButton, *Button3, *CloseButton;

  void StartButtonClick();
  void StopButtonClick();
  void SingleStepButtonClick();
  // "&Protokoll speichern...": the save dialog, then the memo's lines into the chosen file; a file that
  // cannot be written is reported.
  void SaveButtonClick();
  // Saves the memo's lines to `fileName` (Windows-1252, CR LF); false when the file cannot be
  // written.
  // The letters the file lost to its code page go to `lacking`.
  bool SaveLog(const std::string& fileName, std::string& lacking) const;
  studies::TBatchRun& Batch() { return *batch_; }

  // The save dialog of "&Protokoll speichern..." with the initial name and the filter (tests
  // replace it); true and the chosen name on OK.
  static std::function<bool(QWidget*, std::string& fileName, const std::string& filter)> AskLogFileName;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ShowLog();
  void RefreshValues();
  void SetIdle(bool idle);
  TMainForm& form_;
  std::unique_ptr<studies::TBatchRun> batch_;
  size_t shownLines_ = 0;  // log lines the memo shows; 0 while it shows the count line
};

}  // namespace velix::ui
