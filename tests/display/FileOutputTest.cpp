// The signal file output in whole runs: a constant through a PT1 lag written as a *.SIM file
// and compared with the closed-form step response; intervals, offline writing, batch names,
// the probe that must not harm an existing file when the run is refused, and the refusal of a
// name that still holds a wildcard (never chosen).
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "blocks/display/FFTBlock.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/Settings.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "platform/FileLock.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/RealText.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

struct TSimLine {
  long double T, Y;
};

// Parses "time   value" lines; "!" lines are skipped.
std::vector<TSimLine> ReadSim(const std::string& name) {
  std::vector<TSimLine> lines;
  std::istringstream in(ReadBytes(name));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '!') continue;
    EXPECT_EQ(line.size(), 49u) << line;
    TSimLine l{};
    EXPECT_TRUE(rtl::ParseRealItem(std::string_view(line).substr(0, 23), l.T)) << line;
    EXPECT_TRUE(rtl::ParseRealItem(std::string_view(line).substr(26), l.Y)) << line;
    EXPECT_EQ(line.substr(23, 3), "   ");
    lines.push_back(l);
  }
  return lines;
}

// Constant 2 -> PT1 (K 1.5, T 0.5, exact discretisation) -> file output and time plot.
struct TPt1Diagram {
  TDisplayForm F;
  blocks::TConst* Const;
  blocks::TPT1* Lag;
  TFileOutput* Out;
  TZeitverlauf* Plot;
  TPt1Diagram() {
    Const = Add(F.Form, new blocks::TConst(&F.Form, 0, 0, false, -1));
    Const->C = 2;
    Lag = Add(F.Form, new blocks::TPT1(&F.Form));
    Out = Add(F.Form, new TFileOutput(&F.Form));
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
    Lag->K = 1.5L, Lag->T = 0.5L;
    Wire(F.Form, Const, 1, Lag, 1);
    Wire(F.Form, Lag, 1, Out, 1);
    Wire(F.Form, Lag, 1, Plot, 1);
    Out->FileName = F.File("pt1.sim");
    blocks::test::SetRun(F.Form, 0.01L, 300, 2);
  }
};

TEST(FileOutput, Pt1StepResponseEqualsClosedForm) {
  TPt1Diagram d;
  ASSERT_TRUE(RunSystem(d.F.Form));
  const auto lines = ReadSim(d.Out->FileName);
  ASSERT_EQ(lines.size(), 301u);
  long double worst = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const long double t = k * 0.01L;
    EXPECT_EQ(rtl::RealToText23(lines[k].T), rtl::RealToText23(t)) << k;
    const long double y = 3.0L * (1 - std::exp(-t / 0.5L));
    worst = std::max(worst, std::fabs(lines[k].Y - y) / 3.0L);
  }
  // The 15 digits of the text form: the last line holds the lag's last output, the last digit
  // may differ by rounding.
  EXPECT_NEAR(lines.back().Y, d.Lag->Outputs[1], 5e-15L * 3);
  // The run is the exact hold of the lag up to the matrix exponential's series, which stops
  // once its remainder is below 1e-10 / h = 1e-8 in the integral over one step (about h):
  // H and 1 - Phi = -A W then lie within 1e-6 of theirs relatively, the response
  // H / (1 - Phi) (1 - Phi^k) within about 2e-6.
  EXPECT_LT(worst, 2e-6L);
  // The time plot saw the same run.
  EXPECT_EQ(d.Plot->Plot.TimeValues.Count(), 301);
  EXPECT_NEAR(d.Plot->Plot.SignalValues[1].GetValue(300), 3 * (1 - std::exp(-6.0)), 1e-6);
}

TEST(FileOutput, IntervalsAndOfflineWriting) {
  struct Case {
    long double Interval;
    size_t Lines;
    long double SecondTime;
  } cases[] = {{0, 301, 0.01L}, {0.004L, 301, 0.01L}, {0.03L, 101, 0.03L}, {0.25L, 13, 0.25L}};
  for (const Case& c : cases) {
    std::string online;
    for (uint8_t offline : {0, 1}) {
      TPt1Diagram d;
      d.Out->OutputInterval = c.Interval;
      d.Out->Offline = offline;
      ASSERT_TRUE(RunSystem(d.F.Form));
      const auto lines = ReadSim(d.Out->FileName);
      ASSERT_EQ(lines.size(), c.Lines) << static_cast<double>(c.Interval);
      EXPECT_EQ(rtl::RealToText23(lines[1].T), rtl::RealToText23(c.SecondTime));
      if (offline == 0)
        online = ReadBytes(d.Out->FileName);
      else
        EXPECT_EQ(ReadBytes(d.Out->FileName), online) << static_cast<double>(c.Interval);
    }
  }
}

