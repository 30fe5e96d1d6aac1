// The plot windows' tool buttons and value labels: they follow a system read from a file; the
// oscilloscope's colour buttons and its labels in the general real text; the multi-plot's curve
// list after a deletion; the copy button of every plot window and its failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "blocks/display/BodePlot.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/display/ui/PlotImageBox.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "platform/ui/QtUiServices.h"
#include "tests/display/DisplayFixture.h"
#include "tests/display/ui/SaveDialogAnswer.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

ui::TPlotWindow* WindowOf(model::TBlock* b) {
  return dynamic_cast<ui::TPlotWindow*>(dynamic_cast<TOutputBlock*>(b)->View());
}

bool Down(ui::TPlotWindow* w, int tool) {
  QToolButton* b = w->Tools().FindByTag(tool);
  return b != nullptr && b->isChecked();
}

QString Value(ui::TPlotWindow* w, int row) {
  auto* label = w->findChild<QLabel*>(QString("Value%1").arg(row));
  return label ? label->text() : QString("<none>");
}

struct WindowCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  std::function<void(model::TBlock&)> Set;            // the stored settings
  std::function<void(ui::TPlotWindow*)> Check;         // the window of the block read back
};

template <class B>
WindowCase Case(const char* name, std::function<void(B&)> set, std::function<void(ui::TPlotWindow*)> check) {
  return {name, [](TMainForm* f) -> model::TBlock* { return new B(f); },
          [set](model::TBlock& b) { set(dynamic_cast<B&>(b)); }, check};
}

TEST(PlotWindowControls, ButtonsAndLabelsFollowASystemReadFromAFile) {
  velix::test::TestApp();
  const WindowCase cases[] = {
      Case<TScope>(
          "oscilloscope",
          [](TScope& s) { s.Grid = 0, s.LineWidth = 2, s.Colored = 1, s.TimePerDiv = 0.5L, s.OffsetDiv[2] = -1.5L; },
          [](ui::TPlotWindow* w) {
            EXPECT_FALSE(Down(w, 1016));
            EXPECT_TRUE(Down(w, 1020));
            EXPECT_TRUE(Down(w, 1045));
            EXPECT_EQ(Value(w, 1), "0.5");
            EXPECT_EQ(Value(w, 5), "-1.5");
          }),
      Case<TRecorder>(
          "recorder", [](TRecorder& r) { r.Grid = 1, r.LineWidth = 2, r.TimePerDiv = 0.5L; },
          [](ui::TPlotWindow* w) {
            EXPECT_TRUE(Down(w, 1016));
            EXPECT_TRUE(Down(w, 1020));
            EXPECT_EQ(Value(w, 1), "0.5");
          }),
      Case<TXYPlot>(
          "x-y plot", [](TXYPlot& x) { x.Grid = 1, x.LineWidth = 2; },
          [](ui::TPlotWindow* w) {
            EXPECT_TRUE(Down(w, 1016));
            EXPECT_TRUE(Down(w, 1020));
          }),
      Case<TFFT>(
          "spectrum", [](TFFT& s) { s.Grid = 1, s.LineWidth = 2; },
          [](ui::TPlotWindow* w) {
            EXPECT_TRUE(Down(w, 1016));
            EXPECT_TRUE(Down(w, 1020));
          }),
      Case<TBodePlot>(
          "Bode plot", [](TBodePlot& b) { b.GridDown = 1, b.NyquistDown = 1; },
          [](ui::TPlotWindow* w) {
            EXPECT_TRUE(Down(w, 1016));
            EXPECT_TRUE(Down(w, 1072));
          }),
      Case<TMultiPlot>(
          "multi-plot", [](TMultiPlot& m) { m.GridDown = 1, m.XTitle = "Zeit"; },
          [](ui::TPlotWindow* w) {
            EXPECT_TRUE(Down(w, 1016));
            EXPECT_EQ(w->findChild<QLineEdit*>("Edit1")->text(), "Zeit");
          }),
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    ui::InstallDisplayViews(f.Env);
    std::unique_ptr<model::TBlock> written(c.Make(&f.Form));
    c.Set(*written);
    const std::string record = RecordOf(*written);
    std::unique_ptr<model::TBlock> read(c.Make(&f.Form));
    ASSERT_NE(WindowOf(read.get()), nullptr);
    ReadRecord(*read, record);
    read->AfterLoad();
    c.Check(WindowOf(read.get()));
  }
}

// A double click on the window (its plot included) opens the block's dialog; one that a child
// control passes on (the empty part of the tool bar) does not.
TEST(PlotWindowControls, DoubleClickOnTheToolBarOpensNoDialog) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  struct TCountingRecorder : TRecorder {
    using TRecorder::TRecorder;
    int Dialogs = 0;
    void GetParameter() override { ++Dialogs; }
  };
  auto* rec = Add(f.Form, new TCountingRecorder(&f.Form));
  ui::TPlotWindow* w = WindowOf(rec);
  ASSERT_NE(w, nullptr);
  w->show();
  auto doubleClick = [](QWidget* target, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  };
  QToolBar& bar = w->Tools();
  doubleClick(&bar, QPoint(bar.width() - 3, bar.height() / 2));
  EXPECT_EQ(rec->Dialogs, 0);
  doubleClick(w, w->rect().center());
  EXPECT_EQ(rec->Dialogs, 1);
}

