// The static blocks in a whole system made outside the program: the program runs it as a batch
// job and every signal file matches the numpy/scipy model; a formula that divides by zero ends
// the run at that step with the question's default answer logged and a non-zero status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/RealText.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

class StaticSystemProgramTest : public ProgramTest {
 protected:
  int RunSystem(const std::string& system, std::string& err) {
    return Run((std::string("'") + VELIX_TEST_DATA + "/static_logic/") + system + "' /S /C", err);
  }

  // (time, value) rows of a signal file; "!" lines are its head.
  std::vector<std::pair<long double, long double>> Sim(const std::string& name) {
    std::ifstream in(dir / "work" / name);
    std::vector<std::pair<long double, long double>> rows;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '!') continue;
      std::istringstream words(line);
      std::string t, v;
      words >> t >> v;
      long double a = 0, b = 0;
      if (rtl::ParseReal(t, a) && rtl::ParseReal(v, b)) rows.emplace_back(a, b);
    }
    return rows;
  }

};

TEST_F(StaticSystemProgramTest, EverySignalFileMatchesTheModel) {
  std::string err;
  ASSERT_EQ(RunSystem("STATIC.BSY", err), 0) << err;
  std::ifstream expected((std::string(VELIX_TEST_DATA) + "/static_logic/static_expected.txt"));
  std::string name;
  int count = 0, files = 0;
  while (expected >> name >> count) {
    const auto rows = Sim(name);
    ASSERT_EQ(static_cast<int>(rows.size()), count) << name;
    for (int k = 0; k < count; ++k) {
      double t = 0, v = 0;
      expected >> t >> v;
      EXPECT_NEAR(static_cast<double>(rows[k].first), t, 1e-12) << name << " row " << k;
      EXPECT_NEAR(static_cast<double>(rows[k].second), v, 1e-12 * std::max(1.0, std::fabs(v)))
          << name << " at t = " << t;
    }
    ++files;
  }
  EXPECT_EQ(files, 7);
}

TEST_F(StaticSystemProgramTest, DivisionByZeroEndsTheRunAtThatStep) {
  std::string err;
  EXPECT_NE(RunSystem("DIVZERO.BSY", err), 0);
  EXPECT_NE(err.find("Quotient"), std::string::npos) << err;
  EXPECT_NE(err.find("[-> Ja]"), std::string::npos) << err;
  const auto rows = Sim("DIV.SIM");
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(static_cast<double>(rows.back().first), 0.5, 1e-12);  // the step at t = 0.6 failed
}

}  // namespace
}  // namespace velix::frontend::test
