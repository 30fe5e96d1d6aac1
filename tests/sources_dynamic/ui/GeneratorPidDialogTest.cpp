// The generator's preview and its Cancel, the PID dialog's clipboard import, and the dialog
// hook through which a block's GetParameter opens its dialog.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <limits>

#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/ui/DialogRegistry.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/PT1Dialog.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

class GeneratorDialogTest : public DialogTest {
 protected:
  GeneratorDialogTest() {
    form_.StepSize = 0.5L;
    form_.EndTime = 10;
  }
  blocks::TGenerator gen_{&form_, 0, 0, false, -1};
};

TEST_F(GeneratorDialogTest, TestDrawsThePulseAndCancelRestoresTheBlock) {
  TGeneratorDialog d(nullptr, gen_);
  EXPECT_FALSE(d.PaintBox1->HasPreview);
  EXPECT_EQ(d.TEndEdit->text().toStdString(), "10");
  d.TWidthEdit->setText(QStringLiteral("3"));
  d.TPeriodEdit->setText(QStringLiteral("5"));
  d.AmplitudeEdit->setText(QStringLiteral("2"));
  d.OffsetEdit->setText(QStringLiteral("1"));
  d.TEndEdit->setText(QStringLiteral("6"));
  d.TestButton->click();
  ASSERT_TRUE(d.PaintBox1->HasPreview);
  ASSERT_EQ(d.PaintBox1->Values.size(), 13u);  // t = 0, 0.5, ..., 6
  // High up to and including t = 3 (the edge has a tolerance of 1e-15), low until the next period.
  const float expected[13] = {3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 3, 3, 3};
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(d.PaintBox1->Times[k], k * 0.5f);
    EXPECT_EQ(d.PaintBox1->Values[k], expected[k]) << "k=" << k;
  }
  EXPECT_EQ(gen_.TWidth, 3.0L);  // Test works on the block itself
  d.CancelBtn->click();
  EXPECT_EQ(gen_.TWidth, 100000.0L);
  EXPECT_EQ(gen_.Amplitude, 1.0L);
  EXPECT_EQ(gen_.Offset, 0.0L);
}

TEST_F(GeneratorDialogTest, JumpAtZeroStartsThePreviewAtZero) {
  TGeneratorDialog d(nullptr, gen_);
  d.ZeroStartCheckbox->setChecked(true);
  d.TEndEdit->setText(QStringLiteral("1"));
  d.TestButton->click();
  ASSERT_EQ(d.PaintBox1->Values.size(), 3u);
  EXPECT_EQ(d.PaintBox1->Values[0], 0.0f);
  EXPECT_EQ(d.PaintBox1->Values[1], 1.0f);
}

// Test previews the whole span asked for; one whose points the memory cannot hold draws
// nothing and says so.
TEST_F(GeneratorDialogTest, PreviewCoversTheWholeSpanOrReportsThatItCannot) {
  form_.StepSize = 0.01L;
  TGeneratorDialog d(nullptr, gen_);
  d.TEndEdit->setText(QStringLiteral("20000"));
  d.TestButton->click();
  ASSERT_TRUE(d.PaintBox1->HasPreview);
  ASSERT_EQ(d.PaintBox1->Times.size(), 2000001u);
  EXPECT_FLOAT_EQ(d.PaintBox1->Times.back(), 20000.0f);
  EXPECT_TRUE(ui_.Boxes().empty());
  d.TEndEdit->setText(QStringLiteral("1e30"));
  d.TestButton->click();
  EXPECT_FALSE(d.PaintBox1->HasPreview);
  EXPECT_TRUE(d.PaintBox1->Times.empty());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_NE(ui_.Boxes()[0].Text.find("Speicher"), std::string::npos);
}

