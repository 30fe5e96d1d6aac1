// The golden system file, made outside the program from the file layout, reads into the model
// it describes and is written back byte for byte.
#include <unistd.h>

#include <algorithm>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "foundation/TextUtils.h"
#include "model/Connection.h"
#include "model/PlaceholderBlock.h"
#include "model/TextBlock.h"
#include "platform/rtl/Format.h"
#include "studies/Superblock.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

class GoldenFileTest : public ShellTest {
  TWithoutCreator ccode_{402};
};

// The 1-based place of a type in the list, as text.
std::string Position(const std::vector<int32_t>& types, int32_t id) {
  return std::to_string(std::find(types.begin(), types.end(), id) - types.begin() + 1);
}

TEST_F(GoldenFileTest, ReadsTheModelItDescribes) {
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, false));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(form.FileVersion, 268);
  EXPECT_EQ(form.FileAccessMode, 100);
  EXPECT_FALSE(form.ReadOnly);
  EXPECT_FALSE(form.Modified);
  EXPECT_EQ(form.SystemFileName, GoldenPath());
  EXPECT_EQ(form.HistoryList[0], GoldenPath());
  EXPECT_EQ(form.ProjectInfo.Line(1), "Regelkreis mit Störgröße");
  EXPECT_EQ(form.ProjectInfo.Line(3), "");
  EXPECT_EQ(form.ProjectInfo.Line(8), "Qualität");

  ASSERT_EQ(form.BlockList.Count(), 15);
  auto* text = dynamic_cast<model::TTextBlock*>(form.BlockList.Get(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "Sollwert ändern\r\nZweite Zeile");
  EXPECT_EQ(text->Alignment, 2);
  EXPECT_TRUE(text->Framed);
  auto* gain = dynamic_cast<blocks::TP*>(form.BlockList.Get(1));
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->BlockName, "Regler P");
  EXPECT_EQ(gain->KR, 2.5L);
  EXPECT_TRUE(gain->Exported);
  EXPECT_EQ(gain->Width, 72);
  auto* pt1 = dynamic_cast<model::TPlaceholderBlock*>(form.BlockList.Get(2));
  ASSERT_NE(pt1, nullptr);
  EXPECT_EQ(pt1->TypeId, 402);
  EXPECT_EQ(pt1->BlockName, "Strecke");
  EXPECT_EQ(pt1->ParamIdent, 7);
  auto* super = dynamic_cast<studies::TSuperblock*>(form.BlockList.Get(3));
  ASSERT_NE(super, nullptr);
  EXPECT_EQ(super->FileName, "C:\\Sim\\TANK.SBL");  // not found: kept as stored
  ASSERT_EQ(super->ExportPars.Count(), 1);
  EXPECT_EQ(super->ExportPars.Get(0)->BlockName, "Ventil");
  EXPECT_EQ(super->ExportPars.Get(0)->FloatValue, 2.0L);
  EXPECT_TRUE(super->Passive);

  // Every block class built so far reads its own record.
  const std::pair<int, const char*> classes[] = {
      {5, "GENERATOR"}, {6, "FILEINPUT"}, {7, "CONST"},   {8, "FAHRKURVE"}, {9, "VCO"},
      {10, "SIMTIME"},  {11, "QUELLE"},   {12, "CLOCK"}, {13, "VERKNUEPFER"}, {14, "SENKE"}};
  for (const auto& [index, type] : classes) {
    const model::TBlock* b = form.BlockList.Get(index);
    EXPECT_EQ(b->TypeName, type);
    EXPECT_EQ(dynamic_cast<const model::TPlaceholderBlock*>(b), nullptr) << type;
  }
  EXPECT_EQ(form.BlockList.Get(12)->Height, 102);
  EXPECT_EQ(form.BlockList.Get(13)->Inputs[2].Source, form.BlockList.Get(7));

  ASSERT_EQ(form.ConnList.Count(), 7);
  const model::TConnection* manual = form.ConnList.Get(1);
  EXPECT_EQ(manual->SourceBlock, pt1);
  EXPECT_EQ(manual->DestBlock, super);
  EXPECT_EQ(manual->RoutingMode, 2);
  EXPECT_EQ(manual->Points[2].Y, 180);
  EXPECT_EQ(form.BlockList.Get(1)->Inputs[1].Source, form.BlockList.Get(4));

  EXPECT_EQ(form.EndTime, 20.0L);
  EXPECT_EQ(form.StepSize, 0.05L);
  EXPECT_TRUE(form.RealTime);
  EXPECT_EQ(form.ProgressDisplay, 1);
  EXPECT_FALSE(form.TolerateLateness);
  EXPECT_EQ(form.IntegrationMethod, 1);
  EXPECT_FALSE(form.RangeCheck);
  EXPECT_TRUE(form.ShowValueInTitle);
  EXPECT_TRUE(form.ToolTipOutput);
  EXPECT_TRUE(form.BeepAtEnd);
  EXPECT_EQ(form.ThreadPriority, 5);
  EXPECT_EQ(form.LogicHigh, 24.0L);
  EXPECT_EQ(form.LogicThreshold, 12.0L);
  ASSERT_EQ(form.FrameList.Count(), 1);
  EXPECT_EQ(form.FrameList.Get(0)->Rect.Right, 600);

  ASSERT_EQ(form.OptParList.Count(), 3);
  EXPECT_EQ(form.OptParList.Get(0)->Active, 0);
  EXPECT_EQ(form.OptParList.Get(0)->StartStep, 0.25L);
  EXPECT_EQ(form.OptParList.Get(1)->StartValue, -20.0L);
  EXPECT_EQ(form.OptControlPars.nInd, 30);
  EXPECT_EQ(form.OptControlPars.Seed, 4711);
  EXPECT_EQ(form.OptControlPars.InitMode, 2);
  EXPECT_EQ(form.OptControlPars.ProtFilename, "C:\\Sim\\OPT.DAT");
  EXPECT_EQ(form.OptControlPars.AutoAccept, 0);
  ASSERT_EQ(form.BatchParList.Count(), 3);
  EXPECT_EQ(form.BatchParList.Get(0)->Step, 0.5L);
  EXPECT_EQ(form.BatchParList.Get(0)->Active, 1);
  EXPECT_EQ(form.MessageLogFileName, "Meldungen.LOG");
}

