// Measuring in the time-plot window with real mouse events: the tool switches the mode and
// opens the measuring dialog, a press grabs the nearer cursor and shows the "MEASURE" cursor, a
// drag moves it and refreshes the read-outs, the release ends it; during a run the menu and the
// dialog's close box answer 1125 while every recorded step refreshes the values; a connection
// change and the diagram switch end the mode; the tolerance dialog writes its three groups.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <iostream>
#include <cmath>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/MeasureDialogs.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/ScreenCursors.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/ControlSweep.h"

namespace velix::display::test {
namespace {

using ui::TVeMeasureDlg;
using ui::TZeitverlaufWindow;

class TRoundEnvironment : public shell::TRunEnvironment {
 public:
  std::function<void(int)> OnRound;
  int Rounds = 0;
  void ProcessMessages() override {
    if (OnRound) OnRound(++Rounds);
    QCoreApplication::processEvents();
  }
};

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, mods);
  QCoreApplication::sendEvent(&w, &e);
}

struct TMeasureWindow : ::testing::Test {
  TDisplayForm F;
  blocks::TConst* Src = nullptr;
  blocks::TPT1* Lag = nullptr;
  TZeitverlauf* Plot = nullptr;
  TZeitverlaufWindow* Window = nullptr;
  TScriptedUiServices Boxes;

  void SetUp() override {
    velix::test::TestApp();
    if (!velix::ui::ToolResources().Loaded()) velix::ui::ToolResources().Load(VELIX_BINARY_DIR);
    velix::ui::RegisterProgramCursors();
    velix::ui::SetAppUiServices(&Boxes);
    ui::InstallDisplayViews(F.Env);
    Src = Add(F.Form, new blocks::TConst(&F.Form, 0, 0, false, -1));
    Src->C = 1;
    Lag = Add(F.Form, new blocks::TPT1(&F.Form));
    Lag->K = 1, Lag->T = 0.5L;
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
    Wire(F.Form, Src, 1, Lag, 1);
    Wire(F.Form, Lag, 1, Plot, 1);
    Plot->Plot.ManualScaling = 1;
    Plot->Plot.TMin = 0, Plot->Plot.TMax = 3;
    Plot->Plot.YMin[1] = 0, Plot->Plot.YMax[1] = 1;
    Plot->PlaceOnDiagram(false);
    Plot->ShowDisplayWindow();
    Window = dynamic_cast<TZeitverlaufWindow*>(Plot->View());
    ASSERT_NE(Window, nullptr);
    Window->showNormal();
    Window->resize(520, 400);
    QCoreApplication::processEvents();
    blocks::test::SetRun(F.Form, 0.01L, 300, 2);
  }
  void TearDown() override { velix::ui::SetAppUiServices(nullptr); }
  void ClickTool(int tag) { Window->Toolbar().FindByTag(tag)->click(); }
  QString Text(int tag) { return Window->MeasureDialog()->FindByTag(tag)->text(); }
  // The engine as the picture left it for input 1.
  TKXGraphic Engine(TCanvas& c) {
    TKXGraphic g(c, {0, 0, 1, 1});
    Window->PaintBox().Painter().SelectDiagram(g, 1);
    return g;
  }
};

