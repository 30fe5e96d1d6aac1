#pragma once
// The main window's code-generation commands: generate (with its window), the settings dialog,
// and loading and saving a generator configuration.
#include <functional>
#include <string>

class QWidget;

namespace velix {
class TMainForm;
class TUiServices;
}  // namespace velix
namespace velix::shell {
class TRunEnvironment;
}

namespace velix::codegen::ui {

using TBindCommand = std::function<void(const std::string& caption, std::function<void()> handler)>;

void BindCodeGenerationCommands(QWidget* owner, TMainForm& form, TUiServices& ui,
                                std::function<shell::TRunEnvironment&()> env, const TBindCommand& bind);

}  // namespace velix::codegen::ui