// A negative export count reads no export parameter: the superblock loads without any, and the
// blocks after it are read as usual.
TEST_F(GoldenFileTest, NegativeSuperblockExportCountReadsNone) {
  const std::string golden = ReadBytes(GoldenPath());
  const size_t count = golden.find("C:\\Sim\\TANK.SBL\r\n") + 17;
  const size_t next = golden.find("[Block #4]");
  ASSERT_EQ(golden.substr(count, 3), "1\r\n");
  WriteBytes(Path("negative.bsy"), golden.substr(0, count) + "-1\r\n" + golden.substr(next));
  ASSERT_TRUE(form.OpenSystemFile(Path("negative.bsy"), false, false));
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_EQ(form.BlockList.Count(), 15);
  auto* super = dynamic_cast<studies::TSuperblock*>(form.BlockList.Get(3));
  ASSERT_NE(super, nullptr);
  EXPECT_EQ(super->ExportPars.Count(), 0);
  EXPECT_EQ(form.BlockList.Get(4)->BlockName, "Vorfilter");
}

// The seed, the lethal factor and the diversity goal of the optimisation are read as they stand,
// inside the dialog's bounds or not.
TEST_F(GoldenFileTest, OptimisationControlValuesOutsideTheDialogBoundsAreKept) {
  const std::string golden = ReadBytes(GoldenPath());
  struct TCase {
    const char *Find, *Replace;
    int32_t Seed;
    long double Letal, Diversity;
  };
  const TCase cases[] = {
      {"2   20   2   4711\r\n", "2   20   2   0\r\n", 0, 0.5L, 0.1L},
      {" 5.00000000000000E-0001    1.00000000000000E-0001", " 1.50000000000000E+0000    1.00000000000000E-0001",
       4711, 1.5L, 0.1L},
      {" 5.00000000000000E-0001    1.00000000000000E-0001", " 5.00000000000000E-0001    -2.00000000000000E+0000",
       4711, 0.5L, -2.0L},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Replace);
    ASSERT_NE(golden.find(c.Find), std::string::npos);
    WriteBytes(Path("control.bsy"), ReplaceAll(golden, c.Find, c.Replace));
    ASSERT_TRUE(form.OpenSystemFile(Path("control.bsy"), false, false));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(form.OptControlPars.Seed, c.Seed);
    EXPECT_EQ(form.OptControlPars.Letalfaktor, c.Letal);
    EXPECT_EQ(form.OptControlPars.Sollvielfalt, c.Diversity);
  }
}

