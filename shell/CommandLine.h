#pragma once
// The program's arguments: a system file to open and the switches /S (start), /E (endless
// start), /O (optimise, then run) and /C (end after the run). A switch is a whole argument,
// with "/" or "-" and in either case, so a path such as /home/u/Sim/x.bsy is never one.
#include <string>
#include <vector>

namespace velix::shell {

struct TCommandLine {
  std::string FileName;  // empty: nothing to open
  // Switches in the order given: 'S', 'E', 'O' or 'C'.
  std::vector<char> Switches;
  // Arguments that look like a switch ("/" or "-" and one character) but are none; they are
  // reported and otherwise ignored, never taken as the file's name.
  std::vector<std::string> UnknownSwitches;
};

// Switches count only when there is more than one argument; the file is the last argument
// that is not a switch, with ".BSY" appended when its file part has no extension.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// What the command line's file came to.
struct TCommandLineResult {
  std::string FileName;  // the file named, as looked for; empty when none was named
  bool FileMissing = false;
  bool FileRefused = false;  // it exists but was not taken (the program is asked to end)
  std::vector<std::string> UnknownSwitches;
};

}  // namespace velix::shell
