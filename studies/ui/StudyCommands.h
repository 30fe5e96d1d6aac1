#pragma once
// The menu commands of the optimisation and the batch runs: inserting the goal-index block,
// the optimisation progress window and the batch-run window.
#include <functional>
#include <string>

namespace velix::ui {

class TMainWindow;

using TBindCommand = std::function<void(const std::string& caption, std::function<void()> handler)>;
void BindStudyCommands(TMainWindow& window, const TBindCommand& bind);

}  // namespace velix::ui
