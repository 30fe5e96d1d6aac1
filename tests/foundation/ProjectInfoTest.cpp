#include "foundation/ProjectInfo.h"
#include "platform/rtl/TextFile.h"
#include "tests/platform/PlatformTempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace velix {
namespace {

class ProjectInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        TKXOptions options = DefaultKXOptions("/tmp");
        options.DefaultUser = "Ute";
        options.DefaultDepartment = "Labor";
        SetGeneralSettings(options);
    }
    void TearDown() override { SetGeneralSettings(DefaultKXOptions("/tmp")); }

    // Reads the head of text; returns the line the reader stands on afterwards.
    static std::string ReadHead(const std::string& text, TProjectInfo& info) {
        rtl::TTextReader reader;
        reader.SetText(text);
        ReadProjectInfo(reader, &info, true);
        // "<eof>" keeps an exhausted reader apart from a reader standing on an empty line.
        return reader.Eof() ? "<eof>" : reader.ReadLn();
    }
};

TEST_F(ProjectInfoTest, FileWithoutHeadKeepsTheDefaults) {
    TProjectInfo info;
    info.SetLine(2, "old");
    EXPECT_EQ(ReadHead("1\r\n2\r\n", info), "1");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(info.Line(i), "") << i;
    EXPECT_EQ(info.Line(7), "Ute");
    EXPECT_EQ(info.Line(8), "Labor");
    // The version value and the two lines after [File Access] are consumed as part of the head.
    EXPECT_EQ(ReadHead("[Version]\r\n6.0\r\n[File Access]\r\n0\r\npw\r\nbody\r\n", info), "body");
    EXPECT_EQ(ReadHead("[Version]\r\n6.0\r\nbody\r\n", info), "body");
    EXPECT_EQ(ReadHead("", info), "<eof>");
}

TEST_F(ProjectInfoTest, TenInfoLinesFillEightAndAllArePassed) {
    std::string text;
    // All ten lines are consumed, since the reader stops on "data", but only the first eight are
    // kept.
    for (int i = 1; i <= 10; ++i) text += "! line " + std::to_string(i) + "\r\n";
    TProjectInfo info;
    EXPECT_EQ(ReadHead(text + "data\r\n", info), "data");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(info.Line(i), "line " + std::to_string(i));
}

TEST_F(ProjectInfoTest, OneBlankAfterTheMarkIsDropped) {
    TProjectInfo info;
    // "!x" and "! x" both give "x", "!  x" keeps one of its blanks, and a bare "!" gives an empty
    // line. LF-only line ends are accepted here as well.
    EXPECT_EQ(ReadHead("!x\n! x\n!  x\n!\n[Version]\n", info), "[Version]");
    EXPECT_EQ(info.Line(1), "x");
    EXPECT_EQ(info.Line(2), "x");
    EXPECT_EQ(info.Line(3), " x");
    EXPECT_EQ(info.Line(4), "");
    EXPECT_EQ(info.Line(7), "Ute");  // not given in the file: the cleared default stays
}

// Whatever a user types into the information, the head written with it reads back the same:
// a line of information that holds a head mark is still information.
TEST_F(ProjectInfoTest, InformationHoldingTheHeadMarksReadsBackAsWritten) {
    const struct {
        const char *First, *Third;
    } cases[] = {{"[Version]", ""}, {"Stand [Version] 3", "[File Access]"}, {"a", "[File Access]"}};
    for (const auto& c : cases) {
        TProjectInfo written;
        written.SetLine(1, c.First);
        written.SetLine(2, "zwei");
        written.SetLine(3, c.Third);
        rtl::TTextWriter writer;
        WriteProjectInfoHead(writer, written);
        TProjectInfo back;
        // The appended body line shows the reader stops right after the eight written lines.
        EXPECT_EQ(ReadHead(writer.Bytes() + "0 1\r\n", back), "0 1") << c.First;
        for (int i = 1; i <= TProjectInfo::kLineCount; ++i) EXPECT_EQ(back.Line(i), written.Line(i)) << c.First << " " << i;
    }
}

