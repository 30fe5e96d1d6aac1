// Child controls as widgets of the picture window: a kind's widget is made by its registered
// factory, follows place, visibility, enabling, colours and font, and hands its mouse events
// back in the window's client pixels; a kind without widget stays without view.
#include "animation/ChildControl.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/ui/ChildWidgets.h"
#include "animation/ui/PictureWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <vector>

namespace velix::anx {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// The kind string matches the factory registered in the test. SetText stores the text before
// calling Changed, so views that react read the new value.
class TLabelContent : public TChildContent {
 public:
  std::string_view Kind() const override { return "TestLabel"; }
  void SetText(std::string t) {
    Text = std::move(t);
    Changed();
  }
  std::string Text;
};

class TLabelView : public TQtChildView {
 public:
  // The label is parented to the widget the factory is given. ContentChanged copies the content's
  // Text into it on each change.
  TLabelView(TChildControl& c, QWidget* parent) : TQtChildView(c, new QLabel(parent)) { Listen(); }
  void ContentChanged(int) override {
    static_cast<QLabel*>(Widget())->setText(
        QString::fromStdString(Control().ContentAs<TLabelContent>().Text));
  }
};

// No factory is registered for this kind, so a control holding it gets no view.
class TUnknownContent : public TChildContent {
 public:
  std::string_view Kind() const override { return "NoSuchWidget"; }
};

TEST(ChildWidgets, WidgetFollowsControlAndHandsMouseBack) {
  App();
  // Registered before any control is built, because the tests check a control's view right after
  // its construction.
  RegisterChildWidgetKind("TestLabel", [](TChildControl& c, QWidget* parent) {
    return std::make_unique<TLabelView>(c, parent);
  });
  TPicture p;
  TPictureWindow w(p);
  w.resize(300, 200);
  w.show();
  TChildControl c(p.ChildControls, std::make_unique<TLabelContent>());
  TChildControl unknown(p.ChildControls, std::make_unique<TUnknownContent>());
  EXPECT_EQ(unknown.View(), nullptr);
  auto* view = dynamic_cast<TQtChildView*>(c.View());
  ASSERT_NE(view, nullptr);
  auto* label = qobject_cast<QLabel*>(view->Widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parentWidget(), &w);

  // The bounds read as left, top, right, bottom. {20, 30, 120, 80} becomes QRect(20, 30, 100, 50):
  // a width of 120 - 20 and a height of 80 - 30.
  c.SetBounds({20, 30, 120, 80});
  TFont font;
  font.Name = "Courier New";
  font.Size = 12;
  font.Color = clRed;
  c.SetFont(font);
  c.SetColor(clYellow);
  c.SetEnabled(false);
  c.ContentAs<TLabelContent>().SetText("Hallo");
  EXPECT_EQ(label->geometry(), QRect(20, 30, 100, 50));
  EXPECT_EQ(label->font().pointSize(), 12);
  // The control colour lands in the Window role and the font colour in WindowText.
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_FALSE(label->isEnabled());
  EXPECT_EQ(label->text(), QStringLiteral("Hallo"));
  EXPECT_TRUE(label->isVisible());
  c.SetVisible(false);
  EXPECT_FALSE(label->isVisible());
  c.SetVisible(true);

  std::vector<TChildMouse> got;
  c.OnMouse = [&](const TChildMouse& e) { got.push_back(e); };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 7), label->mapToGlobal(QPointF(5, 7)),
                    Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(label, &press);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, TChildMouseKind::Down);
  // The label-local point (5, 7) comes back as (25, 37), shifted by the label's left 20 and top 30
  // into window client pixels.
  EXPECT_EQ(got[0].X, 25);
  EXPECT_EQ(got[0].Y, 37);
  EXPECT_EQ(got[0].Button, TChildMouseButton::Left);
  EXPECT_TRUE(got[0].Shift);

  // Keys of the focused control reach the picture's elements first (the window previews them).
  class TKeyProbe : public TGraph {
   public:
    using TGraph::TGraph;
    void KeyDown(int32_t key) override { Keys.push_back(key); }
    void KeyUp(int32_t key) override { Keys.push_back(-key); }
    std::vector<int32_t> Keys;
  };
  auto& probe = static_cast<TKeyProbe&>(p.Add(std::make_unique<TKeyProbe>(p, p.Values)));
  c.SetEnabled(true);
  label->setFocusPolicy(Qt::StrongFocus);
  // Activation and focus settle only after processing events. The assert makes sure the keys
  // really start at the focused label.
  w.activateWindow();
  label->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), label);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(label, &down);
  QApplication::sendEvent(label, &up);
  // 65 is Qt::Key_A, and the probe records a release as its negative. Each key appears exactly
  // once, even though the label passes unhandled keys on to the window.
  EXPECT_EQ(probe.Keys, (std::vector<int32_t>{65, -65}));  // once each, though the label passes them on

  // The window going first takes its widgets with it; the control lives on without view.
  {
    TPicture q;
    auto window = std::make_unique<TPictureWindow>(q);
    TChildControl d(q.ChildControls, std::make_unique<TLabelContent>());
    ASSERT_NE(d.View(), nullptr);
    // Destroying the window first takes the label with it. The control's view becomes null, and a
    // later content change must not reach the deleted widget.
    window.reset();
    EXPECT_EQ(d.View(), nullptr);
    d.ContentAs<TLabelContent>().SetText("niemand hört zu");
  }
}

}  // namespace
}  // namespace velix::anx
