// Printing, screenshots, the documentation dialog and the viewer on the offscreen platform,
// checked with outside readers: pdfinfo, pdftotext and pdftoppm for the printed PDF, python3-pil
// for a BMP file, unrtf for the words the viewer shows, and a small program that records the
// arguments it was started with.
#include <gtest/gtest.h>

#include <QToolBar>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <unistd.h>

#include "foundation/RtfReader.h"
#include "foundation/StringLibrary.h"
#include "platform/rtl/Cp1252.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/RichEditForm.h"
#include "foundation/ui/ToolBar.h"
#include "foundation/ui/RulerBar.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/DocumentExport.h"
#include "shell/PictureExport.h"
#include "shell/MainForm.h"
#include "shell/ui/DocumentDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/OverviewWindow.h"
#include "shell/ui/PictureExportDialogs.h"
#include "shell/ui/PrintOptionsDialog.h"
#include "shell/ui/DiagramView.h"
#include "model/PaintWindow.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

bool Have(const char* tool) { return !Shell(std::string("command -v ") + tool).empty(); }

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class Output : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    velix::test::TestApp();  // the suite's application, as the program's
    if (LoadResString(1581).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    // The program loads its tool glyphs and hints at start; the viewer's tool bar takes them.
    // (An earlier test of this binary may have loaded them from a folder without them.)
    ToolResources().Load(VELIX_BINARY_DIR);
  }
  Output() { fs::create_directories(dir); }
  ~Output() override { fs::remove_all(dir); }

  model::TBlock* Block(const std::string& name, int x, int y) {
    auto* b = new model::TBlock(&form, "PT1", 314, 1, 1, x, y, 72, 52, false, -1);
    b->BlockName = name;
    form.BlockList.Add(b);
    return b;
  }
  // Named blocks spread over 3 x 2 A4 pages at 100 %.
  void PrintFixture() {
    Block("Alpha", 100, 100);
    Block("Beta", 800, 300);
    Block("Gamma", 1500, 1100);
    form.SystemFileName = (dir / "anlage.bsy").string();
    form.ProjectInfo.SetLine(6, "Projekt7");
    form.ProjectInfo.SetLine(7, "Bearbeiterin");
    form.ProjectInfo.SetLine(8, "Laborabteilung");
    form.PrintOptions = {1, 1, 1, 100, 1, false, false, true, true, false, false, false};
  }

  fs::path dir = fs::temp_directory_path() / ("velix_out_" + std::to_string(::getpid()));
  TMainForm form;
  TScriptedUiServices ui;
};

