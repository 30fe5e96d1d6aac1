// The progress bar on the screen: a progress-bar widget at the element's place showing the
// clamped position after a run's repaints, hidden by its input, and a press on it in design
// mode selects the element as a press on the picture would.
#include "animation/Picture.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/elements/instruments/ProgressBarGraph.h"
#include "animation/ui/ChildWidgets.h"
#include "animation/ui/PictureWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>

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

QProgressBar* BarOf(TChildControl& c) {
  auto* view = dynamic_cast<TQtChildView*>(c.View());
  return view == nullptr ? nullptr : dynamic_cast<QProgressBar*>(view->Widget());
}

TEST(InstrumentViews, ProgressBarFollowsTheElement) {
  App();
  InstallDisplayScreens();
  TPicture p;
  TPictureWindow w(p);
  w.resize(400, 300);
  w.show();
  auto& bar = static_cast<TProgressBarGraph&>(p.Add(std::make_unique<TProgressBarGraph>(p, p.Values)));
  bar.CIn = "2";
  bar.CInMin = "0";
  bar.CInMax = "1";
  QProgressBar* widget = BarOf(*bar.Bar);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->minimum(), 0);
  EXPECT_EQ(widget->maximum(), 100);
  const struct {
    long double i1, i2;
    int value;
    bool visible;
  } steps[] = {{0.25L, 0, 25, true}, {0.125L, 0, 12, true}, {3, 0, 100, true}, {-1, 0, 0, true},
               {0.5L, 2, 50, false}};
  for (const auto& s : steps) {
    p.Values[1] = s.i1;
    p.Values[2] = s.i2;
    p.Repaint();  // a repaint places the control and sets its position
    EXPECT_EQ(widget->value(), s.value) << static_cast<double>(s.i1);
    EXPECT_EQ(widget->isVisible(), s.visible);
  }
  EXPECT_EQ(widget->geometry(), QRect(50, 64, 150, 16));
  p.Values[2] = 0;
  p.Repaint();
  p.DesignMode = true;
  const QPoint at = widget->mapFrom(&w, QPoint(60, 70));
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  EXPECT_TRUE(bar.Selected);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  EXPECT_FALSE(p.ElementHoldsMouse);
}

}  // namespace
}  // namespace velix::anx
