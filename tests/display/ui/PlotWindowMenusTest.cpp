// The main menus of the plot windows: which menus each has, the help topic of "&?", and that a
// menu command does what its tool button does.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "model/ui/DialogServices.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

// Yields nullptr when the block's view is not a plot window, which the test asserts against before
// using it.
ui::TPlotWindow* WindowOf(TOutputBlock* b) { return dynamic_cast<ui::TPlotWindow*>(b->View()); }

// "Menu/Item" for each menu's items, "Title" for a command on the bar itself.
std::vector<std::string> MenuOf(ui::TPlotWindow* w) {
  std::vector<std::string> out;
  for (QAction* a : w->menuBar()->actions()) {
    if (!a->menu()) {
      out.push_back(a->text().toStdString());
      continue;
    }
    for (QAction* item : a->menu()->actions()) out.push_back(a->text().toStdString() + "/" + item->text().toStdString());
  }
  return out;
}

// Matches the same path scheme that MenuOf produces and returns the first matching action, or
// nullptr when no path matches.
QAction* Find(ui::TPlotWindow* w, const QString& path) {
  for (QAction* a : w->menuBar()->actions()) {
    if (!a->menu() && a->text() == path) return a;
    if (a->menu())
      for (QAction* item : a->menu()->actions())
        if (a->text() + "/" + item->text() == path) return item;
  }
  return nullptr;
}

TEST(PlotWindowMenus, MenusAndHelpTopicsOfEachWindow) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  struct TCase {
    TOutputBlock* Block;
    std::vector<std::string> Menu;
    std::string Topic;
  };
  // The Bode plot and the multi-plot expect an empty menu list and an empty topic, so the loop
  // checks that their bars are bare and skips their help check; cases[3] must stay the spectrum,
  // because the print check below picks it by index.
  const std::vector<TCase> cases = {
      {Add(f.Form, new TRecorder(&f.Form)), {"&Einstellungen/&Einstellungen", "&Drucken/&Drucken...", "&?"}, "SystemblockRecorder"},
      {Add(f.Form, new TScope(&f.Form)), {"&Einstellungen/&Einstellungen...", "&?"}, "SystemblockOszillograph"},
      {Add(f.Form, new TXYPlot(&f.Form)),
       {"&Einstellungen/&Einstellungen...", "&Drucken/&Drucken", "&Speichern/&Speichern...", "&?"},
       "SystemblockTrajAnzeige"},
      {Add(f.Form, new TFFT(&f.Form)),
       {"&Einstellungen/&Einstellungen...", "&Drucken/&Drucken", "&Speichern/&Speichern...", "&?"},
       "SystemblockFFT"},
      {Add(f.Form, new TBodePlot(&f.Form)), {}, ""},
      {Add(f.Form, new TMultiPlot(&f.Form)), {}, ""},
  };
  std::string opened;
  auto& services = velix::ui::BlockDialogServices();
  const auto saved = services.ShowHelpTopic;
  services.ShowHelpTopic = [&opened](const std::string& topic) { opened = topic; };
  for (const TCase& c : cases) {
    ui::TPlotWindow* w = WindowOf(c.Block);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MenuOf(w), c.Menu) << c.Block->TypeName;
    if (c.Topic.empty()) continue;
    // Cleared first, so that a trigger which never reaches the handler leaves the string empty and
    // fails instead of matching the previous window's topic.
    opened.clear();
    Find(w, "&?")->trigger();
    EXPECT_EQ(opened, c.Topic);
  }
  services.ShowHelpTopic = saved;

  // "Drucken" prints as the tool button does: the spectrum's page into a file here.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the page would go there";
  // The page lands as plot1.pdf in the current directory, so the test switches to the fixture's
  // directory and restores the old one before checking.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(f.Dir);
  Find(WindowOf(cases[3].Block), "&Drucken/&Drucken")->trigger();
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "plot1.pdf"));
}

}  // namespace
}  // namespace velix::display::test