TEST_F(Output, PrintedPagesHoldTheBlocksAndTheLegendWhereTheLayoutPutsThem) {
  if (!Have("pdftotext") || !Have("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
  PrintFixture();
  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = (dir / "druck.pdf").string();
  MakePdfPrinter(printer, QString::fromStdString(pdf));
  ASSERT_TRUE(PrintSystem(form, printer));
  const model::TOverviewForm& ov = form.Overview;
  ASSERT_EQ(ov.PageColumns, 3);
  ASSERT_EQ(ov.PageRows, 2);
  EXPECT_TRUE(std::regex_search(Shell("pdfinfo '" + pdf + "'"), std::regex("Pages:\\s+6\\n")));
  const int pw = ov.PageRect.Width(), ph = ov.PageRect.Height();
  auto pageOf = [&](long double x, long double y) {
    return static_cast<int>(y * 7.2L) / ph * 3 + static_cast<int>(x * 7.2L) / pw + 1;
  };
  auto pageText = [&](int page) {
    return Shell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
  };
  for (const model::TBlock* b : {form.BlockList.Get(0), form.BlockList.Get(1), form.BlockList.Get(2)}) {
    const int page = pageOf(b->xPos + 36, b->yPos + 6);
    EXPECT_NE(pageText(page).find(b->BlockName), std::string::npos) << b->BlockName << " page " << page;
  }
  EXPECT_EQ(pageText(1).find("Gamma"), std::string::npos);
  // The legend fills the lower right of the drawing frame (extent + 25): its texts start at
  // the legend's left edge plus a fiftieth of its width.
  const long double right = (1571 + 25) * 7.2L, bottom = (1151 + 25) * 7.2L;
  const int legendPage = static_cast<int>(bottom - 1) / ph * 3 + static_cast<int>(right * 0.5L + right * 0.01L) / pw + 1;
  const std::string legend = pageText(legendPage);
  // The system file's name as far as the legend's line holds it: its start, whatever its folder.
  const std::string named = form.SystemFileName.substr(0, 12);
  for (const std::string word : {"Systemdatei", named.c_str(), "Projekt7", "Bearbeiterin", "Laborabteilung"})
    EXPECT_NE(legend.find(word), std::string::npos) << word << " on page " << legendPage << ":\n" << legend;

  // Alpha's left frame edge at Round(100 * 7.2) = 720 on page 1.
  if (Have("pdftoppm")) {
    const std::string png = (dir / "seite").string();
    Shell("pdftoppm -r 600 -f 1 -l 1 -x 0 -y 0 -W 1200 -H 1200 -png '" + pdf + "' '" + png + "'");
    QImage page;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".png") page.load(QString::fromStdString(e.path().string()));
    ASSERT_FALSE(page.isNull());
    const int y = static_cast<int>((100 + 30) * 7.2L);
    int x = 600;
    while (x < 900 && qGray(page.pixel(x, y)) > 100) ++x;
    EXPECT_NEAR(x, 720, 2);
  }
}

TEST_F(Output, FitToPagePrintsOnePage) {
  if (!Have("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
  PrintFixture();
  form.PrintOptions.Format = 2;
  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = (dir / "fit.pdf").string();
  MakePdfPrinter(printer, QString::fromStdString(pdf));
  ASSERT_TRUE(PrintSystem(form, printer));
  EXPECT_TRUE(std::regex_search(Shell("pdfinfo '" + pdf + "'"), std::regex("Pages:\\s+1\\n")));
}

TEST_F(Output, ScreenshotsReachTheClipboardAtTheExtentWithMargin) {
  model::TBlock* a = Block("A", 50, 40);
  form.BMPExportOptions = {1, 1, 1, 640, 480, true};
  for (bool colour : {false, true}) {
    QGuiApplication::clipboard()->clear();
    if (colour) {
      form.Overview.CalcSystemExtent(true);
      ASSERT_TRUE(ExportBitmapSlow(form, ui, "", form.Overview.Extent.Right, form.Overview.Extent.Bottom, true));
    } else {
      ASSERT_TRUE(ExportBitmap(form, ui, "", true));
    }
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(a->Right() + 25, a->Bottom() + 25)) << colour;
    EXPECT_EQ(form.BMPExportOptions.Width, 640);
    EXPECT_FALSE(form.Overview.BitmapExport || form.Overview.SlowBitmapExport);
  }
}

TEST_F(Output, BitmapFileReadByPil) {
  Block("A", 50, 40);
  form.BMPExportOptions = {1, 1, 1, 250, 150, true};
  const std::string file = (dir / "bild.bmp").string();
  ASSERT_TRUE(ExportBitmap(form, ui, file, false));
  const std::string out = Shell("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + file +
                              "').convert('RGB'); print(i.size, i.getpixel((1, 1)), i.getpixel((50, 40)))\" 2>&1");
  if (out.find("No module") != std::string::npos) GTEST_SKIP() << "python3-pil not installed";
  // Extent with margin 146 x 116; scale min(150 / 116, 250 / 146) = 1.2931: A's corner at
  // Round(50 * 1.2931) = 65, Round(40 * 1.2931) = 52.
  EXPECT_EQ(out.substr(0, 22), "(250, 150) (255, 255, ");
  const std::string corner = Shell("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + file +
                                 "').convert('RGB'); print(i.getpixel((65, 52)), i.getpixel((64, 51)))\"");
  EXPECT_EQ(corner, "(0, 0, 0) (255, 255, 255)\n");
}

// A picture whose two copies the memory cannot hold is refused with a message (a machine of
// 1 GiB here, so that the test allocates nothing).
TEST_F(Output, TooLargeBitmapIsRefusedWithAMessage) {
  Block("A", 50, 40);
  const auto machine = shell::PictureMemory();
  shell::PictureMemory() = [] { return 1ull << 30; };
  form.BMPExportOptions = {1, 1, 1, 15000, 12000, true};
  const std::string file = (dir / "gross.bmp").string();
  EXPECT_FALSE(ExportBitmap(form, ui, file, false));
  shell::PictureMemory() = machine;
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Output, OtherProgramGetsTheFileAsItsOneArgument) {
  Block("A", 50, 40);
  const fs::path recorder = dir / "recorder.sh";
  const fs::path record = dir / "args.txt";
  {
    std::ofstream s(recorder);
    // The record is written under a temporary name and renamed into place, so it appears whole.
    s << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record.string()
      << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  fs::permissions(recorder, fs::perms::owner_all);
  form.SystemFileName = (dir / "anl 'x\" y.bsy").string();
  TCreateDocDlg dlg(form, ui);
  dlg.RB4->setChecked(true);
  dlg.AppEdit->setText(QString::fromStdString(recorder.string()));
  ASSERT_TRUE(dlg.Button1Click());
  const std::string rtf = (dir / "anl 'x\" y.RTF").string();
  // The program runs detached: wait for its record (a minute at most, only against a hang; a busy
  // machine may take its time starting a process).
  for (int i = 0; i < 6000 && !fs::exists(record); ++i) QThread::msleep(10);
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, rtf);
  EXPECT_TRUE(fs::exists(rtf));

  TCreateDocDlg missing(form, ui);
  missing.RB4->setChecked(true);
  missing.AppEdit->setText(QString::fromStdString((dir / "fehlt").string()));
  EXPECT_FALSE(missing.Button1Click());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, form.MessageText(1244));
  EXPECT_EQ(missing.result(), 0);  // still open
}

TEST_F(Output, ViewerShowsTheWordsUnrtfReads) {
  if (!Have("unrtf")) GTEST_SKIP() << "unrtf not installed";
  Block("Regler {1}", 50, 40);
  Block("Strecke Süd", 250, 40);
  form.SystemFileName = (dir / "anlage.bsy").string();
  form.ProjectInfo.SetLine(6, "Anlage Nord");
  form.DocOptions.WriteSimParameters = true;
  form.DocOptions.ExtendedRtf = true;
  const std::string file = (dir / "anlage.rtf").string();
  std::string error;
  ASSERT_TRUE(shell::GenerateDocFile(form, file, error)) << error;
  TRichEditForm viewer;
  ASSERT_TRUE(viewer.LoadRtfViewerFile(QString::fromStdString(file)));
  EXPECT_EQ(viewer.windowTitle(), "RTF-Viewer - anlage.rtf");
  EXPECT_TRUE(viewer.StatusPanel1->text().isEmpty());
  // unrtf's text mode writes Latin-1; every word it shows comes in the viewer in the same order.
  const std::vector<std::string> shown = Words(viewer.Editor->toPlainText().toStdString());
  size_t at = 0, matched = 0;
  for (const std::string& w : Words(rtl::Cp1252ToUtf8(Shell("unrtf --text '" + file + "' 2>/dev/null | grep -av '^###'")))) {
    if (w.find_first_not_of('-') == std::string::npos) continue;  // its separator line
    while (at < shown.size() && shown[at] != w) ++at;
    ASSERT_LT(at, shown.size()) << "missing or out of order: " << w;
    ++matched, ++at;
  }
  EXPECT_GE(matched, 20u);
  viewer.Editor->insertPlainText("x");
  EXPECT_EQ(viewer.StatusPanel1->text(), QString::fromUtf8("Geändert"));
}

TEST_F(Output, OverviewWindowDrawsTheWholeDiagram) {
  Block("A", 50, 40);
  Block("B", 1450, 940);
  TOverviewForm window(form);
  window.resize(304, 204);
  bool shown = false;
  window.OnVisibilityChanged = [&](bool v) { shown = v; };
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(form.Overview.Visible);
  const QImage image = window.grab().toImage();
  // Extent 1546 x 1016 with margin into 300 x 200: the far block's left frame edge is in.
  const float s = form.Overview.Scale;
  EXPECT_NEAR(s, 300.0 / 1546, 1e-5);
  const int x = 2 + static_cast<int>(std::lround(1450 * s)), y = 2 + static_cast<int>(std::lround((940 + 30) * s));
  EXPECT_LT(qGray(image.pixel(x, y)), 100);
  window.hide();
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// The three windows as a user sees them: the overview of an example system, the print options
// with a 3 x 2 preview and the viewer with a generated document. With VELIX_SCREENSHOT_DIR set
// (under Xvfb with a window manager) the screen is saved there for a look.
TEST_F(Output, PrintCommandSaysWhereThePdfWentOrThatItFailed) {
  // The offscreen platform has no printer: the job goes to a PDF beside the system file.
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable folder" : "missing folder");
    TScriptedUiServices boxes;
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &boxes;
    options.ReadSettings = false;
    TMainWindow w(options);
    w.Form().BlockList.Add(new model::TBlock(&w.Form(), "PT1", 314, 1, 1, 100, 100, 72, 52, false, -1));
    const fs::path folder = writable ? dir : dir / "fehlt";
    w.Form().SystemFileName = (folder / "anlage.bsy").string();
    w.UpdateControls();
    QTimer::singleShot(0, [] {
      if (auto* d = dynamic_cast<TPrintOptionsDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    ASSERT_TRUE(w.RunCommand("&Drucken..."));
    const std::string pdf = (folder / "anlage.pdf").string();
    EXPECT_EQ(fs::exists(pdf), writable);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find(pdf), std::string::npos) << boxes.Boxes()[0].Text;
    EXPECT_EQ(boxes.Boxes()[0].Flags & MB_ICONMASK, writable ? MB_ICONINFORMATION : MB_ICONERROR);
    if (!writable) continue;
    // A second print keeps the first PDF and says where the new one went.
    const auto firstSize = fs::file_size(pdf);
    QTimer::singleShot(0, [] {
      if (auto* d = dynamic_cast<TPrintOptionsDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    ASSERT_TRUE(w.RunCommand("&Drucken..."));
    const std::string second = (folder / "anlage (2).pdf").string();
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::file_size(pdf), firstSize);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].Text.find(second), std::string::npos) << boxes.Boxes()[1].Text;
  }
}

// The printer as the user set it up stays until the program ends: the setup dialog's orientation
// and output file reach every later "Druck-Optionen..." and "Drucken..." (the setup turns the
// printer it is given; here its result is set on that printer as the dialog's OK sets it). While
// the output file is still the one the program proposed, each print proposes an unused name.
TEST_F(Output, ThePrinterSetUpByTheUserStaysForTheNextPrints) {
  for (const bool ownFile : {true, false}) {
    SCOPED_TRACE(ownFile ? "a file of the user's" : "the proposed file");
    TScriptedUiServices boxes;
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &boxes;
    options.ReadSettings = false;
    TMainWindow w(options);
    w.Form().BlockList.Add(new model::TBlock(&w.Form(), "PT1", 314, 1, 1, 100, 100, 72, 52, false, -1));
    w.Form().SystemFileName = (dir / "anlage.bsy").string();
    w.UpdateControls();
    QPrinter* printer = nullptr;
    QString proposed;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        printer = d->printer();
        proposed = printer->outputFileName();
        d->reject();
      }
    });
    ASSERT_TRUE(w.RunCommand("Druck&ereinrichtung..."));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(proposed.toStdString(), (dir / "anlage.pdf").string()) << "the setup starts from the printer a print uses";
    const std::string mine = (dir / "mein Plan.pdf").string();
    printer->setPageOrientation(QPageLayout::Landscape);
    if (ownFile) printer->setOutputFileName(QString::fromStdString(mine));
    w.Form().Overview.Printer = PrinterMetrics(*printer);

    const auto accept = [] {
      QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<TPrintOptionsDialog*>(QApplication::activeModalWidget())) d->accept();
      });
    };
    accept();
    ASSERT_TRUE(w.RunCommand("Druck-&Optionen..."));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(w.Form().Overview.Printer.Landscape);
    const std::vector<std::string> expected =
        ownFile ? std::vector<std::string>{mine, mine} : std::vector<std::string>{(dir / "anlage.pdf").string(), (dir / "anlage (2).pdf").string()};
    for (size_t print = 0; print < expected.size(); ++print) {
      accept();
      ASSERT_TRUE(w.RunCommand("&Drucken..."));
      EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape) << "print " << print;
      ASSERT_TRUE(fs::exists(expected[print])) << expected[print];
      ASSERT_EQ(boxes.Boxes().size(), print + 1);
      EXPECT_NE(boxes.Boxes()[print].Text.find(expected[print]), std::string::npos) << boxes.Boxes()[print].Text;
      // The page the PDF holds is wider than high.
      std::ifstream in(expected[print], std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::smatch box;
      ASSERT_TRUE(std::regex_search(bytes, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
      EXPECT_GT(std::stod(box[1]), std::stod(box[2])) << box[0];
    }
    EXPECT_EQ(fs::exists(dir / "anlage.pdf"), !ownFile);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

// A block whose face cannot be drawn: the fault ends the print command.
class TFaultyFace : public model::TBlock {
 public:
  explicit TFaultyFace(TMainForm* form) : TBlock(form, "PT1", 314, 1, 1, 100, 100, 72, 52, false, -1) {}
  void PaintTo(TCanvas&, int, long double, int, int, int, bool) override {
    throw std::runtime_error("Blockbild kann nicht gezeichnet werden");
  }
};

// However the job ends (printed, a printer that cannot start, a fault while a page is drawn),
// printing gives back what it took: the overview's printing mode and page offset, the main
// window it disabled and the overview window it hid.
TEST_F(Output, PrintSystemGivesBackItsStateOnEveryWayOut) {
  PrintFixture();
  const struct {
    const char* what;
    bool faultyFace, writable, printed;
  } cases[] = {
      {"printed", false, true, true},
      {"a printer that cannot start", false, false, false},
      {"a fault while a page is drawn", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.faultyFace) form.BlockList.Add(new TFaultyFace(&form));
    QWidget mainWindow, overview;
    mainWindow.show();
    overview.show();
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, QString::fromStdString(((c.writable ? dir : dir / "fehlt") / "druck.pdf").string()));
    bool printed = false;
    if (c.faultyFace) EXPECT_THROW(PrintSystem(form, printer, &overview, &mainWindow), std::runtime_error);
    else printed = PrintSystem(form, printer, &overview, &mainWindow);
    EXPECT_EQ(printed, c.printed);
    const model::TOverviewForm& ov = form.Overview;
    EXPECT_FALSE(ov.Printing);
    EXPECT_EQ(ov.OffsetX, 0);
    EXPECT_EQ(ov.OffsetY, 0);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(overview.isVisible());
  }
}

// Counts the paints of a widget.
class TPaintCount : public QObject {
 public:
  explicit TPaintCount(QWidget& w) { w.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// Run by the next test on a virtual X server. Printing at fixed size with the page breaks shown
// on the canvas: the wait window comes up and the canvas, asked to repaint by the print command,
// paints in the middle of the job. The pages are drawn all the same in the printer's mode and at
// its scale (each block on its page), and afterwards the overview, the main window and the canvas
// are back as before.
TEST_F(Output, PrintWithCanvasPageBreaksOnAVirtualDisplay) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  if (!Have("pdftotext") || !Have("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
  TScriptedUiServices boxes;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Ui = &boxes;
  options.ReadSettings = false;
  TMainWindow w(options);
  TMainForm& f = w.Form();
  const struct {
    const char* name;
    int x, y;
  } blocks[] = {{"Alpha", 100, 100}, {"Beta", 800, 300}, {"Gamma", 1500, 1100}};
  for (const auto& b : blocks) {
    auto* block = new model::TBlock(&f, "PT1", 314, 1, 1, b.x, b.y, 72, 52, false, -1);
    block->BlockName = b.name;
    f.BlockList.Add(block);
  }
  f.SystemFileName = (dir / "anlage.bsy").string();
  f.PrintOptions = {1, 1, 1, 100, 1, false, true, false, false, false, false, false};
  ASSERT_TRUE(f.PrintOptions.ShowBreaks);
  w.resize(1000, 700);
  w.show();
  auto* view = w.findChild<TDiagramView*>();
  ASSERT_NE(view, nullptr);
  TPaintCount paints(*view);
  ASSERT_TRUE(velix::test::WaitUntil([&] { return paints.count > 0; })) << "the canvas was never painted";

  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = (dir / "umbrueche.pdf").string();
  MakePdfPrinter(printer, QString::fromStdString(pdf));
  // As the print command does after its options dialog: the canvas is to show the new breaks.
  f.PaintWindow->InvalidateBackground();
  const int before = paints.count;
  ASSERT_TRUE(PrintSystem(f, printer, nullptr, &w));
  ASSERT_GT(paints.count, before) << "the canvas did not paint during the job";

  const model::TOverviewForm& ov = f.Overview;
  EXPECT_TRUE(std::regex_search(Shell("pdfinfo '" + pdf + "'"), std::regex("Pages:\\s+6\\n")));
  // The A4 page of the PDF printer at 600 dpi holds 4958 x 7017 printer pixels; 7.2 of them
  // a diagram pixel.
  const int pw = 4958, ph = 7017;
  EXPECT_EQ(ov.PageRect, (TRect{0, 0, pw, ph}));
  for (const auto& b : blocks) {
    const int page = static_cast<int>((b.y + 6) * 7.2L) / ph * 3 + static_cast<int>((b.x + 36) * 7.2L) / pw + 1;
    const std::string text =
        Shell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
    EXPECT_NE(text.find(b.name), std::string::npos) << b.name << " on page " << page << ":\n" << text;
  }
  EXPECT_FALSE(ov.Printing);
  EXPECT_FALSE(ov.BitmapExport);
  EXPECT_EQ(ov.OffsetX, 0);
  EXPECT_EQ(ov.OffsetY, 0);
  EXPECT_EQ(ov.PageColumns, 3);
  EXPECT_EQ(ov.PageRows, 2);
  EXPECT_TRUE(w.isEnabled());
  // The canvas painted after the job computes its breaks again with the overview left as found.
  paints.count = 0;
  f.PaintWindow->InvalidateBackground();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return paints.count > 0; }));
  EXPECT_FALSE(ov.Printing);
  EXPECT_EQ(f.PaintWindow->PageColumns, 3);
  w.hide();
}

TEST(OutputOnX11, PrintWithCanvasPageBreaksOnAVirtualDisplay) {
  velix::test::TestApp();  // the suite's application, as the program's
  velix::test::RunUnderVirtualDisplay("Output.PrintWithCanvasPageBreaksOnAVirtualDisplay");
}

TEST_F(Output, DocumentFileIsTheSystemFileWithItsExtensionChangedAndChangedInTheSaveDialog) {
  const std::pair<const char*, const char*> names[] = {
      {"PT2.BSY", "PT2.RTF"}, {"/a/b.c/x", "/a/b.c/x.RTF"}, {"/home/u/anlage.bsy", "/home/u/anlage.RTF"}};
  for (const auto& [system, rtf] : names) {
    form.SystemFileName = system;
    TCreateDocDlg d(form, ui);
    EXPECT_EQ(d.RTFEdit->text().toStdString(), rtf);
  }
  form.SystemFileName = (dir / "anlage.bsy").string();
  TCreateDocDlg d(form, ui);
  const std::string chosen = (dir / "bericht.RTF").string();
  std::string filters;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* save = dynamic_cast<TKXSaveDialog*>(modal);
    if (save == nullptr) {
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      ADD_FAILURE() << "not the program's save dialog";
      return;
    }
    filters = save->nameFilters().join("|").toStdString();
    save->selectFile(QString::fromStdString(chosen));
    static_cast<QDialog*>(save)->accept();  // as its save button does
  });
  d.Button4->click();
  EXPECT_NE(filters.find("RTF-Dateien ("), std::string::npos) << filters;
  EXPECT_NE(filters.find("*.rtf"), std::string::npos) << filters;
  EXPECT_EQ(d.RTFEdit->text().toStdString(), chosen);
}

