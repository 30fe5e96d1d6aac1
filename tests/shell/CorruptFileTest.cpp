// Broken files: every read fault gives a message and leaves the open system as it was.
#include "foundation/TextUtils.h"
#include "model/Connection.h"
#include "shell/SystemFile.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

class CorruptFileTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
    first = form.BlockList.Get(0);
    form.Modified = true;
  }
  void ExpectUntouched() const {
    EXPECT_EQ(form.SystemFileName, GoldenPath());
    ASSERT_EQ(form.BlockList.Count(), 15);
    EXPECT_EQ(form.BlockList.Get(0), first);
    EXPECT_EQ(form.ConnList.Count(), 7);
    EXPECT_EQ(form.BlockList.Get(1)->Inputs[1].Source, form.BlockList.Get(4));
    EXPECT_EQ(form.OptParList.Count(), 3);
    EXPECT_EQ(form.EndTime, 20.0L);
    EXPECT_EQ(form.FileVersion, 268);
    EXPECT_TRUE(form.Modified);
  }
  model::TBlock* first = nullptr;
};

// Cut before, inside and after every line: a file is read only when its last section survived.
TEST_F(CorruptFileTest, EveryTruncationIsRefusedWithAMessage) {
  const std::string golden = ReadBytes(GoldenPath());
  const size_t lastSection = golden.find("[Message Options]\r\n") + 19;
  std::vector<size_t> cuts;
  for (size_t start = 0; start < golden.size();) {
    const size_t end = golden.find("\r\n", start);
    cuts.insert(cuts.end(), {start, (start + end) / 2, end, end + 1});
    start = end + 2;
  }
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    WriteBytes(Path("cut.bsy"), golden.substr(0, cut));
    const size_t boxes = ui.Boxes().size();
    const bool opened = form.OpenSystemFile(Path("cut.bsy"), false, true);
    if (cut < lastSection) {
      ASSERT_FALSE(opened);
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      // Every reader message names the line, block records' own included (a numbered message
      // is the header's refusal).
      const std::string& text = ui.Boxes().back().Text;
      if (text.rfind("M", 0) != 0) {
        EXPECT_NE(text.find(":\nZeile "), std::string::npos) << text;
      }
      ExpectUntouched();
    } else if (opened) {
      ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
      first = form.BlockList.Get(0);
      form.Modified = true;
    }
  }
}

struct Corruption {
  const char* Name;
  const char* Find;
  const char* Replace;
  const char* Box;  // part of the box text
};

TEST_F(CorruptFileTest, BadValuesAreRefused) {
  const Corruption cases[] = {
      {"input pin 99", "1   1   2   1   16711680", "1   1   2   99   16711680", "Eingang 99"},
      {"output pin 0", "1   1   2   1   16711680", "1   0   2   1   16711680", "Ausgang 0"},
      {"block 57 does not exist", "4   1   1   1   0", "57   1   1   1   0", "Blocknummer 57"},
      {"unknown type id", "402   CCODE", "999   CCODE", "M1580"},
      {"type id without any class", "402   CCODE", "302   CCODE", "M1580"},
      {"type id -1", "402   CCODE", "-1   CCODE", "M1580"},
      {"type id -2", "402   CCODE", "-2   CCODE", "M1580"},
      {"huge block count", "[Block Count]\r\n15", "[Block Count]\r\n2147483647", "Block 15 fehlt"},
      {"51 inputs at a block", "Regler P\r\n200 100 271 151  100\r\n1",
       "Regler P\r\n200 100 271 151  100\r\n51", "Anzahl der Eingänge 51"},
      {"nine route points", "255   2   450", "255   9   450", "Stützpunkte 9"},
      {"not a number", " 2.50000000000000E+0000  1\r\n", " 2.5x  1\r\n", "Lesefehler"},
      // Integers that face, route and frame arithmetic uses stay inside what a diagram holds.
      {"left at the smallest int", "Regler P\r\n200 100", "Regler P\r\n-2147483648 100", "Koordinate -2147483648"},
      {"top at the smallest int", "Regler P\r\n200 100", "Regler P\r\n200 -2147483648", "Koordinate -2147483648"},
      {"right far beyond the diagram", "200 100 271 151", "200 100 2147483647 151", "Koordinate 2147483647"},
      {"smallest int, then no number", "Regler P\r\n200 100 271", "Regler P\r\n-2147483648 100 x", "Lesefehler"},
      {"right far before left", "200 100 271 151", "536870911 100 -3 151", "Breite -536870913"},
      {"size percent", "200 100 271 151  100", "200 100 271 151  2147483647", "Größe in Prozent"},
      {"route point", "255   2   450 126", "255   2   450 -2147483648", "Stützpunkt 1"},
      {"frame corner", "90   80   600   170", "90   80   2147483647   170", "Rahmen: Koordinate"},
      {"frame distance", "2 0 16777215 10 1 0 1", "2 0 16777215 -2147483648 1 0 1", "Rahmen: Abstand"},
      {"text font size", "Zweite Zeile\r\n10   0", "Zweite Zeile\r\n2147483647   0", "Schriftgröße"},
  };
  const std::string golden = ReadBytes(GoldenPath());
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(golden.find(c.Find), std::string::npos);
    WriteBytes(Path("bad.bsy"), ReplaceAll(golden, c.Find, c.Replace));
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(form.OpenSystemFile(Path("bad.bsy"), false, false));
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_NE(ui.Boxes().back().Text.find(c.Box), std::string::npos) << ui.Boxes().back().Text;
    ExpectUntouched();
    EXPECT_EQ(form.HistoryList[0], "");
  }
}

