// The main menus of the plot windows.
#include <QMenuBar>

#include "blocks/display/ui/PlotBlockWindows.h"
#include "model/ui/DialogServices.h"

namespace velix::display::ui {

// Each command calls addMenu on its own, so commands sharing a Menu text get separate menus. The
// lambdas hold a pointer to w, so they must not outlive it; helpTopic is copied.
void AddMainMenu(TPlotWindow& w, const QString& settingsItem, const std::vector<TMenuCommand>& commands,
                 const std::string& helpTopic) {
  QMenuBar* bar = w.menuBar();
  bar->addMenu("&Einstellungen")->addAction(settingsItem, [win = &w] { win->Block().GetParameter(); });
  for (const TMenuCommand& c : commands)
    bar->addMenu(c.Menu)->addAction(c.Item, [win = &w, id = c.ToolId] { win->Tools().Run(id); });
  bar->addAction("&?", [helpTopic] { velix::ui::ShowHelpTopic(helpTopic); });
}

}  // namespace velix::display::ui
