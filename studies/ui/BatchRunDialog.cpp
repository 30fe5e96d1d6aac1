/*
 * Builds the batch-run window around a TBatchRun it owns: a read-only table of the plan's rows, a
 * memo for the log, and the run buttons. The run reports back through two callbacks: OnValuesSet
 * refreshes the current-value column and OnLogChanged adds log lines, so the window follows the
 * sweep during RunAll or SingleStep. While RunAll goes on, SetIdle disables Close, and closeEvent
 * and reject then only beep. The log is saved from the memo's text rather than from the run's log.
 */
#include "studies/ui/BatchRunDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "foundation/FloatText.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/UntouchedControls.h"
#include "model/ui/DialogServices.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "studies/BatchPar.h"

namespace velix::ui {

// The default save dialog sits in a replaceable static, so tests can supply the name without a
// window.
std::function<bool(QWidget*, std::string&, const std::string&)> TBatchRunDialog::AskLogFileName =
    [](QWidget* owner, std::string& fileName, const std::string& filter) {
      return TQtDataFileDialogs(owner).ExecuteSave(fileName, filter);
    };

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TBatchRunDialog::TBatchRunDialog(QWidget* owner, TMainForm& form, std::function<bool()> start)
    : QDialog(owner), form_(form), batch_(std::make_unique<studies::TBatchRun>(form, std::move(start))) {
  setWindowTitle("Batch-Lauf");
  const studies::TBatchPlan& plan = batch_->Plan;
  // There is one grid row per plan row and seven columns; column 6 holds the current value, which
  // RefreshValues fills.
  ParStringGrid = new QTableWidget(static_cast<int>(plan.Rows.size()), 7, this);
  ParStringGrid->setWordWrap(false);  // grid cells hold one line, cut at their edge
  ParStringGrid->setHorizontalHeaderLabels(
      {"Blockname", "Parameter", "Untere Grenze", "Obere Grenze", "Schrittweite", "Schritte", "Aktueller Wert"});
  ParStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ParStringGrid->verticalHeader()->hide();
  for (size_t p = 0; p < plan.Rows.size(); ++p) {
    const studies::TBatchPar& row = *plan.Rows[p];
    const int r = static_cast<int>(p);
    // Each row's step count comes from the plan, not from the row itself, and the last cell starts
    // empty.
    const std::string cells[] = {row.BlockName, row.ParName, FloatToStrCfg(row.LowerBound),
                                 FloatToStrCfg(row.UpperBound), FloatToStrCfg(row.Step), std::to_string(plan.Steps[p]), ""};
    for (int c = 0; c < 7; ++c) ParStringGrid->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
    ParStringGrid->item(r, 6)->setForeground(QColor(128, 0, 0));
  }
  RefreshValues();
  Memo = new QPlainTextEdit(this);
  Memo->setReadOnly(true);
  // With more than three rows the memo scrolls sideways instead of wrapping lines.
  Memo->setLineWrapMode(plan.Rows.size() > 3 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  // Before any run the memo shows the plan's count line, and shownLines_ stays 0 for it.
  Memo->setPlainText(Q(batch_->CountLine()));
  StartButton = new QPushButton("S&tarten");
  StopButton = new QPushButton("St&oppen");
  SingleStepButton = new QPushButton("&Einzelschritt");
  SaveButton = new QPushButton("&Protokoll speichern...");
  Button3 = new QPushButton("&Hilfe");
  CloseButton = new QPushButton("&Schließen");
  CloseButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {StartButton, StopButton, SingleStepButton, SaveButton, Button3, CloseButton}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(ParStringGrid);
  all->addWidget(Memo, 1);
  all->addLayout(buttons);
  resize(640, 420);
  // A grid beyond a 32-bit count of runs is refused before any run.
  const bool runnable = !plan.Rows.empty() && plan.TotalFits();
  for (QPushButton* b : {StartButton, StopButton, SingleStepButton}) b->setEnabled(runnable);
  // The error is shown once at opening; Save and Close stay enabled, so the count line can still
  // be saved.
  if (!plan.TotalFits()) form.MessageBox(studies::kBatchTooLargeText, "Fehler", MB_OK | MB_ICONERROR);
  connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
  connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
  connect(SingleStepButton, &QPushButton::clicked, this, [this] { SingleStepButtonClick(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  // The window follows the sweep: each point's values before its run, its log line after it.
  batch_->OnValuesSet = [this] { RefreshValues(); };
  batch_->OnLogChanged = [this] { ShowLog(); };
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("BatchBetrieb"); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
}

TBatchRunDialog::~TBatchRunDialog() = default;

void TBatchRunDialog::RefreshValues() {
  const std::vector<long double> values = batch_->CurrentValues();
  // Values are matched to grid rows by index, so each value needs a grid row.
  for (size_t p = 0; p < values.size(); ++p) ParStringGrid->item(static_cast<int>(p), 6)->setText(Q(FloatToStrCfg(values[p])));
}

void TBatchRunDialog::ShowLog() {
  const std::vector<std::string>& log = batch_->Log;
  // A log opened anew is shown whole; a growing one gets only its new lines.
  if (shownLines_ == 0 || log.size() <= 2 || log.size() < shownLines_) {
    QStringList lines;
    for (const std::string& l : log) lines << Q(l);
    Memo->setPlainText(lines.join('\n'));
  } else {
    for (size_t i = shownLines_; i < log.size(); ++i) Memo->appendPlainText(Q(log[i]));
  }
  shownLines_ = log.size();
  // Refreshing after every log change keeps the value column on the last logged point.
  RefreshValues();
}

void TBatchRunDialog::SetIdle(bool idle) {
  // Stop is left out so that it stays enabled while the dialog is busy.
  for (QPushButton* b : {StartButton, SingleStepButton, CloseButton, SaveButton}) b->setEnabled(idle);
}

void TBatchRunDialog::StartButtonClick() {
  SetIdle(false);
  // The guard re-enables the buttons however RunAll leaves, including by an exception.
  struct TRestore {
    TBatchRunDialog& D;
    ~TRestore() { D.SetIdle(true); }
  } restore{*this};
  batch_->RunAll();
  ShowLog();
}

void TBatchRunDialog::StopButtonClick() {
  // The buttons are re-enabled at once; the running RunAll's guard enables them again when it
  // returns.
  SetIdle(true);
  batch_->Stop();
}

void TBatchRunDialog::SingleStepButtonClick() {
  // "Starten" waits with the single step: pressed while its run goes on, it could run no point
  // and would end the sweep the steps have begun.
  const bool startEnabled = StartButton->isEnabled();
  SingleStepButton->setEnabled(false);
  StartButton->setEnabled(false);
  struct TRestore {
    TBatchRunDialog& D;
    bool Start;
    // Start goes back to its state before the step, so a plan refused at opening stays
    // unstartable.
    ~TRestore() {
      D.SingleStepButton->setEnabled(true);
      D.StartButton->setEnabled(Start);
    }
  } restore{*this, startEnabled};
  batch_->SingleStep();
  ShowLog();
}

bool TBatchRunDialog::SaveLog(const std::string& fileName, std::string& lacking) const {
  // What the memo shows: the count line before any run, the log once one is open.
  std::vector<std::string> lines;
  // The memo is split at line breaks; an empty memo gives one empty line.
  for (const QString& line : MemoText(*Memo).split('\n')) lines.push_back(line.toStdString());
  return studies::WriteBatchLog(fileName, lines, lacking);
}

void TBatchRunDialog::SaveButtonClick() {
  std::string name = "*.txt";
  // Cancel in the save dialog does nothing.
  if (!AskLogFileName(this, name, LoadResString(1613) + " (*.txt)|*.txt|")) return;
  std::string lacking;
  // Letters lost to the code page are reported only after a successful write.
  if (!SaveLog(name, lacking)) form_.MsgBoxText(name + ":\nDie Datei konnte nicht geschrieben werden.", 1002, MB_ICONERROR);
  else ReportLostLetters(form_.Ui, name, lacking);
}

void TBatchRunDialog::closeEvent(QCloseEvent* event) {
  // Close is disabled only during RunAll, so closing the window then is refused with a beep.
  if (!CloseButton->isEnabled()) {
    QApplication::beep();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape goes through reject, so it gets the same guard as the window's close button.
void TBatchRunDialog::reject() {
  if (!CloseButton->isEnabled()) {
    QApplication::beep();
    return;
  }
  QDialog::reject();
}

}  // namespace velix::ui