// The optimisation's population size is read as the file gives it: only an optimisation refuses
// a size it cannot hold, simulating the system never uses it.
TEST_F(CorruptFileTest, PopulationSizeIsReadAsTheFileGivesIt) {
  const std::string golden = ReadBytes(GoldenPath());
  for (const char* size : {"0", "501", "-7", "2147483647"}) {
    SCOPED_TRACE(size);
    ASSERT_NE(golden.find("\r\n30   8   200"), std::string::npos);
    WriteBytes(Path("pop.bsy"), ReplaceAll(golden, "\r\n30   8   200", std::string("\r\n") + size + "   8   200"));
    ASSERT_TRUE(form.OpenSystemFile(Path("pop.bsy"), false, true));
    EXPECT_EQ(form.OptControlPars.nInd, std::stoi(size));
  }
  EXPECT_TRUE(ui.Boxes().empty());
}

// A negative count reads no records of its section; reading goes on at the next section. The
// records the count left unread are passed over on the way there: the system is marked (1547),
// so that a save does not drop them without a word.
TEST_F(CorruptFileTest, NegativeCountsReadNoRecords) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> Edits;
    int Blocks, Conns, Frames, OptRows, BatchRows;
  };
  const Case cases[] = {
      {{{"[Connection Count]\r\n7", "[Connection Count]\r\n-1"}}, 15, 0, 1, 3, 3},
      {{{"[Frame Count]\r\n1", "[Frame Count]\r\n-5"}}, 15, 7, 0, 3, 3},
      {{{"[Optimization Parameters Count]\r\n3", "[Optimization Parameters Count]\r\n-1"}}, 15, 7, 1, 0, 3},
      {{{"[Batch Parameters Count]\r\n3", "[Batch Parameters Count]\r\n-2147483648"}}, 15, 7, 1, 3, 0},
      {{{"[Block Count]\r\n15", "[Block Count]\r\n-3"}, {"[Connection Count]\r\n7", "[Connection Count]\r\n-7"}},
       0, 0, 1, 3, 3},
  };
  const std::string golden = ReadBytes(GoldenPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Edits[0].second);
    std::string text = golden;
    for (const auto& [find, replace] : c.Edits) {
      ASSERT_NE(text.find(find), std::string::npos) << find;
      text = ReplaceAll(text, find, replace);
    }
    WriteBytes(Path("negativ.bsy"), text);
    const size_t boxes = ui.Boxes().size();
    ASSERT_TRUE(form.OpenSystemFile(Path("negativ.bsy"), false, true));
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(ui.Boxes().back().Text, "M1547");
    EXPECT_TRUE(form.PluginDataSkipped);
    EXPECT_EQ(form.BlockList.Count(), c.Blocks);
    EXPECT_EQ(form.ConnList.Count(), c.Conns);
    EXPECT_EQ(form.FrameList.Count(), c.Frames);
    EXPECT_EQ(form.OptParList.Count(), c.OptRows);
    EXPECT_EQ(form.BatchParList.Count(), c.BatchRows);
    EXPECT_EQ(form.MessageLogFileName, "Meldungen.LOG");
  }
}