TEST_F(Output, ViewerSavesPrintsAndSaysWhatItCannotReadOrWrite) {
  TScriptedUiServices boxes;
  SetAppUiServices(&boxes);
  TRichEditForm viewer;
  std::vector<std::string> menus;
  for (QAction* m : viewer.menuBar()->actions()) menus.push_back(m->text().toStdString());
  EXPECT_EQ(menus, (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Format"}));
  // The tool bar repeats the file, print and editing commands with the program's glyphs and hints.
  {
    const QToolBar* tools = viewer.findChild<QToolBar*>();
    ASSERT_NE(tools, nullptr);
    std::vector<std::pair<std::string, std::string>> buttons;
    for (QAction* a : tools->actions()) {
      if (a->isSeparator()) continue;
      buttons.push_back({a->text().toStdString(), a->toolTip().toStdString()});
      EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, std::string>>{{"Ö&ffnen...", "Datei öffnen"},
                                                                         {"&Speichern", "Datei speichern"},
                                                                         {"&Drucken...", "Drucken"},
                                                                         {"&Kopieren", "Kopieren"},
                                                                         {"&Einfügen", "Einfügen"}}));
  }
  const std::string missing = (dir / "fehlt" / "text.rtf").string();
  EXPECT_FALSE(viewer.LoadRtfViewerFile(QString::fromStdString(missing)));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Text, "Die Datei " + missing + " kann nicht gelesen werden.");

  // What is saved reads back with its alignment and character formats.
  viewer.Editor->setHtml(QString::fromUtf8("<p align=\"center\"><b>Fett</b> und <i>schräg</i></p><p>zweite</p>"));
  const std::string saved = (dir / "text.rtf").string();
  ASSERT_TRUE(viewer.SaveRtfViewerFile(QString::fromStdString(saved)));
  std::ifstream in(saved, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const TRtfDocument doc = ParseRtf(bytes);
  ASSERT_EQ(doc.Blocks.size(), 2u);
  EXPECT_TRUE(doc.Blocks[0].Centred);
  EXPECT_FALSE(doc.Blocks[1].Centred);
  EXPECT_EQ(doc.PlainText(), "Fett und schräg\nzweite\n");
  std::vector<std::pair<std::string, std::pair<bool, bool>>> runs;
  for (const TRtfRun& r : doc.Blocks[0].Runs) runs.push_back({r.Text, {r.Bold, r.Italic}});
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, std::pair<bool, bool>>>{
                      {"Fett", {true, false}}, {" und ", {false, false}}, {"schräg", {false, true}}}));
  EXPECT_FALSE(viewer.SaveRtfViewerFile(QString::fromStdString(missing)));
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].Text, "Die Datei " + missing + " kann nicht geschrieben werden.");

  // Printing to a PDF names the file, or says that it cannot be written.
  for (const fs::path& pdf : {dir / "text.pdf", dir / "fehlt" / "text.pdf"}) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    const bool writable = pdf.parent_path() == dir;
    EXPECT_EQ(viewer.PrintRtfViewer(printer), writable);
    EXPECT_EQ(fs::exists(pdf), writable);
    EXPECT_NE(boxes.Boxes().back().Text.find(pdf.string()), std::string::npos);
    EXPECT_EQ(boxes.Boxes().back().Flags & MB_ICONMASK, writable ? MB_ICONINFORMATION : MB_ICONERROR);
  }
  SetAppUiServices(nullptr);
}

