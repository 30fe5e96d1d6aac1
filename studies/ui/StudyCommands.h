#pragma once
// The menu commands of the optimisation and the batch runs: inserting the goal-index block,
// the optimisation progress window and the batch-run window.
#include <functional>
#include <string>

namespace velix::ui {

class TMainWindow;

using TBindCommand = std::function<void(const std::string& caption, std::function<void()> handler)>;
void BindStudyCommands(TMainWindow& window, const TBindCommand& bind);
// "/O" posted the optimisation while its command is disabled (no or several goal-index blocks,
// a run in progress): the reason is shown, and an unattended program that would close after
// its run ends instead of waiting for ever.
void RefuseAutoOptimisation(TMainWindow& window);

}  // namespace velix::ui
