#pragma once
// "Info zu letztem Lauf": steps, total and per-step duration of the last run.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TSimInfoDialog : public QDialog {
 public:
  TSimInfoDialog(QWidget* owner, const TMainForm& form);
  QLabel *StepsLabel = nullptr, *TotalLabel = nullptr, *PerStepLabel = nullptr;
  QPushButton* OKBtn = nullptr;
};

}  // namespace velix::ui
