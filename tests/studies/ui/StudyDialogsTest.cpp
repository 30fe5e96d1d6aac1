// The study windows offscreen: refused cells of both parameter tables, the bounds of the control
// parameters, Cancel, the progress window during the PT1 fit (panels, grid, graph colours) and
// the batch window's log as the sweep goes, its saving and restoration.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <memory>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

#include "blocks/sources_dynamic/Lag.h"
#include "foundation/StringLibrary.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/StringLibrary.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/SimulationRun.h"
#include "studies/BatchPar.h"
#include "studies/OptPar.h"
#include "studies/ui/BatchRunDialog.h"
#include "studies/ui/DialogRegistry.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "studies/ui/OptCtrlParDialog.h"
#include "studies/ui/OptProgressDialog.h"
#include "studies/ui/ParTableDialogs.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

class StudyDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    // The message texts as the program has them beside it.
    if (StringLibrary() == nullptr) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    dir = fs::temp_directory_path() / ("velix_study_ui_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous = fs::current_path();
    fs::current_path(dir);
    fs::copy_file(fs::path(VELIX_TEST_DATA) / "studies" / "pt1_fit.bsy", dir / "pt1_fit.bsy");
    form.SetDefaults();
    form.Ui = &ui;
    ASSERT_TRUE(form.OpenSystemFile((dir / "pt1_fit.bsy").string(), false, true));
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == "Antwort") form.BlockList.Get(i)->Passive = true;
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  blocks::TPT1* Fit() {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == "Modell") return dynamic_cast<blocks::TPT1*>(form.BlockList.Get(i));
    return nullptr;
  }
  fs::path dir, previous;
  TMainForm form;
  TScriptedUiServices ui;
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run{form, ui, clock, env};
};

struct TCellCase {
  const char* Name;
  int Column;
  const char* Text;
  bool Refused;
};

TEST_F(StudyDialogs, OptTableRefusesCellsAndPutsTheCursorOnThem) {
  const TCellCase cases[] = {
      {"start 2e-40 below the allowed minimum", 4, "-2e-40", true},
      {"start 1e-40 below the allowed minimum", 4, "-1e-40", false},
      {"lower bound not a number", 3, "abc", true},
      {"upper bound above the allowed maximum", 5, "1e31", true},
      {"start step 0", 6, "0", true},
      {"active not an integer", 7, "1.5", true},
      {"start outside the search range", 4, "20", false},
  };
  for (const TCellCase& c : cases) {
    form.OptParList.Get(0)->AllowedMin = 0;
    form.OptParList.Get(0)->AllowedMax = 1e30L;
    TOptParDialog dialog(nullptr, form);
    dialog.show();
    dialog.StringGrid1->item(0, c.Column)->setText(c.Text);
    const size_t boxes = ui.Boxes().size();
    dialog.OKClick();
    EXPECT_EQ(ui.Boxes().size() - boxes, c.Refused ? 1u : 0u) << c.Name;
    EXPECT_EQ(dialog.result(), c.Refused ? QDialog::Rejected : QDialog::Accepted) << c.Name;
    if (c.Refused) {
      EXPECT_EQ(ui.Boxes().back().Flags & MB_ICONERROR, MB_ICONERROR);
      EXPECT_EQ(dialog.StringGrid1->currentRow(), 0) << c.Name;
      EXPECT_EQ(dialog.StringGrid1->currentColumn(), c.Column) << c.Name;
    }
  }
}

TEST_F(StudyDialogs, BatchTableRefusesBadSteps) {
  const TCellCase cases[] = {
      {"step 0", 5, "0", true},
      {"step beyond the sweep range", 5, "2", true},
      {"step equal to the sweep range", 5, "1", false},
      {"active not an integer", 6, "x", true},
  };
  for (const TCellCase& c : cases) {
    TBatchParDialog dialog(nullptr, form);
    dialog.show();
    dialog.StringGrid1->item(0, 3)->setText("1");
    dialog.StringGrid1->item(0, 4)->setText("2");
    dialog.StringGrid1->item(0, c.Column)->setText(c.Text);
    const size_t boxes = ui.Boxes().size();
    dialog.OKClick();
    EXPECT_EQ(ui.Boxes().size() - boxes, c.Refused ? 1u : 0u) << c.Name;
    if (c.Refused) {
      EXPECT_EQ(dialog.StringGrid1->currentColumn(), c.Column) << c.Name;
    }
  }
}

// One user action in a parameter table: a typed cell (Text nullptr: the text the cell showed
// when the table opened), OK (refused or closing) or "Startwerte auf aktuelle Parameterwerte
// setzen".
struct TTableStep {
  enum { Type, Ok, StartValues } What;
  int Row = 0, Column = 0;
  const char* Text = nullptr;
  bool Refused = false;
};
TTableStep Typed(int row, int column, const char* text = nullptr) { return {TTableStep::Type, row, column, text}; }
TTableStep Ok(bool refused) { return {TTableStep::Ok, 0, 0, nullptr, refused}; }

