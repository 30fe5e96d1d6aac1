/*
 * Builds the generator dialog and its preview. The constructor lays out the type, general, sine,
 * pulse and preview groups, snapshots the block with Read, then fills the controls. TakeValues
 * writes the controls straight into the block; both OK and Test use it, and Check compiles the
 * formula only for the formula type. Because Test changes the block before OK, reject writes the
 * snapshot back with Write, compiled formula code included. TPreviewBox only draws the Times and
 * Values vectors that TestButtonClick fills through the block's ComputePreview.
 */
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "blocks/sources_dynamic/Generator.h"
#include "foundation/KXGraphic.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"

namespace velix::ui {
namespace {

// Widened by 20 % away from zero; zero stays zero.
float Widen(float v, bool isMax) {
  // Example: a range of -5..3 gives ymin = -5·1.2 = -6 and ymax = 3·1.2 = 3.6; a positive minimum
  // of 2 gives 1.6.
  if (v < 0) return v * (isMax ? 0.8f : 1.2f);
  if (v > 0) return v * (isMax ? 1.2f : 0.8f);
  return 0;
}

}  // namespace

TPreviewBox::TPreviewBox(QWidget* parent) : QWidget(parent) { setMinimumSize(260, 150); }

void TPreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Only the window background is shown until Test has produced a preview; a failed preview clears
  // HasPreview so the old curve disappears.
  if (!HasPreview || Values.empty()) return;
  TQtCanvas canvas(painter);
  const TRect area{0, 0, width(), height()};
  canvas.Brush.Color = clWhite;
  canvas.FillRect(area);
  TKXGraphic g(canvas, area);
  g.SetMinFontSize(8);
  // The y range comes from the extremes of Values, widened by 20 % so the curve keeps off the
  // frame. minmax_element relies on Values being non-empty, which the early return guarantees.
  const auto [lo, hi] = std::minmax_element(Values.begin(), Values.end());
  const float ymin = Widen(*lo, false), ymax = Widen(*hi, true);
  g.SetPlotArea(true, 0.20f, 0.24f, 0.70f, 0.69f);
  g.AutoScaleX(std::span<const float>(Times));
  g.SetYRange(ymin, ymax, g.PlotHeight);
  g.DrawXAxis("t", 3);
  g.DrawYAxis("", 1, 0);
  canvas.Pen.Color = clBlue;
  g.DrawZeroLines();
  // The curve is cut to the shorter of the two vectors, so both spans passed to DrawCurve have the
  // same length.
  const size_t count = std::min(Times.size(), Values.size());
  g.DrawCurve(std::span<const float>(Times.data(), count), std::span<const float>(Values.data(), count), 0, 0);
  g.DrawFrame();
}

