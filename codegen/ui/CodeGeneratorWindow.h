#pragma once
// The modal window "AutoCode-Generator": runs its generator once when it first appears, shows
// the counts, level, status and file name while it runs, and the result (an error in red).
#include <QDialog>

class QLabel;
class QPushButton;

namespace velix::codegen {
class TCodeGenerator;
}

namespace velix::codegen::ui {

class TCodeGeneratorWindow : public QDialog {
  Q_OBJECT

 public:
  // Follows the generator's run through its callbacks.
  TCodeGeneratorWindow(TCodeGenerator& generator, QWidget* parent = nullptr);

  // Runs the generation now (the window does so itself when it is first shown).
  void RunOnce();
  bool Activated() const { return activated_; }

  // Followers of the run.
  void ShowStatus(const QString& text, bool error = false);
  void ShowProgress(int inputs, int outputs, int lines, const QString& level);

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close box: while the run goes on they press "Abbrechen" (the window stays open
  // with the result); afterwards they close the window.
  void reject() override;

 private:
  TCodeGenerator& generator_;
  bool activated_ = false;
  bool running_ = false;
  QLabel *nE_, *nA_, *nL_, *fileLevel_, *action_, *fName_;
  QPushButton *okBtn_, *cancelBtn_;
};

}  // namespace velix::codegen::ui
