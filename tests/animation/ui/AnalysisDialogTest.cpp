// The y(t) analysis dialog on an offscreen picture window after a run recording sin(t) in a
// y(t) plot with fixed axes 0..10 and -1..1: opened by a press on the analysis button, its
// markers start at 12.5 %/6.25 % and 87.5 %/81.25 % of the plot area (drawn in XOR, navy and
// green on white), dragging moves a marker to the limited point with its read-outs, a manual
// time axis 2..5 moves a marker at t = 1 onto t = 2, and the printed view carries the axis
// titles (pdftotext). With VELIX_SCREENSHOT_DIR set the dialog is saved as analysis_dialog.png.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/YTPlotGraph.h"
#include "animation/elements/operator/YTAnalyzeGraph.h"
#include "animation/elements/operator/ui/OperatorScreens.h"
#include "animation/elements/operator/ui/YTAnalyzeDialog.h"
#include "animation/ui/PictureWindow.h"
#include "foundation/ui/NumberEdits.h"
#include "tests/support/ui/WindowManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdlib>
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

// A y(t) plot of sin(t) over 0..10 (fixed axes, titles "Zeit" and "Amplitude") and the button.
struct TScene {
  TPicture P;
  TYTAnalyzeGraph* Button = nullptr;
  TScene() {
    const int saved = PictureFormatNumber();
    PictureFormatNumber() = PlugInBuildNumber();
    auto plot = CreateElement(P, "YTPLOT");
    std::string line = "255\t16777215\t1\t-1\t0\t0\tsinus\t10\t230\t300\t210\t1\t1\t1\t0\t0\t0\t0"
                       "\t10\t-1\t1\t1\tZeit\tAmplitude\t1\t0\t0";
    plot->ReadLine(line);
    PictureFormatNumber() = saved;
    P.Add(std::move(plot));
    Button = &static_cast<TYTAnalyzeGraph&>(P.Add(CreateElement(P, "YTANALYZE")));
    Button->Y = "270";
    P.Settings.InCount = 1;
  }
  void Run() {
    long double in[1] = {0}, out[1] = {};
    P.StartRun(0.05L, in, out);
    for (int k = 1; k <= 200; ++k) {
      const long double t = k * 0.05L;
      in[0] = std::sin(t);
      P.StepRun(t, in, out);
    }
    P.EndRun();
  }
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(AnalysisDialog, OpensFromTheButtonWithMarkersAtTheirStartPlaces) {
  App();
  InstallOperatorScreens();
  TScene s;
  TPictureWindow w(s.P);
  w.show();
  s.Run();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TYTAnalyzeDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Auswertung");
    // 508 x 471 with its frame, in the middle of the screen rather than over the picture window
    EXPECT_EQ(d->frameGeometry().size(), QSize(508, 471));
    const QRect area = d->screen()->availableGeometry();
    EXPECT_LE((d->frameGeometry().center() - area.center()).manhattanLength(), 2);
    EXPECT_EQ(d->Plot, s.P.Elements[0].get());
    EXPECT_NEAR(d->Markers.T1, 1.25, 1e-5);
    EXPECT_NEAR(d->Markers.Y1, -0.875, 1e-5);
    EXPECT_NEAR(d->Markers.T2, 8.75, 1e-5);
    EXPECT_NEAR(d->Markers.Y2, 0.625, 1e-5);
    EXPECT_TRUE(d->PrintButton()->isEnabled());
    EXPECT_FALSE(d->SaveButton()->isEnabled());
    d->OKBtn()->click();
  });
  s.Button->SaveButton = 0;
  Mouse(&w, QEvent::MouseButtonPress, QPoint(50, 260));  // on the button: the dialog opens
  Mouse(&w, QEvent::MouseButtonRelease, QPoint(50, 260));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(s.Button->Pressed);
}

// Under a window manager that frames its windows the frame counts into the 508 x 471, and the
// framed window stands in the middle of the screen (run on a private virtual display below).
TEST(AnalysisDialog, TheOuterSizeHoldsTheWindowManagersFrame) {
  App();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  TScene s;
  TYTAnalyzeDialog d(s.P, *s.P.Elements[0]);
  d.show();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return d.frameGeometry().size() != d.size(); })) << "no frame";
  EXPECT_TRUE(velix::test::WaitUntil([&] { return d.frameGeometry().size() == QSize(508, 471); }))
      << d.frameGeometry().width() << " x " << d.frameGeometry().height();
  const QRect area = d.screen()->availableGeometry();
  EXPECT_TRUE(velix::test::WaitUntil(
      [&] { return (d.frameGeometry().center() - area.center()).manhattanLength() <= 2; }))
      << d.frameGeometry().x() << ", " << d.frameGeometry().y();
  d.close();
  velix::test::StopWindowManager(manager);
}

