/*
 * Binds main-menu captions to handlers on the main window, in four groups: the simulation dialogs,
 * the settings dialog, the help and web pages, and the display windows. Each handler captures the
 * window and its form by reference, so the window must outlive its bound commands. Dialogs get
 * their owner from DialogOwner at click time. The display-mode windows and the watched-blocks
 * window are made on first use and kept through shared QPointers, so a window that has since been
 * deleted is made anew on the next click.
 */
#include "shell/ui/SimulationCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

#include "foundation/MessageBoxes.h"
#include "model/Block.h"
#include "model/PaintWindow.h"
#include "shell/EvalOrderCommand.h"
#include "shell/DisplayWindowCommands.h"
#include "shell/SimParameterNotices.h"
#include "shell/SimParameters.h"
#include "shell/ViewCommands.h"
#include "shell/ui/BreakpointDialog.h"
#include "shell/ui/ControlForm.h"
#include "shell/ui/DiagramView.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RTControlForm.h"
#include "shell/ui/SettingsDialog.h"
#include "shell/ui/SimInfoDialog.h"
#include "shell/ui/SimOrderDialog.h"
#include "shell/ui/SimParaDialog.h"
#include "shell/ui/SystemToolbar.h"
#include "shell/ui/WatchedBlocksForm.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

std::function<bool(const std::string&)>& HelpPageViewer() {
  // Made once, on the first call; the returned reference lets a caller put its own viewer in its
  // place.
  static std::function<bool(const std::string&)> viewer = [](const std::string& path) {
    // A viewer that starts and then fails says so as a page that is not there does.
    OpenInViewer(QString::fromStdString(path), [](const std::string&) { MsgBoxIds(AppUiServices(), 1573, 1002, MB_ICONERROR); });
    // True is returned whatever OpenInViewer does; an error box comes only through its callback.
    return true;
  };
  return viewer;
}

