#pragma once
// The steps the two fuzzy blocks' parameter dialogs share.
#include <functional>
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyFile.h"

namespace velix::model {
class TBlock;
}
namespace velix::rtl {
class TTextReader;
}

namespace velix::fuzzy {

// The edited name with ".FUZ" added when it has no ".".
std::string WithFuzzyExtension(const std::string& text);

// Takes the edited name into `fileName` (".FUZ" appended to a name without a dot, unless it is
// the name `fileName` holds already) and reads the file by `read`, which tells the file's
// numbers of inputs and outputs. Refused (message 1105 or 1420, caption 1100) when inputs or
// outputs that would go away are connected. On any failure the previous name goes back into
// `fileName` and the edit, except after a read that `read` reports as abandoned on a number it
// could not read: that ends the operation where it stands.
bool ApplyFuzzyFile(model::TBlock& block, std::string& fileName, std::string& editText,
                    const std::function<bool(int& inputs, int& outputs, bool& abandoned)>& read);

// Resolves the file name in place through the search folders (a name that stands for a file keeps
// the letters it was given) and opens the file found; message 1224 with the block's name when it
// cannot be read.
bool OpenFuzzyFile(model::TBlock& block, std::string& fileName, rtl::TTextReader& file);
// Notes the file a run's check reads with the run's readers, the name resolved in place as
// OpenFuzzyFile resolves it: refused, with the message naming the block and the file, when a
// writer of the run has it or another program writes it now. A file that is not there is left to
// OpenFuzzyFile's message.
bool NoteRunFuzzyFile(model::TBlock& block, std::string& fileName);
// Shows why a file was refused: message 1113 or 1225 with the block's name, the input/output
// error of a number that cannot be read, or the fault with file and line.
void ShowFuzzyReadError(model::TBlock& block, const std::string& fileName, const TFuzzyReadError& error);

// "%2d: name" lines.
std::vector<std::string> NumberedLines(const std::vector<std::string>& names);

}  // namespace velix::fuzzy
