// The operator elements' widgets on an offscreen picture window: keys typed into the edit box,
// clicks on the spin buttons, the check box, a list row, a radio button in the second column,
// the slider and the arrows reach the picture variables as the elements write them; the sliders'
// keys and wheel move their handles the way they point (also as xdotool gives them under a window
// manager); the up-down hint returns after a run; held keys (repeated presses, releases of the
// repeat dropped) drive the key element without flicker.
#include "animation/Picture.h"
#include "animation/elements/operator/ChoiceGraphs.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/KeyGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/ListGraphs.h"
#include "animation/elements/operator/SliderGraphs.h"
#include "animation/elements/operator/ui/OperatorScreens.h"
#include "animation/ui/PictureWindow.h"
#include "foundation/ui/NumberEdits.h"
#include "tests/support/ui/WindowManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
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

template <class W>
W* WidgetOf(TChildControl& c) {
  auto* view = dynamic_cast<TQtChildView*>(c.View());
  return view == nullptr ? nullptr : dynamic_cast<W*>(view->Widget());
}

void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = w->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

void Key(QWidget* w, QEvent::Type type, int key, bool repeat = false) {
  QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(w, &e);
}

template <class T>
T& AddElement(TPicture& p) {
  return static_cast<T&>(p.Add(std::make_unique<T>(p, p.Values)));
}

class OperatorWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    InstallOperatorScreens();
  }
};

TEST_F(OperatorWidgets, OperatorActionsReachTheVariables) {
  TPicture p;
  auto& edit = AddElement<TEditGraph>(p);
  auto& spin = AddElement<TSpinEditGraph>(p);
  auto& check = AddElement<TCheckboxGraph>(p);
  auto& combo = AddElement<TComboboxGraph>(p);
  auto& list = AddElement<TListboxGraph>(p);
  auto& radio = AddElement<TRadioGroupGraph>(p);
  auto& track = AddElement<TTrackbarGraph>(p);
  auto& updown = AddElement<TUpDownGraph>(p);
  const char* outputs[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  TWindowedControlGraph* all[] = {&edit, &spin, &check, &combo, &list, &radio, &track, &updown};
  for (int k = 0; k < 8; ++k) {
    all[k]->Output = outputs[k];
    all[k]->X = std::to_string(10 + (k % 4) * 130);
    all[k]->Y = std::to_string(k < 4 ? 80 : 220);
    all[k]->W = "120";
    all[k]->H = k >= 4 ? "120" : "30";
  }
  spin.Value = "0.25";
  spin.Spin().SetText("0.25");
  combo.Items = "Aus#Ein";
  combo.Values = "0#1";
  radio.Items = "A#B#C#D";
  radio.Values = "1#2#3#4";
  radio.Columns = 2;
  updown.Increment = "0.25";
  updown.Min = "-1";
  updown.Max = "2";
  TPictureWindow w(p);
  w.resize(560, 260);
  w.show();
  p.UpdateOutputs();

  auto* line = WidgetOf<QLineEdit>(*edit.Box);
  ASSERT_NE(line, nullptr);
  line->setFocus();
  line->selectAll();
  Type(line, "1,5");
  EXPECT_EQ(p.Values[57], 1.5L);
  Type(line, "x");
  EXPECT_EQ(p.Values[57], 0);  // "1,5x" is no number
  EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
  const int caret = line->cursorPosition();
  p.UpdateOutputs();  // a step writes again, the caret stays
  EXPECT_EQ(line->cursorPosition(), caret);

  auto* spinBox = WidgetOf<ui::TRealSpinEdit>(*spin.Box);
  ASSERT_NE(spinBox, nullptr);
  spinBox->stepBy(1);
  EXPECT_NEAR(static_cast<double>(p.Values[58]), 0.3, 1e-15);

  auto* box = WidgetOf<QCheckBox>(*check.Box);
  ASSERT_NE(box, nullptr);
  Click(box);
  EXPECT_EQ(p.Values[59], 5);

  auto* comboBox = WidgetOf<QComboBox>(*combo.Box);
  ASSERT_NE(comboBox, nullptr);
  ASSERT_EQ(comboBox->count(), 2);
  EXPECT_FALSE(comboBox->isEditable());
  comboBox->activated(1);  // the operator's choice of "Ein"
  EXPECT_EQ(p.Values[60], 1);

  auto* listBox = WidgetOf<QListWidget>(*list.Box);
  ASSERT_NE(listBox, nullptr);
  Click(listBox->viewport(), listBox->visualItemRect(listBox->item(2)).center());
  EXPECT_EQ(p.Values[61], 10);

  auto* group = WidgetOf<QGroupBox>(*radio.Box);
  ASSERT_NE(group, nullptr);
  const auto buttons = group->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 4);
  // two columns of two: the third button heads the second column
  EXPECT_EQ(buttons[2]->geometry().top(), buttons[0]->geometry().top());
  EXPECT_GT(buttons[2]->geometry().left(), buttons[1]->geometry().left());
  buttons[2]->click();
  EXPECT_EQ(p.Values[62], 3);

  auto* slider = WidgetOf<QSlider>(*track.Box);
  ASSERT_NE(slider, nullptr);
  slider->setValue(25);  // as the operator's drag sets it
  EXPECT_EQ(p.Values[63], 0.25L);

  auto arrows = WidgetOf<QWidget>(*updown.Box)->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  for (QToolButton* a : arrows) {
    EXPECT_TRUE(a->isVisible());
    EXPECT_GT(a->height(), 10) << a->geometry().height();  // the arrows share the control's height
  }
  QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
  QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
  for (int k = 0; k < 12; ++k) down->click();
  EXPECT_EQ(p.Values[64], -1);  // -4 x 0.25
  for (int k = 0; k < 12; ++k) up->click();
  EXPECT_EQ(p.Values[64], 2);  // 8 x 0.25
  EXPECT_EQ(WidgetOf<QWidget>(*updown.Box)->toolTip(), "2");

  // disabled during a run with SimEnabled 0, enabled after it
  for (TWindowedControlGraph* e : all) e->SimEnabled = 0;
  long double in[1] = {}, out[8] = {};
  p.StartRun(0.1L, in, out);
  for (TWindowedControlGraph* e : all) EXPECT_FALSE(WidgetOf<QWidget>(*e->Box)->isEnabled()) << e->Keyword;
  p.EndRun();
  for (TWindowedControlGraph* e : all) EXPECT_TRUE(WidgetOf<QWidget>(*e->Box)->isEnabled()) << e->Keyword;
}

