#pragma once
// Starting another program without a shell: the arguments go to the program exactly as given,
// so blanks and characters a shell would interpret in file names do nothing. A command file
// without a "#!" line, which the system does not run itself, is handed to /bin/sh as a file (as
// program search does): the shell runs the file's commands with the arguments as given.
#include <string>
#include <vector>

namespace velix {

// Starts args[0] (a path to an executable) with args[1..] as its arguments, in `workDir` (the
// current folder when empty), detached: the program outlives the caller and is not waited
// for. False when it could not be started (no such program, not executable, no such folder,
// no process to be had). `started`, when given, gets the program's process id (0 on failure).
bool StartDetachedProgram(const std::vector<std::string>& args, const std::string& workDir, int* started = nullptr);

// Whether the program of process id `pid` (one StartDetachedProgram started) still runs.
bool ProgramAlive(int pid);

// Why a program could not be started.
enum class TStartResult { Started, NoProgram, NoFolder, NotExecutable, Failed };

// As StartDetachedProgram, but a program name without "/" is looked up in the folders of PATH,
// and the result tells why a start failed: no such program, the folder of a program path or
// the working folder missing, a file the system refuses to run (no rights, not a program),
// Failed only when the system has no process or memory to give.
TStartResult StartProgram(const std::vector<std::string>& args, const std::string& workDir);

// A command line split into its arguments by the Windows rules: blanks and tabs outside double
// quotes separate; the program name (first argument) ends at the closing quote or the first
// blank, without backslash rules; later, 2n backslashes before a quote give n and the quote
// opens or closes, 2n+1 give n and a literal quote, "" inside quotes is a literal quote, and
// other backslashes stand as they are. Nothing else (no "$", ";" or globbing) is special.
std::vector<std::string> SplitWindowsCommandLine(const std::string& line);

// A program's path as the first word of a command line, so that SplitWindowsCommandLine reads
// it back whole: in quotes when it holds a blank or a tab. A double quote cannot be part of the
// program name (its quotes only delimit it): a path holding one is given as it is.
std::string QuoteProgramName(const std::string& path);

// The path of the running program's executable; empty when it cannot be found.
std::string OwnProgramPath();

}  // namespace velix
