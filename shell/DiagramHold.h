#pragma once
// A command that prepares the diagram for its own use (superblocks expanded, the evaluation
// order computed) and keeps it so while its window serves events holds the diagram. Meanwhile
// no run starts, whoever asks (an outside program, the icon's menu, the control panel), and the
// controls that change the diagram are off as during a run: a run's end would remove the
// expanded blocks the command still walks.
#include "shell/MainForm.h"

namespace velix::shell {

class TDiagramHold {
 public:
  explicit TDiagramHold(TMainForm& form);
  ~TDiagramHold();
  TDiagramHold(const TDiagramHold&) = delete;
  TDiagramHold& operator=(const TDiagramHold&) = delete;

 private:
  TMainForm& form_;
};

// Whether a command holds `form`'s prepared diagram now.
bool DiagramHeld(const TMainForm& form);

}  // namespace velix::shell
