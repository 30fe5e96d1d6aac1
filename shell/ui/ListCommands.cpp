/*
 * Binds main-menu captions on the main window to handlers: the list and protection commands, the
 * block search, the tool-bar toggles, the block-size window and the lock commands. It also fills
 * the form's and the dialog entry points' hooks. Most handlers run a modal dialog through
 * ExecModal and then call UpdateControls. Check marks are not set when an item toggles; each
 * handler on ControlsUpdated re-reads the real visibility, so every refresh brings them back in
 * line.
 */
#include "shell/ui/ListCommands.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>

#include "model/ui/ExportParDialog.h"
#include "shell/BlockListCommands.h"
#include "shell/BlockSearch.h"
#include "shell/FileReferenceList.h"
#include "shell/MainForm.h"
#include "shell/ui/BlockSizeForm.h"
#include "shell/ui/ColourPanel.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/DupBlockNameDialog.h"
#include "shell/ui/FileAccessDialog.h"
#include "shell/ui/FileRefDialog.h"
#include "shell/ui/GetFilePwdDialog.h"
#include "shell/ui/HardwareDriverForm.h"
#include "shell/ui/LockCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/OpenIODialog.h"
#include "shell/ui/SearchBlockDialog.h"
#include "shell/ui/SystemToolbar.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

constexpr const char* kSystemToolbarItem = "Syst&emtoolbar anzeigen";
constexpr const char* kPaletteItem = "Sys&temblocktoolbar anzeigen";
constexpr const char* kColourPanelItem = "&Farbtoolbar anzeigen";
constexpr const char* kBlockSizeItem = "&Blockgrößen-Fenster";

// Does nothing when the caption has no action; the action is made checkable first because
// BuildMenu adds plain actions.
void SetChecked(TMainWindow& w, const char* caption, bool on) {
  if (QAction* a = w.Action(caption)) {
    a->setCheckable(true);
    a->setChecked(on);
  }
}

// Band 0 holds the system tool bar, band 1 the block palette; each item shows or hides its band.
// Both bands are made after the commands are bound, so they are looked up when used.
QToolBar* Band(TMainWindow& w, int band) {
  // The palette band is found by object name and may not exist yet, so callers must allow a null
  // bar.
  return band == 0 ? static_cast<QToolBar*>(w.SystemToolbar()) : w.findChild<QToolBar*>("PaletteBand");
}

void BindToolBars(TMainWindow& w) {
  auto* colour = new TColourPanel(w.Form(), &w);
  w.addToolBar(colour);
  const auto toggle = [&w](QToolBar* bar) {
    // A null bar changes nothing, but the controls are still refreshed.
    if (bar) bar->setVisible(bar->isHidden());
    w.UpdateControls();
  };
  w.BindCommand(kSystemToolbarItem, [toggle, &w] { toggle(Band(w, 0)); });
  w.BindCommand(kPaletteItem, [toggle, &w] { toggle(Band(w, 1)); });
  w.BindCommand(kColourPanelItem, [toggle, colour] { toggle(colour); });
  // The colour panel is the connection's context, so the handler goes away with the panel.
  QObject::connect(&w, &TMainWindow::ControlsUpdated, colour, [&w, colour] {
    for (int band = 0; band < 2; ++band) {
      QToolBar* bar = Band(w, band);
      SetChecked(w, band == 0 ? kSystemToolbarItem : kPaletteItem, bar && !bar->isHidden());
    }
    SetChecked(w, kColourPanelItem, !colour->isHidden());
  });
}

// The block-size window is made when first asked for and follows the selection while shown.
void BindBlockSizeWindow(TMainWindow& w) {
  // One shared QPointer serves both lambdas. If the form is deleted, it reads null and the next
  // command makes a new form.
  auto window = std::make_shared<QPointer<TBlockSizeForm>>();
  w.BindCommand(kBlockSizeItem, [&w, window] {
    if (!*window) *window = new TBlockSizeForm(&w, w.Form());
    (*window)->show();
    (*window)->raise();
    w.UpdateControls();
  });
  QObject::connect(&w, &TMainWindow::ControlsUpdated, &w, [&w, window] {
    // The form is updated only while visible; a hidden or deleted form just clears the check mark.
    const bool shown = *window && (*window)->isVisible();
    if (shown) (*window)->UpdateBlockSizeWindow();
    SetChecked(w, kBlockSizeItem, shown);
  });
}

