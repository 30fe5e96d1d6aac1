// The table-file output: name placeholders, cell texts, heading and line layout, triggers,
// appending, and the day change of a dated name.
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "blocks/display/LineFile.h"
#include "foundation/FileServices.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "model/Connection.h"
#include "shell/RunOutcome.h"
#include "tests/display/DisplayFixture.h"
#include "tests/support/OtherProgram.h"

namespace velix::display::test {
namespace {

TEST(TabFileOutput, PlaceholdersExpand) {
  TDisplayForm f;  // the clock stands at 07.03.2026 09:05:04
  TTabFileOutput t(&f.Form);
  struct Case {
    std::string Name;
    bool Batch;
    std::string Want;
  } cases[] = {
      {"c:\\daten\\mess{#date}.xls", false, "C:\\DATEN\\MESS070326.XLS"},
      {"lauf{#B}_{#HDATE}.xls", true, "LAUF7_26030709.XLS"},
      {"lauf{#B}.xls", false, "LAUF.XLS"},
      // Only the first of each placeholder is replaced.
      {"{#DATE}{#DATE}{#B}{#B}", true, "070326{#DATE}7{#B}"},
  };
  for (const Case& c : cases) {
    f.Form.BatchRunActive = c.Batch;
    f.Form.BatchRunNumber = 7;
    t.FileName = c.Name;
    EXPECT_EQ(t.ResolveFileName(), c.Want) << c.Name;
  }
}

TEST(TabFileOutput, CellTexts) {
  TDisplayForm f;
  TTabFileOutput t(&f.Form);
  EXPECT_EQ(t.NumberText(0.5L, 24, true), std::string(13, ' ') + "0,5" + std::string(8, ' '));
  EXPECT_EQ(t.NumberText(1234.5L, 16, false), std::string(10, ' ') + "1234.5");
  EXPECT_EQ(t.NumberText(1e-20L, 16, true), std::string(11, ' ') + "1E-20");
  t.AutoFormat = false, t.FixedWidth = 4, t.FixedDecimals = 2;
  EXPECT_EQ(t.NumberText(3.14159L, 16, true), "3,14" + std::string(12, ' '));
  EXPECT_EQ(t.NumberText(-123456.789L, 16, false), "-123456.79" + std::string(6, ' '));
  t.TimeColumn = 2;
  EXPECT_EQ(t.ClockText(), "09:05:04" + std::string(16, ' '));
  t.TimeColumn = 3;
  EXPECT_EQ(t.ClockText(), "07.03.2026 09:05:04" + std::string(5, ' '));
}

struct TTabDiagram {
  TDisplayForm F;
  TSignal* A;
  TSignal* B;
  TSignal* Trigger;
  TTabFileOutput* Out;
  explicit TTabDiagram(int dataInputs) {
    A = Add(F.Form, new TSignal(&F.Form, [](long double t) { return 10 * t; }));
    B = Add(F.Form, new TSignal(&F.Form, [](long double t) { return -t; }));
    // HIGH at steps 2, 3 and 5 (t = 0.2, 0.3, 0.5).
    Trigger = Add(F.Form, new TSignal(&F.Form, [](long double t) {
      const int k = static_cast<int>(std::lround(t * 10));
      return (k == 2 || k == 3 || k == 5) ? 5.0L : 0.0L;
    }));
    A->BlockName = "Weg", B->BlockName = "Kraft", Trigger->BlockName = "Takt";
    Out = Add(F.Form, new TTabFileOutput(&F.Form));
    Out->NumInputs = static_cast<uint8_t>(dataInputs + 1);
    Out->FileName = F.File("tab.xls");
    blocks::test::SetRun(F.Form, 0.1L, 6, 0);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(HostFileName(Out->ResolveFileName())));
    std::string l;
    while (std::getline(in, l)) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
  }
};

TEST(TabFileOutput, LayoutWithUnwiredInputBetween) {
  TTabDiagram d(3);
  Wire(d.F.Form, d.A, 1, d.Out, 1);
  Wire(d.F.Form, d.B, 1, d.Out, 3);  // input 2 stays unwired: no cell, no separator
  d.Out->OtherColumnsComma = false;
  ASSERT_TRUE(RunSystem(d.F.Form));
  const auto lines = d.Lines();
  ASSERT_EQ(lines.size(), 8u);  // heading, time 0 and six steps
  EXPECT_EQ(lines[0], "Zeit" + std::string(20, ' ') + "\tWeg" + std::string(13, ' ') + "\tKraft" + std::string(11, ' '));
  EXPECT_EQ(lines[2], std::string(13, ' ') + "0,1" + std::string(8, ' ') + "\t" + std::string(15, ' ') + "1\t" +
                          std::string(12, ' ') + "-0.1");
  EXPECT_EQ(d.Out->PinLabels(), "123C");
}

// The file is Windows-1252, one byte per character: a block name with umlauts is padded to 16
// characters like any other, so that the columns of the heading line stay aligned.
TEST(TabFileOutput, HeadingNamesArePaddedByCharacters) {
  struct Case {
    std::string Name;     // the source block's name
    std::string Stored;   // its cell in the file, Windows-1252
  } cases[] = {
      {"Größe", "Gr\xF6\xDF" "e" + std::string(11, ' ')},
      {"Übergangsfunktiö", "\xDC" "bergangsfunkti\xF6"},  // 16 characters: no blank
      {"Weg", "Weg" + std::string(13, ' ')},
  };
  for (const Case& c : cases) {
    TTabDiagram d(1);
    d.A->BlockName = c.Name;
    Wire(d.F.Form, d.A, 1, d.Out, 1);
    ASSERT_TRUE(RunSystem(d.F.Form));
    const auto lines = d.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Zeit" + std::string(20, ' ') + "\t" + c.Stored) << c.Name;
  }
}

TEST(TabFileOutput, TriggerModes) {
  struct Case {
    bool Edge;
    std::vector<std::string> Times;  // the time cells written, trimmed
  } cases[] = {{false, {"0.2", "0.3", "0.5"}}, {true, {"0.2", "0.5"}}};
  for (const Case& c : cases) {
    TTabDiagram d(1);
    Wire(d.F.Form, d.A, 1, d.Out, 1);
    Wire(d.F.Form, d.Trigger, 1, d.Out, 2);
    d.Out->EdgeTrigger = c.Edge;
    d.Out->WriteNames = false;
    d.Out->FirstColumnComma = false;
    d.Out->SemicolonSeparator = true;
    ASSERT_TRUE(RunSystem(d.F.Form));
    const auto lines = d.Lines();
    ASSERT_EQ(lines.size(), c.Times.size()) << c.Edge;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string cell = lines[k].substr(0, 24);
      EXPECT_EQ(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1),
                c.Times[k]);
      EXPECT_EQ(lines[k][24], ';');
    }
  }
}

