// The editor's own windows on the offscreen platform: the pin tool-tip window, the block info
// dialog, the block palette with its drag and drop onto the canvas, and the status indicators.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>
#include <filesystem>

#include "../../platform/ui/QtTestApp.h"
#include "foundation/StringLibrary.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/ToolTipWindow.h"
#include "foundation/ui/ToolBar.h"
#include "model/ui/BlockInfoDialog.h"
#include "platform/UiServices.h"
#include "model/ui/DialogServices.h"
#include "shell/MainForm.h"
#include "shell/ui/BlockPalette.h"
#include "shell/ui/DiagramView.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/QtRunEnvironment.h"
#include "shell/ui/ToolTipWindow.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

TEST(ToolTipWindow, SizeIsTheTextPlusMarginsAndNeverTakesFocusOrMouse) {
  velix::test::TestApp();
  TToolTipWindow screen;
  model::TVeToolTipWnd tip(&screen);
  // The leading spaces count in the text's width.
  const std::string text = "    123.456789";
  tip.ShowText(text);
  const QFontMetrics fm(screen.font());
  // The expected size is the text's horizontal advance plus 4 by its font height plus 6, both
  // measured with the window's own font.
  EXPECT_EQ(screen.size(), QSize(fm.horizontalAdvance(QString::fromStdString(text)) + 4, fm.height() + 6));
  // The same text again: no resize even when the window was changed meanwhile.
  screen.setFixedSize(10, 10);
  tip.ShowText(text);
  EXPECT_EQ(screen.size(), QSize(10, 10));
  // These attributes and flags keep the window from taking mouse events or focus when it shows.
  EXPECT_TRUE(screen.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(screen.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(screen.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(screen.windowFlags() & Qt::FramelessWindowHint);
  tip.ShowNoActivate();
  EXPECT_TRUE(screen.isVisible());
  tip.Hide();
  EXPECT_FALSE(screen.isVisible());
  EXPECT_EQ(screen.windowTitle(), "VeToolTipWnd");
}

class EditorWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    dir = fs::temp_directory_path() / ("velix_editorwin_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    // Blocks load their resource libraries from the build directory.
    BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;  // the resource libraries
    // The string library is loaded only while string 1558 is still empty, so it is loaded once per
    // process and not again for each test.
    if (LoadResString(1558).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    form().General.TempPath = dir.string();
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }
  TMainForm& form() { return window->Form(); }
  TVePageControl* Palette() { return window->findChild<TVePageControl*>(); }
  // Finds the palette button whose Tag equals the block type, or nullptr when no page has one.
  TPaletteButton* Button(int typeId) {
    for (TPaletteButton* b : Palette()->findChildren<TPaletteButton*>())
      if (b->Tag() == typeId) return b;
    return nullptr;
  }
  TDiagramView* View() { return window->findChild<TDiagramView*>(); }
  // A tool button dropped on the view at p (view coordinates).
  void Drop(int tag, QPoint p) {
    std::unique_ptr<QMimeData> data(ToolButtonMimeData(tag, QString()));
    ASSERT_TRUE(View()->DropToolButton(data.get(), p));
  }

  fs::path dir;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
};

TEST_F(EditorWindows, BlockInfoAndFrameDialogsAreRegistered) {
  EXPECT_TRUE(static_cast<bool>(DialogEntryPoints().BlockInfo));
  EXPECT_TRUE(static_cast<bool>(DialogEntryPoints().FrameDialog));
  model::TBlock* a = form().CreateBlock(314, false, false, false, -1, false);
  model::TBlock* b = form().CreateBlock(314, false, false, false, -1, false);
  a->BlockName = "Quelle";
  b->BlockName = "Ziel";
  // The wire is set on both sides: the connection records its destination block and input, and the
  // destination's Inputs entry points back at the source and its output.
  auto* c = new model::TConnection(&form(), a, 1, 0);
  c->DestBlock = b;
  c->DestInput = 1;
  b->Inputs[1] = {a, 1};
  form().ConnList.Add(c);
  TBlockInfoDialog info(window.get(), *a);
  EXPECT_EQ(info.windowTitle(), "Block-Info");
  EXPECT_EQ(info.NameLabel->text(), "Quelle");
  EXPECT_EQ(info.InLB->count(), 0);
  ASSERT_EQ(info.OutLB->count(), 1);
  // Each line holds the output number, the name of the block at the other end and, in brackets,
  // that block's pin number.
  EXPECT_EQ(info.OutLB->item(0)->text(), " 1: Ziel[ 1]");
  TBlockInfoDialog info2(window.get(), *b);
  ASSERT_EQ(info2.InLB->count(), 1);
  EXPECT_EQ(info2.InLB->item(0)->text(), " 1: Quelle[ 1]");
}

TEST_F(EditorWindows, PaletteHasItsPagesPicturesAndHints) {
  TVePageControl* palette = Palette();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->count(), 14);
  EXPECT_EQ(palette->tabText(0), "Quellen");
  EXPECT_EQ(palette->tabText(13), "Favoriten");
  EXPECT_EQ(palette->findChildren<TPaletteButton*>().size(), 116);
  // Adding type 314 with page index 14, one past the last of the 14 pages, yields no button.
  EXPECT_EQ(palette->AddBlockButton(314, 14), nullptr);
  TPaletteButton* pt1 = Button(314);
  ASSERT_NE(pt1, nullptr);
  EXPECT_EQ(pt1->toolTip(), "PT1-Glied");
  EXPECT_FALSE(pt1->icon().isNull());
  // Disabled buttons show the grey copy: only silver and grey pixels.
  const QImage grey = pt1->icon().pixmap(24, 24, QIcon::Disabled).toImage();
  ASSERT_FALSE(grey.isNull());
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      // Only the colour is compared; the alpha is masked off, and fully transparent pixels are
      // skipped by the check below.
      const QRgb c = grey.pixel(x, y) & 0xFFFFFF;
      if (qAlpha(grey.pixel(x, y)) != 0) {
        EXPECT_TRUE(c == 0xC0C0C0 || c == 0x808080) << x << "," << y;
      }
    }
  // Picture 401 (26 x 26) keeps its pixels: its top-left 24 x 24, not a scaled-down copy.
  TPaletteButton* b401 = Button(401);
  ASSERT_NE(b401, nullptr);
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
    EXPECT_EQ(b401->icon().availableSizes(mode), QList<QSize>{QSize(24, 24)}) << mode;
  palette->EnableBlockButton(314, false);
  EXPECT_FALSE(pt1->isEnabled());
  palette->EnableBlockButton(314, true);
  EXPECT_TRUE(pt1->isEnabled());
}

TEST_F(EditorWindows, PaletteClickAndDropInsertBlocksByTheBlockMode) {
  form().NewBlockMode = 0;
  Button(314)->click();
  ASSERT_EQ(form().BlockList.Count(), 1);
  EXPECT_EQ(form().BlockList.Get(0)->TypeId, 314);
  // With mode 1 a click on a palette button inserts nothing; only a drop on the canvas does.
  form().NewBlockMode = 1;  // drag and drop only
  form().SnapToGrid = true;
  Button(306)->click();
  EXPECT_EQ(form().BlockList.Count(), 1);
  Drop(306, QPoint(437, 262));
  ASSERT_EQ(form().BlockList.Count(), 2);
  const model::TBlock* c = form().BlockList.Get(1);
  EXPECT_EQ(c->TypeId, 306);
  // The drop point (437, 262) snaps down to the grid lines at (425, 250).
  EXPECT_EQ(QPoint(c->xPos, c->yPos), QPoint(425, 250));  // snapped to the 25 x 25 grid
}

TEST_F(EditorWindows, AlgebraicLoopIsCentredInTheView) {
  window->resize(1000, 800);
  // The window is shown and events are processed so the canvas has its real view size; the ASSERT
  // guards against an unlaid-out view.
  window->show();
  QApplication::processEvents();
  model::TPaintWindow& canvas = *form().PaintWindow;
  const int w = canvas.ViewWidth, h = canvas.ViewHeight;
  ASSERT_GT(w, 100);
  shell::TLoopDisplay loop;
  loop.Union = {4000, 3000, 4101, 3061};
  loop.LastRect = {4030, 3010, 4101, 3061};
  TQtRunEnvironment env(*window, false);
  env.ShowAlgebraicLoop(loop);
  // Centred on the union: (left + right) / 2 - width / 2, halves to even.
  const auto centre = [](int a, int b, int size) { return static_cast<int>(std::nearbyint((a + b - size) / 2.0)); };
  EXPECT_EQ(canvas.ScrollX, centre(4000, 4101, w));
  EXPECT_EQ(canvas.ScrollY, centre(3000, 3061, h));
  // The scroll box's horizontal bar follows the canvas's scroll position.
  EXPECT_EQ(window->findChild<TVeScrollBox*>()->horizontalScrollBar()->value(), canvas.ScrollX);
  // Near the origin the view cannot scroll below 0.
  loop.Union = loop.LastRect = {10, 10, 81, 61};
  env.ShowAlgebraicLoop(loop);
  EXPECT_EQ(canvas.ScrollX, 0);
  EXPECT_EQ(canvas.ScrollY, 0);
}

// The rubber line while connecting and the polyline while dragging a route point are solid and
// invert the background: black on a white canvas, white on a black one.
TEST_F(EditorWindows, RubberLinesAreSolidAndInvert) {
  window->resize(800, 600);
  window->show();
  QApplication::processEvents();
  TDiagramView* view = View();
  model::TPaintWindow& canvas = *form().PaintWindow;
  const struct {
    bool dragging;
    TColor background;
    QColor line;
  } cases[] = {{false, clWhite, Qt::black}, {true, clWhite, Qt::black}, {false, clBlack, Qt::white},
               {true, clBlack, Qt::white}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dragging);
    form().BackgroundColour = c.background;
    // Exactly one of the two modes is on: connecting draws the rubber line, route-point dragging
    // draws the polyline.
    form().ConnectingActive = !c.dragging;
    canvas.DraggingRoutePoint = c.dragging;
    // All points lie on row 13 between x 20 and 220, so both modes draw the same horizontal
    // segment.
    canvas.RubberRect = {20, 13, 220, 13};
    canvas.PrevPoint = {20, 13};
    canvas.DragPoint = {220, 13};
    canvas.NextPoint = {220, 13};
    const QImage img = view->grab().toImage();
    int on = 0;
    // Pixels 40 to 199 lie clear of both line ends; all 160 must be the line colour, so a dashed
    // or dotted line fails.
    for (int x = 40; x < 200; ++x) on += img.pixelColor(x, 13) == c.line;
    EXPECT_EQ(on, 160);
  }
  // The colour and both modes are put back to their starting values.
  form().BackgroundColour = clWhite;
  form().ConnectingActive = false;
  canvas.DraggingRoutePoint = false;
}

