/*
 * Tests the tool bar code against its resource library and Qt widgets. Message boxes land in a
 * scripted UI service, so a test can count and read them instead of showing them. The tests cover
 * the disabled copy of a glyph, what loading reports when the library is missing, the buttons made
 * by tool id, dividers and separators, status panel rectangles, and whether tool tip requests
 * reach a control when application hints are off.
 */
#include "foundation/ui/ToolBar.h"
#include "foundation/ui/ToolTipSwitch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/ui/QtUiServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

class ToolBarTest : public ::testing::Test {
 protected:
  // The scripted services stand for the application's UI from here on, so every box raised during
  // a test is kept in ui_.
  void SetUp() override {
    test::TestApp();
    SetAppUiServices(&ui_);
  }
  // Cleared before ui_ is destroyed with the fixture, so nothing can reach a dead object.
  void TearDown() override { SetAppUiServices(nullptr); }
  TScriptedUiServices ui_;
};

// The cut is at a channel sum of 390: at or above it a pixel becomes silver, below it grey. White
// (765) becomes silver, pure blue (255) becomes grey.
TEST_F(ToolBarTest, DisabledCopyTurnsLightPixelsSilverAndDarkOnesGrey) {
  QImage glyph(4, 1, QImage::Format_RGB32);
  glyph.setPixel(0, 0, qRgb(130, 130, 130));  // sum 390: silver
  glyph.setPixel(1, 0, qRgb(129, 130, 130));  // sum 389: grey
  glyph.setPixel(2, 0, qRgb(255, 255, 255));
  glyph.setPixel(3, 0, qRgb(0, 0, 255));
  const QImage d = DisabledGlyph(glyph);
  EXPECT_EQ(d.pixel(0, 0), qRgb(192, 192, 192));
  EXPECT_EQ(d.pixel(1, 0), qRgb(128, 128, 128));
  EXPECT_EQ(d.pixel(2, 0), qRgb(192, 192, 192));
  EXPECT_EQ(d.pixel(3, 0), qRgb(128, 128, 128));
}

TEST_F(ToolBarTest, MissingLibraryReportsEveryGlyph) {
  QTemporaryDir empty;
  TToolResources r;
  r.Load(empty.path());
  // One box for each id from 1001 to 1141. The vectors still hold 141 slots, id minus 1001, with
  // null images and empty hints.
  ASSERT_EQ(ui_.Boxes().size(), 141u);
  EXPECT_EQ(ui_.Boxes().front().Text, "Fehler bei Laden von Bitmap-Ressource, Index = 1001");
  EXPECT_EQ(ui_.Boxes().back().Text, "Fehler bei Laden von Bitmap-Ressource, Index = 1141");
  EXPECT_EQ(r.ToolImages.size(), 141u);
  EXPECT_TRUE(r.ToolImages[0].isNull());
  EXPECT_EQ(r.ToolHints.size(), 141);
  EXPECT_TRUE(r.ToolHints[140].isEmpty());
}

class RecordingBar : public TKXHToolBar {
 public:
  using TKXHToolBar::TKXHToolBar;
  std::vector<int> clicked;

 protected:
  // Records the tag of each clicked button, so the test can check the order of clicks.
  void ButtonClick(QToolButton* sender) override { clicked.push_back(Tag(sender)); }
};

TEST_F(ToolBarTest, ButtonsByToolIdFromTheLibrary) {
  ToolResources().Load(VELIX_BINARY_DIR);
  ASSERT_TRUE(ui_.Boxes().empty()) << ui_.Boxes().front().Text;  // every glyph is there
  TResourceLibrary lib;
  ASSERT_TRUE(lib.Load("KXTOOL6.DLL", VELIX_BINARY_DIR));
  const TToolResources& r = ToolResources();
  // Slot 140 holds id 1141, the same bitmap and string the library gives for that id.
  EXPECT_EQ(r.ToolImages[140], lib.Bitmap(1141));
  EXPECT_EQ(r.ToolImages[140].size(), QSize(18, 18));
  EXPECT_EQ(r.ToolHints[140], lib.String(1141));

  QWidget form;
  RecordingBar bar(&form);
  QToolButton* last = bar.AddButton(1141);
  EXPECT_EQ(last->toolTip(), lib.String(1141));
  EXPECT_FALSE(last->icon().isNull());
  bar.AddSeparator();
  QToolButton* a = bar.AddButton(1005);
  QToolButton* b = bar.AddDropDownButton(1005);
  EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
  // Two buttons share tag 1005, and the search returns the one added last.
  EXPECT_EQ(bar.FindByTag(1005), b);  // the later one
  EXPECT_EQ(bar.FindByTag(4711), nullptr);
  // Tag 0 belongs to the separator added above.
  ASSERT_NE(bar.FindByTag(0), nullptr);
  bar.EnableByTag(1005, false);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  bar.SetDownByTag(1141, true);
  EXPECT_TRUE(last->isChecked());
  last->click();  // a checkable button toggles; the bar still hears the click
  a->setEnabled(true);
  a->click();
  EXPECT_EQ(bar.clicked, (std::vector<int>{1141, 1005}));
}

