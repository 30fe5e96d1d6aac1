// The table and the message list on the screen: the table view shows the element's rows under
// its header, the colour list its lines in their colours, a press on either reaches the
// picture's elements (selection in design mode), and the printed list holds every line.
#include "animation/Picture.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/TableGraph.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/elements/display/ui/TextPrinter.h"
#include "animation/ui/PictureWindow.h"
#include "foundation/ui/Led.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace velix::anx {
namespace {

// Returns the process's one QApplication, creating it only when none exists yet; argc and argv are
// static because QApplication keeps referring to them while it lives, and each test calls this
// before building any widget.
QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// Reaches through an element's child control to its Qt widget; the result is nullptr when the view
// is not a TQtChildView or its widget is not a W, so the callers' ASSERT_NE checks catch either
// case.
template <class W>
W* WidgetOf(TChildControl& c) {
  auto* view = dynamic_cast<TQtChildView*>(c.View());
  return view == nullptr ? nullptr : dynamic_cast<W*>(view->Widget());
}

// Runs the picture on one input channel: the first value starts the run at time 0.5 and value k is
// stepped at k*0.5, so {0, 2, 0, 3} is fed at 0.5, 0.5, 1.0 and 1.5; i1 must not be empty.
void RunPicture(TPicture& p, const std::vector<long double>& i1) {
  long double in[1] = {i1[0]};
  long double out[1] = {};
  // One input, matching the single-entry in and out arrays handed to the run.
  p.Settings.InCount = 1;
  p.StartRun(0.5L, in, out);
  for (std::size_t k = 1; k < i1.size(); ++k) {
    in[0] = i1[k];
    p.StepRun(static_cast<long double>(k) * 0.5L, in, out);
  }
  p.EndRun();
}

TEST(DisplayChildViews, TableAndListShowTheElementsContent) {
  App();
  InstallDisplayScreens();
  TPicture p;
  TPictureWindow w(p);
  w.resize(500, 400);
  w.show();
  // Add hands back the element as its base, so it is cast back to the type made just inside the
  // call.
  auto& table = static_cast<TTableGraph&>(p.Add(std::make_unique<TTableGraph>(p, p.Values)));
  auto& list = static_cast<TMsgListGraph&>(p.Add(std::make_unique<TMsgListGraph>(p, p.Values)));
  table.Caption = "Druck";
  list.X = "250";
  list.TimeMode = 0;
  list.MsgText = "hoch\t%3.1f";
  list.MsgColor = 255;
  list.Threshold = 1;
  p.UpdateOutputs();
  RunPicture(p, {0, 2, 0, 3});

  auto* view = WidgetOf<QTableView>(table.Control());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->geometry(), QRect(20, 30, 200, 120));
  EXPECT_TRUE(view->isVisible());
  QAbstractItemModel* m = view->model();
  ASSERT_EQ(m->rowCount(), 5);  // four steps and the empty last row
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("  t"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Druck"));
  EXPECT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("  0.50"));
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("   2.000"));
  EXPECT_EQ(view->columnWidth(0), 60);
  EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), 15);

  auto* box = WidgetOf<ui::TColorListbox>(list.Control());
  ASSERT_NE(box, nullptr);
  // Threshold 1 lets through only the inputs 2 and 3, giving two lines, and "%3.1f" turns 2 into
  // "2.0".
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->item(0)->text(), QStringLiteral("hoch\t2.0"));
  EXPECT_EQ(box->ItemColor(1), clRed);

  // A press on the table in design mode selects it, as a press on the picture would.
  p.DesignMode = true;
  QWidget* viewport = view->viewport();
  // The point is given in window coordinates and mapped into the viewport, so the press lands
  // inside the table.
  const QPoint at = viewport->mapFrom(&w, QPoint(60, 100));
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  EXPECT_TRUE(table.Selected);
  EXPECT_FALSE(list.Selected);
  QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  // The release must free the mouse again, or the picture would keep routing mouse input to the
  // table.
  EXPECT_FALSE(p.ElementHoldsMouse);
}

TEST(DisplayChildViews, ATableRowIsShownAtMostAsTallAsAScreenCanShow) {
  App();
  InstallDisplayScreens();
  const struct {
    int32_t RowHeight;
    int Shown;
  } cases[] = {{15, 15}, {8192, 8192}, {1000000, 8192}, {2147483647, 8192}};
  for (const auto& c : cases) {
    // A fresh picture and window per case, so no height from an earlier case carries over.
    TPicture p;
    TPictureWindow w(p);
    w.resize(500, 400);
    w.show();
    auto& table = static_cast<TTableGraph&>(p.Add(std::make_unique<TTableGraph>(p, p.Values)));
    table.RowHeight = c.RowHeight;
    p.UpdateOutputs();
    auto* view = WidgetOf<QTableView>(table.Control());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), c.Shown) << c.RowHeight;
    EXPECT_EQ(view->horizontalHeader()->height(), c.Shown) << c.RowHeight;
    EXPECT_EQ(table.Grid().RowHeight(), c.RowHeight);  // the element keeps what it holds
  }
}

