// What the plot windows' print buttons put on paper, read back from the PDF files they write
// when no printer exists (pdftotext of poppler-utils); and the multi-plot's measuring read-out.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/sources_dynamic/Lag.h"
#include "tests/display/DisplayFixture.h"
#include "tests/display/ui/PrintFolder.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

ui::TPlotWindow* WindowOf(TOutputBlock* b) { return dynamic_cast<ui::TPlotWindow*>(b->View()); }

bool HavePdfToText() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

// The text of a PDF file, words separated by single blanks.
std::string PdfText(const std::filesystem::path& pdf) {
  const std::string txt = pdf.string() + ".txt";
  if (std::system(("pdftotext -raw '" + pdf.string() + "' '" + txt + "'").c_str()) != 0) return "<unreadable>";
  std::string text, word;
  std::istringstream in(ReadBytes(txt));
  while (in >> word) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Clicks a window's print button with the start folder set to dir, where the files go; the text
// of the one box that says where they went.
std::string Print(TOutputBlock* b, const std::filesystem::path& dir) {
  TScriptedUiServices boxes;
  PrintIn(dir, boxes, [b] { WindowOf(b)->Tools().FindByTag(1004)->click(); });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  return boxes.Boxes().empty() ? std::string() : boxes.Boxes()[0].Text;
}

TEST(PlotPrintouts, PagesHoldTheLegendsTitlesAndScales) {
  velix::test::TestApp();
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the pages would go there";
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* sine = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(2 * t); }));
  auto* pt1 = Add(f.Form, new blocks::TPT1(&f.Form));
  auto* bode = Add(f.Form, new TBodePlot(&f.Form));
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  auto* rec = Add(f.Form, new TRecorder(&f.Form));
  sine->BlockName = "Erregung", pt1->BlockName = "Strecke", bode->BlockName = "Frequenzgang";
  Wire(f.Form, sine, 1, pt1, 1);
  Wire(f.Form, sine, 1, bode, 1);
  Wire(f.Form, pt1, 1, bode, 2);
  Wire(f.Form, pt1, 1, mp, 1);
  Wire(f.Form, sine, 1, rec, 1);
  Wire(f.Form, pt1, 1, rec, 2);
  rec->TimePerDiv = 0.5L;
  mp->XTitle = "Zeit", mp->YTitle = "Weg";
  blocks::test::SetRun(f.Form, 0.01L, 900, 0);
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(RunSystem(f.Form));
  mp->Curves[0].Title = "Erster Lauf";

  EXPECT_EQ(Print(rec, f.Dir), "Kein Drucker eingerichtet: die Druckausgabe steht in der Datei " +
                                   (f.Dir / "plot1.pdf").string() + ".");
  const std::string recorder = PdfText(f.Dir / "plot1.pdf");
  for (const char* s : {"Channel 1", "Channel 2", "Erregung", "Strecke", "0.5 s/Div", "1/Div Off: 0 Div"})
    EXPECT_NE(recorder.find(s), std::string::npos) << s << " in: " << recorder;
  EXPECT_EQ(recorder.find("Channel 3"), std::string::npos) << "an unwired channel has no legend";

  // The recorder's page stays; the next page without a name of its own gets the next free one.
  const std::string recorderFile = ReadBytes((f.Dir / "plot1.pdf").string());
  EXPECT_NE(Print(mp, f.Dir).find((f.Dir / "plot1 (2).pdf").string()), std::string::npos);
  EXPECT_EQ(ReadBytes((f.Dir / "plot1.pdf").string()), recorderFile);
  const std::string multi = PdfText(f.Dir / "plot1 (2).pdf");
  for (const char* s : {"Erster Lauf", "Strecke (2)", "Zeit", "Weg"}) EXPECT_NE(multi.find(s), std::string::npos) << s << " in: " << multi;

  // The frequency-response plotter prints two pages as two jobs: the signals, then the points.
  EXPECT_EQ(Print(bode, f.Dir), "Kein Drucker eingerichtet: die Druckausgabe steht in den Dateien " +
                                    (f.Dir / "Frequenzgang_1.pdf").string() + ", " +
                                    (f.Dir / "Frequenzgang_2.pdf").string() + ".");
  ASSERT_TRUE(std::filesystem::exists(f.Dir / "Frequenzgang_1.pdf"));
  ASSERT_TRUE(std::filesystem::exists(f.Dir / "Frequenzgang_2.pdf"));
  const std::string signalPage = PdfText(f.Dir / "Frequenzgang_1.pdf"), pointPage = PdfText(f.Dir / "Frequenzgang_2.pdf");
  for (const char* s : {"t ->", "In,", "Out"}) EXPECT_NE(signalPage.find(s), std::string::npos) << s << " in: " << signalPage;
  for (const char* s : {"w ->", "G/dB", "Phase"}) EXPECT_NE(pointPage.find(s), std::string::npos) << s << " in: " << pointPage;
  EXPECT_EQ(signalPage.find("G/dB"), std::string::npos);
}

