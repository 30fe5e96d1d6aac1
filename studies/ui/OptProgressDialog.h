#pragma once
// "Optimierungsverlauf": the window in which the user starts, watches and stops a parameter
// optimisation. The optimisation runs inside the start button on the main thread; the window
// shows status, generation, best goal index, mean step, evaluations, the best parameters and
// a graph of Q (navy, left axis) and the mean step (teal, right axis) over the generations.
#include <QDialog>
#include <functional>
#include <vector>

#include "studies/EvolutionStrategy.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QImage;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TParOptProcDialog : public QDialog, public studies::TOptObserver {
 public:
  // `start` is the shell's start operation (one whole run); `optimum` is where the main window
  // keeps the last optimum (the window keeps its own when none is given).
  TParOptProcDialog(QWidget* owner, TMainForm& form, std::function<bool()> start,
                    studies::TOptimum* optimum = nullptr);

  QLabel *StatusPanel, *nFktPanel, *nGenMinPanel, *QPanel, *sMitPanel, *GenPanel;
  QTableWidget* StringGrid1;
  QWidget* PaintBox1;
  QPushButton *StartButton, *StopButton, *OptParButton, *CtrlParButton, *CloseButton, *Button3;

  void StartButtonClick();
  // The start of an optimisation asked for by "/O", once no run goes on.
  void AutoStart();
  void StopButtonClick();
  void OptParButtonClick();
  void CtrlParButtonClick();
  // The graph on an image of the paint box's size.
  void PaintGraph(QImage& image) const;

  // The lists behind the graph: generation, best Q, mean step.
  std::vector<float> GenList, QList, StepList;
  bool Running() const { return running_; }

  // ---- TOptObserver ----
  void Status(const std::string& text) override;
  void GenerationStart(const studies::TOptState& state) override;
  bool StopRequested() override;

  // The control-parameter dialog opened by "Steuer&parameter..." (tests replace it).
  static std::function<void(QWidget*, TMainForm&)> OpenControlDialog;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reject() override;

 private:
  void EnableButtons(bool idle);
  TMainForm& form_;
  std::function<bool()> start_;
  bool running_ = false;
  bool stop_ = false;
  studies::TOptimum ownOptimum_;
  studies::TOptimum& optimum_;
};

}  // namespace velix::ui