TGeneratorDialog::TGeneratorDialog(QWidget* owner, blocks::TGenerator& block)
    : TParamDialog(owner, block, QStringLiteral("Generator")), gen_(block) {
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  top->addLayout(left);
  top->addLayout(right, 1);
  BodyLayout->addLayout(top);

  auto* typeGroup = new QGroupBox(QStringLiteral("Typ"), this);
  auto* typeLayout = new QGridLayout(typeGroup);
  RadioButton1 = new QRadioButton(QStringLiteral("Sinus"), typeGroup);
  RadioButton2 = new QRadioButton(QStringLiteral("Puls"), typeGroup);
  RadioButton3 = new QRadioButton(QStringLiteral("Rauschen"), typeGroup);
  RadioButton4 = new QRadioButton(QStringLiteral("Funktion"), typeGroup);
  FunctionNameEdit = new QLineEdit(typeGroup);
  typeLayout->addWidget(RadioButton1, 0, 0);
  typeLayout->addWidget(RadioButton2, 0, 1);
  typeLayout->addWidget(RadioButton3, 0, 2);
  typeLayout->addWidget(RadioButton4, 1, 0);
  typeLayout->addWidget(FunctionNameEdit, 1, 1, 1, 2);
  left->addWidget(typeGroup);

  QFormLayout* general;
  left->addWidget(Group(QStringLiteral("Allgemeine Parameter"), general));
  Row(general, QStringLiteral("A&mplitude:"), AmplitudeEdit = RealField());
  Row(general, QStringLiteral("O&ffset:"), OffsetEdit = RealField());
  Row(general, QStringLiteral("&Verzugszeit TD:"), TDelayEdit = RealField(0, 1e30L));
  QFormLayout* sine;
  left->addWidget(Group(QStringLiteral("Sinusgenerator"), sine));
  Row(sine, QStringLiteral("&Kreisfrequenz:"), OmegaEdit = RealField(0, 1e30L));
  Row(sine, QStringLiteral("&Phase (Grad):"), PhaseEdit = RealField());

  auto* pulse = new QGroupBox(QStringLiteral("Pulsgenerator"), this);
  auto* pulseLayout = new QGridLayout(pulse);
  auto pulseRow = [&](int row, int col, const QString& label, TRealEdit* field) {
    auto* text = new QLabel(label, pulse);
    text->setBuddy(field);
    pulseLayout->addWidget(text, row, col);
    pulseLayout->addWidget(field, row, col + 1);
  };
  pulseRow(0, 0, QStringLiteral("Puls&weite TW:"), TWidthEdit = RealField(0, 1e30L));
  pulseRow(0, 2, QStringLiteral("Anstiegszeit T&R:"), TRiseEdit = RealField(0, 1e30L));
  // The period's lower bound of 0.0001 keeps it above zero, whereas the other times may be 0.
  pulseRow(1, 0, QStringLiteral("Perio&de TP:"), TPeriodEdit = RealField(0.0001L, 1e30L));
  pulseRow(1, 2, QStringLiteral("Abstiegszei&t TF:"), TFallEdit = RealField(0, 1e30L));
  BodyLayout->addWidget(pulse);

  auto* preview = new QGroupBox(QStringLiteral("Vorschau"), this);
  auto* previewLayout = new QVBoxLayout(preview);
  auto* previewTop = new QHBoxLayout;
  auto* endLabel = new QLabel(QStringLiteral("bi&s t ="), preview);
  TEndEdit = RealField(0, 1e30L);
  endLabel->setBuddy(TEndEdit);
  TestButton = new QPushButton(QStringLiteral("T&est"), preview);
  previewTop->addWidget(endLabel);
  previewTop->addWidget(TEndEdit);
  previewTop->addWidget(TestButton);
  previewTop->addStretch();
  previewLayout->addLayout(previewTop);
  Panel1 = new QFrame(preview);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  PaintBox1 = new TPreviewBox(Panel1);
  panelLayout->addWidget(PaintBox1);
  previewLayout->addWidget(Panel1, 1);
  right->addWidget(preview, 1);
  ZeroStartCheckbox = new QCheckBox(QStringLiteral("Sprun&g bei t = 0"), this);
  right->addWidget(ZeroStartCheckbox);

  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
    connect(b, &QRadioButton::clicked, this, [this] { Change(); });
  connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(); });
  FinishLayout();

  // The snapshot is taken before any control is filled, so it holds the block exactly as it came,
  // compiled code included, for reject to restore.
  opened_ = Read();
  // OK and Test take the controls into the block before the formula is compiled, so a formula
  // that does not compile stays in the block (and keeps the dialog open) until Cancel.
  TakeValuesFirst = true;
  (block.SignalType == blocks::TGenerator::kSine     ? RadioButton1
   : block.SignalType == blocks::TGenerator::kNoise  ? RadioButton3
   : block.SignalType == blocks::TGenerator::kFormula ? RadioButton4
                                                      : RadioButton2)
      ->setChecked(true);
  FunctionNameEdit->setText(QString::fromStdString(block.Formula));
  // This is the same limit of 255 that TakeValues cuts the formula to.
  LimitTyping(FunctionNameEdit, 255);
  AmplitudeEdit->SetValue(block.Amplitude);
  OffsetEdit->SetValue(block.Offset);
  TDelayEdit->SetValue(block.TDelay);
  OmegaEdit->SetValue(block.Omega);
  PhaseEdit->SetValue(block.Phase);
  TWidthEdit->SetValue(block.TWidth);
  TRiseEdit->SetValue(block.TRise);
  TPeriodEdit->SetValue(block.TPeriod);
  TFallEdit->SetValue(block.TFall);
  // TakeValues never reads the span field, so it only changes the preview and is not written into
  // the block.
  TEndEdit->SetValue(block.Owner()->EndTime);
  ZeroStartCheckbox->setChecked(block.JumpAtZero);
  // Test stays disabled during a run, because it would rewrite the running block's parameters and
  // formula.
  TestButton->setEnabled(!block.Owner()->Running);
  // Change runs once here so the enabled fields match the stored signal type; after that it runs
  // on each radio click.
  Change();
  NoteFilled();
}

// Read and Write copy the same thirteen fields in opposite directions. A newly edited field must
// be added to TValues, Read and Write alike, or Cancel will not restore it.
TGeneratorDialog::TValues TGeneratorDialog::Read() const {
  return {gen_.SignalType, gen_.Formula, gen_.Amplitude, gen_.Offset, gen_.Omega, gen_.Phase,
          gen_.TDelay, gen_.TWidth, gen_.TPeriod, gen_.TRise, gen_.TFall, gen_.JumpAtZero,
          gen_.FormulaCode};
}

