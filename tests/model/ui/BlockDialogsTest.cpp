// The block dialog base, the export-parameter table, the annotation and frame dialogs (offscreen).
#include <gtest/gtest.h>

#include "studies/OptPar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/Frame.h"
#include "model/TextBlock.h"
#include "model/ui/BlockDialog.h"
#include "model/ui/BlockInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"
#include "model/ui/ExportParDialog.h"
#include "model/ui/FrameDialog.h"
#include "model/ui/TextBlockDialog.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

class BlockDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    SetAppUiServices(&ui_);
    BlockDialogServices() = {};
    BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;
    BlockDialogServices().ShowHelpContext = [this](int32_t c) { help_.push_back(std::to_string(c)); };
    BlockDialogServices().ShowHelpTopic = [this](const std::string& t) { help_.push_back(t); };
  }
  void TearDown() override {
    SetAppUiServices(nullptr);
    BlockDialogServices() = {};
  }
  // The texts and values the annotation dialog's "&Projekt-Info" button puts together.
  static void ServeProjectInfo() {
    TStringTable table;
    table.Add(1581, "Datei");
    table.Add(1582, "Projekt");
    table.Add(1583, "Bearbeiter");
    table.Add(1584, "Abteilung");
    SetStringLibrary(table);
    BlockDialogServices().SystemFileName = [] { return std::string("/home/a/regler.bsy"); };
    BlockDialogServices().ProjectInfo = [] {
      TProjectInfo info;
      info.SetLine(6, "Heizung");
      info.SetLine(7, "Meier");
      info.SetLine(8, "Labor");
      return info;
    };
  }
  TScriptedUiServices ui_;
  TMainForm main_;
  std::vector<std::string> help_;
};

// A help topic or context without a page says so instead of doing nothing.
TEST_F(BlockDialogs, HelpWithoutAPageSaysSo) {
  BlockDialogServices().ShowHelpContext = nullptr;
  BlockDialogServices().ShowHelpTopic = nullptr;
  ShowHelpTopic("Kein solches Thema");
  ShowHelpContext(99999);
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_EQ(ui_.Boxes()[0].Text, "Zum Thema \"Kein solches Thema\" gibt es keine Hilfeseite.");
  EXPECT_EQ(ui_.Boxes()[0].Caption, "Hinweis");
  EXPECT_EQ(ui_.Boxes()[1].Text, "Zum Thema \"99999\" gibt es keine Hilfeseite.");
  EXPECT_FALSE(OpenHelpPageFile(QStringLiteral("/nicht/da.html"), "Inhalt"));
  EXPECT_EQ(ui_.Boxes().size(), 3u);

  // A block dialog's help names the dialog (or, without a caption, the block), not its type number.
  model::TBlock block(&main_, "PT1", 314, 1, 1, 0, 0, 40, 40, false, -1);
  block.BlockName = "Strecke";
  QWidget owner;
  TVeBlockDialog dialog(&owner, block);
  dialog.setWindowTitle(QStringLiteral("PT1-Glied"));
  dialog.HelpBtn->click();
  dialog.setWindowTitle(QString());
  dialog.HelpBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 5u);
  EXPECT_EQ(ui_.Boxes()[3].Text, "Zum Thema \"PT1-Glied\" gibt es keine Hilfeseite.");
  EXPECT_EQ(ui_.Boxes()[4].Text, "Zum Thema \"Strecke\" gibt es keine Hilfeseite.");
}

