// Revision files against the independent writer and reader tools/brf.py, the list rows, bytes
// that cannot be stored, whole-line markers, deleting, and a system saved as a revision and
// loaded back running as the original.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/rtl/Cp1252.h"
#include "shell/RevisionCommands.h"
#include "shell/RevisionFile.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

std::string Data(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/revisions/" + name; }

std::vector<std::string> Utf8Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TRevisionLines Read(const std::string& path) {
  std::string error;
  auto lines = ReadRevisionFile(path, error);
  EXPECT_TRUE(lines) << error;
  return lines.value_or(TRevisionLines{});
}

std::string Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string RowText(const TRevisionRow& r) {
  return rtl::Cp1252ToUtf8(r.Name + "|" + r.DateTime + "|" + r.Editor + "|" + r.Comment);
}

// Runs the open system to its end with the fake clock; the outputs of every block at the end.
std::vector<long double> RunOutputs(TMainForm& form, TUiServices& ui) {
  TFakeClock clock;
  TRunEnvironment env;
  TSimulationRun run(form, ui, clock, env);
  EXPECT_TRUE(run.RunToEnd());
  std::vector<long double> out;
  for (int b = 0; b < form.BlockList.Count(); ++b)
    for (int k = 1; k <= form.BlockList.Get(b)->NumOutputs; ++k) out.push_back(form.BlockList.Get(b)->Outputs[k]);
  return out;
}

}  // namespace

TEST(RevisionFile, ReadsTheReferenceFilesAndWritesTheSameBytes) {
  const TRevisionLines fresh = Read(Data("new.brf"));
  EXPECT_EQ(fresh, (TRevisionLines{"[PASSWORD]", ""}));

  const TRevisionLines two = Read(Data("two.brf"));
  EXPECT_EQ(RevisionPassword(two), "Geheim");
  std::vector<std::string> rows;
  for (const TRevisionRow& r : RevisionRows(two)) rows.push_back(RowText(r));
  EXPECT_EQ(rows, Utf8Lines(Data("two.rows")));
  const auto comment = RevisionComment(two, 0);
  ASSERT_TRUE(comment);
  EXPECT_EQ(rtl::Cp1252ToUtf8(comment->first), "Müller");
  EXPECT_EQ(comment->second.size(), 2u);

  // Written back, every file is the reference's bytes.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velix_brf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"new.brf", "abc.brf", "two.brf"}) {
    SCOPED_TRACE(name);
    std::string error;
    const std::string out = (dir / name).string();
    ASSERT_TRUE(WriteRevisionFile(out, Read(Data(name)), error)) << error;
    EXPECT_EQ(Bytes(out), Bytes(Data(name)));
  }
  EXPECT_NE(Bytes(Data("abc.brf")).find("\x9E\x9D\x9C\r\n"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// What the program writes, kept in the data folder for tools/brf.py to read back
// (VELIX_WRITE_REVISIONS=1 rewrites it).
TEST(RevisionFile, ProgramWrittenFileIsKeptForTheOutsideReader) {
  TRevisionLines lines = NewRevisionLines("Wort");
  AppendRevision(lines, "PID.BSY", "13.12.2026 09:00:00", rtl::Utf8ToCp1252("Jäger"), {"eine Zeile"},
                 {"Systemtext 1", "x [REVISION END] y", "Systemtext 3"});
  AppendRevision(lines, "zwei.sbl", "13.12.2026 09:01:00", "", {}, {"nur eine Zeile"});
  const std::string committed = Data("program.brf");
  std::string error;
  if (std::getenv("VELIX_WRITE_REVISIONS")) {
    ASSERT_TRUE(WriteRevisionFile(committed, lines, error)) << error;
  }
  EXPECT_EQ(Read(committed), lines);
  // A marker's text inside a line of the system does not end the revision.
  const auto text = RevisionSystemText(lines, 0);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 3u);
  ASSERT_EQ(RevisionRows(lines).size(), 2u);
  EXPECT_EQ(RevisionRows(lines)[1].Comment, "") << "no comment shows an empty column";
}

TEST(RevisionFile, UnstorableBytesAreRefusedAndNothingIsWritten) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("velix_brf_bad_" + std::to_string(::getpid()) + ".brf");
  std::string error;
  ASSERT_TRUE(WriteRevisionFile(path.string(), NewRevisionLines(""), error));
  const std::string before = Bytes(path.string());
  for (const char* bad : {"\xF2", "a\xF5", "\xFF"}) {
    TRevisionLines lines = NewRevisionLines("");
    AppendRevision(lines, "x.bsy", "", "", {bad}, {});
    EXPECT_FALSE(WriteRevisionFile(path.string(), lines, error));
    EXPECT_NE(error.find("Zeile 11"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path.string()), before);
  }
  std::filesystem::remove(path);
}