// Plays the steps on the table through its own buttons; a failing expectation names the step.
void Play(TParTableDialog& d, const std::vector<TTableStep>& steps, TScriptedUiServices& ui, const char* name) {
  std::map<std::pair<int, int>, QString> first;
  for (int r = 0; r < d.StringGrid1->rowCount(); ++r)
    for (int c = 0; c < d.StringGrid1->columnCount(); ++c)
      if (d.StringGrid1->item(r, c)) first[{r, c}] = d.StringGrid1->item(r, c)->text();
  for (size_t k = 0; k < steps.size(); ++k) {
    const TTableStep& s = steps[k];
    SCOPED_TRACE(std::string(name) + ", step " + std::to_string(k));
    if (s.What == TTableStep::Type) {
      d.StringGrid1->item(s.Row, s.Column)->setText(s.Text ? QString(s.Text) : first[{s.Row, s.Column}]);
    } else if (s.What == TTableStep::StartValues) {
      static_cast<TOptParDialog&>(d).Button4->click();
    } else {
      const size_t boxes = ui.Boxes().size();
      d.Button1->click();
      EXPECT_EQ(ui.Boxes().size() - boxes, s.Refused ? 1u : 0u);
      EXPECT_EQ(d.result(), s.Refused ? QDialog::Rejected : QDialog::Accepted);
    }
  }
}

// After an OK refused at a later cell, or after the start-value button, the working row holds
// values the grid may no longer show once the user sets a cell back to its first text. The OK
// that closes the table commits what the grid shows; an untouched cell keeps every digit of
// the value the row holds.
TEST_F(StudyDialogs, OptTableCommitsWhatTheGridShowsAfterARefusedOkOrTheStartValueButton) {
  struct TCase {
    const char* Name;
    long double BlockK;  // K of block "Modell" when the table opens
    std::vector<TTableStep> Steps;
    int Column;               // of row K, compared after the closing OK
    long double (*Expected)(const studies::TOptPar& came, long double blockK);
  };
  const auto cameStart = [](const studies::TOptPar& came, long double) { return came.StartValue; };
  const auto cameStep = [](const studies::TOptPar& came, long double) { return came.StartStep; };
  const TCase cases[] = {
      {"start 5 and step 0 refused, both typed back",
       1,
       {Typed(0, 4, "5"), Typed(0, 6, "0"), Ok(true), Typed(0, 4), Typed(0, 6), Ok(false)},
       4,
       cameStart},
      {"step 0.5 stored, active refused, both typed back",
       1,
       {Typed(0, 6, "0.5"), Typed(0, 7, "x"), Ok(true), Typed(0, 6), Typed(0, 7), Ok(false)},
       6,
       cameStep},
      {"refused at the next row, the start typed back",
       1,
       {Typed(0, 4, "5"), Typed(1, 6, "-1"), Ok(true), Typed(0, 4), Typed(1, 6), Ok(false)},
       4,
       cameStart},
      {"start values from the blocks, the first start typed back",
       3,
       {{TTableStep::StartValues}, Typed(0, 4), Ok(false)},
       4,
       cameStart},
      {"start values from the blocks, shown with fewer digits, untouched",
       1.0L / 3.0L,
       {{TTableStep::StartValues}, Ok(false)},
       4,
       [](const studies::TOptPar&, long double blockK) { return blockK; }},
  };
  const studies::TOptPar came = *form.OptParList.Get(0), second = *form.OptParList.Get(1);
  for (const TCase& c : cases) {
    *form.OptParList.Get(0) = came;
    *form.OptParList.Get(1) = second;
    Fit()->K = c.BlockK;
    TOptParDialog dialog(nullptr, form);
    dialog.show();
    Play(dialog, c.Steps, ui, c.Name);
    const studies::TOptPar& k = *form.OptParList.Get(0);
    EXPECT_EQ(c.Column == 4 ? k.StartValue : k.StartStep, c.Expected(came, c.BlockK)) << c.Name;
  }
}

