// The time-plot window during and after a run of constant -> PT1 -> time plot: the curve is
// in the window's picture, the window repaints while the run goes on and survives resizing;
// printing to PDF, the clipboard picture, closing, and the screenshot kept in the build folder.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QApplication>
#include <QPainter>
#include <QPrinterInfo>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>
#include <fstream>
#include <unistd.h>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "foundation/KXGraphic.h"
#include "foundation/Settings.h"
#include "platform/SystemErrorText.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "tests/display/DisplayFixture.h"
#include "tests/display/ui/PrintFolder.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

using ui::TZeitverlaufWindow;

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Lets Qt run between steps, as the interactive run loop does; resizes the window once.
class TEventLoopEnvironment : public shell::TRunEnvironment {
 public:
  std::function<void(int)> OnRound;
  int Rounds = 0;
  void ProcessMessages() override {
    if (OnRound) OnRound(++Rounds);
    QCoreApplication::processEvents();
  }
};

int CountColour(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) | 0xFF000000u) == (c | 0xFF000000u);
  return n;
}

struct TPlotWindowRun : ::testing::Test {
  TDisplayForm F;
  blocks::TConst* Src = nullptr;
  blocks::TPT1* Lag = nullptr;
  TZeitverlauf* Plot = nullptr;
  TZeitverlaufWindow* Window = nullptr;

  void SetUp() override {
    velix::test::TestApp();
    if (!velix::ui::ToolResources().Loaded()) velix::ui::ToolResources().Load(VELIX_BINARY_DIR);
    ui::InstallDisplayViews(F.Env);
    Src = Add(F.Form, new blocks::TConst(&F.Form, 0, 0, false, -1));
    Src->C = 2;
    Lag = Add(F.Form, new blocks::TPT1(&F.Form));
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
    Lag->K = 1.5L, Lag->T = 0.5L;
    Src->BlockName = "Sollwert", Lag->BlockName = "PT1", Plot->BlockName = "Verlauf";
    Wire(F.Form, Src, 1, Lag, 1);
    Wire(F.Form, Lag, 1, Plot, 1);
    Plot->Plot.ManualScaling = 0;  // automatic: time axis over the run, values over the curve
    Plot->PlaceOnDiagram(false);
    Plot->Window.Left = 40, Plot->Window.Top = 40;
    Plot->ShowDisplayWindow();
    Window = dynamic_cast<TZeitverlaufWindow*>(Plot->View());
    ASSERT_NE(Window, nullptr);
    blocks::test::SetRun(F.Form, 0.01L, 300, 2);
  }
};

TEST_F(TPlotWindowRun, CurveShownRepaintedDuringRunAndAfterResize) {
  EXPECT_EQ(Window->windowTitle(), "Verlauf");
  EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
  TPaintCounter counter;
  Window->PaintBox().installEventFilter(&counter);
  TEventLoopEnvironment env;
  int paintsAtHalf = -1;
  env.OnRound = [&](int round) {
    if (round == 150) {
      paintsAtHalf = counter.Paints;
      Window->resize(520, 380);
    }
  };
  TScriptedUiServices uiServices;
  TFakeClock clock;
  shell::TSimulationRun run(F.Form, uiServices, clock, env);
  ASSERT_TRUE(run.RunToEnd());
  QCoreApplication::processEvents();
  EXPECT_GT(paintsAtHalf, 1) << "no repaint while the run went on";
  EXPECT_GT(counter.Paints, paintsAtHalf);

  const QImage shot = Window->grab().toImage();
  EXPECT_TRUE(shot.save(QString(VELIX_BINARY_DIR) + "/timeplot_window.png"));
  const QImage& img = Window->PaintBox().Image();
  EXPECT_EQ(img.size(), Window->PaintBox().size());
  const QRgb curve = qRgb(128, 0, 0);
  EXPECT_GT(CountColour(img, curve), 150);  // the curve crosses the plot area (and the legend)
  // The curve rises: its pixels in the right third lie higher than those in the left third.
  auto meanRow = [&](int x0, int x1) {
    long sum = 0, n = 0;
    for (int y = img.height() / 5; y < img.height(); ++y)  // below the legend strip
      for (int x = x0; x < x1; ++x)
        if ((img.pixel(x, y) | 0xFF000000u) == (curve | 0xFF000000u)) sum += y, ++n;
    return n ? static_cast<double>(sum) / n : -1;
  };
  const int w = img.width();
  const double left = meanRow(w * 15 / 100, w * 30 / 100), right = meanRow(w * 70 / 100, w * 90 / 100);
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);
  EXPECT_LT(right, left);

  EXPECT_GT(CountColour(shot, curve), 150);
}

