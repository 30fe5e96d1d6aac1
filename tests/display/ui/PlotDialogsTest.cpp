// Dialogs of the plot blocks: values copied on OK, and the checks that keep a dialog open
// (with the block unchanged where the check comes before the copy).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/display/ui/PlotDialogs.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/ui/QtUiServices.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

struct PlotDialogs : ::testing::Test {
  TDisplayForm F;
  TScriptedUiServices Ui;
  void SetUp() override {
    velix::test::TestApp();
    F.Form.Ui = &Ui;
  }
  void TearDown() override { F.Form.Ui = nullptr; }
  void Keep(QWidget& d, const char* name) { d.grab().save(QString(VELIX_BINARY_DIR) + "/" + name + ".png"); }
};

TEST_F(PlotDialogs, BargraphChecksBeforeCopying) {
  TBargraph b(&F.Form);
  ui::TBargraphDialog d(nullptr, b);
  Keep(d, "bargraph_dialog");
  struct Case {
    const char *YMin, *YMax, *Factor;
    bool M1, M2;
    const char *Mark1, *Mark2;
    size_t Boxes;  // messages shown so far
    bool Ok;
  } cases[] = {
      {"5", "5", "1", false, false, "0", "0", 1, false},    // 1121
      {"0", "10", "1", true, true, "8", "5", 2, false},     // 1122
      {"0", "10", "1000", true, true, "5", "8", 2, true},
  };
  for (const Case& c : cases) {
    d.yMinEdit->setText(c.YMin), d.yMaxEdit->setText(c.YMax), d.FactorEdit->setText(c.Factor);
    d.CBMark1->setChecked(c.M1), d.CBMark2->setChecked(c.M2);
    d.Mark1Edit->setText(c.Mark1), d.Mark2Edit->setText(c.Mark2);
    d.UnitNameEdit->setText("kW");
    EXPECT_EQ(d.OKBtnClickChecked(), c.Ok) << c.YMin << " " << c.Factor;
    EXPECT_EQ(Ui.Boxes().size(), c.Boxes);
    if (!c.Ok) {
      EXPECT_EQ(b.UnitText, "") << "nothing copied before the checks pass";
    }
  }
  EXPECT_EQ(b.ScaleFactor, 1000);
  EXPECT_EQ(b.Mark2, 8);
  EXPECT_EQ(b.UnitText, "kW");
}

// The bar graph's two pages and the controls each one holds.
TEST_F(PlotDialogs, BargraphHasAScalePageAndAMarkerPage) {
  TBargraph b(&F.Form);
  ui::TBargraphDialog d(nullptr, b);
  auto* pages = d.findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 2);
  const struct {
    int Page;
    const char* Caption;
    std::vector<QWidget*> Controls;
  } cases[] = {
      {0, "Skalierung", {d.yMinEdit, d.yMaxEdit, d.FactorEdit, d.UnitNameEdit, d.CBDigital}},
      {1, "Marker", {d.Mark1Edit, d.CBMark1, d.Mark2Edit, d.CBMark2, d.CBStoreMin, d.CBStoreMax}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pages->tabText(c.Page), c.Caption);
    for (QWidget* w : c.Controls)
      EXPECT_TRUE(pages->widget(c.Page)->isAncestorOf(w)) << c.Caption << ": " << w->metaObject()->className();
  }
  pages->setCurrentIndex(1);
  Keep(d, "bargraph_dialog_marker");
}