TEST_F(GoldenFileTest, WritesBackByteIdentical) {
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, false));
  form.CurrentDayNumber = [] { return 36586; };  // the day the golden file was "saved"
  form.SystemFileName = Path("copy.bsy");
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(ReadBytes(Path("copy.bsy")), ReadBytes(GoldenPath()));
  EXPECT_EQ(form.HistoryList[0], Path("copy.bsy"));
  EXPECT_EQ(form.HistoryList[1], GoldenPath());
}

// One block of every class the factory knows, written, read and written again: the second file
// equals the first, and every record comes back in its own class.
TEST_F(GoldenFileTest, EveryBlockClassSurvivesARoundTrip) {
  form.CurrentDayNumber = [] { return 40000; };
  std::vector<int32_t> types;
  for (const TBlockClassInfo& info : BlockClassTable())
    if (info.Create != nullptr) {
      types.push_back(info.TypeId);
      model::TBlock* b = form.CreateBlock(info.TypeId, false, false, false, -1, false);
      b->BlockName = std::string(info.ClassName) + " Nr. " + std::to_string(types.size());
      b->xPos = 30 * static_cast<int>(types.size());
    }
  // The display blocks are among them: time plot, digital display, file and table-file output,
  // message.
  for (int32_t id : {364, 368, 373, 374, 388})
    EXPECT_NE(std::find(types.begin(), types.end(), id), types.end()) << id;
  form.FileAccessMode = 100;
  ASSERT_TRUE(form.SaveAs(Path("alle.bsy")));
  TMainForm other;
  other.Ui = &ui;
  other.MessageText = form.MessageText;  // a box whose text is missing would show the notice
  other.CurrentDayNumber = [] { return 40000; };
  ASSERT_TRUE(other.OpenSystemFile(Path("alle.bsy"), false, true));
  ASSERT_EQ(other.BlockList.Count(), static_cast<int32_t>(types.size()));
  for (size_t i = 0; i < types.size(); ++i) {
    const model::TBlock* b = other.BlockList.Get(static_cast<int32_t>(i));
    EXPECT_EQ(b->TypeId, types[i]);
    EXPECT_EQ(b->BlockName, form.BlockList.Get(static_cast<int32_t>(i))->BlockName);
    EXPECT_EQ(dynamic_cast<const model::TPlaceholderBlock*>(b), nullptr) << b->TypeName;
  }
  ASSERT_TRUE(other.SaveAs(Path("wieder.bsy")));
  // Placed on reading, the model-library blocks hold their library's place in the program
  // folder (here none) as their library path, found or not; the rest is written back unchanged.
  std::string expected = ReadBytes(Path("alle.bsy"));
  const std::pair<const char*, const char*> libraries[] = {
      {"393   NeuroModel\r\n", "KXNM32.DLL"}, {"394   FTRUN\r\n", "FTRKNTRX.DLL"}, {"407   ALASKA\r\n", "KXALASKA.DLL"}};
  for (const auto& [head, library] : libraries) {
    const size_t at = expected.find("*.DLL\r\n", expected.find(head));
    ASSERT_NE(at, std::string::npos) << head;
    expected.replace(at, 5, library);
  }
  EXPECT_EQ(ReadBytes(Path("wieder.bsy")), expected);
  // Only the blocks of outside libraries speak, as specified, when theirs are missing (in file
  // order): the three model-library blocks (1224) and the hardware block without a driver (1132).
  std::vector<std::string> boxes;
  for (const auto& box : ui.Boxes()) boxes.push_back(box.Text);
  const std::string missing = other.MessageText(1224);
  EXPECT_EQ(boxes, (std::vector<std::string>{missing + "TNeuroModel Nr. " + Position(types, 393) + "!",
                                             missing + "TFuzzyTECH Nr. " + Position(types, 394) + "!",
                                             rtl::Format(other.MessageText(1132), {std::string_view()}),
                                             missing + "TAlaska Nr. " + Position(types, 407) + "!"}));
}