// A bound stored by an OK that the step then refused: typed back, it is read again; left
// standing, the next OK refuses it again. The table never commits a row its own OK refuses.
TEST_F(StudyDialogs, BatchTableCommitsWhatTheGridShowsAfterARefusedOk) {
  struct TCase {
    const char* Name;
    std::vector<TTableStep> Steps;
  };
  const TCase cases[] = {
      {"lower bound 1e30 refused twice, typed back", {Typed(0, 3, "1e30"), Ok(true), Ok(true), Typed(0, 3), Ok(false)}},
      {"upper bound -1e30 refused, typed back", {Typed(0, 4, "-1e30"), Ok(true), Typed(0, 4), Ok(false)}},
      {"both bounds 0 refused, the lower typed back", {Typed(0, 3, "0"), Typed(0, 4, "0"), Ok(true), Typed(0, 3), Ok(false)}},
  };
  const studies::TBatchPar came = *form.BatchParList.Get(0);
  for (const TCase& c : cases) {
    *form.BatchParList.Get(0) = came;
    TBatchParDialog dialog(nullptr, form);
    dialog.show();
    const auto shown = [&](int column) { return dialog.StringGrid1->item(0, column)->text().toStdString(); };
    Play(dialog, c.Steps, ui, c.Name);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.Name;
    const studies::TBatchPar& k = *form.BatchParList.Get(0);
    long double lower = 0, upper = 0;
    ASSERT_TRUE(rtl::ParseReal(shown(3), lower));
    ASSERT_TRUE(rtl::ParseReal(shown(4), upper));
    EXPECT_EQ(k.LowerBound, lower) << c.Name;
    EXPECT_EQ(k.UpperBound, upper) << c.Name;
    EXPECT_TRUE(k.Step > 0 && k.Step <= k.UpperBound - k.LowerBound) << c.Name;
  }
}

// Both tables open in the middle of the screen, whatever their owner's place.
TEST_F(StudyDialogs, TableDialogsAreScreenCentred) {
  QWidget owner;
  owner.setGeometry(0, 0, 200, 100);
  TOptParDialog opt(&owner, form);
  TBatchParDialog batch(&owner, form);
  for (QDialog* d : {static_cast<QDialog*>(&opt), static_cast<QDialog*>(&batch)}) {
    d->show();
    QApplication::processEvents();
    const QPoint centre = d->screen()->availableGeometry().center();
    EXPECT_LE((d->geometry().center() - centre).manhattanLength(), 10) << d->windowTitle().toStdString();  // the frame may shift it
    d->hide();
  }
}

// The cursor of both tables stays on the editable cells (columns from "Untere Grenze" to
// "aktiv (0/1)" of the rows that name a block): keys and clicks that would leave them keep it.
TEST_F(StudyDialogs, TableCursorStaysOnTheEditableCellsOfFilledRows) {
  const auto key = [](QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  };
  const auto click = [](QTableWidget* grid, int row, int column) {
    QWidget* port = grid->viewport();
    const QPointF at = grid->visualItemRect(grid->item(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(port, &release);
  };
  TOptParDialog opt(nullptr, form);
  TBatchParDialog batch(nullptr, form);
  for (TParTableDialog* d : {static_cast<TParTableDialog*>(&opt), static_cast<TParTableDialog*>(&batch)}) {
    SCOPED_TRACE(d->windowTitle().toStdString());
    d->show();
    QTableWidget* grid = d->StringGrid1;
    const int filled = 2, last = grid->columnCount() - 1;
    grid->setFocus();
    for (int k = 0; k < 4; ++k) key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), 3);
    for (int k = 0; k < 6; ++k) key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentColumn(), last);
    for (int k = 0; k < 4; ++k) key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), filled - 1);
    click(grid, 0, 0);
    click(grid, 0, 2);
    click(grid, 10, 4);
    EXPECT_EQ(grid->currentRow(), filled - 1);
    EXPECT_EQ(grid->currentColumn(), last);
    click(grid, 0, 3);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 3);
    d->hide();
  }
}

TEST_F(StudyDialogs, CancelChangesNothing) {
  const long double before = form.OptParList.Get(0)->StartValue;
  {
    TOptParDialog dialog(nullptr, form);
    dialog.StringGrid1->item(0, 4)->setText("7");
    dialog.Button2->click();
  }
  EXPECT_EQ(form.OptParList.Get(0)->StartValue, before);
  const studies::TParOptControlPars pars = form.OptControlPars;
  TParOptCtrlParDialog ctrl(nullptr, form.OptControlPars);
  ctrl.nIndUpDown->SetPosition(1);
  EXPECT_EQ(ctrl.nIndEdit->Value(), 2);
  ctrl.nIndUpDown->SetPosition(501);
  EXPECT_EQ(ctrl.nIndEdit->Value(), 500);
  ctrl.Button2->click();
  EXPECT_TRUE(form.OptControlPars == pars);
}

