// Walks the command table: every menu item of the simulation dialogs, the remaining main-window
// commands, the settings, search and lists, protection, revisions, palette configuration and
// the other main-menu commands exists in the menu and has its handler. A failure lists every
// item still without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UiServices.h"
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

TEST(CommandWalk, EveryItemOfTheseMenusHasItsHandler) {
  velix::test::TestApp();
  TScriptedUiServices ui;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Ui = &ui;
  options.ReadSettings = false;
  TMainWindow window(options);
  std::string notInMenu, unbound;
  for (const char* caption : kItems) {
    if (window.Action(caption) == nullptr) notInMenu += std::string("\n  ") + caption;
    else if (!window.HasHandler(caption)) unbound += std::string("\n  ") + caption;
  }
  EXPECT_EQ(notInMenu, "") << "items missing from the menu";
  EXPECT_EQ(unbound, "") << "items without a handler";
}

}  // namespace
}  // namespace velix::ui::test