TEST_F(TMeasureWindow, ToolOpensTheDialogAndTheMouseDragsACursor) {
  ASSERT_TRUE(RunSystem(F.Form));
  Window->PaintBox().RebuildImage();
  EXPECT_TRUE(Window->Toolbar().FindByTag(1036)->isEnabled());
  ClickTool(1036);
  ASSERT_EQ(Plot->Measure.Measuring, 1);
  TVeMeasureDlg* dlg = Window->MeasureDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(Window->ActivateItem()->isEnabled());
  EXPECT_TRUE(Window->EndItem()->isEnabled());
  EXPECT_TRUE(Window->Toolbar().FindByTag(1036)->isChecked());
  // Cursors at 1 s and 2 s of the 0..3 axis; the PT1 values beside them.
  EXPECT_NEAR(Text(1).toDouble(), 1.0, 0.01);
  EXPECT_NEAR(Text(4).toDouble(), 1 - std::exp(-Text(1).toDouble() / 0.5), 1e-4);
  EXPECT_EQ(Text(7), "***");
  EXPECT_FALSE(dlg->FindByTag(7)->isEnabled());

  TRecordingCanvas probe;
  const TKXGraphic g = Engine(probe);
  const int row = g.LogicalToPixelY(g.PlotBottom + g.PlotHeight / 2);
  const int x1 = g.LogicalToPixelX(Plot->Measure.Cursor1[1]);
  QWidget& box = Window->PaintBox();
  const QImage before = Window->PaintBox().Image();
  Mouse(box, QEvent::MouseButtonPress, {x1 - 6, row}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Plot->Measure.GrabbedCursor, 1);
  EXPECT_EQ(box.cursor().pixmap().cacheKey(), velix::ui::ScreenCursor(6).pixmap().cacheKey());
  const int target = g.XToPixel(0.5);
  Mouse(box, QEvent::MouseMove, {target, row}, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(Text(1).toDouble(), 0.5, 3.0 / (0.8 * box.width()));
  EXPECT_NEAR(Text(4).toDouble(), 1 - std::exp(-Text(1).toDouble() / 0.5), 1e-4);
  EXPECT_NE(Window->PaintBox().Image(), before);
  Mouse(box, QEvent::MouseButtonRelease, {target, row}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Plot->Measure.GrabbedCursor, 0);
  EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
  // A move without a grabbed cursor changes nothing.
  const QString t1 = Text(1);
  Mouse(box, QEvent::MouseMove, {target + 40, row}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Text(1), t1);
  // The picture with the tangent and a 5 % band around 1 (the screenshot kept in the build folder).
  Window->TangentOnOff();
  EXPECT_TRUE(Window->TangentItem()->isChecked());
  // Dragging cursor 2 with Shift held leaves the tangent's head; without Shift it follows.
  const float head = Plot->Measure.TangentHigh[1];
  const int x2 = g.LogicalToPixelX(Plot->Measure.Cursor2[1]);
  Mouse(box, QEvent::MouseButtonPress, {x2 + 3, row}, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(Plot->Measure.GrabbedCursor, 2);
  Mouse(box, QEvent::MouseMove, {x2 + 30, row}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Plot->Measure.TangentHigh[1], head);
  EXPECT_NE(Plot->Measure.Cursor2[1], head);
  Mouse(box, QEvent::MouseMove, {x2 + 20, row}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Plot->Measure.TangentHigh[1], Plot->Measure.Cursor2[1]);
  Mouse(box, QEvent::MouseButtonRelease, {x2 + 20, row}, Qt::LeftButton, Qt::NoButton);
  Plot->Plot.ToleranceOn[1] = 1, Plot->Plot.TolerancePercent[1] = 5;
  Window->PaintBox().RebuildImage();
  EXPECT_TRUE(Window->grab().save(QString(VELIX_BINARY_DIR) + "/timeplot_measuring.png"));
  EXPECT_TRUE(dlg->grab().save(QString(VELIX_BINARY_DIR) + "/measure_dialog.png"));

  // The dialog's close box ends the mode; the dialog goes after its close request returned.
  QPointer<TVeMeasureDlg> guard(dlg);
  QCloseEvent close;
  QCoreApplication::sendEvent(dlg, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(Plot->Measure.Measuring, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(Window->ActivateItem()->isEnabled());
  EXPECT_FALSE(Window->EndItem()->isEnabled());
  EXPECT_TRUE(Boxes.Boxes().empty());
}

TEST_F(TMeasureWindow, DuringARunMenuAndCloseBoxRefuseAndStepsRefreshTheValues) {
  Window->StartMeasure();  // before the first run: nothing recorded yet
  ASSERT_EQ(Plot->Measure.Measuring, 1);
  TVeMeasureDlg* dlg = Window->MeasureDialog();
  ASSERT_NE(dlg, nullptr);
  QStringList seen;
  TRoundEnvironment env;
  env.OnRound = [&](int round) {
    if (round == 20 || round == 250) seen << Text(5);
    if (round == 30) {
      Window->EndMeasure();
      QCloseEvent close;
      QCoreApplication::sendEvent(dlg, &close);
      TRecordingCanvas probe;
      const TKXGraphic g = Engine(probe);
      Mouse(Window->PaintBox(), QEvent::MouseButtonPress,
            {g.LogicalToPixelX(Plot->Measure.Cursor1[1]), g.LogicalToPixelY(g.PlotBottom + 0.01f)}, Qt::LeftButton,
            Qt::LeftButton);
    }
  };
  TFakeClock clock;
  shell::TSimulationRun run(F.Form, Boxes, clock, env);
  ASSERT_TRUE(run.RunToEnd());
  ASSERT_EQ(Boxes.Boxes().size(), 2u);
  for (const auto& b : Boxes.Boxes()) {
    EXPECT_EQ(b.Text, LoadResString(1125));
    EXPECT_EQ(b.Caption, "RT-VELIX");
    EXPECT_TRUE(b.Flags & MB_ICONERROR);
  }
  EXPECT_EQ(Plot->Measure.Measuring, 1);
  EXPECT_EQ(Plot->Measure.GrabbedCursor, 0);  // no drag during a run
  EXPECT_EQ(Window->MeasureDialog(), dlg);
  // Cursor 2 at 2 s: not yet recorded at step 20, recorded and refreshed by step 250.
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], "***");
  EXPECT_NEAR(seen[1].toDouble(), 1 - std::exp(-2.0 / 0.5), 2e-3);
  EXPECT_EQ(Text(5).toStdString(), Window->Measuring().Readout(1, false).Texts[4]);
}

TEST_F(TMeasureWindow, ConnectionChangeAndDiagramSwitchEndTheMode) {
  ASSERT_TRUE(RunSystem(F.Form));
  ClickTool(1036);
  ASSERT_NE(Window->MeasureDialog(), nullptr);
  Plot->ConnectionChanged();
  EXPECT_EQ(Plot->Measure.Measuring, 0);
  EXPECT_EQ(Window->MeasureDialog(), nullptr);
  EXPECT_TRUE(Window->ActivateItem()->isEnabled());
  EXPECT_FALSE(Window->Toolbar().FindByTag(1036)->isChecked());
  // Esc in the dialog ends the mode as its close box does.
  ClickTool(1036);
  ASSERT_NE(Window->MeasureDialog(), nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(Window->MeasureDialog(), &esc);
  EXPECT_EQ(Plot->Measure.Measuring, 0);
  EXPECT_EQ(Window->MeasureDialog(), nullptr);
  for (int tool : {1021, 1022}) {
    ClickTool(1036);
    ASSERT_EQ(Plot->Measure.Measuring, 1) << tool;
    ClickTool(tool);
    EXPECT_EQ(Plot->Measure.Measuring, 0) << tool;
    EXPECT_EQ(Window->MeasureDialog(), nullptr) << tool;
  }
  // The picture without cursors is the plain picture: nothing of the XOR lines is left.
  const QImage left = Window->PaintBox().Image();
  Window->PaintBox().RebuildImage();
  EXPECT_EQ(Window->PaintBox().Image(), left);
}

TEST_F(TMeasureWindow, ToleranceDialogWritesItsGroups) {
  ui::TVeToleranceDlg dlg(Window, Plot->Plot);
  EXPECT_EQ(dlg.RefEdit[2]->Value(), 1);
  EXPECT_EQ(dlg.PercentEdit[2]->Value(), 10);
  EXPECT_FALSE(dlg.OnBox[2]->isChecked());
  dlg.RefEdit[1]->SetValue(-2);
  dlg.PercentEdit[1]->SetValue(25);
  dlg.OnBox[1]->setChecked(true);
  dlg.RefEdit[3]->SetValue(0);
  dlg.Button1Click();
  EXPECT_EQ(Plot->Plot.ToleranceRef[1], -2);
  EXPECT_EQ(Plot->Plot.TolerancePercent[1], 25);
  EXPECT_EQ(Plot->Plot.ToleranceOn[1], 1);
  EXPECT_EQ(Plot->Plot.ToleranceRef[3], 0);
  EXPECT_EQ(Plot->Plot.ToleranceOn[2], 0);
  EXPECT_TRUE(dlg.grab().save(QString(VELIX_BINARY_DIR) + "/tolerance_dialog.png"));
}

// A width outside 0..100 that a record holds (the reader takes any integer) is shown and kept
// by OK as it stands, the way the edit keeps its stored value for a text outside its bounds; a
// width typed inside the range is taken.
TEST_F(TMeasureWindow, ToleranceDialogKeepsAStoredWidthOutsideItsRange) {
  Plot->Plot.TolerancePercent = {10, 150, -20, 40};
  ui::TVeToleranceDlg dlg(Window, Plot->Plot);
  EXPECT_EQ(dlg.PercentEdit[1]->text().trimmed(), "150");
  EXPECT_EQ(dlg.PercentEdit[2]->text().trimmed(), "-20");
  dlg.PercentEdit[3]->setText("60");
  dlg.Button1Click();
  EXPECT_EQ(Plot->Plot.TolerancePercent[1], 150);
  EXPECT_EQ(Plot->Plot.TolerancePercent[2], -20);
  EXPECT_EQ(Plot->Plot.TolerancePercent[3], 60);
}

TEST_F(TMeasureWindow, ToleranceMenuShowsTheBandAtOnce) {
  ASSERT_TRUE(RunSystem(F.Form));
  Window->PaintBox().RebuildImage();
  const QImage without = Window->PaintBox().Image();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<ui::TVeToleranceDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    shown = true;
    d->RefEdit[1]->SetValue(0.5L);
    d->OnBox[1]->setChecked(true);
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
  });
  Window->Tolerance();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Plot->Plot.ToleranceOn[1], 1);
  // Two broken grey lines at 0.45 and 0.55 of the 0..1 axis, drawn without waiting for a paint.
  const QImage& with = Window->PaintBox().Image();
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y) && with.pixel(x, y) == qRgb(128, 128, 128);
  EXPECT_GT(changed, Window->PaintBox().width() / 4);
}

