#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/PlatformTempDir.h"

namespace velix {
namespace {

// A state file as a Windows peer might leave it: CR LF and LF mixed, duplicates, quotes,
// comments, Windows-1252 bytes (0xC4 = "Ä", 0xDF = "ß", 0x80 = "€").
const char kProfile[] =
    "; written by hand\r\n"
    "[General]\r\n"
    "  Name  =  Value  \r\n"
    "name=second\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Empty=\r\n"
    ";Comment=1\r\n"
    "Hex=0x1F\n"
    "Dollar=$FF\n"
    "Neg=-12\n"
    "Bad=12abc\n"
    "Big=3000000000\n"
    "Float=1.5e3\n"
    "Comma=1,5\n"
    "Inf=inf\n"
    "Gr\xC4\xDF" "e=\x80 5\n"
    "NoEquals line\r\n"
    "\r\n"
    "[general]\r\n"
    "Other=1\r\n"
    "[ Spaced ]\n"
    "A=1\n";

class IniFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string file = dir.Write("state.ini", kProfile);
};

TEST_F(IniFileTest, ReadsStringsWithProfileRules) {
  const TIniFile ini(file);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"General", "Name", "Value"},         // names and values trimmed
      {"GENERAL", "NAME", "Value"},         // case-insensitive; the first of two keys wins
      {"General", "Quoted", "  padded  "},  // enclosing quotes dropped, inner blanks kept
      {"General", "Single", "x"},
      {"General", "Half", "\"abc"},         // an unmatched quote stays
      {"General", "Empty", ""},             // present but empty is not the default
      {"General", ";Comment", "<def>"},     // comment lines are no keys
      {"General", "Other", "<def>"},        // a later section of the same name is not consulted
      {"Spaced", "A", "1"},                 // blanks inside the brackets dropped, LF-only lines
      {"general", "grÄSSe", "<def>"},       // "ß" has no upper case form to match "SS"
      {"general", "gräße", "€ 5"},          // Latin-1 letters fold; cp1252 read as UTF-8
      {"Missing", "Name", "<def>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(IniFileTest, ReadsNumbersOrFallsBack) {
  const TIniFile ini(file);
  struct Case {
    const char* key;
    int expected;
  };
  const Case cases[] = {{"Hex", 31}, {"Dollar", 255}, {"Neg", -12}, {"Bad", 7},
                        {"Big", 7},  {"Empty", 7},    {"Missing", 7}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("General", c.key, 7), c.expected) << c.key;

  EXPECT_TRUE(ini.ReadBool("General", "Hex", false));
  EXPECT_FALSE(ini.ReadBool("General", "Bad", false));
  EXPECT_TRUE(ini.ReadBool("General", "Missing", true));

  EXPECT_EQ(ini.ReadFloat("General", "Float", -1.0L), 1500.0L);
  EXPECT_EQ(ini.ReadFloat("General", "Neg", -1.0L), -12.0L);
  EXPECT_EQ(ini.ReadFloat("General", "Comma", -1.0L), -1.0L);  // "." is the only decimal point
  EXPECT_EQ(ini.ReadFloat("General", "Inf", -1.0L), -1.0L);
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder) {
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "Spaced"}));
  const std::vector<std::string> keys = ini.ReadSection("general");
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0], "Name");
  EXPECT_EQ(keys[1], "name");
  EXPECT_EQ(ini.ReadSectionValues("Spaced"), (std::vector<std::string>{"A=1"}));
  EXPECT_TRUE(ini.SectionExists("SPACED"));
  EXPECT_TRUE(ini.ValueExists("General", "empty"));
  EXPECT_FALSE(ini.ValueExists("General", "Other"));
}