// A viewer with a document of three paragraphs: none indented; a hanging indent of 1 cm at 2 cm
// with tab stops at 2, 10 and 14 cm and 6 points before it; 1 cm left and 850 twips right.
class ViewerRuler : public Output {
 protected:
  struct Twips {
    int left, first, right;
    std::vector<int> tabs;
    friend bool operator==(const Twips&, const Twips&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Twips& t) {
      out << "li " << t.left << " fi " << t.first << " ri " << t.right << " tx";
      for (int tab : t.tabs) out << ' ' << tab;
      return out;
    }
  };
  static inline const std::vector<Twips> kWritten = {
      {0, 0, 0, {}}, {1134, -567, 0, {1134, 5670, 7938}}, {567, 0, 850, {}}};

  void SetUp() override {
    Write(file, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 \\pard Ohne Einzug\\par "
                "\\pard\\sb120\\li1134\\fi-567\\tx1134\\tx5670\\tx7938 E:\\tab zehn\\tab vierzehn\\par "
                "\\pard\\li567\\ri850 rechts\\line weiter\\par }");
    viewer.resize(760, 560);
    viewer.show();
    ASSERT_TRUE(viewer.LoadRtfViewerFile(QString::fromStdString(file)));
    QApplication::processEvents();
  }
  static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

