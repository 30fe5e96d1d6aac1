// A system built with the mouse only, through the real main window on the offscreen platform:
// palette clicks, wires pin to pin, a manual wire, a dragged block, a moved group and a block
// deleted from its popup menu. It saves and reads back byte for byte, and its run writes the
// same signal file as the same system built by code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../platform/ui/QtTestApp.h"
#include "blocks/display/FileOutput.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "model/ui/DialogServices.h"
#include "shell/MainForm.h"
#include "shell/SimulationRun.h"
#include "shell/ui/BlockPalette.h"
#include "shell/ui/DiagramView.h"
#include "shell/ui/MainWindow.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class MouseBuiltSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    dir = fs::temp_directory_path() / ("velix_mousebuilt_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    previous = fs::current_path();
    fs::current_path(dir);
    BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;  // the resource libraries
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    form().General.TempPath = dir.string();
    form().CurrentDayNumber = [] { return 46000; };
    window->resize(1000, 800);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  TMainForm& form() { return window->Form(); }
  TDiagramView* View() { return window->findChild<TDiagramView*>(); }
  void ClickPalette(int typeId) {
    for (TPaletteButton* b : window->findChildren<TPaletteButton*>())
      if (b->Tag() == typeId) return b->click();
    FAIL() << "no palette button " << typeId;
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(View(), &e);
  }
  void MoveTo(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, held_); }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    MoveTo(p);
    held_ = b;
    Send(QEvent::MouseButtonPress, p, b, b);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    held_ = Qt::NoButton;
    Send(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void Click(QPoint p) {
    Press(p);
    Release(p);
  }
  void Drag(QPoint from, QPoint to) {
    Press(from);
    MoveTo((from + to) / 2);
    MoveTo(to);
    Release(to);
  }
  static QPoint OutPin(const model::TBlock* b) { return {b->xPos + b->Width - 2, b->yPos + b->OutputPinY(1)}; }
  static QPoint InPin(const model::TBlock* b) { return {b->xPos + 2, b->yPos + b->InputPinY(1)}; }
  static QPoint Face(const model::TBlock* b) { return {b->xPos + b->Width / 2, b->yPos + b->Height / 2 + 8}; }
  // Chooses `caption` in the popup menu the next right click opens.
  void ChooseInPopup(const QString& caption) {
    QTimer::singleShot(0, [caption] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text() == caption) menu->setActiveAction(a);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    });
  }
  // Opens a system file in a fresh form and runs it headless; the bytes of its signal file.
  std::string RunAndRead(const fs::path& file) {
    TMainForm f;
    f.SetDefaults();
    f.Ui = &ui;
    EXPECT_TRUE(f.OpenSystemFile(file.string(), false, true));
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(f, ui, clock, env);
    EXPECT_TRUE(run.RunToEnd());
    std::string bytes = Bytes(dir / "MOUSE.SIM");
    fs::remove(dir / "MOUSE.SIM");
    return bytes;
  }

  fs::path dir, previous;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
  Qt::MouseButtons held_ = Qt::NoButton;
};

