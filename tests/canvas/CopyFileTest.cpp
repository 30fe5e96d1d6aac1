// The copy file: copying a selection, pasting it elsewhere, refusing damaged files, and the
// commands that shift the whole system.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CanvasFixture.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "model/Frame.h"
#include "model/RecordBounds.h"
#include "shell/EditCommands.h"
#include "tests/support/TestFolder.h"

namespace velix::model::test {
namespace {

class CopyFile : public CanvasFixture, public ::testing::Test {
 protected:
  TBlock* Pt1(int x, int y) {
    TBlock* b = form.CreateBlock(314, false, false, false, -1, false);
    b->xPos = x;
    b->yPos = y;
    return b;
  }
  std::string SystemBytes() {
    rtl::TTextWriter w;
    for (int b = 0; b < form.BlockList.Count(); ++b) form.BlockList.Get(b)->WriteToFile(w);
    for (int c = 0; c < form.ConnList.Count(); ++c) form.ConnList.Get(c)->WriteToFile(w);
    return w.Bytes();
  }
  CopyFile() { std::filesystem::create_directories(dir); }
  ~CopyFile() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  const std::filesystem::path dir = velix::test::TestFolder("velix_copyfile");
  const std::filesystem::path file = dir / "VECOPY.TMP";
};

TEST_F(CopyFile, CopyIsRelativeToTheSelectionAndPastesAtThePoint) {
  TBlock* a = Pt1(300, 200);
  TBlock* b = Pt1(400, 260);
  TBlock* outside = Pt1(700, 200);
  TConnection* w = Wire(a, b);
  w->RoutingMode = 1;
  w->Points[1] = {380, 226};
  Wire(b, outside);  // leaves the selection: not copied
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{300, 200}));  // the originals stay

  TMainForm other;
  TPaintWindow otherCanvas(other);
  other.PaintWindow = &otherCanvas;
  other.SnapToGrid = false;
  ASSERT_TRUE(shell::PasteBlocksAt(other, file, 0, 0));
  ASSERT_EQ(other.BlockList.Count(), 2);
  EXPECT_EQ((TPoint{other.BlockList.Get(0)->xPos, other.BlockList.Get(0)->yPos}), (TPoint{0, 0}));
  EXPECT_EQ((TPoint{other.BlockList.Get(1)->xPos, other.BlockList.Get(1)->yPos}), (TPoint{100, 60}));
  ASSERT_EQ(other.ConnList.Count(), 1);
  EXPECT_EQ(other.ConnList.Get(0)->Points[1], (TPoint{80, 26}));
  EXPECT_EQ(other.BlockList.Get(1)->Inputs[1].Source, other.BlockList.Get(0));
  other.PaintWindow = nullptr;
  other.ConnList.Clear();

  // Pasted into the same system at (1000, 500): the copies are selected, the rest not.
  form.SnapToGrid = false;
  ASSERT_TRUE(shell::PasteBlocksAt(form, file, 1000, 500));
  ASSERT_EQ(form.BlockList.Count(), 5);
  EXPECT_FALSE(a->Selected || b->Selected);
  TBlock* a2 = form.BlockList.Get(3);
  TBlock* b2 = form.BlockList.Get(4);
  EXPECT_EQ((TPoint{a2->xPos, a2->yPos}), (TPoint{1000, 500}));
  EXPECT_EQ((TPoint{b2->xPos, b2->yPos}), (TPoint{1100, 560}));
  EXPECT_TRUE(a2->Selected && b2->Selected);
  EXPECT_EQ(form.ConnList.Get(2)->Points[1], (TPoint{1080, 526}));
  EXPECT_TRUE(form.Modified);
}

// A wire's colour goes into the copy file as the signed 32-bit integer a record holds (a system
// colour is negative) and is pasted unchanged.
TEST_F(CopyFile, ColoursAreWrittenAsSignedIntegers) {
  TBlock* a = Pt1(300, 200);
  TBlock* b = Pt1(400, 260);
  Wire(a, b)->Colour = 0xFF00000Fu;
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("   1   -16777201   "), std::string::npos) << bytes.str();
  form.SnapToGrid = false;
  ASSERT_TRUE(shell::PasteBlocksAt(form, file, 1000, 500));
  ASSERT_EQ(form.ConnList.Count(), 2);
  EXPECT_EQ(form.ConnList.Get(1)->Colour, 0xFF00000Fu);
}

