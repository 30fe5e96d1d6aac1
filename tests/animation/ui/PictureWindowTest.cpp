// The picture window offscreen: buffered rendering (paint events only copy), rulers and dot
// grid in design mode, closing, the size toggle, colour depth, key codes, the small dialogs and
// the window manager. With VELIX_SCREENSHOT_DIR set the windows are also saved as PNG files
// (run under xvfb-run with QT_QPA_PLATFORM=xcb to see them as on a desktop).
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/manager/AnxManager.h"
#include "animation/ui/KeyCodes.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"
#include "platform/UiServices.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"
#include "tests/support/ui/WindowManager.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <QKeyEvent>

#include <X11/keysym.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

void Shoot(QWidget& w, const char* name) {
  const char* dir = std::getenv("VELIX_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QApplication::processEvents();
  w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

class TCountingGraph : public TGraph {
 public:
  TCountingGraph(TPicture& w, TVariableValues& v) : TGraph(w, v) { Keyword = "COUNT"; }
  void Paint(TCanvas& c) override {
    TGraph::Paint(c);
    ++Paints;
    c.Rectangle(150, 150, 250, 200);
  }
  int Paints = 0;
};

TEST(PictureWindow, RendersOnRequestAndPaintEventsOnlyCopy) {
  App();
  TPicture p;
  auto* counter = static_cast<TCountingGraph*>(&p.Add(std::make_unique<TCountingGraph>(p, p.Values)));
  TPictureWindow w(p);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.size(), QSize(273, 238));
  EXPECT_EQ(p.Effects, &w);
  w.show();
  QApplication::processEvents();
  const int afterShow = counter->Paints;
  w.update();
  w.repaint();
  QApplication::processEvents();
  EXPECT_EQ(counter->Paints, afterShow);  // a paint event renders nothing
  w.Repaint();
  EXPECT_EQ(counter->Paints, afterShow + 1);
  // 273 x 238 is the outer size: the client is what the frame leaves of it.
  EXPECT_EQ(w.frameGeometry().size(), QSize(273, 238));
  EXPECT_EQ(p.Values[kClientWidthVariable], w.width());
  EXPECT_EQ(w.Buffer().size(), w.size());
}

TEST(PictureWindow, DesignModeRulersAndGrid) {
  App();
  TPicture p;
  p.Add(CreateElement(p, "SEPARATOR"));
  TPictureWindow w(p);
  w.resize(400, 300);
  p.DesignMode = true;
  w.show();
  QApplication::processEvents();
  w.Repaint();
  const QImage& b = w.Buffer();
  ASSERT_EQ(b.size(), QSize(400, 300));
  const QRgb black = qRgb(0, 0, 0);
  for (int x : {25, 50, 75, 125}) {  // short ticks
    EXPECT_EQ(b.pixel(x, 2), black) << x;
    EXPECT_NE(b.pixel(x, 6), black) << x;
  }
  for (int x : {100, 200, 300}) EXPECT_EQ(b.pixel(x, 8), black) << x;  // long ticks with numbers
  for (int y : {100, 200}) EXPECT_EQ(b.pixel(8, y), black) << y;
  EXPECT_EQ(b.pixel(50, 50), black);  // the dot grid
  EXPECT_EQ(b.pixel(375, 275), black);
  EXPECT_EQ(b.pixel(51, 50), qRgb(255, 255, 255));
  Shoot(w, "design_400x300");
  p.DesignMode = false;
  w.Repaint();
  EXPECT_EQ(w.Buffer().pixel(50, 50), qRgb(255, 255, 255));
}

TEST(PictureWindow, ClosingMinimisesAndTheSizeToggleGoesBothWays) {
  App();
  TPicture p;
  TPictureWindow w(p);
  w.show();
  QApplication::processEvents();
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_FALSE(close.isAccepted());
  const int height = w.height();
  w.QueueSizeToggle(1150, nullptr);
  EXPECT_EQ(w.height(), height);  // carried out from the event loop
  QApplication::processEvents();
  EXPECT_EQ(w.height(), height + 150);
  EXPECT_TRUE(p.Settings.Enlarged);
  w.QueueSizeToggle(1150, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(w.height(), height);
  EXPECT_FALSE(p.Settings.Enlarged);
  const int width = w.width();
  w.QueueSizeToggle(2040, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(w.width(), width + 40);
  // a code near the 32-bit limit: the window grows as far as it can instead of wrapping round
  // (hidden, so that no buffer of that size is painted)
  w.QueueSizeToggle(2040, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(w.width(), width);
  w.hide();
  w.resize(2100, w.height());  // wide enough for width + (code - 2000) to pass 2^31
  w.QueueSizeToggle(2147483647, nullptr);
  QApplication::processEvents();
  EXPECT_GT(w.width(), 2100);
  EXPECT_TRUE(p.Settings.Enlarged);
}

TEST(PictureWindow, APictureFileSetsCaptionBorderSizeAndColour) {
  App();
  TPicture p;
  TPictureWindow w(p);
  w.show();
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/animation/golden.anx"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(ReadPictureFile(p, bytes));
  w.ApplyPictureFileSettings();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Kühlkreislauf Ä"));
  EXPECT_EQ(w.size(), QSize(400, 300));
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);  // single border
  EXPECT_TRUE(w.isVisible());
  w.Repaint();
  EXPECT_EQ(w.Buffer().format(), QImage::Format_RGB16);  // PixelFormatIndex 5: 16 bits
  p.Settings.PixelFormatIndex = 0;
  w.Repaint();
  EXPECT_EQ(w.Buffer().pixel(5, 5), qRgb(0xC0, 0xC0, 0xC0));  // BackColor 12632256
}

// The border styles of a picture: only "none" drops title and frame, only the sizeable ones let
// the user size the window; the program's own size changes still reach a window of fixed size.
TEST(PictureWindow, BorderStylesDecideFrameAndWhetherTheUserMaySize) {
  App();
  struct {
    int style;
    bool frameless, sizeable, maximiseButton;
  } cases[] = {
      {0, true, false, true},  {1, false, false, false}, {2, false, true, true},
      {3, false, false, true}, {4, false, false, true},  {5, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    TPicture p;
    TPictureWindow w(p);
    w.show();
    p.Settings.BorderStyle = c.style;
    p.Settings.Width = 320;
    p.Settings.Height = 200;
    w.ApplyPictureFileSettings();
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(320, 200));
    EXPECT_EQ(bool(w.windowFlags() & Qt::FramelessWindowHint), c.frameless);
    EXPECT_EQ(w.windowType(), c.style == 4 || c.style == 5 ? Qt::Tool : Qt::Window);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(bool(w.windowFlags() & Qt::WindowMaximizeButtonHint), c.maximiseButton);
    EXPECT_EQ(w.minimumSize() != w.maximumSize(), c.sizeable);
    if (!c.sizeable) {
      EXPECT_EQ(w.maximumSize(), QSize(320, 200));
    }
    w.ResizeClient(400, 250);  // the designer's client-size arrows
    EXPECT_EQ(w.size(), QSize(400, 250));
    EXPECT_EQ(w.minimumSize() != w.maximumSize(), c.sizeable);
    w.QueueSizeToggle(1150, nullptr);  // an element's enlarge toggle
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(400, 400));
    if (!c.sizeable) {
      EXPECT_EQ(w.maximumSize(), QSize(400, 400));
    }
    // The host record's settings take the same way.
    p.Settings.Left = 10, p.Settings.Top = 20;
    p.Settings.PreSimVisible = true;
    w.ApplySettings();
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(320, 200));
    EXPECT_EQ(bool(w.windowFlags() & Qt::FramelessWindowHint), c.frameless);
    EXPECT_EQ(w.windowType(), c.style == 4 || c.style == 5 ? Qt::Tool : Qt::Window);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.minimumSize() != w.maximumSize(), c.sizeable);
  }
}