// The colour buttons sit between the line widths and the clipboard copy and set the colouring;
// the labels show the values in the general real text whatever the number format.
TEST(PlotWindowControls, OscilloscopeColourButtonsAndFullLabels) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* scope = Add(f.Form, new TScope(&f.Form));
  auto* recorder = Add(f.Form, new TRecorder(&f.Form));
  ui::TPlotWindow* w = WindowOf(scope);
  std::vector<int> tags;
  for (QAction* a : w->Tools().actions())
    if (auto* b = qobject_cast<QToolButton*>(w->Tools().widgetForAction(a)); b && velix::ui::TKXHToolBar::Tag(b))
      tags.push_back(velix::ui::TKXHToolBar::Tag(b));
  EXPECT_EQ(tags, (std::vector<int>{1016, 1019, 1020, 1044, 1045, 1037}));
  w->Tools().FindByTag(1045)->click();
  EXPECT_EQ(scope->Colored, 1);
  EXPECT_TRUE(Down(w, 1045));
  EXPECT_FALSE(Down(w, 1044));
  w->Tools().FindByTag(1044)->click();
  EXPECT_EQ(scope->Colored, 0);
  EXPECT_TRUE(Down(w, 1044));
  EXPECT_FALSE(Down(w, 1045));

  const uint8_t precision = GeneralSettings().DefaultFloatPrecision;
  GeneralSettings().DefaultFloatPrecision = 4;
  scope->TimePerDiv = recorder->TimePerDiv = 0.1234567890123L;
  w->Refresh();
  WindowOf(recorder)->Refresh();
  EXPECT_EQ(Value(w, 1), "0.1234567890123");
  EXPECT_EQ(Value(WindowOf(recorder), 1), "0.1235");  // the recorder follows the number format
  GeneralSettings().DefaultFloatPrecision = precision;
}

// The up-down column beside the plot: 69 pixels wide at the recorder, 71 at the oscilloscope.
TEST(PlotWindowControls, UpDownColumnWidthsOfTheRecorderAndTheOscilloscope) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* recorder = Add(f.Form, new TRecorder(&f.Form));
  auto* scope = Add(f.Form, new TScope(&f.Form));
  for (const auto& [block, width] : {std::pair<model::TBlock*, int>{recorder, 69}, {scope, 71}}) {
    SCOPED_TRACE(block->BlockName);
    ui::TPlotWindow* w = WindowOf(block);
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    auto* column = w->findChild<QWidget*>("UpDownColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), width);
    w->hide();
  }
}

// Deleting a curve through the list's popup selects the first curve left.
TEST(PlotWindowControls, MultiPlotSelectsTheFirstCurveAfterADeletion) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  for (const char* title : {"erste", "zweite", "dritte"}) {
    mp->Curves.emplace_back();
    mp->Curves.back().Title = title;
  }
  ui::TPlotWindow* w = WindowOf(mp);
  w->Refresh();
  auto* list = w->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  list->setCurrentRow(1);
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8("Kurve löschen")) menu->setActiveAction(a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
  });
  emit list->customContextMenuRequested(list->visualItemRect(list->item(1)).center());
  ASSERT_EQ(mp->Curves.size(), 2u);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->currentItem()->text(), "erste");
}

// A run the user starts: the multi-plot's and the Bode plot's Reset go disabled as the run is
// prepared, before any step draws the window (the multi-plot lists the run's curve at once), and
// a Reset that still reaches its handler during the run (a button enabled from before) drops
// nothing the run records into; the next steps record on.
TEST(PlotWindowControls, ResetIsDisabledAndDoesNothingWhileARunRecords) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  for (model::TBlock* b : {static_cast<model::TBlock*>(mp), static_cast<model::TBlock*>(bode)}) {
    ui::TPlotWindow* w = WindowOf(b);
    w->Refresh();
    QToolButton* reset = w->Tools().FindByTag(1137);
    ASSERT_NE(reset, nullptr) << b->BlockName;
    EXPECT_TRUE(reset->isEnabled()) << b->BlockName << " before the run";
    f.Form.Running = true;
    b->InitSimulation();
    EXPECT_FALSE(reset->isEnabled()) << b->BlockName << " as the run starts";
    reset->setEnabled(true);
    reset->click();
    b->Simulate(0.1L, 0.1L);
    b->AfterSimulation();
    f.Form.Running = false;
    EXPECT_TRUE(reset->isEnabled()) << b->BlockName << " after the run";
  }
  ASSERT_EQ(mp->Curves.size(), 1u);
  EXPECT_EQ(mp->Curves[0].Times.size(), 2u);  // the first point and the step after the click
  EXPECT_EQ(WindowOf(mp)->findChild<QListWidget*>()->count(), 1);
  EXPECT_EQ(bode->TimeList.size(), 2u);
  // After the run Reset empties them.
  WindowOf(mp)->Tools().FindByTag(1137)->click();
  WindowOf(bode)->Tools().FindByTag(1137)->click();
  EXPECT_TRUE(mp->Curves.empty());
  EXPECT_TRUE(bode->TimeList.empty());
  // A step with no curve (none was begun) records nothing and faults nothing.
  mp->Simulate(0.2L, 0.1L);
  EXPECT_TRUE(mp->Curves.empty());
}