// Every plot window's print button reports a job that cannot be carried out (here: the start
// folder has gone, so no PDF can be written), naming the file.
TEST(PlotPrintouts, FailedPrintIsReported) {
  velix::test::TestApp();
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the pages would go there";
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* sine = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(2 * t); }));
  std::vector<TOutputBlock*> plots = {new TBodePlot(&f.Form), new TMultiPlot(&f.Form), new TRecorder(&f.Form),
                                      new TFFT(&f.Form), new TXYPlot(&f.Form)};
  for (TOutputBlock* p : plots) {
    Add(f.Form, p);
    Wire(f.Form, sine, 1, p, 1);
  }
  blocks::test::SetRun(f.Form, 0.01L, 50, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  for (TOutputBlock* p : plots) {
    TScriptedUiServices boxes;
    PrintInVanishedFolder(f.Dir, boxes, [p] { WindowOf(p)->Tools().FindByTag(1004)->click(); });
    ASSERT_EQ(boxes.Boxes().size(), 1u) << p->TypeName;
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Fehler");
    EXPECT_EQ(boxes.Boxes()[0].Flags, MB_ICONERROR);
    EXPECT_EQ(boxes.Boxes()[0].Text.rfind("Die Druckausgabe kann nicht in die Datei ", 0), 0u) << boxes.Boxes()[0].Text;
    EXPECT_NE(boxes.Boxes()[0].Text.find(".pdf"), std::string::npos) << boxes.Boxes()[0].Text;
  }
}

TEST(PlotPrintouts, MultiPlotReadOutGivesTheValuesUnderThePointer) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  TMultiPlotCurve c;
  c.Title = "Rampe";
  for (int i = 0; i <= 100; ++i) c.Times.push_back(i * 0.1f), c.Values.push_back(i * 0.05f);  // y = t / 2
  mp->Curves.push_back(c);
  mp->ComputeRanges();
  ui::TPlotWindow* w = WindowOf(mp);
  w->resize(600, 450);
  w->show();
  ui::TPlotImageBox* box = w->Boxes.at(0);
  box->Rebuild();
  auto* tip = w->findChild<QLabel*>("ReadOut");
  ASSERT_NE(tip, nullptr);
  auto move = [box](QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), box->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &e);
  };
  // A pixel of the curve (maroon) in the middle column of the image.
  const QImage& img = box->Image();
  const int x = img.width() / 2;
  int y = -1;
  for (int row = 0; row < img.height() && y < 0; ++row)
    if ((img.pixel(x, row) | 0xFF000000u) == qRgb(128, 0, 0)) y = row;
  ASSERT_GE(y, 0);
  move({x, y});
  EXPECT_FALSE(tip->isVisible()) << "no read-out while measuring is off";
  mp->MeasureDown = 1;
  move({x, y});
  ASSERT_TRUE(tip->isVisible());
  float tx = 0, ty = 0;
  ASSERT_EQ(std::sscanf(tip->text().toStdString().c_str(), " %f, %f", &tx, &ty), 2) << tip->text().toStdString();
  EXPECT_NEAR(ty, tx / 2, 0.05) << "the read-out lies on the curve y = t / 2";
  EXPECT_GT(tx, 2);
  EXPECT_LT(tx, 8);
  // Outside the plot area (the top left corner) the read-out goes away.
  move({2, 2});
  EXPECT_FALSE(tip->isVisible());
  w->hide();
}

}  // namespace
}  // namespace velix::display::test
