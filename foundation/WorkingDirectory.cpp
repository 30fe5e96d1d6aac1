#include "foundation/WorkingDirectory.h"

#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "platform/PathResolver.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/Cp1252.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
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

void RaiseDirectoryError(const std::string& folder) {
    throw EInOutError("E/A-Fehler: Verzeichnis \"" + folder + "\" kann nicht geöffnet werden (" + SystemErrorText(errno) + ")");
}

void ChangeDirectoryOrRaise(const std::string& folder) {
    if (!TryChangeDirectory(folder)) RaiseDirectoryError(folder);
}

// The bytes of the file's first line, up to CR or LF.
std::optional<std::string> FirstLineBytes(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    for (char c; in.get(c) && c != '\r' && c != '\n';) line += c;
    return line;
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
    const std::optional<std::string> line = FirstLineBytes("KX6INI.CFG");
    if (!line) throw EInOutError("E/A-Fehler: KX6INI.CFG kann nicht gelesen werden");
    // The file is Windows-1252 as a Windows peer writes it; one written by an editor of this
    // system is UTF-8, which names the folder where the Windows-1252 reading names none.
    const std::string folder = rtl::Cp1252ToUtf8(*line);
    if (TryChangeDirectory(folder)) return;
    const int error = errno;
    if (folder != *line && rtl::IsUtf8(*line) && TryChangeDirectory(*line)) return;
    errno = error;
    RaiseDirectoryError(folder);
}

void EnterWorkingDirectory() { EnterWorkingDirectoryOf(ProgramFolder() + "/"); }

void EnterTempDirectoryOf(const std::string& tempPath) {
    if (TryChangeDirectory(tempPath)) return;
    ChangeDirectoryOrRaise(SystemTempFolder());
}

void EnterTempDirectory() { EnterTempDirectoryOf(GeneralSettings().TempPath); }

}  // namespace velix