TEST_F(TPlotWindowRun, PrintClipboardAndClose) {
  ASSERT_TRUE(RunSystem(F.Form));
  const QString pdf = QString::fromStdString(F.File("plot.pdf"));
  ASSERT_TRUE(Window->PaintBox().PrintToPdf(pdf));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(5), QByteArray("%PDF-"));
  EXPECT_GT(f.size(), 2000);

  Window->PaintBox().RebuildImage();
  const QImage plain = Window->PaintBox().ClipboardImage(false);
  const QImage white = Window->PaintBox().ClipboardImage(true);
  EXPECT_GT(CountColour(plain, qRgb(192, 192, 192)), 100);
  EXPECT_EQ(CountColour(white, qRgb(192, 192, 192)), 0);
  EXPECT_EQ(CountColour(white, qRgb(128, 0, 0)), CountColour(plain, qRgb(128, 0, 0)));

  QCloseEvent close;
  QCoreApplication::sendEvent(Window, &close);
  EXPECT_FALSE(close.isAccepted());
  QCoreApplication::processEvents();
  EXPECT_TRUE(Plot->Window.Minimized);
}

// "&Drucken" prints one page on the current printer without a printer dialog; without a printer
// the page goes into "plot1.pdf" in the start folder, which a box names. An earlier file of that
// name stays: the page then goes into "plot1 (2).pdf". A page that cannot be written is reported.
TEST_F(TPlotWindowRun, PrintShowsNoDialogAndSaysWhereThePageWent) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the page would go there";
  ASSERT_TRUE(RunSystem(F.Form));
  bool dialogSeen = false;
  QTimer guard;  // a dialog that opens is noted and closed, so the test never waits for it
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      dialogSeen = true;
      modal->close();
    }
  });
  guard.start(10);
  {
    std::ofstream earlier(F.File("plot1.pdf"));
    earlier << "frueherer Druck";
  }
  TScriptedUiServices boxes;
  PrintIn(F.Dir, boxes, [this] { Window->Print(); });
  PrintIn(F.Dir, boxes, [this] { Window->Print(); });
  TScriptedUiServices failed;
  PrintInVanishedFolder(F.Dir, failed, [this] { Window->Print(); });
  guard.stop();
  EXPECT_FALSE(dialogSeen);
  EXPECT_EQ(ReadBytes(F.File("plot1.pdf")), "frueherer Druck");
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (int n : {2, 3}) {
    const std::string file = F.File("plot1 (" + std::to_string(n) + ").pdf");
    EXPECT_EQ(boxes.Boxes()[n - 2].Text, "Kein Drucker eingerichtet: die Druckausgabe steht in der Datei " + file + ".");
    EXPECT_EQ(boxes.Boxes()[n - 2].Flags, MB_ICONINFORMATION);
    EXPECT_EQ(ReadBytes(file).substr(0, 5), "%PDF-");
  }
  ASSERT_EQ(failed.Boxes().size(), 1u);
  EXPECT_EQ(failed.Boxes()[0].Text.rfind("Die Druckausgabe kann nicht in die Datei plot1.pdf geschrieben werden", 0), 0u)
      << failed.Boxes()[0].Text;
  EXPECT_EQ(failed.Boxes()[0].Flags, MB_ICONERROR);
}

