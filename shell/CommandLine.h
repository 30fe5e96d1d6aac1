#pragma once
// The program's arguments: a system file to open and the switches /S (start), /E (endless
// start), /O (optimise, then run) and /C (end after the run). A switch is a whole argument of
// "/" and one letter, in either case, so a path such as /home/u/Sim/x.bsy is never one; an
// argument with "-" is a name like any other.
#include <string>
#include <vector>

namespace velix::shell {

struct TCommandLine {
  std::string FileName;  // empty: nothing to open
  // Switches in the order given: 'S', 'E', 'O' or 'C'.
  std::vector<char> Switches;
  // Arguments of "/" and one character that name no switch; they are passed over without a
  // word, never taken as the file's name.
  std::vector<std::string> UnknownSwitches;
};

// A switch's form: a whole argument of "/" and one character (whether or not it names a switch).
// Nothing else is one, so "-S" or "/home/u/Sim" is a name.
bool IsSwitchArgument(const std::string& arg);

// Switches count only when there is more than one argument; the file is the last argument
// that is not "/" and one character, with ".BSY" appended when its file part has no extension.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// What the command line's file came to.
struct TCommandLineResult {
  std::string FileName;  // the file named, as looked for; empty when none was named
  bool FileMissing = false;
  bool FileRefused = false;  // its header check refused it (the program is asked to end)
  bool FileBroken = false;   // it could not be read (its box was shown; the program stays)
  std::vector<std::string> UnknownSwitches;
};

}  // namespace velix::shell
