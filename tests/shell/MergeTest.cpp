// Merging another system file: the merged part lies below the open one and both run as each
// alone; a broken or refused file leaves the open system byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/RecordBounds.h"
#include "platform/Clock.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "shell/SystemFile.h"
#include "shell/SystemMerge.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

namespace fs = std::filesystem;

const std::string kPid = std::string(VELIX_SOURCE_DIR) + "/examples/PID.BSY";
const std::string kPt2 = std::string(VELIX_SOURCE_DIR) + "/examples/PT2.BSY";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class MergeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    cwd = fs::current_path();
    fs::current_path(dir);  // the examples' signal files are written to the current folder
  }
  void TearDown() override {
    fs::current_path(cwd);
    ShellTest::TearDown();
  }
  // Runs the form headless; the bytes of the signal file it wrote, which is removed.
  std::string RunAndTake(TMainForm& f, const std::string& signalFile) {
    TFakeClock clock;
    TRunEnvironment env;
    TSimulationRun run(f, ui, clock, env);
    EXPECT_TRUE(run.RunToEnd());
    std::string bytes = ReadBytes(Path(signalFile));
    fs::remove(Path(signalFile));
    return bytes;
  }
  // The signal file of a system run alone, for `endTime` seconds.
  std::string AloneOutput(const std::string& file, const std::string& signalFile, long double endTime) {
    TMainForm alone;
    alone.Ui = &ui;
    alone.MessageText = form.MessageText;
    EXPECT_TRUE(alone.OpenSystemFile(file, false, true));
    alone.EndTime = endTime;
    return RunAndTake(alone, signalFile);
  }
  std::string Saved() {
    const std::string path = Path("saved.bsy");
    form.CurrentDayNumber = [] { return 46000; };
    EXPECT_TRUE(form.SaveAs(path));
    return ReadBytes(path);
  }
  fs::path cwd;
};

TEST_F(MergeTest, Pt2MergedBelowPidAndBothPartsRunAsEachAlone) {
  ASSERT_TRUE(form.OpenSystemFile(kPid, false, true));
  form.SnapToGrid = false;  // the places below are the file's, moved by dy only
  const std::string pidInfo = form.ProjectInfo.Line(1);
  ASSERT_EQ(form.BlockList.Count(), 8);
  // The lowest PID block ("Datei", 560 200 631 251) ends at 251; two grid pitches of 25 below.
  const TMergeResult r = MergeSystemFile(form, kPt2);
  ASSERT_TRUE(r.Merged) << (BoxTexts().empty() ? "" : BoxTexts().back());
  EXPECT_EQ(r.Dy, 301);
  ASSERT_EQ(form.BlockList.Count(), 12);
  ASSERT_EQ(form.ConnList.Count(), 14);
  struct Place {
    int index, x, y;
  };
  // The PT2 file's places: Sprung 50 100, PT2 200 100, Zeitverlauf 350 60, Datei 350 220.
  for (const Place& p : {Place{8, 50, 401}, Place{9, 200, 401}, Place{10, 350, 361}, Place{11, 350, 521}}) {
    const model::TBlock* b = form.BlockList.Get(p.index);
    EXPECT_EQ(b->xPos, p.x) << b->BlockName;
    EXPECT_EQ(b->yPos, p.y) << b->BlockName;
  }
  // The merged wires join the merged blocks: PT2's wire 3 runs from its block 1 to its block 3.
  const model::TConnection* last = form.ConnList.Get(13);
  EXPECT_EQ(last->SourceBlock, form.BlockList.Get(9));
  EXPECT_EQ(last->DestBlock, form.BlockList.Get(11));
  EXPECT_EQ(form.BlockList.Get(11)->Inputs[1].Source, form.BlockList.Get(9));
  EXPECT_TRUE(form.Modified);
  // The merged file's project information replaces the system's.
  EXPECT_NE(form.ProjectInfo.Line(1), pidInfo);
  EXPECT_EQ(form.ProjectInfo.Line(1), "Beispiel PT2.BSY");

  // Saved and opened again, the merged system runs PID's 30 s; each part writes what it
  // writes alone over the same time.
  const std::string mergedFile = Path("merged.bsy");
  form.CurrentDayNumber = [] { return 46000; };
  ASSERT_TRUE(form.SaveAs(mergedFile));
  TMainForm merged;
  merged.Ui = &ui;
  merged.MessageText = form.MessageText;
  ASSERT_TRUE(merged.OpenSystemFile(mergedFile, false, true));
  TFakeClock clock;
  TRunEnvironment env;
  TSimulationRun run(merged, ui, clock, env);
  ASSERT_TRUE(run.RunToEnd());
  const std::string pidMerged = ReadBytes(Path("PID.SIM")), pt2Merged = ReadBytes(Path("PT2.SIM"));
  fs::remove(Path("PID.SIM"));
  fs::remove(Path("PT2.SIM"));
  ASSERT_GT(pt2Merged.size(), 1000u);
  EXPECT_TRUE(pidMerged == AloneOutput(kPid, "PID.SIM", 30)) << "the PID part runs differently";
  EXPECT_TRUE(pt2Merged == AloneOutput(kPt2, "PT2.SIM", 30)) << "the PT2 part runs differently";
}

