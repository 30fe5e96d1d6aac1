// The plot blocks' windows after runs: each draws its picture through the plot engine into
// its image; colours are checked on pixels and the pictures kept for a look.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QStyle>
#include <QScreen>
#include <QTimer>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/sources_dynamic/Lag.h"
#include "tests/display/DisplayFixture.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/ResourceLibrary.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

int CountColour(const QImage& img, QRgb colour, QRect area = {}) {
  if (area.isNull()) area = img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += (img.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u);
  return n;
}

ui::TPlotWindow* WindowOf(TOutputBlock* b) { return dynamic_cast<ui::TPlotWindow*>(b->View()); }

QImage Picture(TOutputBlock* b, int box, const char* name) {
  ui::TPlotWindow* w = WindowOf(b);
  w->resize(500, 400);
  w->Boxes[box]->resize(w->Boxes[box]->size().expandedTo(QSize(300, 200)));
  w->Boxes[box]->Rebuild();
  const QImage img = w->Boxes[box]->Image();
  img.save(QString(VELIX_BINARY_DIR) + "/" + name + ".png");
  return img;
}

TEST(PlotWindows, PicturesAfterRuns) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* sine = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(2 * t); }));
  auto* pt1 = Add(f.Form, new blocks::TPT1(&f.Form));
  auto* ramp = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t; }));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  auto* fft = Add(f.Form, new TFFT(&f.Form));
  auto* xy = Add(f.Form, new TXYPlot(&f.Form));
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  auto* bar = Add(f.Form, new TBargraph(&f.Form));
  auto* rec = Add(f.Form, new TRecorder(&f.Form));
  auto* scope = Add(f.Form, new TScope(&f.Form));
  Wire(f.Form, sine, 1, pt1, 1);
  Wire(f.Form, sine, 1, bode, 1);
  Wire(f.Form, pt1, 1, bode, 2);
  Wire(f.Form, sine, 1, fft, 1);
  Wire(f.Form, sine, 1, xy, 1);
  Wire(f.Form, pt1, 1, xy, 2);
  Wire(f.Form, pt1, 1, mp, 1);
  Wire(f.Form, ramp, 1, bar, 1);
  Wire(f.Form, sine, 1, rec, 1);
  Wire(f.Form, pt1, 1, rec, 2);
  Wire(f.Form, sine, 1, scope, 1);
  Wire(f.Form, pt1, 1, scope, 2);
  for (TOutputBlock* b : std::initializer_list<TOutputBlock*>{bode, fft, xy, mp, bar, rec, scope}) ASSERT_NE(WindowOf(b), nullptr);
  fft->Period = 4, fft->PointCount = 256;
  bar->YMin = 0, bar->YMax = 10, bar->Mark1 = 5, bar->Mark2 = 8, bar->Mark1On = 1, bar->Mark2On = 1;
  bar->MaxMarkerOn = 1;
  mp->ColorDown = 1;
  scope->Colored = 1;
  blocks::test::SetRun(f.Form, 0.01L, 900, 0);
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(RunSystem(f.Form));
  bode->OmegaList = {0.5f, 1, 2, 4}, bode->GainList = {-1, -3, -7, -12}, bode->PhaseList = {-27, -45, -63, -76};
  bode->UpdateRanges();

  const QImage bar1 = Picture(bar, 0, "plot_bargraph");
  // Value 9: green rows 86..155, blue 44..85, red 30..43 in the column x 49..68.
  EXPECT_EQ(CountColour(bar1, qRgb(0, 255, 0), QRect(49, 86, 20, 70)), 20 * 70);
  EXPECT_EQ(CountColour(bar1, qRgb(0, 0, 255), QRect(49, 44, 20, 42)), 20 * 42);
  EXPECT_EQ(CountColour(bar1, qRgb(255, 0, 0), QRect(49, 30, 20, 14)), 20 * 14);
  EXPECT_EQ(CountColour(bar1, qRgb(128, 128, 128), QRect(49, 16, 20, 14)), 20 * 14);
  EXPECT_GT(CountColour(bar1, qRgb(0, 0, 0), QRect(83, 23, 13, 15)), 40);  // maximum marker at 9 (row 30)

  EXPECT_GT(CountColour(Picture(bode, 1, "plot_bode"), qRgb(128, 0, 0)), 50);
  EXPECT_GT(CountColour(Picture(bode, 0, "plot_bode_signals"), qRgb(0, 0, 128)), 50);
  bode->NyquistDown = 1;
  EXPECT_GT(CountColour(Picture(bode, 1, "plot_nyquist"), qRgb(0, 0, 255)), 30);
  EXPECT_GT(CountColour(Picture(fft, 0, "plot_fft"), qRgb(0, 0, 255)), 50);
  EXPECT_GT(CountColour(Picture(xy, 0, "plot_xy"), qRgb(0, 0, 255)), 50);
  // Two equal runs: curve 2 (maroon) covers curve 1 (navy) until it is deleted.
  EXPECT_GT(CountColour(Picture(mp, 0, "plot_multi"), qRgb(128, 0, 0)), 30);
  mp->DeleteCurve(1);
  EXPECT_GT(CountColour(Picture(mp, 0, "plot_multi_one"), qRgb(0, 0, 128)), 30);
  const QImage recorder = Picture(rec, 0, "plot_recorder");
  EXPECT_GT(CountColour(recorder, qRgb(128, 0, 0)), 50);
  EXPECT_GT(CountColour(recorder, qRgb(0, 128, 0)), 50);
  const QImage screen = Picture(scope, 0, "plot_scope");
  EXPECT_GT(CountColour(screen, qRgb(255, 0, 0)), 50);
  EXPECT_GT(CountColour(screen, qRgb(0, 0, 255)), 50);
}

