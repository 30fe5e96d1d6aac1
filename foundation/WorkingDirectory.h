#pragma once
// The two routines that set the process's current directory: one for files named relative to the
// program folder, one for temporary files. The change is process-wide; callers restore the
// previous directory themselves when they need to. Failures raise EInOutError.
#include <string>
#include <string_view>

namespace velix {

// The folder of a program file name: characters removed from the end up to the last separator
// ("/", "\" or ":"), then the separator itself unless it is the root ("C:\Prog\Sim.exe" gives
// "C:\Prog", "C:\Sim.exe" gives "C:\", "/opt/Sim" gives "/opt", "/Sim" gives "/").
std::string ProgramFolderOf(std::string_view programFile);

// Enters the program's folder, then, when "KX6INI.CFG" exists there, the folder named by its
// first line.
void EnterWorkingDirectory();
// The same for a given program file name.
void EnterWorkingDirectoryOf(std::string_view programFile);

// Enters GeneralSettings' TempPath, or the system's temporary folder when that fails.
void EnterTempDirectory();
void EnterTempDirectoryOf(const std::string& tempPath);

}  // namespace velix