// The operator's keys and wheel on the sliders: every gesture moves the handle the way it points,
// so on the upright slider (position 0 at the top, Max there) Up, Page Up and the wheel turned
// forward raise the output; on the lying one Right, Page Up and the wheel forward raise it.
TEST_F(OperatorWidgets, SliderKeysAndWheelMoveTheHandleTheWayTheyPoint) {
  TPicture p;
  auto& lying = AddElement<TTrackbarGraph>(p);
  auto& upright = AddElement<TVTrackbarGraph>(p);
  lying.Output = "1";
  upright.Output = "2";
  upright.X = "200";
  lying.Position = 50;
  upright.Position = 50;
  TPictureWindow w(p);
  w.resize(400, 260);
  w.show();
  p.UpdateOutputs();
  auto wheel = [](QWidget* s, int steps) {
    const QPointF at(s->width() / 2.0, s->height() / 2.0);
    QWheelEvent e(at, s->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(s, &e);
  };
  const struct {
    TTrackbarGraph* Element;
    int Raise, Lower;  // the keys that point towards Max and towards Min
    int Variable;
  } sliders[] = {{&lying, Qt::Key_Right, Qt::Key_Left, 57}, {&upright, Qt::Key_Up, Qt::Key_Down, 58}};
  for (const auto& c : sliders) {
    SCOPED_TRACE(c.Element->Keyword);
    auto* slider = WidgetOf<QSlider>(*c.Element->Box);
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    EXPECT_EQ(p.Values[c.Variable], 0.5L);
    const struct {
      const char* Gesture;
      std::function<void()> Give;
      bool Raises;
    } gestures[] = {{"towards Max", [&] { Key(slider, QEvent::KeyPress, c.Raise); }, true},
                    {"towards Min", [&] { Key(slider, QEvent::KeyPress, c.Lower); }, false},
                    {"Page Up", [&] { Key(slider, QEvent::KeyPress, Qt::Key_PageUp); }, true},
                    {"Page Down", [&] { Key(slider, QEvent::KeyPress, Qt::Key_PageDown); }, false},
                    {"wheel forward", [&] { wheel(slider, 1); }, true},
                    {"wheel back", [&] { wheel(slider, -1); }, false}};
    for (const auto& g : gestures) {
      const long double before = p.Values[c.Variable];
      g.Give();
      if (g.Raises) EXPECT_GT(p.Values[c.Variable], before) << g.Gesture;
      else EXPECT_LT(p.Values[c.Variable], before) << g.Gesture;
    }
  }
}

// The same gestures as a user gives them: xdotool's keys and wheel on the upright slider of a
// picture window under a window manager (run on a private virtual display by the test below).
TEST_F(OperatorWidgets, UprightSliderUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  TPicture p;
  auto& upright = AddElement<TVTrackbarGraph>(p);
  upright.Position = 50;
  TPictureWindow w(p);
  w.resize(300, 260);
  w.show();
  p.UpdateOutputs();
  ASSERT_TRUE(velix::test::ClickInto(&w));
  auto* slider = WidgetOf<QSlider>(*upright.Box);
  ASSERT_NE(slider, nullptr);
  slider->setFocus();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return slider->hasFocus(); }));
  const QPoint middle = slider->mapToGlobal(slider->rect().center());
  const struct {
    QStringList Args;
    bool Raises;
  } gestures[] = {{{"key", "Up"}, true},
                  {{"key", "Down"}, false},
                  {{"key", "Prior"}, true},
                  {{"mousemove", QString::number(middle.x()), QString::number(middle.y()), "click", "4"}, true},
                  {{"click", "5"}, false}};
  // The keys go where the X server's input focus is: the window manager gives it on the click,
  // later than Qt sees the window active on a loaded machine, so the test waits for it.
  ASSERT_TRUE(velix::test::XDoTool({"windowfocus", "--sync", QString::number(w.winId())}));
  for (const auto& g : gestures) {
    const long double before = p.Values[57];
    ASSERT_TRUE(velix::test::XDoTool(g.Args));
    EXPECT_TRUE(velix::test::WaitUntil([&] { return g.Raises ? p.Values[57] > before : p.Values[57] < before; }, 5000))
        << g.Args.join(' ').toStdString() << ": " << static_cast<double>(before) << " -> "
        << static_cast<double>(p.Values[57]);
  }
  velix::test::StopWindowManager(manager);
}