// A spectrum window of length 0 and a bar graph with factor 0 run to the end, and their
// windows still paint: the spectrum's lines stand at frequency 0, the bar column stays grey and
// the read-out box empty.
// The frequency-response plotter's steps only record: both plots keep the picture the run's
// start drew until the run's end draws them again with the recorded signals.
TEST(PlotWindows, BodeStepsLeaveThePlotsAsTheRunStartDrewThem) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* sine = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(t); }));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  Wire(f.Form, sine, 1, bode, 1);
  Wire(f.Form, sine, 1, bode, 2);
  ui::TPlotWindow* w = WindowOf(bode);
  ASSERT_NE(w, nullptr);
  w->resize(500, 400);
  blocks::test::SetRun(f.Form, 0.01L, 100, 0);
  bode->InitSimulation();
  const QImage atStart = Picture(bode, 0, "plot_bode_run_start");
  w->Boxes[1]->Rebuild();
  for (int i = 1; i <= 100; ++i) bode->Simulate(i * 0.01L, 0.01L);
  EXPECT_FALSE(w->Boxes[0]->Dirty());
  EXPECT_FALSE(w->Boxes[1]->Dirty());
  EXPECT_EQ(w->Boxes[0]->Image(), atStart);
  bode->AfterSimulation();
  EXPECT_NE(w->Boxes[0]->Image(), atStart);  // the end draws the recorded signals
}

TEST(PlotWindows, ZeroPeriodAndZeroFactorRunAndPaint) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* ramp = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 1 + t; }));
  auto* fft = Add(f.Form, new TFFT(&f.Form));
  auto* bar = Add(f.Form, new TBargraph(&f.Form));
  Wire(f.Form, ramp, 1, fft, 1);
  Wire(f.Form, ramp, 1, bar, 1);
  fft->Period = 0, fft->PointCount = 64;
  bar->YMin = -10, bar->YMax = 10, bar->ScaleFactor = 0, bar->MaxMarkerOn = 1;
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(f.Form.StepCount, 10);

  EXPECT_GT(CountColour(Picture(fft, 0, "plot_fft_zero_period"), qRgb(0, 0, 255)), 20);
  const QImage column = Picture(bar, 0, "plot_bargraph_zero_factor");
  EXPECT_EQ(CountColour(column, qRgb(128, 128, 128), QRect(49, 16, 20, 140)), 20 * 140);
  EXPECT_EQ(CountColour(column, qRgb(255, 255, 255), QRect(9, 164, 82, 14)), 82 * 14);  // empty read-out
  EXPECT_EQ(CountColour(column, qRgb(0, 0, 0), QRect(83, 9, 13, 147)), 0);  // no maximum marker
}

TEST(PlotWindows, PictureLibraryHoldsWindowPicturesAndIcons) {
  velix::test::TestApp();
  velix::ui::TResourceLibrary lib;
  ASSERT_TRUE(lib.Load("KXPICT", VELIX_BINARY_DIR));
  EXPECT_EQ(lib.Bitmap("BARGRAPHWINDOW").size(), QSize(100, 200));
  for (const char* icon : {"Z_RECORDER", "Z_OSZILLOGRAPH", "Z_TRAJANZEIGE", "Z_FFT", "Z_BARGRAPH", "Z_DIGITALANZEIGE"})
    EXPECT_EQ(lib.Bitmap(icon).size(), QSize(32, 32)) << icon;
}