TEST_F(EditorWindows, CanvasShowsItsOwnCursors) {
  TDiagramView* view = View();
  std::vector<QImage> seen;
  for (int c : {model::crAutoConnection, model::crManuConnection, model::crAutoConnectionMark,
                model::crManuConnectionMark, model::crConnMoving, model::crMeasure, model::crPaste,
                model::crTextInsert}) {
    view->SetCursor(c);
    ASSERT_EQ(view->cursor().shape(), Qt::BitmapCursor) << c;
    // Every canvas cursor is a bitmap cursor whose hot spot lies at (15, 15).
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(15, 15)) << c;
    const QImage img = view->cursor().pixmap().toImage();
    // Each picture is compared with every earlier one, so any two cursors sharing a picture fail.
    for (const QImage& other : seen) EXPECT_NE(img, other) << c;  // each its own picture
    seen.push_back(img);
  }
  view->SetCursor(model::crDefault);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// The main window's status bar frames its first four panels; the last one has no frame.
TEST_F(EditorWindows, LastStatusPanelHasNoFrame) {
  TKXStatusBar* bar = window->StatusBar();
  ASSERT_NE(bar, nullptr);
  window->resize(800, 600);
  bar->resize(800, 24);
  const QImage img = bar->grab().toImage();
  const QRgb dark = bar->palette().color(QPalette::Dark).rgb();
  auto framed = [&](int panel) {  // the frame's left edge lies one pixel left of the panel
    const QRect r = bar->PanelRect(panel);
    bool found = false;
    // Scans the whole column one pixel left of the panel for the palette's Dark colour, which the
    // frame's left edge uses.
    for (int y = r.top(); y <= r.bottom(); ++y) found = found || img.pixel(r.left() - 1, y) == dark;
    return found;
  };
  EXPECT_TRUE(framed(3));
  EXPECT_FALSE(framed(4));
}

TEST_F(EditorWindows, StatusPanelShowsTheIndicators) {
  TKXStatusBar* bar = window->StatusBar();
  ASSERT_NE(bar, nullptr);
  window->resize(800, 600);
  auto panel = [&] {
    const QImage img = bar->grab().toImage();
    const QRect r = bar->PanelRect(0);
    // The strip is read as five 16-pixel indicator pictures, 17 pixels apart, starting 3 pixels in
    // and 1 down from panel 0's corner.
    return img.copy(r.left() + 3, r.top() + 1, 5 * 17, 16);
  };
  form().AutoRouter = false;
  // The indicators are redrawn only through UpdateControls, so it follows each change of the flag.
  window->UpdateControls();
  const QImage off = panel();
  form().AutoRouter = true;
  window->UpdateControls();
  const QImage on = panel();
  EXPECT_NE(off.copy(0, 0, 16, 16), on.copy(0, 0, 16, 16));    // the auto-router picture changed
  EXPECT_EQ(off.copy(17, 0, 16, 16), on.copy(17, 0, 16, 16));  // the others did not
  bool drawn = false;  // something besides the ground is drawn
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) drawn = drawn || on.pixel(x, y) != on.pixel(0, 0);
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace velix::ui