TEST(OperatorWidgetsOnX11, UprightSliderUnderAWindowManager) {
  App();
  velix::test::RunUnderVirtualDisplay("OperatorWidgets.UprightSliderUnderAWindowManager");
}

// The up-down element's hint (its output) is held back while a run goes and shows again when
// the run has ended, before the operator clicks an arrow.
TEST_F(OperatorWidgets, UpDownHintShowsAgainWhenTheRunHasEnded) {
  TPicture p;
  auto& updown = AddElement<TUpDownGraph>(p);
  updown.Position = 3;
  TPictureWindow w(p);
  w.show();
  p.UpdateOutputs();
  QWidget* arrows = WidgetOf<QWidget>(*updown.Box);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->toolTip(), "0.3");
  long double in[1] = {}, out[8] = {};
  p.StartRun(0.1L, in, out);
  p.StepRun(0.1L, in, out);
  EXPECT_EQ(arrows->toolTip(), "");
  p.EndRun();
  EXPECT_EQ(arrows->toolTip(), "0.3");
}

// Texts typed into the edit and spin-edit boxes of a shown picture window: the edit box keeps the
// text as typed (umlauts, case) and the variable takes the number it gives (0 for no number; an
// exponent's letter in either case); the spin box's key filter takes no letter.
TEST_F(OperatorWidgets, TypedTextsStayAsTypedAndGiveTheirNumbers) {
  TPicture p;
  auto& edit = AddElement<TEditGraph>(p);
  auto& spin = AddElement<TSpinEditGraph>(p);
  spin.Y = "100";
  TPictureWindow w(p);
  w.resize(300, 200);
  w.show();
  p.UpdateOutputs();
  auto* line = WidgetOf<QLineEdit>(*edit.Box);
  auto* spinBox = WidgetOf<ui::TRealSpinEdit>(*spin.Box);
  auto* spinLine = spinBox->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(spinLine, nullptr);
  const struct {
    const char* Typed;
    long double Value;  // no number: 0
  } rows[] = {{"1e2", 100}, {"1E2", 100}, {"2,5", 2.5L}, {"Ä", 0}, {"ä1", 0}, {"-0,25", -0.25L}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Typed);
    line->setFocus();
    line->selectAll();
    Type(line, QString::fromUtf8(r.Typed));
    EXPECT_EQ(line->text().toStdString(), r.Typed) << "the edit box keeps the text as typed";
    EXPECT_EQ(p.Values[57], r.Value);
  }
  spinBox->setFocus();  // the box, not its line, takes the keys
  spinLine->selectAll();
  Type(spinBox, QStringLiteral("3.5Ä"));
  EXPECT_EQ(spinLine->text(), QStringLiteral("3.5")) << "the number box takes no letter";
}

