/*
 * Tests the file helpers against a fresh temporary directory per test. RewriteWithBackup returns a
 * writer whose text replaces the file only when committed. When asked, it first moves the previous
 * file aside to the name BackupFileName derives. CanWriteFile checks whether a path could be
 * written without creating or changing anything there. PadRight widens text to a given width.
 */
#include "foundation/FileServices.h"
#include "foundation/RunTimeErrors.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velix {
namespace {

namespace fs = std::filesystem;

// The new text lands only through CommitOrRaise; a writer dropped without it leaves the old file,
// as AnAbandonedRewriteLeavesTheOldFile checks.
void Rewrite(const std::string& name, bool backups, const std::string& text) {
    auto writer = RewriteWithBackup(name, backups);
    writer->Write(text);
    CommitOrRaise(*writer, name);
}

TEST(FileServices, RewriteWithBackupKeepsThePreviousFileWhenAsked) {
    test::TempDir dir;
    const std::string name = dir.Write("x.sim", "one");
    dir.Write("x.~.sim", "older");
    // Without backups the existing backup keeps "older" untouched.
    Rewrite(name, false, "two");
    EXPECT_EQ(test::TempDir::Read(name), "two");
    EXPECT_EQ(test::TempDir::Read(dir / "x.~.sim"), "older");
    // With backups the previous text "two" becomes the backup, replacing "older".
    Rewrite(name, true, "three");
    EXPECT_EQ(test::TempDir::Read(name), "three");
    EXPECT_EQ(test::TempDir::Read(dir / "x.~.sim"), "two");
    const std::string plain = dir.Write("noext", "a");
    Rewrite(plain, true, "b");
    EXPECT_EQ(test::TempDir::Read(plain), "b");
    EXPECT_EQ(fs::directory_iterator(dir.Path()) == fs::directory_iterator(), false);
    // Exactly three entries: x.sim, x.~.sim and noext. A name without extension gets no backup,
    // since BackupFileName yields "" for it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
    EXPECT_EQ(BackupFileName("a/curve.sim"), "a/curve.~.sim");
    EXPECT_EQ(BackupFileName("a/curve"), "");
}

// The previous file itself becomes the backup (moved, not copied): other names of it keep the old
// text, and an old file the user may not write is still replaced, since only the folder is changed.
TEST(FileServices, TheBackupIsThePreviousFileMovedAside) {
    test::TempDir dir;
    const std::string name = dir.Write("x.sim", "old");
    const fs::path link = dir / "x.link";
    fs::create_hard_link(name, link);
    Rewrite(name, true, "new");
    EXPECT_EQ(test::TempDir::Read(name), "new");
    EXPECT_EQ(test::TempDir::Read(dir / "x.~.sim"), "old");
    EXPECT_TRUE(fs::equivalent(dir / "x.~.sim", link));
    EXPECT_EQ(test::TempDir::Read(link), "old");

    const std::string locked = dir.Write("y.sim", "old");
    chmod(locked.c_str(), 0444);
    if (geteuid() != 0) {  // root writes any file: the protection only shows for other users
        Rewrite(locked, true, "new");
        EXPECT_EQ(test::TempDir::Read(locked), "new");
        EXPECT_EQ(test::TempDir::Read(dir / "y.~.sim"), "old");
    }
}

TEST(FileServices, AnAbandonedRewriteLeavesTheOldFile) {
    test::TempDir dir;
    const std::string name = dir.Write("x.bsy", "old");
    {
        auto writer = RewriteWithBackup(name, false);
        writer->Write("half");
    }
    // The writer left its scope uncommitted, so "half" never reached the file.
    EXPECT_EQ(test::TempDir::Read(name), "old");
    // A missing folder fails when the writer is created, before any text is written.
    EXPECT_THROW(RewriteWithBackup(dir / "missing/x.bsy", false), EInOutError);
}

TEST(FileServices, CanWriteFileNeverTouchesTheFileOrItsNeighbours) {
    test::TempDir dir;
    const std::string name = dir.Write("out.dat", "precious");
    const std::string neighbour = dir.Write("out.da~", "also precious");
    EXPECT_TRUE(CanWriteFile(name));
    EXPECT_EQ(test::TempDir::Read(name), "precious");
    EXPECT_EQ(test::TempDir::Read(neighbour), "also precious");
    EXPECT_TRUE(CanWriteFile(dir / "new.dat"));
    EXPECT_FALSE(fs::exists(dir / "new.dat"));
    EXPECT_FALSE(CanWriteFile(dir / "missing/new.dat"));
    // A directory path counts as not writable.
    EXPECT_FALSE(CanWriteFile(dir.Path()));
    if (geteuid() != 0) {
        chmod(name.c_str(), 0444);
        EXPECT_FALSE(CanWriteFile(name));
        EXPECT_EQ(test::TempDir::Read(name), "precious");
    }
}

TEST(FileServices, PadRight) {
    EXPECT_EQ(PadRight("ab", 5, '*'), "ab***");
    EXPECT_EQ(PadRight("abcdef", 5, '*'), "abcdef");
    EXPECT_EQ(PadRight("Zeit", 6, ' '), "Zeit  ");
    // "Größe" is five characters but seven UTF-8 bytes, so one dot is added and the width counts
    // characters.
    EXPECT_EQ(PadRight("Größe", 6, '.'), "Größe.");
}

}  // namespace
}  // namespace velix
