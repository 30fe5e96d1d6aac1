// The request socket's threads without windows: one message in, the reply one byte per
// message, private folder and socket modes, requests of any length, a path held by another program,
// several threads on one socket, and ending on demand. Clients block on their socket, so every
// wait is for an event, never for a time.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PrivateSocket.h"
#include "plc/plugin/RequestServer.h"
#include "tests/support/SocketFolder.h"

namespace velix::plc::plugin {
namespace {

namespace fs = std::filesystem;

struct Reply {
  std::vector<std::string> messages;
  bool eof = false;
};

// Sends one message and collects every reply message up to the end of the connection.
Reply Ask(const std::string& path, const std::string& request, bool send = true) {
  Reply r;
  const int fd = platform::ConnectSocket(path, SOCK_SEQPACKET);
  if (fd < 0) return r;
  if (send) EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  else shutdown(fd, SHUT_WR);
  char buffer[16];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) r.messages.emplace_back(buffer, static_cast<size_t>(n));
  r.eof = true;
  close(fd);
  return r;
}

struct RequestSocket : ::testing::Test {
  RequestSocket() { path = sockets / "Relvo.sock"; }

  // Records each request and answers as the editor does: "DONE" for a SHOWMODAL request only.
  TPipeThread::THandler Recorder(int id) {
    return [this, id](const std::string& request, std::string& reply) {
      std::lock_guard<std::mutex> guard(lock);
      seen.push_back(std::to_string(id) + ":" + request);
      if (request.find("SHOWMODAL") != std::string::npos) reply = "DONE";
    };
  }

  velix::test::TSocketFolder sockets;
  std::string path;
  std::mutex lock;
  std::vector<std::string> seen;
};

TEST_F(RequestSocket, ReplyComesOneBytePerMessageAndUnansweredRequestsGetTheLastReply) {
  TPipeThread thread(path, Recorder(1));
  struct Case {
    std::string request;
    std::vector<std::string> reply;
  };
  const Case cases[] = {
      {"HELLO", {}},
      {"SHOWMODAL", {"D", "O", "N", "E"}},
      {"HELLO", {"D", "O", "N", "E"}},  // the reply of the last answered request
      {"showmodal", {"D", "O", "N", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const Reply r = Ask(path, c.request);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.messages, c.reply);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:HELLO", "1:SHOWMODAL", "1:HELLO", "1:showmodal"}));
}

TEST_F(RequestSocket, SocketIsPrivateAndRequestsAreReadWholeAndConvertedFromWindowsText) {
  TPipeThread thread(path, Recorder(1));
  Ask(path, std::string("SHOWMODAL M\xFC") + "hle");  // a Windows-1252 u-umlaut
  // The 1000-byte buffers are no bound: a longer message is read whole, also its name and a
  // keyword behind the first 1000 bytes.
  const std::string longName(3000, 'x');
  Ask(path, "SHOWMODAL " + longName);
  Ask(path, std::string(60000, ' ') + "SHOWMODAL");
  Ask(path, "", false);  // a client that sends nothing
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(sockets.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "1:SHOWMODAL Mühle");
  EXPECT_EQ(seen[1], "1:SHOWMODAL " + longName);
  EXPECT_EQ(seen[2], "1:" + std::string(60000, ' ') + "SHOWMODAL");
  EXPECT_EQ(seen[3], "1:");
}

TEST_F(RequestSocket, PathHeldByAnotherProgramIsRetriedUntilItIsFree) {
  const int other = platform::ListenPrivateSocket(path, SOCK_SEQPACKET, 1);
  ASSERT_GE(other, 0);
  TPipeThread thread(path, Recorder(1));
  EXPECT_LT(TRequestListener::Acquire(path)->Fd(), 0);  // a live socket is never taken over
  close(other);
  // The other program has ended; the shared listener takes the path at its next attempt.
  ASSERT_GE(TRequestListener::Acquire(path)->Fd(), 0);
  EXPECT_EQ(Ask(path, "SHOWMODAL").messages.size(), 4u);
}

TEST_F(RequestSocket, SeveralThreadsShareOneSocketAndServeEachRequestOnce) {
  auto first = std::make_unique<TPipeThread>(path, Recorder(1));
  TPipeThread second(path, Recorder(2));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Ask(path, "SHOWMODAL " + std::to_string(i)).messages.size(), 4u);
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(first->Served() + second.Served(), 6);
  first.reset();  // ends at once, though it was waiting on the socket
  EXPECT_EQ(Ask(path, "SHOWMODAL").messages.size(), 4u);
  EXPECT_EQ(seen.back(), "2:SHOWMODAL");
}

TEST_F(RequestSocket, LastThreadGoneRemovesTheSocket) {
  {
    TPipeThread thread(path, Recorder(1));
    Ask(path, "SHOWMODAL");
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(platform::ConnectSocket(path, SOCK_SEQPACKET), -1);
}

TEST(PrivateFolder, RefusesFoldersOthersMayEnter) {
  std::string pattern = (fs::temp_directory_path() / "relvofolderXXXXXX").string();
  const std::string folder = mkdtemp(pattern.data());
  const struct {
    mode_t mode;
    bool isPrivate;
  } cases[] = {{0700, true}, {0711, false}, {0750, false}, {0777, false}};
  for (const auto& c : cases) {
    chmod(folder.c_str(), c.mode);
    EXPECT_EQ(platform::IsPrivateFolder(folder), c.isPrivate) << std::oct << c.mode;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velix::plc::plugin