// The control sweep (tests/support/ui/ControlSweep.h) over the time plot window after a run: its
// menus and tool bar given one by one, measuring mode with its dialog by the menu and by the
// tool, the tolerance band, the PID design and the settings dialogs, each closed by Esc.
TEST_F(TMeasureWindow, TheWindowItsMeasuringModeAndItsDialogsKeepThePlatformsControlRules) {
  ASSERT_TRUE(RunSystem(F.Form));
  Window->PaintBox().RebuildImage();
  velix::test::sweep::TControlSweep sweep;
  velix::test::sweep::TWalker walker(sweep);
  walker.WalkCommandsOf = [](QWidget& w, const std::string&) { return qobject_cast<QDialog*>(&w) == nullptr; };
  walker.Refused = [](QAction& a) -> std::string {
    if (a.text() == "&Drucken") return "prints (the PDF of a print is checked by the print tests)";
    if (a.text() == "&?") return "opens the help viewer, a program outside";
    return "";
  };
  walker.RefusedButton = [](QAbstractButton& b) -> std::string {
    return b.toolTip() == "Drucken" ? "prints (the PDF of a print is checked by the print tests)" : "";
  };
  sweep.Opened("time plot window");
  sweep.Check(*Window, "time plot window");
  walker.WalkCommands(*Window, "time plot window");
  walker.Run([&] { ClickTool(1036); }, "time plot window > measuring tool");
  EXPECT_EQ(Plot->Measure.Measuring, 0) << "closing the measuring dialog ends measuring mode";
  std::cout << sweep.Header();
  EXPECT_EQ(sweep.Findings(), "");
  const std::string header = sweep.Header();
  for (const char* window : {"TVeMeasureDlg", "TVeToleranceDlg", "TZeitverlaufDialog"})
    EXPECT_NE(header.find(window), std::string::npos) << window << " was not swept";
}

}  // namespace
}  // namespace velix::display::test