// With "Hilfe" shown the menu bar stands above the client area: the picture starts below it,
// CW and CH are the size under it, and a press on a point of the picture reaches that point.
TEST(PictureWindow, HelpMenuStandsAboveTheClientArea) {
  App();
  TPicture p;
  auto* counter = static_cast<TCountingGraph*>(&p.Add(std::make_unique<TCountingGraph>(p, p.Values)));
  (void)counter;
  TPictureWindow w(p);
  p.Settings.Width = 300;
  p.Settings.Height = 240;
  p.Settings.HelpMenu = true;
  w.ApplySettings();
  w.show();
  QApplication::processEvents();
  auto* menu = w.findChild<QMenuBar*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isVisible());
  const int top = menu->geometry().bottom() + 1;
  ASSERT_GT(top, 0);
  w.Repaint();
  EXPECT_EQ(p.Values[kClientWidthVariable], w.width());
  EXPECT_EQ(p.Values[kClientHeightVariable], w.height() - top);
  EXPECT_EQ(w.Buffer().size(), QSize(w.width(), w.height() - top));
  // the counting element's rectangle from (150, 150): its outline on the screen lies top lower
  const QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixel(200, 150 + top), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(200, 150), qRgb(255, 255, 255));
  w.SetHelpMenuVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(p.Values[kClientHeightVariable], w.height());
}

