// The diagram canvas of the main window and the editing commands bound to its menu items.
#include "shell/ui/EditingCommands.h"

#include <QColorDialog>
#include <QCursor>
#include <QMenu>

#include <memory>

#include "foundation/MessageBoxes.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/Block.h"
#include "model/Frame.h"
#include "model/PaintWindow.h"
#include "model/ui/BlockInfoDialog.h"
#include "model/ui/FrameDialog.h"
#include "shell/EditCommands.h"
#include "shell/PopupMenu.h"
#include "shell/SuperblockGroup.h"
#include "shell/ui/CanvasCursors.h"
#include "shell/ui/DiagramView.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ToolTipWindow.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

// A function-local static, so every caller shares one record, created on the first call. Entries
// stay empty until some start-up code assigns them.
TDialogEntryPoints& DialogEntryPoints() {
  static TDialogEntryPoints entries;
  return entries;
}

void ShowDialogMissing(TMainWindow& w) { ShowNotImplemented(w.Ui()); }

namespace {

// Owns the core canvas for the lifetime of the main window.
class TDiagramEditor : public QObject {
 public:
  // Members are initialised in declaration order: the canvas is built before the scroll box that
  // takes a reference to it, and tipScreen before the tip that wraps it. As a QObject child of the
  // window, the editor, and so the canvas, is deleted together with the window.
  TDiagramEditor(TMainWindow& window)
      : QObject(&window),
        canvas(window.Form()),
        box(new TVeScrollBox(window.Form(), canvas, &window)),
        tipScreen(new TToolTipWindow(&window)),
        tip(tipScreen) {
    // Publishes the canvas through the form, so commands reach it as f.PaintWindow.
    window.Form().PaintWindow = &canvas;
    canvas.TipWindow = &tip;
    // Auto-scroll repeats run on the window's clock rather than the view's own steady clock.
    box->View()->SetClock(&window.Clock());
    window.setCentralWidget(box);
  }
  ~TDiagramEditor() override {
    // The view and the tip window go with the window; the form must not keep a pointer to
    // this canvas.
    canvas.SetHost(nullptr);
    canvas.TipWindow = nullptr;
    tip.SetScreen(nullptr);
  }
  model::TPaintWindow canvas;
  TVeScrollBox* box;
  TToolTipWindow* tipScreen;
  model::TVeToolTipWnd tip;
};

bool ChooseColour(TMainWindow& w, TColor& colour) {
  // TColor holds red in the low byte, green in the next and blue in the third. Example: 0x0080FF20
  // opens the dialog at red 0x20, green 0xFF, blue 0x80.
  const QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  const QColor c = ::velix::ui::ChooseColor(initial, &w);
  // A cancelled colour dialog yields an invalid colour; `colour` is then left unchanged and false
  // is returned.
  if (!c.isValid()) return false;
  colour = RGB(c.red(), c.green(), c.blue());
  return true;
}

model::TBlock* FirstSelected(TMainForm& form) {
  const int32_t i = form.FirstSelectedIndex();
  // A negative index means nothing is selected; both that and an index past the list's end give
  // nullptr, so the commands do nothing.
  return i >= 0 && i < form.BlockList.Count() ? form.BlockList.Get(i) : nullptr;
}

void ShowInfo(TMainWindow& w, model::TBlock& block) {
  if (DialogEntryPoints().BlockInfo) DialogEntryPoints().BlockInfo(w, block);
  else ShowDialogMissing(w);
}

void BindBlockCommands(TMainWindow& w, TMainForm& f) {
  w.BindCommand("Block &bearbeiten", [&f] {
    if (model::TBlock* b = FirstSelected(f)) b->GetParameter();
  });
  w.BindCommand("Block-&Info", [&w, &f] {
    if (model::TBlock* b = FirstSelected(f)) ShowInfo(w, *b);
  });
  w.BindCommand("Block &löschen", [&f] { shell::DeleteSelectedBlocks(f); });
  w.BindCommand("Block &drehen", [&f] { shell::RotateSelectedBlocks(f); });
  w.BindCommand("Alle Blöcke &selektieren", [&f] { shell::SelectAllBlocks(f); });
  w.BindCommand("Block a&ktiv", [&f] { shell::SetSelectedBlocksPassive(f, false); });
  w.BindCommand("Block &passiv", [&f] { shell::SetSelectedBlocksPassive(f, true); });
  w.BindCommand("Alle Blöcke aktivie&ren", [&f] { shell::ActivateAllBlocks(f); });
}

void BindConnectionCommands(TMainWindow& w, TMainForm& f) {
  w.BindCommand("&Eingangsverbindungen löschen", [&f] { shell::DeleteSelectedConnections(f, true); });
  w.BindCommand("&Ausgangsverbindungen löschen", [&f] { shell::DeleteSelectedConnections(f, false); });
  // Binds the two colour commands in one loop. Each starts the dialog from NewConnectionColour and
  // recolours the input or output side of the selection only when a colour was chosen.
  for (const bool inputs : {true, false}) {
    w.BindCommand(inputs ? "&Farbe Eingangsverbindungen..." : "Fa&rbe Ausgangsverbindungen...",
                  [&w, &f, inputs] {
                    TColor c = f.NewConnectionColour;
                    if (ChooseColour(w, c)) shell::ColourSelectedConnections(f, inputs, c);
                  });
  }
  w.BindCommand("E&ingangsverbindungen manuell", [&f] { shell::SetSelectedRoutingMode(f, true, false); });
  w.BindCommand("Au&sgangsverbindungen manuell", [&f] { shell::SetSelectedRoutingMode(f, false, false); });
  w.BindCommand("Ei&ngangsverbindungen automatisch", [&f] { shell::SetSelectedRoutingMode(f, true, true); });
  w.BindCommand("Aus&gangsverbindungen automatisch", [&f] { shell::SetSelectedRoutingMode(f, false, true); });
}

void BindFrameAndViewCommands(TMainWindow& w, TMainForm& f, TVeScrollBox* box) {
  w.BindCommand("Rahmen &einfügen", [&f] { shell::InsertFrame(f); });
  w.BindCommand("Rahmen &bearbeiten", [&w, &f] {
    model::TFrame* frame = shell::FindFrameOfSelection(f);
    if (frame == nullptr) return;
    if (!DialogEntryPoints().FrameDialog) ShowDialogMissing(w);
    else if (DialogEntryPoints().FrameDialog(w, *frame) && f.PaintWindow) f.PaintWindow->InvalidateBackground();
  });
  w.BindCommand("Rahmen &löschen", [&f] { shell::DeleteFrameOfSelection(f); });
  w.BindCommand("&Alle Rahmen löschen", [&f] { shell::DeleteAllFrames(f); });
  w.BindCommand("A&utorouter", [&f] {
    f.AutoRouter = !f.AutoRouter;
    // The toggles change only the form flag; UpdateControls then brings the menu check marks in
    // line with it.
    f.UpdateControls();
  });
  w.BindCommand("&An Raster ausrichten", [&f] {
    f.SnapToGrid = !f.SnapToGrid;
    f.UpdateControls();
  });
  w.BindCommand("&Raster anzeigen", [&f] {
    f.ShowGrid = !f.ShowGrid;
    // The grid is part of the background layer, so toggling it must invalidate that layer, not
    // just the view.
    if (f.PaintWindow) f.PaintWindow->InvalidateBackground();
    f.UpdateControls();
  });
  w.BindCommand("&Bildausschnitt in Ursprung", [&f, box] {
    // Resets the canvas's own scroll position first; ScrollToCanvas then moves the scroll bars to
    // follow it.
    f.PaintWindow->ScrollX = f.PaintWindow->ScrollY = 0;
    box->ScrollToCanvas();
  });
  w.BindCommand("&System nach rechts verschieben", [&f] { shell::ShiftSystem(f, 1, 0); });
  w.BindCommand("S&ystem nach links verschieben", [&f] { shell::ShiftSystem(f, -1, 0); });
  w.BindCommand("Sys&tem nach unten verschieben", [&f] { shell::ShiftSystem(f, 0, 1); });
  w.BindCommand("Syst&em nach oben verschieben", [&f] { shell::ShiftSystem(f, 0, -1); });
}

// Grouping asks for the new superblock file in the program's save dialog; dissolving needs
// no dialog. Without anybody to answer (an unattended run) grouping chooses no file.
void BindSuperblockCommands(TMainWindow& w, TMainForm& f) {
  constexpr int kTextSuperblockFiles = 1491, kTextSaveSuperblock = 1428;
  w.BindCommand("Gruppieren &zu Superblock...", [&w, &f] {
    // The callback receives the proposed file name and overwrites it only when the save dialog is
    // confirmed. Returning false (unattended or cancelled) tells GruppierenzuSuperblock1Click that
    // no file was chosen.
    shell::GruppierenzuSuperblock1Click(f, [&w, &f](std::string& name) {
      if (w.Unattended()) return false;
      TKXSaveDialog dlg(&w);
      dlg.setWindowTitle(QString::fromStdString(f.MessageText(kTextSaveSuperblock)));
      dlg.FileName = QString::fromStdString(name);
      dlg.Filter = QString::fromStdString(f.MessageText(kTextSuperblockFiles) + " (*.sbl)|*.sbl|");
      if (!dlg.Execute()) return false;
      name = dlg.FileName.toStdString();
      return true;
    });
  });
  w.BindCommand("Superblock au&flösen", [&f] { shell::Superblockauflsen1Click(f); });
}

void AddItems(QMenu& menu, const std::vector<shell::TPopupItem>& items, std::vector<std::pair<QAction*, int>>& tags) {
  for (const shell::TPopupItem& item : items) {
    // A caption of "-" becomes a separator and gets no tag.
    if (item.Caption == "-") {
      menu.addSeparator();
      continue;
    }
    // Submenus recurse into the same `tags` vector, so a chosen action at any depth is found by
    // one flat search.
    if (!item.Submenu.empty()) {
      QMenu* sub = menu.addMenu(QString::fromStdString(item.Caption));
      sub->setEnabled(item.Enabled);
      AddItems(*sub, item.Submenu, tags);
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(item.Caption));
    a->setEnabled(item.Enabled);
    tags.push_back({a, item.Tag});
  }
}

// Opens the popup menu of the canvas (block == nullptr) or of a block and carries out the
// chosen item.
void OpenPopup(TMainWindow& w, model::TBlock* block) {
  TMainForm& f = w.Form();
  // Refreshes the command states first, so the enabled flags the builder asks for match the
  // current selection.
  w.UpdateControls();
  const auto items = shell::BuildPopupMenu(
      f, block ? shell::TPopupTarget::Block : shell::TPopupTarget::Canvas, block,
      [&w](const std::string& caption) { return w.States().Enabled(caption); });
  if (items.empty()) return;
  QMenu menu(&w);
  std::vector<std::pair<QAction*, int>> tags;
  AddItems(menu, items, tags);
  QAction* chosen = menu.exec(QCursor::pos());
  // menu.exec returns nullptr when the menu is dismissed; no tag matches then, `tag` stays -1 and
  // nothing runs.
  int tag = -1;
  for (const auto& [a, t] : tags)
    if (a == chosen) tag = t;
  if (tag < 0) return;
  if (block != nullptr) {
    block->PopupCommand(tag);
    w.UpdateControls();
  } else if (tag == 14 || tag == 15) {
    shell::SetSelectedGenerateCode(f, tag == 14 ? 1 : 0);
  } else if (const char* caption = shell::CanvasPopupCommand(tag)) {
    // A caption with no bound handler answers with the "not implemented" message instead of
    // running nothing silently.
    if (!w.HasHandler(caption)) ShowDialogMissing(w);
    else w.RunCommand(caption);
  }
}

// The editor's own dialogs in the record of dialog entry points.
void RegisterEditorDialogs() {
  TDialogEntryPoints& e = DialogEntryPoints();
  e.BlockInfo = [](TMainWindow& w, model::TBlock& block) {
    TBlockInfoDialog dialog(&w, block);
    ::velix::ui::ExecModal(dialog);
  };
  e.FrameDialog = [](TMainWindow& w, model::TFrame& frame) {
    TFrameDlg dialog(&w, frame);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  };
}

}  // namespace

