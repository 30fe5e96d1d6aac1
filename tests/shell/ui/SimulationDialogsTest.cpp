// The simulation dialogs offscreen: the parameter dialog's change rule and OK (step 0 refused,
// the real-time limits and the process box), whom the parameter command tells after the dialog,
// the breakpoint and last-run dialogs, and the evaluation-order list's sorting and search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "foundation/ui/NumberEdits.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "shell/SimParameterNotices.h"
#include "shell/SimParameters.h"
#include "shell/ui/BreakpointDialog.h"
#include "shell/ui/SimInfoDialog.h"
#include "shell/ui/SimOrderDialog.h"
#include "shell/ui/SimParaDialog.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// Runs `act` on the next modal dialog of type T once it shows.
template <class T>
void OnModal(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

struct DialogForm : ::testing::Test {
  DialogForm() {
    velix::test::TestApp();
    form.Ui = &ui;
    form.EndTime = 10;
    form.StepSize = 0.1L;
    form.RealTime = false;
    SetAppUiServices(&ui);  // the number fields' own boxes
  }
  ~DialogForm() override { SetAppUiServices(nullptr); }
  TMainForm form;
  velix::TScriptedUiServices ui;
};

// The dialogs below are given a counter of 10 MHz: real-time steps from 1e-7 s to 214 s.
constexpr int64_t kCounter = 10'000'000;

TEST_F(DialogForm, StepZeroShowsStarsAndOkIsRefused) {
  form.StepSize = 0;  // as a file may hold it
  TVeSimParaDialog d(nullptr, form, kCounter);
  EXPECT_EQ(d.nStepsLabel->text(), "*****");
  d.OKBtnClick();
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "Schrittweite zu klein oder Endzeit zu groß!");
  EXPECT_EQ(ui.Boxes()[0].Caption, "Fehler");
  EXPECT_EQ(ui.Boxes()[0].Flags & 0xF0, MB_ICONERROR);
  EXPECT_EQ(form.StepSize, 0) << "nothing stored";

  d.TEdit->setText("0.02");
  EXPECT_EQ(d.nStepsLabel->text(), "500") << "the count follows every change";
  d.TEdit->setText("0");
  EXPECT_EQ(d.nStepsLabel->text(), "*****");
  d.TEdit->setText("0.02");
  d.TSimuEdit->setText("20");
  EXPECT_EQ(d.nStepsLabel->text(), "1000");
  d.OKBtnClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(form.StepSize, 0.02L);
  EXPECT_EQ(form.EndTime, 20);
}

TEST_F(DialogForm, RealTimeLimitsAndTheProcessBox) {
  TVeSimParaDialog d(nullptr, form, kCounter);
  EXPECT_FALSE(d.IgnoreCheckBox->isEnabled());
  EXPECT_EQ(d.TEdit->MinValue(), 1e-15L);
  EXPECT_EQ(d.TEdit->MaxValue(), 1e30L);
  d.RealTimeCheckBox->click();
  EXPECT_TRUE(d.IgnoreCheckBox->isEnabled());
  EXPECT_EQ(d.TEdit->MinValue(), 1e-7L);
  EXPECT_EQ(d.TEdit->MaxValue(), 214.0L);

  struct Case {
    const char* step;
    bool enabled;
  };
  d.TEdit->setText("0.05");
  ASSERT_TRUE(d.StoppOtherThreadsBox->isEnabled());
  d.StoppOtherThreadsBox->setChecked(true);
  for (const Case c : {Case{"0.05", true}, Case{"0.2", false}, Case{"0.05", true}, Case{"abc", false}}) {
    SCOPED_TRACE(c.step);
    d.TEdit->setText(c.step);
    EXPECT_EQ(d.StoppOtherThreadsBox->isEnabled(), c.enabled);
    EXPECT_EQ(d.Label5->isEnabled(), c.enabled);
    EXPECT_EQ(d.Label6->isEnabled(), c.enabled);
    if (!c.enabled) {
      EXPECT_FALSE(d.StoppOtherThreadsBox->isChecked()) << "disabled means unchecked";
    }
  }
  // A step beyond the real-time limit is refused by the field's own check.
  d.TEdit->setText("500");
  d.OKBtnClick();
  EXPECT_NE(d.result(), QDialog::Accepted);
  d.TEdit->setText("0.05");
  d.StoppOtherThreadsBox->setChecked(true);
  d.show();
  d.grab().save(QString(VELIX_BINARY_DIR) + "/sim_parameters_dialog.png");
  d.Pages->setCurrentIndex(2);
  d.grab().save(QString(VELIX_BINARY_DIR) + "/sim_parameters_realtime.png");
  d.OKBtnClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(form.RealTime);
  EXPECT_TRUE(form.RealTimeProcess);
  // Unchecking real time drops the process switch at once.
  TVeSimParaDialog again(nullptr, form, kCounter);
  EXPECT_TRUE(again.StoppOtherThreadsBox->isChecked());
  again.RealTimeCheckBox->click();
  EXPECT_FALSE(again.StoppOtherThreadsBox->isChecked());
  EXPECT_EQ(again.TEdit->MaxValue(), 1e30L);
}