TEST_F(CopyFile, PastePointSnapsToTheGridAndNegativePointsBeep) {
  Pt1(0, 0)->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  form.GridPitchX = 25;
  form.GridPitchY = 20;
  ASSERT_TRUE(shell::PasteBlocksAt(form, file, 37, 31));
  const TBlock* pasted = form.BlockList.Get(1);
  // (37, 31) -> (25, 40), where the original lies in the way: moved to the next free place.
  // The original covers 0..71, 81 with its margin: 25, 50 and 75 are taken, 100 is free.
  EXPECT_EQ((TPoint{pasted->xPos, pasted->yPos}), (TPoint{100, 40}));
  const std::string before = SystemBytes();
  EXPECT_FALSE(shell::PasteBlocksAt(form, file, -1, 10));
  EXPECT_EQ(SystemBytes(), before);
}

// Each pasted block is placed before the next one joins the diagram, so blocks pasted near the
// corner are not pushed aside by the later ones still at their copy-relative places.
TEST_F(CopyFile, PastedBlocksArePlacedOneAfterTheOther) {
  TBlock* a = Pt1(300, 200);
  TBlock* b = Pt1(400, 260);
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  const struct {
    bool Snap;
    int X, Y;
    TPoint First, Second;
  } cases[] = {{true, 37, 31, {25, 40}, {125, 100}}, {false, 25, 0, {25, 0}, {125, 60}},
               {false, 1000, 500, {1000, 500}, {1100, 560}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X << "," << c.Y);
    TMainForm other;
    TPaintWindow otherCanvas(other);
    other.PaintWindow = &otherCanvas;
    other.SnapToGrid = c.Snap;
    other.GridPitchX = 25;
    other.GridPitchY = 20;
    ASSERT_TRUE(shell::PasteBlocksAt(other, file, c.X, c.Y));
    ASSERT_EQ(other.BlockList.Count(), 2);
    EXPECT_EQ((TPoint{other.BlockList.Get(0)->xPos, other.BlockList.Get(0)->yPos}), c.First);
    EXPECT_EQ((TPoint{other.BlockList.Get(1)->xPos, other.BlockList.Get(1)->yPos}), c.Second);
    other.PaintWindow = nullptr;
  }
}

TEST_F(CopyFile, DamagedFilesAreRefusedAndLeaveTheSystemUnchanged) {
  TBlock* a = Pt1(100, 100);
  TBlock* b = Pt1(300, 100);
  Wire(a, b);
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  std::stringstream ss;
  ss << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string good = ss.str();
  const size_t wireLine = good.rfind("0   1   1   1");
  ASSERT_NE(wireLine, std::string::npos);
  std::vector<std::pair<std::string, std::string>> damaged;
  // Cut after every line.
  for (size_t pos = good.find("\r\n"); pos + 2 < good.size(); pos = good.find("\r\n", pos + 2))
    damaged.push_back({"cut at " + std::to_string(pos), good.substr(0, pos + 2)});
  auto replaced = [&](const std::string& wire) {
    return good.substr(0, wireLine) + wire + good.substr(good.find("\r\n", wireLine));
  };
  const std::string points = "   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";
  damaged.push_back({"block 99", replaced("99   1   1   1" + points)});
  damaged.push_back({"block -1", replaced("-1   1   1   1" + points)});
  damaged.push_back({"pin 51", replaced("0   1   1   51" + points)});
  damaged.push_back({"pin 0", replaced("0   0   1   1" + points)});
  damaged.push_back({"mode 9", replaced("0   1   1   1   16711680   9   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")});
  damaged.push_back({"foreign", "Hallo\r\nWelt\r\n"});

  form.Modified = false;
  a->Selected = false;
  const std::string before = SystemBytes();
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(shell::PasteBlocksAt(form, file, 500, 500));
    EXPECT_EQ(SystemBytes(), before);
    EXPECT_EQ(form.BlockList.Count(), 2);
    EXPECT_EQ(form.ConnList.Count(), 1);
    EXPECT_TRUE(b->Selected);  // the selection is kept as well
    EXPECT_FALSE(form.Modified);
  }
}