TEST_F(MouseBuiltSystem, SavesReadsBackAndRunsAsTheSystemBuiltByCode) {
  TMainForm& f = form();
  f.NewBlockMode = 0;
  f.SnapToGrid = true;
  f.AutoRouter = true;
  for (int id : {306, 314, 373, 314}) ClickPalette(id);
  ASSERT_EQ(f.BlockList.Count(), 4);
  model::TBlock* constant = f.BlockList.Get(0);
  model::TBlock* pt1 = f.BlockList.Get(1);
  model::TBlock* out = f.BlockList.Get(2);
  model::TBlock* extra = f.BlockList.Get(3);
  // The file output moves down and the extra PT1 right, each snapped to the grid.
  Drag(Face(out), Face(out) + QPoint(37, 162));
  EXPECT_EQ(out->xPos % 25, 0);
  EXPECT_EQ(out->yPos % 25, 0);
  Drag(Face(extra), Face(extra) + QPoint(400, 300));
  // Constant to PT1, routed automatically.
  Click(OutPin(constant));
  MoveTo(InPin(pt1) + QPoint(-30, 0));
  Click(InPin(pt1));
  ASSERT_EQ(f.ConnList.Count(), 1);
  EXPECT_FALSE(f.ConnectingActive);
  // PT1 to the file output by hand, with two route points clicked on empty canvas.
  window->RunCommand("A&utorouter");
  ASSERT_FALSE(f.AutoRouter);
  Click(OutPin(pt1));
  const QPoint p1(OutPin(pt1).x() + 40, OutPin(pt1).y() + 3), p2(p1.x(), InPin(out).y() + 4);
  for (QPoint p : {p1, p2}) {
    MoveTo(p);
    Click(p);
  }
  MoveTo(InPin(out) + QPoint(-20, 0));
  Click(InPin(out));
  ASSERT_EQ(f.ConnList.Count(), 2);
  const model::TConnection* manual = f.ConnList.Get(1);
  EXPECT_EQ(manual->RoutingMode, 2);
  EXPECT_EQ(manual->Points[1], (TPoint{p1.x(), OutPin(pt1).y()}));  // within 10 of the pin's line
  // 4 below the input pin's line: the wire's end puts the last point on that line.
  EXPECT_EQ(manual->Points[2], (TPoint{p2.x(), InPin(out).y()}));
  // A rubber band around the constant and the PT1, then the group moved by its constant.
  const TPoint c0{constant->xPos, constant->yPos}, t0{pt1->xPos, pt1->yPos};
  Drag(QPoint(std::min(c0.X, t0.X) - 10, std::min(c0.Y, t0.Y) - 10),
       QPoint(pt1->Right() + 10, std::max(constant->Bottom(), pt1->Bottom()) + 10));
  EXPECT_TRUE(constant->Selected && pt1->Selected);
  EXPECT_FALSE(out->Selected);
  Drag(Face(constant), Face(constant) + QPoint(0, 50));
  EXPECT_EQ((TPoint{constant->xPos, constant->yPos}), (TPoint{c0.X, c0.Y + 50}));
  EXPECT_EQ((TPoint{pt1->xPos, pt1->yPos}), (TPoint{t0.X, t0.Y + 50}));
  // The extra block goes through its popup menu.
  ChooseInPopup(QString::fromUtf8("Löschen"));
  const QPoint onExtra = Face(extra);  // the block is gone once the menu item ran
  Press(onExtra, Qt::RightButton);
  Release(onExtra, Qt::RightButton);
  ASSERT_EQ(f.BlockList.Count(), 3);
  // Hovering the constant's output shows its value as the ordinary hint, unless hints are
  // switched off in the settings.
  f.General.TooltipHelp = false;
  MoveTo(OutPin(constant));
  EXPECT_FALSE(QToolTip::isVisible());
  MoveTo(QPoint(900, 700));
  f.General.TooltipHelp = true;
  MoveTo(OutPin(constant));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "0");
  MoveTo(QPoint(900, 700));

  // The run's settings, which no mouse click makes.
  dynamic_cast<display::TFileOutput*>(out)->FileName = "MOUSE.SIM";
  f.EndTime = 2;
  f.StepSize = 0.01L;
  f.FileAccessMode = 100;  // no date check, so the file reads back on any day
  ASSERT_TRUE(f.SaveAs((dir / "MOUSE.BSY").string()));
  {
    TMainForm again;
    again.SetDefaults();
    again.Ui = &ui;
    again.CurrentDayNumber = [] { return 46000; };
    ASSERT_TRUE(again.OpenSystemFile((dir / "MOUSE.BSY").string(), false, true));
    ASSERT_TRUE(again.SaveAs((dir / "AGAIN.BSY").string()));
  }
  EXPECT_EQ(Bytes(dir / "AGAIN.BSY"), Bytes(dir / "MOUSE.BSY"));

  {
    TMainForm code;
    code.SetDefaults();
    code.Ui = &ui;
    code.EndTime = 2;
    code.StepSize = 0.01L;
    code.FileAccessMode = 100;
    model::TBlock* c = code.CreateBlock(306, false, false, false, -1, false);
    model::TBlock* p = code.CreateBlock(314, false, false, false, -1, false);
    auto* o = dynamic_cast<display::TFileOutput*>(code.CreateBlock(373, false, false, false, -1, false));
    ASSERT_NE(o, nullptr);
    o->FileName = "MOUSE.SIM";
    for (auto [src, dst] : {std::pair{c, p}, std::pair<model::TBlock*, model::TBlock*>{p, o}}) {
      auto* w = new model::TConnection(&code, src, 1, RGB(0, 0, 255));
      w->DestBlock = dst;
      w->DestInput = 1;
      dst->Inputs[1] = {src, 1};
      code.ConnList.Add(w);
    }
    ASSERT_TRUE(code.SaveAs((dir / "CODE.BSY").string()));
  }
  const std::string byMouse = RunAndRead(dir / "MOUSE.BSY");
  EXPECT_GT(byMouse.size(), 100u);
  EXPECT_EQ(byMouse, RunAndRead(dir / "CODE.BSY"));
  EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
}  // namespace velix::ui
