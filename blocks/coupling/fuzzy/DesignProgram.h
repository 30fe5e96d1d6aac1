#pragma once
// The outside fuzzy design program "TOLV": found beside this program or in its FUZZY
// subfolder, its name matched without regard to case and without the ".EXE" of other systems,
// and started detached with the rule-base file as its one argument.
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::fuzzy {

// The design program's path, or empty when neither folder holds it.
std::string FindDesignProgram(const std::string& programDir);
// Starts it on `fuzFile` in the program folder without waiting; a clear message when it is
// missing or cannot be started.
bool StartDesignProgram(TMainForm& form, const std::string& fuzFile);

}  // namespace velix::fuzzy