// A page that exists but whose viewer starts and then fails (the desktop opener finds no
// program) is reported, not taken as shown: one German sentence naming the page and what
// went wrong; the opener's own (English, many lines) diagnostics go to stderr only.
TEST_F(BlockDialogs, HelpWhoseViewerFailsSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString page = dir.filePath(QStringLiteral("Thema.html"));
  {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
  }
  struct TOpenerCase {
    int Exit;
    std::string Reason;
  };
  for (const TOpenerCase& c : {TOpenerCase{3, "kein Programm zum Anzeigen gefunden"},
                               TOpenerCase{4, "das Programm zum Anzeigen meldete den Fehler 4"}}) {
    const QString opener = dir.filePath(QStringLiteral("xdg-open"));
    {
      QFile script(opener);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
      script.write(QStringLiteral("#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do "
                                  "echo \"gio: diagnostic line $i\" >&2; done\n"
                                  "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit %1\n")
                       .arg(c.Exit)
                       .toUtf8());
    }
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const size_t before = ui_.Boxes().size();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit() + ":" + path);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(OpenHelpPageFile(page, "Thema"));
    QDeadlineTimer guard(120000);  // against a hang only: the box comes when the opener has ended
    while (ui_.Boxes().size() == before && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    qputenv("PATH", path);
    ASSERT_EQ(ui_.Boxes().size(), before + 1) << c.Exit;
    EXPECT_EQ(ui_.Boxes().back().Text,
              "Die Hilfeseite \"" + page.toStdString() + "\" kann nicht angezeigt werden: " + c.Reason + ".");
    EXPECT_EQ(ui_.Boxes().back().Caption, "Fehler");
    EXPECT_NE(diagnostics.find("gio: diagnostic line 19"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("no method available for opening '" + page.toStdString() + "'"), std::string::npos)
        << diagnostics;
  }
}

TEST_F(BlockDialogs, BaseShowsNameAndSymbolAndRenames) {
  model::TBlock block(&main_, "PT1", 314, 1, 1, 0, 0, 40, 40, false, -1);
  // Optimisation rows of this block (name and type) follow a rename; others stay.
  auto row = [&](const char* name, int32_t type) {
    auto* r = new studies::TOptPar;
    r->BlockName = name, r->BlockTypeId = type, r->StartStep = 42, r->Active = 0;
    main_.OptParList.Add(r);
  };
  row("PT1", 314);
  row("PT1", 313);
  row("Andere", 314);
  TVeBlockDialog dlg(nullptr, block);
  EXPECT_EQ(dlg.BlocknameEdit->text(), "PT1");
  EXPECT_FALSE(dlg.Image1->pixmap().isNull());  // tool bitmap 314
  EXPECT_EQ(dlg.size(), QSize(313, 214));
  dlg.OKBtnClick();  // unchanged name: nothing renamed
  EXPECT_EQ(main_.OptParList.Get(0)->BlockName, "PT1");
  dlg.BlocknameEdit->setText("Strecke");
  dlg.OKBtnClick();
  EXPECT_EQ(main_.OptParList.Get(0)->BlockName, "Strecke");
  EXPECT_EQ(main_.OptParList.Get(0)->StartStep, 42);  // the row itself, with its settings
  EXPECT_EQ(main_.OptParList.Get(1)->BlockName, "PT1");
  EXPECT_EQ(main_.OptParList.Get(2)->BlockName, "Andere");
  EXPECT_EQ(block.BlockName, "Strecke");
  main_.OptParList.Clear();
  dlg.HelpBtn->click();
  EXPECT_EQ(help_, std::vector<std::string>{"314"});

  BlockDialogServices().ToolLibraryFolder = "/nonexistent";
  TVeBlockDialog without(nullptr, block);
  EXPECT_TRUE(without.Image1->pixmap().isNull());  // no library: no picture
}

// A block name of any length comes whole from a file: an untouched OK keeps it, a typed change
// still renames.
TEST_F(BlockDialogs, UntouchedOkKeepsANameOfAnyLength) {
  for (int length : {32767, 32768, 40000}) {
    const std::string name = "N" + std::string(static_cast<size_t>(length - 2), 'a') + "\xC3\xA4";  // ends in "ä"
    model::TBlock block(&main_, name, 314, 1, 1, 0, 0, 40, 40, false, -1);
    TVeBlockDialog dlg(nullptr, block);
    dlg.OKBtnClick();
    EXPECT_EQ(block.BlockName, name) << length;
    dlg.BlocknameEdit->setText(dlg.BlocknameEdit->text() + "x");
    dlg.OKBtnClick();
    EXPECT_EQ(block.BlockName, name + "x") << length;
  }
}

// A parameter dialog as block classes build them, with two number fields below the name.
class GainDialog : public TVeBlockDialog {
 public:
  GainDialog(QWidget* owner, model::TBlock& block) : TVeBlockDialog(owner, block) {
    auto* gainLabel = new QLabel(QString::fromUtf8("&Verstärkung K:"), this);
    gainLabel->setGeometry(48, 64, 100, 14);
    Gain = new TRealEdit(this);
    Gain->setGeometry(160, 60, 125, 21);
    Gain->SetValue(2.5L);
    gainLabel->setBuddy(Gain);
    auto* timeLabel = new QLabel(QStringLiteral("&Zeitkonstante T:"), this);
    timeLabel->setGeometry(48, 100, 100, 14);
    Time = new TRealEdit(this);
    Time->setGeometry(160, 96, 125, 21);
    Time->SetMinValue(0);
    Time->SetMaxValue(1e6L);
    Time->SetIsZeroAllowed(false);
    Time->SetValue(0.75L);
    timeLabel->setBuddy(Time);
  }
  TRealEdit* Gain;
  TRealEdit* Time;
};

// Run under a display to keep the picture:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/test_model_ui --gtest_filter='*Screenshot*'
// writes build/block-dialog.png.
// Block dialogs and the block information come up in the middle of the screen, not over
// their owner, in the dialogs' font.
TEST_F(BlockDialogs, DialogsAreCentredOnTheScreen) {
  QWidget owner;
  owner.setGeometry(0, 0, 200, 150);
  owner.show();
  model::TBlock block(&main_, "PT1", 314, 1, 1, 0, 0, 40, 40, false, -1);
  TVeBlockDialog dialog(&owner, block);
  TBlockInfoDialog info(&owner, block);
  const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
  for (QDialog* d : {static_cast<QDialog*>(&dialog), static_cast<QDialog*>(&info)}) {
    d->show();
    const QPoint centre = d->frameGeometry().center();
    EXPECT_LE((centre - middle).manhattanLength(), 2) << d->windowTitle().toStdString();
    EXPECT_EQ(d->font().pixelSize(), 11);
    EXPECT_EQ(d->font().family(), "MS Sans Serif");
    d->hide();
  }
}

TEST_F(BlockDialogs, ScreenshotOfABlockDialogWithTwoNumberFields) {
  model::TBlock block(&main_, "PT1", 314, 1, 1, 0, 0, 40, 40, false, -1);
  GainDialog dlg(nullptr, block);
  dlg.setWindowTitle(QStringLiteral("PT1-Glied"));
  dlg.show();
  QCoreApplication::processEvents();
  const QImage shot = dlg.grab().toImage();
  ASSERT_EQ(shot.size() / shot.devicePixelRatio(), QSize(313, 214));
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    EXPECT_TRUE(shot.save(QString(VELIX_BINARY_DIR) + "/block-dialog.png"));
  }
  EXPECT_EQ(dlg.Gain->text(), "2.5");
  EXPECT_EQ(dlg.Time->text(), "0.75");
  // The symbol is drawn: its area is not all one colour.
  const QImage glyph = shot.copy(QRect(12, 13, 26, 26));
  bool varied = false;
  for (int y = 0; y < glyph.height() && !varied; ++y) {
    for (int x = 0; x < glyph.width() && !varied; ++x) varied = glyph.pixel(x, y) != glyph.pixel(0, 0);
  }
  EXPECT_TRUE(varied);
}

