// The debugger window and the dialogs on a real run: the menu is off during the run, the grids
// follow the rules and inputs, choosing another output redraws the plot at once, and the
// parameter dialog takes a file's pins.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/coupling/fuzzy/ui/FuzzyWindow.h"
#include "blocks/coupling/fuzzy/ui/PaintedGrid.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotImageBox.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::fuzzy::test {
namespace {

using display::test::Add;
using display::test::Wire;

std::string Data(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/fuzzy/" + name; }

// Watches the window between the steps of the run.
class TWatcher : public model::TBlock {
 public:
  explicit TWatcher(TMainForm* f) : TBlock(f, "WATCH", 9004, 1, 0, 0, 0, 72, 52, false, -1) {}
  std::function<void()> Act;
  void Simulate(long double, long double) override {
    if (Act) Act();
  }
};

struct WindowForm : display::test::TDisplayForm {
  WindowForm() {
    velix::test::TestApp();
    display::ui::InstallDisplayViews(Env);
    blocks::test::SetRun(Form, 0.1L, 12, 0);
  }
  // The two-input, two-output controller fed by two ramps.
  TFC* Controller() {
    auto* fc = Add(Form, new TFC(&Form));
    fc->BlockName = "Regler";
    fc->FuzzyFileName = Data("product_order.FUZ");
    fc->NumInputs = 2;
    fc->NumOutputs = 2;
    auto* a = Add(Form, new blocks::test::TSignal(&Form, [](long double t) { return t * 2; }));
    auto* b = Add(Form, new blocks::test::TSignal(&Form, [](long double t) { return 1 - t; }));
    Wire(Form, a, 1, fc, 1);
    Wire(Form, b, 1, fc, 2);
    return fc;
  }
};

TEST(FuzzyWindow, RunFillsGridsAndKeepsTheMenuOffMeanwhile) {
  WindowForm f;
  TFC* fc = f.Controller();
  auto* w = dynamic_cast<ui::TFCWindow*>(fc->View());
  ASSERT_NE(w, nullptr);
  w->showNormal();  // a minimised window skips the plot during steps
  auto* watch = Add(f.Form, new TWatcher(&f.Form));
  Wire(f.Form, fc, 1, watch, 1);
  bool menuDuringRun = true;
  int steps = 0;
  watch->Act = [&] {
    menuDuringRun = menuDuringRun && w->Ausgangsgroesse1->isEnabled();
    // The picture of a run paused half-way, for looking at.
    if (++steps == 6) w->grab().save(QString(VELIX_BINARY_DIR) + "/fuzzy_window.png");
  };
  ASSERT_TRUE(blocks::test::RunSystem(f.Form));
  EXPECT_FALSE(menuDuringRun);
  EXPECT_TRUE(w->Ausgangsgroesse1->isEnabled()) << "the menu comes back at the end";
  EXPECT_EQ(w->RuleGrid->RowCount(), fc->Debugger.RuleRows + 1);
  EXPECT_EQ(w->RangeGrid->RowCount(), 3);
  EXPECT_EQ(fc->Debugger.RunActive, 1) << "the last picture stays";
}

// Before the grids are first sized the window shows the form's numbered rows: 350 rule rows and
// 50 input rows under the headers; the block dialog's OK (or a run start) sizes them to the file.
TEST(FuzzyWindow, GridsShowTheFormsNumberedRowsUntilFirstSized) {
  WindowForm f;
  TFC* fc = f.Controller();
  auto* w = dynamic_cast<ui::TFCWindow*>(fc->View());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->RuleGrid->RowCount(), 351);
  EXPECT_EQ(w->RangeGrid->RowCount(), 51);
  const TFCDebugger& d = fc->Debugger;
  const std::pair<std::string, std::string> numbers[] = {
      {d.RuleNumberText(1), "  1"}, {d.RuleNumberText(42), " 42"}, {d.RuleNumberText(350), "350"},
      {d.RuleNumberText(351), ""},  {d.RangeNumberText(1), " 1"},   {d.RangeNumberText(50), "50"},
      {d.RangeNumberText(51), ""},
  };
  for (const auto& [shown, expected] : numbers) EXPECT_EQ(shown, expected);
  EXPECT_EQ(d.RuleShareText(1), "") << "no share before a run";

  ui::TFCDialog dialog(nullptr, *fc);
  dialog.OKBtn->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(w->RangeGrid->RowCount(), 3) << "two inputs";
  EXPECT_EQ(w->RuleGrid->RowCount(), d.RuleRows + 1);
  EXPECT_LT(d.RuleRows, 350);
  EXPECT_EQ(d.RangeNumberText(3), "") << "rows beyond the inputs are gone";
}

TEST(FuzzyWindow, ChoosingAnotherOutputRedrawsAtOnce) {
  WindowForm f;
  TFC* fc = f.Controller();
  auto* w = dynamic_cast<ui::TFCWindow*>(fc->View());
  ASSERT_TRUE(blocks::test::RunSystem(f.Form));
  w->PaintBox1->resize(300, 150);
  w->PaintBox1->Rebuild();
  const QImage first = w->PaintBox1->Image();
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<ui::TFCOutVarDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->ComboBox1->count(), 2);
    dialog->ComboBox1->setCurrentIndex(1);
    dialog->accept();
  });
  w->ChooseOutput();
  // accept() of the dialog itself keeps the choice unset; the OK button sets it.
  EXPECT_EQ(fc->Debugger.SelectedOutput, 1);
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<ui::TFCOutVarDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ComboBox1->setCurrentIndex(1);
    for (auto* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
  });
  w->ChooseOutput();
  EXPECT_EQ(fc->Debugger.SelectedOutput, 2);
  EXPECT_NE(w->PaintBox1->Image(), first) << "the plot shows the other output without waiting";
}

