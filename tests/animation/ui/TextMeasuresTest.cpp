// The text elements on a picture window measure as the window draws them: their bounds (design-
// mode hit test, dragging, rubber band) are the selection box drawn on the window's canvas, the
// info text's hint area is its drawn frame, the message list's lines are 1.05 times the message
// in the list's font, and a negative font size draws at its magnitude. The info text's hint
// window starts exactly at the place it is given.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/DisplayElements.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/elements/display/WallClock.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/ui/PictureWindow.h"
#include "platform/ui/QtCanvas.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/QtTestApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

QApplication& App() { return velix::test::TestApp(); }

// The selection rectangle the element draws on a canvas like the window's.
TRect DrawnSelection(TGraph& e) {
  QImage image(600, 400, QImage::Format_RGB32);
  ui::TQtCanvas canvas(image);
  e.DrawSelection(canvas);
  return e.SelRect;
}

TEST(TextMeasures, BoundsAreTheSelectionDrawnOnTheWindow) {
  App();
  SetWallClock([] { return rtl::TDateTime{46000.5}; });
  const struct {
    const char* Keyword;
    const char* Text;  // caption, message or number format
    const char* Size;
    std::function<void(TGraph&, const char*, const char*)> Set;
  } cases[] = {
      {"LABEL", "WWWWWWWWWW", "24",
       [](TGraph& g, const char* t, const char* s) {
         auto& l = dynamic_cast<TLabelGraph&>(g);
         l.Caption = t;
         l.Size = s;
       }},
      {"LABEL", "iiiiiiiiii", "10",
       [](TGraph& g, const char* t, const char* s) {
         auto& l = dynamic_cast<TLabelGraph&>(g);
         l.Caption = t;
         l.Size = s;
       }},
      {"LABEL", "Caption", "-10",  // drawn at 10 points, not one pixel high
       [](TGraph& g, const char* t, const char* s) {
         auto& l = dynamic_cast<TLabelGraph&>(g);
         l.Caption = t;
         l.Size = s;
       }},
      {"INFOTEXT", "Hilfe zur Anlage", "10",
       [](TGraph& g, const char* t, const char* s) {
         auto& i = dynamic_cast<TInfoTextGraph&>(g);
         i.Caption = t;
         i.Size = s;
         i.Font = "ARIAL";
       }},
      {"MESSAGE", "Normal", "10",
       [](TGraph& g, const char* t, const char* s) {
         auto& m = dynamic_cast<TMessageGraph&>(g);
         m.MidText = t;
         m.Size = s;
       }},
      {"TIME", "", "24",
       [](TGraph& g, const char*, const char* s) { dynamic_cast<TClockTextGraph&>(g).Size = s; }},
      {"NUMBER", "%10.2f", "20",
       [](TGraph& g, const char* t, const char* s) {
         auto& n = dynamic_cast<TNumberGraph&>(g);
         n.Format = t;
         n.Size = s;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Keyword) + " " + c.Text + " " + c.Size);
    TPicture p;
    p.Values[1] = 3.14159L;
    TPictureWindow window(p);
    auto element = CreateElement(p, c.Keyword);
    c.Set(*element, c.Text, c.Size);
    TGraph& e = p.Add(std::move(element));
    const TRect drawn = DrawnSelection(e);
    EXPECT_EQ(e.GetBounds(), drawn);
    if (std::string(c.Size) == "-10") {
      EXPECT_GT(drawn.Bottom - drawn.Top, 10);
    }
  }
  SetWallClock(nullptr);
}

class THintRecorder : public TInfoTextServices {
 public:
  void ShowHint(TPicture&, const TGraph&, int, int, const std::string&) override { ++Shown; }
  void HideHint(TPicture&, const TGraph&) override { ++Hidden; }
  void Beep() override {}
  void ShowMemo(TPicture&, const std::vector<std::string>&) override {}
  void OpenWithViewer(TPicture&, const std::string&) override {}
  void ShowError(const std::string&) override {}
  std::string PlugInFolder() const override { return {}; }
  int Shown = 0, Hidden = 0;
};

TEST(TextMeasures, TheHintAreaIsTheDrawnFrame) {
  App();
  TPicture p;
  TPictureWindow window(p);
  THintRecorder hints;
  SetInfoTextServices(&hints);
  auto& info = dynamic_cast<TInfoTextGraph&>(p.Add(CreateElement(p, "INFOTEXT")));
  for (const char* caption : {"Hilfe zur Anlage", "iiiiiiiiiiiiiiii", "WWWWWWWW"}) {
    SCOPED_TRACE(caption);
    info.Caption = caption;
    info.Font = "ARIAL";
    const TRect box = DrawnSelection(info);  // the caption box; the frame is 4 pixels outside
    const int y = (box.Top + box.Bottom) / 2;
    const struct {
      int X;
      bool Inside;
    } moves[] = {{box.Right + 3, true}, {box.Right + 4, false}, {box.Left - 4, true}, {box.Left - 5, false}};
    for (const auto& m : moves) {
      hints.Shown = hints.Hidden = 0;
      info.MouseMoveRun(m.X, y);
      info.MouseMoveRun(-100, -100);  // away again
      EXPECT_EQ(hints.Shown, m.Inside ? 1 : 0) << m.X;
    }
  }
  SetInfoTextServices(nullptr);
}