TEST(PictureWindow, PauseTimerGivesThePauseBack) {
  App();
  TPicture p;
  TPictureWindow w(p);
  EXPECT_TRUE(p.PauseAllowed);
  EXPECT_FALSE(w.PauseTimer().isActive());
  p.Effects->StartPauseTimer();
  EXPECT_FALSE(p.PauseAllowed);
  EXPECT_TRUE(w.PauseTimer().isActive());
  EXPECT_EQ(w.PauseTimer().interval(), 500);
  w.PauseTimerTimer();  // the tick, without waiting for it
  EXPECT_TRUE(p.PauseAllowed);
  EXPECT_FALSE(w.PauseTimer().isActive());
  EXPECT_EQ(w.DisabledBitmap().size(), QSize(8, 8));
}

TEST(PictureWindow, ColourDepthConvertsTheRenderedImage) {
  App();
  TPicture p;
  TPictureWindow w(p);
  w.show();
  QApplication::processEvents();
  const struct {
    int index;
    QImage::Format format;
  } cases[] = {{0, QImage::Format_RGB32},  {1, QImage::Format_Mono},   {3, QImage::Format_Indexed8},
               {4, QImage::Format_RGB555}, {5, QImage::Format_RGB16},  {6, QImage::Format_RGB888},
               {7, QImage::Format_RGB32},  {9, QImage::Format_RGB32},  {-1, QImage::Format_RGB32}};
  for (const auto& c : cases) {
    p.Settings.PixelFormatIndex = c.index;
    w.Repaint();
    EXPECT_EQ(w.Buffer().format(), c.format) << c.index;
  }
  // 4 bits per pixel: at most the 16 colours of the standard table.
  for (int k = 0; k < 40; ++k) {
    auto circle = CreateElement(p, "CIRCLE");
    std::string rest = std::to_string(RGB(k * 6, 255 - k * 5, k * 3)) + "\t" + std::to_string(RGB(k * 6, 255 - k * 5, k * 3)) +
                       "\t1\t-1\t0\t0\tc\t" + std::to_string(20 + (k % 8) * 30) + "\t" + std::to_string(20 + (k / 8) * 30) +
                       "\t10\t0";
    circle->ReadLine(rest);
    p.Add(std::move(circle));
  }
  p.Settings.PixelFormatIndex = 2;
  w.Repaint();
  const QImage& four = w.Buffer();
  EXPECT_EQ(four.format(), QImage::Format_Indexed8);
  EXPECT_LE(four.colorCount(), 16);
}