// The control parameters are edited in the program's number fields: a bad text is refused when
// the field is left and its last valid value counts; an untouched field keeps the stored value,
// also one outside the field's bounds that a system file brought in.
TEST_F(StudyDialogs, ControlParameterFieldsKeepTheirLastValidValue) {
  form.OptControlPars.Seed = 0;
  form.OptControlPars.Letalfaktor = 0.5L;
  const int32_t nInd = form.OptControlPars.nInd;
  {
    TParOptCtrlParDialog ctrl(nullptr, form.OptControlPars);
    EXPECT_EQ(ctrl.LetalfaktorEdit->Format(), "%16.10g");
    EXPECT_EQ(ctrl.nIndEdit->Format(), "%3d");
    for (const char* bad : {"abc", "1.5", "-0.1"}) {
      ctrl.LetalfaktorEdit->setText(bad);
      EXPECT_FALSE(ctrl.LetalfaktorEdit->ValidateOnExit()) << bad;
      EXPECT_EQ(ctrl.LetalfaktorEdit->Value(), 0.5L) << bad;
    }
    ctrl.nIndEdit->setText("501");
    EXPECT_FALSE(ctrl.nIndEdit->ValidateOnExit());
    ctrl.SollvielfaltEdit->setText("0.25");
    // OK with a typed value its field refuses stays open and takes nothing.
    ctrl.Button1->click();
    EXPECT_NE(ctrl.result(), QDialog::Accepted);
  }
  EXPECT_EQ(form.OptControlPars.Letalfaktor, 0.5L);
  EXPECT_NE(form.OptControlPars.Sollvielfalt, 0.25L);
  EXPECT_EQ(form.OptControlPars.nInd, nInd);
  EXPECT_EQ(form.OptControlPars.Seed, 0);
}

// The counts that up-down controls hold are shown within the controls' bounds (a hand-made
// record may hold any 32-bit count); an untouched OK hands them back as they came (the study
// refuses a population size it cannot form, the other counts it takes as they are), and a count
// the user steps is held within its bounds, not wrapped. The seed, which has no up-down control,
// keeps its value.
TEST_F(StudyDialogs, UpDownCountsShowWithinTheirBoundsAndStayUntilChanged) {
  using P = studies::TParOptControlPars;
  // Stored, shown within the bounds, and one step of the arrows from there.
  struct Case { int32_t P::*Count; TUpDown* TParOptCtrlParDialog::*Arrows; int32_t Stored, Shown, Step, Stepped; };
  const Case cases[] = {
      {&P::nInd, &TParOptCtrlParDialog::nIndUpDown, 1000, 500, -1, 499},
      {&P::nMut, &TParOptCtrlParDialog::nMutUpDown, 0, 1, 1, 2},
      {&P::nGen, &TParOptCtrlParDialog::nGenUpDown, 40000, 32767, -1, 32766},
      {&P::nNisch, &TParOptCtrlParDialog::nNischUpDown, 70000, 10, -1, 9},
      {&P::nOut, &TParOptCtrlParDialog::nOutUpDown, -5, 1, 1, 2},
      {&P::nOutOpt, &TParOptCtrlParDialog::nOutOptUpDown, 1 << 30, 32767, -1, 32766},
      {&P::nOutGraph, &TParOptCtrlParDialog::nOutGraphUpDown, 0, 1, 1, 2},
  };
  for (const Case& c : cases) form.OptControlPars.*c.Count = c.Stored;
  form.OptControlPars.Seed = 0;
  {
    TParOptCtrlParDialog ctrl(nullptr, form.OptControlPars);
    for (const Case& c : cases) EXPECT_EQ((ctrl.*c.Arrows)->Position(), c.Shown) << c.Stored;
    ctrl.Button1->click();
    EXPECT_EQ(ctrl.result(), QDialog::Accepted);
  }
  for (const Case& c : cases) EXPECT_EQ(form.OptControlPars.*c.Count, c.Stored) << c.Stored;
  EXPECT_EQ(form.OptControlPars.Seed, 0);
  {
    TParOptCtrlParDialog ctrl(nullptr, form.OptControlPars);
    for (const Case& c : cases) (ctrl.*c.Arrows)->Step(c.Step);
    ctrl.Button1->click();
    EXPECT_EQ(ctrl.result(), QDialog::Accepted);
  }
  for (const Case& c : cases) EXPECT_EQ(form.OptControlPars.*c.Count, c.Stepped) << c.Stored;
}

// "&Suchen..." opens the program's open dialog on the current protocol name with the filter of
// text 1526; the chosen name goes into the edit, a cancelled dialog leaves it.
TEST_F(StudyDialogs, ProtocolSearchUsesTheProgramsOpenDialog) {
  struct TChooser : TDataFileDialogs {
    std::string Next;
    std::vector<std::string> Offered;  // "start name | filter" of every call
    bool ExecuteOpen(std::string& name, const std::string& filter) override {
      Offered.push_back(name + " | " + filter);
      if (Next.empty()) return false;
      name = Next;
      return true;
    }
    bool ExecuteSave(std::string&, const std::string&) override { return false; }
    bool EditProjectInfo(TProjectInfo&) override { return false; }
  } chooser;
  TParOptCtrlParDialog::FileDialogs = &chooser;
  TParOptCtrlParDialog ctrl(nullptr, form.OptControlPars);
  ctrl.ProtFilenameEdit->setText("C:/Sim/alt.dat");
  ctrl.Button4->click();
  EXPECT_EQ(ctrl.ProtFilenameEdit->text().toStdString(), "C:/Sim/alt.dat");
  chooser.Next = "/tmp/neu.dat";
  ctrl.Button4->click();
  EXPECT_EQ(ctrl.ProtFilenameEdit->text().toStdString(), "/tmp/neu.dat");
  TParOptCtrlParDialog::FileDialogs = nullptr;
  const std::string offered = "C:/Sim/alt.dat | " + LoadResString(1526) + " (*.*)|*.*";
  EXPECT_EQ(chooser.Offered, (std::vector<std::string>{offered, offered}));
}

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

