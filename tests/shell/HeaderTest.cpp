// The header check: version lines, file access modes with their passwords and date check, and
// the version gates of the body's sections.
#include <cmath>
#include <fstream>
#include <string>

#include "foundation/TextUtils.h"
#include "foundation/Utilities.h"
#include "platform/rtl/DateTime.h"
#include "shell/SystemFile.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

// An empty body: with section headers, or in the headerless layout of version 0.
// The body of an empty system as this program writes it, without the sections a file of
// `fileVersion` cannot hold (a reader of that version would pass over them).
std::string EmptyBody(bool version0, int fileVersion = 268) {
  const std::string params =
      " 1.00000000000000E+0001    1.00000000000000E-0001   0   2   1  1   0   1   0   0   4\r\n";
  const std::string levels =
      " 0.00000000000000E+0000    5.00000000000000E+0000    2.50000000000000E+0000\r\n";
  if (version0) return "0\r\n0\r\n" + params + levels + "0\r\n";
  TMainForm empty;
  rtl::TTextWriter w;
  empty.WriteSystemBody(w);
  std::string body = w.Bytes();
  if (fileVersion <= 207) body = body.substr(0, body.find(fileVersion <= 201 ? "[Batch" : "[Message"));
  return body;
}

int FileDay(const std::string& path) {
  rtl::TDateTime age = 0;
  EXPECT_TRUE(rtl::FileAge(path, age));
  return static_cast<int>(std::floor(age));
}

struct HeaderCase {
  const char* Name;
  const char* Version;   // nullptr: no "[Version]" line
  int Mode;              // -1: no file-access part
  const char* Password;  // as the user knows it
  int DayOffset;         // added to the file's true day number + mode
  bool AnswerOk;         // the password dialog's answer
  const char* Entered;
  bool Opens;
  bool ReadOnly;
  bool Asked;
  const char* Box;  // text of the one box expected, or nullptr
};

class HeaderTest : public ShellTest {};

