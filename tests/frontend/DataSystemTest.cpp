// A whole system of the table, routing, parameter, state-file, driving-curve, dead-time,
// quantizer and scaling blocks, made by tools/make_data_system.py from the record layouts, run by
// the program unattended: every signal file matches the script's model, and a second system that
// starts from the first one's state file continues its PT1 as one run of twice the length would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/RealText.h"
#include "tests/support/SocketFolder.h"

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSystem = fs::path(VELIX_TEST_DATA) / "data_blocks" / "system";

class DataSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_data_system_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "Tessor Engineering");
    fs::create_directories(dir / "work");
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\n"
        << "Mode=1\nDefStartDir=" << (dir / "work").string() << "\n";
    for (const char* f : {"A.BSY", "B.BSY", "A_tab.txt"}) fs::copy_file(kSystem / f, dir / "work" / f);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& system, std::string& err) {
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                                " XDG_CONFIG_HOME='" + (dir / "config").string() + "'" + " VELIX_CONTROL_SOCKET='" +
                                (sockets / "control.sock") + (std::string("' timeout 60 '") + VELIX_BINARY_DIR + "/RTVelix' '") +
                                (dir / "work" / system).string() + "' /S /C 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream f(dir / "err.txt");
    err.assign(std::istreambuf_iterator<char>(f), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Pairs of time and value, from a signal file or a reference file.
  static std::vector<std::pair<long double, long double>> Pairs(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::pair<long double, long double>> pairs;
    for (std::string t, v; in >> t >> v;) {
      long double a = 0, b = 0;
      EXPECT_TRUE(rtl::ParseRealItem(t, a) && rtl::ParseRealItem(v, b)) << file << ": " << t << " " << v;
      pairs.emplace_back(a, b);
    }
    return pairs;
  }

  // The PT1 (K 1, T 2, h 0.1) runs under the matrix exponential, whose series stops with a
  // remainder below 1e-10 / h = 1e-9 in the integral over a step: H and Phi (A = -0.5) lie
  // within 1e-9 and 5e-10 of the exact hold's, each step adds at most 1.5e-9 to the error and
  // Phi = e^(-0.05) lets it settle below 1.5e-9 / (1 - e^(-0.05)) = 3.1e-8.
  static long double Allowed(const std::string& simFile) {
    return simFile.find("pt1") != std::string::npos ? 3.1e-8L : 1e-13L;
  }

  void ExpectMatches(const std::string& simFile, const std::string& refFile) {
    SCOPED_TRACE(simFile);
    const auto sim = Pairs(dir / "work" / simFile);
    const auto ref = Pairs(kSystem / refFile);
    ASSERT_EQ(sim.size(), ref.size());
    for (size_t k = 0; k < ref.size(); ++k) {
      const long double tol = Allowed(simFile) * std::max(1.0L, std::fabs(ref[k].second));
      EXPECT_NEAR(sim[k].first, ref[k].first, 1e-13L) << "line " << k;
      EXPECT_NEAR(sim[k].second, ref[k].second, tol) << "t = " << static_cast<double>(ref[k].first);
    }
  }

  fs::path dir;
  velix::test::TSocketFolder sockets;
};

TEST_F(DataSystemTest, SignalFilesMatchTheModelAndTheStateCarriesIntoTheNextRun) {
  std::string err;
  ASSERT_EQ(Run("A.BSY", err), 0) << err;
  for (const char* name : {"quant", "skal", "wert", "tot", "fahr", "pt1"})
    ExpectMatches(std::string("A_") + name + ".sim", std::string("A_") + name + ".ref");
  ASSERT_TRUE(fs::exists(dir / "work" / "A.bsf"));
  ASSERT_EQ(Run("B.BSY", err), 0) << err;
  ExpectMatches("A_pt1.sim", "B_pt1.ref");
  // Everything else starts afresh and repeats the first run.
  for (const char* name : {"quant", "skal", "tot", "fahr"})
    ExpectMatches(std::string("A_") + name + ".sim", std::string("A_") + name + ".ref");
}

// Unattended, the blocks the state file lacks go to the log, and the run goes on.
TEST_F(DataSystemTest, BlocksWithoutStateAreLoggedAndTheRunGoesOn) {
  std::ofstream(dir / "work" / "A.bsf", std::ios::binary)
      << "[System File]\r\nanders.BSY\r\n[Block #12]\r\nName= Strecke\r\nType= PT2\r\ny0= 7\r\n";
  std::string err;
  ASSERT_EQ(Run("B.BSY", err), 0) << err;
  EXPECT_NE(err.find("Warnung-Initialisierungsfehler"), std::string::npos) << err;
  EXPECT_NE(err.find("  12: PT1 (Strecke)"), std::string::npos) << err;
  EXPECT_NE(err.find("   0: TABFILEINPUT (Tabelle)"), std::string::npos) << err;
  ExpectMatches("A_pt1.sim", "A_pt1.ref");  // the PT1 kept its own start
}

}  // namespace
}  // namespace velix::frontend::test