// The run's end shows a hidden window but leaves a minimised one minimised (closing minimises
// it); the activation control restores it.
TEST(PictureWindow, RunEndShowsWithoutRestoring) {
  App();
  TPicture p;
  TPictureWindow w(p);
  w.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(w.isMinimized());
  p.EndRun();
  EXPECT_TRUE(w.isMinimized());
  w.hide();
  p.EndRun();
  EXPECT_TRUE(w.isVisible());
}

// In design mode a minimise is undone and only beeps; outside it the window minimises.
TEST(PictureWindow, DesignModeKeepsTheWindowFromMinimising) {
  App();
  TPicture p;
  TPictureWindow w(p);
  w.show();
  QApplication::processEvents();
  for (const bool design : {true, false}) {
    p.DesignMode = design;
    w.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(w.isMinimized(), !design) << design;
    w.showNormal();
    QApplication::processEvents();
  }
}

// A window without a client area draws nothing, and says nothing about painters.
TEST(PictureWindow, ZeroSizeRendersQuietly) {
  App();
  static std::vector<std::string> messages;
  messages.clear();
  const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    messages.push_back(m.toStdString());
  });
  TPicture p;
  p.Add(CreateElement(p, "SEPARATOR"));
  TPictureWindow w(p);
  w.show();
  QApplication::processEvents();
  TBitmap image(0, 0, clWhite);
  w.RenderClientImage(image);
  p.Settings.PixelFormatIndex = 3;
  w.setFixedSize(0, 0);
  w.Repaint();
  QApplication::processEvents();
  qInstallMessageHandler(old);
  for (const std::string& m : messages) EXPECT_EQ(m.find("QPainter"), std::string::npos) << m;
}

// "Hilfe": a ".hlp" help file opens its main index page; a topic that is no integer raises the
// conversion error and opens nothing.
// Records the files handed to the desktop's viewer instead of starting one, for its lifetime.
class TOpened {
 public:
  TOpened() : saved_(velix::ui::ViewerStarter()) {
    velix::ui::ViewerStarter() = [this](const QString& file, velix::ui::TViewerFailure) {
      Urls.push_back(QUrl::fromLocalFile(file));
    };
  }
  ~TOpened() { velix::ui::ViewerStarter() = saved_; }
  TOpened(const TOpened&) = delete;
  TOpened& operator=(const TOpened&) = delete;
  std::vector<QUrl> Urls;

 private:
  std::function<void(const QString&, velix::ui::TViewerFailure)> saved_;
};

TEST(PictureWindow, HelpOpensTheIndexOfAHelpFolderAndRefusesABadTopic) {
  App();
  const std::string folder = std::string(VELIX_BINARY_DIR) + "/picture-help-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder + "/TEST.HLP");
  std::ofstream(folder + "/TEST.HLP/index.html") << "<html></html>";
  TOpened opened;
  TScriptedUiServices ui;
  velix::ui::SetAppUiServices(&ui);
  TPicture p;
  TPictureWindow w(p);
  const struct {
    std::string HelpFile;
    std::string Opened;  // empty: nothing
    bool Box;
  } cases[] = {
      {folder + "/TEST.HLP", folder + "/TEST.HLP/index.html", false},
      {folder + "/TEST.HLP#12", folder + "/TEST.HLP/index.html", false},
      {folder + "/x.htm#abc", "", true},
      // a file no folder holds is taken from the plug-in's folder, and started also when missing
      {folder + "/liesmich.txt", PlugInFolder().toStdString() + "/liesmich.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HelpFile);
    opened.Urls.clear();
    const std::size_t boxes = ui.Boxes().size();
    p.Settings.HelpFile = c.HelpFile;
    w.findChild<QMenuBar*>()->actions().at(0)->trigger();  // "Hilfe"
    if (c.Opened.empty())
      EXPECT_TRUE(opened.Urls.empty());
    else
      EXPECT_EQ(opened.Urls, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(c.Opened))});
    EXPECT_EQ(ui.Boxes().size(), boxes + (c.Box ? 1 : 0));
  }
  EXPECT_EQ(ui.Boxes().back().Text, "'abc' ist kein gültiger Integerwert");
  velix::ui::SetAppUiServices(nullptr);
  std::filesystem::remove_all(folder);
}

