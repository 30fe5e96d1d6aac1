/*
 * Checks that every message number in use has a text in the shipped table file, and how message
 * boxes and LoadResString/LoadResText behave when a text, a caption or the whole library is
 * missing. The numbers in use come from a list in the test data and from a regex scan of the
 * program's sources. Several tests install their own table with SetStringLibrary or free the
 * library, and that library is shared by the whole process. The fixture's TearDown therefore
 * reloads the shipped file after each test.
 */
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace velix {
namespace {

const std::string kTableFile = std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt";

class MessageTextsTest : public ::testing::Test {
protected:
    // Without this reload, a later test in the same run would see a test table or no library at
    // all.
    void TearDown() override { LoadStringLibrary(kTableFile); }
};

// Literal text numbers the code asks for: MsgBoxIds(ui, text, caption, ...), MsgBoxIdCaption(ui,
// text, ...), LoadResString(id), LoadResText(id), and the texts of boxes: NumberedText(id),
// form.Numbered(id).
std::set<int> IdsAskedForBySource() {
    std::set<int> ids;
    // The first argument may be an identifier with "." or "->" access. Both following literal
    // numbers are captured as text and caption; a call whose numbers are not literals is not seen.
    const std::regex twoIds(R"(MsgBoxIds\s*\(\s*[A-Za-z_][\w.>-]*\s*,\s*(\d+)\s*,\s*(\d+))");
    // For MsgBoxIdCaption the number after its first argument is taken; for the other calls, the
    // number right after the parenthesis.
    const std::regex oneId(R"((?:MsgBoxIdCaption\s*\(\s*[A-Za-z_][\w.>-]*\s*,|LoadResString\s*\(|LoadResText\s*\(|NumberedText\s*\(|Numbered\s*\()\s*(\d+))");
    const char* folders[] = {"foundation", "model", "shell", "blocks", "studies", "codegen", "resources", "platform"};
    for (const char* folder : folders) {
        const std::filesystem::path root = std::filesystem::path(VELIX_SOURCE_DIR) / folder;
        // A folder that is absent from the source tree is skipped rather than failing the scan.
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), twoIds), end; it != end; ++it) {
                ids.insert(std::stoi((*it)[1]));
                ids.insert(std::stoi((*it)[2]));
            }
            for (std::sregex_iterator it(source.begin(), source.end(), oneId), end; it != end; ++it)
                ids.insert(std::stoi((*it)[1]));
        }
    }
    return ids;
}