// The metafile export asks through the program's save dialog, with the window's filter, and
// writes the chosen file.
TEST(PlotWindowControls, MultiPlotMetafileThroughTheProgramsSaveDialog) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  mp->Curves.emplace_back();
  mp->Curves.back().Title = "erste";
  mp->Curves.back().Times = {0, 1, 2};
  mp->Curves.back().Values = {0, 1, 0};
  mp->ComputeRanges();
  ui::TPlotWindow* w = WindowOf(mp);
  QToolButton* wmf = w->Tools().FindByTag(1138);
  ASSERT_NE(wmf, nullptr);
  TSaveDialogAnswer answer;
  answer.Arm(QString::fromStdString(f.File("kurven.wmf")));
  wmf->click();
  EXPECT_FALSE(answer.Other) << "a dialog other than the program's save dialog";
  ASSERT_TRUE(answer.Own);
  EXPECT_EQ(answer.Filter, "WMF-Dateien (*.wmf) (*.wmf *.WMF)");  // the label, both cases of the pattern
  EXPECT_EQ(ReadBytes(f.File("kurven.wmf")).substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
}

}  // namespace
}  // namespace velix::display::test

namespace velix::display::test {
namespace {

struct ClipCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  bool DrawsItsCopy;  // the copy is drawn (or grabbed) anew, so a window never shown has one too
};

template <class B>
ClipCase Clip(const char* name, bool drawsItsCopy) {
  return {name, [](TMainForm* f) -> model::TBlock* { return new B(f); }, drawsItsCopy};
}

// The copy button puts the picture on the clipboard through the one checked path: a picture the
// clipboard does not take (here: none drawn yet) is reported and passes for no copy; a drawn one
// arrives at the size shown, without a box.
TEST(PlotWindowClipboard, CopiesArriveOrAreReported) {
  velix::test::TestApp();
  if (!velix::ui::ToolResources().Loaded()) velix::ui::ToolResources().Load(VELIX_BINARY_DIR);
  const ClipCase cases[] = {
      Clip<TRecorder>("recorder", false), Clip<TFFT>("spectrum", false),   Clip<TXYPlot>("x-y plot", false),
      Clip<TZeitverlauf>("time plot", false), Clip<TScope>("oscilloscope", true), Clip<TMultiPlot>("multi-plot", true),
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    ui::InstallDisplayViews(f.Env);
    auto* block = Add(f.Form, c.Make(&f.Form));
    auto* view = dynamic_cast<TOutputBlock*>(block)->View();
    QWidget* window = dynamic_cast<QWidget*>(view);
    ASSERT_NE(window, nullptr);
    auto* timePlot = dynamic_cast<ui::TZeitverlaufWindow*>(window);
    auto* plot = dynamic_cast<ui::TPlotWindow*>(window);
    QToolButton* copy = timePlot ? timePlot->Toolbar().FindByTag(1037) : plot->Tools().FindByTag(1037);
    ASSERT_NE(copy, nullptr);
    window->resize(480, 360);

    TScriptedUiServices boxes;
    velix::ui::SetAppUiServices(&boxes);
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    copy->click();
    if (c.DrawsItsCopy) {
      EXPECT_TRUE(boxes.Boxes().empty());
      EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    } else {
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].Text, "Das Bild kann nicht in die Zwischenablage kopiert werden.");
      EXPECT_EQ(boxes.Boxes()[0].Caption, "RT-VELIX");
    }

    // Drawn as the screen shows it, the picture arrives at its size.
    window->show();
    QSize shown;
    if (timePlot) {
      timePlot->PaintBox().RebuildImage();
      shown = timePlot->PaintBox().size();
    } else if (c.DrawsItsCopy && dynamic_cast<TMultiPlot*>(block)) {
      shown = window->size();
    } else {
      ASSERT_EQ(plot->Boxes.size(), 1u);
      ui::TPlotImageBox* box = plot->Boxes.front();
      box->Rebuild();
      shown = box->size();
    }
    const size_t before = boxes.Boxes().size();
    copy->click();
    velix::ui::SetAppUiServices(nullptr);
    EXPECT_EQ(boxes.Boxes().size(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), shown);
    window->hide();
  }
}

}  // namespace
}  // namespace velix::display::test