// An element drawn only while its input lies within its bounds.
class TShownGraph : public TGraph {
 public:
  TShownGraph(TPicture& w, TVariableValues& v) : TGraph(w, v) { Keyword = "SHOWN"; }
  void Paint(TCanvas& c) override {
    TGraph::Paint(c);
    if (IsShownByInput()) c.Rectangle(10, 10, 50, 50);
  }
};

// A visibility bound that is no number reaches the program's error box after the paint that met
// it (not from inside it), once per element and text however often the window repaints; a
// windowed control alike.
TEST(PictureWindow, AVisibilityBoundThatIsNoNumberReachesTheErrorBoxOnce) {
  App();
  TScriptedUiServices ui;
  velix::ui::SetAppUiServices(&ui);
  TPicture p;
  auto* counter = static_cast<TShownGraph*>(&p.Add(std::make_unique<TShownGraph>(p, p.Values)));
  auto* edit = &p.Add(CreateElement(p, "EDIT"));
  for (TGraph* g : {static_cast<TGraph*>(counter), edit}) {
    g->CIn = "I1";
    g->CInMin = "I1-5";
    g->CInMax = "10";
  }
  {
    TPictureWindow w(p);
    w.show();
    w.Repaint();
    p.UpdateOutputs();
    EXPECT_TRUE(ui.Boxes().empty()) << "no box inside the paint";
    QApplication::processEvents();
    ASSERT_EQ(ui.Boxes().size(), 2U);
    for (const auto& box : ui.Boxes()) {
      EXPECT_EQ(box.Text, "'I1-5' ist kein gültiger Gleitkommawert");
      EXPECT_EQ(box.Caption, "ANX");
      EXPECT_EQ(box.Flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    }
    for (int i = 0; i < 5; ++i) {
      w.Repaint();
      p.UpdateOutputs();
      QApplication::processEvents();
    }
    EXPECT_EQ(ui.Boxes().size(), 2U) << "a repaint does not bring the box back";
    counter->CInMax = "zehn";
    counter->CInMin = "0";
    w.Repaint();
    QApplication::processEvents();
    ASSERT_EQ(ui.Boxes().size(), 3U) << "another text is reported";
    EXPECT_EQ(ui.Boxes().back().Text, "'zehn' ist kein gültiger Gleitkommawert");
  }
  velix::ui::SetAppUiServices(nullptr);
}

// The form's first size is its outer size: under a window manager that frames its windows the
// frame counts into the 273 x 238, and the frame's right edge is the screen's (run on a private
// virtual display below). A picture file's size placed before the frame is known stays.
TEST(PictureWindow, TheFirstSizeIsTheOuterSize) {
  App();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    TPicture p;
    TPictureWindow w(p);
    w.show();
    ASSERT_TRUE(velix::test::WaitUntil([&] { return w.frameGeometry().size() != w.size(); })) << "no frame";
    EXPECT_TRUE(velix::test::WaitUntil([&] { return w.frameGeometry().size() == QSize(273, 238); }))
        << w.frameGeometry().width() << " x " << w.frameGeometry().height();
    const QRect screen = w.screen()->geometry();
    EXPECT_TRUE(velix::test::WaitUntil([&] { return w.frameGeometry().right() == screen.right(); }))
        << w.frameGeometry().right() << " " << screen.right();
    EXPECT_EQ(w.frameGeometry().top(), 0);
  }
  {
    TPicture p;
    TPictureWindow w(p);
    p.Settings.Width = 400;
    p.Settings.Height = 300;
    w.ApplyPictureFileSettings();
    w.show();
    ASSERT_TRUE(velix::test::WaitUntil([&] { return w.frameGeometry().size() != w.size(); })) << "no frame";
    velix::test::WaitUntil([] { return false; }, 300);  // the frame's events are served
    EXPECT_EQ(w.size(), QSize(400, 300));
  }
  velix::test::StopWindowManager(manager);
}