// The counts are read as the file gives them: no bound of its own (a count beyond the records
// present fails at the first missing record), and a negative count reads no records.
TEST_F(CopyFile, CountsAreReadAsTheFileGivesThem) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  TBlock* a = Pt1(100, 100);
  TBlock* b = Pt1(300, 100);
  Wire(a, b);
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  std::stringstream ss;
  ss << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string good = ss.str();
  struct Case {
    const char* Find;
    const char* Replace;
    bool Pasted;
    const char* Box;  // the refusal's text when not pasted
    int Wires;        // the wires pasted
  };
  const Case cases[] = {
      {"[Block Count]\r\n2\r\n", "[Block Count]\r\n100001\r\n", false, "Block 2 fehlt", 0},
      {"[Block Count]\r\n2\r\n", "[Block Count]\r\n2147483647\r\n", false, "Block 2 fehlt", 0},
      {"[Connection Count]\r\n1\r\n", "[Connection Count]\r\n-1\r\n", true, "", 0},
      {"[Connection Count]\r\n1\r\n", "[Connection Count]\r\n1\r\n", true, "", 1},
  };
  a->Selected = b->Selected = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Replace);
    ASSERT_NE(good.find(c.Find), std::string::npos);
    std::string bytes = good;
    bytes.replace(bytes.find(c.Find), std::string(c.Find).size(), c.Replace);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const int blocks = form.BlockList.Count(), conns = form.ConnList.Count();
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(shell::PasteBlocksAt(form, file, 500, 500 + 100 * blocks), c.Pasted);
    if (c.Pasted) {
      EXPECT_EQ(form.BlockList.Count(), blocks + 2);
      EXPECT_EQ(form.ConnList.Count(), conns + c.Wires);
      EXPECT_EQ(ui.Boxes().size(), boxes);
    } else {
      EXPECT_EQ(form.BlockList.Count(), blocks);
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(ui.Boxes().back().Text, std::string("Die Kopierdatei ist beschädigt: ") + c.Box);
    }
  }
  form.Ui = nullptr;
}

// Wires are taken as a system file takes them: route points far beyond the drawing area (moved
// by the paste point as any other), and a second wire into an input, the later one feeding it.
// A point beyond the record range is refused as damage.
TEST_F(CopyFile, WiresAreTakenAsASystemFileTakesThem) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  TBlock* a = Pt1(100, 100);
  TBlock* b = Pt1(300, 100);
  Wire(a, b);
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  a->Selected = b->Selected = false;
  std::stringstream ss;
  ss << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string good = ss.str();
  const size_t count = good.find("[Connection Count]\r\n1\r\n");
  ASSERT_NE(count, std::string::npos);
  auto withWires = [&](const std::string& n, const std::string& lines) {
    return good.substr(0, count) + "[Connection Count]\r\n" + n + "\r\n" + lines;
  };
  const std::string rest = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << withWires("2", "1   1   1   1   255   1   40000 -40000" + rest +
                            "0   1   1   1   16711680   -1   0 0" + rest);
  ASSERT_TRUE(shell::PasteBlocksAt(form, file, 500, 500)) << ui.Boxes().back().Text;
  ASSERT_EQ(form.ConnList.Count(), 3);
  EXPECT_EQ(form.ConnList.Get(1)->Points[1], (TPoint{40500, -39500}));
  EXPECT_EQ(form.BlockList.Get(3)->Inputs[1].Source, form.BlockList.Get(2));

  const int blocks = form.BlockList.Count();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << withWires("1", "0   1   1   1   255   1   536870912 0" + rest);
  EXPECT_FALSE(shell::PasteBlocksAt(form, file, 500, 800));
  EXPECT_EQ(form.BlockList.Count(), blocks);
  EXPECT_EQ(ui.Boxes().back().Text, "Die Kopierdatei ist beschädigt: Stützpunkt außerhalb der Zeichenfläche");
  form.Ui = nullptr;
}

// A block whose record cannot be written, as a plug-in block whose data has nowhere to go.
class TUnwritableBlock : public TBlock {
 public:
  using TBlock::TBlock;
  void WriteToFile(rtl::TTextWriter& file) override {
    TBlock::WriteToFile(file);
    throw std::runtime_error("Daten können nicht geschrieben werden");
  }
};