void TGeneratorDialog::Write(const TValues& v) {
  gen_.SignalType = v.SignalType;
  gen_.Formula = v.Formula;
  gen_.Amplitude = v.Amplitude;
  gen_.Offset = v.Offset;
  gen_.Omega = v.Omega;
  gen_.Phase = v.Phase;
  gen_.TDelay = v.TDelay;
  gen_.TWidth = v.TWidth;
  gen_.TPeriod = v.TPeriod;
  gen_.TRise = v.TRise;
  gen_.TFall = v.TFall;
  gen_.JumpAtZero = v.JumpAtZero;
  gen_.FormulaCode = v.Code;
}

// Example: with Funktion only the formula edit is enabled. Sinus enables the general fields plus
// frequency and phase, Puls enables the general fields plus the four pulse times, and Rauschen
// enables just the general fields.
void TGeneratorDialog::Change() {
  const bool formula = RadioButton4->isChecked();
  FunctionNameEdit->setEnabled(formula);
  for (TRealEdit* f : {AmplitudeEdit, OffsetEdit, TDelayEdit}) f->setEnabled(!formula);
  for (TRealEdit* f : {OmegaEdit, PhaseEdit}) f->setEnabled(RadioButton1->isChecked());
  for (TRealEdit* f : {TWidthEdit, TPeriodEdit, TRiseEdit, TFallEdit}) f->setEnabled(RadioButton2->isChecked());
}

void TGeneratorDialog::TakeValues() {
  // Any type other than sine, noise or formula reads as pulse, the same fallback the constructor
  // uses when choosing which button to check.
  Untouched.Take(gen_.SignalType,
                 RadioButton1->isChecked()   ? blocks::TGenerator::kSine
                 : RadioButton3->isChecked() ? blocks::TGenerator::kNoise
                 : RadioButton4->isChecked() ? blocks::TGenerator::kFormula
                                             : blocks::TGenerator::kPulse,
                 {RadioButton1});
  // A stored formula the edit cannot hold as it stands stays as it came until the user edits it.
  Untouched.Take(gen_.Formula, CutToCharacters(FunctionNameEdit->text().toStdString(), 255), {FunctionNameEdit});
  // The numeric fields are written even when they are disabled for the chosen type, so switching
  // type keeps every parameter as last edited.
  gen_.Amplitude = AmplitudeEdit->Value();
  gen_.Offset = OffsetEdit->Value();
  gen_.TDelay = TDelayEdit->Value();
  gen_.Omega = OmegaEdit->Value();
  gen_.Phase = PhaseEdit->Value();
  gen_.TWidth = TWidthEdit->Value();
  gen_.TRise = TRiseEdit->Value();
  gen_.TPeriod = TPeriodEdit->Value();
  gen_.TFall = TFallEdit->Value();
  Untouched.Take(gen_.JumpAtZero, ZeroStartCheckbox->isChecked(), {ZeroStartCheckbox});
}

bool TGeneratorDialog::Check() {
  // Only the formula type needs compiling, so formula text stored with any other type is kept
  // without being compiled here.
  if (gen_.SignalType != blocks::TGenerator::kFormula) return true;
  // A stored formula that does not compile is the run's to report (it compiles it at its start),
  // until the user edits it or chooses the formula type.
  if (!Untouched.Changed({FunctionNameEdit, RadioButton4})) return true;
  // The compiler shows its own message.
  return gen_.CompileSignalFormula() || RefuseInput(FunctionNameEdit, nullptr);
}

// Restores every edited parameter before the base closes the dialog, undoing what Test or a
// refused OK wrote. The block name is not part of the snapshot.
void TGeneratorDialog::reject() {
  Write(opened_);
  TParamDialog::reject();
}

void TGeneratorDialog::TestButtonClick() {
  // Invalid field text stops Test before anything is taken into the block.
  if (!FieldsValid()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Takes the controls into the block through Untouched, the same way OK does, before the preview
  // is computed.
  Untouched.Taking([this] { TakeValues(); });
  // The preview computes with the formula it shows, touched or not.
  if (gen_.SignalType == blocks::TGenerator::kFormula && !gen_.CompileSignalFormula()) {
    QApplication::restoreOverrideCursor();
    return;
  }
  // ComputePreview fills Times and Values up to the end time in TEndEdit and returns false when
  // the samples will not fit in memory. The wait cursor is restored before the message box
  // appears.
  if (!gen_.ComputePreview(TEndEdit->Value(), PaintBox1->Times, PaintBox1->Values)) {
    QApplication::restoreOverrideCursor();
    gen_.Owner()->MessageBox("Für die Vorschau bis t = " + TEndEdit->text().trimmed().toStdString() +
                                 " reicht der Speicher nicht.",
                             NumberedText(1002), MB_OK | MB_ICONERROR);
    // A failed preview clears the old curve rather than leaving one that no longer matches the
    // parameters.
    PaintBox1->HasPreview = false;
    PaintBox1->update();
    return;
  }
  PaintBox1->HasPreview = true;
  PaintBox1->update();
  QApplication::restoreOverrideCursor();
}

}  // namespace velix::ui
