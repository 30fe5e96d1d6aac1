/*
 * Shows the figures of the last simulation run in a window of their own. Each figure sits in a
 * titled group box, and one default OK button closes the dialog.
 */
#include "shell/ui/SimInfoDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/SimParameters.h"

namespace velix::ui {

namespace {

// Returns the label so the constructor can keep it in a member. The group box is added to the
// given layout, so each call stacks one more titled box below the previous ones.
QLabel* Group(QWidget* owner, QVBoxLayout* layout, const QString& title, const std::string& value) {
  auto* group = new QGroupBox(title, owner);
  auto* inner = new QHBoxLayout(group);
  auto* label = new QLabel(QString::fromStdString(value), group);
  inner->addWidget(label);
  layout->addWidget(group);
  return label;
}

}  // namespace

TSimInfoDialog::TSimInfoDialog(QWidget* owner, const TMainForm& form) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Info zu letztem Lauf"));
  // The figures are read once, when the dialog is built. Index 0 is shown under the step count, 1
  // under the total duration and 2 under the per-step duration. Reordering what LastRunFigures
  // returns changes which title each value appears under.
  const auto figures = shell::LastRunFigures(form);
  auto* layout = new QVBoxLayout(this);
  StepsLabel = Group(this, layout, QStringLiteral("Ausgeführte Simulationsschritte"), figures[0]);
  TotalLabel = Group(this, layout, QStringLiteral("Gesamtdauer in sec."), figures[1]);
  PerStepLabel = Group(this, layout, QStringLiteral("Dauer pro Simulationsschritt in sec."), figures[2]);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn = new QPushButton(QStringLiteral("OK"), this));
  layout->addLayout(buttons);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velix::ui