// A copy that fails on one block's record changes nothing: every block keeps its place (the
// blocks written before and the failing one included), the earlier copy file stays, and the
// failure is reported.
TEST_F(CopyFile, AFailedCopyLeavesTheDiagramAndTheEarlierCopyAsTheyWere) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("failing block " + std::to_string(failing));
    form.ConnList.Clear();
    form.BlockList.Clear();
    const TPoint places[] = {{300, 200}, {400, 260}, {350, 400}};
    std::vector<TBlock*> blocks;
    for (int k = 0; k < 3; ++k) {
      TBlock* b = k == failing ? new TUnwritableBlock(&form, "PT1", 314, 1, 1, places[k].X, places[k].Y, 72, 52,
                                                      false, -1)
                               : new TBlock(&form, "PT1", 314, 1, 1, places[k].X, places[k].Y, 72, 52, false, -1);
      form.BlockList.Add(b);
      b->Selected = true;
      blocks.push_back(b);
    }
    Wire(blocks[0], blocks[1]);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Block Count]\r\n0\r\n[Connection Count]\r\n0\r\n";
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(shell::CopySelection(form, file));
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_NE(ui.Boxes().back().Text.find("Daten können nicht geschrieben werden"), std::string::npos);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(blocks[static_cast<size_t>(k)]->GetDiagramRect(),
                (TRect{places[k].X, places[k].Y, places[k].X + 71, places[k].Y + 51}))
          << "block " << k;
    }
    std::stringstream kept;
    kept << std::ifstream(file, std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), "[Block Count]\r\n0\r\n[Connection Count]\r\n0\r\n");
  }
  form.Ui = nullptr;
}

// The route mode of a wire is read as a system file reads it: its low byte as a signed byte,
// every negative value automatic; only a mode above the eight points is damage. So a wire that
// opens from a system file can be copied and pasted.
TEST_F(CopyFile, TheRouteModeIsReadAsTheSystemFileReadsIt) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  form.FileVersion = 1;
  TBlock* a = Pt1(100, 100);
  TBlock* b = Pt1(300, 100);
  Wire(a, b);
  a->Selected = b->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  a->Selected = b->Selected = false;
  std::stringstream ss;
  ss << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string good = ss.str();
  const size_t count = good.find("[Connection Count]\r\n1\r\n");
  ASSERT_NE(count, std::string::npos);
  const std::string points = "   10 20 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n";
  const struct {
    const char* Mode;
    bool Taken;
    int Expected;
  } cases[] = {{"-1", true, -1}, {"255", true, -1}, {"-2", true, -2},   {"254", true, -2}, {"-128", true, -128},
               {"0", true, 0},   {"8", true, 8},    {"264", true, 8},   {"9", false, 0},   {"127", false, 0},
               {"-129", false, 0}};
  const std::filesystem::path record = dir / "route_mode.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    const std::string line = std::string("0   1   1   1   255   ") + c.Mode + points;
    // The system file's reader on the same line.
    std::ofstream(record, std::ios::binary | std::ios::trunc) << "[Connection #0]\r\n" << line;
    rtl::TTextReader r;
    ASSERT_TRUE(r.Open(record));
    TConnection probe(&form, nullptr, 0, 0);
    bool systemTakes = true;
    try {
      probe.ReadFromFile(r);
    } catch (const std::exception&) {
      systemTakes = false;
    }
    EXPECT_EQ(systemTakes, c.Taken);
    if (systemTakes) {
      EXPECT_EQ(probe.RoutingMode, c.Expected);
    }

    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << good.substr(0, count) << "[Connection Count]\r\n1\r\n" << line;
    const int blocks = form.BlockList.Count(), conns = form.ConnList.Count();
    EXPECT_EQ(shell::PasteBlocksAt(form, file, 500, 500 + 100 * blocks), c.Taken);
    if (!c.Taken) {
      EXPECT_EQ(form.BlockList.Count(), blocks);
      EXPECT_EQ(ui.Boxes().back().Text, "Die Kopierdatei ist beschädigt: ungültige Verlegungsart");
      continue;
    }
    EXPECT_EQ(form.ConnList.Count(), conns + 1);
    if (form.ConnList.Count() != conns + 1) continue;
    const TConnection* pasted = form.ConnList.Get(conns);
    EXPECT_EQ(pasted->RoutingMode, c.Expected);
    // Only the manual points in use move with the paste point.
    const TPoint first = c.Expected > 0 ? (TPoint{510, 520 + 100 * blocks}) : (TPoint{10, 20});
    EXPECT_EQ(pasted->Points[1], first);
  }
  form.Ui = nullptr;
}