TEST_F(StudyDialogs, ProgressWindowShowsTheFitAndItsGraph) {
  form.OptControlPars.nGen = 30;
  form.OptControlPars.ProtActive = 0;
  TParOptProcDialog dialog(nullptr, form, [this] { return run.RunToEnd(); });
  dialog.resize(700, 560);
  dialog.show();
  ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
  dialog.StartButtonClick();
  EXPECT_EQ(dialog.GenList.size(), 30u);
  EXPECT_EQ(dialog.GenPanel->text(), "Generation: 30 von 30");
  EXPECT_TRUE(dialog.StartButton->isEnabled());
  EXPECT_FALSE(dialog.StopButton->isEnabled());
  EXPECT_TRUE(dialog.OptParButton->isEnabled());
  EXPECT_FALSE(dialog.StringGrid1->item(0, 2)->text().trimmed().isEmpty());
  EXPECT_EQ(dialog.StatusPanel->text(), "Optimierung beendet (optimale Parameter übernommen).");
  QImage graph(400, 220, QImage::Format_RGB32);
  dialog.PaintGraph(graph);
  EXPECT_GT(CountColour(graph, qRgb(0, 0, 128)), 50);
  EXPECT_GT(CountColour(graph, qRgb(0, 128, 128)), 50);
  if (const char* shot = std::getenv("VELIX_STUDY_SCREENSHOT")) dialog.grab().save(shot);
  // The optimum into the rows.
  dialog.OptParButton->click();
  EXPECT_EQ(form.OptControlPars.InitMode, 1);
  EXPECT_NE(form.OptParList.Get(0)->StartValue, 1.0L);
  // A second run in the same window draws its own graph: the first run's points would join its
  // last generation to the new first one with a line across the graph.
  form.OptControlPars.nGen = 3;
  dialog.StartButtonClick();
  EXPECT_EQ(dialog.GenList, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(dialog.QList.size(), 3u);
  EXPECT_EQ(dialog.StepList.size(), 3u);
}

// The optimisation's "Starten" while a run started elsewhere goes on: refused with the program's
// box for it before any run (every run of the optimisation would be refused), and the window is
// ready again.
TEST_F(StudyDialogs, OptimisationStartDuringARunIsRefusedWithAWord) {
  form.OptControlPars.nGen = 2;
  form.OptControlPars.ProtActive = 0;
  int runs = 0;
  TParOptProcDialog dialog(nullptr, form, [&] {
    ++runs;
    return run.RunToEnd();
  });
  form.Running = true;
  const size_t boxes = ui.Boxes().size();
  dialog.StartButtonClick();
  form.Running = false;
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, "Während der Simulation nicht möglich!");
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(dialog.GenList.empty());
  EXPECT_TRUE(dialog.StartButton->isEnabled());
  dialog.StartButtonClick();
  EXPECT_GT(runs, 0) << "once the run is over the optimisation starts";
}

// "&Optimierungsparameter anpassen" offers the optimum of the last optimisation that ran to its
// end, after every run and in every window; before any has ended there is none to offer.
TEST_F(StudyDialogs, OptimumOutlivesItsWindowAndIsOfferedAfterAStoppedRun) {
  form.OptControlPars.nGen = 2;
  form.OptControlPars.ProtActive = 0;
  form.OptControlPars.AutoAccept = 1;
  studies::TOptimum kept;  // as the main window keeps it
  // A window whose run stops during its initial population (the stop comes with the first run).
  auto stoppedRun = [this, &kept](const char* when) {
    SCOPED_TRACE(when);
    TParOptProcDialog* self = nullptr;
    auto dialog = std::make_unique<TParOptProcDialog>(nullptr, form, [&] {
      self->StopButtonClick();
      return run.RunToEnd();
    }, &kept);
    self = dialog.get();
    EXPECT_FALSE(dialog->OptParButton->isEnabled());
    dialog->StartButtonClick();
    EXPECT_EQ(dialog->StatusPanel->text(), "Optimierung abgebrochen.");
    EXPECT_TRUE(dialog->StartButton->isEnabled());
    return dialog;
  };
  EXPECT_FALSE(stoppedRun("no optimisation has ended yet")->OptParButton->isEnabled());
  {
    TParOptProcDialog dialog(nullptr, form, [this] { return run.RunToEnd(); }, &kept);
    dialog.StartButtonClick();
    EXPECT_TRUE(dialog.OptParButton->isEnabled());
  }
  // The optimum is in the blocks (taken over at the end) and comes back from them unchanged
  // after the stopped run; the rows take it over from the button of the new window.
  const long double k = Fit()->K;
  ASSERT_NE(form.OptParList.Get(0)->StartValue, k);
  auto later = stoppedRun("a new window after a finished optimisation");
  ASSERT_TRUE(later->OptParButton->isEnabled());
  later->OptParButton->click();
  EXPECT_EQ(form.OptParList.Get(0)->StartValue, k);
  EXPECT_EQ(form.OptControlPars.InitMode, 1);
}