// What a file holds is never dropped at a save: a record of every block kind with a line that a
// newer version wrote at its end, a section of a newer version and lines after the last section
// are either kept and written back byte for byte (the placeholder of a classless type, the
// model-library blocks, whose library lines no reader interprets), or the reader marks the system
// (message 1547) and the save is refused with that message, leaving no file; a file it cannot
// read at all is refused when it is opened. A block type the program does not know refuses the
// file (1580); blank lines are no data.
TEST_F(GoldenFileTest, EveryBlockKindKeepsOrRefusesWhatANewerVersionWrote) {
  form.CurrentDayNumber = [] { return 40000; };
  form.FileAccessMode = 100;
  struct TKind {
    int32_t TypeId;
    std::string Name;
  };
  std::vector<TKind> kinds;
  for (const TBlockClassInfo& info : BlockClassTable())
    // Type 402 has no class in this test (the fixture's): its blocks come in as placeholders.
    if (info.Create != nullptr || info.TypeId == 402) kinds.push_back({info.TypeId, info.ClassName});
  ASSERT_GT(kinds.size(), 100u);
  const std::string surplus = "12 Zeile einer neueren Version \xC4\r\n";
  int kept = 0, refused = 0;
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.Name + " (" + std::to_string(kind.TypeId) + ")");
    form.ClearModel();
    model::TBlock* b = form.CreateBlock(kind.TypeId, false, false, false, -1, false);
    ASSERT_NE(b, nullptr);
    b->BlockName = "Block Ä";
    ASSERT_TRUE(form.SaveAs(Path("one.bsy")));
    const std::string written = ReadBytes(Path("one.bsy"));
    const size_t end = written.find("[Connection Count]");
    ASSERT_NE(end, std::string::npos);
    const std::string newer = written.substr(0, end) + surplus + written.substr(end);
    WriteBytes(Path("newer.bsy"), newer);
    TMainForm other;
    other.Ui = &ui;
    other.MessageText = form.MessageText;
    other.CurrentDayNumber = form.CurrentDayNumber;
    if (!other.OpenSystemFile(Path("newer.bsy"), false, true)) {
      ++refused;
      continue;
    }
    std::filesystem::remove(Path("saved.bsy"));
    const size_t boxes = ui.Boxes().size();
    if (other.PluginDataSkipped) {
      EXPECT_FALSE(other.SaveAs(Path("saved.bsy")));
      EXPECT_FALSE(std::filesystem::exists(Path("saved.bsy")));
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(ui.Boxes().back().Text, "M1547");
      ++refused;
    } else {
      ASSERT_TRUE(other.SaveAs(Path("saved.bsy")));
      // Placed on reading, a model-library block names its library's place in the program folder.
      std::string expected = newer;
      if (const size_t at = expected.find("*.DLL\r\n"); at != std::string::npos && other.BlockList.Count() == 1 &&
                                                         dynamic_cast<coupling::TModelLibraryBlock*>(other.BlockList.Get(0)))
        expected.replace(at, 5, dynamic_cast<coupling::TModelLibraryBlock*>(other.BlockList.Get(0))->DllFileName);
      EXPECT_EQ(ReadBytes(Path("saved.bsy")), expected);
      ++kept;
    }
  }
  // The placeholder and the three model-library blocks keep the line; every other reader marks.
  EXPECT_EQ(kept, 4);
  EXPECT_EQ(kept + refused, static_cast<int>(kinds.size()));

  // The rest of a file: a section of a newer version, lines after the last section, blank lines.
  form.ClearModel();
  form.CreateBlock(kinds.front().TypeId, false, false, false, -1, false);
  ASSERT_TRUE(form.SaveAs(Path("one.bsy")));
  const std::string written = ReadBytes(Path("one.bsy"));
  const size_t parameters = written.find("[Simulation Parameters]");
  ASSERT_NE(parameters, std::string::npos);
  struct TFileCase {
    const char* What;
    std::string Text;
    bool Marked;
  } cases[] = {
      {"a new section", written.substr(0, parameters) + "[Neuer Abschnitt]\r\n1 2 3\r\n" + written.substr(parameters),
       true},
      {"lines after the last section", written + "[Neuer Abschnitt]\r\n1\r\n", true},
      {"blank lines", written.substr(0, parameters) + "\r\n   \r\n" + written.substr(parameters) + "\r\n", false},
  };
  for (const TFileCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteBytes(Path("newer.bsy"), c.Text);
    TMainForm other;
    other.Ui = &ui;
    other.MessageText = form.MessageText;
    other.CurrentDayNumber = form.CurrentDayNumber;
    ASSERT_TRUE(other.OpenSystemFile(Path("newer.bsy"), false, true));
    EXPECT_EQ(other.PluginDataSkipped, c.Marked);
    std::filesystem::remove(Path("saved.bsy"));
    EXPECT_EQ(other.SaveAs(Path("saved.bsy")), !c.Marked);
    if (!c.Marked) {
      EXPECT_EQ(ReadBytes(Path("saved.bsy")), written);
    }
  }

  // A kind the program does not know: the file is refused and the open system stays.
  const size_t head = written.find("[Block #0]\r\n") + 12;
  const std::string unknown = written.substr(0, head) + "9999   NEUERTYP" + written.substr(written.find("\r\n", head));
  WriteBytes(Path("unknown.bsy"), unknown);
  const size_t boxes = ui.Boxes().size();
  EXPECT_FALSE(form.OpenSystemFile(Path("unknown.bsy"), false, true));
  ASSERT_GT(ui.Boxes().size(), boxes);
  EXPECT_EQ(ui.Boxes()[boxes].Text, "M1580");
  EXPECT_EQ(form.BlockList.Count(), 1);
  EXPECT_EQ(form.SystemFileName, Path("one.bsy"));
}

