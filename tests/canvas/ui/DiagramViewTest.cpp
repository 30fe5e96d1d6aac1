// The diagram view on the offscreen platform, driven by real mouse events.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"
#include "shell/ui/DiagramView.h"

namespace velix::ui {
namespace {

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

class DiagramView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  DiagramView() : canvas(form), box(form, canvas) {
    form.PaintWindow = &canvas;
    box.resize(900, 600);
    box.show();
    QApplication::processEvents();
  }
  ~DiagramView() override { form.PaintWindow = nullptr; }

  model::TBlock* Pt1(int x, int y) {
    model::TBlock* b = form.CreateBlock(314, false, false, false, -1, false);
    b->xPos = x;
    b->yPos = y;
    return b;
  }
  QWidget* View() { return box.View(); }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(View(), &e);
  }
  void Press(QPoint p) {
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    held_ = true;
  }
  void Release(QPoint p) {
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    held_ = false;
  }
  void MoveTo(QPoint p) {
    Send(QEvent::MouseMove, p, Qt::NoButton, held_ ? Qt::LeftButton : Qt::NoButton);
  }
  bool held_ = false;

  TMainForm form;
  model::TPaintWindow canvas;
  TVeScrollBox box;
};

TEST_F(DiagramView, WiresMovesAndSelectsByMouse) {
  model::TBlock* a = Pt1(100, 100);
  model::TBlock* b = Pt1(300, 150);
  EXPECT_EQ(canvas.ViewWidth, box.viewport()->width());
  // A wire from a's output to b's input.
  Press({a->xPos + 70, a->yPos + 26});
  Release({a->xPos + 70, a->yPos + 26});
  ASSERT_TRUE(form.ConnectingActive);
  MoveTo({250, 170});
  MoveTo({b->xPos + 2, b->yPos + 26});
  Press({b->xPos + 2, b->yPos + 26});
  Release({b->xPos + 2, b->yPos + 26});
  EXPECT_FALSE(form.ConnectingActive);
  ASSERT_EQ(form.ConnList.Count(), 1);
  EXPECT_EQ(b->Inputs[1].Source, a);
  // b dragged by (37, 62) ends snapped on the grid.
  Press({320, 170});
  MoveTo({357, 232});
  Release({357, 232});
  EXPECT_EQ(QPoint(b->xPos, b->yPos), QPoint(325, 200));
  // A rubber band around a.
  Press({80, 80});
  MoveTo({200, 180});
  Release({200, 180});
  EXPECT_TRUE(a->Selected);
  EXPECT_FALSE(b->Selected);
}

