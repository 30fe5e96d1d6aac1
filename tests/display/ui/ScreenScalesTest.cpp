// The oscilloscope's and the recorder's screens keep the scales their settings give, read off the
// windows' own pictures: a value v stands v / sensitivity + offset divisions above the centre
// line to the pixel, the time axis spans exactly its divisions, and every sweep of the
// oscilloscope starts at the left edge, the one an up-down click restarts during a run included.
// The up-downs are clicked by mouse events, before, during and after a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);  // the oscilloscope's pen without colours
constexpr QRgb kMaroon = qRgb(128, 0, 0);    // the recorder's channel 1

bool Is(const QImage& img, int x, int y, QRgb colour) { return (img.pixel(x, y) | 0xFF000000u) == colour; }

std::vector<int> RowsIn(const QImage& img, int x, QRgb colour) {
  std::vector<int> rows;
  for (int y = 0; y < img.height(); ++y)
    if (Is(img, x, y, colour)) rows.push_back(y);
  return rows;
}

// The first column with a pixel of the colour between rows top and bottom (whole height: -1).
int LeftmostColumn(const QImage& img, QRgb colour, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = img.height() - 1;
  for (int x = 0; x < img.width(); ++x)
    for (int y = top; y <= bottom; ++y)
      if (Is(img, x, y, colour)) return x;
  return -1;
}

// The up and down arrows of the window's value column, row by row (the time base first, then
// sensitivity and offset of each channel).
QPushButton* Arrow(ui::TPlotWindow& w, int row, bool up) {
  auto* column = w.findChild<QWidget*>("UpDownColumn");
  if (column == nullptr) return nullptr;
  const QList<QPushButton*> arrows = column->findChildren<QPushButton*>();
  const int i = 2 * row + (up ? 0 : 1);
  return i < arrows.size() ? arrows[i] : nullptr;
}

// A click as the mouse gives it: press and release on the arrow.
void ClickArrow(ui::TPlotWindow& w, int row, bool up) {
  QPushButton* b = Arrow(w, row, up);
  ASSERT_NE(b, nullptr) << "row " << row;
  const QPointF at = QRectF(b->rect()).center(), global = b->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(b, &press);
  QApplication::sendEvent(b, &release);
}

// An oscilloscope fed on channel 1 by a value the test sets, its screen 240 pixels high: six
// divisions of 40 pixels up, the centre line on row 120.
struct TScopeScreen {
  TDisplayForm F;
  long double Input = 0;
  TSignal* Source;
  TScope* Scope;
  ui::TPlotWindow* Win;
  ui::TPlotImageBox* Box;
  int Step = 0;
  explicit TScopeScreen(long double h) {
    ui::InstallDisplayViews(F.Env);
    Source = Add(F.Form, new TSignal(&F.Form, [this](long double) { return Input; }));
    Scope = Add(F.Form, new TScope(&F.Form));
    Wire(F.Form, Source, 1, Scope, 1);
    F.Form.StepSize = h;
    Scope->Colored = 0;
    Scope->Grid = 0;
    Win = dynamic_cast<ui::TPlotWindow*>(Scope->View());
    Box = Win->Boxes.at(0);
    Win->resize(420, 320);
    Box->setFixedSize(266, 240);
    Scope->Window.Minimized = false;
  }
  void Start() {
    F.Form.Running = true;
    Source->Outputs[1] = Input;
    Scope->InitSimulation();
    Step = 0;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      ++Step;
      Source->Outputs[1] = Input;
      Scope->Simulate(Step * F.Form.StepSize, F.Form.StepSize);
    }
  }
  QImage Shown() const { return Box->grab().toImage(); }
};

TEST(ScreenScales, OscilloscopeValueStandsAtItsDivision) {
  velix::test::TestApp();
  struct Case {
    long double Ampl, Offset, Value;
    int Row;  // 120 - 40 x (v / Ampl + Offset)
  } cases[] = {
      {0.5L, 0, 0.5L, 80},     // the default sensitivity: one division up
      {1, 0.5L, 0, 100},       // half a division of offset
      {1, 0.5L, 1, 60},
      {0.3L, 1, 0.3L, 40},     // two divisions up
      {2, -1, 1, 140},         // below the centre line
      {0.5L, 0, -1.25L, 220},  // two and a half divisions down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensitivity " << static_cast<double>(c.Ampl) << ", offset "
                                    << static_cast<double>(c.Offset) << ", value " << static_cast<double>(c.Value));
    TScopeScreen s(0.01L);
    s.Scope->TimePerDiv = 1;
    s.Scope->AmplPerDiv[1] = c.Ampl;
    s.Scope->OffsetDiv[1] = c.Offset;
    s.Input = c.Value;
    s.Start();
    s.Steps(300);  // half the sweep
    const QImage img = s.Shown();
    ASSERT_EQ(img.height(), 240);
    EXPECT_EQ(RowsIn(img, 20, kYellow), std::vector<int>{c.Row});
    EXPECT_EQ(RowsIn(img, 120, kYellow), std::vector<int>{c.Row});
  }
}

