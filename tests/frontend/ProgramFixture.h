#pragma once
// Runs the program as a batch job in a private folder: without a display, with its own settings
// whose start folder is work/, so relative input and output files live there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/SocketFolder.h"

namespace velix::frontend::test {

namespace fs = std::filesystem;

// Starts `sh -c command` with SIGTERM, SIGINT and SIGXFSZ at their defaults, whatever this test's
// own start left ignored, so that a signal aimed at the child acts as it would on a user's job;
// the shell's pid, -1 when it could not be started.
inline pid_t SpawnShell(const std::string& command) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// A file's bytes as they stand; empty when it is not there.
inline std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The folders of one job of a sweep: its settings (start folder `folder`/work, the message log on,
// `moreSettings` appended), the start folder and the runtime folder `run` that holds its control
// socket. Gives the start folder.
inline fs::path PrepareJobFolders(const fs::path& folder, const fs::path& run, const std::string& moreSettings = {}) {
  const fs::path work = folder / "work";
  fs::create_directories(folder / "config" / "Tessor Engineering");
  fs::create_directories(work);
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
  const std::string key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\";
  std::ofstream(folder / "config" / "Tessor Engineering" / "Registry.ini")
      << key << "Start Directory]\nMode=1\nDefStartDir=" << work.string() << "\n"
      << key << "Message Settings]\nMsgOnlineSave=1\n" << moreSettings;
  return work;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_program_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "Tessor Engineering");
    fs::create_directories(dir / "work");
    MessageSettings("");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Its own runtime folder, where plug-ins open their sockets apart from parallel runs, and its
  // control socket: both in a short folder of their own, as a socket's path is short.
  std::string RuntimeFolder() const { return sockets.Path(); }
  std::string ControlSocket() const { return sockets / "control.sock"; }

  // The settings store: start-up enters its default start folder, so relative output files land
  // there; `messages` are the values of the "Message Settings" key.
  void MessageSettings(const std::string& messages) {
    const std::string key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\";
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
        << key << "Start Directory]\nMode=1\nDefStartDir=" << (dir / "work").string() << "\n"
        << key << "Message Settings]\n" << messages;
  }

  static std::string Fixture(const std::string& name) {
    return std::string(VELIX_TEST_DATA) + "/frontend/" + name;
  }

  // Runs the program without a display; its exit status, stderr in `err`. `environment` adds
  // variables (NAME=value ...) to the program's.
  int Run(const std::string& args, std::string& err, const std::string& environment = "") {
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                environment + " XDG_CONFIG_HOME='" + (dir / "config").string() + "'" + " XDG_RUNTIME_DIR='" +
                                RuntimeFolder() + "'" + " VELIX_CONTROL_SOCKET='" + ControlSocket() + (std::string("' timeout 60 '") + VELIX_BINARY_DIR + "/RTVelix' ") +
                                args + " 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream f(dir / "err.txt");
    err.assign(std::istreambuf_iterator<char>(f), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  velix::test::TSocketFolder sockets;
};

}  // namespace velix::frontend::test
