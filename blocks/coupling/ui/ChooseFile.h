#pragma once
// The program's own open dialog for the coupling blocks' "Suchen..." buttons.
#include <string>

class QWidget;

namespace velix::coupling::ui {

// Runs the open dialog with the preset `name` (a pattern such as "*.MDL") and `filter`
// ("text|pattern|text|pattern"); true with the chosen file in `name`.
bool ChooseFile(QWidget* owner, std::string& name, const std::string& filter);

}  // namespace velix::coupling::ui