TEST(AnalysisDialogOnX11, TheOuterSizeHoldsTheWindowManagersFrame) {
  App();
  velix::test::RunUnderVirtualDisplay("AnalysisDialog.TheOuterSizeHoldsTheWindowManagersFrame");
}

std::vector<QString>& QtWarnings() {
  static std::vector<QString> warnings;
  return warnings;
}

// Opened in the middle of a run, the dialog draws its view and places its markers without a
// painter fault.
TEST(AnalysisDialog, OpensDuringARunWithoutPainterFaults) {
  App();
  InstallOperatorScreens();
  TScene s;
  TPictureWindow w(s.P);
  w.show();
  long double in[1] = {0}, out[1] = {};
  s.P.StartRun(0.05L, in, out);
  for (int k = 1; k <= 50; ++k) {
    in[0] = std::sin(k * 0.05L);
    s.P.StepRun(k * 0.05L, in, out);
  }
  QtWarnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { QtWarnings().push_back(text); });
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TYTAnalyzeDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_NE(d->Markers.T1, -1);
    d->OKBtn()->click();
  });
  s.Button->SaveButton = 0;
  Mouse(&w, QEvent::MouseButtonPress, QPoint(50, 260));
  Mouse(&w, QEvent::MouseButtonRelease, QPoint(50, 260));
  qInstallMessageHandler(previous);
  s.P.EndRun();
  EXPECT_TRUE(seen);
  for (const QString& text : QtWarnings()) EXPECT_FALSE(text.contains("QPainter")) << text.toStdString();
}

TEST(AnalysisDialog, TheGroupBoxesSpanTheDialogAtEveryWidth) {
  App();
  TScene s;
  TYTAnalyzeDialog d(s.P, *s.P.Elements[0]);
  d.show();
  QApplication::processEvents();
  for (int width : {0, 800, 400}) {
    if (width > 0) d.resize(width, d.height());
    QApplication::processEvents();
    QGroupBox* scaling = nullptr;
    QGroupBox* markers = nullptr;
    for (QGroupBox* b : d.findChildren<QGroupBox*>()) {
      if (b->title() == " Manuelle Skalierung ") scaling = b;
      if (b->title() == "Marker") markers = b;
    }
    ASSERT_NE(scaling, nullptr);
    ASSERT_NE(markers, nullptr);
    const int client = d.width();
    EXPECT_EQ(scaling->geometry(), QRect(0, 0, client, 73)) << width;
    EXPECT_EQ(markers->geometry(), QRect(0, 73, client, 70)) << width;  // the rest of Panel3
    EXPECT_EQ(scaling->parentWidget(), markers->parentWidget());
    EXPECT_EQ(scaling->parentWidget()->width(), client);
  }
}

// Opened at t = 3 while the run goes on to t = 10: a paint of the view afterwards draws the
// curve with every sample the plot holds by then, the markers still in their places.
TEST(AnalysisDialog, APaintDrawsTheSamplesRecordedSinceTheDialogOpened) {
  App();
  TScene s;
  TPictureWindow w(s.P);
  long double in[1] = {0}, out[1] = {};
  s.P.StartRun(0.05L, in, out);
  const auto step = [&](int k) {
    in[0] = std::sin(k * 0.05L);
    s.P.StepRun(k * 0.05L, in, out);
  };
  for (int k = 1; k <= 60; ++k) step(k);
  TYTAnalyzeDialog d(s.P, *s.P.Elements[0]);
  d.show();
  QApplication::processEvents();
  for (int k = 61; k <= 200; ++k) step(k);
  TAnalysisPaintBox* box = d.PaintBox1();
  box->update();
  QApplication::processEvents();
  s.P.EndRun();
  const QImage& image = box->Image();
  ASSERT_GT(image.width(), 300);
  const int W = image.width(), H = image.height();
  const auto px = [W](double u) { return static_cast<int>(std::lround(u * W)); };
  const auto py = [H](double v) { return H - static_cast<int>(std::lround(v * H)); };
  for (const double t : {2.0, 5.0, 6.5, 9.0}) {
    const int cx = px(0.1 + 0.8 * t / 10), cy = py(0.15 + 0.8 * (std::sin(t) + 1) / 2);
    bool curve = false;
    for (int dy = -2; dy <= 2; ++dy) curve = curve || QColor(image.pixel(cx, cy + dy)) == QColor(255, 0, 0);
    EXPECT_TRUE(curve) << "t = " << t;
  }
  const int x1 = static_cast<int>(std::lround((0.1 + 0.8 * 0.125) * W));
  EXPECT_EQ(QColor(image.pixel(x1, py(0.15 + 0.8 * 0.5))), QColor(0, 0, 128));  // marker 1, navy
}