// A file size limit for this process while it lives (writes beyond it fail with EFBIG instead
// of a signal).
struct TFileSizeLimit {
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
};

// A line that does not reach the file (here: a file size limit) is reported once, naming block
// and file; the run goes on to its end but ends as ended on an error (exit status 2 unattended).
TEST(TabFileOutput, FailedLineWriteIsReportedAndTheRunEndsOnAnError) {
  TTabDiagram d(1);
  Wire(d.F.Form, d.A, 1, d.Out, 1);
  d.Out->WriteNames = false;
  d.Out->BlockName = "Tabelle";
  TScriptedUiServices ui;
  d.F.Form.Ui = &ui;
  bool ran = false;
  {
    // The line at the start (43 bytes) and the next fit, the third does not.
    TFileSizeLimit limit(100);
    ran = RunSystem(d.F.Form, ui);
  }
  ASSERT_TRUE(ran);
  ASSERT_EQ(ui.Boxes().size(), 1u) << "five lines fail, one box";
  const std::string file = HostFileName(d.Out->ResolveFileName());
  EXPECT_EQ(ui.Boxes()[0].Text.rfind("Tabelle: ", 0), 0u) << ui.Boxes()[0].Text;
  EXPECT_NE(ui.Boxes()[0].Text.find(file), std::string::npos) << ui.Boxes()[0].Text;
  // What reached the file of the cut line was taken back: the two whole lines.
  EXPECT_EQ(std::filesystem::file_size(file), 86u);
  EXPECT_EQ(d.F.Form.CurrentTime, d.F.Form.EndTime) << "the run goes on to its end";
  EXPECT_EQ(shell::ClassifyRunEnd(d.F.Form, true, false), shell::TRunEnd::Failed);

  // The next run starts without the failure of the last.
  ASSERT_TRUE(RunSystem(d.F.Form, ui));
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(shell::ClassifyRunEnd(d.F.Form, true, false), shell::TRunEnd::Completed);
}