// A settings value may hold a CR (the settings file ends its lines at LF only), and a text set
// may hold any line end: each information line stays one line, so the head is eight lines and
// reads back to the lines as they are held, whatever the defaults or the dialog gave.
TEST_F(ProjectInfoTest, LineEndsInDefaultsAndTextsStayInTheirLine) {
    TKXOptions options = DefaultKXOptions("/tmp");
    options.DefaultUser = "\" E$i\u00FF\u00FF~\u00FC\u00F6\rc\u00F1fau";
    // Each of CR, LF and the trailing LF becomes one space, which gives "Labor  Nord ".
    options.DefaultDepartment = "Labor\r\nNord\n";
    TProjectInfo written;
    written.Clear(options);
    // SetLine replaces line ends the same way.
    written.SetLine(1, "eins\rzwei");
    EXPECT_EQ(written.Line(1), "eins zwei");
    EXPECT_EQ(written.Line(7), "\" E$i\u00FF\u00FF~\u00FC\u00F6 c\u00F1fau");
    EXPECT_EQ(written.Line(8), "Labor  Nord ");
    rtl::TTextWriter writer;
    WriteProjectInfoHead(writer, written);
    rtl::TTextReader reader;
    reader.SetBytes(writer.Bytes() + "0 1\r\n");
    TProjectInfo back;
    ReadProjectInfo(reader, &back, true);
    EXPECT_EQ(reader.ReadLn(), "0 1");
    for (int i = 1; i <= TProjectInfo::kLineCount; ++i) EXPECT_EQ(back.Line(i), written.Line(i)) << i;
}

TEST_F(ProjectInfoTest, SystemFileHeadReadsFromLineSix) {
    TProjectInfo info;
    // After the version, the access flag and its following line, the eight information lines begin
    // on the sixth line of the text; the reader stops at [System].
    const std::string text = "[Version]\r\n6.0.3.268\r\n[File Access]\r\n1\r\nsecret\r\n! Kommentar\r\n! \r\n! \r\n! \r\n"
                             "! \r\n! Anlage\r\n! Eva\r\n! Technik\r\n[System]\r\n";
    EXPECT_EQ(ReadHead(text, info), "[System]");
    EXPECT_EQ(info.Line(1), "Kommentar");
    EXPECT_EQ(info.Line(6), "Anlage");
    EXPECT_EQ(info.Line(8), "Technik");
}

TEST_F(ProjectInfoTest, EditorRunsOnlyWhenAskedAndNotSuppressed) {
    int shown = 0;
    const TProjectInfoEditor editor = [&](TProjectInfo&) { return ++shown > 0; };
    rtl::TTextReader reader;
    reader.SetText("! a\r\n");
    // Under the fixture's settings the editor does not run.
    ReadProjectInfo(reader, nullptr, false, editor);
    EXPECT_EQ(shown, 0);
    TKXOptions options = GeneralSettings();
    options.AutoInfoOpen = true;
    SetGeneralSettings(options);
    reader.SetText("! a\r\n");
    // With AutoInfoOpen set, a true third argument still keeps the editor from running; only the
    // false call that follows shows it.
    ReadProjectInfo(reader, nullptr, true, editor);
    EXPECT_EQ(shown, 0);
    reader.SetText("! a\r\n");
    ReadProjectInfo(reader, nullptr, false, editor);
    EXPECT_EQ(shown, 1);
}

TEST_F(ProjectInfoTest, PreviewOfRegularFilesOnly) {
    test::TempDir dir;
    const std::string file = dir.Write("a.sim", "! Kommentar\r\n! \r\n! \r\n! \r\n! \r\n! Titel\r\n! Eva\r\n! Technik\r\n1 2\r\n");
    const auto preview = ReadProjectInfoPreview(file);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Info.Line(6), "Titel");
    EXPECT_EQ(preview->Info.Line(7), "Eva");
    // The date is eight characters, with dots at positions 2 and 5.
    ASSERT_EQ(preview->Date.size(), 8u);
    EXPECT_EQ(preview->Date[2], '.');
    EXPECT_EQ(preview->Date[5], '.');
    // A directory, a missing file and a FIFO all give no preview.
    EXPECT_FALSE(ReadProjectInfoPreview(dir.Path()));
    EXPECT_FALSE(ReadProjectInfoPreview(dir / "missing.sim"));
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadProjectInfoPreview(dir / "pipe"));
}

TEST_F(ProjectInfoTest, HeadWritesEightLinesAndAssignCopies) {
    TProjectInfo info;
    info.SetLine(1, "ä");
    TProjectInfo copy;
    copy.Assign(info);
    rtl::TTextWriter writer;
    WriteProjectInfoHead(writer, copy);
    // "ä" is written as the single byte E4, not as UTF-8. Each line is "! " plus the text plus
    // CRLF, so even empty lines keep the blank.
    EXPECT_EQ(writer.Bytes(), "! \xE4\r\n! \r\n! \r\n! \r\n! \r\n! \r\n! Ute\r\n! Labor\r\n");
}

}  // namespace
}  // namespace velix