TEST(AnalysisDialog, DraggingManualAxesAndPrinting) {
  App();
  TScene s;
  TPictureWindow w(s.P);
  s.Run();
  TYTAnalyzeDialog d(s.P, *s.P.Elements[0]);
  d.show();
  QApplication::processEvents();
  TAnalysisPaintBox* box = d.PaintBox1();
  const QImage& image = box->Image();
  ASSERT_GT(image.width(), 300);
  const int W = image.width(), H = image.height();
  // pixels of the plot area's corners: left 0.1 W, right 0.9 W, bottom 0.85 H, top 0.05 H
  const auto px = [W](double u) { return static_cast<int>(std::lround(u * W)); };
  const auto py = [H](double v) { return H - static_cast<int>(std::lround(v * H)); };
  // marker 1's vertical line, XOR of RGB(255, 255, 127) on white: navy, where no curve runs
  const int x1 = static_cast<int>(std::lround((0.1 + 0.8 * 0.125) * W));
  EXPECT_EQ(QColor(image.pixel(x1, py(0.15 + 0.8 * 0.5))), QColor(0, 0, 128));
  const int x2 = static_cast<int>(std::lround((0.1 + 0.8 * 0.875) * W));
  EXPECT_EQ(QColor(image.pixel(x2, py(0.15 + 0.8 * 0.3))), QColor(0, 128, 0));
  // the curve: sin(t) at t = 3 in the plot's colour (red)
  const int cx = px(0.1 + 0.8 * 0.3), cy = py(0.15 + 0.8 * (std::sin(3.0) + 1) / 2);
  bool curve = false;
  for (int dy = -2; dy <= 2; ++dy) curve = curve || QColor(image.pixel(cx, cy + dy)) == QColor(255, 0, 0);
  EXPECT_TRUE(curve);

  // drag marker 1 to a point outside the plot area: it stops at the lower left corner
  Mouse(box, QEvent::MouseButtonPress, QPoint(x1, 100));
  EXPECT_TRUE(d.Markers.DragCursor1);
  Mouse(box, QEvent::MouseMove, QPoint(2, H - 2));
  Mouse(box, QEvent::MouseButtonRelease, QPoint(2, H - 2));
  EXPECT_FALSE(d.Markers.DragCursor1);
  EXPECT_NEAR(d.Markers.T1, 0, 0.02);
  EXPECT_NEAR(d.Markers.Y1, -1, 0.02);
  EXPECT_EQ(d.Field(0)->text().toStdString(), MarkerFieldText(d.Markers.T1));
  EXPECT_EQ(d.Field(4)->text().toStdString(),
            MarkerFieldText(static_cast<long double>(d.Markers.T2) - d.Markers.T1));
  // the old place is clean again (XOR drawn twice), the new one shows navy
  EXPECT_EQ(QColor(box->Image().pixel(x1, py(0.15 + 0.8 * 0.5))), QColor(255, 255, 255));

  // manual time axis 2..5: a marker at t = 1 moves onto the left edge at t = 2
  d.Markers.T1 = 1;
  d.tMinEdit()->setText("2");
  d.tMaxEdit()->setText("5");
  d.tManCB()->setChecked(true);
  EXPECT_NEAR(d.Markers.T1, 2, 1e-5);
  // a maximum below the minimum does not repaint (the marker stays where it is)
  d.Markers.T1 = 1;
  d.tMaxEdit()->setText("1.5");
  EXPECT_EQ(d.Markers.T1, 1);

  QProcess probe;
  probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
  ASSERT_TRUE(probe.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("analysis.pdf"));
  w.PicturePrinter().SetPdfOutput(pdf);
  d.PrintButtonClick();
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(words.contains(QStringLiteral("Zeit"))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("Amplitude"))) << words.toStdString();
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR")) {
    d.Markers.T1 = 1.25F;
    d.tManCB()->setChecked(false);
    d.grab().save(QString::fromLocal8Bit(shots) + "/analysis_dialog.png");
  }
}

}  // namespace
}  // namespace velix::anx