TEST(FuzzyDialog, OkTakesTheFilesPinsAndTheDebuggerSwitch) {
  WindowForm f;
  auto* fc = Add(f.Form, new TFC(&f.Form));
  fc->BlockName = "Regler";
  fc->FuzzyFileName = Data("product_order.FUZ");
  ui::TFCDialog dialog(nullptr, *fc);
  EXPECT_EQ(dialog.InLB->count(), 2);
  EXPECT_EQ(dialog.OutLB->item(1)->text(), " 2: u");
  dialog.CheckBox1->setChecked(false);
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(fc->NumInputs, 2);
  EXPECT_EQ(fc->NumOutputs, 2);
  EXPECT_EQ(fc->DebuggerActive, 0);
  EXPECT_FALSE(dynamic_cast<QWidget*>(fc->View())->isVisible()) << "the debugger hides when switched off";

  // A name that cannot be applied goes back to the one the block had, in the block and in the
  // edit, whichever button applied it; "Bearbeiten..." then starts nothing.
  struct Case {
    const char* Button;
    std::function<void(ui::TFCDialog&)> Press;
  } cases[] = {
      {"OK", [](ui::TFCDialog& d) { d.OKBtn->click(); }},
      {"Bearbeiten", [](ui::TFCDialog& d) { d.Button2->click(); }},
  };
  for (const Case& c : cases) {
    ui::TFCDialog again(nullptr, *fc);
    again.FilenameEdit->setText(QString::fromStdString(Data("fehlt")));
    c.Press(again);
    EXPECT_NE(again.result(), QDialog::Accepted) << c.Button << ": a missing file keeps the dialog open";
    EXPECT_EQ(again.FilenameEdit->text().toStdString(), Data("product_order.FUZ")) << c.Button;
    EXPECT_EQ(fc->FuzzyFileName, Data("product_order.FUZ")) << c.Button;
  }
}

TEST(FuzzyDialog, RuleBaseListingShowsTheSelectedOutput) {
  WindowForm f;
  TFC* fc = f.Controller();
  ASSERT_TRUE(fc->ReadFuzzyFile());
  fc->Debugger.SelectedOutput = 2;
  ui::TFCRuleDialog dialog(nullptr, *fc);
  const QString text = dialog.Memo1->toPlainText();
  EXPECT_TRUE(text.contains("\tu = ")) << text.toStdString();
  EXPECT_FALSE(text.contains("\ty = ")) << text.toStdString();
}

// The output-variable dialog reached through the window's menu shows the output the plot shows,
// and an untouched OK leaves the stored pin as it stands, also one no item names (none shown).
TEST(FuzzyDialog, OutputVariableUntouchedOkKeepsTheShownOutput) {
  struct Case {
    uint8_t Stored;
    int Shown;  // the combo's item, -1: none
  } cases[] = {{1, 0}, {2, 1}, {0, -1}, {7, -1}, {255, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Stored));
    WindowForm f;
    TFC* fc = f.Controller();
    ASSERT_TRUE(fc->ReadFuzzyFile());
    auto* w = dynamic_cast<ui::TFCWindow*>(fc->View());
    ASSERT_NE(w, nullptr);
    fc->Debugger.SelectedOutput = c.Stored;
    int shown = -2;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<ui::TFCOutVarDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = dialog->ComboBox1->currentIndex();
      for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "OK") b->click(), pressed = true;
    });
    w->ChooseOutput();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(fc->Debugger.SelectedOutput, c.Stored);
  }
}

}  // namespace
}  // namespace velix::fuzzy::test

namespace velix::fuzzy::test {
namespace {

TEST(FuzzyDialog, OnlineDialogTakesTheNamesAndRefusesCuttingConnections) {
  WindowForm f;
  auto* online = Add(f.Form, new TFCOnline(&f.Form));
  online->BlockName = "Online";
  online->FuzzyFileName = Data("product_order.FUZ");
  ui::TFCOnlineDialog dialog(nullptr, *online);
  EXPECT_EQ(dialog.windowTitle(), "Online-Fuzzy Controller");
  ASSERT_EQ(dialog.InLB->count(), 2);
  EXPECT_EQ(dialog.InLB->item(0)->text(), " 1: x");
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(online->NumInputs, 2);
  EXPECT_EQ(online->NumOutputs, 2);

  // Fewer input variables while input 2 is connected: refused, the old name stays.
  auto* source = Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 0; }));
  Wire(f.Form, source, 1, online, 2);
  ui::TFCOnlineDialog again(nullptr, *online);
  again.FilenameEdit->setText(QString::fromStdString(Data("negation_weight.FUZ")));
  again.OKBtn->click();
  EXPECT_NE(again.result(), QDialog::Accepted);
  EXPECT_EQ(online->FuzzyFileName, Data("product_order.FUZ"));
  EXPECT_EQ(online->NumInputs, 2);
}

}  // namespace
}  // namespace velix::fuzzy::test
