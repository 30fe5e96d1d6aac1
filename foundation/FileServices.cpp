#include "foundation/FileServices.h"

#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/WriterDoorMark.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velix {

std::string BackupFileName(const std::string& fileName) {
    const fs::path path(fileName);
    const std::string ext = path.extension().string();
    if (ext.empty() || ext == ".") return {};
    fs::path backup = path;
    backup.replace_extension(".~" + ext);
    return backup.string();
}

void KeepBackup(const std::string& fileName, bool createBakFiles) {
    std::error_code error;
    if (!createBakFiles || !fs::is_regular_file(fileName, error)) return;
    const rtl::TWriterDoorMark door;  // a table output's backup, on names its run's claim holds
    const std::string backup = BackupFileName(fileName);
    if (backup.empty()) return;
    fs::remove(backup, error);
    error.clear();
    // The previous file itself goes aside and the name is written as a new file: the old file's
    // write protection and its other names stay with the backup. A symbolic link stays a link (the
    // writers replace the file it points to), so that file is copied instead.
    if (fs::is_symlink(fileName, error))
        fs::copy_file(fileName, backup, fs::copy_options::overwrite_existing, error);
    else if (!error)
        fs::rename(fileName, backup, error);
    if (error) throw EInOutError("E/A-Fehler: Sicherungskopie \"" + backup + "\" kann nicht angelegt werden");
}

std::unique_ptr<rtl::TTextWriter> RewriteWithBackup(const std::string& fileName, bool createBakFiles) {
    // The backup is made by the writer when the new file is whole: a failed write leaves the old
    // file under its name.
    rtl::TWriteOptions options;
    if (createBakFiles) options.BackupName = BackupFileName(fileName);
    auto writer = std::make_unique<rtl::TTextWriter>(fs::path(fileName), options);
    if (!writer->IsOpen() || writer->HeldElsewhere())
        throw EInOutError("E/A-Fehler: Datei \"" + fileName + "\" kann nicht angelegt werden (" + writer->FailureReason() + ")");
    return writer;
}

std::unique_ptr<rtl::TTextWriter> RewriteWithBackup(const std::string& fileName) {
    return RewriteWithBackup(fileName, GeneralSettings().CreateBakFiles);
}

void CommitOrRaise(rtl::TTextWriter& writer, const std::string& fileName) {
    if (!writer.Commit())
        throw EInOutError("E/A-Fehler beim Schreiben der Datei \"" + fileName + "\" (" + writer.FailureReason() + ")");
}

bool CanWriteFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    const rtl::TWriterDoorMark door;  // a run's check of a name its claim holds; writes nothing
    std::error_code error;
    if (fs::exists(fileName, error)) {
        if (!fs::is_regular_file(fileName, error)) return false;
        const int fd = open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return false;
        close(fd);
        return true;
    }
    const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    close(fd);
    unlink(fileName.c_str());
    return true;
}

std::string PadRight(std::string_view text, int length, char ch) {
    std::string result(text);
    int characters = 0;
    for (const char c : result)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    for (; characters < length; ++characters) result += ch;
    return result;
}

}  // namespace velix