// The preview keeps its points in single precision. A signal beyond that range is held at the
// largest single of its sign (as the plot windows store samples), so every point is a finite
// number the plot can draw; a value inside the range is kept as it is.
TEST_F(GeneratorDialogTest, PreviewHoldsValuesBeyondTheSingleRangeAtItsEnds) {
  constexpr float kMax = std::numeric_limits<float>::max();
  struct TCase {
    const char *Amplitude, *Offset;
    float Expected;  // the unit step's level A + off, as the preview holds it
  } const cases[] = {
      {"1e300", "0", kMax},
      {"-1e300", "0", -kMax},
      {"1", "-1e300", -kMax},
      {"1e39", "0", kMax},
      {"2", "0.5", 2.5f},
  };
  for (const TCase& c : cases) {
    TGeneratorDialog d(nullptr, gen_);
    Type(d.AmplitudeEdit, c.Amplitude);
    Type(d.OffsetEdit, c.Offset);
    d.TEndEdit->setText(QStringLiteral("2"));
    d.TestButton->click();
    ASSERT_TRUE(d.PaintBox1->HasPreview) << c.Amplitude;
    ASSERT_EQ(d.PaintBox1->Values.size(), 5u) << c.Amplitude;
    for (const float v : d.PaintBox1->Values) EXPECT_EQ(v, c.Expected) << c.Amplitude << " " << c.Offset;
  }
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
}

// Alt+G belongs to "Sprun&g bei t = 0" alone: no other shown label or button of the dialog
// takes G, or the key would only move the focus between them.
TEST_F(GeneratorDialogTest, AccessKeyGTicksOnlyTheJumpBox) {
  TGeneratorDialog d(nullptr, gen_);
  d.RadioButton2->setChecked(true);  // the pulse rows shown
  d.show();
  QStringList takers;
  auto take = [&](QWidget* w, const QString& text) {
    if (w->isVisibleTo(&d) && text.contains(QStringLiteral("&g"), Qt::CaseInsensitive)) takers << text;
  };
  for (QLabel* l : d.findChildren<QLabel*>()) take(l, l->text());
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) take(b, b->text());
  EXPECT_EQ(takers, QStringList{QStringLiteral("Sprun&g bei t = 0")});
}

// The formula is cut to 255 characters, not bytes.
TEST_F(GeneratorDialogTest, FormulaTextIsCutToCharacters) {
  TGeneratorDialog d(nullptr, gen_);
  d.RadioButton4->setChecked(true);
  const QString text = QString(254, u'1') + QStringLiteral("ä");
  d.FunctionNameEdit->setText(text);
  d.OKBtn->click();  // the text is taken before the compile, which refuses the "ä"
  EXPECT_EQ(QString::fromStdString(gen_.Formula), text);
}

TEST_F(GeneratorDialogTest, FormulaThatDoesNotCompileDrawsNothingAndStaysInTheBlock) {
  gen_.SignalType = blocks::TGenerator::kFormula;
  gen_.Formula = "SIN(T)";
  TGeneratorDialog d(nullptr, gen_);
  EXPECT_TRUE(d.FunctionNameEdit->isEnabled());
  EXPECT_FALSE(d.AmplitudeEdit->isEnabled());
  d.FunctionNameEdit->setText(QStringLiteral("SIN(X)"));
  d.TestButton->click();
  EXPECT_FALSE(d.PaintBox1->HasPreview);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(gen_.Formula, "SIN(X)");  // Test takes the text before it compiles it
  d.FunctionNameEdit->setText(QStringLiteral("sin(t)"));
  d.TEndEdit->setText(QStringLiteral("1"));
  d.TestButton->click();
  ASSERT_TRUE(d.PaintBox1->HasPreview);
  EXPECT_NEAR(d.PaintBox1->Values[2], std::sin(1.0), 1e-6);
}

TEST_F(GeneratorDialogTest, RefusedFormulaStaysTakenUntilCancelRestoresTheWorkingBlock) {
  gen_.SignalType = blocks::TGenerator::kFormula;
  gen_.Formula = "2*t";
  ASSERT_TRUE(gen_.CompileSignalFormula());
  TGeneratorDialog d(nullptr, gen_);
  d.show();
  d.BlocknameEdit->setText(QStringLiteral("Renamed"));
  d.ZeroStartCheckbox->setChecked(true);
  d.FunctionNameEdit->setText(QStringLiteral("2*x"));
  d.OKBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_TRUE(d.isVisible());
  // Name, switch and formula text are in the block although the formula did not compile.
  EXPECT_EQ(gen_.BlockName, "Renamed");
  EXPECT_TRUE(gen_.JumpAtZero);
  EXPECT_EQ(gen_.Formula, "2*x");
  EXPECT_FALSE(gen_.FormulaCode.Compiled());
  d.CancelBtn->click();
  EXPECT_EQ(gen_.BlockName, "Renamed");
  EXPECT_FALSE(gen_.JumpAtZero);
  EXPECT_EQ(gen_.Formula, "2*t");
  // A block in a running simulation computes with the code it had before the dialog.
  ASSERT_TRUE(gen_.FormulaCode.Compiled());
  gen_.Simulate(1.5L, form_.StepSize);
  EXPECT_EQ(gen_.Outputs[1], 3.0L);
}