// The parameter grid is refreshed at the multiples of the display interval; an interval read
// from a system file may be negative (the same multiples) or 0 (none).
TEST_F(StudyDialogs, ProgressGridFollowsTheDisplayIntervalWhateverItsSign) {
  struct TCase {
    int32_t nOutOpt;
    int32_t Gen;
    bool Refreshed;
  };
  const TCase cases[] = {{7, 7, true}, {7, 6, false}, {-7, 14, true}, {-7, 13, false}, {0, 7, false}, {-1, 3, true}};
  for (const TCase& c : cases) {
    form.OptControlPars.nOutOpt = c.nOutOpt;
    TParOptProcDialog dialog(nullptr, form, [] { return true; });
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
    studies::TOptState s;
    s.n = 2, s.Gen = c.Gen;
    s.BestX[1] = 1.5f, s.BestX[2] = 2.5f, s.BestS[1] = 0.25f, s.BestS[2] = 0.5f;
    dialog.GenerationStart(s);
    const QString value = dialog.StringGrid1->item(1, 2)->text().trimmed();
    const QString step = dialog.StringGrid1->item(1, 3)->text().trimmed();
    EXPECT_EQ(value, c.Refreshed ? "2.5" : "") << c.nOutOpt << " " << c.Gen;
    EXPECT_EQ(step, c.Refreshed ? "0.5" : "") << c.nOutOpt << " " << c.Gen;
  }
}

// At the window's own size the grid shows its four headers whole and the values with all the
// digits "%16.8g" gives them, also in the widest form a single-precision value takes.
TEST_F(StudyDialogs, ProgressGridShowsHeadersAndValuesWholeAtTheWindowsOwnSize) {
  form.OptControlPars.nOutOpt = 1;
  TParOptProcDialog dialog(nullptr, form, [] { return true; });
  dialog.show();
  ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
  studies::TOptState s;
  s.n = 2, s.Gen = 1;
  s.BestX[1] = 0.78996238f, s.BestX[2] = -8.7654321e-37f, s.BestS[1] = 0.23001525f, s.BestS[2] = -3.3999999e38f;
  dialog.GenerationStart(s);
  QApplication::processEvents();
  const QTableWidget& grid = *dialog.StringGrid1;
  const QHeaderView& header = *grid.horizontalHeader();
  int total = 0;
  for (int c = 0; c < 4; ++c) {
    EXPECT_GE(header.sectionSize(c), header.sectionSizeHint(c)) << "header " << c << " cut";
    if (c >= 2) {
      const QAbstractItemView& view = grid;  // the table keeps the measure to itself
      EXPECT_GE(grid.columnWidth(c), view.sizeHintForColumn(c)) << "values of column " << c << " elided";
    }
    total += header.sectionSize(c);
  }
  EXPECT_LE(total, grid.viewport()->width());
  EXPECT_EQ(grid.item(0, 2)->text().trimmed().toStdString(), "0.78996235");
  EXPECT_EQ(grid.item(1, 2)->text().trimmed().toStdString(), "-8.7654317E-37");
  if (const char* shot = std::getenv("VELIX_STUDY_GRID_SCREENSHOT")) dialog.grab().save(shot);
}

TEST_F(StudyDialogs, BatchWindowLogsAndRestoresOnClose) {
  form.RebuildBatchParList();
  studies::TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 3, k.Step = 1;
  const long double before = Fit()->K;
  {
    TBatchRunDialog dialog(nullptr, form, [this] { return run.RunToEnd(); });
    EXPECT_EQ(dialog.Memo->toPlainText(), "3 Simulationen durchzuführen.");
    dialog.StartButtonClick();
    const QStringList lines = dialog.Memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].startsWith("Lauf    3/3:  K (Modell) =     3.0000"));
    EXPECT_EQ(dialog.ParStringGrid->item(0, 5)->text(), "3");
    EXPECT_EQ(dialog.ParStringGrid->item(0, 6)->text(), "3");
    dialog.SingleStepButtonClick();
    dialog.SingleStepButtonClick();
    EXPECT_EQ(dialog.Batch().Current, 2);
  }
  EXPECT_EQ(Fit()->K, before);
}