TEST(PictureWindowOnX11, TheFirstSizeIsTheOuterSize) {
  App();
  velix::test::RunUnderVirtualDisplay("PictureWindow.TheFirstSizeIsTheOuterSize");
}

// The registered viewer is found by the extension from the name's first "."; the file need
// not exist. No viewer: the error box.
TEST(SmallDialogs, RegisteredViewerGoesByTheExtensionFromTheFirstPoint) {
  App();
  TOpened opened;
  TScriptedUiServices ui;
  velix::ui::SetAppUiServices(&ui);
  const struct {
    const char* Name;
    bool Opens;
  } cases[] = {{"/no/such/folder/notes.txt", true}, {"/tmp/report.b/notes.txt", false}, {"/tmp/plain", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    opened.Urls.clear();
    const std::size_t boxes = ui.Boxes().size();
    EXPECT_EQ(OpenWithRegisteredViewer(nullptr, QString::fromUtf8(c.Name)), c.Opens);
    EXPECT_EQ(opened.Urls.size(), c.Opens ? 1u : 0u);
    EXPECT_EQ(ui.Boxes().size(), boxes + (c.Opens ? 0 : 1));
  }
  EXPECT_EQ(ui.Boxes().back().Text, "Anzeigeprogramm Datei /tmp/plain nicht gefunden!");
  velix::ui::SetAppUiServices(nullptr);
}

// The help viewers start with the name whether the file exists or not; a missing file is the
// viewer's to tell, not a missing browser.
TEST(SmallDialogs, HtmlAndChmViewersStartAlsoForAMissingFile) {
  App();
  TOpened opened;
  TScriptedUiServices ui;
  velix::ui::SetAppUiServices(&ui);
  const QString html = QStringLiteral("/no/such/folder/hilfe.htm");
  const QString chm = QStringLiteral("/no/such/folder/hilfe.chm");
  EXPECT_TRUE(OpenHtmlFile(nullptr, html));
  EXPECT_TRUE(OpenChmFile(nullptr, chm, 12));
  EXPECT_EQ(opened.Urls, (std::vector<QUrl>{QUrl::fromLocalFile(html), QUrl::fromLocalFile(chm)}));
  EXPECT_TRUE(ui.Boxes().empty());
  velix::ui::SetAppUiServices(nullptr);
}

TEST(SmallDialogs, AboutBoxShowsThePlugInsIcon) {
  App();
  TANXInfoDialog info;
  auto* icon = info.findChild<QLabel*>(QStringLiteral("Icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
  EXPECT_EQ(info.size(), QSize(280, 196));
}

TEST(PictureWindow, WindowsKeyCodes) {
  const struct {
    int qt;
    int32_t vk;
  } cases[] = {{Qt::Key_A, 65}, {Qt::Key_Z, 90},      {Qt::Key_0, 48},      {Qt::Key_F1, 112},
               {Qt::Key_F12, 123}, {Qt::Key_Delete, 46}, {Qt::Key_Return, 13}, {Qt::Key_Left, 37},
               {Qt::Key_Space, 32}, {Qt::Key_Escape, 27}, {Qt::Key_unknown, 0}};
  for (const auto& c : cases) EXPECT_EQ(WindowsKeyCode(c.qt), c.vk) << c.qt;
}

// A key's code belongs to the key: the keys of a German layout have codes of their own, a letter
// keeps its code in either case, the numeric pad's keys are not the main keys; events without
// the server's key (offscreen) take Qt's key and its keypad flag the same way.
TEST(PictureWindow, KeyCodesOfTheKeyItself) {
  const struct {
    uint32_t sym;
    int32_t vk;
  } syms[] = {{XK_adiaeresis, 222}, {XK_odiaeresis, 192}, {XK_udiaeresis, 186}, {XK_ssharp, 219},
              {XK_numbersign, 191}, {XK_less, 226},       {XK_plus, 187},       {XK_minus, 189},
              {XK_dead_circumflex, 220}, {XK_dead_acute, 221}, {XK_q, 81},      {XK_Q, 81},
              {XK_1, 49},           {XK_KP_5, 101},       {XK_KP_Add, 107},     {XK_KP_Subtract, 109},
              {XK_KP_Multiply, 106}, {XK_KP_Divide, 111}, {XK_KP_Separator, 110}, {XK_KP_Home, 36},
              {XK_Shift_R, 16},     {XK_ISO_Level3_Shift, 18}, {XK_exclam, 0}};
  for (const auto& c : syms) EXPECT_EQ(KeyCodeOfKeySym(c.sym), c.vk) << std::hex << c.sym;
  const struct {
    int qt;
    bool keypad;
    int32_t vk;
  } keys[] = {{Qt::Key_Adiaeresis, false, 222}, {Qt::Key_Odiaeresis, false, 192}, {Qt::Key_Udiaeresis, false, 186},
              {Qt::Key_ssharp, false, 219},     {Qt::Key_NumberSign, false, 191},  {Qt::Key_Less, false, 226},
              {Qt::Key_5, true, 101},           {Qt::Key_5, false, 53},            {Qt::Key_Plus, true, 107},
              {Qt::Key_Plus, false, 187},       {Qt::Key_Asterisk, true, 106},     {Qt::Key_Minus, true, 109}};
  for (const auto& k : keys) EXPECT_EQ(WindowsKeyCode(k.qt, k.keypad), k.vk) << k.qt << " keypad " << k.keypad;
  QKeyEvent padFive(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(WindowsKeyCode(padFive), 101);
}

// Tab and Shift+Tab pressed while the picture window itself has the focus reach the elements
// (key-down and key-up, code 9) and still move the focus on to the window's controls.
TEST(PictureWindow, TabReachesTheElementsWhileTheWindowHasTheFocus) {
  App();
  class TKeyProbe : public TGraph {
   public:
    using TGraph::TGraph;
    void KeyDown(int32_t key) override { Keys.push_back(key); }
    void KeyUp(int32_t key) override { Keys.push_back(-key); }
    std::vector<int32_t> Keys;
  };
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
  } presses[] = {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.Key);
    TPicture p;
    auto& probe = static_cast<TKeyProbe&>(p.Add(std::make_unique<TKeyProbe>(p, p.Values)));
    TPictureWindow w(p);
    auto* edit = new QLineEdit(&w);  // a control the focus can move to
    w.show();
    w.activateWindow();
    w.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &w);
    QKeyEvent down(QEvent::KeyPress, press.Key, press.Modifiers);
    QApplication::sendEvent(&w, &down);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The key-up goes where the focus is now.
    QKeyEvent up(QEvent::KeyRelease, press.Key, press.Modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
    EXPECT_EQ(probe.Keys, (std::vector<int32_t>{9, -9}));
  }
}

TEST(SmallDialogs, CaptionsSizesAndControls) {
  App();
  TMemoDialog memo;
  TANXInfoDialog info;
  TANXPasswordDialog password;
  TBMPShowDialog bitmap;
  EXPECT_EQ(bitmap.size(), QSize(313, 214));
  TTXTShowDialog text;
  const struct {
    QDialog* dialog;
    const char* caption;
    QSize size;
    const char* shot;
  } cases[] = {{&memo, "Info", {460, 288}, "dialog_memo"},
               {&info, "Info", {280, 196}, "dialog_info"},
               {&password, "Passwortschutz", {219, 82}, "dialog_password"},
               // 313 x 214 as designed; the bitmap then sizes the client (80 x 40 + 41)
               {&bitmap, "Dialog", {80, 81}, "dialog_bitmap"},
               {&text, "Dialog", {420, 321}, "dialog_text"}};
  memo.Memo1->setPlainText(QStringLiteral("Füllstand über Grenzwert"));
  QImage image(80, 40, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  bitmap.SetImage(image);
  text.Memo1->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
  password.Edit1->setText(QStringLiteral("geheim"));
  for (const auto& c : cases) {
    EXPECT_EQ(c.dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.dialog->size(), c.size) << c.caption;
    c.dialog->show();
    Shoot(*c.dialog, c.shot);
    c.dialog->hide();
  }
  EXPECT_EQ(info.VersionLabel->text(), QStringLiteral("6.0.0.439"));
  EXPECT_EQ(password.Edit1->echoMode(), QLineEdit::Password);
}

// Return and the pad's Enter in the text view are the dialog's OK (the text stays as shown);
// other keys reach the text.
TEST(SmallDialogs, ReturnInTheTextViewPressesOk) {
  App();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    TTXTShowDialog text;
    text.Memo1->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    text.show();
    text.activateWindow();
    text.Memo1->setFocus();
    QApplication::processEvents();
    QTest::keyClick(text.Memo1, Qt::Key_End);
    QTest::keyClick(text.Memo1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(text.result(), QDialog::Accepted) << key;
    EXPECT_FALSE(text.isVisible()) << key;
    EXPECT_EQ(text.Memo1->toPlainText(), QStringLiteral("Zeile 1\nZeile 2")) << key;
  }
  TTXTShowDialog text;
  text.show();
  text.Memo1->setFocus();
  QTest::keyClick(text.Memo1, Qt::Key_A);
  EXPECT_EQ(text.Memo1->toPlainText(), QStringLiteral("a"));
  EXPECT_TRUE(text.isVisible());
}

TEST(WindowManager, ListsPicturesAndShowsOneByCaption) {
  App();
  TPicture a, b;
  TPictureWindow wa(a), wb(b);
  wa.setWindowTitle(QStringLiteral("Kessel"));
  wb.setWindowTitle(QStringLiteral("Pumpe"));
  const int registered = ANXManRegisteredCount();
  AddANXForm(&wa);
  AddANXForm(&wb);
  AddANXForm(&wb);  // again: still once
  EXPECT_EQ(ANXManRegisteredCount(), registered + 2);
  InitANXManager(nullptr);
  AddANXFormMan(&wa);
  AddANXFormMan(&wb);
  SetANXFormCaption(&wb);
  EXPECT_EQ(ANXManListedCount(), 2);
  auto* manager = static_cast<QWidget*>(GetANXManForm());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->windowTitle(), QStringLiteral("ANX-Fenstermanager"));
  EXPECT_EQ(GetANXManFormState(), 1);
  Shoot(*manager, "manager_two_pictures");
  ShowANXForm("Pumpe");
  EXPECT_TRUE(wb.isVisible());
  EXPECT_FALSE(wa.isVisible());
  SetANXManFormState(0);
  EXPECT_EQ(GetANXManFormState(), 0);
  for (QWidget* w : {static_cast<QWidget*>(&wa), static_cast<QWidget*>(&wb)}) {
    RemoveANXFormMan(w);
    RemoveANXForm(w);
  }
  EXPECT_EQ(ANXManListedCount(), 0);
  EXPECT_EQ(ANXManRegisteredCount(), registered);
}

}  // namespace
}  // namespace velix::anx