// Sweeps of an odd length begin at odd times (here 4.197 s and 8.394 s): each starts on the
// left edge, and its time axis spans exactly the screen.
TEST(ScreenScales, OscilloscopeEverySweepStartsAtTheLeftEdge) {
  velix::test::TestApp();
  TScopeScreen s(0.003L);
  s.Scope->TimePerDiv = 0.7L;
  s.Input = 0.5L;
  s.Start();
  for (const int steps : {1500, 1500}) {  // into the second sweep, then into the third
    s.Steps(steps);
    SCOPED_TRACE(testing::Message() << "sweep from " << static_cast<double>(s.Scope->SweepStart) << " s");
    ASSERT_GT(s.Scope->SweepStart, 0);
    const QImage img = s.Shown();
    EXPECT_EQ(LeftmostColumn(img, kYellow), 0);
    // The newest point at its share of the sweep across the screen's width; a line ends one
    // pixel short of its end point (the next segment starts there).
    const long double share = (s.Step * 0.003L - s.Scope->SweepStart) / s.Scope->SweepLength();
    int right = -1;
    for (int x = 0; x < img.width(); ++x)
      if (!RowsIn(img, x, kYellow).empty()) right = x;
    EXPECT_EQ(right, static_cast<int>(std::lround(static_cast<double>(share * img.width()))) - 1);
  }
}

// The arrows of the value column, clicked before, during and after a run: the screen follows at
// once with the scales the new values give; a click during the run restarts the sweep at the
// current (odd) time, on the left edge.
TEST(ScreenScales, OscilloscopeUpDownsBeforeDuringAndAfterARun) {
  velix::test::TestApp();
  TScopeScreen s(0.003L);
  s.Scope->TimePerDiv = 0.7L;
  s.Input = 0.5L;
  // Before the run: the offset up by half a division; the screen shows the graticule only.
  ClickArrow(*s.Win, 2, true);
  EXPECT_EQ(s.Scope->OffsetDiv[1], 0.5L);
  EXPECT_EQ(LeftmostColumn(s.Shown(), kYellow), -1);
  s.Start();
  s.Steps(200);
  EXPECT_EQ(RowsIn(s.Shown(), 30, kYellow), std::vector<int>{60});  // 0.5 / 0.5 + 0.5 divisions
  // During the run, at t = 2.241 s: the time base up (0.7 -> 1 s/div) restarts the sweep there.
  s.Steps(547);
  ClickArrow(*s.Win, 0, true);
  EXPECT_NEAR(static_cast<double>(s.Scope->TimePerDiv), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(s.Scope->SweepStart), 2.241, 1e-5);
  s.Steps(300);
  QImage img = s.Shown();
  EXPECT_EQ(LeftmostColumn(img, kYellow), 0);
  EXPECT_EQ(RowsIn(img, 0, kYellow), std::vector<int>{60});
  // The sensitivity up during the run (0.5 -> 1): another restart, the value one division up.
  s.Steps(101);
  ClickArrow(*s.Win, 1, true);
  EXPECT_NEAR(static_cast<double>(s.Scope->AmplPerDiv[1]), 1, 1e-15);
  s.Steps(200);
  img = s.Shown();
  EXPECT_EQ(LeftmostColumn(img, kYellow), 0);
  EXPECT_EQ(RowsIn(img, 0, kYellow), std::vector<int>{80});
  // After the run: the offset down by one division repaints the last sweep at once.
  s.F.Form.Running = false;
  ClickArrow(*s.Win, 2, false);
  ClickArrow(*s.Win, 2, false);
  EXPECT_EQ(s.Scope->OffsetDiv[1], -0.5L);
  img = s.Shown();
  EXPECT_EQ(LeftmostColumn(img, kYellow), 0);
  EXPECT_EQ(RowsIn(img, 0, kYellow), std::vector<int>{120});
}