// Fields whose lower bound lets a 0 through: OK takes it into the block. A text below the
// bound is still refused, with the block left as it was.
TEST_F(PlotDialogs, ZeroFactorAndPeriodAreAdmitted) {
  TDigitalDisplay display(&F.Form);
  TFFT fft(&F.Form);
  TBargraph bar(&F.Form);
  struct Case {
    const char* Name;
    std::function<QDialog*()> Make;
    std::function<velix::ui::TRealEdit*(QDialog*)> Edit;
    std::function<bool(QDialog*)> Ok;
    std::function<long double()> Field;
    const char* BelowBound;
  } cases[] = {
      {"digital display", [&] { return new ui::TDigitalDisplayDialog(nullptr, display); },
       [](QDialog* d) { return static_cast<ui::TDigitalDisplayDialog*>(d)->FactorEdit; },
       [](QDialog* d) { return static_cast<ui::TDigitalDisplayDialog*>(d)->OKBtnClickChecked(); },
       [&] { return display.ScaleFactor; }, "1e-11"},
      {"spectrum", [&] { return new ui::TFFTDialog(nullptr, fft); },
       [](QDialog* d) { return static_cast<ui::TFFTDialog*>(d)->TEdit; },
       [](QDialog* d) { return static_cast<ui::TFFTDialog*>(d)->OKBtnClickChecked(); },
       [&] { return fft.Period; }, "-1e-3"},
      {"bar graph", [&] { return new ui::TBargraphDialog(nullptr, bar); },
       [](QDialog* d) { return static_cast<ui::TBargraphDialog*>(d)->FactorEdit; },
       [](QDialog* d) { return static_cast<ui::TBargraphDialog*>(d)->OKBtnClickChecked(); },
       [&] { return bar.ScaleFactor; }, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const long double before = c.Field();
    ASSERT_NE(before, 0);
    std::unique_ptr<QDialog> d(c.Make());
    c.Edit(d.get())->setText(c.BelowBound);
    EXPECT_FALSE(c.Ok(d.get()));
    EXPECT_EQ(c.Field(), before);
    const size_t boxes = Ui.Boxes().size();
    c.Edit(d.get())->setText("0");
    EXPECT_EQ(c.Edit(d.get())->CheckValueText(), NE_VALID);
    EXPECT_TRUE(c.Ok(d.get()));
    EXPECT_EQ(c.Field(), 0);
    EXPECT_EQ(Ui.Boxes().size(), boxes) << "no message for the admitted 0";
  }
}

// A spectrum made while the end time was 20000 s has that window length, above the field's
// 10000: OK after another change takes it back unchanged, as it does a stored frequency or line
// width beyond their fields; only a text the user typed out of range is refused.
TEST_F(PlotDialogs, SpectrumOkKeepsUntouchedValuesBeyondTheFieldsBounds) {
  F.Form.EndTime = 20000;
  velix::ui::SetAppUiServices(&Ui);  // the fields' own boxes
  TFFT fft(&F.Form);
  ASSERT_EQ(fft.Period, 20000);
  fft.FreqMax = 1e21f;
  fft.LineWidth = 5;
  {
    ui::TFFTDialog d(nullptr, fft);
    d.nComboBox->setCurrentIndex(4);  // 1024 points
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_TRUE(Ui.Boxes().empty()) << Ui.Boxes().back().Text;
  EXPECT_EQ(fft.PointCount, 1024);
  EXPECT_EQ(fft.Period, 20000);
  EXPECT_EQ(fft.FreqMax, 1e21f);
  EXPECT_EQ(fft.LineWidth, 5);
  ui::TFFTDialog d(nullptr, fft);
  d.TEdit->setText("20001");
  EXPECT_FALSE(d.OKBtnClickChecked());
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Zahlenwert zu groß");
  EXPECT_EQ(fft.Period, 20000);
  velix::ui::SetAppUiServices(nullptr);
}

TEST_F(PlotDialogs, XYValuesCopiedBeforeTheRangeCheck) {
  TXYPlot b(&F.Form);
  ui::TXYPlotDialog d(nullptr, b);
  Keep(d, "xy_dialog");
  EXPECT_TRUE(d.xMinEdit->isEnabled());  // manual scaling at creation
  d.RBAuto->setChecked(true);
  EXPECT_FALSE(d.xMinEdit->isEnabled());
  d.xMinEdit->setText("3"), d.xMaxEdit->setText("2");
  d.CBGrid->setChecked(true);
  EXPECT_FALSE(d.OKBtnClickChecked());
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Flags, MB_ICONERROR);
  // The refused values are in the block already (a Cancel now keeps them).
  EXPECT_EQ(b.XMin, 3);
  EXPECT_EQ(b.XMax, 2);
  EXPECT_EQ(b.Grid, 1);
  EXPECT_EQ(b.ManualScale, 0);
  d.xMaxEdit->setText("4");
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(b.XMax, 4);
  EXPECT_EQ(b.ManualScale, 0);
}

TEST_F(PlotDialogs, SpectrumBodeAndChannels) {
  TFFT fft(&F.Form);
  ui::TFFTDialog d(nullptr, fft);
  Keep(d, "fft_dialog");
  EXPECT_EQ(d.nComboBox->currentText(), "256");
  d.TEdit->setText("-1");
  EXPECT_FALSE(d.OKBtnClickChecked());  // below the window length's lower bound
  d.TEdit->setText("2");
  d.nComboBox->setCurrentIndex(4);
  d.RBSkal2->setChecked(true);
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(fft.PointCount, 1024);
  EXPECT_EQ(fft.Period, 2);
  EXPECT_EQ(fft.AutoFreq, 0);

  TBodePlot bode(&F.Form);
  ui::TBodePlotDialog bd(nullptr, bode);
  Keep(bd, "bode_dialog");
  bd.AutoCB->setChecked(true);
  bd.nPerEdit->setText("12");
  EXPECT_TRUE(bd.OKBtnClickChecked());
  EXPECT_EQ(bode.AutoStop, 1);
  EXPECT_EQ(bode.SettlePeriods, 12);

  TScope scope(&F.Form);
  ui::TScopeDialog sd(nullptr, scope);
  Keep(sd, "scope_dialog");
  sd.DivEdit[2]->setText("0.2");
  sd.CBColored->setChecked(true);
  EXPECT_TRUE(sd.OKBtnClickChecked());
  EXPECT_EQ(scope.AmplPerDiv[2], 0.2L);
  EXPECT_EQ(scope.Colored, 1);

  TRecorder rec(&F.Form);
  ui::TRecorderDialog rd(nullptr, rec);
  Keep(rd, "recorder_dialog");
  rd.tDivEdit->setText("0");  // below the recorder's lower bound
  EXPECT_FALSE(rd.OKBtnClickChecked());
  rd.tDivEdit->setText("5");
  rd.OffEdit[3]->setText("-1.5");
  EXPECT_TRUE(rd.OKBtnClickChecked());
  EXPECT_EQ(rec.TimePerDiv, 5);
  EXPECT_EQ(rec.OffsetDiv[3], -1.5L);
}

// Each channel's labels have access keys of their own, and every edit of the recorder and the
// oscilloscope shows its unit right after it.
TEST_F(PlotDialogs, ChannelLabelsAndUnits) {
  TRecorder rec(&F.Form);
  TScope scope(&F.Form);
  ui::TRecorderDialog rd(nullptr, rec);
  ui::TScopeDialog sd(nullptr, scope);
  struct Case {
    ui::TChannelsDialog* D;
    const char* Label;
    QWidget* Field;
    const char* Unit;
  };
  const Case cases[] = {
      {&rd, "&Zeitablenkung:", rd.tDivEdit, "s/Div"},
      {&rd, "&Empfindlichkeit:", rd.DivEdit[1], "/Div"},
      {&rd, "&Offset:", rd.OffEdit[1], "Div"},
      {&rd, "E&mpfindlichkeit:", rd.DivEdit[2], "/Div"},
      {&rd, "O&ffset:", rd.OffEdit[2], "Div"},
      {&rd, "Em&pfindlichkeit:", rd.DivEdit[3], "/Div"},
      {&rd, "Off&set:", rd.OffEdit[3], "Div"},
      {&sd, "&t =", sd.tDivEdit, "pro Rastereinheit"},
      {&sd, "&Empfindlichkeit:", sd.DivEdit[1], "pro Rastereinheit"},
      {&sd, "O&ffset:", sd.OffEdit[2], "Rastereinheiten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    QLabel* label = nullptr;
    for (QLabel* l : c.D->findChildren<QLabel*>())
      if (l->text() == QString::fromUtf8(c.Label)) label = l;
    ASSERT_NE(label, nullptr);
    // The access key goes to the field itself: QLabel gives the focus only to a buddy that takes
    // it, and the cell holding the field and its unit takes none.
    QWidget* field = label->buddy();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field, c.Field);
    QStringList units;
    for (QLabel* u : field->parentWidget()->findChildren<QLabel*>()) units << u->text();
    EXPECT_EQ(units, QStringList{QString::fromUtf8(c.Unit)});
  }
  QStringList groups;
  for (QGroupBox* g : sd.findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_TRUE(groups.contains("Zeitbasis")) << groups.join(", ").toStdString();
}

// One block of every plot kind with its dialog.
struct TEveryPlotDialog {
  explicit TEveryPlotDialog(TMainForm& form)
      : Bode(&form), Fft(&form), Bar(&form), Xy(&form), Rec(&form), Scope(&form) {
    Dialogs.emplace_back(new ui::TBodePlotDialog(nullptr, Bode));
    Dialogs.emplace_back(new ui::TFFTDialog(nullptr, Fft));
    Dialogs.emplace_back(new ui::TBargraphDialog(nullptr, Bar));
    Dialogs.emplace_back(new ui::TXYPlotDialog(nullptr, Xy));
    Dialogs.emplace_back(new ui::TRecorderDialog(nullptr, Rec));
    Dialogs.emplace_back(new ui::TScopeDialog(nullptr, Scope));
  }
  TBodePlot Bode;
  TFFT Fft;
  TBargraph Bar;
  TXYPlot Xy;
  TRecorder Rec;
  TScope Scope;
  std::vector<std::unique_ptr<QDialog>> Dialogs;
};

// Every access key of the plot blocks' dialogs reaches a control that takes the focus, so the
// key moves the cursor there instead of leaving it (and the typed digits) where it was.
TEST_F(PlotDialogs, EveryAccessKeyReachesAControlThatTakesTheFocus) {
  TEveryPlotDialog all(F.Form);
  auto& dialogs = all.Dialogs;
  size_t keys = 0;
  for (auto& d : dialogs) {
    for (QLabel* l : d->findChildren<QLabel*>()) {
      if (!l->text().contains('&')) continue;
      ++keys;
      QWidget* buddy = l->buddy();
      ASSERT_NE(buddy, nullptr) << d->windowTitle().toStdString() << " " << l->text().toStdString();
      EXPECT_NE(buddy->focusPolicy(), Qt::NoFocus) << d->windowTitle().toStdString() << " " << l->text().toStdString();
    }
  }
  EXPECT_GE(keys, 20u);  // the recorder alone has seven
}

// Every field gets at least the height it needs to show its text, however many groups a
// dialog stacks (the planned sizes were made for smaller fonts).
TEST_F(PlotDialogs, FieldsAreNotSquashed) {
  TEveryPlotDialog all(F.Form);
  auto& dialogs = all.Dialogs;
  for (auto& d : dialogs) {
    d->show();
    QApplication::processEvents();
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
      EXPECT_GE(e->height(), e->minimumSizeHint().height()) << d->windowTitle().toStdString() << " " << e->text().toStdString();
    d->hide();
  }
}

}  // namespace
}  // namespace velix::display::test
