// The socket outside programs send their commands to: the command lines, the private socket
// file, and the refusal of other users.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "shell/RemoteControl.h"
#include "tests/support/SocketFolder.h"

namespace velix::shell {
namespace {

// Until `fd` has something to read; false after a minute, which only keeps a fault from hanging
// the suite (a busy machine never decides the result).
bool WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 60000) > 0;
}

namespace fs = std::filesystem;

TEST(RemoteCommands, LinesGiveTheMessagesAndSystemCommands) {
  using K = TRemoteCommand;
  struct TCase {
    const char* Line;
    std::optional<TRemoteCommand> Expected;
  };
  const TCase cases[] = {
      {"WM 0x7F0A", K{K::WindowMessage, 0x7F0A}}, {"wm 0x7f0e\r", K{K::WindowMessage, 0x7F0E}},
      {"WM 32524", K{K::WindowMessage, 0x7F0C}},  {"SC 94", K{K::SystemCommand, 94}},
      {"SC  99 ", K{K::SystemCommand, 99}},       {"SC 0x61", K{K::SystemCommand, 97}},
      {"WM 0x7F09", std::nullopt},                {"WM 0x7F0F", std::nullopt},
      {"SC 93", std::nullopt},                    {"SC 100", std::nullopt},
      {"SC 98x", std::nullopt},                   {"START", std::nullopt},
      {"", std::nullopt},                         {"XX 98", std::nullopt},
      // 2^32 + 94 and 2^32 + 0x7F0A: no id, whatever their low 32 bits are.
      {"SC 4294967390", std::nullopt},            {"WM 4294999818", std::nullopt},
      {"SC 0xFFFFFFFF", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseRemoteCommand(c.Line), c.Expected) << c.Line;
}

class RemoteServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_remote_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = sockets / "RTVelix.sock";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Accepts the next connection, or -1 when it was refused. The limit of a minute only keeps a
  // fault from hanging the suite; a busy machine never decides the result.
  int AcceptWithin(TRemoteControlServer& server) {
    // Woken by the listening socket itself rather than by polling with sleeps.
    while (WaitReadable(server.Fd())) {
      const int refusedBefore = server.Refused();
      const int fd = server.Accept();
      if (fd >= 0 || server.Refused() != refusedBefore) return fd;
    }
    return -1;
  }
  fs::path dir;
  velix::test::TSocketFolder sockets;
  std::string path;
};

TEST_F(RemoteServerTest, SocketIsPrivateAndAnswersItsUser) {
  TRemoteControlServer server;
  ASSERT_TRUE(server.Listen(path));
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::string answer;
  std::thread client([&] { answer = SendRemoteCommand(path, "WM 0x7F0A"); });
  const int fd = AcceptWithin(server);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(TRemoteControlServer::PeerUid(fd), getuid());
  TLineReader reader;
  std::string line;
  // Until the line is there (a minute at most, against a hang).
  while (!reader.NextLine(line) && WaitReadable(fd) && reader.ReadAvailable(fd)) {
  }
  EXPECT_EQ(line, "WM 0x7F0A");
  ASSERT_EQ(write(fd, "OK\n", 3), 3);
  client.join();
  close(fd);
  EXPECT_EQ(answer, "OK");

  // A second program does not take over a socket that is answered; a stale one is replaced,
  // and nothing but a socket is ever removed.
  TRemoteControlServer second;
  EXPECT_FALSE(second.Listen(path));
  server.Close();
  EXPECT_FALSE(fs::exists(path));
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);  // left behind as by a program that crashed
  }
  EXPECT_TRUE(second.Listen(path));
  second.Close();
  const std::string plain = (dir / "plain").string();
  { std::ofstream(plain) << "x"; }
  EXPECT_FALSE(second.Listen(plain));
  EXPECT_TRUE(fs::exists(plain));
}

// Another user's connection is closed unanswered, even when the socket file's mode would let
// it in. Needs root to act as another user (a child process takes the id of "nobody").
TEST_F(RemoteServerTest, AnotherUsersConnectionIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "only root can connect as another user here";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  TRemoteControlServer server;
  ASSERT_TRUE(server.Listen(path));
  auto connectAsNobody = [&] {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
      const std::string answer = SendRemoteCommand(path, "SC 98");
      _exit(answer.empty() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Mode 0600: the connection does not even reach the program.
  EXPECT_EQ(connectAsNobody(), 1);
  EXPECT_EQ(server.Refused(), 0);
  // Opened up by mistake: the peer check closes it.
  fs::permissions(sockets.Path(), fs::perms::all);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  std::thread child([&] { EXPECT_EQ(connectAsNobody(), 1); });
  EXPECT_EQ(AcceptWithin(server), -1);
  child.join();
  EXPECT_EQ(server.Refused(), 1);
}

}  // namespace
}  // namespace velix::shell