// A divider shows a vertical line in the dark colour of the palette; a separator is blank.
TEST_F(ToolBarTest, DividerShowsALineSeparatorDoesNot) {
  // Takes a member function pointer, so the same count of dark columns measures both kinds of
  // blank button.
  const auto darkColumns = [](void (TKXHToolBar::*add)()) {
    QWidget form;
    RecordingBar bar(&form);
    (bar.*add)();
    QToolButton* b = bar.FindByTag(0);
    EXPECT_EQ(b->width(), 4);
    // Only the width was checked, so the height is set before the grab to give a line room to
    // show.
    b->resize(4, 24);
    const QImage img = b->grab().toImage();
    const QRgb dark = b->palette().color(QPalette::Dark).rgb();
    int columns = 0;
    for (int x = 0; x < img.width(); ++x) {
      bool found = false;
      for (int y = 0; y < img.height(); ++y) found = found || img.pixel(x, y) == dark;
      columns += found;
    }
    return columns;
  };
  EXPECT_EQ(darkColumns(&TKXHToolBar::AddDivider), 1);
  EXPECT_EQ(darkColumns(&TKXHToolBar::AddSeparator), 0);
}

TEST_F(ToolBarTest, StatusPanelRectangles) {
  TKXStatusBar bar;
  bar.resize(400, 20);
  bar.SetPanels({100, 80, 50});
  // Each panel is inset 3 pixels: width 100 spans 3 to 98, the next starts at 100 + 3 = 103, and
  // rows run 3 to 17 on a bar 20 high.
  EXPECT_EQ(bar.PanelRect(0), QRect(QPoint(3, 3), QPoint(98, 17)));
  EXPECT_EQ(bar.PanelRect(1), QRect(QPoint(103, 3), QPoint(178, 17)));
  // The last panel reaches to 4 pixels before the bar's right edge.
  EXPECT_EQ(bar.PanelRect(2), QRect(QPoint(183, 3), QPoint(395, 17)));
  bar.SetPanelText(2, "Simulation läuft");
  EXPECT_EQ(bar.PanelText(2), QString::fromUtf8("Simulation läuft"));
  // An index with no panel is ignored, and reading it gives an empty string.
  bar.SetPanelText(7, "x");  // no such panel: nothing happens
  EXPECT_EQ(bar.PanelText(7), QString());
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// A control that counts the hint requests that reach it.
class THintProbe : public QWidget {
 public:
  int Requests = 0;

 protected:
  // Counts only tool tip events and passes every event on.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) ++Requests;
    return QWidget::event(e);
  }
};

TEST(ApplicationHints, SwitchedOffNoControlGetsItsHintRequest) {
  test::TestApp();
  THintProbe probe;
  probe.setToolTip(QStringLiteral("Simulation starten"));
  auto ask = [&] {
    QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&probe, &e);
  };
  // Switches off, on, off, on, so both directions are checked twice. The event is sent straight to
  // the probe, so a missing count means the switch stopped it before the widget saw it.
  for (bool show : {false, true, false, true}) {
    SetApplicationHints(show);
    EXPECT_EQ(ApplicationHintsShown(), show);
    const int before = probe.Requests;
    ask();
    EXPECT_EQ(probe.Requests - before, show ? 1 : 0) << show;
  }
}

}  // namespace
}  // namespace velix::ui