// "&PID-Entwurf..." opens the design dialog only when an input is wired.
TEST_F(TPlotWindowRun, PidDesignNeedsAWiredInput) {
  auto* unwired = Add(F.Form, new TZeitverlauf(&F.Form));
  unwired->PlaceOnDiagram(false);
  unwired->ShowDisplayWindow();
  auto* empty = dynamic_cast<TZeitverlaufWindow*>(unwired->View());
  ASSERT_NE(empty, nullptr);
  int dialogs = 0;
  QTimer guard;  // a dialog that opens is counted and closed, so the test never waits for it
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++dialogs;
      modal->close();
    }
  });
  guard.start(10);
  empty->PidDesign();
  EXPECT_EQ(dialogs, 0);
  Window->PidDesign();
  guard.stop();
  EXPECT_EQ(dialogs, 1);
}

// The value axis of a manual scale as the plot engine divides it, read off the window's picture:
// Round(diagram height / (3 x label height)) divisions (at most ten), a grid line in every inner
// division row and a label at every division, none between; the grid in the style of the
// setting "Default Grid Mode" (solid, dashed, none above 4).
struct TValueAxisRows {
  std::vector<int> Grey;  // rows grid grey over at least a fifth of the plot area's width
  std::vector<int> Solid;  // of those, the rows grey over (nearly) the whole width
  int Top = 0, Bottom = 0, Left = 0, Right = 0;
};

TValueAxisRows ReadValueAxis(const QImage& img, const TRect& diagram) {
  TValueAxisRows a;
  // The diagram's rectangle holds the sunken frame; the plot area lies one pixel inside.
  a.Top = diagram.Top + 1, a.Bottom = diagram.Bottom - 1, a.Left = diagram.Left, a.Right = diagram.Right - 1;
  const int width = a.Right - a.Left - 4;
  for (int y = a.Top + 1; y < a.Bottom - 1; ++y) {
    int grey = 0;
    for (int x = a.Left + 2; x < a.Right - 2; ++x) grey += (img.pixel(x, y) | 0xFF000000u) == qRgb(128, 128, 128);
    if (5 * grey >= width) a.Grey.push_back(y);
    if (grey >= width - 2) a.Solid.push_back(y);
  }
  return a;
}

// Whether any pixel of the label column (left of the axis' tick marks) in rows [y0, y1] is dark.
bool LabelInk(const QImage& img, int right, int y0, int y1) {
  for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
    for (int x = 0; x < right; ++x)
      if (qGray(img.pixel(x, y)) < 80) return true;
  return false;
}