// The box's own up and down buttons format a real: a Format that cannot take one reports the
// format error through the element and leaves the box's text and the variable as they were.
TEST_F(OperatorWidgets, SpinButtonsWithAFormatThatTakesNoRealReportAndChangeNothing) {
  class TErrors : public TOperatorServices {
   public:
    void Beep() override {}
    std::string PlugInFolder() const override { return {}; }
    bool IsKeyDown(int32_t) override { return false; }
    void ShowAnalysis(TPicture&, TGraph&, bool, bool) override {}
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::vector<std::string> Errors;
  };
  TOperatorServices* const saved = OperatorServices();
  TErrors errors;
  SetOperatorServices(&errors);
  const struct {
    const char* Format;
    bool Steps;
    const char* Shown;  // the box's text after the step (blanks dropped)
  } cases[] = {{"%5d", false, ""}, {"%d", false, ""}, {"%7.3f", true, "0.100"}, {"%-8.3f", true, "0.100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    errors.Errors.clear();
    TPicture p;
    auto& spin = AddElement<TSpinEditGraph>(p);
    spin.Format = c.Format;
    TPictureWindow w(p);
    w.show();
    p.UpdateOutputs();
    auto* box = WidgetOf<ui::TRealSpinEdit>(*spin.Box);
    ASSERT_NE(box, nullptr);
    const QString text = box->findChild<QLineEdit*>()->text();
    p.Values[57] = 42;
    box->stepBy(1);
    if (c.Steps) {
      EXPECT_TRUE(errors.Errors.empty());
      EXPECT_NEAR(static_cast<double>(p.Values[57]), 0.1, 1e-15);
      EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), c.Shown);
      continue;
    }
    EXPECT_EQ(errors.Errors.size(), 1U);
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), text);
    EXPECT_EQ(p.Values[57], 42);
  }
  SetOperatorServices(saved);
}

TEST_F(OperatorWidgets, EditWithUpdateModeOneTakesOnEnterOrLeaving) {
  TPicture p;
  auto& edit = AddElement<TEditGraph>(p);
  auto& other = AddElement<TEditGraph>(p);
  other.X = "120";
  other.Output = "2";
  edit.UpdateMode = 1;
  TPictureWindow w(p);
  w.show();
  p.UpdateOutputs();
  p.Running = true;
  auto* line = WidgetOf<QLineEdit>(*edit.Box);
  line->selectAll();
  Type(line, "4");
  p.UpdateOutputs();
  EXPECT_EQ(p.Values[57], 0);
  int pressed = 0;
  QObject::connect(line, &QLineEdit::returnPressed, [&pressed] { ++pressed; });
  Key(line, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(p.Values[57], 4);
  Type(line, "2");
  p.UpdateOutputs();
  EXPECT_EQ(p.Values[57], 4);
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(line, &leave);
  EXPECT_EQ(p.Values[57], 42);
}

TEST_F(OperatorWidgets, HeldKeysRepeatPressesAndKeysInABoxReachTheElements) {
  TPicture p;
  auto& key = AddElement<TKeyGraph>(p);
  key.KeyCode = 'A';
  key.OnValue = "3";
  auto& toggle = AddElement<TKeyGraph>(p);
  toggle.KeyCode = 'B';
  toggle.Output = "2";
  toggle.ToggleMode = 1;
  toggle.OnValue = "1";
  auto& edit = AddElement<TEditGraph>(p);
  edit.Output = "3";
  TPictureWindow w(p);
  w.show();
  p.UpdateOutputs();
  // a held key: presses and releases of the auto-repeat, then the real release
  Key(&w, QEvent::KeyPress, Qt::Key_A);
  for (int k = 0; k < 3; ++k) {
    Key(&w, QEvent::KeyRelease, Qt::Key_A, true);
    EXPECT_EQ(p.Values[57], 3) << k;
    Key(&w, QEvent::KeyPress, Qt::Key_A, true);
  }
  Key(&w, QEvent::KeyRelease, Qt::Key_A);
  EXPECT_EQ(p.Values[57], 0);
  // toggle mode: a held press switches once
  for (int round = 0; round < 2; ++round) {
    Key(&w, QEvent::KeyPress, Qt::Key_B);
    for (int k = 0; k < 3; ++k) {
      Key(&w, QEvent::KeyRelease, Qt::Key_B, true);
      Key(&w, QEvent::KeyPress, Qt::Key_B, true);
    }
    Key(&w, QEvent::KeyRelease, Qt::Key_B);
    EXPECT_EQ(p.Values[58], round == 0 ? 1 : 0) << round;
  }
  // a key typed into the edit box reaches the key element first
  auto* line = WidgetOf<QLineEdit>(*edit.Box);
  w.activateWindow();
  QApplication::processEvents();
  line->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), line);
  Key(line, QEvent::KeyPress, Qt::Key_A);
  EXPECT_EQ(p.Values[57], 3);
  Key(line, QEvent::KeyRelease, Qt::Key_A);
  EXPECT_EQ(p.Values[57], 0);
}

