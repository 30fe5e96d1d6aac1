#pragma once
// The main window's entry points to dialogs that other parts of the program build. The issue
// that builds a dialog fills its entry at start-up; a command whose entry is still empty answers
// "Noch nicht implementiert".
#include <functional>
#include <string>
#include <vector>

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
  // The simulation-parameter dialog; true when confirmed.
  std::function<bool(TMainWindow&)> SimParaDialog;
  // The duplicate-name check of the export blocks; silent: a dialog only when names repeat.
  std::function<void(TMainWindow&, bool silent)> CheckDuplicateBlockNames;
  // Code generation: choosing the I/O description file, re-binding a C-code I/O block to it
  // (ports rebuilt), the command-line dialog, loading the parameter-identifier specification,
  // and the report of the parameter-identifier check.
  std::function<void(TMainWindow&)> SelectIODescribeFileDlg;
  std::function<void(TMainWindow&, model::TBlock&)> BindIOFunction;
  std::function<void(TMainWindow&)> CallBatchDlg;
  std::function<void(TMainWindow&)> ParamIdentDlg;
  std::function<void(TMainWindow&, const std::vector<std::string>&)> ParamIdentAssignReportDlg;
};

TDialogEntryPoints& DialogEntryPoints();

// Shows "Noch nicht implementiert" for a command whose dialog is not there yet.
void ShowDialogMissing(TMainWindow& w);

}  // namespace velix::ui