TEST_F(GeneratorDialogTest, TestIsOffDuringARun) {
  form_.Running = true;
  TGeneratorDialog d(nullptr, gen_);
  EXPECT_FALSE(d.TestButton->isEnabled());
}

class PidImportTest : public DialogTest {
 protected:
  blocks::TPID pid_{&form_};
};

TEST_F(PidImportTest, SixLinesSetSwitchesAndParameters) {
  struct Case {
    const char* text;
    bool p, i, d;
    long double kr, tn, tv;
    int beeps;
  };
  // KR = TN = TV = 1 before each import.
  const Case cases[] = {
      {"1\r\n1\r\n1\r\n2.5\r\n30\r\n0.5\r\n", true, true, true, 2.5L, 30, 0.5L, 0},
      {"1\n0\n0\n4\n", true, false, false, 4, 1, 1, 0},  // parts off need no value
      {"0\n1\n1\n\n8\n", false, true, true, 1, 8, 1, 1},  // the missing TV line beeps
      {"1\n1\n", true, true, true, 1, 1, 1, 1},           // P and I set, then too few lines
      {"1\n1\n1\n2,5\n", true, true, true, 1, 1, 1, 1},   // decimal comma is no number
  };
  for (const Case& c : cases) {
    TPIDDialog d(nullptr, pid_);
    const int beeps = ui_.Beeps();
    d.ImportText(c.text);
    EXPECT_EQ(d.RBPOn->isChecked(), c.p) << c.text;
    EXPECT_EQ(d.RBIOn->isChecked(), c.i) << c.text;
    EXPECT_EQ(d.RBDOn->isChecked(), c.d) << c.text;
    EXPECT_EQ(d.KREdit->Value(), c.kr) << c.text;
    EXPECT_EQ(d.TNEdit->Value(), c.tn) << c.text;
    EXPECT_EQ(d.TVEdit->Value(), c.tv) << c.text;
    EXPECT_EQ(d.TNEdit->isEnabled(), c.i) << c.text;
    EXPECT_EQ(ui_.Beeps() - beeps, c.beeps) << c.text;
  }
}

// Presses a button of the modal dialog once it is open.
void PressWhenOpen(bool ok) {
  QTimer::singleShot(0, [ok] {
    auto* dialog = dynamic_cast<TVeBlockDialog*>(QApplication::activeModalWidget());
    if (!dialog) return PressWhenOpen(ok);
    if (ok) {
      dynamic_cast<TPT1Dialog&>(*dialog).KEdit->setText(QStringLiteral("4"));
      dialog->OKBtn->click();
    } else {
      dialog->CancelBtn->click();
    }
  });
}

TEST_F(DialogTest, GetParameterOpensTheRegisteredDialog) {
  blocks::TPT1 pt1(&form_);
  pt1.GetParameter();  // nothing registered: no dialog, parameters recalculated
  EXPECT_EQ(pt1.K, 1.0L);
  RegisterSourcesDynamicDialogs();
  EXPECT_TRUE(blocks::HasParameterDialog(blocks::TGenerator::kTypeId));
  PressWhenOpen(true);
  pt1.GetParameter();
  EXPECT_EQ(pt1.K, 4.0L);
  EXPECT_EQ(pt1.B[0], 4.0L);  // b0 = K / T, computed after the dialog
  PressWhenOpen(false);
  pt1.GetParameter();
  EXPECT_EQ(pt1.K, 4.0L);
  UnregisterSourcesDynamicDialogs();
  EXPECT_FALSE(blocks::HasParameterDialog(blocks::TPT1::kTypeId));
  EXPECT_FALSE(blocks::HasParameterDialog(blocks::TGenerator::kTypeId));
}

}  // namespace
}  // namespace velix::ui::test