TEST_F(IniFileTest, WritesInCp1252WithCrLfAndKeepsTheRestOfTheFile) {
  {
    TIniFile ini(file);
    ini.WriteString("GENERAL", "name", "Neu Ü");   // replaces the first "Name", keeps its spelling
    EXPECT_EQ(ini.ReadString("General", "Name", ""), "Neu Ü");
    EXPECT_EQ(ini.ReadSection("General")[0], "Name");
    ini.WriteString("General", "Added", "x=y");    // appended after the last entry of the section
    ini.WriteInteger("Neue Sektion", "Zahl", -5);  // a new section at the end
    ini.DeleteKey("General", "NAME");              // the duplicate key goes too: nothing shows through
    ini.EraseSection("Spaced");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();
  }
  const std::string bytes = test::TempDir::Read(file);
  EXPECT_EQ(bytes.find("Neu \xDC"), std::string::npos);  // deleted with the key
  EXPECT_NE(bytes.find("; written by hand\r\n[General]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Gr\xC4\xDF" "e=\x80 5\r\n"), std::string::npos);  // cp1252, now CR LF
  EXPECT_NE(bytes.find("NoEquals line\r\nAdded=x=y\r\n\r\n[general]"), std::string::npos);
  EXPECT_NE(bytes.find("[Neue Sektion]\r\nZahl=-5\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Spaced"), std::string::npos);
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos);  // no bare LF is left
  EXPECT_EQ(bytes.find("\xC3"), std::string::npos);  // no UTF-8 reached the file

  const TIniFile again(file);
  EXPECT_EQ(again.ReadString("General", "Name", "<def>"), "<def>");
  EXPECT_EQ(again.ReadString("General", "Added", ""), "x=y");
  EXPECT_EQ(again.ReadInteger("neue sektion", "zahl", 0), -5);
  EXPECT_EQ(again.ReadString("General", "Quoted", ""), "  padded  ");
}

TEST_F(IniFileTest, RoundTripsTextThroughWindows1252) {
  const std::string path = dir / "round.ini";
  {
    TIniFile ini(path);
    ini.WriteString("Größen", "Maß", "Äpfel € ‰ – ÿ");
  }  // unsaved changes are stored when the object goes
  EXPECT_EQ(test::TempDir::Read(path), "[Gr\xF6\xDF" "en]\r\nMa\xDF=\xC4pfel \x80 \x89 \x96 \xFF\r\n");
  EXPECT_EQ(TIniFile(path).ReadString("GRÖSSEN", "maß", "").size(), 0u);  // "ö"/"Ö" fold, "ß"/"SS" do not
  EXPECT_EQ(TIniFile(path).ReadString("GRÖßEN", "MAß", ""), "Äpfel € ‰ – ÿ");
}

TEST_F(IniFileTest, WrittenValuesReadBackAsGiven) {
  // Values the reader would trim or unquote, and ordinary ones that are written as they are.
  const std::string path = dir / "values.ini";
  const std::vector<std::string> values = {"  padded ", "\tx", "\"quoted\"", "'x'", "\"\"", "\"half", "a \"b\"",
                                           "plain", ""};
  {
    TIniFile ini(path);
    for (size_t k = 0; k < values.size(); ++k) ini.WriteString("S", "k" + std::to_string(k), values[k]);
  }
  const TIniFile back(path);
  for (size_t k = 0; k < values.size(); ++k) EXPECT_EQ(back.ReadString("S", "k" + std::to_string(k), "<def>"), values[k]);
  EXPECT_NE(test::TempDir::Read(path).find("k7=plain\r\n"), std::string::npos);
}

TEST_F(IniFileTest, FailedSaveReportsAndLeavesNoTemporaryFile) {
  TIniFile ini(dir / "missing-folder/x.ini");
  ini.WriteString("S", "K", "V");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_NE(ini.LastError().find("missing-folder"), std::string::npos);
  std::filesystem::create_directory(dir / "missing-folder");
  EXPECT_TRUE(ini.UpdateFile());  // still dirty, so a later save writes it
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "missing-folder")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace velix