void InstallDiagramEditor(TMainWindow& w) {
  // Registers the editor's own dialogs and the canvas cursors before any canvas event can need
  // them.
  RegisterEditorDialogs();
  RegisterCanvasCursors();
  // Owned by the window through its QObject parent. The references captured by the lambdas below
  // therefore stay valid for as long as the canvas can call them.
  auto* editor = new TDiagramEditor(w);
  TMainForm& f = w.Form();
  model::TPaintWindow& canvas = editor->canvas;
  canvas.OnPaste = [&f](TPoint p) { shell::PasteBlocksAt(f, shell::CopyFilePath(f), p.X, p.Y); };
  canvas.OnInsertText = [&f](TPoint p) { shell::InsertTextBlockAt(f, p.X, p.Y); };
  canvas.ChooseColour = [&w](TColor& c) { return ChooseColour(w, c); };
  canvas.OnShowInfo = [&w](model::TBlock& b) { ShowInfo(w, b); };
  canvas.OnAssignPID = [&w](model::TBlock& b) {
    if (DialogEntryPoints().AssignPID) DialogEntryPoints().AssignPID(w, b);
    else ShowDialogMissing(w);
  };
  canvas.OnPopup = [&w](model::TBlock* b, TPoint) { OpenPopup(w, b); };
  canvas.OnMiddleButton = [&w, &f] {
    // Only values 2 to 5 are bound here; any other MiddleButtonFunction does nothing. Value 2
    // starts or stops the simulation depending on f.Running.
    switch (f.MiddleButtonFunction) {
      case 2: w.RunCommand(f.Running ? shell::kCmdStop : shell::kCmdStart); break;
      case 3: w.RunCommand("A&utorouter"); break;
      case 4: w.RunCommand("&An Raster ausrichten"); break;
      case 5: w.RunCommand("A&nzeigemodus wechseln"); break;
      default: break;
    }
  };
  // Copying and pasting both go through the file named by CopyFilePath(f), so a copy can be pasted
  // through that file by any later paste that uses the same path.
  w.BindCommand("K&opieren", [&f] { shell::CopySelection(f, shell::CopyFilePath(f)); });
  w.BindCommand("Einfü&gen", [&f] { shell::StartPaste(f); });
  w.BindCommand("&Text einfügen", [&f] { shell::StartTextInsert(f); });
  BindBlockCommands(w, f);
  BindConnectionCommands(w, f);
  BindFrameAndViewCommands(w, f, editor->box);
  BindSuperblockCommands(w, f);
}

}  // namespace velix::ui