TEST(FileOutput, BatchNameAndLines) {
  TPt1Diagram d;
  d.Out->FileName = d.F.File("lauf{#b}.sim");
  EXPECT_EQ(d.Out->ResolveBatchName(d.Out->FileName), d.F.File("lauf.sim"));
  d.F.Form.BatchRunActive = true;
  d.F.Form.BatchRunNumber = 12;
  d.F.Form.BatchRunText = "K = 1.5";
  d.F.Form.SystemFileName = "anlage.bsy";
  EXPECT_EQ(d.Out->ResolveBatchName(d.Out->FileName), d.F.File("lauf12.sim"));
  blocks::test::SetRun(d.F.Form, 0.01L, 3, 2);
  ASSERT_TRUE(RunSystem(d.F.Form));
  const std::string text = ReadBytes(d.F.File("lauf12.sim"));
  const std::string first = "! Created by Batch run from anlage.bsy  generated ";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find("\r\n! K = 1.5\r\n"), std::string::npos);
  EXPECT_EQ(ReadSim(d.F.File("lauf12.sim")).size(), 4u);
  EXPECT_EQ(TFileOutput::WithDefaultExtension("ergebnis"), "ergebnis.SIM");
  EXPECT_EQ(TFileOutput::WithDefaultExtension("a.b"), "a.b");
}

// A run refused by another block's check must leave the previous results in place.
TEST(FileOutput, RefusedRunKeepsTheOldFile) {
  TPt1Diagram d;
  ASSERT_TRUE(RunSystem(d.F.Form));
  const std::string before = ReadBytes(d.Out->FileName);
  ASSERT_FALSE(before.empty());
  TScriptedUiServices ui;
  d.F.Form.Ui = &ui;
  // A block that refuses the run in the check before it: a second file output whose name is
  // still a pattern.
  auto* pattern = Add(d.F.Form, new TFileOutput(&d.F.Form));
  pattern->FileName = "*.SIM";
  EXPECT_FALSE(RunSystem(d.F.Form, ui));
  EXPECT_EQ(ReadBytes(d.Out->FileName), before);

  // A file that cannot be created refuses the run: the block's name and text 1118 with the file,
  // caption 1116, error icon; the old file stays.
  pattern->Passive = true;
  const std::string kept = d.Out->FileName;
  d.Out->FileName = d.F.File("fehlt/pt1.sim");
  EXPECT_FALSE(RunSystem(d.F.Form, ui));
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_EQ(ui.Boxes().back().Text, d.Out->BlockName + ": " + LoadResString(1118) + " (\"" + d.Out->FileName + "\")");
  EXPECT_EQ(ui.Boxes().back().Caption, LoadResString(1116));
  EXPECT_EQ(ui.Boxes().back().Flags & 0xF0, MB_ICONERROR);
  EXPECT_EQ(ReadBytes(kept), before);
  d.F.Form.Ui = nullptr;
}