  double PerCm() const { return PixelsPerCm(viewer.Editor->logicalDpiX()); }
  // The strip x of the viewport's left edge, found from the window rather than from the ruler.
  double ViewportOnStrip() const {
    return viewer.Editor->viewport()->mapTo(&viewer, QPoint()).x() - viewer.Ruler->mapTo(&viewer, QPoint()).x();
  }
  // Centimetres of the text's left edge in a paragraph of the editor's frame.
  TRulerScale Expected() const { return {ViewportOnStrip() + viewer.Editor->document()->documentMargin(), PerCm()}; }
  QTextBlock Block(int k) const { return viewer.Editor->document()->findBlockByNumber(k); }
  // From the start of one paragraph to just after the first character of another.
  void Select(int anchorBlock, int cursorBlock) {
    QTextCursor c(Block(anchorBlock));
    c.setPosition(Block(cursorBlock).position() + 1, QTextCursor::KeepAnchor);
    viewer.Editor->setTextCursor(c);
  }
  Twips Format(const QTextBlockFormat& format) const {
    const TParagraphIndents in = IndentsOf(format, PerCm());
    auto twips = [](double cm) { return static_cast<int>(std::lround(cm * 567)); };
    Twips t{twips(in.Left), twips(in.FirstLine), twips(in.Right), {}};
    for (double tab : in.Tabs) t.tabs.push_back(twips(tab));
    return t;
  }
  std::vector<Twips> Formats() const {
    std::vector<Twips> all;
    for (QTextBlock b = viewer.Editor->document()->begin(); b.isValid() && !b.text().isEmpty(); b = b.next())
      all.push_back(Format(b.blockFormat()));
    return all;
  }
  void Mouse(QEvent::Type type, QPointF at) {
    TRulerBar* r = viewer.Ruler;
    QMouseEvent e(type, at, r->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r, &e);
  }

