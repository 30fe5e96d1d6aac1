// The simulation, settings, help and view commands of the runtime program through its command
// table: a new user opens the settings from the control panel, adds the folder that holds the
// superblocks of a system, and the system then runs; the display mode takes the system tool bar
// and gives it back; the watched-blocks window; help pages and message 1573; the evaluation
// order over the loaded example.
#include <cmath>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "blocks/sources_dynamic/Lag.h"
#include "model/ui/BlockDialog.h"
#include "shell/CalculateSimulation.h"
#include "studies/OptPar.h"
#include "shell/CommandTable.h"
#include "foundation/ui/NumberEdits.h"
#include "shell/ui/BreakpointDialog.h"
#include "shell/ui/ControlForm.h"
#include "shell/ui/SettingsDialog.h"
#include "shell/ui/SimInfoDialog.h"
#include "shell/ui/SimOrderDialog.h"
#include "shell/ui/SimParaDialog.h"
#include "shell/ui/SimulationCommands.h"
#include "shell/ui/SystemToolbar.h"
#include "shell/ui/WatchedBlocksForm.h"
#include "tests/frontend/ui/RuntimeFixture.h"
#include "tests/shell/RunFixture.h"

namespace velix::ui {
namespace {

using namespace velix::ui::test;
using shell::kCmdStart;

// Acts on the next modal dialog of type T once it shows; `seen` tells whether it did.
template <class T>
class TOnModal {
 public:
  explicit TOnModal(std::function<void(T&)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
      if (!d) return;
      poll_.stop();
      seen = true;
      act_(*d);
    });
    poll_.start(1);
  }
  bool seen = false;

 private:
  std::function<void(T&)> act_;
  QTimer poll_;
};

TEST_F(RuntimeTest, NewUserAddsTheSuperblockFolderFromThePanelAndTheSystemRuns) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock, "-", {});
  TMainForm& f = w.Form();
  const std::string data = std::string(VELIX_TEST_DATA) + "/superblocks/";
  fs::create_directories(dir / "system");
  fs::create_directories(dir / "bausteine");
  fs::copy_file(data + "nested.bsy", dir / "system" / "nested.bsy");
  for (const char* sbl : {"outer.sbl", "inner.sbl"}) fs::copy_file(data + sbl, dir / "bausteine" / sbl);
  f.MessageText = [](int id) { return "M" + std::to_string(id); };  // messages by number
  ASSERT_TRUE(f.OpenSystemFile((dir / "system" / "nested.bsy").string(), false, true));
  f.RealTime = false;
  w.UpdateControls();
  EXPECT_TRUE(w.RunCommand(kCmdStart));
  EXPECT_EQ(w.CompletedRuns(), 0) << "its superblocks are nowhere to be found yet";
  const size_t boxes = ui.Boxes().size();
  ASSERT_GT(boxes, 0u);
  EXPECT_EQ(ui.Boxes().back().Text, "M1667") << "the superblock file cannot be opened";

  program->Panel->Restore();
  ASSERT_TRUE(program->Panel->isVisible());
  QString page;
  TOnModal<TSettingsDialog> settings([&](TSettingsDialog& d) {
    page = d.PageControl->tabText(d.PageControl->currentIndex());
    d.DirBox->setCurrentIndex(d.DirModel->index(QString::fromStdString((dir / "bausteine").string())));
    d.DropSelectedFolder();
    d.Button1->click();
  });
  program->Panel->Button("panel:settings")->click();
  ASSERT_TRUE(SpinUntil([&] { return settings.seen && !QApplication::activeModalWidget(); }));
  EXPECT_EQ(page, "Suchverzeichnisse");
  ASSERT_FALSE(f.SearchPaths.empty());
  EXPECT_EQ(f.SearchPaths.back(), (dir / "bausteine").string());

  EXPECT_TRUE(w.RunCommand(kCmdStart));
  EXPECT_EQ(w.CompletedRuns(), 1);
  EXPECT_EQ(w.ExitStatus(), 0);
  EXPECT_EQ(ui.Boxes().size(), boxes) << "no new message";
}