// "Starten" while a single step's run goes on: the button is disabled for as long as the step
// runs (a click on it, as the mouse gives it, does nothing), the step's point is logged under
// its own header, and the next step goes on at the next point. A sweep or a step asked for while
// a run started elsewhere goes on is refused with the program's box for it, and the log and the
// point stay as they were.
TEST_F(StudyDialogs, BatchStartDuringASingleStepIsDisabledAndARunningRunRefusesWithAWord) {
  form.RebuildBatchParList();
  studies::TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 3, k.Step = 1;
  TBatchRunDialog* window = nullptr;
  int runs = 0;
  bool startEnabledDuringStep = true;
  TBatchRunDialog dialog(nullptr, form, [&] {
    ++runs;
    form.Running = true;
    startEnabledDuringStep = window->StartButton->isEnabled();
    // The user clicks "Starten" while the step's run goes on.
    QPushButton* start = window->StartButton;
    const QPointF at(start->width() / 2.0, start->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, start->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(start, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, start->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(start, &release);
    QCoreApplication::processEvents();
    form.Running = false;
    return true;
  });
  window = &dialog;
  dialog.show();
  const size_t boxes = ui.Boxes().size();
  QPushButton* step = dialog.SingleStepButton;
  const QPointF at(step->width() / 2.0, step->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, step->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(step, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, step->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(step, &release);
  QCoreApplication::processEvents();
  EXPECT_FALSE(startEnabledDuringStep);
  EXPECT_EQ(runs, 1) << "the click on Starten ran nothing";
  EXPECT_EQ(dialog.Batch().Current, 1);
  QStringList lines = dialog.Memo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("Batch-Lauf zu Datei"));
  EXPECT_TRUE(lines[2].startsWith("Lauf    1/3:")) << lines[2].toStdString();
  EXPECT_TRUE(dialog.StartButton->isEnabled());
  EXPECT_TRUE(dialog.SingleStepButton->isEnabled());
  EXPECT_EQ(ui.Boxes().size(), boxes);

  // A run started elsewhere goes on: both starts are refused with a word, nothing changes.
  form.Running = true;
  dialog.StartButtonClick();
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, "Während der Simulation nicht möglich!");
  dialog.SingleStepButtonClick();
  ASSERT_EQ(ui.Boxes().size(), boxes + 2);
  EXPECT_EQ(ui.Boxes().back().Text, "Während der Simulation nicht möglich!");
  form.Running = false;
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dialog.Batch().Current, 1);
  EXPECT_EQ(dialog.Memo->toPlainText().split('\n').size(), 3);
  // The steps go on where they were.
  dialog.SingleStepButtonClick();
  EXPECT_EQ(dialog.Batch().Current, 2);
  EXPECT_EQ(runs, 2);
}

// During "Starten" the window follows the sweep: a point's value stands in the value column
// before its run, and each finished run's line is in the log before the next run starts.
TEST_F(StudyDialogs, BatchWindowFollowsTheSweepPointByPoint) {
  form.RebuildBatchParList();
  studies::TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 3, k.Step = 1;
  TBatchRunDialog* window = nullptr;
  std::vector<std::pair<QString, int>> seen;  // value cell and log lines as each run starts
  TBatchRunDialog dialog(nullptr, form, [&] {
    seen.emplace_back(window->ParStringGrid->item(0, 6)->text(), window->Memo->blockCount());
    return true;
  });
  window = &dialog;
  dialog.StartButtonClick();
  EXPECT_EQ(seen, (std::vector<std::pair<QString, int>>{{"1", 2}, {"2", 3}, {"3", 4}}));
  const QStringList lines = dialog.Memo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(lines[2].startsWith("Lauf    1/3:  K (Modell) =     1.0000")) << lines[2].toStdString();
  EXPECT_TRUE(lines[4].startsWith("Lauf    3/3:  K (Modell) =     3.0000")) << lines[4].toStdString();
}

// "&Protokoll speichern..." asks through the program's save dialog with the text-file filter; a
// file that cannot be written is reported, not passed over.
TEST_F(StudyDialogs, BatchLogIsSavedThroughTheSaveDialogAndAFailureIsReported) {
  form.RebuildBatchParList();
  studies::TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 2, k.Step = 1;
  TBatchRunDialog dialog(nullptr, form, [] { return true; });
  dialog.StartButtonClick();
  const auto saved = TBatchRunDialog::AskLogFileName;
  std::string target, offered, filter;
  TBatchRunDialog::AskLogFileName = [&](QWidget*, std::string& name, const std::string& f) {
    offered = name, filter = f, name = target;
    return true;
  };
  target = (dir / "kein" / "ordner" / "lauf.txt").string();
  const size_t boxes = ui.Boxes().size();
  dialog.SaveButton->click();
  EXPECT_EQ(offered, "*.txt");
  EXPECT_EQ(filter, LoadResString(1613) + " (*.txt)|*.txt|");
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, target + ":\nDie Datei konnte nicht geschrieben werden.");
  EXPECT_TRUE(ui.Boxes().back().Flags & MB_ICONERROR);

  target = (dir / "lauf.txt").string();
  dialog.SaveButton->click();
  EXPECT_EQ(ui.Boxes().size(), boxes + 1);
  std::ifstream in(target, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("\r\n\r\nLauf    1/2:  K (Modell) =     1.0000"), std::string::npos) << text;

  // A path through a regular file, and a file-size limit over an existing log: each reported, the
  // existing file kept as it was, and no other file left behind.
  const auto names = [this] {
    std::set<std::string> all;
    for (const auto& e : fs::directory_iterator(dir)) all.insert(e.path().filename().string());
    return all;
  };
  std::ofstream(dir / "alt.txt", std::ios::binary) << "ALT\r\n";
  const std::set<std::string> before = names();
  target = (dir / "alt.txt" / "lauf.txt").string();
  dialog.SaveButton->click();
  EXPECT_EQ(ui.Boxes().size(), boxes + 2);
  target = (dir / "alt.txt").string();
  {
    // The limit's signal ignored, as the program ignores it: the write fails instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const rlimit low{64, was.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    dialog.SaveButton->click();
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, handler);
  }
  TBatchRunDialog::AskLogFileName = saved;
  ASSERT_EQ(ui.Boxes().size(), boxes + 3) << "the file-size limit is reported";
  EXPECT_EQ(ui.Boxes().back().Text, target + ":\nDie Datei konnte nicht geschrieben werden.");
  std::ifstream old(target, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(old)), {}), "ALT\r\n");
  EXPECT_EQ(names(), before);
}