  std::string file = (dir / "einzug.rtf").string();
  TRichEditForm viewer;
};

TEST_F(ViewerRuler, MarkersStandAtTheCursorParagraphsIndentsAndTabStops) {
  const TRulerScale scale = Expected();
  const double textRight = ViewportOnStrip() + viewer.Editor->viewport()->width() - viewer.Editor->document()->documentMargin();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Select(k, k);  // the ruler follows the cursor
    const Twips& t = kWritten[k];
    std::vector<std::pair<TRulerMarkerKind, double>> expected = {
        {TRulerMarkerKind::FirstLine, scale.ToPixel((t.left + t.first) / 567.0)},
        {TRulerMarkerKind::Left, scale.ToPixel(t.left / 567.0)},
        {TRulerMarkerKind::Right, textRight - t.right / 567.0 * scale.PixelsPerCm}};
    for (int tab : t.tabs) expected.push_back({TRulerMarkerKind::Tab, scale.ToPixel(tab / 567.0)});
    const std::vector<TRulerMarker> markers = viewer.Ruler->Markers();
    ASSERT_EQ(markers.size(), expected.size());
    for (size_t m = 0; m < markers.size(); ++m) {
      EXPECT_EQ(markers[m].Kind, expected[m].first) << m;
      EXPECT_NEAR(markers[m].X, expected[m].second, 0.05) << m;
    }
  }
  // The text after each tab of the hanging line starts at its stop on the ruler.
  Select(1, 1);
  const std::vector<TRulerMarker> stops = viewer.Ruler->Markers();
  ASSERT_EQ(stops.size(), 6u);
  const QString text = Block(1).text();
  for (int tab = 0, at = 0; (at = text.indexOf('\t', at) + 1) > 0; ++tab) {
    QTextCursor c(Block(1));
    c.setPosition(Block(1).position() + at);
    EXPECT_NEAR(viewer.Editor->cursorRect(c).x() + ViewportOnStrip(), stops[3 + tab].X, 1.0) << tab;
  }
  // Saved and read again, the paragraphs keep their indents and tab stops.
  const std::string saved = (dir / "gespeichert.rtf").string();
  ASSERT_TRUE(viewer.SaveRtfViewerFile(QString::fromStdString(saved)));
  std::ifstream in(saved, std::ios::binary);
  const TRtfDocument doc = ParseRtf(std::string((std::istreambuf_iterator<char>(in)), {}));
  std::vector<Twips> read;
  std::vector<int> spaceBefore;
  for (const TRtfBlock& b : doc.Blocks)
    if (!b.Runs.empty()) {
      read.push_back({b.LeftIndent, b.FirstIndent, b.RightIndent, b.TabStops});
      spaceBefore.push_back(b.SpaceBefore);
    }
  EXPECT_EQ(read, kWritten);
  EXPECT_EQ(spaceBefore, (std::vector<int>{0, 120, 0}));
  // Scrolled sideways, the scale and the markers go along with the text.
  viewer.Editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  viewer.Editor->setLineWrapColumnOrWidth(3000);
  QApplication::processEvents();
  const double left = viewer.Ruler->Markers()[1].X;
  viewer.Editor->horizontalScrollBar()->setValue(100);
  ASSERT_EQ(viewer.Editor->horizontalScrollBar()->value(), 100);
  EXPECT_NEAR(viewer.Ruler->Markers()[1].X, left - 100, 0.05);
  EXPECT_NEAR(viewer.Ruler->Scale().Origin, Expected().Origin - 100, 0.05);
  viewer.Editor->setLineWrapMode(QTextEdit::WidgetWidth);
  // A file loaded next shows its own first paragraph.
  Write(file, "{\\rtf1\\pard\\li2268 vier\\par}");
  ASSERT_TRUE(viewer.LoadRtfViewerFile(QString::fromStdString(file)));
  EXPECT_NEAR(viewer.Ruler->Markers()[1].X, Expected().ToPixel(4), 0.05);
}

