// The program started as run.sh starts it: the runtime-folder part of the script, then the
// program. A session without a runtime folder (root on a fresh machine) gets the private folder
// the program falls back to for its socket, made 0700 when missing, and the start prints no
// warning about it; a session with its own runtime folder keeps it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

class StartScriptTest : public ProgramTest {
 protected:
  // `sh` sources the script under the environment `environment` (XDG_RUNTIME_DIR taken away
  // first), prints the runtime folder it leaves, then starts the program on an example with /S /C.
  int Start(const std::string& environment, std::string& folder, std::string& err) {
    const std::string command =
        "cd '" + dir.string() + "' && env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
        environment + " XDG_CONFIG_HOME='" + (dir / "config").string() + "' VELIX_CONTROL_SOCKET='" + ControlSocket() +
        "' sh -c '. \"" + VELIX_SOURCE_DIR + "/scripts/runtime-folder.sh\"; echo \"$XDG_RUNTIME_DIR\" >folder.txt; exec timeout 60 \"" + VELIX_BINARY_DIR +
        "/RTVelix\" \"" + VELIX_SOURCE_DIR + "/examples/PID.BSY\" /S /C' 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    folder = ReadAll(dir / "folder.txt");
    if (!folder.empty() && folder.back() == '\n') folder.pop_back();
    err = ReadAll(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(StartScriptTest, ASessionWithoutARuntimeFolderGetsThePrivateOneAndNoWarning) {
  std::string folder, err;
  ASSERT_EQ(Start("", folder, err), 0) << err;
  EXPECT_EQ(folder, "/tmp/velix-" + std::to_string(getuid()));
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime"), std::string::npos) << err;
}

TEST_F(StartScriptTest, ASessionsOwnRuntimeFolderIsKept) {
  std::string folder, err;
  ASSERT_EQ(Start("XDG_RUNTIME_DIR='" + RuntimeFolder() + "'", folder, err), 0) << err;
  EXPECT_EQ(folder, RuntimeFolder());
  EXPECT_EQ(err.find("runtime"), std::string::npos) << err;
}

}  // namespace
}  // namespace velix::frontend::test