// The window's status of a run's end is the shell's one mapping: a block's own fault is an
// error end (2), a block's refusal a refused run (1), a run that reaches its end 0.
// The program renames a block's optimisation rows when its dialog renames the block, so the
// next rebuild keeps the user's settings of those rows.
TEST_F(RuntimeTest, RenamingABlockInItsDialogKeepsItsOptimisationRows) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  auto* plant = new blocks::TPT1(&f);
  plant->BlockName = "Strecke";
  plant->Exported = true;
  f.BlockList.Add(plant);
  f.RebuildOptParList();
  int rows = 0;
  for (int32_t i = 0; i < f.OptParList.Count(); ++i) {
    studies::TOptPar& row = *f.OptParList.Get(i);
    if (row.BlockName != "Strecke") continue;
    ++rows;
    row.Active = 0, row.LowerBound = 0.5L, row.StartStep = 0.05L;
  }
  ASSERT_GT(rows, 0);
  TVeBlockDialog dialog(&w, *plant);
  dialog.BlocknameEdit->setText("Regelstrecke");
  dialog.OKBtnClick();
  f.RebuildOptParList();
  int kept = 0;
  for (int32_t i = 0; i < f.OptParList.Count(); ++i) {
    const studies::TOptPar& row = *f.OptParList.Get(i);
    if (row.BlockName != "Regelstrecke") continue;
    ++kept;
    EXPECT_EQ(row.Active, 0) << row.ParName;
    EXPECT_EQ(row.LowerBound, 0.5L) << row.ParName;
    EXPECT_EQ(row.StartStep, 0.05L) << row.ParName;
  }
  EXPECT_EQ(kept, rows);
}

TEST_F(RuntimeTest, RunEndsGiveTheStatusOfTheirKind) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  auto* block = new shell::test::TTestBlock(&f, "Totzeit", 500, 0, 1);
  f.BlockList.Add(block);
  block->OnSimulate = [](shell::test::TTestBlock& b, long double t) {
    if (t > 0.5L) throw shell::ESimulationFault(b, "Die Totzeit am Eingang Tt braucht mehr als 10^7 Schritte.");
  };
  EXPECT_TRUE(w.RunCommand(kCmdStart));
  EXPECT_EQ(w.ExitStatus(), 2);
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_NE(ui.Boxes().back().Text.find("10^7 Schritte"), std::string::npos) << ui.Boxes().back().Text;
  block->OnSimulate = nullptr;
  block->Refuse = true;
  EXPECT_TRUE(w.RunCommand(kCmdStart));
  EXPECT_EQ(w.ExitStatus(), 1);
  block->Refuse = false;
  EXPECT_TRUE(w.RunCommand(kCmdStart));
  EXPECT_EQ(w.ExitStatus(), 0);
}

TEST_F(RuntimeTest, DisplayModeTakesTheToolBarAndCloseGivesItBack) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  w.setWindowTitle("VELIX");
  TVeHToolbar* bar = w.SystemToolbar();
  ASSERT_TRUE(w.RunCommand("A&nzeigemodus wechseln"));
  auto* control = w.findChild<TControlForm*>();
  auto* background = w.findChild<TControlBkgndForm*>();
  ASSERT_TRUE(control && background);
  EXPECT_TRUE(control->isVisible());
  EXPECT_TRUE(background->isVisible());
  EXPECT_FALSE(background->isEnabled()) << "the background takes no input";
  EXPECT_EQ(control->windowTitle(), w.windowTitle());
  EXPECT_TRUE(control->Panel1->isAncestorOf(bar));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(w.isVisible());
  control->CloseBtn->click();
  EXPECT_EQ(bar->parentWidget(), &w);
  EXPECT_FALSE(control->isVisible());
  EXPECT_FALSE(background->isVisible());
  // A second time reuses the windows.
  ASSERT_TRUE(w.RunCommand("A&nzeigemodus wechseln"));
  EXPECT_EQ(w.findChildren<TControlForm*>().size(), 1);
  EXPECT_TRUE(control->Panel1->isAncestorOf(bar));
  control->close();  // the window's close box acts as "Schließen"
  EXPECT_EQ(bar->parentWidget(), &w);
  EXPECT_FALSE(background->isVisible());
}

