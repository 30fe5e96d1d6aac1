/*
 * Edits the simulation parameters on four tabs. The constructor builds the pages and connects the
 * step, end-time and real-time controls to Change. FormCreate then loads the form's parameters,
 * and NoteFilled runs only after every field holds its loaded value. Change keeps the step bounds,
 * the real-time-process option and the step count in step with the current input. OK starts from
 * the form's parameters, overlays the dialog's values, checks them, and stores them only if every
 * check passes.
 */
#include "shell/ui/SimParaDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/NumberEditRules.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/SimParameters.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {

TRealEdit* RealField(QWidget* parent) {
  auto* e = new TRealEdit(parent);
  e->SetFormat("%16.10g");
  e->SetNoBlanks(true);
  return e;
}

QWidget* Page(QTabWidget* pages, const QString& title) {
  auto* page = new QWidget(pages);
  pages->addTab(page, title);
  return page;
}

}  // namespace

TVeSimParaDialog::TVeSimParaDialog(QWidget* owner, TMainForm& form, int64_t counterFrequency)
    : TRecordDialog(owner), form_(form), counterFrequency_(counterFrequency) {
  setWindowTitle(QStringLiteral("Simulationsparameter"));
  setMinimumWidth(520);  // all four page tabs in view
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);
  CreatePages();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn = new QPushButton(QStringLiteral("OK"), this));
  buttons->addWidget(CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this));
  buttons->addWidget(HelpBtn = new QPushButton(QStringLiteral("&Hilfe"), this));
  layout->addLayout(buttons);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic("Simulationsparameter"); });
  // Change runs on every keystroke in either number field and on each click of the real-time box,
  // so the step count and limits track the input live.
  connect(TSimuEdit, &QLineEdit::textChanged, this, [this] { Change(); });
  connect(TEdit, &QLineEdit::textChanged, this, [this] { Change(); });
  connect(RealTimeCheckBox, &QCheckBox::clicked, this, [this] { Change(); });
  FormCreate();
  NoteFilled();
}

void TVeSimParaDialog::CreatePages() {
  QWidget* basic = Page(Pages, QStringLiteral("Grundeinstellungen"));
  auto* basicLayout = new QVBoxLayout(basic);
  auto* rows = new QFormLayout;
  TSimuEdit = RealField(basic);
  // The end time may be zero and go up to 1e30. The step field gets no bounds here; Change sets
  // them from StepLimits.
  TSimuEdit->SetIsZeroAllowed(true);
  TSimuEdit->SetMinValue(0);
  TSimuEdit->SetMaxValue(1e30L);
  TEdit = RealField(basic);
  auto* l1 = new QLabel(QStringLiteral("&Simulationsdauer:"), basic);
  l1->setBuddy(TSimuEdit);
  auto* l2 = new QLabel(QStringLiteral("Schritt&weite:"), basic);
  l2->setBuddy(TEdit);
  rows->addRow(l1, TSimuEdit);
  rows->addRow(l2, TEdit);
  rows->addRow(new QLabel(QStringLiteral("Simulationsschritte:"), basic), nStepsLabel = new QLabel(basic));
  basicLayout->addLayout(rows);
  basicLayout->addWidget(RealTimeCheckBox = new QCheckBox(QStringLiteral("E&chtzeit"), basic));
  // The platform's steady clock always serves as the high-resolution counter.
  RealTimeCheckBox->setEnabled(true);
  auto* progress = new QGroupBox(QStringLiteral("Fortschrittanzeige:"), basic);
  auto* progressLayout = new QHBoxLayout(progress);
  progressLayout->addWidget(Proc1RB = new QRadioButton(QStringLiteral("ke&ine"), progress));
  progressLayout->addWidget(Proc2RB = new QRadioButton(QStringLiteral("n&umerisch"), progress));
  progressLayout->addWidget(Proc3RB = new QRadioButton(QStringLiteral("&grafisch"), progress));
  basicLayout->addWidget(progress);
  basicLayout->addWidget(CheckLimitsCheckBox =
                             new QCheckBox(QStringLiteral("K&ontrolle auf Bereichsüberschreitung"), basic));
  basicLayout->addWidget(SimControlCheckBox = new QCheckBox(QStringLiteral("Kon&trollausgabe in Blocktitel"), basic));
  basicLayout->addWidget(SimBeepCheckBox =
                             new QCheckBox(QStringLiteral("Akustisc&hes Signal bei Simulationsende"), basic));
  basicLayout->addWidget(ToolTipCheckBox = new QCheckBox(QStringLiteral("ToolTi&p-Ausgabe"), basic));
  basicLayout->addStretch();

  QWidget* method = Page(Pages, QStringLiteral("Integrationsverfahren"));
  auto* methodLayout = new QVBoxLayout(method);
  auto* group = new QGroupBox(QStringLiteral("Integrationsverfahren"), method);
  auto* groupLayout = new QVBoxLayout(group);
  const char* names[] = {"&Euler", "&Runge-Kutta", "&Matrixexponential"};
  // The radio index equals the stored method number: 0 is Euler, 1 Runge-Kutta, 2 matrix
  // exponential. FormCreate and OKBtnClick use the same mapping.
  for (int i = 0; i < 3; ++i) groupLayout->addWidget(IntegRadio[i] = new QRadioButton(QString::fromUtf8(names[i]), group));
  methodLayout->addWidget(group);
  methodLayout->addStretch();

  QWidget* realTime = Page(Pages, QStringLiteral("Echtzeit"));
  auto* rtLayout = new QVBoxLayout(realTime);
  rtLayout->addWidget(IgnoreCheckBox =
                          new QCheckBox(QStringLiteral("A&bbruch bei Verletzung der Echtzeitbedingung"), realTime));
  rtLayout->addWidget(StoppOtherThreadsBox = new QCheckBox(
                          QStringLiteral("Simulation als Echtzeitprozeß (nur wenn Schrittweite<0.1)"), realTime));
  rtLayout->addWidget(Label5 = new QLabel(QStringLiteral("Dies kann zum Stillstand aller anderen Anwendungen auch des "
                                                         "Taskmanagers führen. Die Endlossimulation kann in diesem "
                                                         "Modus nicht gewählt werden."),
                                          realTime));
  Label5->setWordWrap(true);
  rtLayout->addWidget(Label6 = new QLabel(QStringLiteral("Diese Option kann nicht gespeichtert werden !"), realTime));
  rtLayout->addStretch();

  QWidget* priority = Page(Pages, QStringLiteral("Thread-Priorität"));
  auto* prLayout = new QVBoxLayout(priority);
  auto* prLabel = new QLabel(
      QStringLiteral("Wählen Sie hier die Priorität des Simulations-Threads im Nicht-Echtzeitbetrieb:"), priority);
  prLabel->setWordWrap(true);
  prLayout->addWidget(prLabel);
  TrackBar1 = new QSlider(Qt::Horizontal, priority);
  // Seven priority levels, 0 to 6. A page step of 1 makes Page Up and Page Down move one level at
  // a time.
  TrackBar1->setRange(0, 6);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setPageStep(1);
  prLayout->addWidget(TrackBar1);
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel(QStringLiteral("niedrig"), priority));
  ends->addStretch();
  ends->addWidget(new QLabel(QStringLiteral("hoch"), priority));
  prLayout->addLayout(ends);
  prLayout->addStretch();
}