// A run holds its output file, so that a second run writing the same file (here or in another
// program) is refused at its start and leaves the first run's file alone.
TEST(FileOutput, FileHeldByAnotherRunRefusesTheRun) {
  TPt1Diagram d;
  ASSERT_TRUE(RunSystem(d.F.Form));
  const std::string before = ReadBytes(d.Out->FileName);
  // Held from the run's checks to its end.
  EXPECT_FALSE(platform::FileLockedElsewhere(d.Out->FileName));
  d.F.Form.FileClaims.BeginRun();
  ASSERT_TRUE(d.Out->CanSimulate());
  EXPECT_TRUE(platform::FileLockedElsewhere(d.Out->FileName));
  d.Out->InitSimulation();
  d.Out->AfterSimulation();
  EXPECT_TRUE(platform::FileLockedElsewhere(d.Out->FileName));
  d.F.Form.FileClaims.EndRun();
  EXPECT_FALSE(platform::FileLockedElsewhere(d.Out->FileName));
  ASSERT_TRUE(RunSystem(d.F.Form));
  ASSERT_EQ(ReadBytes(d.Out->FileName), before);

  // Another run holds it: refused with a message naming block and file; the file untouched.
  const int other = ::open(d.Out->FileName.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(platform::LockOpenFile(other));
  TScriptedUiServices ui;
  d.F.Form.Ui = &ui;
  EXPECT_FALSE(RunSystem(d.F.Form, ui));
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_EQ(ui.Boxes().back().Text, d.Out->BlockName + ": Die Ausgabedatei \"" + d.Out->FileName +
                                        "\" wird gerade von einem anderen Lauf geschrieben.");
  EXPECT_EQ(ReadBytes(d.Out->FileName), before);
  ::close(other);
  EXPECT_TRUE(RunSystem(d.F.Form, ui));
  d.F.Form.Ui = nullptr;
}

// A constant wired into a table output (table) or a signal file output writing `file`.
model::TBlock* ConstantInto(TDisplayForm& f, bool table, const std::string& file) {
  auto* source = Add(f.Form, new blocks::TConst(&f.Form, 0, 0, false, -1));
  model::TBlock* out = nullptr;
  if (table) {
    auto* t = Add(f.Form, new TTabFileOutput(&f.Form));
    t->FileName = file;
    out = t;
  } else {
    auto* o = Add(f.Form, new TFileOutput(&f.Form));
    o->FileName = file;
    out = o;
  }
  Wire(f.Form, source, 1, out, 1);
  return out;
}

// A name still holding "*" or "?" (the dialog's pattern, never chosen) refuses the run with the
// block's message and leaves no file behind; a chosen name in the same folder runs.
TEST(FileOutput, WildcardNamesRefuseTheRunOfBothFileOutputs) {
  struct Case {
    const char* Name;
    bool Table;
    bool Runs;
    int Text;
  } cases[] = {
      {"*.SIM", false, false, 1118}, {"lauf?.sim", false, false, 1118}, {"lauf.sim", false, true, 0},
      {"*.XLS", true, false, 1008},  {"tab?.xls", true, false, 1008},   {"tab.xls", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    TScriptedUiServices ui;
    f.Form.Ui = &ui;
    model::TBlock* out = ConstantInto(f, c.Table, f.File(c.Name));
    blocks::test::SetRun(f.Form, 0.1L, 10, 1);
    EXPECT_EQ(RunSystem(f.Form, ui), c.Runs);
    const auto files = std::distance(std::filesystem::directory_iterator(f.Dir), {});
    EXPECT_EQ(files, c.Runs ? 1 : 0);
    if (!c.Runs) {
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].Text, out->BlockName + ": " + LoadResString(c.Text));
      EXPECT_EQ(ui.Boxes()[0].Caption, LoadResString(1116));
    }
    f.Form.Ui = nullptr;
  }
}

// With the general setting "Create Bak Files" a run start of the table output keeps the previous
// file under its backup name; the signal file output creates its file anew whatever the setting
// says, as does the table output without it.
TEST(FileOutput, OnlyTheTableOutputKeepsABackupWhenTheSettingAsks) {
  struct Case {
    bool Table, Setting;
    const char *Name, *Backup;
    bool Backups;  // whether the backup is made
  } cases[] = {
      {false, true, "OUT.SIM", "OUT.~.SIM", false},
      {false, false, "OUT.SIM", "OUT.~.SIM", false},
      {true, true, "T.XLS", "T.~.XLS", true},
      {true, false, "T.XLS", "T.~.XLS", false},
  };
  const bool setting = GeneralSettings().CreateBakFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Setting ? " with backups" : " without"));
    GeneralSettings().CreateBakFiles = c.Setting;
    TDisplayForm f;
    std::ofstream(f.File(c.Name), std::ios::binary) << "old\r\n";
    ConstantInto(f, c.Table, f.File(c.Name));
    blocks::test::SetRun(f.Form, 0.1L, 3, 1);
    EXPECT_TRUE(RunSystem(f.Form));
    EXPECT_NE(ReadBytes(f.File(c.Name)).find("0"), std::string::npos);
    EXPECT_EQ(ReadBytes(f.File(c.Name)).find("old"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(f.File(c.Backup)), c.Backups);
    if (c.Backups) {
      EXPECT_EQ(ReadBytes(f.File(c.Backup)), "old\r\n");
    }
  }
  GeneralSettings().CreateBakFiles = setting;
}

}  // namespace
}  // namespace velix::display::test
