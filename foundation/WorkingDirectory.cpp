#include "foundation/WorkingDirectory.h"

#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "platform/PathResolver.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/TextFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velix {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

// Enters a folder as stored (Windows separators and case differences allowed).
bool TryChangeDirectory(const std::string& folder) {
    if (folder.empty()) return false;
    if (chdir(folder.c_str()) == 0) return true;
    const std::optional<std::string> resolved = TPathResolver(".").Resolve(folder);
    return resolved && chdir(resolved->c_str()) == 0;
}

void ChangeDirectoryOrRaise(const std::string& folder) {
    if (!TryChangeDirectory(folder))
        throw EInOutError("E/A-Fehler: Verzeichnis \"" + folder + "\" kann nicht geöffnet werden (" + SystemErrorText(errno) + ")");
}

}  // namespace

std::string ProgramFolderOf(std::string_view programFile) {
    std::string folder(programFile);
    while (!folder.empty() && !IsSeparator(folder.back())) folder.pop_back();
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

void EnterWorkingDirectoryOf(std::string_view programFile) {
    ChangeDirectoryOrRaise(ProgramFolderOf(programFile));
    struct stat info {};
    // Only a file configures the folder (a folder of that name is none).
    if (stat("KX6INI.CFG", &info) != 0 || !S_ISREG(info.st_mode)) return;
    rtl::TTextReader cfg;
    if (!cfg.Open("KX6INI.CFG")) throw EInOutError("E/A-Fehler: KX6INI.CFG kann nicht gelesen werden");
    ChangeDirectoryOrRaise(cfg.ReadLn());
}

void EnterWorkingDirectory() { EnterWorkingDirectoryOf(ProgramFolder() + "/"); }

void EnterTempDirectoryOf(const std::string& tempPath) {
    if (TryChangeDirectory(tempPath)) return;
    ChangeDirectoryOrRaise(SystemTempFolder());
}

void EnterTempDirectory() { EnterTempDirectoryOf(GeneralSettings().TempPath); }

}  // namespace velix