model::TExportPar* Par(const char* block, char kind, long double lo, long double hi, long double v) {
  auto* p = new model::TExportPar;
  p->BlockName = block;
  p->TypeId = 314;
  p->ParamName = "K";
  p->ParamIndex = 1;
  p->Kind = kind;
  if (kind == 'F') {
    p->FloatMin = lo, p->FloatMax = hi, p->FloatValue = v;
  } else if (kind == 'I') {
    p->IntMin = static_cast<int32_t>(lo), p->IntMax = static_cast<int32_t>(hi), p->IntValue = static_cast<int32_t>(v);
  } else {
    p->SwitchValue = static_cast<uint8_t>(v);
  }
  return p;
}

TEST_F(BlockDialogs, ExportValuesAreCheckedAgainstTheirBounds) {
  struct Case {
    char kind;
    long double lo, hi;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {'F', 0, 10, "10", true},       {'F', 0, 10, "10.0001", false}, {'F', 0, 10, "-0.1", false},
      {'F', 0, 10, "1,5", false},     {'F', 0, 10, "2.5E-1", true},   {'I', 1, 5, "0", false},
      {'I', 1, 5, "6", false},        {'I', 1, 5, "5", true},         {'I', 1, 5, "2.5", false},
      {'B', 0, 1, "1", true},         {'B', 0, 1, "0", true},         {'B', 0, 1, "x", false},
      {'B', 0, 1, "1.5", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<model::TExportPar> p(Par("B", c.kind, c.lo, c.hi, c.lo));
    EXPECT_EQ(StoreExportParValue(*p, c.text), c.ok) << c.kind << " " << c.text;
  }
  // A switch value is not compared with 0 and 1: its low byte is stored.
  const struct {
    const char* Text;
    uint8_t Stored;
  } switches[] = {{"2", 2}, {"256", 0}, {"-1", 255}, {"257", 1}};
  for (const auto& s : switches) {
    std::unique_ptr<model::TExportPar> p(Par("B", 'B', 0, 1, 0));
    EXPECT_TRUE(StoreExportParValue(*p, s.Text)) << s.Text;
    EXPECT_EQ(p->SwitchValue, s.Stored) << s.Text;
  }
}

// The export table appears in the middle of the screen, not over an owner in a corner.
TEST_F(BlockDialogs, ExportTableIsCentredOnTheScreen) {
  QWidget owner;
  owner.setGeometry(0, 0, 200, 100);
  TExportParList list;
  TExportParDialog dlg(&owner, list, &main_);
  dlg.show();
  QGuiApplication::processEvents();
  EXPECT_LE((dlg.geometry().center() - dlg.screen()->geometry().center()).manhattanLength(), 10);
  dlg.hide();
}

// A value cell draws its text on one line, cut at the cell's edge: a value a little wider than
// the column (1/3 with twelve digits) is not wrapped after "0." and shortened to "0....".
TEST_F(BlockDialogs, ExportValueCellsDrawTheirTextOnOneLine) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 1.0L / 3));
  TExportParDialog dlg(nullptr, list, &main_);
  dlg.show();
  QCoreApplication::processEvents();
  QTableWidget* g = dlg.ParStringGrid;
  ASSERT_EQ(g->item(0, 4)->text().left(6), "0.3333");
  const QRect cell = g->visualItemRect(g->item(0, 4));
  const QImage shot = g->viewport()->grab(cell).toImage();
  int first = shot.width(), last = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() - c.green() > 40 && c.red() - c.blue() > 40) first = std::min(first, x), last = std::max(last, x);
    }
  ASSERT_GE(last, first) << "no maroon text in the value cell";
  const int wanted = std::min(g->fontMetrics().horizontalAdvance("0.3333333333"), cell.width() - 8);
  EXPECT_GE(last - first + 1, wanted);
  dlg.hide();
}

