#pragma once
// "B&lock-Reihenfolge...": the evaluation order of the whole diagram, superblock contents
// included, as a run would compute it. A command of the main form, kept beside it.
#include <functional>

namespace velix {
class TMainForm;
class TUiServices;
}  // namespace velix

namespace velix::shell {

class TRunEnvironment;

// Prepares the diagram as a run does (superblock checks, expansion, evaluation order) under the
// busy cursor and calls `showOrder` when all three succeeded; the dialog waits for the user and
// so is shown with the ordinary cursor. The expanded blocks are removed again on every path,
// exceptions included. True when the order was shown; refused (message 1125) while running.
bool BlockReihenfolge1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env,
                            const std::function<void()>& showOrder);

}  // namespace velix::shell