TEST(RevisionFile, CodeZeroEndsTheTextSoWhatIsReadCanBeWrittenAgain) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("velix_brf_nul_" + std::to_string(::getpid()) + ".brf");
  {
    std::ofstream out(path, std::ios::binary);
    out << ComplementBytes("[PASSWORD]") << "\r\n" << ComplementBytes("Wort") << std::string(1, '\0')
        << ComplementBytes("danach") << "\r\n" << ComplementBytes(kRevStart) << "\r\n";
  }
  const TRevisionLines lines = Read(path.string());
  EXPECT_EQ(lines, (TRevisionLines{"[PASSWORD]", "Wort"}));
  std::string error;
  EXPECT_TRUE(WriteRevisionFile(path.string(), lines, error)) << error;
  EXPECT_EQ(Read(path.string()), lines);
  std::filesystem::remove(path);
}

TEST(RevisionFile, DeletingTakesOneRevisionWhole) {
  TRevisionLines lines = Read(Data("two.brf"));
  const size_t size = lines.size();
  const auto second = RevisionSystemText(lines, 1);
  ASSERT_TRUE(DeleteRevision(lines, 0));
  ASSERT_EQ(RevisionRows(lines).size(), 1u);
  EXPECT_EQ(RevisionRows(lines)[0].Name, "inner.sbl");
  EXPECT_EQ(RevisionSystemText(lines, 0), second);
  EXPECT_LT(lines.size(), size);
  EXPECT_FALSE(DeleteRevision(lines, 1));
}

TEST(RevisionFile, RowCommentIsTheRevisionsCommentAlsoWithoutItsStartMarker) {
  const auto lines = [](std::vector<std::string> comment, bool startMarker) {
    TRevisionLines l = NewRevisionLines("");
    AppendRevision(l, "a.bsy", "13.12.2026 09:00:00", "ed", comment, {"Systemtext 1", "Systemtext 2"});
    if (!startMarker) l.erase(l.begin() + 2 + 7);
    return l;
  };
  struct {
    std::vector<std::string> Comment;
    bool StartMarker;
    const char* Row;
  } cases[] = {
      {{}, true, ""}, {{"eins"}, true, "eins"}, {{"eins", "zwei"}, true, "eins ..."},
      // Without the start marker the comment ends at once; the system text is not shown as one.
      {{}, false, ""},
  };
  for (const auto& c : cases) {
    const TRevisionLines l = lines(c.Comment, c.StartMarker);
    ASSERT_EQ(RevisionRows(l).size(), 1u);
    EXPECT_EQ(RevisionRows(l)[0].Comment, c.Row) << c.Comment.size() << " " << c.StartMarker;
    const auto comment = RevisionComment(l, 0);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->second.empty(), RevisionRows(l)[0].Comment.empty());
  }
}

// A revision whose comment end or revision end mark is missing keeps to its own lines: the
// revision after it stays a row of its own with its comment and text, and deleting the damaged
// one leaves the next in place.
TEST(RevisionFile, MissingEndMarksDoNotTakeInTheNextRevision) {
  const auto file = [](const char* droppedMarker) {
    TRevisionLines l = NewRevisionLines("");
    AppendRevision(l, "a.bsy", "d1", "ed1", {"eins", "zwei"}, {"Text a1", "Text a2"});
    l.erase(std::find(l.begin(), l.end(), droppedMarker));
    AppendRevision(l, "b.bsy", "d2", "ed2", {"drei"}, {"Text b"});
    return l;
  };
  struct {
    const char* Dropped;
    std::optional<std::vector<std::string>> FirstText;
    std::vector<std::string> FirstComment;
  } cases[] = {
      // Without its comment's end the first revision's text cannot be told from its comment.
      {kRevCommentEnd, std::nullopt, {"eins", "zwei", "Text a1", "Text a2"}},
      {kRevEnd, std::vector<std::string>{"Text a1", "Text a2"}, {"eins", "zwei"}},
  };
  for (const auto& c : cases) {
    const TRevisionLines l = file(c.Dropped);
    const std::vector<TRevisionRow> rows = RevisionRows(l);
    ASSERT_EQ(rows.size(), 2u) << c.Dropped;
    EXPECT_EQ(RowText(rows[0]), "a.bsy|d1|ed1|eins ...") << c.Dropped;
    EXPECT_EQ(RowText(rows[1]), "b.bsy|d2|ed2|drei") << c.Dropped;
    EXPECT_EQ(RevisionSystemText(l, 0), c.FirstText) << c.Dropped;
    EXPECT_EQ(RevisionComment(l, 0), std::make_pair(std::string("ed1"), c.FirstComment)) << c.Dropped;
    EXPECT_EQ(RevisionSystemText(l, 1), std::vector<std::string>{"Text b"}) << c.Dropped;
    EXPECT_EQ(RevisionComment(l, 1), std::make_pair(std::string("ed2"), std::vector<std::string>{"drei"}))
        << c.Dropped;
    TRevisionLines rest = l;
    ASSERT_TRUE(DeleteRevision(rest, 0));
    TRevisionLines second = NewRevisionLines("");
    AppendRevision(second, "b.bsy", "d2", "ed2", {"drei"}, {"Text b"});
    EXPECT_EQ(rest, second) << c.Dropped;
  }
}