TEST_F(BlockDialogs, ExportTableEditsValuesAndReplacesTheListOnOkOnly) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 2.5L));
  list.Add(Par("Zähler", 'I', 1, 5, 3));
  list.Add(Par("Schalter", 'B', 0, 1, 1));
  TExportParDialog dlg(nullptr, list, &main_);
  EXPECT_EQ(dlg.windowTitle(), "Export-Parameter bearbeiten");
  QTableWidget* g = dlg.ParStringGrid;
  EXPECT_EQ(g->item(0, 0)->text(), "PT1");
  EXPECT_EQ(g->item(0, 2)->text(), "F");
  EXPECT_EQ(g->item(0, 3)->text(), "[0 ... 10]");
  EXPECT_EQ(g->item(1, 3)->text(), "[1 ... 5]");
  EXPECT_EQ(g->item(2, 3)->text(), "[0, 1]");
  EXPECT_EQ(dlg.ValueCell(1), "2.5");
  EXPECT_EQ(dlg.ValueCell(2), "3");
  EXPECT_TRUE(g->item(0, 4)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g->item(0, 3)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g->item(5, 4)->flags() & Qt::ItemIsEditable);  // empty row
  EXPECT_EQ(g->currentRow(), 1);
  EXPECT_EQ(g->currentColumn(), 4);

  dlg.SetValueCell(1, "7");
  dlg.SetValueCell(2, "9");  // above 5
  EXPECT_FALSE(dlg.Button1Click());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Flags & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_EQ(g->currentRow(), 1);
  EXPECT_EQ(list.Get(0)->FloatValue, 2.5L);  // nothing changed yet
  EXPECT_FALSE(main_.Modified);

  // A value file with one line too many changes nothing.
  QTemporaryDir dir;
  const QString path = dir.filePath("werte.txt");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n2\r\n0\r\n4\r\n");
  }
  EXPECT_FALSE(dlg.LoadValues(path));
  EXPECT_EQ(ui_.Boxes().back().Text, "Anzahl der Parameter in Datei stimmt nicht mit tatsächlicher Anzahl überein!");
  EXPECT_EQ(ui_.Boxes().back().Caption, "Fehler");
  EXPECT_EQ(dlg.ValueCell(1), "7");
  dlg.SetValueCell(2, "4");
  const QString saved = dir.filePath("gespeichert.txt");
  ASSERT_TRUE(dlg.SaveValues(saved));
  dlg.SetValueCell(1, "x");
  ASSERT_TRUE(dlg.LoadValues(saved));
  EXPECT_EQ(dlg.ValueCell(1), "7");
  EXPECT_EQ(dlg.ValueCell(3), "1");

  EXPECT_TRUE(dlg.Button1Click());
  EXPECT_TRUE(main_.Modified);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0)->FloatValue, 7);
  EXPECT_EQ(list.Get(1)->IntValue, 4);
  EXPECT_EQ(list.Get(1)->BlockName, "Zähler");
  dlg.Button3->click();
  EXPECT_EQ(help_, std::vector<std::string>{"Exportparameter"});

  TExportParDialog cancelled(nullptr, list, nullptr);
  cancelled.SetValueCell(1, "1");
  cancelled.Button2->click();
  EXPECT_EQ(list.Get(0)->FloatValue, 7);
}