TEST(TabFileOutput, AppendKeepsOldLinesAndAddsAHeading) {
  TTabDiagram d(1);
  Wire(d.F.Form, d.A, 1, d.Out, 1);
  d.Out->OutputInterval = 0.3L;
  ASSERT_TRUE(RunSystem(d.F.Form));
  EXPECT_EQ(d.Lines().size(), 4u);  // heading, 0, 0.3, 0.6
  d.Out->AppendToFile = true;
  d.F.Form.BatchRunActive = true;  // no "!" lines when appending
  ASSERT_TRUE(RunSystem(d.F.Form));
  const auto lines = d.Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4].substr(0, 4), "Zeit");
}

TEST(TabFileOutput, NewDayStartsANewDatedFile) {
  TTabDiagram d(1);
  Wire(d.F.Form, d.A, 1, d.Out, 1);
  d.Out->FileName = d.F.File("tag{#DATE}.xls");
  // Midnight passes between the steps at t = 0.2 and t = 0.3.
  const TMainForm& form = d.F.Form;
  d.F.Env.Now = [&form] {
    return rtl::EncodeDate(2026, 3, form.CurrentTime > 0.25L ? 8 : 7) + rtl::EncodeTime(23, 59, 59, 0);
  };
  ASSERT_TRUE(RunSystem(d.F.Form));
  const std::string first = ReadBytes(d.F.File("TAG070326.XLS"));
  const std::string second = ReadBytes(d.F.File("TAG080326.XLS"));
  EXPECT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.substr(0, 4), "Zeit");
  // The old day's file holds the heading and the lines of t = 0 .. 0.2; the new one starts
  // with its heading and the first line at the step of the day change.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 4);
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 2 + 3);
}