TEST_F(HeaderTest, AccessModesPasswordsAndDates) {
  const HeaderCase cases[] = {
      {"version 0", nullptr, -1, "", 0, true, "", true, false, false, nullptr},
      {"version 48 has no access part", "6.0.0.48", -1, "", 0, true, "", true, false, false, nullptr},
      {"mode 0, stored day matches", "6.0.0.49", 0, "", 0, true, "", true, false, false, nullptr},
      {"mode 0, edited on another day", "6.0.0.49", 0, "", 1, true, "", false, false, false, "M1588"},
      {"mode 100 opens whatever the day", "6.1.1.268", 100, "", 5, true, "", true, false, false, nullptr},
      {"mode 1, right password", "6.1.1.268", 1, "geheim", 0, true, "geheim", true, false, true, nullptr},
      {"mode 1, wrong password: read-only", "6.1.1.268", 1, "geheim", 0, true, "Geheim", true, true, true, nullptr},
      {"mode 1, cancelled: read-only", "6.1.1.268", 1, "geheim", 0, false, "geheim", true, true, true, nullptr},
      {"mode 2, wrong password: refused", "6.1.1.268", 2, "geheim", 0, true, "geheim ", false, false, true, "M1588"},
      {"mode 2, right password", "6.1.1.268", 2, "geheim", 0, true, "geheim", true, false, true, nullptr},
      {"mode 102 opens without question", "6.1.1.268", 102, "geheim", 3, false, "", true, false, false, nullptr},
      // Complements of ß and ü are a blank and a control character: none may be trimmed away.
      {"mode 2, password of blanks when stored", "6.1.1.268", 2, "ßüß", 0, true, "ßüß", true, false, true, nullptr},
      {"version text without a number", "6.1.1.x", 0, "", 0, true, "", false, false, false, "'x' ist kein gültiger Integerwert"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedUiServices caseUi;
    TMainForm f;
    f.Ui = &caseUi;
    f.MessageText = [](int id) { return "M" + std::to_string(id); };
    ASSERT_TRUE(f.OpenSystemFile(GoldenPath(), false, true));
    int asked = 0;
    f.AskFilePassword = [&](const std::string&, int32_t mode, const std::string& expected, std::string& entered) {
      ++asked;
      EXPECT_EQ(mode, c.Mode);
      EXPECT_EQ(expected, c.Password);  // the dialog compares against the stored password
      entered = c.Entered;
      return c.AnswerOk;
    };

    const std::string path = Path("case.bsy");
    auto write = [&](int day) {
      std::string head;
      if (c.Version != nullptr) head += std::string("[Version]\r\n") + c.Version + "\r\n";
      if (c.Mode >= 0) {
        head += "[File Access]\r\n" + std::to_string(c.Mode) + "   ";
        if (c.Mode != 0 && c.Mode != 100) head += InvertPassword(c.Password);
        head += "\r\n" + std::to_string(day + c.Mode + c.DayOffset) + "\r\n";
      }
      head += "! Kommentar\r\n! \r\n! \r\n! \r\n! \r\n! Titel\r\n! Ich\r\n! Abt\r\n";
      rtl::TTextWriter w;
      w.Write(head);
      int version = 268;  // a version text without a number: the body of today's files
      try {
        if (c.Version != nullptr) version = VersionToBuildNumber(c.Version);
      } catch (const std::exception&) {
      }
      WriteBytes(path, w.Bytes() + EmptyBody(c.Version == nullptr, version));
    };
    write(0);
    write(FileDay(path));

    const bool opened = f.OpenSystemFile(path, false, true);
    EXPECT_EQ(opened, c.Opens);
    EXPECT_EQ(asked, c.Asked ? 1 : 0);
    ASSERT_EQ(caseUi.Boxes().size(), c.Box == nullptr ? 0u : 1u);
    if (c.Box != nullptr) {
      EXPECT_NE(caseUi.Boxes()[0].Text.find(c.Box), std::string::npos);
      EXPECT_EQ(caseUi.Boxes()[0].Caption, "M1002");
      EXPECT_EQ(caseUi.Boxes()[0].Flags, MB_ICONERROR);
    }
    if (opened) {
      EXPECT_EQ(f.ReadOnly, c.ReadOnly);
      EXPECT_EQ(f.SystemFileName, path);
      EXPECT_EQ(f.BlockList.Count(), 0);
      EXPECT_EQ(f.ProjectInfo.Line(6), "Titel");
      EXPECT_EQ(f.FileAccessMode, c.Mode < 0 ? 0 : c.Mode);
      if (c.Mode != 0 && c.Mode != 100 && c.Mode >= 0) {
        EXPECT_EQ(f.FilePassword, c.Password);
      }
    } else {
      EXPECT_EQ(f.SystemFileName, GoldenPath());
      EXPECT_EQ(f.BlockList.Count(), 15);
      EXPECT_EQ(f.FileAccessMode, 100);
      EXPECT_FALSE(f.ReadOnly);
    }
  }
}

// The project-information dialog follows the form's "Auto Info Open"; its edits are taken.
TEST_F(HeaderTest, ProjectInformationDialogOnlyWhenTheSettingsAskForIt) {
  std::vector<std::string> shown;
  form.EditProjectInfo = [&shown](TProjectInfo& info) {
    shown.push_back(info.Line(8));
    info.SetLine(1, "bearbeitet");
    return true;
  };
  for (const bool autoOpen : {false, true}) {
    form.General.AutoInfoOpen = autoOpen;
    ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
    EXPECT_EQ(shown.size(), autoOpen ? 1u : 0u);
    EXPECT_EQ(form.ProjectInfo.Line(1), autoOpen ? "bearbeitet" : "Regelkreis mit Störgröße");
  }
  EXPECT_EQ(shown, std::vector<std::string>{"Qualität"});
}

TEST_F(HeaderTest, ProtectedFileWrittenByTheProgramReopens) {
  form.FileAccessMode = 2;
  form.FilePassword = "Maß ß";
  form.SystemFileName = Path("geschuetzt.bsy");
  ASSERT_TRUE(form.Save());
  TMainForm other;
  other.Ui = &ui;
  other.AskFilePassword = [](const std::string&, int32_t, const std::string&, std::string& entered) {
    entered = "Maß ß";
    return true;
  };
  EXPECT_TRUE(other.OpenSystemFile(Path("geschuetzt.bsy"), false, true));
  EXPECT_EQ(other.FilePassword, "Maß ß");
  EXPECT_FALSE(IsStorablePassword("ò"));  // its complement is a line end
  EXPECT_TRUE(IsStorablePassword("Maß"));
  EXPECT_TRUE(IsStorablePassword("€ 5"));
  EXPECT_FALSE(IsStorablePassword("ł"));  // would be stored as "?"

  // Neither is a password the file's code page cannot hold.
  form.FilePassword = "Łódź";
  form.SystemFileName = Path("nie2.bsy");
  EXPECT_FALSE(form.Save());
  EXPECT_FALSE(std::filesystem::exists(Path("nie2.bsy")));

  // Such a password would lock the file for good: it is not saved.
  form.FilePassword = "Sõhne";
  form.SystemFileName = Path("nie.bsy");
  EXPECT_FALSE(form.Save());
  EXPECT_FALSE(std::filesystem::exists(Path("nie.bsy")));
  EXPECT_EQ(ui.Boxes().back().Caption, "M1002");
}

// The version a saved system names on its second line is the one the program states elsewhere
// (its about box, the generated code's header): one text, not two.
TEST_F(HeaderTest, ASavedSystemNamesTheProgramsOwnVersion) {
  form.SystemFileName = Path("version.bsy");
  ASSERT_TRUE(form.Save());
  std::ifstream in(Path("version.bsy"), std::ios::binary);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "[Version]\r");
  EXPECT_EQ(second, GetProgramFileVersion() + "\r");
  EXPECT_EQ(VersionToBuildNumber(GetProgramFileVersion()), 268);
}