// A value file is a list of lines ended by CR LF, LF or a lone CR; a last line may lack its end.
TEST_F(BlockDialogs, ExportValueFilesTakeEveryLineEnd) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 2.5L));
  list.Add(Par("Zähler", 'I', 1, 5, 3));
  list.Add(Par("Schalter", 'B', 0, 1, 1));
  TExportParDialog dlg(nullptr, list, &main_);
  QTemporaryDir dir;
  const struct {
    const char* bytes;
    bool loads;
    const char* middle;
  } cases[] = {{"4\r5\r0\r", true, "5"},
               {"4\n5\r\n0", true, "5"},
               {"4\r\n\r0\r\n", true, ""},
               {"4\r5\r", false, "x"},
               {"4\r5\r0\r1\r", false, "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    for (int k = 1; k <= 3; ++k) dlg.SetValueCell(k, "x");
    const QString path = dir.filePath("werte.txt");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    EXPECT_EQ(dlg.LoadValues(path), c.loads);
    EXPECT_EQ(dlg.ValueCell(1), c.loads ? "4" : "x");
    EXPECT_EQ(dlg.ValueCell(2), c.middle);
    EXPECT_EQ(dlg.ValueCell(3), c.loads ? "0" : "x");
  }
}

// A value cell can be edited only in a row that names its block.
TEST_F(BlockDialogs, ExportValueCellsAreEditableOnlyInRowsWithABlockName) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 2.5L));
  list.Add(Par("", 'F', 0, 10, 1));
  TExportParDialog dlg(nullptr, list, &main_);
  QTableWidget* g = dlg.ParStringGrid;
  const struct {
    int row;
    bool editable;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(static_cast<bool>(g->item(c.row, 4)->flags() & Qt::ItemIsEditable), c.editable);
    EXPECT_EQ(static_cast<bool>(g->item(c.row, 4)->flags() & Qt::ItemIsSelectable), c.editable);
  }
}

TEST_F(BlockDialogs, ExportTableSaysWhenTheValueFileCannotBeReadOrWritten) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 2.5L));
  TExportParDialog dlg(nullptr, list, &main_);
  QTemporaryDir dir;
  const QString missing = dir.filePath("fehlt/werte.txt");  // in a folder that does not exist
  struct Case {
    const char* what;
    std::function<bool()> act;
    std::string text;
  };
  const Case cases[] = {
      {"load", [&] { return dlg.LoadValues(missing); }, "Die Datei " + missing.toStdString() + " kann nicht gelesen werden."},
      {"save", [&] { return dlg.SaveValues(missing); },
       "Die Datei " + missing.toStdString() + " kann nicht geschrieben werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = ui_.Boxes().size();
    EXPECT_FALSE(c.act());
    ASSERT_EQ(ui_.Boxes().size(), before + 1);
    EXPECT_EQ(ui_.Boxes().back().Text, c.text);
    EXPECT_EQ(ui_.Boxes().back().Caption, "Fehler");
    EXPECT_EQ(ui_.Boxes().back().Flags & MB_ICONMASK, MB_ICONERROR);
  }
  EXPECT_EQ(dlg.ValueCell(1), "2.5");
  EXPECT_FALSE(QFile::exists(missing));
}

// The value cells show maroon on white also while current (the only cells that can be); the
// header of their column is drawn like the others.
TEST_F(BlockDialogs, ExportValueCellsStayMaroonOnWhiteWhenCurrent) {
  TExportParList list;
  list.Add(Par("PT1", 'F', 0, 10, 2.5L));
  list.Add(Par("PT2", 'F', 0, 10, 8.5L));
  TExportParDialog dlg(nullptr, list, &main_);
  dlg.show();
  dlg.ParStringGrid->setFocus();
  QGuiApplication::processEvents();
  QTableWidget* g = dlg.ParStringGrid;
  ASSERT_EQ(g->currentRow(), 1);
  const QImage shot = g->viewport()->grab().toImage();
  const QRect cell = g->visualRect(g->model()->index(1, 4));
  // The cell's background beside its text (the style may shade the current cell a trace), and
  // the darkest pixel of its text.
  const QColor back(shot.pixel(cell.right() - 4, cell.center().y()));
  EXPECT_GE(std::min({back.red(), back.green(), back.blue()}), 240) << back.name().toStdString();
  QColor ink(Qt::white);
  for (int x = cell.left() + 1; x < cell.left() + 30; ++x)
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
      if (QColor(shot.pixel(x, y)).lightness() < ink.lightness()) ink = QColor(shot.pixel(x, y));
  EXPECT_GT(ink.red(), 2 * ink.blue()) << ink.name().toStdString();
  EXPECT_FALSE(g->horizontalHeader()->highlightSections());
  dlg.hide();
}