// The first two lines are the password's: a password that reads as a start marker, or an
// editor that reads as the comment's end, is a value in its place and cuts nothing.
TEST(RevisionFile, HeadLinesThatReadAsMarksAreValues) {
  TRevisionLines l = NewRevisionLines(kRevStart);
  AppendRevision(l, "a.bsy", "d1", kRevCommentEnd, {"eins"}, {"Text a"});
  const std::vector<TRevisionRow> rows = RevisionRows(l);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].StartLine, 2u);
  EXPECT_EQ(RevisionPassword(l), kRevStart);
  EXPECT_EQ(RevisionComment(l, 0), std::make_pair(std::string(kRevCommentEnd), std::vector<std::string>{"eins"}));
  EXPECT_EQ(RevisionSystemText(l, 0), std::vector<std::string>{"Text a"});
  ASSERT_TRUE(DeleteRevision(l, 0));
  EXPECT_EQ(l, NewRevisionLines(kRevStart));
}

class RevisionRunTest : public ShellTest {};

TEST_F(RevisionRunTest, SystemSavedAndLoadedBackRunsAlike) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);  // the example's file output lands here
  ASSERT_TRUE(form.OpenSystemFile(std::string(VELIX_SOURCE_DIR) + "/examples/PID.BSY", false, true));
  form.RevisionFileName = Path("pid.brf");
  TRevisionLines lines = NewRevisionLines("");
  const TRevisionCommentQuery comment = [](std::string& editor, std::vector<std::string>& lines) {
    editor = "Prüfer";
    lines = {"vor der Änderung"};
  };
  ASSERT_TRUE(SaveRevision(form, lines, comment, "13.12.2026 10:00:00"));
  const std::vector<long double> original = RunOutputs(form, ui);

  TMainForm copy;
  copy.Ui = &ui;
  copy.MessageText = form.MessageText;
  const TRevisionLines stored = Read(Path("pid.brf"));
  ASSERT_EQ(RevisionRows(stored).size(), 1u);
  EXPECT_EQ(rtl::Cp1252ToUtf8(RevisionRows(stored)[0].Editor), "Prüfer");
  ASSERT_TRUE(LoadRevision(copy, stored, 0));
  EXPECT_EQ(copy.SystemFileName, "PID.BSY*");
  EXPECT_EQ(RunOutputs(copy, ui), original);
  std::filesystem::current_path(cwd);
}

// A revision file of fewer than two lines (made empty by hand, or cut short) lists every revision
// saved into it, the first one too, and opens afterwards without a password; a line it held stays.
TEST_F(RevisionRunTest, EveryRevisionOfAShortFileIsListed) {
  ASSERT_TRUE(form.OpenSystemFile(std::string(VELIX_SOURCE_DIR) + "/examples/PID.BSY", false, true));
  const struct {
    const char* Name;
    TRevisionLines Before;
    size_t Kept;  // lines of the file before the first revision
  } cases[] = {
      {"empty", {}, 2},
      {"password marker only", {kRevPassword}, 2},
      {"one other line", {"Notiz"}, 3},
      {"marker and password", {kRevPassword, ""}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    form.RevisionFileName = Path("kurz.brf");
    std::filesystem::remove(Path("kurz.brf"));
    TRevisionLines lines = c.Before;
    const TRevisionCommentQuery comment = [](std::string& editor, std::vector<std::string>& text) {
      editor = "Prüfer";
      text = {"Stand"};
    };
    ASSERT_TRUE(SaveRevision(form, lines, comment, "13.12.2026 10:00:00"));
    EXPECT_EQ(RevisionRows(lines).size(), 1u) << "the first revision is listed";
    ASSERT_TRUE(SaveRevision(form, lines, comment, "13.12.2026 11:00:00"));
    const TRevisionLines stored = Read(Path("kurz.brf"));
    EXPECT_EQ(stored, lines);
    const std::vector<TRevisionRow> rows = RevisionRows(stored);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].DateTime, "13.12.2026 10:00:00");
    EXPECT_EQ(rows[1].DateTime, "13.12.2026 11:00:00");
    EXPECT_EQ(RevisionPassword(stored), "") << "opens without a password";
    EXPECT_EQ(rows[0].StartLine, c.Kept);
    if (c.Kept == 3) {
      EXPECT_EQ(stored[2], "Notiz");
    }
  }
}

