// The push button's print, copy and group actions in a real run (the shell's run, the plug-in
// host and ANX.so, offscreen): the picture is printed at the whole quotient of the printer's and
// the screen's resolutions (600 dpi: 6 dots a pixel), at their real ratio only where that
// quotient is 0 (72 dpi), the copied image has the window's client size, and the plot and list
// actions act on the group master of the nearest such element before the button, so the whole
// group is printed. The print dialogs are answered by a script with PDF files rasterised with
// pdftoppm; the save dialogs are the program's own, which without a display answer as cancelled
// at once (the group's save order is checked on the core).
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "tests/anx_plugin/ui/AnxRunSupport.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace velix::coupling::test {
namespace {

TPrivateAnxSettings gPrivateSettings;

constexpr int kWidth = 400, kHeight = 300;
constexpr uint32_t kBack = 0xC0C0C0;

std::string Button(const std::string& caption, int x, int bottom, int code) {
  return "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\t" + caption + "\t" + std::to_string(x) + "\t" +
         std::to_string(bottom) + "\t90\t25\t0\t" + std::to_string(code) + "\t0\t*.BMP\t0\t8\t1";
}

// Groups of two: each master first, then its member; the buttons come after every member.
const std::vector<std::string> kElements = {
    "YTPLOT\t255\t16777215\t1\t-1\t0\t0\tyt1\t10\t140\t180\t130\tI1\t3\t1\t0\t0\t0\t0\t2\t-2\t2\t1\tt\ty\t1\t0\t0",
    "YTPLOT\t16711680\t16777215\t1\t-1\t0\t0\tyt2\t0\t0\t0\t0\tI1*2\t3\t1\t0\t0\t0\t0\t2\t-2\t2\t1\tt\ty\t1\t0\t0",
    "XYPLOT\t32768\t16777215\t1\t-1\t0\t0\txy1\t200\t140\t190\t130\tI1\tI1*I1\t4\t1\t0\t-1\t1\t0\t1\t1\tx\ty\t1\t0",
    "XYPLOT\t255\t16777215\t1\t-1\t0\t0\txy2\t0\t0\t0\t0\tI1\t-I1\t4\t1\t0\t-1\t1\t0\t1\t1\tx\ty\t1\t0",
    "MSGLIST\t0\t16777215\t1\t-1\t0\t0\tMeldungen\t10\t290\t180\t100\tI1\t5\tCOURIER NEW\t8\t1"
    "\tsteigt %4.2f\t0.5\t0\t32768\t0\t0\t",
    "MSGLIST\t0\t16777215\t1\t-1\t0\t0\t\t0\t0\t0\t0\tI1\t5\tCOURIER NEW\t8\t1\tfaellt %4.2f"
    "\t-0.5\t1\t255\t0\t0\t",
    Button("yt sichern", 200, 175, -10), Button("yt drucken", 300, 175, -11),
    Button("xy sichern", 200, 205, -12), Button("xy drucken", 300, 205, -13),
    Button("Liste sichern", 200, 235, -14), Button("Liste drucken", 300, 235, -15),
    Button("Bild drucken", 200, 265, -7), Button("Bild kopieren", 300, 265, -8),
};

// The centre of the button with the given caption's place (column 0/1, row 0..3).
QPoint ButtonAt(int column, int row) { return {245 + 100 * column, 162 + 30 * row}; }

// Answers the modal dialogs while it lives: a save dialog with the next file of the folder
// (the proposed names are kept), a print dialog with a PDF file at the next resolution.
class TDialogScript {
 public:
  explicit TDialogScript(fs::path folder) : folder_(std::move(folder)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(1);
  }
  std::vector<int> Resolutions;  // for the print dialogs in turn
  std::vector<std::string> Proposed;
  std::vector<fs::path> Saved, Printed;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QFileDialog*>(modal)) {
      Proposed.push_back(fs::path(d->selectedFiles().value(0).toStdString()).filename().string());
      Saved.push_back(folder_ / ("saved" + std::to_string(Saved.size() + 1) + ".txt"));
      d->selectFile(QString::fromStdString(Saved.back().string()));
      static_cast<QDialog*>(d)->accept();  // as its save button does
    } else if (auto* p = qobject_cast<QPrintDialog*>(modal)) {
      const std::size_t n = Printed.size();
      Printed.push_back(folder_ / ("page" + std::to_string(n + 1) + ".pdf"));
      QPrinter* printer = p->printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(Printed.back().string()));
      printer->setResolution(n < Resolutions.size() ? Resolutions[n] : 300);
      p->done(QDialog::Accepted);  // the printer as set here, not as the dialog's fields say
    }
  }
  fs::path folder_;
  QTimer timer_;
};