void BindSearch(TMainWindow& w) {
  w.BindCommand("Block s&uchen...", [&w] {
    shell::TBlockSearchHooks hooks;
    // FoundIndex is copied even when the dialog is cancelled; the returned flag tells whether it
    // was accepted.
    hooks.ShowDialog = [&w](int32_t& found) {
      TVeSearchBlockDlg dialog(&w, w.Form());
      const bool ok = ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
      found = dialog.FoundIndex;
      return ok;
    };
    shell::Blocksuchen1Click(w.Form(), hooks);
    w.UpdateControls();
  });
}

void BindLists(TMainWindow& w) {
  TMainForm& f = w.Form();
  // Not silent: from the menu the user always gets the result.
  w.BindCommand("&Auf doppelte Blocknamen überprüfen,,,", [&f] { shell::CheckDuplicateBlockNames(f, false); });
  w.BindCommand("&Bearbeiten...", [&w, &f] {
    // The callback returns true only when the parameter dialog was accepted.
    shell::EditExportPars(f, [&](shell::TExportParList& list) {
      TExportParDialog dialog(&w, list, &f);
      return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
    });
    w.UpdateControls();
  });
  w.BindCommand("Alle &aktivieren", [&w, &f] {
    shell::SetAllExported(f, true);
    w.UpdateControls();
  });
  w.BindCommand("Alle &deaktivieren", [&w, &f] {
    shell::SetAllExported(f, false);
    w.UpdateControls();
  });
  w.BindCommand("O&ffene Ein-/Ausgänge...", [&w, &f] {
    TOpenIODlg dialog(&w, f);
    ::velix::ui::ExecModal(dialog);
  });
  w.BindCommand("Dateiver&knüpfungen...", [&w, &f] {
    shell::Dateiverknpfungen1Click(f, [&](std::vector<shell::TFileReference>& rows) {
      TFileRefDialog dialog(&w, rows, f.SystemFileName);
      ::velix::ui::ExecModal(dialog);
    });
  });
  w.BindCommand("&Hardwaretreiber neu einlesen...", [&w, &f] {
    // The loader is bound before the dialog is made, because the dialog searches once in its
    // constructor.
    f.BindHardwareLoader();
    THW_DRForm dialog(&w, f);
    ::velix::ui::ExecModal(dialog);
  });
  w.BindCommand("&Zugriffsschutz...", [&w, &f] {
    TFileAccessDialog dialog(&w, f);
    // Cancelling leaves Modified and the controls untouched.
    if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return;
    f.Modified = true;
    w.UpdateControls();
  });
}

}  // namespace

void BindListCommands(TMainWindow& window) {
  TMainForm& f = window.Form();
  // Held as a QPointer so that the duplicate-names dialog gets a null parent, not a dangling one,
  // if the window is gone by then.
  QPointer<TMainWindow> owner(&window);
  BindLists(window);
  BindSearch(window);
  BindToolBars(window);
  BindBlockSizeWindow(window);
  BindLockCommands(window);
  // Unlike the menu item, this entry point passes the caller's silent flag through.
  DialogEntryPoints().CheckDuplicateBlockNames = [](TMainWindow& w, bool silent) {
    shell::CheckDuplicateBlockNames(w.Form(), silent);
  };
  // Also without a display: the program's wait does not show them there, and tells each on
  // stderr with the answer it takes (no password: a protected file opens read only or not at all).
  f.ShowDuplicateBlockNames = [owner](const std::vector<std::string>& names) {
    TDupBlockNameDialog dialog(owner, names);
    ::velix::ui::ExecModal(dialog);
  };
  InstallFilePasswordDialog(&window, f);
}

}  // namespace velix::ui
