#pragma once
// The program as a batch job in a folder of its own: settings that make start-up enter
// work/ (where relative output files land), and a run without a display that returns the
// exit status and what the program wrote on stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velix::frontend::test {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("velix_program_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config" / "Tessor Engineering");
    std::filesystem::create_directories(dir / "work");
    // Start-up enters the default start folder of these settings.
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\n"
        << "Mode=1\nDefStartDir=" << (dir / "work").string() << "\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the program without a display; its exit status, stderr in `err`.
  int Run(const std::string& args, std::string& err) {
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                                " XDG_CONFIG_HOME='" + (dir / "config").string() + "'" + " VELIX_CONTROL_SOCKET='" +
                                (dir / "control.sock").string() + "' timeout 60 '" VELIX_BINARY_DIR "/RTVelix' " +
                                args + " 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream f(dir / "err.txt");
    err.assign(std::istreambuf_iterator<char>(f), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir;
};

}  // namespace velix::frontend::test