// Only a file the header check refuses ends the program; a body that cannot be read ends the
// command with its box (the window ends an unattended or /C program, which has nothing to run).
TEST_F(HeaderTest, RefusedCommandLineFileQuitsTheProgram) {
  WriteBytes(Path("alt.bsy"), "[Version]\r\n6.1.1.268\r\n[File Access]\r\n0   \r\n1\r\n" +
                                  EmptyBody(false));
  WriteBytes(Path("kaputt.bsy"), "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n"
                                 "[Block Count]\r\n1\r\n");
  struct Case {
    const char* File;
    const char* Switch;
    bool Refused, Broken;
    std::vector<std::string> Posted;
    const char* Box;  // part of the one box shown
  };
  const Case cases[] = {
      {"alt.bsy", "/S", true, false, {"&Beenden", "&Start"}, "M1588"},
      {"kaputt.bsy", "/S", false, true, {"&Start"}, "kaputt.bsy"},
      {"kaputt.bsy", "/C", false, true, {}, "kaputt.bsy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Switch);
    posted.clear();
    const size_t boxes = ui.Boxes().size();
    const TCommandLineResult r = form.ApplyCommandLine({Path(c.File), c.Switch});
    EXPECT_EQ(r.FileRefused, c.Refused);
    EXPECT_EQ(r.FileBroken, c.Broken);
    EXPECT_FALSE(r.FileMissing);
    EXPECT_EQ(posted, c.Posted);
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_NE(ui.Boxes().back().Text.find(c.Box), std::string::npos) << ui.Boxes().back().Text;
    EXPECT_EQ(form.SystemFileName, "*.BSY");
  }
}

struct GateCase {
  int Version;
  int OptRows;
  int nInd;
  int BatchRows;
  const char* LogFile;
};

TEST_F(HeaderTest, SectionsAreReadFromTheirVersionsOn) {
  const std::string golden = ReadBytes(GoldenPath());
  const GateCase cases[] = {{1, 0, 20, 0, ""},       {35, 0, 20, 0, ""},  {36, 3, 30, 0, ""},
                            {150, 3, 30, 0, ""},     {201, 3, 30, 0, ""}, {202, 3, 30, 3, ""},
                            {207, 3, 30, 3, ""},     {208, 3, 30, 3, "Meldungen.LOG"}};
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.Version);
    WriteBytes(Path("gate.bsy"),
               ReplaceAll(golden, "6.1.1.268", "6.1.1." + std::to_string(c.Version)));
    TMainForm f;
    f.Ui = &ui;
    ASSERT_TRUE(f.OpenSystemFile(Path("gate.bsy"), false, true));
    EXPECT_EQ(f.FileVersion, c.Version);
    EXPECT_EQ(f.BlockList.Count(), 15);
    EXPECT_EQ(f.OptParList.Count(), c.OptRows);
    EXPECT_EQ(f.OptControlPars.nInd, c.nInd);
    EXPECT_EQ(f.BatchParList.Count(), c.BatchRows);
    EXPECT_EQ(f.MessageLogFileName, c.LogFile);
  }
}

TEST_F(HeaderTest, ShortParameterLineKeepsDisplayOptionsAndResetsPriority) {
  form.ShowValueInTitle = form.ToolTipOutput = form.BeepAtEnd = true;
  form.ThreadPriority = 2;
  std::string body = EmptyBody(false);
  body = ReplaceAll(body, "   1   0   0   4\r\n", "   1\r\n");
  WriteBytes(Path("kurz.bsy"), "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n" + body);
  ASSERT_TRUE(form.OpenSystemFile(Path("kurz.bsy"), false, true));
  EXPECT_TRUE(form.ShowValueInTitle);
  EXPECT_TRUE(form.ToolTipOutput);
  EXPECT_TRUE(form.BeepAtEnd);
  EXPECT_EQ(form.ThreadPriority, 4);
  EXPECT_EQ(form.RangeCheck, true);
}

// The day line holds day + mode as a 32-bit integer: a mode near the limit (which a file may hold
// and which opens without a question) is written as the wrapped sum and the file opens again.
TEST_F(HeaderTest, AccessModesNearTheLimitAreWrittenAsThe32BitSum) {
  constexpr int32_t kDay = 46000;
  form.CurrentDayNumber = [] { return kDay; };
  const int32_t modes[] = {100, INT32_MAX - kDay, INT32_MAX - kDay + 1, INT32_MAX};
  for (const int32_t mode : modes) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
    form.FileAccessMode = mode;
    form.SystemFileName = Path("grenze.bsy");
    ASSERT_TRUE(form.Save());
    int64_t expected = static_cast<int64_t>(kDay) + mode;
    if (expected > INT32_MAX) expected -= int64_t{1} << 32;
    const std::string bytes = ReadBytes(Path("grenze.bsy"));
    const size_t line5 = bytes.find("\r\n", bytes.find("[File Access]\r\n") + 15) + 2;
    EXPECT_EQ(bytes.substr(line5, bytes.find("\r\n", line5) - line5), std::to_string(expected));
    TMainForm other;
    other.Ui = &ui;
    ASSERT_TRUE(other.OpenSystemFile(Path("grenze.bsy"), false, true));
    EXPECT_EQ(other.FileAccessMode, mode);
  }
}

}  // namespace
}  // namespace velix::shell::test