// A paste point taken during a run is refused as the block factory refuses: a beep, no box,
// nothing read.
TEST_F(CopyFile, APasteDuringARunOnlyBeeps) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  Pt1(100, 100)->Selected = true;
  ASSERT_TRUE(shell::CopySelection(form, file));
  form.Running = true;
  const std::string before = SystemBytes();
  EXPECT_FALSE(shell::PasteBlocksAt(form, file, 500, 500));
  form.Running = false;
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(SystemBytes(), before);
  EXPECT_TRUE(form.BlockList.Get(0)->Selected);
  form.Ui = nullptr;
}

TEST_F(CopyFile, ShiftingIsRefusedAtTheCanvasBorder) {
  struct Case {
    int x, y, dx, dy;
    bool moves;
  } cases[] = {{9975 - 71, 100, 1, 0, true},  {9976 - 71, 100, 1, 0, false},
               {25, 100, -1, 0, true},         {24, 100, -1, 0, false},
               {100, 9975 - 51, 0, 1, true},   {100, 9976 - 51, 0, 1, false},
               {100, 25, 0, -1, true},         {100, 24, 0, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    form.ConnList.Clear();
    form.BlockList.Clear();
    TBlock* a = Block(c.x, c.y);
    TBlock* b = Block(c.x, c.y);
    TConnection* w = Wire(a, b);
    w->RoutingMode = 1;
    w->Points[1] = {c.x, c.y};
    EXPECT_EQ(shell::ShiftSystem(form, c.dx, c.dy), c.moves);
    const TPoint expected = c.moves ? TPoint{c.x + 25 * c.dx, c.y + 25 * c.dy} : TPoint{c.x, c.y};
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), expected);
    EXPECT_EQ(w->Points[1], expected);
  }
}

// Shifting moves every manual route point with the blocks: a shift that would put one beyond
// the record range (a system that saves but never opens again) is refused as a whole, with the
// coordinate named; the changed flag stays as it was either way.
TEST_F(CopyFile, ShiftingIsRefusedWhereARoutePointWouldLeaveTheRecordRange) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  constexpr int kMax = kMaxRecordCoordinate;
  struct Case {
    int dx, dy;
    TPoint far;  // manual point 1 of the wire
    bool moves;
  } cases[] = {{1, 0, {kMax - 25, 300}, true},   {1, 0, {kMax - 24, 300}, false},
               {-1, 0, {-kMax + 25, 300}, true}, {-1, 0, {-kMax + 24, 300}, false},
               {0, 1, {300, kMax - 25}, true},   {0, 1, {300, kMax - 24}, false},
               {0, -1, {300, -kMax + 25}, true}, {0, -1, {300, -kMax + 24}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.far.X << "," << c.far.Y);
    form.ConnList.Clear();
    form.BlockList.Clear();
    TBlock* a = Block(1000, 1000);
    TBlock* b = Block(2000, 1000);
    TConnection* w = Wire(a, b);
    w->RoutingMode = 2;
    w->Points[1] = c.far;
    w->Points[2] = {1500, 1026};
    w->Points[3] = {kMax, kMax};  // beyond the mode: not a route point, it stays
    form.Modified = false;
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(shell::ShiftSystem(form, c.dx, c.dy), c.moves);
    const TPoint by = c.moves ? TPoint{25 * c.dx, 25 * c.dy} : TPoint{0, 0};
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{1000 + by.X, 1000 + by.Y}));
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{2000 + by.X, 1000 + by.Y}));
    EXPECT_EQ(w->Points[1], (TPoint{c.far.X + by.X, c.far.Y + by.Y}));
    EXPECT_EQ(w->Points[2], (TPoint{1500 + by.X, 1026 + by.Y}));
    EXPECT_EQ(w->Points[3], (TPoint{kMax, kMax}));
    EXPECT_FALSE(form.Modified);
    if (c.moves) {
      EXPECT_EQ(ui.Boxes().size(), boxes);
    } else {
      EXPECT_EQ(ui.Boxes().size(), boxes + 1);
      const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
      EXPECT_NE(shown.find("Koordinate"), std::string::npos) << shown;
      EXPECT_NE(shown.find("außerhalb von -536870911..536870911"), std::string::npos) << shown;
    }
  }
  form.Ui = nullptr;
}

