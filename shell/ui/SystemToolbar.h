#pragma once
// The system tool bar of the main window: buttons by tool id for the main commands. A button
// runs its menu item's command; its enabled and pressed state follow the command table.
#include <map>
#include <string>

#include "foundation/ui/ToolBar.h"

class QMenu;

namespace velix::ui {

class TMainWindow;

class TVeHToolbar : public TKXHToolBar {
 public:
  // A right click opens the bar's own popup menu of one item, "Toolbar &sichtbar" (text 1586),
  // which shows or hides the bar as the menu item "Syst&emtoolbar anzeigen" does.
  explicit TVeHToolbar(TMainWindow& main);
  QMenu* PopupMenu() const { return popup_; }
  // Appends the buttons, in groups separated by dividers.
  void Configure();
  // The menu caption a tool id stands for; empty when the id has none.
  static std::string CommandOf(int toolId);

 protected:
  void ButtonClick(QToolButton* sender) override;

 private:
  TMainWindow& main_;
  QMenu* popup_;
};

}  // namespace velix::ui