// A real shows in the settings' short form (12 digits); OK on a cell nobody changed keeps the
// value itself, so a value with more digits is neither rounded nor refused at its own bound. A
// changed cell, or an untouched value outside its bounds, is taken and checked as typed.
TEST_F(BlockDialogs, ExportTableKeepsUntouchedRealsExactly) {
  const long double third = 1.0L / 3, twoThirds = 2.0L / 3;
  struct Case {
    const char* what;
    long double lo, hi, value;
    const char* typed;  // nullptr: the cell is left as shown
    bool ok;
    long double stored;
  };
  const Case cases[] = {
      {"many digits", 0, 10, third, nullptr, true, third},
      {"at its upper bound", 0, twoThirds, twoThirds, nullptr, true, twoThirds},
      {"at its lower bound", -twoThirds, 0, -twoThirds, nullptr, true, -twoThirds},
      {"typed anew", 0, 10, third, "0.25", true, 0.25L},
      {"the shown text typed again", 0, 10, third, "0.333333333333", true, third},
      {"outside its bounds", 0, 10, 20, nullptr, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TExportParList list;
    list.Add(Par("PT1", 'F', c.lo, c.hi, c.value));
    TExportParDialog dlg(nullptr, list, &main_);
    if (c.typed) dlg.SetValueCell(1, c.typed);
    const size_t boxes = ui_.Boxes().size();
    EXPECT_EQ(dlg.Button1Click(), c.ok);
    EXPECT_EQ(ui_.Boxes().size(), boxes + (c.ok ? 0 : 1));
    EXPECT_EQ(list.Get(0)->FloatValue, c.stored);
  }
}

// Keys as the keyboard gives them, to whichever widget has the focus (the grid, or the cell's
// editor once typing has opened it).
void TypeKeys(const QString& keys) {
  for (const QChar c : keys) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c == '.' ? Qt::Key_Period : c == '-' ? Qt::Key_Minus : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
    QCoreApplication::processEvents();
  }
}

void PressKey(int key) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  // The press may have closed the dialog: the release goes where the focus is then, if anywhere.
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
  QCoreApplication::processEvents();
}

// Typed into the table: a new real, then an integer out of its bounds; OK is refused. The user
// types the real's first value back and a valid integer: OK takes what the cells now show, not
// the real typed before the refusal. With OK by a click on the button and by Enter.
TEST_F(BlockDialogs, ExportTableTakesAValueTypedBackAfterARefusedOk) {
  const long double third = 1.0L / 3;
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "click on OK");
    TExportParList list;
    list.Add(Par("PT1", 'F', 0, 10, third));
    list.Add(Par("Zähler", 'I', 1, 5, 3));
    TExportParDialog dlg(nullptr, list, &main_);
    QTableWidget* g = dlg.ParStringGrid;
    // Enter in the cell being typed ends its edit; Enter on the table then gives OK.
    auto ok = [&] {
      if (enter) PressKey(Qt::Key_Return), PressKey(Qt::Key_Return);
      else test::ClickAsMouse(*dlg.Button1);
    };
    test::FocusField(dlg, *g);
    ASSERT_EQ(g->currentRow(), 1);
    PressKey(Qt::Key_Up);
    ASSERT_EQ(g->currentRow(), 0);
    TypeKeys("7");
    PressKey(Qt::Key_Down);
    TypeKeys("9");
    const size_t boxes = ui_.Boxes().size();
    ok();
    ASSERT_EQ(ui_.Boxes().size(), boxes + 1);  // 9 lies above 5
    EXPECT_EQ(ui_.Boxes().back().Flags & MB_ICONMASK, MB_ICONSTOP);
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(dlg.ValueCell(1), "7");
    EXPECT_EQ(list.Get(0)->FloatValue, third);

    // The integer mended where the refusal put the cursor, the real typed back as it was shown.
    TypeKeys("4");
    PressKey(Qt::Key_Up);
    TypeKeys("0.333333333333");
    ok();
    EXPECT_EQ(ui_.Boxes().size(), boxes + 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->FloatValue, third);  // the shown text stands for the exact value
    EXPECT_EQ(list.Get(1)->IntValue, 4);
  }
}

