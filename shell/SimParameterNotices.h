#pragma once
// "&Parameter..." of the simulation menu: what the blocks are told after the simulation
// parameters were edited.
#include <functional>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Shows the parameter dialog (true on OK). After OK, a changed step size or end time is
// announced to every block (SimParametersChanged), a changed choice of the value display in the
// block header repaints every header value; the controls are updated in every case.
void Parameter1Click(TMainForm& form, const std::function<bool()>& showDialog);

}  // namespace velix::shell