TEST(PlotWindows, BodeReadOutOnThePlotArea) {
  velix::test::TestApp();
  TDisplayForm f;
  TBodePlot b(&f.Form);
  b.OmegaList = {0.1f, 1, 10}, b.GainList = {0, -3, -20}, b.PhaseList = {-6, -45, -84};
  b.UpdateRanges();
  QImage img(400, 300, QImage::Format_RGB32);
  velix::ui::TQtCanvas canvas(img);
  const TRect rect{0, 0, 400, 300};
  TBodePainter p;
  p.DrawResponse(b, canvas, rect, false);
  // The bottom left corner of the plot area: the lowest frequency, gain and phase.
  TKXGraphic g(canvas, rect);
  g.SetDevice(canvas, rect, 1, 1);
  const int x = g.LogicalToPixelX(0.12f), y = g.LogicalToPixelY(0.18f);
  std::string text;
  ASSERT_TRUE(p.ReadOut(b, canvas, rect, 1, x, y, text));
  float w, gain, phase;
  ASSERT_EQ(std::sscanf(text.c_str(), " w = %f, G = %f dB, P = %f", &w, &gain, &phase), 3) << text;
  EXPECT_NEAR(w, 0.1, 0.01);
  EXPECT_NEAR(gain, -20, 0.5);
  // The phase axis starts at a round value at or below the lowest phase.
  EXPECT_LE(phase, -84);
  EXPECT_GE(phase, -100.5);
  // One pixel outside the area: no read-out.
  EXPECT_FALSE(p.ReadOut(b, canvas, rect, 1, x - 2, y, text));
  b.NyquistDown = 1;
  p.DrawResponse(b, canvas, rect, false);
  ASSERT_TRUE(p.ReadOut(b, canvas, rect, 1, x + 5, y - 5, text));
  EXPECT_EQ(text.rfind(" Re = ", 0), 0u) << text;
}

// At the window's first size the lower plot is about 125 pixels high: the frequency labels, their
// exponents and the axis title "w ->" all stand inside it, below the plot area.
TEST(PlotWindows, BodeResponseAtTheFirstWindowSizeKeepsItsAxisTitle) {
  TDisplayForm f;
  TBodePlot b(&f.Form);
  b.UpdateRanges();
  for (const int height : {110, 125, 300}) {
    TRecordingCanvas canvas;
    const TRect rect{0, 0, 446, height};
    TBodePainter().DrawResponse(b, canvas, rect, false);
    bool titled = false;
    for (const std::string& line : canvas.Lines()) {
      if (line.rfind("TextOut(", 0) != 0 || line.find("\"w ->\"") == std::string::npos) continue;
      titled = true;
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "TextOut(%d,%d", &x, &y), 2) << line;
      ASSERT_NE(line.find("align=left/bottom"), std::string::npos) << line;  // y is the text's foot
      EXPECT_LE(y, height) << height << ": " << line;
    }
    EXPECT_TRUE(titled) << height;
  }
}

// The level texts a recorded painting wrote, as boxes in pixels (the recording canvas's fixed metrics).
struct TTextBox {
  std::string Text;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

std::vector<TTextBox> TextBoxes(const TRecordingCanvas& canvas) {
  std::vector<TTextBox> boxes;
  for (const std::string& line : canvas.Lines()) {
    if (line.rfind("TextOut(", 0) != 0) continue;
    int x = 0, y = 0;
    if (std::sscanf(line.c_str(), "TextOut(%d,%d", &x, &y) != 2) continue;
    const size_t open = line.find('"'), close = line.find("\") font=");
    const size_t font = line.find("font="), size = line.find('/', font) + 1;
    if (open == std::string::npos || close == std::string::npos || font == std::string::npos) continue;
    const std::string fontText = line.substr(font, line.find(' ', font) - font);
    if (fontText.substr(fontText.rfind('/')) != "/0") continue;  // turned titles stand beside the labels
    TFont f;
    f.Size = std::atoi(line.c_str() + size);
    TTextBox b;
    b.Text = line.substr(open + 1, close - open - 1);
    const int w = FixedTextWidth(f, b.Text), h = FixedTextHeight(f);
    b.Left = line.find("align=center") != std::string::npos ? x - w / 2
             : line.find("align=right") != std::string::npos ? x - w : x;
    b.Top = line.find("/bottom") != std::string::npos ? y - h : y;
    b.Right = b.Left + w;
    b.Bottom = b.Top + h;
    boxes.push_back(b);
  }
  return boxes;
}

// In a short lower plot the frequency labels and their decade exponents keep clear of the gain
// and phase labels at the plot's lower corners (no two texts overlap).
TEST(PlotWindows, BodeResponseLabelsDoNotOverlapAtTheCorners) {
  TDisplayForm f;
  TBodePlot b(&f.Form);
  b.UpdateRanges();
  for (const int height : {110, 125, 160, 300}) {
    TRecordingCanvas canvas;
    TBodePainter().DrawResponse(b, canvas, TRect{0, 0, 446, height}, false);
    const std::vector<TTextBox> boxes = TextBoxes(canvas);
    ASSERT_GT(boxes.size(), 8u) << height;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const TTextBox &a = boxes[i], &c = boxes[j];
        const bool overlap = a.Left < c.Right && c.Left < a.Right && a.Top < c.Bottom && c.Top < a.Bottom;
        EXPECT_FALSE(overlap) << height << ": \"" << a.Text << "\" [" << a.Left << "," << a.Top << "," << a.Right
                              << "," << a.Bottom << "] and \"" << c.Text << "\" [" << c.Left << "," << c.Top << ","
                              << c.Right << "," << c.Bottom << "]";
      }
  }
}