TEST_F(MergeTest, IntoAnEmptySystemTheBlocksKeepTheirPlaces) {
  // Placed as new blocks are: with snapping on, "Datei" at 350 220 goes to the nearest grid
  // point (220 / 25 = 8.8, so 225).
  for (const bool snap : {false, true}) {
    form.ClearModel();
    form.SnapToGrid = snap;
    const TMergeResult r = MergeSystemFile(form, kPt2);
    ASSERT_TRUE(r.Merged);
    EXPECT_EQ(r.Dy, 0);
    ASSERT_EQ(form.BlockList.Count(), 4);
    EXPECT_EQ(form.BlockList.Get(0)->xPos, 50);
    EXPECT_EQ(form.BlockList.Get(0)->yPos, 100);
    EXPECT_EQ(form.BlockList.Get(3)->yPos, snap ? 225 : 220);
  }
}

TEST_F(MergeTest, ManualRoutePointsInUseMoveAutomaticRoutesKeepTheirPoints) {
  ASSERT_TRUE(form.OpenSystemFile(kPid, false, true));
  std::string text = ReadBytes(kPt2);
  text = Replace(text, "0   1   1   1   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                 "0   1   1   1   16711680   2   130 126 130 100 5 6 7 8 9 10 11 12 13 14 15 16");
  text = Replace(text, "1   1   3   1   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                 "1   1   3   1   16711680   -1   1 2 3 4 0 0 0 0 0 0 0 0 0 0 0 0");
  WriteBytes(Path("routes.bsy"), text);
  ASSERT_TRUE(MergeSystemFile(form, Path("routes.bsy")).Merged);
  const model::TConnection* manual = form.ConnList.Get(10);
  EXPECT_EQ(manual->RoutingMode, 2);
  EXPECT_EQ(manual->Points[1], (TPoint{130, 427}));
  EXPECT_EQ(manual->Points[2], (TPoint{130, 401}));
  EXPECT_EQ(manual->Points[3], (TPoint{5, 6})) << "a point beyond the mode stays";
  const model::TConnection* automatic = form.ConnList.Get(13);
  EXPECT_LT(automatic->RoutingMode, 0);
  EXPECT_EQ(automatic->Points[1], (TPoint{1, 2}));
  EXPECT_EQ(automatic->Points[2], (TPoint{3, 4}));
}

TEST_F(MergeTest, BrokenFilesAreRefusedAndTheSystemStaysByteIdentical) {
  ASSERT_TRUE(form.OpenSystemFile(kPid, false, true));
  form.Modified = false;
  const std::string before = Saved();
  const std::string pt2 = ReadBytes(kPt2);
  const auto cut = [&pt2](const std::string& marker) { return pt2.substr(0, pt2.find(marker)); };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"cut in a block record", cut("[Block #2]") + "364   ZEITVERLAUF\r\nZeitverlauf\r\n"},
      {"cut before the wires", cut("[Connection #2]")},
      {"block type 99", Replace(pt2, "315   PT2", "99   PT2")},
      {"output pin 51", Replace(pt2, "1   1   2   2   16711680", "1   51   2   2   16711680")},
      {"input pin 51", Replace(pt2, "1   1   2   2   16711680", "1   1   2   51   16711680")},
      {"block 99 in a wire", Replace(pt2, "1   1   3   1   16711680", "1   1   99   1   16711680")},
      {"routing mode 9", Replace(pt2, "0   1   2   1   16711680   -1", "0   1   2   1   16711680   9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("broken.bsy"), c.text);
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(MergeSystemFile(form, Path("broken.bsy")).Merged);
    EXPECT_GT(ui.Boxes().size(), boxes) << "no message";
    EXPECT_EQ(form.BlockList.Count(), 8);
    EXPECT_FALSE(form.Modified);
    EXPECT_TRUE(Saved() == before) << "the open system changed";
  }
}

TEST_F(MergeTest, MergedPlacesMustStayWhereTheSavedSystemOpensAgain) {
  // The record reader takes coordinates up to 2^29 - 1. A merge that moved blocks or manual route
  // points further down would leave a system that saves but never opens again (and, repeated,
  // would run the places past the 32 bits they are held in).
  const std::string pt2 = ReadBytes(kPt2);
  const std::string autoWire = "0   1   1   1   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const auto manualPointAt = [&](int y) {
    return Replace(pt2, autoWire,
                   "0   1   1   1   16711680   1   130 " + std::to_string(y) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  };
  struct Case {
    const char* name;
    int32_t shift;     // every block of the open system moved down by this much
    std::string file;  // the merged file ("" = the open system as saved)
    bool merges;
  };
  const Case cases[] = {
      {"blocks far down, the copy still in range", 200000000, "", true},
      {"blocks far down, the copy beyond the range", 300000000, "", false},
      // Below PT2 the merge moves by 321 (its lowest block ends at 271, two grid pitches more).
      {"manual point moved one past the range", 0, manualPointAt(model::kMaxRecordCoordinate - 320), false},
      {"manual point moved onto the range's end", 0, manualPointAt(model::kMaxRecordCoordinate - 321), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form.OpenSystemFile(kPt2, false, true));
    form.SnapToGrid = false;
    for (int32_t b = 0; b < form.BlockList.Count(); ++b) form.BlockList.Get(b)->yPos += c.shift;
    const std::string merged = Path("merged-in.bsy");
    if (c.file.empty()) {
      form.CurrentDayNumber = [] { return 46000; };
      ASSERT_TRUE(form.SaveAs(merged));
    } else {
      WriteBytes(merged, c.file);
    }
    form.Modified = false;
    const std::string before = Saved();
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(MergeSystemFile(form, merged).Merged, c.merges);
    if (c.merges) {
      ASSERT_EQ(form.BlockList.Count(), 8);
      const std::string path = Path("merged.bsy");
      ASSERT_TRUE(form.SaveAs(path));
      TMainForm again;
      again.Ui = &ui;
      again.MessageText = form.MessageText;
      EXPECT_TRUE(again.OpenSystemFile(path, false, true)) << (BoxTexts().empty() ? "" : BoxTexts().back());
      EXPECT_EQ(again.BlockList.Count(), 8);
    } else {
      EXPECT_GT(ui.Boxes().size(), boxes) << "no message";
      EXPECT_EQ(form.BlockList.Count(), 4);
      EXPECT_FALSE(form.Modified);
      EXPECT_TRUE(Saved() == before) << "the open system changed";
    }
  }
}

TEST_F(MergeTest, ProtectedFilesRefusedOrMakingTheSystemReadOnly) {
  ASSERT_TRUE(form.OpenSystemFile(kPid, false, true));
  const std::string pt2 = ReadBytes(kPt2);
  const std::string header = "[File Access]\r\n100   \r\n46100\r\n";
  ASSERT_NE(pt2.find(header), std::string::npos);
  form.AskFilePassword = [](const std::string&, int32_t, const std::string&, std::string&) { return false; };
  // Mode 2 (locked) without the password: refused with 1588, nothing merged.
  WriteBytes(Path("locked.bsy"), Replace(pt2, header, "[File Access]\r\n2   " + InvertPassword("abc") + "\r\n46100\r\n"));
  EXPECT_FALSE(MergeSystemFile(form, Path("locked.bsy")).Merged);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "M1588");
  EXPECT_EQ(form.BlockList.Count(), 8);
  EXPECT_FALSE(form.ReadOnly);
  // Mode 1 (read-only) with the password cancelled: merged, and the whole system read-only.
  WriteBytes(Path("readonly.bsy"), Replace(pt2, header, "[File Access]\r\n1   " + InvertPassword("abc") + "\r\n46100\r\n"));
  EXPECT_TRUE(MergeSystemFile(form, Path("readonly.bsy")).Merged);
  EXPECT_EQ(form.BlockList.Count(), 12);
  EXPECT_TRUE(form.ReadOnly);
}

TEST(MergeInfo, MergedFilesHeadIsShownAsTheSettingsAskAndReplacesTheSystemsOwn) {
  for (const bool show : {false, true}) {
    TKXOptions settings;
    settings.AutoInfoOpen = show;
    TMainForm form(settings);
    form.ProjectInfo.SetLine(1, "Eigene Anlage");
    std::vector<std::string> shown;
    form.EditProjectInfo = [&shown](TProjectInfo& info) {
      shown.push_back(info.Line(1));
      info.SetLine(1, "im Dialog geändert");
      return true;
    };
    const TMergeResult r = MergeSystemFile(form, kPt2);
    ASSERT_TRUE(r.Merged);
    EXPECT_EQ(shown, show ? std::vector<std::string>{"Beispiel PT2.BSY"} : std::vector<std::string>{});
    EXPECT_EQ(form.ProjectInfo.Line(1), show ? "im Dialog geändert" : "Beispiel PT2.BSY");
  }
}

TEST_F(MergeTest, MenuCommandAsksForTheFileAndIsRefusedWhileReadOnlyOrRunning) {
  std::vector<std::string> asked;
  form.AskOpenFileName = [&asked](std::string& name, const std::string& filter, uint8_t&) {
    asked.push_back(name + " " + filter);
    name = kPt2;
    return true;
  };
  for (const bool readOnly : {true, false}) {
    form.ReadOnly = readOnly;
    form.Running = readOnly;
    EXPECT_EQ(Systemdateihinzufgen1Click(form).Merged, !readOnly);
  }
  EXPECT_EQ(asked, std::vector<std::string>{"*.BSY M1490 (*.bsy)|*.bsy"});
  EXPECT_EQ(form.BlockList.Count(), 4);
}

}  // namespace
}  // namespace velix::shell::test
