/*
 * Binds the remaining main-menu captions to handlers. These cover merging a system file,
 * configuring the block palette, the simulation parameters, the I/O description and
 * parameter-identifier checks, the display windows, the project information and two commands that
 * only open a dialog. Dialogs are reached through the record of dialog entry points, and an empty
 * entry ends in ShowDialogMissing. Most handlers call UpdateControls afterwards so the enabled
 * state follows the change. Palette configuration reads the current favourites and tab visibility,
 * runs the dialog, then applies the choice through an editor over the palette.
 */
#include "shell/ui/OtherMenuCommands.h"

#include <array>

#include <QAction>

#include "codegen/GenerateCommand.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "shell/DisplayWindowCommands.h"
#include "shell/FavouritePalette.h"
#include "shell/SimParameterNotices.h"
#include "shell/StudyCodeCommands.h"
#include "shell/SystemMerge.h"
#include "shell/ui/BlockPalette.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/FavouriteDialog.h"
#include "shell/ui/MainWindow.h"
#include "platform/ui/ResourceLibrary.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

// The palette of the main window as the configuration dialog changes it.
class TPageControlEditor : public shell::TPaletteEditor {
 public:
  // Holds the palette by reference, so it lives only for the one ApplyFavouriteChoice call in
  // ConfigurePalette.
  explicit TPageControlEditor(TVePageControl& palette) : palette_(palette) {}
  void ClearPage(int page) override {
    TVeTabSheetToolbar* bar = palette_.PageToolbar(page);
    if (bar == nullptr) return;
    // A button's action owns it: both go.
    for (QAction* a : bar->actions()) {
      bar->removeAction(a);
      delete a;
    }
    // Palette buttons still left as direct children of the bar go as well, so the page is empty
    // before buttons are added again.
    qDeleteAll(bar->findChildren<TPaletteButton*>(Qt::FindDirectChildrenOnly));
  }
  void AddBlockButton(int32_t typeId, int page) override { palette_.AddBlockButton(typeId, page); }
  void SetPageVisible(int page, bool visible) override { palette_.setTabVisible(page, visible); }

 private:
  TVePageControl& palette_;
};

void ConfigurePalette(TMainWindow& w) {
  auto* palette = w.findChild<TVePageControl*>();
  if (palette == nullptr) return;
  std::vector<int32_t> favourites;
  // The favourites are the type ids in the tags of the favourites page's buttons, in child order;
  // a missing page gives an empty list.
  if (TVeTabSheetToolbar* bar = palette->PageToolbar(shell::kFavouritesPage))
    for (const TPaletteButton* b : bar->findChildren<TPaletteButton*>(Qt::FindDirectChildrenOnly)) favourites.push_back(b->Tag());
  std::array<bool, shell::kPalettePages> visible{};
  for (int k = 0; k < shell::kPalettePages; ++k) visible[static_cast<size_t>(k)] = palette->isTabVisible(k);
  // An empty library stands in when the palette has none, so the dialog always receives a
  // reference.
  static const TResourceLibrary none;
  TFavouriteDlg dialog(&w, w.Form(), palette->Library() ? *palette->Library() : none, favourites, visible);
  // A cancelled dialog leaves the palette and the form untouched.
  if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return;
  TPageControlEditor editor(*palette);
  shell::ApplyFavouriteChoice(w.Form(), editor, dialog.Choice());
}

// The code-generation dialogs of the record, as the commands open them.
shell::TStudyCodeDialogs CodeDialogs(TMainWindow& w) {
  // Entries left empty stay unset in the result, except Missing, which is always set. The lambdas
  // capture `w` and the record by reference and must not outlive them.
  TDialogEntryPoints& e = DialogEntryPoints();
  TMainForm& form = w.Form();
  shell::TStudyCodeDialogs d;
  if (e.SelectIODescribeFileDlg) d.SelectIODescribeFile = [&w, &e] { e.SelectIODescribeFileDlg(w); };
  if (e.BindIOFunction) d.BindIOFunction = [&w, &e](model::TBlock& b) { e.BindIOFunction(w, b); };
  if (form.CCodeConfig) d.CheckParamIdentAssignment = [&form] { return codegen::CheckParamIdentAssignment(form); };
  if (e.ParamIdentAssignReportDlg)
    d.ParamIdentAssignReport = [&w, &e](const std::vector<std::string>& lines) { e.ParamIdentAssignReportDlg(w, lines); };
  d.Missing = [&w] { ShowDialogMissing(w); };
  return d;
}

// A command that only opens its dialog.
void BindDialog(TMainWindow& w, const char* caption, std::function<void(TMainWindow&)> TDialogEntryPoints::*entry) {
  // The entry is looked up each time the command runs, not when it is bound, so an entry point
  // filled in later is used.
  w.BindCommand(caption, [&w, entry] {
    if (const auto& open = DialogEntryPoints().*entry) open(w);
    else ShowDialogMissing(w);
    w.UpdateControls();
  });
}

}  // namespace

void BindOtherMenuCommands(TMainWindow& w) {
  TMainForm& f = w.Form();
  w.BindCommand("Systemdatei &hinzufügen...", [&w, &f] {
    shell::Systemdateihinzufgen1Click(f);
    w.UpdateControls();
  });
  w.BindCommand("&Systemblocktoolbar konfigurieren...", [&w] { ConfigurePalette(w); });
  w.BindCommand("&Parameter...", [&w, &f] {
    shell::Parameter1Click(f, [&w] {
      // The callback reports whether the parameter dialog was accepted; without that dialog it
      // reports false after the notice.
      if (DialogEntryPoints().SimParaDialog) return DialogEntryPoints().SimParaDialog(w);
      ShowDialogMissing(w);
      return false;
    });
  });
  w.BindCommand("I/O-&Beschreibungsdatei wählen...", [&w, &f] {
    shell::IOBeschreibungsdateiwhlen1Click(f, CodeDialogs(w));
    w.UpdateControls();
  });
  w.BindCommand("Parameter-Identifier-&Zuordnung prüfen", [&w, &f] {
    shell::ParameteridentifierZuordnungprfen1Click(f, w.Ui(), w.RunEnvironment(), CodeDialogs(w));
  });
  w.BindCommand("&Alle Anzeigefenster anzeigen", [&f] { shell::AlleAnzeigefensteranzeigen1Click(f); });
  w.BindCommand("A&lle Anzeigefenster verbergen", [&f] { shell::AlleAnzeigefensterverbergen1Click(f); });
  w.BindCommand("Projekt-&Info...", [&w, &f] {
    // An edited head is part of the system: a change must not be lost without the save question.
    // An OK that changed nothing leaves the system as it was.
    std::array<std::string, TProjectInfo::kLineCount> before;
    // Project lines are numbered from 1, so line i is kept at index i - 1.
    for (int i = 1; i <= TProjectInfo::kLineCount; ++i) before[static_cast<size_t>(i - 1)] = f.ProjectInfo.Line(i);
    if (!EditProjectInfo(&w, f.ProjectInfo)) return;
    for (int i = 1; i <= TProjectInfo::kLineCount; ++i)
      if (f.ProjectInfo.Line(i) != before[static_cast<size_t>(i - 1)]) f.Modified = true;
    w.UpdateControls();
  });
  BindDialog(w, "&Kommandozeile eingeben...", &TDialogEntryPoints::CallBatchDlg);
  BindDialog(w, "Parameter-Identifier-Spezifikation laden...", &TDialogEntryPoints::ParamIdentDlg);
}

}  // namespace velix::ui
