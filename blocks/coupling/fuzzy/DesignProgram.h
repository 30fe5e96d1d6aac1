#pragma once
// The outside fuzzy design program "TOLV": found beside this program (the controller's
// "Bearbeiten..." also in its FUZZY subfolder), its name matched without regard to case and without the ".EXE" of other systems,
// and started detached with the rule-base file as its one argument.
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::fuzzy {

// The design program's path in the program folder, else (with `inSubfolder`) in its FUZZY
// subfolder; empty when none holds it.
std::string FindDesignProgram(const std::string& programDir, bool inSubfolder = true);
// Starts it on `fuzFile` in the program folder without waiting; a clear message when it is
// missing or cannot be started. `started`, when given, gets the started program's process id.
bool StartDesignProgram(TMainForm& form, const std::string& fuzFile, bool inSubfolder = true, int* started = nullptr);

}  // namespace velix::fuzzy
