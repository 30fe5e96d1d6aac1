// The example system with a soft-PLC block (examples/relvo_block.bsy): the host opens and saves
// it byte for byte with RELVO.so, reads on past a block whose data lost their end marker, and
// the program's unattended run writes the trace of the independent reference model
// (tests/data/relvo_block_trace.txt, made by tools/check_relvo_block.py).
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "blocks/coupling/userdll/User1.h"
#include "blocks/display/FileOutput.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "model/Connection.h"
#include "shell/EditCommands.h"
#include "shell/MainForm.h"
#include "tests/plc_plugin/ui/RelvoTestHost.h"

namespace velix::plc::plugin::test {
namespace {

const fs::path kExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.bsy";

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class ExampleSystem : public RelvoHost {
 protected:
  void Open(TMainForm& form, const fs::path& file) {
    form.SetDefaults();
    form.Ui = &ui;
    form.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    form.SearchPaths = {form.ProgramDir};
    form.FileAccessMode = 100;
    form.CurrentDayNumber = [] { return 46000; };  // as when the example was written
    ASSERT_TRUE(form.OpenSystemFile(file.string(), false, true));
  }
  TScriptedUiServices ui;
};

TEST_F(ExampleSystem, HostSavesTheSystemBackByteForByte) {
  const fs::path copy = fs::path(dir) / "relvo_block.bsy";
  fs::copy_file(kExample, copy);
  TMainForm form;
  Open(form, copy);
  ASSERT_EQ(form.BlockList.Count(), 7);
  auto* plc = dynamic_cast<coupling::TUser1*>(form.BlockList.Get(2));
  ASSERT_NE(plc, nullptr);
  EXPECT_EQ(plc->Port.InputCount, 2);
  EXPECT_STREQ(plc->Port.OutputName[2], "Voll");
  const fs::path saved = fs::path(dir) / "saved.bsy";
  ASSERT_TRUE(form.SaveAs(saved.string()));
  // The host stores the library under the path it was found at; everything else, the soft-PLC
  // block's data included, comes back as it stood.
  std::string expected = ReadFile(kExample);
  const std::string library = "RELVO.DLL\r\n";
  expected.replace(expected.find(library), library.size(),
                   rtl::Utf8ToCp1252(std::string(VELIX_BINARY_DIR) + "/RELVO.so\r\n"));
  EXPECT_EQ(ReadFile(saved), expected);
  form.ClearModel();
}

// The soft-PLC block copied with the blocks around it and pasted: the pasted block reads its
// program from its own record, the file output behind it and the wires between them follow.
TEST_F(ExampleSystem, ASoftPlcBlockPastedWithItsNeighboursReadsItsOwnData) {
  const fs::path copy = fs::path(dir) / "relvo_block.bsy";
  fs::copy_file(kExample, copy);
  TMainForm form;
  Open(form, copy);
  ASSERT_EQ(form.BlockList.Count(), 7);
  for (int k = 0; k <= 3; ++k) form.BlockList.Get(k)->Selected = true;  // sources, PLC, file output
  int inside = 0;
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* w = form.ConnList.Get(c);
    inside += w->SourceBlock->Selected && w->DestBlock->Selected ? 1 : 0;
  }
  ASSERT_GE(inside, 3);
  const int wires = form.ConnList.Count();
  const fs::path clip = fs::path(dir) / "VECOPY.TMP";
  ASSERT_TRUE(shell::CopySelection(form, clip));
  ASSERT_TRUE(shell::PasteBlocksAt(form, clip, 600, 500)) << (ui.Boxes().empty() ? "" : ui.Boxes().back().Text);
  ASSERT_EQ(form.BlockList.Count(), 11);
  EXPECT_EQ(form.ConnList.Count(), wires + inside);
  auto* plc = dynamic_cast<coupling::TUser1*>(form.BlockList.Get(9));
  ASSERT_NE(plc, nullptr);
  EXPECT_EQ(plc->Port.InputCount, 2);
  EXPECT_STREQ(plc->Port.OutputName[2], "Voll");
  auto* out = dynamic_cast<display::TFileOutput*>(form.BlockList.Get(10));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->FileName, "RELVO_START.SIM");
  EXPECT_TRUE(ui.Boxes().empty());
  form.ClearModel();
}

TEST_F(ExampleSystem, BlockDataWithoutEndMarkerAreReportedAndTheFollowingBlocksRead) {
  std::string text = ReadFile(kExample);
  const std::string marker = std::string(kEnd) + "\r\n";
  text.erase(text.find(marker), marker.size());
  const fs::path damaged = fs::path(dir) / "damaged.bsy";
  std::ofstream(damaged, std::ios::binary) << text;
  BoxAnswerer boxes;
  TMainForm form;
  Open(form, damaged);
  ASSERT_FALSE(boxes.Texts().empty());
  EXPECT_NE(boxes.Texts()[0].find("beschädigt"), std::string::npos);
  ASSERT_EQ(form.BlockList.Count(), 7);
  const char* files[] = {"RELVO_START.SIM", "RELVO_LAEUFT.SIM", "RELVO_ZAEHLER.SIM", "RELVO_VOLL.SIM"};
  for (int k = 0; k < 4; ++k) {
    auto* out = dynamic_cast<display::TFileOutput*>(form.BlockList.Get(3 + k));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->FileName, files[k]);
  }
  form.ClearModel();
}

TEST_F(ExampleSystem, UnattendedRunWritesTheReferenceModelsTrace) {
  const fs::path work = fs::path(dir) / "work";
  fs::create_directories(work);
  fs::create_directories(fs::path(dir) / "config" / "Tessor Engineering");
  std::ofstream(fs::path(dir) / "config" / "Tessor Engineering" / "Registry.ini")
      << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\n"
      << "Mode=1\nDefStartDir=" << work.string() << "\n";
  fs::copy_file(kExample, work / "relvo_block.bsy");
  const std::string command = "cd '" + work.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + dir +
                              "/config' XDG_RUNTIME_DIR='" + sockets.Path() + "' VELIX_CONTROL_SOCKET='" +
                              (sockets / "control.sock") + (std::string("' timeout 60 '") + VELIX_BINARY_DIR + "/RTVelix' relvo_block.bsy /S /C " +
                              "2>err.txt >/dev/null");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(work / "err.txt");

  std::ifstream table(std::string(VELIX_SOURCE_DIR) + "/tests/data/relvo_block_trace.txt");
  std::string line;
  std::getline(table, line);  // head
  const char* files[] = {"RELVO_START.SIM", "RELVO_LAEUFT.SIM", "RELVO_ZAEHLER.SIM", "RELVO_VOLL.SIM"};
  std::ifstream sims[4];
  for (int k = 0; k < 4; ++k) sims[k].open(work / files[k]);
  int rows = 0;
  while (std::getline(table, line)) {
    std::istringstream want(line);
    long double ms, expected;
    want >> ms;
    for (int k = 0; k < 4; ++k) {
      std::string simLine;
      ASSERT_TRUE(std::getline(sims[k], simLine)) << files[k] << " ends before " << ms << " ms";
      std::istringstream got(simLine);
      long double t, value;
      got >> t >> value;
      want >> expected;
      EXPECT_NEAR(static_cast<double>(t * 1000), static_cast<double>(ms), 1e-6);
      EXPECT_EQ(value, expected) << files[k] << " at " << ms << " ms";
    }
    ++rows;
  }
  EXPECT_EQ(rows, 201);  // 0 to 2 s in steps of 10 ms, the first cycle at T = 0 included
}

}  // namespace
}  // namespace velix::plc::plugin::test
