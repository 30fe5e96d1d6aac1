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
  // Saves the log lines to `fileName` (the save dialog's choice).
  bool SaveLog(const std::string& fileName) const;
  studies::TBatchRun& Batch() { return *batch_; }

  // The save dialog of "&Protokoll speichern..." (tests replace it); empty: cancelled.
  static std::function<std::string(QWidget*)> AskLogFileName;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ShowLog();
  void RefreshValues();
  void SetIdle(bool idle);
  std::unique_ptr<studies::TBatchRun> batch_;
};

}  // namespace velix::ui