// A real-time step saved where the pacing counter allows a longer one (5 s, where this 1 GHz
// counter bounds the field at 2.14 s) stays through an untouched OK: the run paces in 64-bit
// ticks. Only a step the user types is held to this clock's bound.
TEST_F(DialogForm, AStoredRealTimeStepBeyondThisClocksBoundIsCheckedOnlyWhenTyped) {
  constexpr int64_t kFastCounter = 1'000'000'000;
  form.RealTime = true;
  form.StepSize = 5;
  {
    TVeSimParaDialog d(nullptr, form, kFastCounter);
    ASSERT_LT(d.TEdit->MaxValue(), 5.0L);
    d.OKBtnClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(form.StepSize, 5);
    EXPECT_TRUE(form.RealTime);
  }
  TVeSimParaDialog d(nullptr, form, kFastCounter);
  d.TEdit->setText("6");
  d.OKBtnClick();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(form.StepSize, 5) << "nothing stored";
}

class TCountingBlock : public model::TBlock {
 public:
  explicit TCountingBlock(TMainForm* f) : TBlock(f, "P", 313, 1, 1, 0, 0, 72, 52, false, -1) {}
  void SimParametersChanged() override { ++Told; }
  int Told = 0;
};

TEST_F(DialogForm, OnlyTheIntegrationMethodChangedTellsNoBlock) {
  form.StepSize = 1.0L / 3.0L;  // more digits than the field shows
  auto* block = new TCountingBlock(&form);
  form.BlockList.Add(block);
  auto run = [this](std::function<void(TVeSimParaDialog&)> edit) {
    shell::Parameter1Click(form, [this, edit] {
      TVeSimParaDialog d(nullptr, form, kCounter);
      edit(d);
      d.OKBtnClick();
      return d.result() == QDialog::Accepted;
    });
  };
  run([](TVeSimParaDialog& d) { d.IntegRadio[1]->setChecked(true); });
  EXPECT_EQ(form.IntegrationMethod, 1);
  EXPECT_EQ(form.StepSize, 1.0L / 3.0L) << "an untouched field keeps every digit";
  EXPECT_EQ(block->Told, 0);
  run([](TVeSimParaDialog& d) { d.TSimuEdit->setText("12"); });
  EXPECT_EQ(block->Told, 1);
}

TEST_F(DialogForm, BreakpointAndLastRun) {
  TBreakpointDialog b(nullptr, 2.5L);
  EXPECT_EQ(b.RealEdit1->text(), "2.5");
  b.RealEdit1->setText("-1");
  b.OKBtnClick();
  EXPECT_NE(b.result(), QDialog::Accepted) << "below 0";
  b.RealEdit1->setText("7");
  b.OKBtnClick();
  EXPECT_EQ(b.result(), QDialog::Accepted);
  EXPECT_EQ(b.Time(), 7);

  form.StepCount = 100;
  form.LastRunStepTime = 0.001L;
  TSimInfoDialog info(nullptr, form);
  EXPECT_EQ(info.StepsLabel->text(), "100");
  EXPECT_EQ(info.TotalLabel->text().trimmed(), "0.1");
  EXPECT_EQ(info.PerStepLabel->text().trimmed(), "0.001");
  form.AbortRequested = true;
  TSimInfoDialog aborted(nullptr, form);
  EXPECT_EQ(aborted.TotalLabel->text(), "*****");
}

TEST_F(DialogForm, EvaluationOrderListSortsAndSearches) {
  const char* names[] = {"Zeta", "alpha", "Mitte"};
  for (const char* n : names) {
    auto* b = new model::TBlock(&form, "PT1", 314, 1, 1, 0, 0, 72, 52, false, -1);
    b->BlockName = n;
    form.BlockList.Add(b);
  }
  form.EvalOrder = {3, 1, 2};
  TVeSimOrderDialog d(nullptr, form);
  ASSERT_EQ(d.ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(d.ListView1->topLevelItem(0)->text(1), "Mitte");
  EXPECT_EQ(d.ListView1->topLevelItem(0)->text(3), "2");
  EXPECT_EQ(d.ListView1->topLevelItem(0)->text(4), "MAIN");
  d.SortBy(shell::TEvalOrderColumn::Name);
  EXPECT_EQ(d.ListView1->topLevelItem(0)->text(1), "alpha") << "upper-cased text";
  EXPECT_EQ(d.ListView1->topLevelItem(2)->text(1), "Zeta");
  d.Edit1->setText("ITT");
  d.SearchClick();
  EXPECT_EQ(d.ListView1->currentItem()->text(1), "Mitte");
  d.Edit1->setText("nichts");
  d.SearchClick();
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_EQ(d.ListView1->currentItem()->text(1), "Mitte") << "the selection stays";
}

}  // namespace
}  // namespace velix::ui::test
