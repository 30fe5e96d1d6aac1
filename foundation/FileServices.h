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
// stays). Raises EInOutError when that fails. Only for a run's writer whose run claims both
// names (a table output at its run's start); every other writer keeps its backup through the
// program's writer.
void KeepBackup(const std::string& fileName, bool createBakFiles);

// A writer for name (the program's writer), which replaces the file on Commit(). When the file
// exists, backups are asked for and the name has an extension, the previous file is kept under
// the backup name at Commit(), once the new file is whole (an older backup is replaced); a failed
// write loses nothing. Raises EInOutError when the file cannot be created or another writer holds
// it or its backup name.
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