void TVeSimParaDialog::FormCreate() {
  // While loading_ is set, Change returns at once, so the textChanged signals fired by SetValue
  // are ignored. Change then runs once at the end, when all fields hold consistent values.
  loading_ = true;
  const shell::TSimParameters p = shell::SimParametersOf(form_);
  TSimuEdit->SetValue(p.EndTime);
  TEdit->SetValue(p.StepSize);
  loadedEnd_ = p.EndTime;
  loadedStep_ = p.StepSize;
  // The formatted texts are kept because "%16.10g" keeps only ten significant digits. For example,
  // a step of 0.123456789012 shows as 0.123456789, and reparsing that would change the value. OK
  // compares against these texts to tell whether a field was edited.
  loadedEndText_ = TSimuEdit->text();
  loadedStepText_ = TEdit->text();
  RealTimeCheckBox->setChecked(p.RealTime);
  (p.ProgressDisplay == 0 ? Proc1RB : p.ProgressDisplay == 1 ? Proc2RB : Proc3RB)->setChecked(true);
  CheckLimitsCheckBox->setChecked(p.RangeCheck);
  SimControlCheckBox->setChecked(p.ShowValueInTitle);
  SimBeepCheckBox->setChecked(p.BeepAtEnd);
  ToolTipCheckBox->setChecked(p.ToolTipOutput);
  // A method number above 2 falls back to Euler.
  IntegRadio[p.IntegrationMethod <= 2 ? p.IntegrationMethod : 0]->setChecked(true);
  IgnoreCheckBox->setChecked(p.AbortOnLateness);
  StoppOtherThreadsBox->setChecked(RealTimeCheckBox->isEnabled() && p.RealTimeProcess);
  TrackBar1->setValue(p.ThreadPriority);
  loading_ = false;
  Change();
}

// Parses the trimmed text by the same rules as a real edit. Empty or malformed text gives nullopt
// instead of 0, so callers can tell "no number" apart from zero.
std::optional<long double> TVeSimParaDialog::TextValue(TRealEdit* edit) const {
  long double v = 0;
  if (!ParseFieldText(TNumberField::RealEdit, edit->text().trimmed().toStdString(), v)) return std::nullopt;
  return v;
}

