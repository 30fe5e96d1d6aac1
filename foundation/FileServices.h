#pragma once
// Small file services: rewriting a file with an optional backup of the previous one, probing
// whether a file can be written, and padding a text.
#include "platform/rtl/TextFile.h"

#include <memory>
#include <string>
#include <string_view>

namespace velix {

// "curve.sim" gives "curve.~.sim"; a name without extension gives "".
std::string BackupFileName(const std::string& fileName);

// When the file exists, backups are asked for and the name has an extension, moves it to the
// backup name (an older backup is replaced; the file a symbolic link names is copied, the link
// stays). Raises EInOutError when that fails.
void KeepBackup(const std::string& fileName, bool createBakFiles);

// A writer for name, which replaces the file on Commit(). When the file exists, backups are
// asked for and the name has an extension, the previous file is first moved to the backup name
// (an older backup is replaced). Otherwise the previous file stays in place until Commit(); either
// way a failed write loses nothing. Raises EInOutError when the file cannot be created.
std::unique_ptr<rtl::TTextWriter> RewriteWithBackup(const std::string& fileName, bool createBakFiles);
std::unique_ptr<rtl::TTextWriter> RewriteWithBackup(const std::string& fileName);

// Commits the writer, raising EInOutError when anything failed.
void CommitOrRaise(rtl::TTextWriter& writer, const std::string& fileName);

// Whether the file can be written: an existing file is opened for appending without changing it,
// a missing one is created and removed again. The file itself is never moved, emptied or
// deleted.
bool CanWriteFile(const std::string& fileName);

// The text with ch appended until it is at least length characters long.
std::string PadRight(std::string_view text, int length, char ch);

}  // namespace velix