// OK without touching the size keeps whatever size the annotation holds.
TEST_F(BlockDialogs, AnnotationDialogKeepsAnUntouchedFontSize) {
  for (const int size : {120, 50, 1, 0, -12, 536870911}) {
    model::TTextBlock text(&main_, -1, false);
    text.FontSize = size;
    TTextBlockDialog dlg(nullptr, text);
    EXPECT_EQ(dlg.IntegerEdit1->Value(), size);
    dlg.Memo1->setPlainText("neu");
    dlg.Button1Click();
    EXPECT_EQ(text.FontSize, size);
    EXPECT_EQ(text.Text, "neu");
  }
}

// The "&Projekt-Info" text holds tabs. Their stops shrink with the font, so the structure
// overview at half scale draws the annotation in a readable font instead of shrinking it to 1 point.
TEST_F(BlockDialogs, ProjectInfoAnnotationStaysReadableAtHalfScale) {
  model::TTextBlock text(&main_, -1, false);
  text.FontSize = 10;
  ServeProjectInfo();
  {
    TTextBlockDialog dlg(nullptr, text);
    dlg.Button7Click();
    dlg.Button1Click();
  }
  FreeStringLibrary();
  ASSERT_NE(text.Text.find('\t'), std::string::npos);
  QImage image(400, 200, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  text.AutoSize(canvas);
  text.PaintTo(canvas, 1, 0.5L, 1, 0, 0, false);
  EXPECT_GE(canvas.Font.Size, 4);
}

TEST_F(BlockDialogs, AnnotationDialogRoundTrip) {
  model::TTextBlock text(&main_, -1, false);
  text.Text = "Zeile 1\r\nZeile 2";
  text.FontSize = 12;
  text.Alignment = 2;
  text.TextColour = clNavy;
  text.Framed = true;
  TTextBlockDialog dlg(nullptr, text);
  EXPECT_EQ(dlg.windowTitle(), "Kommentartext");
  EXPECT_EQ(dlg.Memo1->toPlainText(), "Zeile 1\nZeile 2");
  EXPECT_EQ(dlg.IntegerEdit1->Value(), 12);
  EXPECT_TRUE(dlg.RadioButton3->isChecked());
  EXPECT_TRUE(dlg.RBDisp1->isChecked());
  EXPECT_TRUE(dlg.FrameCB->isChecked());
  EXPECT_EQ(dlg.FontPanel->text(), "ARIAL");
  EXPECT_EQ(dlg.ColorPanel->Color(), clNavy);

  ServeProjectInfo();
  dlg.Button7Click();
  // Labels padded by two blanks per character short of "Bearbeiter" (10 characters).
  EXPECT_EQ(dlg.Memo1->toPlainText(),
            "Datei:          \t/home/a/regler.bsy\nProjekt:      \tHeizung\nBearbeiter:\tMeier\nAbteilung:  \tLabor");
  FreeStringLibrary();
  dlg.Button4Click();
  EXPECT_EQ(dlg.Memo1->toPlainText(), "/home/a/regler.bsy");
  dlg.Memo1->setPlainText("a\nb");
  dlg.UpDown1->Step(1);
  dlg.RadioButton2->setChecked(true);
  dlg.RBDisp2->setChecked(true);
  dlg.FrameCB->setChecked(false);
  dlg.Button1Click();
  EXPECT_EQ(text.Text, "a\r\nb");
  EXPECT_EQ(text.FontSize, 13);
  EXPECT_EQ(text.Alignment, 1);
  EXPECT_EQ(text.DisplayMode, 1);
  EXPECT_FALSE(text.Framed);
}

// An untouched OK hands back every colour as it was stored, also those beyond 24 bits (a
// system colour, -1 and other values with a high byte), in the frame and the annotation dialog.
TEST_F(BlockDialogs, UntouchedColourPanelsKeepTheStoredColour) {
  for (const TColor c : {TColor{0xFF00000F}, TColor{0xFFFFFFFF}, TColor{0x80000005}, TColor{0x01123456}}) {
    SCOPED_TRACE(c);
    model::TFrame frame(&main_);
    frame.BorderColour = c;
    frame.FillColour = c ^ 0x00FFFFFF;
    TFrameDlg frameDlg(nullptr, frame);
    frameDlg.Button1Click();
    EXPECT_EQ(frame.BorderColour, c);
    EXPECT_EQ(frame.FillColour, c ^ 0x00FFFFFF);

    model::TTextBlock text(&main_, -1, false);
    text.TextColour = c;
    text.BackColour = c ^ 0x00FFFFFF;
    TTextBlockDialog textDlg(nullptr, text);
    textDlg.Button1Click();
    EXPECT_EQ(text.TextColour, c);
    EXPECT_EQ(text.BackColour, c ^ 0x00FFFFFF);
  }
}

// A value typed into a bounded field of the frame or annotation dialog that the field refuses is
// refused at OK, on Enter in the field and on a click of OK: the field's box, the focus back in
// the field, the dialog open and nothing taken (the dialog used to close as accepted and keep the
// old value without a word).
TEST_F(BlockDialogs, FrameAndAnnotationDialogsRefuseATypedValueBeyondTheField) {
  struct Row {
    const char* name;
    const char* typed;
    const char* box;
  };
  const Row rows[] = {
      {"frame width", "25", "Zahlenwert zu groß"},
      {"frame width", "0", "Zahlenwert zu klein"},
      {"frame distance", "150", "Zahlenwert zu groß"},
      {"annotation size", "9999999999", "Zahlenwert zu groß"},
  };
  for (const Row& r : rows)
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(std::string(r.name) + " " + r.typed + (enter ? " Enter" : " click"));
      const size_t boxes = ui_.Boxes().size();
      model::TFrame frame(&main_);
      model::TTextBlock text(&main_, -1, false);
      text.FontSize = 10;
      std::unique_ptr<QDialog> dialog;
      TIntegerEdit* field = nullptr;
      QPushButton* ok = nullptr;
      if (std::string(r.name).rfind("frame", 0) == 0) {
        auto* d = new TFrameDlg(nullptr, frame);
        field = std::string(r.name) == "frame width" ? d->IntegerEdit1 : d->IntegerEdit2;
        ok = d->Button1;
        dialog.reset(d);
      } else {
        auto* d = new TTextBlockDialog(nullptr, text);
        field = d->IntegerEdit1;
        ok = d->Button1;
        dialog.reset(d);
      }
      test::FocusField(*dialog, *field);
      field->setText(QString::fromLatin1(r.typed));
      if (enter) {
        test::PressEnterIn(*field);
      } else {
        test::ClickAsMouse(*ok);
      }
      QCoreApplication::processEvents();
      EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
      EXPECT_NE(dialog->result(), QDialog::Accepted);
      ASSERT_GT(ui_.Boxes().size(), boxes);
      EXPECT_EQ(ui_.Boxes().back().Text, r.box);
      EXPECT_EQ(QApplication::focusWidget(), field) << "the focus is back in the field";
      EXPECT_EQ(frame.LineWidth, 2);
      EXPECT_EQ(frame.Distance, 10);
      EXPECT_EQ(text.FontSize, 10);
      dialog->reject();
    }
}