// The header of a protected file sets read-only, access mode and project information; a body
// that then fails takes all of that back.
TEST_F(CorruptFileTest, HeaderStateOfABrokenFileIsTakenBack) {
  std::string bad = ReplaceAll(ReadBytes(GoldenPath()), "100   \r\n36686",
                               "1   " + InvertPassword("geheim") + "\r\n1");
  bad = ReplaceAll(bad, "! Golden-Datei", "! Anderes Projekt");
  bad = ReplaceAll(bad, "4   1   1   1   0", "4   1   1   77   0");
  WriteBytes(Path("geschuetzt.bsy"), bad);
  form.AskFilePassword = [](const std::string&, int32_t, const std::string&, std::string&) { return false; };
  EXPECT_FALSE(form.OpenSystemFile(Path("geschuetzt.bsy"), false, true));
  EXPECT_FALSE(form.ReadOnly);
  EXPECT_EQ(form.FileAccessMode, 100);
  EXPECT_EQ(form.FilePassword, "");
  EXPECT_EQ(form.ProjectInfo.Line(6), "Golden-Datei");
  ExpectUntouched();
}

// Values the file gives without a meaning of their own are read as they stand; the interface of
// a superblock file opened as a system is passed over whatever its pin count.
TEST_F(CorruptFileTest, UnusualValuesAreReadAsTheFileGivesThem) {
  const std::string golden = ReadBytes(GoldenPath());
  const std::string line = "   1   1   0  1   1   0   3   1   5";
  ASSERT_NE(golden.find(line), std::string::npos);
  WriteBytes(Path("seltsam.bsy"), ReplaceAll(golden, line, "   1   4   0  1   7   0   3   1   9"));
  ASSERT_TRUE(form.OpenSystemFile(Path("seltsam.bsy"), false, true));
  EXPECT_EQ(form.ProgressDisplay, 4);
  EXPECT_EQ(form.IntegrationMethod, 7);
  EXPECT_EQ(form.ThreadPriority, 9);

  // A second wire into an input already fed: both wires are read, the later one feeds it.
  WriteBytes(Path("doppelt.bsy"), ReplaceAll(golden, "4   1   1   1   0", "4   1   2   1   0"));
  ASSERT_TRUE(form.OpenSystemFile(Path("doppelt.bsy"), false, true));
  const model::TBlock* fed = form.BlockList.Get(2);
  const model::TConnection* last = nullptr;
  int wires = 0;
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    if (conn->DestBlock == fed && conn->DestInput == 1) last = conn, ++wires;
  }
  EXPECT_EQ(wires, 2);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(fed->Inputs[1].Source, last->SourceBlock);

  const size_t body = golden.find("[Block Count]");
  std::string pins = "51   0\r\n";
  for (int i = 0; i < 51; ++i) pins += "Glied\r\n0   1\r\n";
  WriteBytes(Path("gross.sbl"), golden.substr(0, body) + pins + "[Export Parameter Count]\r\n0\r\n" +
                                    golden.substr(body));
  EXPECT_TRUE(form.OpenSystemFile(Path("gross.sbl"), false, true));
  EXPECT_EQ(form.BlockList.Count(), 15);
}

TEST_F(CorruptFileTest, MissingFileAndOpenDuringARun) {
  // A folder of the name is no system file either: both are files that do not exist.
  std::filesystem::create_directories(Path("ordner.bsy"));
  for (const char* name : {"fehlt.bsy", "ordner.bsy"}) {
    SCOPED_TRACE(name);
    const size_t boxes = ui.Boxes().size();
    TMainForm::TOpenOutcome outcome = TMainForm::TOpenOutcome::Opened;
    EXPECT_FALSE(form.OpenSystemFile(Path(name), false, true, &outcome));
    EXPECT_EQ(outcome, TMainForm::TOpenOutcome::Missing);
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(ui.Boxes().back().Text, "M1141");
    EXPECT_EQ(ui.Boxes().back().Caption, "M1008");
    EXPECT_EQ(ui.Boxes().back().Flags, MB_ICONERROR);
  }
  form.Running = true;
  EXPECT_FALSE(form.OpenSystemFile(GoldenPath(), false, true));
  EXPECT_EQ(ui.Boxes().back().Text, "M1125");
  EXPECT_EQ(ui.Boxes().back().Caption, "RT-VELIX");
  form.Running = false;
  ExpectUntouched();
}

}  // namespace
}  // namespace velix::shell::test
