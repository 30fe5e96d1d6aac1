// The popup menus of the canvas and of the blocks.
#include "shell/PopupMenu.h"

#include "model/Block.h"
#include "shell/CommandTable.h"

namespace velix::shell {

namespace {

// This separator item is shared by every menu built here: caption "-", tag 0, enabled, and no
// submenu.
const TPopupItem kSeparator{"-", 0, true, {}};

std::vector<TPopupItem> BackgroundMenu(const TMenuEnabled& enabled) {
  struct Row {
    const char* caption;
    int tag;
    const char* item;
  };
  static const Row rows[] = {
      {"Simulation starten", 112, kCmdStart}, {"Simulation stoppen", 113, kCmdStop}, {"-", 0, ""},
      {"Projekt-Info...", 101, "Projekt-&Info..."}, {"Drucken...", 102, "&Drucken..."},
      {"Exportieren...", 103, "E&xportieren..."}, {"Farb-Screenshot", 110, "Farb-S&creenshot"},
      {"Monochrom-Screenshot", 111, "&Monochrom-Screenshot"},
      {"Dokumentdatei generieren...", 104, "Dokumentdatei &generieren..."}, {"-", 0, ""},
      {"Block suchen...", 105, "Block s&uchen..."}, {"Text einfügen", 106, "&Text einfügen"},
      {"-", 0, ""}, {"Alle Anzeigefenster anzeigen", 107, "&Alle Anzeigefenster anzeigen"},
      {"Alle Anzeigefenster verbergen", 108, "A&lle Anzeigefenster verbergen"}, {"-", 0, ""},
      {"Anpassen", 109, kCmdSettings}};
  std::vector<TPopupItem> items;
  // Rows with tag 0 become the shared separator. Other rows ask enabled() with the main-menu
  // caption of their command, so each popup item follows that command's enabled state.
  for (const Row& r : rows)
    items.push_back(r.tag == 0 ? kSeparator : TPopupItem{r.caption, r.tag, enabled(r.item), {}});
  return items;
}

std::vector<TPopupItem> SelectionMenu(const TMainForm& form, const TMenuEnabled& enabled) {
  // In the selection menu, only the grouping item follows the main menu; every other item needs
  // only that the diagram is not read-only.
  const bool rw = !form.ReadOnly;
  return {{"Gruppieren zu Superblock...", 9, enabled("Gruppieren &zu Superblock..."), {}},
          {"Passiv", 1, rw, {}}, {"Aktiv", 2, rw, {}}, {"Drehen", 3, rw, {}}, {"Löschen", 4, rw, {}},
          kSeparator,
          {"Eingangsverbindung(en) löschen", 5, rw, {}}, {"Ausgangsverbindung(en) löschen", 6, rw, {}},
          kSeparator,
          {"Farbe Eingangsverbindung(en)...", 7, rw, {}}, {"Farbe Ausgangsverbindung(en)...", 8, rw, {}},
          kSeparator,
          {"In C-Code-Generierungsliste eintragen", 14, rw, {}},
          {"Aus C-Code-Generierungsliste löschen", 15, rw, {}}};
}

std::vector<TPopupItem> PinMenu(const TMainForm& form, bool input, int pin) {
  const bool rw = !form.ReadOnly;
  // Tags are base plus pin: inputs use 600, 800, 1000 and 1200, and outputs add 100. For example,
  // output pin 3 gives 703, 903, 1103 and 1303.
  const int in = input ? 0 : 100;
  return {{"Verbindung löschen", 600 + in + pin, rw, {}},
          {"Verbindungsfarbe...", 800 + in + pin, rw, {}},
          {"Verbindung manuell", 1000 + in + pin, rw, {}},
          {"Verbindung auto", 1200 + in + pin, rw, {}}};
}

// "1".."last" (enabled when wired), "-", "Alle" with base + 99.
std::vector<TPopupItem> PinSubmenu(const model::TBlock& b, bool input, int base) {
  std::vector<TPopupItem> items;
  // The submenu lists pins 1 to the last connected one, with unconnected pins shown disabled.
  // "Alle" takes base + 99, for example 699 for deleting all inputs.
  const int last = input ? b.LastConnectedInput() : b.LastConnectedOutput();
  for (int i = 1; i <= last; ++i)
    items.push_back({std::to_string(i), base + i,
                     input ? b.Inputs[i].Source != nullptr : b.IsOutputConnected(i), {}});
  items.push_back(kSeparator);
  items.push_back({"Alle", base + 99, true, {}});
  return items;
}

// A connection item of the block menu: tag `all` with one wire, a submenu with several.
TPopupItem WireItem(const model::TBlock& b, const char* caption, bool input, int all, int base,
                    bool rw) {
  const int count = input ? b.ConnectedInputCount() : b.ConnectedOutputCount();
  const bool any = input ? b.HasConnectedInputs() : b.HasConnectedOutputs();
  // A single wire gets the direct tag `all`. With none or several, the tag is 0, and several also
  // get a per-pin submenu. The item is enabled only when some wire exists and the diagram is
  // writable.
  TPopupItem item{caption, count == 1 ? all : 0, any && rw, {}};
  if (count > 1) item.Submenu = PinSubmenu(b, input, base);
  return item;
}

std::vector<TPopupItem> BlockMenu(const TMainForm& form, const model::TBlock& b) {
  // When TypeId is 0, Passiv, Aktiv, Drehen and Info stay disabled. Passiv and Aktiv exclude each
  // other through b.Passive.
  const bool rw = !form.ReadOnly, block = b.TypeId != 0;
  return {{"Passiv", 1, block && !b.Passive && rw, {}},
          {"Aktiv", 2, block && b.Passive && rw, {}},
          {"Drehen", 3, block && rw, {}},
          {"Löschen", 4, rw, {}},
          {"Info...", 5, block, {}},
          kSeparator,
          WireItem(b, "Eingangsverbindung(en) löschen", true, 6, 600, rw),
          WireItem(b, "Ausgangsverbindung(en) löschen", false, 7, 700, rw),
          kSeparator,
          WireItem(b, "Farbe Eingangsverbindung(en)...", true, 8, 800, rw),
          WireItem(b, "Farbe Ausgangsverbindung(en)...", false, 9, 900, rw),
          kSeparator,
          WireItem(b, "Eingangsverbindung(en) manuell", true, 10, 1000, rw),
          WireItem(b, "Ausgangsverbindung(en) manuell", false, 11, 1100, rw),
          WireItem(b, "Eingangsverbindung(en) auto", true, 12, 1200, rw),
          WireItem(b, "Ausgangsverbindung(en) auto", false, 13, 1300, rw),
          kSeparator,
          {"In C-Code-Generierungsliste eintragen", 14, rw, {}},
          {"Aus C-Code-Generierungsliste löschen", 15, rw, {}},
          {"Identifier-Zuweisung (nur für C-Code)...", 16, rw, {}}};
}

}  // namespace

std::vector<TPopupItem> BuildPopupMenu(const TMainForm& form, TPopupTarget target,
                                       const model::TBlock* block, const TMenuEnabled& enabled) {
  if (target == TPopupTarget::Canvas) {
    // With nothing selected, the background menu appears even during a run. A selection gives an
    // empty menu while running.
    if (form.SelectedBlockCount() == 0) return BackgroundMenu(enabled);
    return form.Running ? std::vector<TPopupItem>{} : SelectionMenu(form, enabled);
  }
  // An input pin takes precedence over an output pin; with neither, the whole block menu is built.
  if (target != TPopupTarget::Block || block == nullptr || form.Running) return {};
  if (form.PopupInputPin > 0) return PinMenu(form, true, form.PopupInputPin);
  if (form.PopupOutputPin > 0) return PinMenu(form, false, form.PopupOutputPin);
  return BlockMenu(form, *block);
}

const char* CanvasPopupCommand(int tag) {
  // Translates the tags of the background and selection menus into main-menu captions; any other
  // tag gives nullptr.
  switch (tag) {
    case 1: return "Block &passiv";
    case 2: return "Block a&ktiv";
    case 3: return "Block &drehen";
    case 4: return "Block &löschen";
    case 5: return "&Eingangsverbindungen löschen";
    case 6: return "&Ausgangsverbindungen löschen";
    case 7: return "&Farbe Eingangsverbindungen...";
    case 8: return "Fa&rbe Ausgangsverbindungen...";
    case 9: return "Gruppieren &zu Superblock...";
    case 101: return "Projekt-&Info...";
    case 102: return "&Drucken...";
    case 103: return "E&xportieren...";
    case 104: return "Dokumentdatei &generieren...";
    case 105: return "Block s&uchen...";
    case 106: return "&Text einfügen";
    case 107: return "&Alle Anzeigefenster anzeigen";
    case 108: return "A&lle Anzeigefenster verbergen";
    case 109: return kCmdSettings;
    case 110: return "Farb-S&creenshot";
    case 111: return "&Monochrom-Screenshot";
    case 112: return kCmdStart;
    case 113: return kCmdStop;
    default: return nullptr;
  }
}

}  // namespace velix::shell
