// The program as a batch job: without a display it runs on the offscreen platform, runs the
// system of its command line and ends with status 0, its signal file written into the folder
// start-up enters; a run that is refused ends it with a non-zero status and the message on
// stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ProgramFixture {};

TEST_F(ProgramTest, EachExampleRunsUnattendedAndWritesItsSignalFile) {
  bool dashes = false;
  for (const TExampleSystem& e : ExampleSystems()) {
    const std::string file = std::string(VELIX_SOURCE_DIR) + "/examples/" + e.FileName;
    std::string err;
    // Both spellings of the switches.
    EXPECT_EQ(Run("'" + file + "'" + (dashes ? " -S -C" : " /S /C"), err), 0) << e.FileName << ": " << err;
    dashes = !dashes;
    EXPECT_TRUE(fs::exists(dir / "work" / e.OutputFile)) << e.OutputFile;
    EXPECT_GT(fs::file_size(dir / "work" / e.OutputFile), 500u * 50u) << e.OutputFile;
  }
}

TEST_F(ProgramTest, RefusedRunEndsTheProgramWithItsMessage) {
  const TExampleSystem loop = AlgebraicLoopSystem();
  std::string err;
  EXPECT_NE(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/" + loop.FileName + "' /S /C", err), 0);
  EXPECT_NE(err.find("RT-VELIX"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "work" / loop.OutputFile));
  // A run that the range check ends: status 2, the message names the block.
  EXPECT_EQ(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/RANGE.BSY' /S /C", err), 2);
  EXPECT_NE(err.find("Riesensprung"), std::string::npos) << err;
  // A file that is not there: nothing to run, which an unattended program also reports.
  EXPECT_NE(Run("'" + (dir / "missing.bsy").string() + "' /S /C", err), 0);
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace velix::frontend::test