TEST_F(TPlotWindowRun, ManualValueAxisIsDividedAndGriddedAsThePlotEngineSays) {
  Src->C = -10;  // the curve stays below the scale, so nothing but grid and frame crosses it
  Plot->Plot.ManualScaling = 1;
  Plot->Plot.Grid = 1;
  Plot->Plot.TMin = 0, Plot->Plot.TMax = 3;
  Plot->Plot.YMin[1] = 1, Plot->Plot.YMax[1] = 5;
  ASSERT_TRUE(RunSystem(F.Form));
  const uint8_t gridMode = GeneralSettings().DefaultGridMode;
  auto& box = Window->PaintBox();
  // Sizes where the rounding and the label height give different counts (the window's first
  // size and the examples' among them).
  const QSize sizes[] = {{368, 231}, {560, 345}, {560, 380}, {800, 600}, {640, 900}};
  std::set<int> counts;
  for (const QSize& size : sizes) {
    GeneralSettings().DefaultGridMode = 0;
    box.resize(size);
    box.RebuildImage();
    const QImage img = box.Image();
    ASSERT_EQ(img.size(), size);
    const TValueAxisRows a = ReadValueAxis(img, box.Painter().DiagramRect[1]);
    // The engine's label height on this picture.
    QImage probe(size, QImage::Format_RGB32);
    int labelPx = 0;
    {
      velix::ui::TQtCanvas canvas(probe);
      TKXGraphic g(canvas, {0, 0, size.width(), size.height()});
      g.SetMinFontSize(7);
      g.SetPlotArea(true, 0.12f, 0.11f, 0.8f, 0.64f);  // the label size follows the area's width
      canvas.Font.Size = g.LabelFontSize;
      labelPx = canvas.TextHeight("");
    }
    const int height = a.Bottom - a.Top;
    const int n = std::clamp(static_cast<int>(std::lround(height / (3.0 * labelPx))), 1, 10);
    counts.insert(n);
    const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", " +
                             std::to_string(n) + " divisions of " + std::to_string(height) + " px";
    ASSERT_EQ(a.Grey.size(), static_cast<size_t>(n - 1)) << what;
    EXPECT_EQ(a.Solid, a.Grey) << what << ": not solid";
    for (int k = 1; k < n; ++k) {
      const double row = a.Bottom - k * static_cast<double>(height) / n;
      EXPECT_NEAR(a.Grey[n - 1 - k], row, 1.5) << what << ", line " << k;
    }
    // A label beside every division (its text centred on the row), and no ink half way between.
    const int labelRight = a.Left - 6;
    const double step = static_cast<double>(height) / n;
    for (int k = 0; k <= n; ++k) {
      const int row = static_cast<int>(std::lround(a.Bottom - k * step));
      EXPECT_TRUE(LabelInk(img, labelRight, row - 2, row + 2)) << what << ", label " << k;
      if (k < n) {
        const int mid = static_cast<int>(std::lround(a.Bottom - (k + 0.5) * step));
        EXPECT_FALSE(LabelInk(img, labelRight, mid - 1, mid + 1)) << what << ", between labels " << k << " and " << k + 1;
      }
    }
    // The setting's other styles: dashed lines in the same rows; above 4 no grid at all.
    GeneralSettings().DefaultGridMode = 1;
    box.RebuildImage();
    const QImage dashed = box.Image();
    const TValueAxisRows d = ReadValueAxis(dashed, box.Painter().DiagramRect[1]);
    EXPECT_EQ(d.Grey, a.Grey) << what;
    EXPECT_TRUE(d.Solid.empty()) << what << ": not dashed";
    GeneralSettings().DefaultGridMode = 5;
    box.RebuildImage();
    EXPECT_TRUE(ReadValueAxis(box.Image(), box.Painter().DiagramRect[1]).Grey.empty()) << what;
  }
  GeneralSettings().DefaultGridMode = gridMode;
  EXPECT_GE(counts.size(), 3u) << "the sizes give too few different counts to tell the rules apart";
}

// A time plot read from its record opens at the stored size, not at its form's first size: the
// window is mapped at that first size when the block is made, and the window system's late answer
// to it (a size the window reports after the stored one was asked for) is neither kept on the
// screen nor taken into the block.
TEST(TimePlotWindowSize, TheWindowSystemsAnswerToTheFirstSizeIsNotTheUsers) {
  velix::test::TestApp();
  if (!velix::ui::ToolResources().Loaded()) velix::ui::ToolResources().Load(VELIX_BINARY_DIR);
  TDisplayForm F;
  ui::InstallDisplayViews(F.Env);
  auto* plot = Add(F.Form, new TZeitverlauf(&F.Form));
  QWidget* window = dynamic_cast<QWidget*>(plot->View());
  ASSERT_NE(window, nullptr);
  const QSize first = window->size();
  // As the record gives it: shown, at (40, 260), 560 x 380.
  plot->BlockName = "Verlauf";
  plot->Window.Caption = "Verlauf";
  plot->Window.Left = 40, plot->Window.Top = 260, plot->Window.Width = 560, plot->Window.Height = 380;
  plot->WindowMinimized = 0;
  plot->AfterLoad();
  QCoreApplication::processEvents();
  ASSERT_EQ(window->size(), QSize(560, 380));
  ASSERT_NE(first, QSize(560, 380));
  // The window system reports the first size late.
  ASSERT_NE(window->windowHandle(), nullptr);
  window->windowHandle()->resize(first);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(560, 380));
  EXPECT_EQ(plot->Window.Width, 560);
  EXPECT_EQ(plot->Window.Height, 380);
  // A later placement from the block's data (as the dialog's OK gives one) keeps it.
  plot->AfterLoad();
  EXPECT_EQ(window->size(), QSize(560, 380));
}

