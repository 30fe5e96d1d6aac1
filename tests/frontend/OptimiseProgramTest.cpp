// "/O": the program optimises the opened system by itself, writes the protocol, closes the
// progress window and runs the system once with the fitted parameters.
#include <fstream>
#include <sstream>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

int CountLines(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(ProgramTest, OptimiseSwitchFitsProtocolsAndRunsOnce) {
  // The PT1 fit system with 10 generations instead of its 500, so that the test stays short.
  std::string system = Read(std::string(VELIX_TEST_DATA) + "/studies/pt1_fit.bsy");
  const std::string record = "20   5   500   3   10";
  const size_t at = system.find(record);
  ASSERT_NE(at, std::string::npos);
  system.replace(at, record.size(), "20   5   10   3   10");
  std::ofstream(dir / "fit.bsy", std::ios::binary) << system;
  std::string err;
  EXPECT_EQ(Run("'" + (dir / "fit.bsy").string() + "' /O /C", err), 0) << err;
  const std::string protocol = Read(dir / "work" / "OPT.DAT");
  EXPECT_NE(protocol.find("Generation:  10\r\n"), std::string::npos);
  EXPECT_EQ(CountLines(protocol), 5);
  // The ordinary run after the optimisation: 501 samples of the fitted PT1.
  EXPECT_GT(CountLines(Read(dir / "work" / "PT1FIT.SIM")), 500);
}

TEST_F(ProgramTest, OptimiseSwitchWithoutGoalIndexBlockEnds) {
  std::string err;
  // A refused start ends the unattended program with status 1.
  EXPECT_EQ(Run((std::string("'") + VELIX_SOURCE_DIR + "/examples/PT2.BSY' /O /C"), err), 1);
  EXPECT_NE(err.find("Güteindex-Block"), std::string::npos) << err;
}

}  // namespace
}  // namespace velix::frontend::test
