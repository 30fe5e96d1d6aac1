#include "shell/DiagramHold.h"

#include <map>

namespace velix::shell {

namespace {

// The holds of each form (commands may nest: a search's dialog inside a generation's).
std::map<const TMainForm*, int>& Holds() {
  static std::map<const TMainForm*, int> holds;
  return holds;
}

}  // namespace

TDiagramHold::TDiagramHold(TMainForm& form) : form_(form) {
  ++Holds()[&form_];
  form_.UpdateControls();
}

TDiagramHold::~TDiagramHold() {
  if (--Holds()[&form_] <= 0) Holds().erase(&form_);
  try {
    form_.UpdateControls();
  } catch (...) {  // only the controls' look: the hold itself has ended
  }
}

bool DiagramHeld(const TMainForm& form) { return Holds().count(&form) != 0; }

}  // namespace velix::shell
