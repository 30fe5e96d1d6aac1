// The example systems: the committed files are what the program's writer makes of them, they
// open in a fresh program state and run to the end, writing their signal files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/SimulationRun.h"
#include "tests/frontend/ExampleSystems.h"

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class ExamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_examples_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous = fs::current_path();
    fs::current_path(dir);  // relative output files land in the current folder
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  // Opens and runs a system file headless; false when the run was refused.
  bool OpenAndRun(const fs::path& file, TScriptedUiServices& ui) {
    TMainForm form;
    form.SetDefaults();
    form.Ui = &ui;
    if (!form.OpenSystemFile(file.string(), false, true)) return false;
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(form, ui, clock, env);
    return run.RunToEnd() && form.StepCount == form.StepTotal;
  }
  fs::path dir, previous;
};

fs::path Committed(const TExampleSystem& e, bool example) {
  return example ? fs::path(VELIX_SOURCE_DIR) / "examples" / e.FileName
                 : fs::path(VELIX_TEST_DATA) / "frontend" / e.FileName;
}

TEST_F(ExamplesTest, CommittedFilesAreTheWritersOutput) {
  const bool rewrite = std::getenv("VELIX_WRITE_EXAMPLES") != nullptr;
  std::vector<std::pair<TExampleSystem, bool>> all;
  for (const auto& e : ExampleSystems()) all.emplace_back(e, true);
  all.emplace_back(AlgebraicLoopSystem(), false);
  all.emplace_back(OutOfRangeSystem(), false);
  for (const auto& [e, example] : all) {
    const fs::path written = dir / e.FileName;
    ASSERT_TRUE(WriteExample(e, written.string())) << e.FileName;
    if (rewrite) {
      fs::create_directories(Committed(e, example).parent_path());
      fs::copy_file(written, Committed(e, example), fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(Bytes(written), Bytes(Committed(e, example))) << e.FileName << " differs from the writer's output";
  }
}

TEST_F(ExamplesTest, EachExampleRunsAndWritesItsSignalFile) {
  for (const auto& e : ExampleSystems()) {
    TScriptedUiServices ui;
    EXPECT_TRUE(OpenAndRun(Committed(e, true), ui)) << e.FileName;
    for (const auto& box : ui.Boxes()) ADD_FAILURE() << e.FileName << ": " << box.Text;
    const std::string sim = Bytes(dir / e.OutputFile);
    // A header and one line per step (0 .. end time, 500 steps and more).
    std::istringstream lines(sim);
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_GT(count, 500) << e.OutputFile;
  }
}

// The transfer-function example is driven at its resonance: once the start has died away the
// output's amplitude is 1 / (2 zeta) = 2.5 times the input's (zeta = 0.2, driven at the natural
// frequency).
// The text files an example's buttons show are found when the example runs as the README says
// (start folder the program's folder, which holds no example): they lie beside the program,
// where a block looks for a file the search order does not find.
TEST_F(ExamplesTest, TextFilesTheExamplesNameLieBesideTheProgram) {
  int named = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VELIX_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".BSY") continue;
    const std::string text = Bytes(entry.path());
    for (size_t at = text.find(".TXT"); at != std::string::npos; at = text.find(".TXT", at + 1)) {
      size_t start = at;
      while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_'))
        --start;
      const std::string name = text.substr(start, at + 4 - start);
      ++named;
      EXPECT_TRUE(fs::is_regular_file(fs::path(VELIX_BINARY_DIR) / name))
          << entry.path().filename() << " names " << name << ", which is not beside the program";
    }
  }
  EXPECT_GT(named, 0);
}

TEST_F(ExamplesTest, TransferFunctionExampleSwingsAtItsResonance) {
  TScriptedUiServices ui;
  ASSERT_TRUE(OpenAndRun(Committed(ExampleSystems()[2], true), ui));
  std::istringstream lines(Bytes(dir / "TF.SIM"));
  std::string line;
  for (int i = 0; i < 8; ++i) std::getline(lines, line);  // the project information
  double peak = 0;
  for (double t, y; lines >> t >> y;)
    if (t >= 15) peak = std::max(peak, std::abs(y));
  EXPECT_NEAR(peak, 2.5, 0.05);
}

TEST_F(ExamplesTest, AlgebraicLoopIsRefusedWithAMessage) {
  TScriptedUiServices ui;
  EXPECT_FALSE(OpenAndRun(Committed(AlgebraicLoopSystem(), false), ui));
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_FALSE(fs::exists(dir / "LOOP.SIM"));
}

}  // namespace
}  // namespace velix::frontend::test