TEST_F(RevisionRunTest, SuperblockRevisionOpensUnderItsNameWithAStar) {
  const TRevisionLines two = Read(Data("two.brf"));
  ASSERT_TRUE(LoadRevision(form, two, 1)) << (BoxTexts().empty() ? "" : BoxTexts().back());
  EXPECT_EQ(form.SystemFileName, "inner.sbl*");
  EXPECT_GT(form.BlockList.Count(), 0);
}

// A system that cannot be saved is refused before anyone types an editor or a comment.
TEST_F(RevisionRunTest, RefusedSystemIsRefusedBeforeTheCommentIsAskedFor) {
  const struct {
    const char* Name;
    bool PluginDataSkipped;
    int OpenInputs;  // of a superblock file
    const char* Box;
  } cases[] = {{"plug-in data skipped", true, 0, "M1547"}, {"51 open inputs", false, 51, "M1422"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    form.PluginDataSkipped = c.PluginDataSkipped;
    form.SystemFileName = c.OpenInputs ? "teil.SBL" : "anlage.BSY";
    for (int i = 0; i < c.OpenInputs; ++i) form.CreateBlock(313, false, true, false, -1, false);
    form.RevisionFileName = Path("x.brf");
    const size_t boxes = ui.Boxes().size();
    bool asked = false;
    TRevisionLines lines = NewRevisionLines("");
    EXPECT_FALSE(SaveRevision(form, lines, [&asked](std::string&, std::vector<std::string>&) { asked = true; }, ""));
    EXPECT_FALSE(asked);
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(ui.Boxes().back().Text, c.Box);
    EXPECT_FALSE(std::filesystem::exists(Path("x.brf")));
    EXPECT_EQ(lines, NewRevisionLines(""));
  }
}

// The format has no escape for a line that reads as a marker: a block named like one, an editor or
// a comment line would cut the revision when it is loaded or deleted. Such a revision is refused
// and the file stays as it was; a line that merely holds a marker's text is stored and comes back.
TEST_F(RevisionRunTest, LinesThatReadAsMarkersAreRefused) {
  const struct {
    const char* Name;
    const char* BlockName;
    const char* Editor;
    const char* Comment;
    bool Saved;
  } cases[] = {
      {"block name", "[REVISION END]", "Prüfer", "ok", false},
      {"block name starting a revision", "[REVISION START]", "Prüfer", "ok", false},
      {"editor", "P1", "[REV COMMENT END]", "ok", false},
      {"comment line", "P1", "Prüfer", "[REVISION START]", false},
      {"marker text inside a longer line", "vor [REVISION END] danach", "x [REV EDITOR]", "[REV NAME] y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    form.SystemFileName = Path("anlage.BSY");
    for (const char* name : {c.BlockName, "P2"}) form.CreateBlock(313, false, true, false, -1, false)->BlockName = name;
    form.RevisionFileName = Path("m.brf");
    std::string error;
    ASSERT_TRUE(WriteRevisionFile(form.RevisionFileName, NewRevisionLines(""), error));
    const std::string before = Bytes(form.RevisionFileName);
    const size_t boxes = ui.Boxes().size();
    TRevisionLines lines = NewRevisionLines("");
    const TRevisionCommentQuery comment = [&c](std::string& editor, std::vector<std::string>& lines) {
      editor = c.Editor;
      lines = {"erste", c.Comment};
    };
    EXPECT_EQ(SaveRevision(form, lines, comment, "13.12.2026 10:00:00"), c.Saved);
    if (!c.Saved) {
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_NE(BoxTexts().back().find("gleicht einer Marke"), std::string::npos) << BoxTexts().back();
      EXPECT_EQ(Bytes(form.RevisionFileName), before);
      EXPECT_EQ(lines, NewRevisionLines(""));
      continue;
    }
    const TRevisionLines stored = Read(form.RevisionFileName);
    ASSERT_EQ(RevisionRows(stored).size(), 1u);
    TMainForm copy;
    copy.Ui = &ui;
    copy.MessageText = form.MessageText;
    ASSERT_TRUE(LoadRevision(copy, stored, 0));
    ASSERT_EQ(copy.BlockList.Count(), 2);
    EXPECT_EQ(copy.BlockList.Get(0)->BlockName, c.BlockName);
    EXPECT_EQ(copy.BlockList.Get(1)->BlockName, "P2");
  }
}

}  // namespace velix::shell::test
