#pragma once
// The program's arguments: a system file to open and the switches /S (start), /E (endless
// start), /O (optimise, then run) and /C (end after the run). A switch is a whole argument of
// "/" and one letter, in either case, so a path such as /home/u/Sim/x.bsy is never one.
#include <string>
#include <vector>

namespace velix::shell {

struct TCommandLine {
  std::string FileName;  // empty: nothing to open
  // Switches in the order given: 'S', 'E', 'O' or 'C'.
  std::vector<char> Switches;
};

// Switches count only when there is more than one argument; the file is the last argument
// that is not "/" and one character, with ".BSY" appended when its file part has no
// extension. "/" with another character is neither a switch nor a file.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// What the command line's file came to.
struct TCommandLineResult {
  std::string FileName;  // the file named, as looked for; empty when none was named
  bool FileMissing = false;
  bool FileRefused = false;  // it exists but was not taken (the program is asked to end)
};

}  // namespace velix::shell