// The new day's name is a file like any the run starts with: another writer of the run, another
// program's run and, with backups on, another program's file under its backup name are each left
// whole, and the run ends on an error naming the file; a free name gets its file, and the old one
// its backup.
TEST(TabFileOutput, ANewDaysFileIsClaimedAsTheRunsFirstFileIs) {
  enum class TCase { Free, SameRunWriter, AnotherProgram, BackupFree, BackupHeldElsewhere };
  struct TRow {
    const char* Name;
    TCase Case;
  };
  const TRow rows[] = {
      {"a free name", TCase::Free},
      {"another writer of the run", TCase::SameRunWriter},
      {"another program's run", TCase::AnotherProgram},
      {"backups on, the backup name free", TCase::BackupFree},
      {"backups on, another program holds the backup name", TCase::BackupHeldElsewhere},
  };
  const bool bak = GeneralSettings().CreateBakFiles;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TTabDiagram d(1);
    TScriptedUiServices ui;
    d.F.Form.Ui = &ui;
    Wire(d.F.Form, d.A, 1, d.Out, 1);
    d.Out->FileName = d.F.File("tag{#DATE}.xls");
    const TMainForm& form = d.F.Form;
    d.F.Env.Now = [&form] {
      return rtl::EncodeDate(2026, 3, form.CurrentTime > 0.25L ? 8 : 7) + rtl::EncodeTime(23, 59, 59, 0);
    };
    const std::string next = d.F.File("TAG080326.XLS");
    const std::string backup = BackupFileName(next);
    const bool backups = row.Case == TCase::BackupFree || row.Case == TCase::BackupHeldElsewhere;
    GeneralSettings().CreateBakFiles = backups;
    if (row.Case != TCase::SameRunWriter) std::ofstream(next, std::ios::binary) << "ALT\r\n";
    if (row.Case == TCase::BackupHeldElsewhere) std::ofstream(backup, std::ios::binary) << "FREMD\r\n";
    TTabFileOutput* other = nullptr;
    if (row.Case == TCase::SameRunWriter) {
      other = Add(d.F.Form, new TTabFileOutput(&d.F.Form));
      other->BlockName = "Zweite";
      other->NumInputs = 2;
      other->FileName = next;
      Wire(d.F.Form, d.B, 1, other, 1);
    }
    std::unique_ptr<velix::test::TSecondProgramHolds> held;
    if (row.Case == TCase::AnotherProgram) held = std::make_unique<velix::test::TSecondProgramHolds>(next);
    if (row.Case == TCase::BackupHeldElsewhere) held = std::make_unique<velix::test::TSecondProgramHolds>(backup);
    if (held) {
      ASSERT_TRUE(held->Held);
    }
    // A file the run cannot write ends it with the run-time library's error, which the program
    // shows as the command's message.
    bool ran = false;
    std::string told;
    try {
      ran = RunSystem(d.F.Form, ui);
    } catch (const std::exception& e) {
      told = std::string(e.what()) + "\n";
    }
    held.reset();
    GeneralSettings().CreateBakFiles = bak;
    d.F.Form.Ui = nullptr;
    for (const auto& box : ui.Boxes()) told += box.Text + "\n";
    const std::string written = ReadBytes(next);
    const bool refused = row.Case == TCase::SameRunWriter || row.Case == TCase::AnotherProgram ||
                         row.Case == TCase::BackupHeldElsewhere;
    if (!refused) {
      EXPECT_TRUE(ran) << told;
      EXPECT_EQ(written.substr(0, 4), "Zeit");
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2 + 3);
      EXPECT_EQ(ReadBytes(backup), row.Case == TCase::BackupFree ? "ALT\r\n" : "") << "the backup";
      continue;
    }
    EXPECT_FALSE(ran);
    EXPECT_NE(told.find(row.Case == TCase::BackupHeldElsewhere ? backup : next), std::string::npos) << told;
    if (row.Case == TCase::SameRunWriter) {
      // The other block's file holds its heading and every line it wrote until the run ended.
      EXPECT_EQ(written.substr(0, 4), "Zeit");
      EXPECT_EQ(written.find("Weg"), std::string::npos) << "the dated block wrote into it";
    } else {
      EXPECT_EQ(written, "ALT\r\n") << "a file another program holds was replaced";
    }
    if (row.Case == TCase::BackupHeldElsewhere) {
      EXPECT_EQ(ReadBytes(backup), "FREMD\r\n");
    }
  }
}

TEST(TabFileOutput, DataInputCountMovesTheTrigger) {
  TTabDiagram d(3);
  TScriptedUiServices ui;
  d.F.Form.Ui = &ui;
  Wire(d.F.Form, d.A, 1, d.Out, 2);
  Wire(d.F.Form, d.Trigger, 1, d.Out, 4);
  EXPECT_FALSE(d.Out->SetDataInputCount(1));  // input 2 is wired
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(d.Out->NumInputs, 4);
  ASSERT_TRUE(d.Out->SetDataInputCount(2));
  EXPECT_EQ(d.Out->NumInputs, 3);
  EXPECT_EQ(d.Out->Inputs[3].Source, d.Trigger);
  EXPECT_EQ(d.Out->Inputs[4].Source, nullptr);
  EXPECT_EQ(model::ConnListItem(d.F.Form.ConnList, 1)->DestInput, 3);
  ASSERT_TRUE(d.Out->SetDataInputCount(12));
  EXPECT_EQ(d.Out->Inputs[13].Source, d.Trigger);
  EXPECT_EQ(d.Out->PinLabels(), "1234567891&01&11&2C");
  d.F.Form.Ui = nullptr;
}

}  // namespace
}  // namespace velix::display::test