// The page rasterised at 72 dpi; a null image when pdftoppm cannot read it.
QImage Rasterised(const fs::path& pdf) {
  const fs::path png = pdf.parent_path() / (pdf.stem().string() + "-r");
  const std::string command = "pdftoppm -r 72 -singlefile -png '" + pdf.string() + "' '" + png.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(png.string() + ".png"));
}

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if ((page.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) box |= QRect(x, y, 1, 1);
  return box;
}

class ButtonActionsRunTest : public UserDllTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    UserDllTest::SetUp();
    b.Form.SearchPaths = {VELIX_BINARY_DIR};
  }
};

TEST_F(ButtonActionsRunTest, PrintCopyAndGroupActions) {
  TMainForm& f = b.Form;
  f.EndTime = 2;
  f.StepSize = 0.05L;
  f.RealTime = false;
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  sine->Omega = 6;  // both thresholds of the list crossed before the actions
  anx::TPictureSettings s;
  s.Caption = "Aktionen";
  s.Width = kWidth;
  s.Height = kHeight;
  s.BackColor = static_cast<int32_t>(kBack);
  s.InCount = 1;
  TUser1* anx = AddAnxBlock(f, "Aktionen", 200, 60, PictureFileOf(s, kElements), dir, 1, 420, 60);
  ASSERT_NE(anx, nullptr);
  Wire(f, sine, anx, 1);

  QGuiApplication::clipboard()->clear();
  TDialogScript script(dir);
  script.Resolutions = {300, 300, 300, 72, 600};  // -11, -13, -15, then -7 twice
  QImage shown;  // the window as it shows itself right after the copy
  std::vector<TStepAction> actions = {{1.8, [&shown](QWidget* w) {
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {0, 3}, {1, 3}}) {
      const QPoint at = ButtonAt(column, row);
      Click(w, at.x(), at.y());
    }
    shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }}};
  b.Env.OnMessages = [&] { RunDueActions(actions, f); };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  ASSERT_GE(actions[0].Done, 0);

  // Saves: no save dialog waits in a run without a display, and nothing is written.
  EXPECT_TRUE(script.Proposed.empty());
  EXPECT_TRUE(script.Saved.empty());

  // Prints: every page holds ink; the picture covers the same inches at 72 and at 600 dpi,
  // its client width at the screen's 96 pixels per inch.
  ASSERT_EQ(script.Printed.size(), 5U);
  std::vector<QRect> inked;
  for (const fs::path& pdf : script.Printed) {
    SCOPED_TRACE(pdf.string());
    const QImage page = Rasterised(pdf);
    ASSERT_FALSE(page.isNull());
    inked.push_back(Inked(page));
    EXPECT_FALSE(inked.back().isEmpty());
    if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
      page.save(QString::fromLocal8Bit(shots) + "/anx_button_" + QString::fromStdString(pdf.stem().string()) + ".png");
  }
  QWidget* w = PictureWindow();
  ASSERT_NE(w, nullptr);
  // Rasterised at 72 dpi: 72 dpi prints 0.75 dots a pixel (72 div 96 is 0), 600 dpi 6 dots.
  const struct {
    std::size_t Page;
    double InchesPerPixel;
  } sizes[] = {{3, 1.0 / 96}, {4, 6.0 / 600}};
  for (const auto& c : sizes) {
    EXPECT_NEAR(inked[c.Page].width(), w->width() * 72.0 * c.InchesPerPixel, 2) << c.Page;
    EXPECT_NEAR(inked[c.Page].height(), w->height() * 72.0 * c.InchesPerPixel, 2) << c.Page;
  }

  // Copy: the client area as the window shows it, pixel for pixel: captions in its fonts, the
  // message list's control over the picture.
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(copied.size(), w->size());
  ASSERT_EQ(shown.size(), w->size());
  EXPECT_EQ(copied.pixel(5, 5) & 0xFFFFFFu, kBack);
  int differing = 0;
  for (int y = 0; y < copied.height(); ++y)
    for (int x = 0; x < copied.width(); ++x) differing += copied.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace velix::coupling::test