// The curve-title dialog comes up in the middle of the screen, not over the plot window, and
// shows a title as a run names its curve (the source's name and the run's number) whole and
// selected, so that a typed title replaces it; a longer one shows from its start.
TEST(PlotWindows, CurveTitleDialogShowsTheTitleWholeAndSelectedInTheMiddleOfTheScreen) {
  velix::test::TestApp();
  QWidget plot;
  plot.setGeometry(10, 10, 300, 200);
  plot.show();
  for (const std::string& title : {std::string("Füllstand Behälter – Größe € (12)"), std::string(300, 'K')}) {
    SCOPED_TRACE(title.substr(0, 20));
    ui::TCurveTitleDlg d(&plot, title);
    d.show();
    QApplication::processEvents();
    const QLineEdit& e = *d.Edit1;
    EXPECT_EQ(e.selectedText(), e.text());
    EXPECT_EQ(e.cursorPosition(), 0);
    if (title.size() < 40) {
      QStyleOptionFrame frame;
      frame.initFrom(&e);
      const QRect room = e.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &e);
      EXPECT_LE(e.fontMetrics().horizontalAdvance(e.text()), room.width()) << "the title is cut";
    }
    const QPoint middle = d.screen()->geometry().center();
    EXPECT_LE(std::abs(d.frameGeometry().center().x() - middle.x()), 1);
    EXPECT_LE(std::abs(d.frameGeometry().center().y() - middle.y()), 1);
    d.reject();
  }
}

// "Kurve umbenennen..." in the multi-plot window's list, closed with an untouched OK: the curve
// keeps its title as it came, also one its edit cannot show (longer than the edit takes, a byte
// that is no UTF-8); a typed title is taken.
TEST(PlotWindows, CurveTitleUntouchedOkKeepsTheTitle) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  ui::TPlotWindow* w = WindowOf(mp);
  ASSERT_NE(w, nullptr);
  auto* list = w->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  struct Case {
    std::string Stored;
    QString Typed;  // empty: untouched
    std::string Expected;
  } cases[] = {
      {"Füllstand € 1", "", "Füllstand € 1"},
      {"Kurve \xE4 \xFF 7", "", "Kurve \xE4 \xFF 7"},
      {std::string(40000, 'K'), "", std::string(40000, 'K')},
      {"Kurve 2", QStringLiteral("Größe €"), "Größe €"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored.substr(0, 20));
    mp->Curves.assign(1, TMultiPlotCurve{c.Stored, {0, 1}, {0, 1}});
    w->Refresh();
    ASSERT_EQ(list->count(), 1);
    bool renamed = false;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (a->text() == QStringLiteral("Kurve umbenennen...")) menu->setActiveAction(a);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
        return;
      }
      auto* d = dynamic_cast<ui::TCurveTitleDlg*>(QApplication::activeModalWidget());
      if (!d) return;
      if (!c.Typed.isEmpty()) d->Edit1->setText(c.Typed);
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("OK")) b->click(), renamed = true;
    });
    user.start();
    emit list->customContextMenuRequested(list->visualItemRect(list->item(0)).center());
    user.stop();
    EXPECT_TRUE(renamed);
    ASSERT_EQ(mp->Curves.size(), 1u);
    EXPECT_EQ(mp->Curves[0].Title, c.Expected);
  }
}

}  // namespace
}  // namespace velix::display::test