void TVeSimParaDialog::Change() {
  if (loading_) return;
  const bool realTime = RealTimeCheckBox->isChecked();
  // The step bounds depend on whether real time is on and on the counter frequency the dialog was
  // built with.
  const shell::TStepLimits limits = shell::StepLimits(realTime, counterFrequency_);
  TEdit->SetMinValue(limits.Min);
  TEdit->SetMaxValue(limits.Max);
  if (!realTime) StoppOtherThreadsBox->setChecked(false);
  IgnoreCheckBox->setEnabled(realTime);
  // RealTimeProcessAllowed may receive no step at all when the step text is not a number. Whenever
  // it refuses, the option is disabled and unchecked, so a checked real-time process never
  // outlives a step or mode that disallows it.
  const bool process = shell::RealTimeProcessAllowed(TextValue(TEdit), realTime);
  StoppOtherThreadsBox->setEnabled(process);
  if (!process) StoppOtherThreadsBox->setChecked(false);
  Label5->setEnabled(process);
  Label6->setEnabled(process);
  // Either value may be missing here; StepCountText receives both optionals as they are.
  nStepsLabel->setText(QString::fromStdString(shell::StepCountText(TextValue(TSimuEdit), TextValue(TEdit))));
}

void TVeSimParaDialog::OKBtnClick() {
  // Starting from the form's current parameters keeps any field this dialog does not write at its
  // stored value.
  shell::TSimParameters p = shell::SimParametersOf(form_);
  auto end = TextValue(TSimuEdit), step = TextValue(TEdit);
  // An unedited field gets back its exact loaded value instead of the rounded value parsed from
  // its display (see the texts saved in FormCreate).
  if (TSimuEdit->text() == loadedEndText_) end = loadedEnd_;
  if (TEdit->text() == loadedStepText_) step = loadedStep_;
  // value_or(0) only gives CheckSimParameters something to test. A missing value is refused by the
  // next condition before anything is stored.
  p.EndTime = end.value_or(0);
  p.StepSize = step.value_or(0);
  if (!end || !step || shell::CheckSimParameters(p)) {
    // The end time when it is no number, else the step size.
    RefuseInput(end ? TEdit : TSimuEdit, [this] { form_.MessageBox(shell::kStepCountFault, "Fehler", MB_ICONERROR); });
    return;
  }
  // Only a typed value is held to the field's bounds: a step the file brought (one saved where
  // the real-time clock allows a longer one) stays as it came; the run paces it in 64-bit ticks.
  for (TRealEdit* field : {TSimuEdit, TEdit})
    if (const int code = field->CheckValueText(); code && !field->ShowsStoredValue()) {
      // The end field is checked before the step field, so when both fail only the end field is
      // refused. Refusing returns before any parameter is written.
      RefuseInput(field, [field, code] { field->ShowNumberError(code); });
      return;
    }
  Untouched.Take(p.RealTime, RealTimeCheckBox->isChecked(), {RealTimeCheckBox});
  // Unlike the other settings, the real-time-process flag is assigned directly, without
  // Untouched.Take.
  p.RealTimeProcess = StoppOtherThreadsBox->isChecked();
  Untouched.Take(p.AbortOnLateness, IgnoreCheckBox->isChecked(), {IgnoreCheckBox});
  // This is the same 0/1/2 mapping FormCreate uses to pick the progress radio.
  Untouched.Take(p.ProgressDisplay, Proc1RB->isChecked() ? 0 : Proc2RB->isChecked() ? 1 : 2, {Proc1RB});
  Untouched.Take(p.RangeCheck, CheckLimitsCheckBox->isChecked(), {CheckLimitsCheckBox});
  Untouched.Take(p.ShowValueInTitle, SimControlCheckBox->isChecked(), {SimControlCheckBox});
  Untouched.Take(p.BeepAtEnd, SimBeepCheckBox->isChecked(), {SimBeepCheckBox});
  Untouched.Take(p.ToolTipOutput, ToolTipCheckBox->isChecked(), {ToolTipCheckBox});
  // Euler (0) is written whenever neither Runge-Kutta nor matrix exponential is checked.
  Untouched.Take(p.IntegrationMethod, IntegRadio[1]->isChecked() ? 1 : IntegRadio[2]->isChecked() ? 2 : 0,
                 {IntegRadio[0]});
  Untouched.Take(p.ThreadPriority, TrackBar1->value(), {TrackBar1});
  // Parameters reach the form only here, after every check above has passed; accept then closes
  // the dialog as accepted.
  shell::StoreSimParameters(form_, p);
  accept();
}

}  // namespace velix::ui
