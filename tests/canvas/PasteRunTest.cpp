// A whole system copied through the copy file and pasted into a fresh form runs as the
// original; an independent reader of the copy file (tools/read_copyfile.py, its table
// committed) confirms the positions and wires the file carries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/EditCommands.h"
#include "shell/MainForm.h"
#include "shell/SimulationRun.h"

namespace velix::model::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

const fs::path kPid = fs::path(VELIX_SOURCE_DIR) / "examples" / "PID.BSY";
const fs::path kData = fs::path(VELIX_TEST_DATA) / "canvas";

class PasteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_pasterun_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous = fs::current_path();
    fs::current_path(dir);  // the example's signal file is written to the current folder
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  void Prepare(TMainForm& form) {
    form.SetDefaults();
    form.Ui = &ui;
    form.CurrentDayNumber = [] { return 46000; };
  }
  // Opens and runs a system file headless; the bytes of its signal file PID.SIM.
  std::string RunAndRead(const fs::path& file) {
    TMainForm form;
    Prepare(form);
    EXPECT_TRUE(form.OpenSystemFile(file.string(), false, true));
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(form, ui, clock, env);
    EXPECT_TRUE(run.RunToEnd());
    std::string bytes = Bytes(dir / "PID.SIM");
    fs::remove(dir / "PID.SIM");
    return bytes;
  }

  TScriptedUiServices ui;
  fs::path dir, previous;
};

TEST_F(PasteRun, WholePidCopiedAndPastedIntoAFreshFormRunsTheSame) {
  const std::string original = RunAndRead(kPid);
  ASSERT_GT(original.size(), 1000u);

  TMainForm source;
  Prepare(source);
  ASSERT_TRUE(source.OpenSystemFile(kPid.string(), false, true));
  shell::SelectAllBlocks(source);
  const fs::path copy = dir / "VECOPY.TMP";
  ASSERT_TRUE(shell::CopySelection(source, copy));
  // The file the independent reader's table was made from.
  EXPECT_EQ(Bytes(copy), Bytes(kData / "PID_VECOPY.TMP"));

  // The reader's table: every block at its place relative to the selection, every wire.
  std::ifstream table(kData / "pid_copyfile_table.txt");
  int blocks = 0, wires = 0, minX = 1 << 30, minY = 1 << 30;
  for (int b = 0; b < source.BlockList.Count(); ++b) {
    minX = std::min(minX, source.BlockList.Get(b)->xPos);
    minY = std::min(minY, source.BlockList.Get(b)->yPos);
  }
  for (std::string line; std::getline(table, line);) {
    std::istringstream in(line);
    std::string kind;
    std::getline(in, kind, '\t');
    if (kind == "block") {
      std::string k, type, name, l, t, r, bt;
      for (std::string* f : {&k, &type, &name, &l, &t, &r, &bt}) std::getline(in, *f, '\t');
      const TBlock* b = source.BlockList.Get(std::stoi(k));
      SCOPED_TRACE(b->BlockName);
      EXPECT_EQ(std::stoi(type), b->TypeId);
      EXPECT_EQ(std::stoi(l), b->xPos - minX);
      EXPECT_EQ(std::stoi(t), b->yPos - minY);
      EXPECT_EQ(std::stoi(r) - std::stoi(l), b->Width - 1);
      ++blocks;
    } else if (kind == "wire") {
      int src = 0, out = 0, dst = 0, inp = 0;
      in >> src >> out >> dst >> inp;
      const TConnection* c = source.ConnList.Get(wires);
      EXPECT_EQ(src, c->SourceBlock->GetIndex());
      EXPECT_EQ(out, c->SourceOutput);
      EXPECT_EQ(dst, c->DestBlock->GetIndex());
      EXPECT_EQ(inp, c->DestInput);
      ++wires;
    }
  }
  EXPECT_EQ(blocks, source.BlockList.Count());
  EXPECT_EQ(wires, source.ConnList.Count());

  TMainForm target;
  Prepare(target);
  TPaintWindow canvas(target);
  target.PaintWindow = &canvas;
  ASSERT_TRUE(shell::PasteBlocksAt(target, copy, 200, 100));
  target.PaintWindow = nullptr;
  ASSERT_EQ(target.BlockList.Count(), source.BlockList.Count());
  ASSERT_EQ(target.ConnList.Count(), source.ConnList.Count());
  EXPECT_EQ(target.BlockList.Get(0)->xPos, source.BlockList.Get(0)->xPos - minX + 200);
  // The run's parameters belong to the system, not to the copied blocks.
  target.EndTime = source.EndTime;
  target.StepSize = source.StepSize;
  target.FileAccessMode = source.FileAccessMode;
  ASSERT_TRUE(target.SaveAs((dir / "PASTED.BSY").string()));
  EXPECT_TRUE(RunAndRead(dir / "PASTED.BSY") == original) << "the pasted system's signal file differs";
  EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
}  // namespace velix::model::test