// "&Protokoll speichern..." saves what the memo shows, in the program's single-byte text: the
// count line before any run, the log after one.
TEST_F(StudyDialogs, BatchSaveWritesTheMemoLinesInWindows1252) {
  form.RebuildBatchParList();
  studies::TBatchPar& k = *form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 2, k.Step = 1;
  TBatchRunDialog dialog(nullptr, form, [] { return true; });
  const size_t boxes = ui.Boxes().size();
  const auto saved = TBatchRunDialog::AskLogFileName;
  std::string target;
  TBatchRunDialog::AskLogFileName = [&](QWidget*, std::string& name, const std::string&) {
    name = target;
    return true;
  };
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  target = (dir / "vorher.txt").string();
  dialog.SaveButton->click();
  EXPECT_EQ(read(target), "2 Simulationen durchzuf\xfchren.\r\n");
  form.SystemFileName = (dir / "l\u00e4uft.bsy").string();
  dialog.StartButtonClick();
  target = (dir / "nachher.txt").string();
  dialog.SaveButton->click();
  TBatchRunDialog::AskLogFileName = saved;
  const std::string text = read(target);
  EXPECT_EQ(text.rfind("Batch-Lauf zu Datei " + rtl::Utf8ToCp1252(form.SystemFileName) + " gestartet ", 0), 0u) << text;
  EXPECT_EQ(text.find("\xc3"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\r\nLauf    1/2:  K (Modell) =     1.0000"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
  EXPECT_EQ(ui.Boxes().size(), boxes);
}

TEST_F(StudyDialogs, BatchBeyondThirtyTwoBitsIsRefusedBeforeAnyRun) {
  form.RebuildBatchParList();
  for (int32_t i = 0; i < 2; ++i) {
    studies::TBatchPar& row = *form.BatchParList.Get(i);
    row.Active = 1, row.LowerBound = 0, row.UpperBound = 1, row.Step = 1e-5L;
  }
  int runs = 0;
  TBatchRunDialog dialog(nullptr, form, [&runs] { return ++runs > 0; });
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, studies::kBatchTooLargeText);
  EXPECT_FALSE(dialog.StartButton->isEnabled());
  EXPECT_FALSE(dialog.SingleStepButton->isEnabled());
  dialog.StartButtonClick();
  EXPECT_EQ(runs, 0);
}

TEST_F(StudyDialogs, GoalIndexBlockShowsItsNameDialog) {
  RegisterStudiesDialogs();
  model::TBlock* quality = form.FindQualityBlock();
  ASSERT_NE(quality, nullptr);
  QString title;
  QTimer::singleShot(0, [&title] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr) return;
    title = w->windowTitle();
    static_cast<QDialog*>(w)->reject();
  });
  quality->GetParameter();
  UnregisterStudiesDialogs();
  EXPECT_EQ(title, "Güteindex");
}

}  // namespace
}  // namespace velix::ui
