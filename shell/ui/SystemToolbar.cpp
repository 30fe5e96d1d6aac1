/*
 * Maps tool ids to main-menu captions and builds the system tool bar from them. The constructor
 * adds a right-click popup with one item, which runs the tool-bar toggle command by its caption.
 * Configure lays out the buttons in nine groups. ButtonClick turns the button's tag back into a
 * caption and runs that caption's handler; when there is no caption or no handler, it shows the
 * not-implemented notice.
 */
#include "shell/ui/SystemToolbar.h"

#include <QMenu>
#include <QToolButton>

#include "foundation/MessageBoxes.h"
#include "shell/ui/MainWindow.h"

namespace velix::ui {

namespace {

// The table is built once, on the first call, and shared by every lookup.
const std::map<int, std::string>& Commands() {
  static const std::map<int, std::string> commands = {
      {1001, "&Neu"},
      {1002, "Datei &speichern"},
      {1003, "Datei &öffnen..."},
      {1004, "&Drucken..."},
      {1005, "&Index"},
      {1006, "&Beenden"},
      {1008, "&Alle Anzeigefenster anzeigen"},
      {1009, "A&lle Anzeigefenster verbergen"},
      {1011, "Block &drehen"},
      {1012, "Block &löschen"},
      {1013, "&Eingangsverbindungen löschen"},
      {1014, "&Ausgangsverbindungen löschen"},
      {1017, "Projekt-&Info..."},
      {1018, "Block &bearbeiten"},
      {1023, "&Text einfügen"},
      {1024, "&Strukturübersicht"},
      {1025, "&Parameter..."},
      {1030, "&Verriegeln..."},
      {1038, "K&opieren"},
      {1039, "Einfü&gen"},
      {1040, "Gruppieren &zu Superblock..."},
      {1041, "Superblock au&flösen"},
      {1042, "Rahmen &einfügen"},
      {1046, "Ein&zelschritt ausführen"},
      {1047, "P&ause/Einzelschrittmodus"},
      {1050, "Start &Endlossimulation"},
      {1055, "Rahmen &bearbeiten"},
      {1056, "Rahmen &löschen"},
      {1057, "&Start"},
      {1058, "S&topp"},
      {1060, "&Breakpoint setzen..."},
      {1061, "B&reakpoint löschen"},
      {1062, "Dokumentdatei &generieren..."},
      {1063, "Block s&uchen..."},
  };
  return commands;
}

}  // namespace

TVeHToolbar::TVeHToolbar(TMainWindow& main) : TKXHToolBar(&main), main_(main), popup_(new QMenu(this)) {
  constexpr int kTextToolbarVisible = 1586;
  popup_->addAction(QString::fromStdString(main.Form().MessageText(kTextToolbarVisible)), this,
                    [this] { main_.RunCommand("Syst&emtoolbar anzeigen"); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The popup opens at the click point, mapped from bar coordinates to screen coordinates.
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { popup_->exec(mapToGlobal(p)); });
}

std::string TVeHToolbar::CommandOf(int toolId) {
  const auto it = Commands().find(toolId);
  // An id missing from the table gives an empty caption, which ButtonClick treats as not
  // implemented.
  return it == Commands().end() ? std::string() : it->second;
}

void TVeHToolbar::Configure() {
  // Rows shorter than eight are zero-filled; the zero check below skips those slots, so {1023}
  // adds one button.
  const int groups[][8] = {{1001, 1003, 1002, 1004, 1062},
                           {1057, 1058, 1047, 1046, 1050, 1025, 1060, 1061},
                           {1012, 1013, 1014, 1011, 1063},
                           {1038, 1039},
                           {1040, 1041},
                           {1042, 1055, 1056},
                           {1023},
                           {1008, 1009, 1024, 1030},
                           {1005, 1006}};
  bool first = true;
  for (const auto& group : groups) {
    // A divider goes before every group but the first: nine groups give eight dividers.
    if (!first) AddDivider();
    first = false;
    for (int id : group)
      if (id) AddButton(id);
  }
}

void TVeHToolbar::ButtonClick(QToolButton* sender) {
  // The button's tag holds its tool id, e.g. 1057 gives "&Start".
  const std::string command = CommandOf(Tag(sender));
  // A command of the table that this program does not carry out yet says so.
  // The button's own enabling decides, not the state of the menu item of the same command.
  if (command.empty() || !main_.RunHandler(command)) ShowNotImplemented(main_.Ui());
}

}  // namespace velix::ui