// A data file dialog that answers with a fixed name.
struct TFixedDialogs : TDataFileDialogs {
  std::string Name;
  bool ExecuteSave(std::string& fileName, const std::string&) override {
    fileName = Name;
    return true;
  }
  bool ExecuteOpen(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return true; }
};

TEST_F(TPlotWindowRun, SaveCurveWritesADataFile) {
  EXPECT_FALSE(Window->CanSaveCurve() && Plot->Plot.TimeValues.Count() <= 1);
  ASSERT_TRUE(RunSystem(F.Form));
  ASSERT_TRUE(Window->CanSaveCurve());
  TFixedDialogs dialogs;
  dialogs.Name = F.File("kurve.sim");
  Window->SetDataFileDialogs(&dialogs);
  ASSERT_TRUE(Window->SaveCurve(1));
  const std::string text = ReadBytes(dialogs.Name);
  // Eight lines of project information, then one line per sample.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8 + 301);
}

}  // namespace
}  // namespace velix::display::test

namespace velix::display::test {
namespace {

void WriteBytes(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }

// Every file the window writes: a failure is reported with the file's name and the reason;
// an existing file stays as it was.
TEST_F(TPlotWindowRun, FileActionsReportFailuresWithNameAndReason) {
  ASSERT_TRUE(RunSystem(F.Form));
  TScriptedUiServices boxes;
  velix::ui::SetAppUiServices(&boxes);
  TFixedDialogs dialogs;
  Window->SetDataFileDialogs(&dialogs);
  WriteBytes(F.File("ordner"), "kein Ordner");
  struct TCase {
    std::string Name;
    int Error;
  };
  const TCase cases[] = {{F.File("fehlt/kurve.sim"), ENOENT}, {F.File("ordner/kurve.sim"), ENOTDIR}};
  for (const TCase& c : cases) {
    dialogs.Name = c.Name;
    EXPECT_FALSE(Window->SaveCurve(1)) << c.Name;
    EXPECT_FALSE(Window->ExportWMFTo(c.Name + ".wmf")) << c.Name;
  }
  ASSERT_EQ(boxes.Boxes().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const TCase& c = cases[i / 2];
    const std::string& text = boxes.Boxes()[i].Text;
    EXPECT_NE(text.find(c.Name), std::string::npos) << text;
    EXPECT_NE(text.find(SystemErrorText(c.Error)), std::string::npos) << text;
    EXPECT_EQ(boxes.Boxes()[i].Flags & MB_ICONMASK, MB_ICONERROR);
  }
  // A folder nobody may write to (root may write anywhere, so only for other users): the old
  // files stay.
  if (getuid() != 0) {
    std::filesystem::create_directories(F.File("fest"));
    WriteBytes(F.File("fest/kurve.sim"), "alt");
    WriteBytes(F.File("fest/bild.wmf"), "alt");
    std::filesystem::permissions(F.File("fest"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    dialogs.Name = F.File("fest/kurve.sim");
    EXPECT_FALSE(Window->SaveCurve(1));
    EXPECT_FALSE(Window->ExportWMFTo(F.File("fest/bild.wmf")));
    std::filesystem::permissions(F.File("fest"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(F.File("fest/kurve.sim")), "alt");
    EXPECT_EQ(ReadBytes(F.File("fest/bild.wmf")), "alt");
    EXPECT_EQ(boxes.Boxes().size(), 6u);
  }
  velix::ui::SetAppUiServices(nullptr);
  // A name without extension gets ".wmf".
  ASSERT_TRUE(Window->ExportWMFTo(F.File("bild")));
  EXPECT_EQ(ReadBytes(F.File("bild.wmf")).substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
}

}  // namespace
}  // namespace velix::display::test