// The recorder fed on channel 1, its picture 400 x 300 pixels: the plot area spans columns
// 20..380 (ten divisions of 36 pixels) and rows 85..265 (ten divisions of 18 pixels), the centre
// line on row 175; the newest sample stands on the left edge.
struct TRecorderScreen {
  TDisplayForm F;
  long double Input = 0;
  TSignal* Source;
  TRecorder* Rec;
  ui::TPlotWindow* Win;
  ui::TPlotImageBox* Box;
  int Step = 0;
  TRecorderScreen() {
    ui::InstallDisplayViews(F.Env);
    Source = Add(F.Form, new TSignal(&F.Form, [this](long double) { return Input; }));
    Rec = Add(F.Form, new TRecorder(&F.Form));
    Wire(F.Form, Source, 1, Rec, 1);
    F.Form.StepSize = 0.07L;
    Rec->TimePerDiv = 0.7L;  // one sample each step, ten across a division
    Win = dynamic_cast<ui::TPlotWindow*>(Rec->View());
    Box = Win->Boxes.at(0);
    Win->resize(560, 420);
    Box->setFixedSize(400, 300);
    Rec->Window.Minimized = false;
  }
  void Start() {
    F.Form.Running = true;
    Source->Outputs[1] = Input;
    Rec->InitSimulation();
    Step = 0;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      ++Step;
      Source->Outputs[1] = Input;
      Rec->Simulate(Step * F.Form.StepSize, F.Form.StepSize);
    }
  }
  // The whole picture drawn anew, as a repaint of the window draws it.
  QImage Repainted() const {
    Box->MarkDirty();
    return Box->grab().toImage();
  }
};

TEST(ScreenScales, RecorderValueStandsAtItsDivision) {
  velix::test::TestApp();
  struct Case {
    long double Ampl, Offset, Value;
    int Row;  // 175 - 18 x (v / Ampl + Offset)
  } cases[] = {
      {1, 0, 1, 157},        // the default sensitivity: one division up
      {0.5L, 0, 0.5L, 157},  // another sensitivity, the same division
      {1, 0.5L, 0, 166},     // half a division of offset
      {0.3L, 1, 0.3L, 139},
      {2, -1, 1, 184},
      {0.2L, 0, -0.9L, 256},  // four and a half divisions down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensitivity " << static_cast<double>(c.Ampl) << ", offset "
                                    << static_cast<double>(c.Offset) << ", value " << static_cast<double>(c.Value));
    TRecorderScreen r;
    r.Rec->AmplPerDiv[1] = c.Ampl;
    r.Rec->OffsetDiv[1] = c.Offset;
    r.Input = c.Value;
    r.Start();
    r.Steps(50);
    const QImage img = r.Repainted();
    ASSERT_EQ(img.size(), QSize(400, 300));
    EXPECT_EQ(RowsIn(img, 60, kMaroon), std::vector<int>{c.Row});  // right of the legend's line sample
    EXPECT_EQ(RowsIn(img, 150, kMaroon), std::vector<int>{c.Row});
  }
}

// A jump three divisions old stands three divisions (108 pixels) right of the left edge, and the
// up-downs clicked during and after a run move the trace where the new values put it.
TEST(ScreenScales, RecorderTimeAxisAndUpDowns) {
  velix::test::TestApp();
  TRecorderScreen r;
  // Before the run: the sensitivity down (1 -> 0.5) changes the label and draws no trace.
  ClickArrow(*r.Win, 1, false);
  EXPECT_NEAR(static_cast<double>(r.Rec->AmplPerDiv[1]), 0.5, 1e-15);
  EXPECT_EQ(LeftmostColumn(r.Repainted(), kMaroon, 85, 267), -1);  // inside the plot area
  r.Start();
  r.Input = 0;
  r.Steps(39);
  r.Input = 1;
  r.Steps(31);  // the first sample of 1 is 30 samples (2.1 s, three divisions) old
  QImage img = r.Repainted();
  auto rightmostOnRow = [](const QImage& i, int row) {
    int x = -1;
    for (int c = 0; c < i.width(); ++c)
      if (Is(i, c, row, kMaroon)) x = c;
    return x;
  };
  EXPECT_EQ(rightmostOnRow(img, 139), 128);  // 1 / 0.5 = two divisions up, 20 + 3 x 36
  EXPECT_EQ(RowsIn(img, 200, kMaroon), std::vector<int>{175});  // the zeros before the jump
  // During the run: the offset up by half a division.
  ClickArrow(*r.Win, 2, true);
  EXPECT_EQ(r.Rec->OffsetDiv[1], 0.5L);
  r.Steps(5);
  img = r.Repainted();
  EXPECT_EQ(rightmostOnRow(img, 130), 128 + 18);  // five samples older: half a division right
  EXPECT_EQ(RowsIn(img, 250, kMaroon), std::vector<int>{166});
  // After the run: the time base up (0.7 -> 1 s/div): the same samples, 36 pixels per second.
  r.F.Form.Running = false;
  ClickArrow(*r.Win, 0, true);
  EXPECT_NEAR(static_cast<double>(r.Rec->TimePerDiv), 1, 1e-15);
  img = r.Repainted();
  EXPECT_EQ(rightmostOnRow(img, 130), 20 + 88);  // 35 samples of 0.07 s: 2.45 s
}

}  // namespace
}  // namespace velix::display::test
