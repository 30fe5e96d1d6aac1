#pragma once
// The main window's entry points to dialogs that other parts of the program build. The issue
// that builds a dialog fills its entry at start-up; a command whose entry is still empty answers
// "Noch nicht implementiert".
#include <functional>

namespace velix::model {
class TBlock;
class TFrame;
}

namespace velix::ui {

class TMainWindow;

struct TDialogEntryPoints {
  // The parameter-identifier dialog of a block (block popup "Identifier-Zuweisung").
  std::function<void(TMainWindow&, model::TBlock&)> AssignPID;
  // The block info dialog.
  std::function<void(TMainWindow&, model::TBlock&)> BlockInfo;
  // The frame dialog for a frame of the diagram; true when confirmed.
  std::function<bool(TMainWindow&, model::TFrame&)> FrameDialog;
};

TDialogEntryPoints& DialogEntryPoints();

// Shows "Noch nicht implementiert" for a command whose dialog is not there yet.
void ShowDialogMissing(TMainWindow& w);

}  // namespace velix::ui