// The paste point is added to every pasted place: a paste that would put a block's edge or a
// manual route point beyond the record range is refused as a whole, before the selection or the
// changed flag change; one that ends on the range's last coordinate is pasted.
TEST_F(CopyFile, APasteBeyondTheRecordRangeIsRefusedAsAWhole) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  constexpr int kMax = kMaxRecordCoordinate;
  struct Case {
    const char* name;
    TPoint second;  // the second copied block (72 x 52); the first lies at (0, 0)
    TPoint point;   // the manual point of the wire between them
    TPoint at;      // the paste point
    bool pastes;
  } cases[] = {
      {"right edge on the range's end", {kMax - 71 - 1000, 0}, {100, 26}, {1000, 0}, true},
      {"right edge one beyond", {kMax - 71 - 1000, 0}, {100, 26}, {1001, 0}, false},
      {"bottom edge on the range's end", {0, kMax - 51 - 1000}, {100, 26}, {0, 1000}, true},
      {"bottom edge one beyond", {0, kMax - 51 - 1000}, {100, 26}, {0, 1001}, false},
      {"route point on the range's end", {200, 0}, {kMax - 1000, 26}, {1000, 0}, true},
      {"route point one beyond", {200, 0}, {kMax - 1000, 26}, {1001, 0}, false},
      {"route point far down, one beyond", {200, 0}, {100, kMax - 1000}, {0, 1001}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMainForm source;
    source.SnapToGrid = false;
    TBlock* first = source.CreateBlock(314, false, false, false, -1, false);
    TBlock* second = source.CreateBlock(314, false, false, false, -1, false);
    first->xPos = first->yPos = 0;
    second->xPos = c.second.X;
    second->yPos = c.second.Y;
    auto* w = new TConnection(&source, first, 1, RGB(0, 0, 255));
    w->DestBlock = second;
    w->DestInput = 1;
    second->Inputs[1] = {first, 1};
    w->RoutingMode = 1;
    w->Points[1] = c.point;
    source.ConnList.Add(w);
    first->Selected = second->Selected = true;
    ASSERT_TRUE(shell::CopySelection(source, file));

    form.ConnList.Clear();
    form.BlockList.Clear();
    form.SnapToGrid = false;
    TBlock* kept = Block(5000, 5000);
    kept->Selected = true;
    form.Modified = false;
    const std::string before = SystemBytes();
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(shell::PasteBlocksAt(form, file, c.at.X, c.at.Y), c.pastes)
        << (ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "");
    if (c.pastes) {
      ASSERT_EQ(form.BlockList.Count(), 3);
      const TBlock* far = form.BlockList.Get(2);
      EXPECT_EQ((TPoint{far->xPos, far->yPos}), (TPoint{c.second.X + c.at.X, c.second.Y + c.at.Y}));
      ASSERT_EQ(form.ConnList.Count(), 1);
      EXPECT_EQ(form.ConnList.Get(0)->Points[1], (TPoint{c.point.X + c.at.X, c.point.Y + c.at.Y}));
      EXPECT_TRUE(form.Modified);
      EXPECT_EQ(ui.Boxes().size(), boxes);
    } else {
      EXPECT_EQ(SystemBytes(), before);
      EXPECT_EQ(form.BlockList.Count(), 1);
      EXPECT_EQ(form.ConnList.Count(), 0);
      EXPECT_TRUE(kept->Selected);
      EXPECT_FALSE(form.Modified);
      EXPECT_EQ(ui.Boxes().size(), boxes + 1);
      const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
      EXPECT_NE(shown.find("außerhalb von -536870911..536870911"), std::string::npos) << shown;
    }
    source.ConnList.Clear();
    source.BlockList.Clear();
  }
  form.Ui = nullptr;
}