TEST(DisplayChildViews, PrintedListHoldsEveryLine) {
  App();
  // The PDF is checked through its extracted text, so the test is skipped where pdftotext is
  // missing.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  namespace fs = std::filesystem;
  // The process id in the name keeps parallel runs from writing the same file.
  const fs::path pdf = fs::temp_directory_path() / ("anx_list_" + std::to_string(::getpid()) + ".pdf");
  TQtTextPrinter printer;
  printer.SetPdfOutput(QString::fromStdString(pdf.string()));
  // PrintMessages goes to this printer; it is unset again before the local printer goes out of
  // scope.
  SetTextPrinter(&printer);
  TPicture p;
  auto& list = static_cast<TMsgListGraph&>(p.Add(std::make_unique<TMsgListGraph>(p, p.Values)));
  list.TimeMode = 0;
  list.MsgText = "Meldung %3.0f";
  std::vector<long double> inputs;
  for (int k = 0; k < 180; ++k) inputs.push_back(k % 2 == 0 ? -1 : k);  // 90 messages, two pages
  RunPicture(p, inputs);
  list.PrintMessages();
  SetTextPrinter(nullptr);
  const std::string txt = pdf.string() + ".txt";
  // -layout keeps each printed line on one text line, so a whole message can be searched for.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt + "'").c_str()), 0);
  std::ifstream in(txt);
  std::string text;
  // Runs of blanks collapse into one, so the column padding pdftotext adds does not matter.
  for (char c : std::string((std::istreambuf_iterator<char>(in)), {}))  // blanks as one
    if (c != ' ' || text.empty() || text.back() != ' ') text.push_back(c);
  // Only odd steps carry a positive value, so messages 1, 3 … 179 are expected.
  for (int k = 1; k < 180; k += 2) {
    char line[32];
    std::snprintf(line, sizeof line, "Meldung %d\n", k);
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_NE(text.find("\f"), std::string::npos);  // a page break: the lines went on a second page
  // On failure the PDF and its text stay behind to be looked at.
  if (!HasFailure()) {
    fs::remove(pdf);
    fs::remove(txt);
  }
}

// A message's time stamp ends in a TAB: the text after it is printed on the line too, at the
// next tab stop of eight characters, not pushed beyond the right edge of the page.
TEST(DisplayChildViews, PrintedLinesKeepTheTextAfterATab) {
  App();
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  namespace fs = std::filesystem;
  const fs::path pdf = fs::temp_directory_path() / ("anx_tabs_" + std::to_string(::getpid()) + ".pdf");
  struct TCase {
    const char* Line;
    const char* Printed;  // blanks taken as one
  };
  // The third line starts with a TAB, so its first text begins at the first tab stop; blanks in
  // the expected texts are already single.
  const TCase cases[] = {
      {"T = 0.55  \tSinus steigt über   0.52 äöü€", "T = 0.55 Sinus steigt über 0.52 äöü€"},
      {"16.12.2026 09:18:40  \tRampe", "16.12.2026 09:18:40 Rampe"},
      {"\tam Anfang\tund\tdanach", "am Anfang und danach"},
  };
  {
    // The block ends the job and the printer before pdftotext reads the PDF.
    TQtTextPrinter printer;
    printer.SetPdfOutput(QString::fromStdString(pdf.string()));
    std::unique_ptr<TTextPrintJob> job = printer.BeginText(false);
    ASSERT_NE(job, nullptr);
    for (const TCase& c : cases) job->WriteLine(c.Line);
  }
  const std::string txt = pdf.string() + ".txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt + "'").c_str()), 0);
  std::ifstream in(txt);
  std::string text;
  for (char c : std::string((std::istreambuf_iterator<char>(in)), {}))
    if (c != ' ' || text.empty() || text.back() != ' ') text.push_back(c);
  // On a miss the whole extracted text is printed to show where the line went.
  for (const TCase& c : cases) EXPECT_NE(text.find(c.Printed), std::string::npos) << c.Printed << "\n" << text;
  if (!HasFailure()) {
    fs::remove(pdf);
    fs::remove(txt);
  }
}

}  // namespace
}  // namespace velix::anx
