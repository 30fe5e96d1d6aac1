// A wire being drawn with the mouse, through the real main window on the offscreen platform: it
// started at an output pin and has not reached an input yet. No file written meanwhile holds it,
// and every command given meanwhile gives it up before it acts, so that the command never meets
// a connection without a destination nor leaves the canvas drawing with another one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../../platform/ui/QtTestApp.h"
#include "foundation/ui/ToolBar.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/CommandTable.h"
#include "shell/MainForm.h"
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

class UnfinishedWire : public ::testing::Test {
  // Public: the cases below act on the fixture.
 public:
  void SetUp() override {
    velix::test::TestApp();
    dir = fs::temp_directory_path() / ("velix_unfinishedwire_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;  // the resource libraries
    if (!ToolResources().Loaded()) ToolResources().Load(QString(VELIX_BINARY_DIR));  // the tool pictures
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }
  // A new main window with a -> b wired and c apart; c's output is free.
  void Build() {
    window.reset();
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    TMainForm& f = form();
    f.General.TempPath = dir.string();
    f.CurrentDayNumber = [] { return 46000; };
    f.AutoRouter = true;
    f.NewBlockMode = 0;
    const TPoint at[] = {{100, 100}, {400, 100}, {250, 300}};
    for (int i = 0; i < 3; ++i) {
      blocks[i] = f.CreateBlock(314, false, false, false, -1, false);
      blocks[i]->xPos = at[i].X;
      blocks[i]->yPos = at[i].Y;
    }
    auto* wire = new model::TConnection(&f, a(), 1, RGB(0, 0, 255));
    wire->DestBlock = b();
    wire->DestInput = 1;
    b()->Inputs[1] = {a(), 1};
    f.ConnList.Add(wire);
    f.RoutesDirty = true;
    f.Modified = false;
    window->resize(1000, 800);
    window->show();
    QApplication::processEvents();
  }
  TMainForm& form() { return window->Form(); }
  model::TBlock* a() { return blocks[0]; }
  model::TBlock* b() { return blocks[1]; }
  model::TBlock* c() { return blocks[2]; }
  TDiagramView* View() { return window->findChild<TDiagramView*>(); }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(View(), &e);
  }
  void MoveTo(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
  void Click(QPoint p) {
    MoveTo(p);
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
  static QPoint OutPin(const model::TBlock* blk) { return {blk->xPos + blk->Width - 2, blk->yPos + blk->OutputPinY(1)}; }
  static QPoint InPin(const model::TBlock* blk) { return {blk->xPos + 2, blk->yPos + blk->InputPinY(1)}; }
  // Starts a wire at c's free output and drags it halfway to a's free input.
  void StartWireAtC() {
    Click(OutPin(c()));
    MoveTo((OutPin(c()) + InPin(a())) / 2);
    ASSERT_TRUE(form().ConnectingActive);
    ASSERT_TRUE(form().WireBeingDrawn());
    ASSERT_EQ(form().ConnList.Count(), 2);
  }
  // The system is back to the one wire a -> b and the canvas is idle.
  void ExpectGivenUp() {
    TMainForm& f = form();
    EXPECT_FALSE(f.ConnectingActive);
    EXPECT_FALSE(f.WireBeingDrawn());
    for (int i = 0; i < f.ConnList.Count(); ++i) EXPECT_NE(f.ConnList.Get(i)->DestBlock, nullptr) << "wire " << i;
  }

  fs::path dir;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
  model::TBlock* blocks[3] = {};
};

// A save while the wire is drawn, as a timer or an outside program may make it without a
// command of the user, writes the system as it stands without the wire: the same bytes as
// before the wire was started, for both file kinds (a superblock file also counts c's output as
// open). The wire is still drawn afterwards and ends where the user ends it.
TEST_F(UnfinishedWire, FilesWrittenWhileItIsDrawnDoNotHoldIt) {
  for (const char* ext : {".BSY", ".SBL"}) {
    SCOPED_TRACE(ext);
    Build();
    TMainForm& f = form();
    const fs::path before = dir / (std::string("BEFORE") + ext), during = dir / (std::string("DURING") + ext);
    ASSERT_TRUE(f.SaveAs(before.string()));
    StartWireAtC();
    EXPECT_TRUE(f.SaveAs(during.string()));
    EXPECT_EQ(Bytes(during), Bytes(before));
    EXPECT_TRUE(f.WireBeingDrawn());
    Click(InPin(a()));
    ASSERT_EQ(f.ConnList.Count(), 2);
    EXPECT_FALSE(f.WireBeingDrawn());
    EXPECT_EQ(f.ConnList.Get(1)->SourceBlock, c());
    EXPECT_EQ(f.ConnList.Get(1)->DestBlock, a());
    // Once ended it is part of the system and of its file.
    ASSERT_TRUE(f.SaveAs(during.string()));
    EXPECT_NE(Bytes(during), Bytes(before));
  }
}

// Every kind of command given while the wire is drawn: menu items (also those a key gives),
// the palette, the control panel's open, a run start. Each finds the system without the wire
// and leaves the canvas idle: a click on empty canvas afterwards starts a rubber band.
TEST_F(UnfinishedWire, EveryCommandGivesItUpFirst) {
  struct Case {
    const char* what;
    std::function<void(UnfinishedWire&)> command;
    std::function<void(UnfinishedWire&)> check;
  };
  const Case cases[] = {
      {"save from the menu",
       [](UnfinishedWire& t) {
         t.form().SystemFileName = (t.dir / "MENU.BSY").string();
         t.window->Action("Datei &speichern")->trigger();
       },
       [](UnfinishedWire& t) {
         EXPECT_EQ(t.form().ConnList.Count(), 1);
         const std::string text = Bytes(t.dir / "MENU.BSY");
         EXPECT_NE(text.find("[Connection Count]\r\n1\r\n"), std::string::npos);
       }},
      {"new system",
       [](UnfinishedWire& t) { t.window->Action("&Neu")->trigger(); },
       [](UnfinishedWire& t) {
         EXPECT_EQ(t.form().BlockList.Count(), 0);
         EXPECT_EQ(t.form().ConnList.Count(), 0);
       }},
      {"delete the wire's source block",
       [](UnfinishedWire& t) {
         t.c()->Selected = true;
         t.window->UpdateControls();
         t.window->Action("Block &löschen")->trigger();
       },
       [](UnfinishedWire& t) {
         ASSERT_EQ(t.form().BlockList.Count(), 2);
         ASSERT_EQ(t.form().ConnList.Count(), 1);
         EXPECT_EQ(t.form().ConnList.Get(0)->DestBlock, t.b());
       }},
      {"palette click",
       [](UnfinishedWire& t) {
         for (TPaletteButton* button : t.window->findChildren<TPaletteButton*>())
           if (button->Tag() == 314) return button->click();
         FAIL() << "no palette button 314";
       },
       [](UnfinishedWire& t) {
         EXPECT_EQ(t.form().BlockList.Count(), 4);
         EXPECT_EQ(t.form().ConnList.Count(), 1);
       }},
      {"open from the control panel, cancelled",
       [](UnfinishedWire& t) {
         t.form().AskOpenFileName = [](std::string&, const std::string&, uint8_t&) { return false; };
         t.window->Dateiffnen1Click();
       },
       [](UnfinishedWire& t) { EXPECT_EQ(t.form().ConnList.Count(), 1); }},
      {"run start",
       [](UnfinishedWire& t) {
         t.form().EndTime = 0.2L;
         t.form().StepSize = 0.1L;
         t.window->Action(shell::kCmdStart)->trigger();
       },
       [](UnfinishedWire& t) {
         EXPECT_FALSE(t.form().Running);
         EXPECT_EQ(t.form().ConnList.Count(), 1);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Build();
    StartWireAtC();
    k.command(*this);
    ExpectGivenUp();
    k.check(*this);
    // A click below would otherwise act on another wire (or on none at all).
    if (form().ConnectingActive) continue;
    const QPoint empty(700, 600);
    MoveTo(empty);
    Send(QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(form().PaintWindow->RubberBandActive);
    EXPECT_FALSE(form().ConnectingActive);
    Send(QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
  }
}

}  // namespace
}  // namespace velix::ui