std::set<int> IdsInUseList() {
    std::set<int> ids;
    // Each line holds one number; empty lines and lines starting with '#' are skipped. std::stoi
    // throws on a line without a leading number, which fails the test.
    std::ifstream in(std::string(VELIX_TEST_DATA) + "/message_ids.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') ids.insert(std::stoi(line));
    return ids;
}

TEST_F(MessageTextsTest, TableHasATextForEveryNumberInUse) {
    TStringTable table;
    ASSERT_TRUE(table.LoadFromFile(kTableFile));
    const std::set<int> named = IdsInUseList();
    // A missing list file reads as no lines, and the loop below would then check nothing.
    ASSERT_GT(named.size(), 150u);
    const std::set<int> asked = IdsAskedForBySource();
    // These three numbers are known calls in the sources. If the regexes stop matching, the union
    // below would silently shrink.
    EXPECT_TRUE(asked.count(1146) && asked.count(1190) && asked.count(1494)) << "the scan of the sources is broken";
    std::set<int> all = named;
    all.insert(asked.begin(), asked.end());
    for (const int id : all) EXPECT_TRUE(table.Find(id).has_value()) << "no text for number " << id;
}

TEST_F(MessageTextsTest, TableBesideTheProgramIsTheShippedOne) {
    TStringTable beside;
    TStringTable shipped;
    ASSERT_TRUE(beside.LoadFromFile(std::string(VELIX_BINARY_DIR) + "/KXSTRING6.txt"));
    ASSERT_TRUE(shipped.LoadFromFile(kTableFile));
    EXPECT_EQ(beside.Count(), shipped.Count());
    EXPECT_EQ(shipped.Find(1316), "von: ");  // blanks at the ends belong to the text
    EXPECT_EQ(shipped.Find(1553), "Falsches Zahlenformat");
}

TEST_F(MessageTextsTest, BoxesShowTheFallbackWhenTextOrCaptionIsMissing) {
    TStringTable table;
    table.Add(1146, "Grad zu hoch");
    table.Add(1002, "Fehler beim Lesen");
    table.Add(1003, "");  // an empty text counts as missing
    SetStringLibrary(table);
    TScriptedUiServices ui;
    EXPECT_EQ(MsgBoxIds(ui, 1146, 1002, MB_ICONERROR), IDOK);
    // The queued answer is returned by the next box; without one, a box answers IDOK.
    ui.QueueAnswer(IDNO);
    EXPECT_EQ(MsgBoxIds(ui, 1146, 1003, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MsgBoxIds(ui, 9999, 1002, MB_ICONWARNING), IDOK);
    MsgBoxIdCaption(ui, 1146, "RT-VELIX", MB_ICONERROR);
    MsgBoxIdCaption(ui, 9999, "RT-VELIX", MB_ICONERROR);
    ASSERT_EQ(ui.Boxes().size(), 5u);
    EXPECT_EQ(ui.Boxes()[0].Text, "Grad zu hoch");
    EXPECT_EQ(ui.Boxes()[0].Caption, "Fehler beim Lesen");
    // Box 1 has an empty caption text, box 2 an unknown text, and box 4 an unknown text despite
    // its given caption. Each falls back to both the not-found text and "Fehler"; box 3 keeps its
    // given caption.
    for (size_t i : {1u, 2u, 4u}) {
        EXPECT_EQ(ui.Boxes()[i].Text, "String-Resource nicht gefunden!");
        EXPECT_EQ(ui.Boxes()[i].Caption, "Fehler");
    }
    EXPECT_EQ(ui.Boxes()[1].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(ui.Boxes()[3].Caption, "RT-VELIX");
}

TEST_F(MessageTextsTest, MissingLibraryGivesEmptyTextsAndFallbackBoxes) {
    FreeStringLibrary();
    EXPECT_EQ(StringLibrary(), nullptr);
    EXPECT_EQ(LoadResString(1494), "");
    EXPECT_EQ(LoadResString(1494) + " (*.sim)|*.SIM", " (*.sim)|*.SIM");
    TScriptedUiServices ui;
    MsgBoxIds(ui, 1146, 1002, MB_ICONERROR);
    EXPECT_EQ(ui.Boxes().at(0).Text, "String-Resource nicht gefunden!");
    EXPECT_EQ(ui.Boxes().at(0).Flags, MB_ICONERROR);
    EXPECT_FALSE(LoadStringLibrary("/nonexistent/KXSTRING6.txt"));
    EXPECT_EQ(StringLibrary(), nullptr);
}

TEST_F(MessageTextsTest, TextsAreCutTo254Characters) {
    TStringTable table;
    table.Add(1, std::string(300, 'x'));
    std::string umlauts;
    for (int i = 0; i < 300; ++i) umlauts += "ä";
    table.Add(2, umlauts);
    SetStringLibrary(table);
    EXPECT_EQ(LoadResString(1), std::string(254, 'x'));
    EXPECT_EQ(LoadResText(2).size(), 254u * 2);  // 254 characters of two bytes each
    EXPECT_EQ(LoadResString(3), "");
}

TEST_F(MessageTextsTest, TableFileEscapesAndComments) {
    test::TempDir dir;
    // The file holds "7", a tab and "Zeile 1\nZeile 2\t\\ende" in escaped form, ended by CR LF.
    // The loader turns the escapes into a newline, a tab and one backslash and drops the CR. The
    // "x" line has no number and is not counted, so the count is 2.
    const std::string file = dir.Write("t.txt", "# comment\n7\tZeile 1\\nZeile 2\\t\\\\ende\r\n8\tplain\nx\tignored\n");
    TStringTable table;
    ASSERT_TRUE(table.LoadFromFile(file));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(7), "Zeile 1\nZeile 2\t\\ende");
    EXPECT_EQ(table.Find(8), "plain");
}

}  // namespace
}  // namespace velix