// A copy writes its places relative to the selection's top left corner, and pasting reads them
// as a system file's records: a copy whose relative places the paste would refuse is not
// written (the earlier copy stays), one that ends on the range's last coordinate pastes again.
TEST_F(CopyFile, ACopyIsWrittenOnlyWhereThePasteTakesItsPlaces) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  constexpr int kMax = kMaxRecordCoordinate;
  struct Case {
    const char* name;
    TPoint a, b;     // the two selected blocks (72 x 52)
    int mode;        // of the wire from a to b
    TPoint point;    // its point 1
    bool copies;
  } cases[] = {
      {"blocks spanning the range", {-1000000, 0}, {kMax - 71 - 1000000, 0}, -1, {0, 0}, true},
      {"blocks spanning more than the range", {-1000000, 0}, {kMax - 71 - 999999, 0}, -1, {0, 0}, false},
      {"blocks spanning more than the range downwards", {0, -1000000}, {0, kMax - 51 - 999999}, -1, {0, 0},
       false},
      {"route point on the range's end", {1000, 0}, {2000, 0}, 1, {-kMax + 1000, 26}, true},
      {"route point one beyond", {1000, 0}, {2000, 0}, 1, {-kMax + 999, 26}, false},
      {"a point the automatic wire keeps, one beyond", {1000, 0}, {2000, 0}, -1, {-kMax + 999, 26}, false},
  };
  const std::string earlier = "[Block Count]\r\n0\r\n[Connection Count]\r\n0\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    TBlock* a = Pt1(c.a.X, c.a.Y);
    TBlock* b = Pt1(c.b.X, c.b.Y);
    TConnection* w = Wire(a, b);
    w->RoutingMode = static_cast<int8_t>(c.mode);
    w->Points[1] = c.point;
    a->Selected = b->Selected = true;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << earlier;
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(shell::CopySelection(form, file), c.copies);
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), c.a);
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), c.b);
    EXPECT_EQ(w->Points[1], c.point);
    if (c.copies) {
      TMainForm other;
      other.SnapToGrid = false;
      EXPECT_TRUE(shell::PasteBlocksAt(other, file, 0, 0));
      EXPECT_EQ(other.BlockList.Count(), 2);
      other.ConnList.Clear();
      other.BlockList.Clear();
    } else {
      EXPECT_EQ(ui.Boxes().size(), boxes + 1);
      const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
      EXPECT_NE(shown.find("außerhalb von -536870911..536870911"), std::string::npos) << shown;
      std::stringstream kept;
      kept << std::ifstream(file, std::ios::binary).rdbuf();
      EXPECT_EQ(kept.str(), earlier);
    }
  }
  form.Ui = nullptr;
}

TEST_F(CopyFile, FrameAroundTheSelection) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(228, 148);
  a->Selected = b->Selected = true;
  shell::InsertFrame(form);
  ASSERT_EQ(form.FrameList.Count(), 1);
  EXPECT_EQ(form.FrameList.Get(0)->Rect, (TRect{100, 100, 300, 200}));
  EXPECT_EQ(shell::FindFrameOfSelection(form), form.FrameList.Get(0));
  a->Selected = false;
  b->xPos = 400;  // the selection leaves the frame
  EXPECT_EQ(shell::FindFrameOfSelection(form), nullptr);
  b->xPos = 228;
  shell::DeleteFrameOfSelection(form);
  EXPECT_EQ(form.FrameList.Count(), 0);
}

// The frame encloses the selection wherever it lies in the record range (left of the origin,
// far beyond the canvas), and a frame at the range's end keeps its edges inside it so the
// saved file opens again.
TEST_F(CopyFile, FrameAroundSelectionsAnywhereInTheRecordRange) {
  constexpr int kEnd = kMaxRecordCoordinate;
  const struct {
    TPoint a, b;
    TRect frame;
  } cases[] = {
      {{-500, -400}, {-300, -300}, {-500, -400, -228, -248}},
      {{200000, 300000}, {200100, 300000}, {200000, 300000, 200172, 300052}},
      {{-20, 5000}, {9000, -30}, {-20, -30, 9072, 5052}},
      {{kEnd - 71, kEnd - 51}, {kEnd - 300, kEnd - 51}, {kEnd - 300, kEnd - 51, kEnd, kEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a.X) + "," + std::to_string(c.a.Y));
    form.FrameList.Clear();
    form.BlockList.Clear();
    TBlock* a = Block(c.a.X, c.a.Y);
    TBlock* b = Block(c.b.X, c.b.Y);
    a->Selected = b->Selected = true;
    shell::InsertFrame(form);
    ASSERT_EQ(form.FrameList.Count(), 1);
    const TRect r = form.FrameList.Get(0)->Rect;
    EXPECT_EQ(r, c.frame);
    for (int edge : {r.Left, r.Top, r.Right, r.Bottom}) EXPECT_TRUE(InRecordRange(edge)) << edge;
    EXPECT_EQ(shell::FindFrameOfSelection(form), form.FrameList.Get(0));
  }
  form.FrameList.Clear();
}

}  // namespace
}  // namespace velix::model::test