// In design mode a right press on a control whose element hands its presses to the window
// opens the window's design menu; the combo box hands on none, so a press on it opens nothing.
TEST_F(OperatorWidgets, RightPressInDesignModeOpensTheDesignMenuOnlyThroughForwardingControls) {
  TPicture p;
  auto& edit = AddElement<TEditGraph>(p);
  auto& combo = AddElement<TComboboxGraph>(p);
  combo.Y = "150";
  TPictureWindow w(p);
  w.resize(200, 200);
  w.show();
  p.DesignMode = true;
  p.UpdateOutputs();
  const auto menuShown = [&w] {
    bool shown = false;
    for (QMenu* m : w.findChildren<QMenu*>())
      if (m->isVisible()) {
        shown = true;
        m->hide();
      }
    return shown;
  };
  const auto rightPress = [](QWidget* target) {
    const QPoint at = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  };
  auto* line = WidgetOf<QLineEdit>(*edit.Box);
  auto* box = WidgetOf<QComboBox>(*combo.Box);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(menuShown());
  rightPress(line);
  EXPECT_TRUE(menuShown());
  rightPress(box);
  EXPECT_FALSE(menuShown());
  p.DesignMode = false;
  rightPress(line);
  EXPECT_FALSE(menuShown());
}

// In design mode the keys show their icons (drawn transparently by their bottom-left pixel) and
// the analysis button its face; at run time the keys draw nothing. With VELIX_SCREENSHOT_DIR set
// the design view is saved as anx_operator_design.png.
TEST_F(OperatorWidgets, KeyIconsInDesignModeOnly) {
  TPicture p;
  p.Settings.BackColor = 0xFFFFFF;
  auto& key = AddElement<TKeyGraph>(p);
  key.X = "20";
  key.Y = "60";
  auto& state = AddElement<TKeyStateGraph>(p);
  state.X = "60";
  state.Y = "60";
  auto& edit = AddElement<TEditGraph>(p);
  edit.Y = "110";
  TPictureWindow w(p);
  w.resize(200, 140);
  w.show();
  const auto iconPixels = [&] {
    w.Repaint();
    int n = 0;
    for (int y = 36; y < 60; ++y)
      for (int x = 20; x < 84; ++x) n += (w.Buffer().pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
    return n;
  };
  EXPECT_EQ(iconPixels(), 0);
  p.DesignMode = true;
  EXPECT_GT(iconPixels(), 2 * 18 * 20);  // two key caps of 20 x 18
  EXPECT_EQ(QColor(w.Buffer().pixel(20, 59)), QColor(255, 255, 255));  // transparent corner
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    w.grab().save(QString::fromLocal8Bit(shots) + "/anx_operator_design.png");
}

}  // namespace
}  // namespace velix::anx