TEST_F(BlockDialogs, FrameDialogRoundTrip) {
  model::TFrame frame(&main_);
  TFrameDlg dlg(nullptr, frame);
  EXPECT_EQ(dlg.windowTitle(), "Gruppenrahmen");
  EXPECT_EQ(dlg.IntegerEdit1->Value(), 2);
  EXPECT_EQ(dlg.IntegerEdit2->Value(), 10);
  EXPECT_TRUE(dlg.RadioButton1->isChecked());
  EXPECT_TRUE(dlg.NoFrameCB->isChecked());
  EXPECT_FALSE(dlg.NoBorderCB->isChecked());
  dlg.UpDown1->SetPosition(12);  // limited to 9
  EXPECT_EQ(dlg.IntegerEdit1->Value(), 9);
  dlg.IntegerEdit2->setText("150");  // out of 0..99: the last valid value counts
  dlg.RadioButton3->setChecked(true);
  dlg.NoBorderCB->setChecked(true);
  dlg.RectColorPanel->SetColor(clYellow);
  dlg.Button1Click();
  EXPECT_EQ(frame.LineWidth, 9);
  EXPECT_EQ(frame.Distance, 10);
  EXPECT_EQ(frame.LineStyle, 2);
  EXPECT_TRUE(frame.NoBorder);
  EXPECT_EQ(frame.FillColour, clYellow);
  dlg.Button3->click();
  EXPECT_EQ(help_, std::vector<std::string>{"Gruppenrahmen"});
}

}  // namespace
}  // namespace velix::ui
