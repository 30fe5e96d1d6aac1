#include "shell/CommandTable.h"

#include <iterator>

#include "foundation/StringLibrary.h"
#include "platform/rtl/TextTrim.h"
#include "shell/DiagramHold.h"

namespace velix::shell {

namespace {

constexpr TMenuEntry kMainMenu[] = {
#include "shell/MainMenuEntries.inc"
};

constexpr int kTextReadOnly = 1587;

std::string FilePart(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::span<const TMenuEntry> MainMenuEntries() { return {std::begin(kMainMenu), std::end(kMainMenu)}; }

std::string ToolKey(int toolId) { return "tool:" + std::to_string(toolId); }
std::string SystemCommandKey(int command) { return "sc:" + std::to_string(command); }

TControlState TControlStates::State(const std::string& key) const {
  const auto it = Items.find(key);
  return it == Items.end() ? TControlState{} : it->second;
}

bool SingleStepEnabled(const TMainForm& form) {
  // Without a run a single step starts one: not while a command holds the prepared diagram.
  return form.Paused && !(form.Running && form.SingleStepRequested) && (form.Running || !DiagramHeld(form));
}

std::string ControlPanelCaption(int32_t blockCount) {
  return "RT-VELIX Control Panel  (" + std::to_string(blockCount) + " Blöcke geladen)";
}

// The panel's own words, so they do not depend on the message-text table being there.
constexpr const char* kPanelRunning = "Simulation läuft";

std::string ControlPanelStatus(const TMainForm& form) {
  if (!form.Running) return "Bereit";
  // A real-time run does not pause (the pause keeps its mark for the next run without it).
  return form.Paused && !form.RealTime ? "Pause" : kPanelRunning;
}

std::string ControlPanelRunTime(const TMainForm& form, const std::string& time) {
  // The time format pads to a fixed width; the line shows the number alone.
  return ControlPanelStatus(form) + ", t = " + std::string(rtl::Trim(time));
}

std::string ControlPanelProgress(const TMainForm& form, int percent) {
  return ControlPanelStatus(form) + ", " + std::to_string(percent) + " %";
}

TScreenRect FitToWorkArea(const TScreenRect& bar, int screenWidth, int screenHeight) {
  const int h = bar.Height(), w = bar.Width();
  TScreenRect r;
  if (h < w) {  // a horizontal task bar: at the bottom the window starts at the top
    r.Left = 0;
    r.Top = bar.Top > 0 ? 0 : bar.Bottom - 1;
    r.Right = screenWidth;
    r.Bottom = r.Top + screenHeight - h + 2;
  } else {
    r.Top = 0;
    r.Left = bar.Left > 0 ? 0 : bar.Right;
    r.Bottom = screenHeight;
    r.Right = r.Left + screenWidth - w + 2;
  }
  return r;
}

TControlStates ComputeControlStates(const TMainForm& f, const TControlContext& c) {
  TControlStates s;
  // A command that holds the prepared diagram (its window open) blocks what a run blocks.
  const bool R = f.Running || DiagramHeld(f), RO = f.ReadOnly, P = f.Paused, RT = f.RealTime, ST = f.StudyRunning;
  const int32_t S = f.SelectedBlockCount(), N = f.BlockList.Count();
  auto set = [&s](std::initializer_list<std::string> keys, bool enabled, bool checked = false) {
    for (const std::string& k : keys) s.Items[k] = TControlState{enabled, checked};
  };

  s.TitleChanged = !ST;
  if (!ST) {
    if (f.SystemFileName.find("*.") != std::string::npos) {
      s.ApplicationTitle = "RT-VELIX";
    } else {
      s.ApplicationTitle = "RT-VELIX - " + FilePart(f.SystemFileName);
      if (RO) s.ApplicationTitle += " (" + f.MessageText(kTextReadOnly) + ")";
    }
  }

  set({"Datei &speichern", "Datei speichern &unter...", "Systemdatei &hinzufügen...", ToolKey(1002)}, !R && !RO);
  // The menu item and tool 1003 stay enabled: opening refuses itself during a run (1125). A
  // locked program opens nothing.
  set({SystemCommandKey(97), kPanelOpen}, !R && !f.Locked);
  set({"Dokumentdatei &generieren...", ToolKey(1062)},
      f.SystemFileName.find('*') == std::string::npos && !R);
  set({"&Drucken...", "E&xportieren...", ToolKey(1004)}, !R);
  set({"Block &bearbeiten", ToolKey(1018)}, S == 1 && !RO);
  set({"Block &löschen", ToolKey(1012)}, S >= 1 && !R && !RO);
  set({"Block &drehen", ToolKey(1011)}, S == 1 && !RO);
  set({"Block-&Info"}, S == 1);
  set({"K&opieren", ToolKey(1038)}, S >= 1 && !RO);
  set({"Einfü&gen", ToolKey(1039)}, c.CopyFileReadable && !RO);
  set({"Block a&ktiv", "Block &passiv"}, S >= 1 && !R && !ST && !RO);
  set({"Alle Blöcke aktivie&ren"}, !R && !ST && !RO);
  set({"&Pegel..."}, !R && !RO);
  set({"Syst&emtoolbar anzeigen"}, true, c.SystemToolbarVisible);
  set({"Sys&temblocktoolbar anzeigen"}, true, c.PaletteVisible);
  set({"&Farbtoolbar anzeigen"}, true, c.ColourPanelVisible);
  const int32_t first = f.FirstSelectedIndex();
  const model::TBlock* firstBlock = first >= 0 ? f.BlockList.Get(first) : nullptr;
  set({"&Eingangsverbindungen löschen", ToolKey(1013)},
      S == 1 && firstBlock && firstBlock->HasConnectedInputs() && !R && !RO);
  set({"&Ausgangsverbindungen löschen", ToolKey(1014)},
      S == 1 && firstBlock && firstBlock->HasConnectedOutputs() && !R && !RO);
  set({"&Farbe Eingangsverbindungen...", "Fa&rbe Ausgangsverbindungen...", "E&ingangsverbindungen manuell",
       "Au&sgangsverbindungen manuell", "Ei&ngangsverbindungen automatisch", "Aus&gangsverbindungen automatisch"},
      S >= 1 && !R && !RO);
  set({"Rahmen &einfügen", ToolKey(1042)}, S >= 1 && !RO);
  set({"Rahmen &bearbeiten", ToolKey(1055), "Rahmen &löschen", ToolKey(1056)}, c.FrameEnclosesSelection && !RO);
  set({"&Alle Rahmen löschen"}, f.FrameList.Count() > 0 && !RO);
  set({"Gruppieren &zu Superblock...", ToolKey(1040)}, S >= 1 && !RO);
  set({"Superblock au&flösen", ToolKey(1041)}, c.SuperblockSelected && !RO);
  set({"E&xportparameter...", "&Parameter..."}, !R && !RO);

  set({kCmdStart, kPanelStart, ToolKey(1057), SystemCommandKey(98)}, !R && N >= 1);
  // A study's stop is offered between its runs too: it stops the study before its next run.
  set({kCmdStop, kPanelStop, ToolKey(1058), SystemCommandKey(99)}, f.Running || ST);
  set({kCmdEndless, kPanelEndless, ToolKey(1050), SystemCommandKey(96)}, !R && !f.RealTimeProcess && N >= 1);
  set({kCmdPause, kPanelPause, ToolKey(1047)}, !RT, P);
  set({kCmdSingleStep, ToolKey(1046)}, SingleStepEnabled(f));
  set({kPanelStep}, N >= 1 && SingleStepEnabled(f));
  set({SystemCommandKey(94)}, true, c.ControlPanelVisible);
  set({SystemCommandKey(95)}, true, c.BackgroundVisible);

  set({"B&lock-Reihenfolge..."}, N >= 1 && !R);
  set({"&Güteindex-Block einfügen"}, f.CountQualityBlocks() == 0 && !R);
  set({kCmdOptimise}, f.CountQualityBlocks() == 1 && !P && !R);
  set({"&Batch-Lauf starten...", "&Parameter-Tabelle..."}, !R);
  set({"Block s&uchen...", ToolKey(1063)}, N >= 1 && !R);
  set({"&Text einfügen", ToolKey(1023)}, !R && !RO);
  set({"A&utorouter"}, true, f.AutoRouter);
  set({"&Raster anzeigen"}, true, f.ShowGrid);
  set({"&An Raster ausrichten"}, true, f.SnapToGrid);
  set({"&Zugriffsschutz..."}, !RO);
  set({"&Hardwaretreiber neu einlesen..."}, f.HardwareBlockCount == 0);
  set({"&Code-Generierung", "&C-Code-Funktion", "palette:402"}, true);
  set({"Code &generieren..."}, c.CodeGenerationNamesValid);
  return s;
}

}  // namespace velix::shell