// A file saved by this program with default parameters and no protection begins exactly as the
// format describes for 1 March 2000, and its parameter line has the documented text.
TEST_F(GoldenFileTest, NewSystemWritesTheDocumentedHeaderAndParameterLine) {
  form.CurrentDayNumber = [] { return 36586; };
  form.SystemFileName = Path("neu.bsy");
  ASSERT_TRUE(form.Save());
  const std::string bytes = ReadBytes(Path("neu.bsy"));
  EXPECT_EQ(bytes.substr(0, 50), "[Version]\r\n6.1.1.268\r\n[File Access]\r\n0   \r\n36586\r\n");
  EXPECT_NE(bytes.find("[Simulation Parameters]\r\n"
                       " 1.00000000000000E+0001    1.00000000000000E-0001   0   2   1  1   0   "
                       "1   0   0   4\r\n"),
            std::string::npos);
  for (const char* section :
       {"[Block Count]", "[Connection Count]", "[Simulation Parameters]", "[Logical Levels]",
        "[Frame Count]", "[Optimization Parameters Count]", "[Optimization Control Parameters]",
        "[Batch Parameters Count]", "[Message Options]"})
    EXPECT_NE(bytes.find(section), std::string::npos) << section;
  EXPECT_NE(bytes.find("20   5   100   3   10   1   10   1   12345\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velix::shell::test