namespace {

// Binds the item unless another part of the window has bound it already (the parameter command
// and the display-window commands are shared with the other main-menu commands).
void BindUnbound(TMainWindow& w, const char* caption, std::function<void()> handler) {
  // The first binding of a caption wins; a later call for the same caption is skipped.
  if (!w.HasHandler(caption)) w.BindCommand(caption, std::move(handler));
}

// Dialogs of a runtime user come up over the control panel; the main window is never shown.
QWidget* DialogOwner(TMainWindow& w) {
  TRTControlForm* panel = w.ControlPanel();
  // A panel that exists but is hidden does not count: the main window owns the dialog then.
  return panel && panel->isVisible() ? static_cast<QWidget*>(panel) : &w;
}

void BindSimulationDialogs(TMainWindow& w, std::function<shell::TRunEnvironment&()> env) {
  TMainForm& f = w.Form();
  // The entry point is replaced on each call; it builds the dialog with the window's clock
  // frequency and reports true only when the dialog ends Accepted.
  DialogEntryPoints().SimParaDialog = [](TMainWindow& window) {
    TVeSimParaDialog dialog(DialogOwner(window), window.Form(), window.Clock().Frequency());
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  };
  BindUnbound(w, "&Parameter...", [&w, &f] {
    // The entry point is looked up at click time, so one put in its place later is the one used.
    shell::Parameter1Click(f, [&w] { return DialogEntryPoints().SimParaDialog(w); });
  });
  // The run environment is fetched through env on every click, not once at binding time.
  w.BindCommand("B&lock-Reihenfolge...", [&w, &f, env] {
    shell::BlockReihenfolge1Click(f, w.Ui(), env(), [&w, &f] {
      TVeSimOrderDialog dialog(DialogOwner(w), f);
      ::velix::ui::ExecModal(dialog);
    });
  });
  w.BindCommand("&Breakpoint setzen...", [&w, &f] {
    // The dialog edits the time in place; on Cancel the callback returns false and leaves the time
    // as it was.
    shell::Breakpointsetzen1Click(f, [&w](long double& time) {
      TBreakpointDialog dialog(DialogOwner(w), time);
      if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return false;
      time = dialog.Time();
      return true;
    });
  });
  w.BindCommand("&Info zu letztem Lauf...", [&w, &f] {
    TSimInfoDialog dialog(DialogOwner(w), f);
    ::velix::ui::ExecModal(dialog);
  });
}

void BindSettings(TMainWindow& w) {
  TMainForm& f = w.Form();
  w.BindCommand(shell::kCmdSettings, [&w, &f] {
    // After the settings dialog, the callback redraws the background and every block face, and
    // sets one scroll-arrow step to one grid pitch on each axis.
    Anzeige1Click(DialogOwner(w), f, w.menuBar(), [&w, &f] {
      if (f.PaintWindow) f.PaintWindow->InvalidateBackground();
      for (int32_t i = 0; i < f.BlockList.Count(); ++i) f.BlockList.Get(i)->RepaintFace();
      if (auto* box = w.findChild<TVeScrollBox*>()) {
        box->horizontalScrollBar()->setSingleStep(f.GridPitchX);
        box->verticalScrollBar()->setSingleStep(f.GridPitchY);
      }
      w.UpdateControls();
    });
    // The window colour is set after every settings command, whether or not anything changed.
    QPalette palette = w.palette();
    // BackgroundColour holds red in the low byte, then green, then blue: 0x00FF8040 gives red
    // 0x40, green 0x80 and blue 0xFF.
    palette.setColor(QPalette::Window, QColor(f.BackgroundColour & 0xFF, (f.BackgroundColour >> 8) & 0xFF,
                                              (f.BackgroundColour >> 16) & 0xFF));
    w.setPalette(palette);
  });
}

void BindHelpAndWeb(TMainWindow& w) {
  TMainForm& f = w.Form();
  const std::pair<const char*, const char*> pages[] = {
      {"&Index", shell::kHelpIndexPage},
      {"&Kontrix-Homepage", shell::kHomePage},
      {"&Neues zu Kontrix", shell::kNewsPage},
      {"&Bug-Report", shell::kBugReportPage},
  };
  // The page pointer is captured by value; the pages array is local and is gone once this function
  // returns.
  for (const auto& [caption, page] : pages)
    w.BindCommand(caption, [&f, page = page] { shell::LoadWebPage(f, page, HelpPageViewer()); });
}

void BindViewWindows(TMainWindow& w) {
  TMainForm& f = w.Form();
  BindUnbound(w, "&Alle Anzeigefenster anzeigen", [&f] { shell::AlleAnzeigefensteranzeigen1Click(f); });
  BindUnbound(w, "A&lle Anzeigefenster verbergen", [&f] { shell::AlleAnzeigefensterverbergen1Click(f); });
  // The display-mode windows and the watched-blocks window are made on first use.
  auto background = std::make_shared<QPointer<TControlBkgndForm>>();
  // The shared pointers are held by every copy of the handler; a QPointer turns null when its
  // widget is deleted.
  auto control = std::make_shared<QPointer<TControlForm>>();
  w.BindCommand("A&nzeigemodus wechseln", [&w, &f, background, control] {
    if (!*background) *background = new TControlBkgndForm(&w);
    if (!*control) *control = new TControlForm(&w, **background);
    (*control)->Enter(w, *w.SystemToolbar());
    // Entering display mode also shows every display window.
    shell::AlleAnzeigefensteranzeigen1Click(f);
  });
  auto watched = std::make_shared<QPointer<TWatchedBlocksForm>>();
  w.BindCommand("&Überwachte Blöcke", [&w, watched] {
    if (!*watched) {
      *watched = new TWatchedBlocksForm(&w);
      (*watched)->OnClose = [&w] {
        if (QAction* a = w.Action("&Überwachte Blöcke")) a->setChecked(false);
      };
    }
    (*watched)->show();
    (*watched)->raise();
    // The item is made checkable here, at the first show, not when it is bound.
    if (QAction* a = w.Action("&Überwachte Blöcke")) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  });
}

}  // namespace

// The environment getter is handed only to the dialog binder, which calls it on each block-order
// click.
void BindSimulationAndViewCommands(TMainWindow& w, std::function<shell::TRunEnvironment&()> environment) {
  BindSimulationDialogs(w, std::move(environment));
  BindSettings(w);
  BindHelpAndWeb(w);
  BindViewWindows(w);
}

}  // namespace velix::ui