TEST_F(RuntimeTest, WatchedBlocksWindowIsShownEmptyAndChecked) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  ASSERT_TRUE(w.RunCommand("&Überwachte Blöcke"));
  auto* watched = w.findChild<TWatchedBlocksForm*>();
  ASSERT_NE(watched, nullptr);
  EXPECT_TRUE(watched->isVisible());
  EXPECT_EQ(watched->List->topLevelItemCount(), 0);
  EXPECT_TRUE(w.Action("&Überwachte Blöcke")->isChecked());
  watched->close();
  EXPECT_FALSE(w.Action("&Überwachte Blöcke")->isChecked());
}

TEST_F(RuntimeTest, HelpAndWebPagesOpenFromTheHelpFolder) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  fs::create_directories(dir / "help");
  for (const char* page : {"index.html", "bugreport.html", "neuigkeiten.html"}) std::ofstream(dir / "help" / page) << "<p>";
  std::vector<std::string> opened;
  const auto saved = HelpPageViewer();
  HelpPageViewer() = [&](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  for (const char* caption : {"&Index", "&Bug-Report", "&Neues zu Kontrix"}) EXPECT_TRUE(w.RunCommand(caption));
  const std::string help = (dir / "help").string() + "/";
  EXPECT_EQ(opened, (std::vector<std::string>{help + "index.html", help + "bugreport.html", help + "neuigkeiten.html"}));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_TRUE(w.RunCommand("&Kontrix-Homepage"));  // no such page here
  EXPECT_EQ(opened.size(), 3u);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, w.Form().MessageText(1573));
  HelpPageViewer() = saved;
}

// The parameter, breakpoint and last-run commands reach their dialogs through the command table.
// The parameter dialog's real-time limits come from the clock the run paces with (here one of
// 1 GHz: one tick 1e-9 s, 2^31 - 1 ticks 2.147... s cut to 2.14 s).
TEST_F(RuntimeTest, SimulationDialogsThroughTheCommandTable) {
  TFakeClock clock(1'000'000'000);
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  long double minStep = 0, maxStep = 0;
  TOnModal<TVeSimParaDialog> parameters([&](TVeSimParaDialog& d) {
    d.RealTimeCheckBox->click();
    minStep = d.TEdit->MinValue(), maxStep = d.TEdit->MaxValue();
    d.RealTimeCheckBox->click();
    d.TSimuEdit->setText("3");
    d.OKBtn->click();
  });
  ASSERT_TRUE(w.RunCommand("&Parameter..."));
  EXPECT_TRUE(parameters.seen);
  EXPECT_EQ(f.EndTime, 3);
  EXPECT_EQ(minStep, 1e-9L);
  EXPECT_LE(std::fabs(maxStep - 2.14L), 2.14L * 1e-17L) << static_cast<double>(maxStep);

  TOnModal<TBreakpointDialog> breakpoint([](TBreakpointDialog& d) {
    d.RealEdit1->setText("1.5");
    d.OKBtn->click();
  });
  ASSERT_TRUE(w.RunCommand("&Breakpoint setzen..."));
  EXPECT_TRUE(breakpoint.seen);
  EXPECT_EQ(f.BreakpointTime, 1.5L);

  QString steps;
  TOnModal<TSimInfoDialog> info([&](TSimInfoDialog& d) {
    steps = d.StepsLabel->text();
    d.accept();
  });
  ASSERT_TRUE(w.RunCommand("&Info zu letztem Lauf..."));
  EXPECT_EQ(steps, "*****") << "no run yet";
}

TEST_F(RuntimeTest, BlockOrderListsTheExample) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  int rows = -1;
  TOnModal<TVeSimOrderDialog> order([&](TVeSimOrderDialog& d) {
    rows = d.ListView1->topLevelItemCount();
    d.accept();
  });
  ASSERT_TRUE(w.RunCommand("B&lock-Reihenfolge..."));
  EXPECT_TRUE(order.seen);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(w.Form().BlockList.Count(), 4);
}

}  // namespace
}  // namespace velix::ui
