// Walks the command table: every menu item of the simulation dialogs, the remaining main-window
// commands, the settings, search and lists, protection, revisions, palette configuration and
// the other main-menu commands exists in the menu and has its handler. A failure lists every
// item still without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>

#include "platform/UiServices.h"
#include "shell/CommandTable.h"
#include "shell/ui/MainWindow.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

const char* const kItems[] = {
    // simulation menu: parameters, block order, breakpoint and last run
    "&Parameter...", "B&lock-Reihenfolge...", "&Info zu letztem Lauf...", "&Breakpoint setzen...",
    "B&reakpoint löschen",
    // display windows, search, duplicate names, export parameters, tool bars
    "&Alle Anzeigefenster anzeigen", "A&lle Anzeigefenster verbergen", "Block s&uchen...",
    "&Auf doppelte Blocknamen überprüfen,,,", "&Bearbeiten...", "Alle &aktivieren", "Alle &deaktivieren",
    "Syst&emtoolbar anzeigen", "Sys&temblocktoolbar anzeigen", "&Farbtoolbar anzeigen",
    // settings, lists and windows of the file and view menus
    "A&npassen...", "O&ffene Ein-/Ausgänge...", "Dateiver&knüpfungen...", "&Blockgrößen-Fenster",
    "&Hardwaretreiber neu einlesen...", "&Überwachte Blöcke", "&Meldungen/Alarme", "Projekt-&Info...",
    // protection, lock, revisions, palette configuration, merging, display mode
    "&Zugriffsschutz...", "&Verriegeln...", "&Revisionskontrolle...", "&Systemblocktoolbar konfigurieren...",
    "Systemdatei &hinzufügen...", "A&nzeigemodus wechseln",
    // help and web pages
    "&Index", "&Kontrix-Homepage", "&Neues zu Kontrix", "&Bug-Report",
    // logic levels, optimisation, batch runs
    "&Pegel...", "&Güteindex-Block einfügen", "&Optimierungsparameter...", "&Steuerparameter...",
    "O&ptimierung starten...", "&Parameter-Tabelle...", "&Batch-Lauf starten...",
    // code generation
    "I/O-&Beschreibungsdatei wählen...", "Parameter-Identifier-Spezifikation laden...", "&Kommandozeile eingeben...",
    "&Code-Generierungs-Einstellungen...", "Parameter-Identifier-&Zuordnung prüfen", "Code &generieren...",
    "Konfiguration &laden...", "Konfiguration &speichern...",
};

// The main window with its menu, without splash or stored settings.
class CommandWalk : public ::testing::Test {
 protected:
  static TMainWindow::TOptions Options(TScriptedUiServices& ui) {
    velix::test::TestApp();
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    return options;
  }
  TScriptedUiServices ui;
  TMainWindow window{Options(ui)};
};

TEST_F(CommandWalk, EveryItemOfTheseMenusHasItsHandler) {
  std::string notInMenu, unbound;
  for (const char* caption : kItems) {
    if (window.Action(caption) == nullptr) notInMenu += std::string("\n  ") + caption;
    else if (!window.HasHandler(caption)) unbound += std::string("\n  ") + caption;
  }
  EXPECT_EQ(notInMenu, "") << "items missing from the menu";
  EXPECT_EQ(unbound, "") << "items without a handler";
}

// Every key name of the menu table is one the key sequences understand, so each item carries
// the key its row names.
TEST_F(CommandWalk, EveryShortcutOfTheMenuTableReachesItsItem) {
  std::string lost;
  for (const shell::TMenuEntry& e : shell::MainMenuEntries()) {
    if (!*e.Shortcut) continue;
    const QAction* a = window.Action(e.Caption);
    if (a == nullptr || a->shortcut().isEmpty()) lost += std::string("\n  ") + e.Caption + " (" + e.Shortcut + ")";
  }
  EXPECT_EQ(lost, "") << "items without their shortcut";
  EXPECT_EQ(window.Action("A&lle Anzeigefenster verbergen")->shortcut(), QKeySequence(Qt::Key_PageDown));
}

// The goal-index command adds its block unless a run is going or the system is read-only; then
// it does nothing at all (the item stays enabled while read-only, so no refusal beep either).
TEST_F(CommandWalk, GoalIndexBlockOnlyIntoAnEditableSystem) {
  const char* const item = "&Güteindex-Block einfügen";
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "editable");
    TMainForm& form = window.Form();
    form.ClearModel();
    form.ReadOnly = readOnly;
    window.UpdateControls();
    const int beeps = ui.Beeps();
    EXPECT_TRUE(window.RunCommand(item)) << "item disabled";
    EXPECT_EQ(form.BlockList.Count(), readOnly ? 0 : 1);
    if (form.BlockList.Count() == 1) {
      EXPECT_EQ(form.BlockList.Get(0)->TypeId, 451);
    }
    EXPECT_EQ(ui.Beeps(), beeps);
  }
}

}  // namespace
}  // namespace velix::ui::test
