#pragma once
// The steps the two fuzzy blocks' parameter dialogs share.
#include <functional>
#include <string>
#include <vector>

namespace velix::model {
class TBlock;
}

namespace velix::fuzzy {

// The edited name with ".FUZ" added when it has no ".".
std::string WithFuzzyExtension(const std::string& text);

// Takes the edited name into `fileName` and reads the file by `read`, which tells the file's
// numbers of inputs and outputs. Refused (message 1105 or 1420, caption 1100) when inputs or
// outputs that would go away are connected. On any failure the previous name goes back into
// `fileName` and the edit.
bool ApplyFuzzyFile(model::TBlock& block, std::string& fileName, std::string& editText,
                    const std::function<bool(int& inputs, int& outputs)>& read);

// "%2d: name" lines.
std::vector<std::string> NumberedLines(const std::vector<std::string>& names);

}  // namespace velix::fuzzy