TEST_F(DiagramView, PaintsGridBlocksWiresAndOverlays) {
  model::TBlock* a = Pt1(100, 100);
  model::TBlock* b = Pt1(300, 250);
  auto* w = new model::TConnection(&form, a, 1, RGB(0, 0, 255));
  w->DestBlock = b;
  w->DestInput = 1;
  b->Inputs[1] = {a, 1};
  form.ConnList.Add(w);
  w->RoutingMode = 2;
  w->Points[1] = {230, 126};
  w->Points[2] = {230, 276};
  w->Selected = true;
  b->Selected = true;
  form.RoutesDirty = true;
  canvas.RubberBandActive = true;
  canvas.RubberRect = {400, 80, 600, 200};
  QImage image(700, 400, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    box.View()->PaintDiagram(painter, image.rect());
  }
  image.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/diagram_view.png"));
  // A grid dot on empty canvas, the blue wire's middle, the silver face of a block.
  EXPECT_EQ(image.pixelColor(25, 25), QColor(0x80, 0x80, 0x80));
  bool blue = false;  // the selected manual wire runs down at x = 230 (drawn doubled)
  for (int x = 225; x <= 235; ++x) blue = blue || image.pixelColor(x, 200) == QColor(0, 0, 255);
  EXPECT_TRUE(blue);
  EXPECT_EQ(image.pixelColor(640, 300), QColor(255, 255, 255));
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

TEST_F(DiagramView, WireCrossingThePaintedAreaIsDrawnWhenBothBlocksLieOutside) {
  model::TBlock* a = Pt1(1200, 100);
  model::TBlock* b = Pt1(1200, 500);
  model::TBlock* far = Pt1(3000, 3000);  // its wire to b lies wholly outside
  for (auto [src, in] : {std::pair{a, 1}, std::pair{far, 1}}) {
    model::TBlock* dst = src == a ? b : Pt1(3000, 3200);
    auto* w = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
    w->DestBlock = dst;
    w->DestInput = in;
    dst->Inputs[in] = {src, 1};
    form.ConnList.Add(w);
  }
  model::TConnection* w = form.ConnList.Get(0);
  w->RoutingMode = 2;
  w->Points[1] = {500, 126};
  w->Points[2] = {500, 526};
  form.RoutesDirty = true;
  QImage image(1000, 800, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    box.View()->PaintDiagram(painter, image.rect());
  }
  EXPECT_EQ(image.pixelColor(499, 300), QColor(0, 0, 255));  // the 3-pixel line's blue edge
  EXPECT_EQ(image.pixelColor(800, 125), QColor(0, 0, 255));
}

// Without the autorouter, the segments a wire being drawn already has are painted: from the
// source pin to the first point, while the rubber line runs on from that point.
TEST_F(DiagramView, ManualWireBeingDrawnShowsItsSegments) {
  form.AutoRouter = false;
  form.SnapToGrid = false;
  model::TBlock* a = Pt1(100, 100);
  auto paint = [&] {
    QImage image(700, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    box.View()->PaintDiagram(painter, image.rect());
    return image;
  };
  paint();  // routes and orders what is there
  ASSERT_FALSE(form.RoutesDirty);
  const QPoint pin(a->xPos + 70, a->yPos + 26);
  Press(pin);
  Release(pin);
  ASSERT_TRUE(form.ConnectingActive);
  Press({pin.x() + 100, pin.y()});
  Release({pin.x() + 100, pin.y()});
  ASSERT_EQ(form.ConnList.Get(0)->RoutingMode, 1);
  MoveTo({pin.x() + 100, pin.y() + 150});
  const QImage image = paint();
  bool wire = false;
  for (int y = pin.y() - 2; y <= pin.y() + 2; ++y)
    wire = wire || image.pixelColor(pin.x() + 50, y) == QColor(0, 0, 255);
  EXPECT_TRUE(wire);
}

TEST_F(DiagramView, PaintsAnExampleSystem) {
  ASSERT_TRUE(form.OpenSystemFile(std::string(VELIX_SOURCE_DIR) + "/examples/PID.BSY", false, true));
  ASSERT_GT(form.BlockList.Count(), 2);
  ASSERT_GT(form.ConnList.Count(), 1);
  // The first wire made manual and selected shows its handles.
  model::TConnection* w = form.ConnList.Get(0);
  form.RoutesDirty = true;
  QImage image(1000, 700, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    box.View()->PaintDiagram(painter, image.rect());
  }
  w->DestBlock->SetInputRoutingMode(w->DestInput, false, false);
  w->Selected = true;
  canvas.RubberBandActive = true;
  canvas.RubberRect = {20, 20, 260, 180};
  {
    QPainter painter(&image);
    box.View()->PaintDiagram(painter, image.rect());
  }
  image.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/diagram_pid.png"));
  EXPECT_EQ(w->RoutingMode, 4);
}

// The block popup's wire commands on a shown view: what the screen holds afterwards. A (red
// wire) and B (green wire) feed inputs 1 and 2 of a multiplexer M. The screen is read back from
// the window the platform keeps, as a user sees it; painting the view anew for the check would
// hide a missed repaint.
TEST_F(DiagramView, WiresChangedByABlockPopupCommandLeaveTheScreenAtOnce) {
  const QColor red(255, 0, 0), green(0, 148, 74);
  struct TCase {
    const char* Name;
    char Block;  // the block whose popup gives the command: 'A', 'B' or 'M'
    int Tag;
    bool RedShown, GreenShown;
  };
  const TCase cases[] = {
      {"all inputs of M", 'M', 6, false, false},
      {"input 2 of M", 'M', 602, true, false},
      {"all outputs of A", 'A', 7, false, true},
      {"output 1 of B", 'B', 701, true, false},
  };
  // Pixels of `colour` on the screen between the faces (where only wires are drawn).
  auto shownBetweenFaces = [&](const QColor& colour) {
    QApplication::processEvents();
    const QImage shown = box.screen()->grabWindow(box.winId()).toImage();
    int n = 0;
    for (int y = 40; y < 380; ++y)
      for (int x = 180; x < 390; ++x) {
        const QPoint at = View()->mapTo(&box, QPoint(x, y));
        if (shown.pixelColor(at) == colour) ++n;
      }
    return n;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    model::TBlock* a = Pt1(100, 100);
    model::TBlock* b = Pt1(100, 300);
    model::TBlock* m = form.CreateBlock(386, false, false, false, -1, false);
    m->xPos = 400;
    m->yPos = 109;  // input 1 level with A's output
    for (auto [src, in, colour] : {std::tuple{a, 1, RGB(255, 0, 0)}, std::tuple{b, 2, RGB(0, 148, 74)}}) {
      auto* w = new model::TConnection(&form, src, 1, colour);
      w->DestBlock = m;
      w->DestInput = in;
      m->Inputs[in] = {src, 1};
      form.ConnList.Add(w);
    }
    form.RoutesDirty = true;
    View()->update();
    ASSERT_GT(shownBetweenFaces(red), 0);
    ASSERT_GT(shownBetweenFaces(green), 0);
    (c.Block == 'A' ? a : c.Block == 'B' ? b : m)->PopupCommand(c.Tag);
    EXPECT_EQ(shownBetweenFaces(red) > 0, c.RedShown);
    EXPECT_EQ(shownBetweenFaces(green) > 0, c.GreenShown);
    form.ConnList.Clear();
    form.BlockList.Clear();
  }
}

// A wire switched from manual points back to the automatic route is shown on its new route:
// the detour it took above the blocks is gone from the screen.
TEST_F(DiagramView, WireSwitchedToTheAutomaticRouteByThePopupIsShownOnItsNewRoute) {
  model::TBlock* a = Pt1(100, 100);
  model::TBlock* b = Pt1(400, 100);
  auto* w = new model::TConnection(&form, a, 1, RGB(255, 0, 0));
  w->DestBlock = b;
  w->DestInput = 1;
  b->Inputs[1] = {a, 1};
  form.ConnList.Add(w);
  w->RoutingMode = 4;
  w->Points[1] = {250, 126};
  w->Points[2] = {250, 60};
  w->Points[3] = {350, 60};
  w->Points[4] = {350, 126};
  form.RoutesDirty = true;
  auto redNear = [&](int x, int y) {
    QApplication::processEvents();
    const QImage shown = box.screen()->grabWindow(box.winId()).toImage();
    for (int dy = -2; dy <= 2; ++dy)
      if (shown.pixelColor(View()->mapTo(&box, QPoint(x, y + dy))) == QColor(255, 0, 0)) return true;
    return false;
  };
  View()->update();
  ASSERT_TRUE(redNear(300, 60));
  b->PopupCommand(1201);
  ASSERT_TRUE(w->IsAutomatic());
  EXPECT_FALSE(redNear(300, 60)) << "the old detour is still shown";
  EXPECT_TRUE(redNear(300, 126)) << "the new route is not shown";
}

}  // namespace
}  // namespace velix::ui