TEST_F(ViewerRuler, DraggingAMarkerChangesTheSelectedParagraphsAsOneUndoableEdit) {
  struct Case {
    const char* what;
    int anchorBlock, cursorBlock, marker;  // marker: index into the ruler's markers
    double byCm;
    std::vector<Twips> after;
  } const cases[] = {
      // The first line stays where it stood.
      {"left indent", 2, 2, 1, 2, {kWritten[0], kWritten[1], {1701, -1134, 850, {}}}},
      // Tab stops stay where they stand on the ruler.
      {"first line of two paragraphs", 0, 1, 0, 1, {{0, 1134, 0, {}}, {1134, 0, 0, {1134, 5670, 7938}}, kWritten[2]}},
      {"tab stop", 1, 1, 4, 2, {kWritten[0], {1134, -567, 0, {1134, 6804, 7938}}, kWritten[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(viewer.LoadRtfViewerFile(QString::fromStdString(file)));
    ASSERT_EQ(Formats(), kWritten);
    Select(c.anchorBlock, c.cursorBlock);
    const std::vector<TRulerMarker> markers = viewer.Ruler->Markers();
    const QPointF from(std::round(markers[c.marker].X), c.marker == 0 ? 2 : viewer.Ruler->height() - 2);
    const QPointF to(std::round(markers[c.marker].X + c.byCm * PerCm()), from.y());
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, (from + to) / 2);
    Mouse(QEvent::MouseMove, to);
    EXPECT_EQ(Formats(), kWritten) << "changed before the release";
    Mouse(QEvent::MouseButtonRelease, to);
    EXPECT_EQ(Formats(), c.after);
    ASSERT_EQ(viewer.Ruler->Markers().size(), markers.size());
    EXPECT_NEAR(viewer.Ruler->Markers()[c.marker].X, markers[c.marker].X + c.byCm * PerCm(), 0.05);
    EXPECT_TRUE(viewer.Editor->document()->isModified());
    EXPECT_EQ(viewer.StatusPanel1->text(), QString::fromUtf8("Geändert"));
    viewer.Editor->undo();
    EXPECT_FALSE(viewer.Editor->document()->isUndoAvailable()) << "more than one step";
    EXPECT_EQ(Formats(), kWritten);
    EXPECT_TRUE(viewer.StatusPanel1->text().isEmpty());
    EXPECT_EQ(viewer.Editor->textCursor().block().blockNumber(), c.cursorBlock);
    ASSERT_EQ(viewer.Ruler->Markers().size(), markers.size());
    EXPECT_NEAR(viewer.Ruler->Markers()[c.marker].X, markers[c.marker].X, 0.05);
  }
}

TEST(ViewerRulerGeometry, HitTestPrefersIndentsAndKeepsTheFirstLineMarkerAtTheTop) {
  constexpr int height = 24;
  const std::vector<TRulerMarker> markers = {{TRulerMarkerKind::FirstLine, 50},
                                             {TRulerMarkerKind::Left, 50},
                                             {TRulerMarkerKind::Right, 300},
                                             {TRulerMarkerKind::Tab, 54, 0},
                                             {TRulerMarkerKind::Tab, 120, 1}};
  const struct {
    double x, y;
    int hit;
  } cases[] = {{50, 2, 0}, {50, 22, 1}, {54, 22, 1}, {58, 22, 3}, {58, 2, 3}, {120, 12, 4},
               {300, 22, 2}, {300, 2, -1}, {200, 12, -1}, {43, 22, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(RulerHitTest(markers, c.x, c.y, height), c.hit) << c.x << ", " << c.y;
}

TEST(ViewerRulerGeometry, DraggedIndentsStayOnTheLine) {
  const TParagraphIndents start{2, -1, 1, {5}};  // a 15 cm line
  const struct {
    TRulerMarkerKind kind;
    double cm;
    TParagraphIndents after;
  } cases[] = {
      {TRulerMarkerKind::Left, -3, {0, 1, 1, {5}}},        // not before the text edge
      {TRulerMarkerKind::Left, 20, {13.5, -12.5, 1, {5}}},  // half a centimetre before the right indent
      {TRulerMarkerKind::FirstLine, 0, {2, -2, 1, {5}}},
      {TRulerMarkerKind::Right, 1, {2, -1, 12.5, {5}}},  // half a centimetre after the left indent
      {TRulerMarkerKind::Right, 16, {2, -1, 0, {5}}},
  };
  for (const auto& c : cases) {
    const TParagraphIndents got = DraggedIndents(start, {c.kind, 0}, c.cm, 15);
    EXPECT_NEAR(got.Left, c.after.Left, 1e-9) << c.cm;
    EXPECT_NEAR(got.FirstLine, c.after.FirstLine, 1e-9) << c.cm;
    EXPECT_NEAR(got.Right, c.after.Right, 1e-9) << c.cm;
    EXPECT_EQ(got.Tabs, c.after.Tabs);
  }
}

TEST_F(Output, HelpButtonsOfTheOutputDialogsOpenTheirTopics) {
  std::vector<std::string> topics;
  const TBlockDialogServices saved = BlockDialogServices();
  BlockDialogServices().ShowHelpTopic = [&topics](const std::string& topic) { topics.push_back(topic); };
  QPrinter printer;
  struct Case {
    std::function<QDialog*()> make;
    const char* topic;
  };
  const Case cases[] = {
      {[&] { return new TPrintOptionsDialog(form, printer); }, "SystemstrukturDrucken"},
      {[&] { return new TBMPOptionsDialog(form); }, "SystemstrukturExportieren"},
      {[&] { return new TWMFOptionsDialog(form); }, "SystemstrukturExportieren"},
      {[&] { return new TCreateDocDlg(form, ui); }, "Dokumentdatei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    topics.clear();
    std::unique_ptr<QDialog> d(c.make());
    QPushButton* help = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == "&Hilfe") help = b;
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(topics, std::vector<std::string>{c.topic});
  }
  BlockDialogServices() = saved;
}

TEST_F(Output, WindowsOfTheExampleSystem) {
  ASSERT_TRUE(form.OpenSystemFile(std::string(VELIX_SOURCE_DIR) + "/examples/PID.BSY", false, true));
  TOverviewForm overview(form);
  overview.resize(420, 300);
  overview.move(20, 20);
  overview.show();

  TMainForm spread;
  for (auto [name, x, y] : {std::tuple{"Alpha", 100, 100}, std::tuple{"Beta", 800, 300}, std::tuple{"Gamma", 1500, 1100}}) {
    auto* b = new model::TBlock(&spread, "PT1", 314, 1, 1, x, y, 72, 52, false, -1);
    b->BlockName = name;
    spread.BlockList.Add(b);
  }
  spread.PrintOptions = {1, 1, 1, 100, 1, false, true, true, true, false, false, false};
  QPrinter printer(QPrinter::HighResolution);
  MakePdfPrinter(printer, QString::fromStdString((dir / "x.pdf").string()));
  spread.Overview.Printer = PrinterMetrics(printer);
  TPrintOptionsDialog options(spread, printer);
  options.move(820, 20);
  options.show();

  form.DocOptions.WriteSimParameters = true;
  form.DocOptions.ExtendedRtf = true;
  const std::string file = (dir / "PID.RTF").string();
  std::string error;
  ASSERT_TRUE(shell::GenerateDocFile(form, file, error)) << error;
  TRichEditForm viewer;
  viewer.move(20, 350);
  viewer.resize(780, 440);
  viewer.show();
  ASSERT_TRUE(viewer.LoadRtfViewerFile(QString::fromStdString(file)));
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  EXPECT_EQ(options.PaintBox1->Last.Columns, 3);
  EXPECT_EQ(options.PaintBox1->Last.Rows, 2);
  EXPECT_EQ(options.PaintBox1->Last.Cells.size(), 6u);
  EXPECT_TRUE(viewer.Editor->toPlainText().contains("Simulationsparameter:"));
  if (const char* out = std::getenv("VELIX_SCREENSHOT_DIR"))
    Shell("import -window root '" + std::string(out) + "/e2-windows.png'");
}

}  // namespace
}  // namespace velix::ui