TEST(TextMeasures, MessageListLinesAreMeasuredInTheListFont) {
  App();
  for (int size : {8, 14, 20}) {
    SCOPED_TRACE(size);
    TPicture p;
    TPictureWindow window(p);
    auto& list = dynamic_cast<TMsgListGraph&>(p.Add(CreateElement(p, "MSGLIST")));
    list.Font = "COURIER NEW";
    list.FontSize = size;
    list.MsgText = "Alarm %1.0f";
    list.WriteOutput(0);
    QImage image(10, 10, QImage::Format_RGB32);
    ui::TQtCanvas canvas(image);
    canvas.Font.Name = list.Font;
    canvas.Font.Size = size;
    // nint(1.05 x the height), halves to the even neighbour
    EXPECT_EQ(list.List().ItemHeight(), std::lrint(canvas.TextHeight(list.MsgText) * 105 / 100.0));
  }
}

TEST(TextMeasures, TheHintWindowStartsWhereItIsPlaced) {
  App();
  InstallDisplayScreens();
  TPicture p;
  TPictureWindow window(p);
  window.move(100, 80);
  window.show();
  TInfoTextServices* screen = InfoTextServices();
  ASSERT_NE(screen, nullptr);
  const TGraph& info = p.Add(CreateElement(p, "INFOTEXT"));
  screen->ShowHint(p, info, 60, 70, "Druck im Kessel");
  QLabel* hint = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "InfoTextHint" && w->isVisible()) hint = qobject_cast<QLabel*>(w);
  ASSERT_NE(hint, nullptr);
  const QFontMetrics metrics(hint->font());
  // The text's rectangle at (60, 70), grown by 4 pixels to the left and to the right.
  EXPECT_EQ(hint->geometry().topLeft(), window.mapToGlobal(QPoint(56, 70)));
  EXPECT_EQ(hint->size(), metrics.size(0, hint->text()) + QSize(8, 0));
  screen->HideHint(p, info);
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "InfoTextHint" && w->isVisible());
}

std::vector<QLabel*> VisibleHints() {
  std::vector<QLabel*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "InfoTextHint" && w->isVisible()) shown.push_back(qobject_cast<QLabel*>(w));
  return shown;
}

void MoveMouse(TPictureWindow& window, QPoint local) {
  QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(window.mapToGlobal(local)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &move);
}

// Two info texts side by side, the right one later in the element list. The mouse goes into the
// right one and then, in one move, into the left one: the left one's hint shows (the right one,
// now outside, hides only its own), 10 and 20 pixels from the pointer, with or without the help
// menu above the picture.
TEST(TextMeasures, EveryInfoTextShowsItsOwnHintAtThePointer) {
  App();
  InstallDisplayScreens();
  for (const bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "help menu" : "no menu");
    TPicture p;
    TPictureWindow window(p);
    window.SetHelpMenuVisible(menu);
    window.ResizeClient(400, 200);
    window.move(100, 80);
    window.show();
    const struct {
      const char* X;
      const char* Text;
    } boxes[] = {{"20", "Hinweis links"}, {"120", "Hinweis rechts"}};
    std::vector<TRect> frames;
    for (const auto& b : boxes) {
      auto& info = dynamic_cast<TInfoTextGraph&>(p.Add(CreateElement(p, "INFOTEXT")));
      info.X = b.X;
      info.Y = "40";
      info.Caption = "Info";
      info.Text = b.Text;
      frames.push_back(DrawnSelection(info));
    }
    const int top = window.ClientTop();
    ASSERT_EQ(top > 0, menu);
    const int y = (frames[0].Top + frames[0].Bottom) / 2;
    MoveMouse(window, QPoint(frames[1].Left + 2, y + top));
    ASSERT_EQ(VisibleHints().size(), 1u);
    EXPECT_EQ(VisibleHints()[0]->text(), "Hinweis rechts");
    const QPoint pointer(frames[0].Left + 2, y + top);
    MoveMouse(window, pointer);
    const std::vector<QLabel*> shown = VisibleHints();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "Hinweis links");
    EXPECT_EQ(shown[0]->geometry().topLeft(), window.mapToGlobal(pointer) + QPoint(10 - 4, 20));
    MoveMouse(window, QPoint(300, 150 + top));  // outside both
    EXPECT_TRUE(VisibleHints().empty());
  }
}

}  // namespace
}  // namespace velix::anx
