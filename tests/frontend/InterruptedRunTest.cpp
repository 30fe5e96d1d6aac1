// Batch runs that do not end as planned: a job ended by SIGTERM stops its run as the stop
// command does, so the end sequence still writes every file, and the program ends with the
// signal's status; a file output whose writes fail in the middle of the run reports it once,
// naming block and file, and the job ends with status 2.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "model/Connection.h"
#include "shell/RemoteControl.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

extern char** environ;

namespace velix::frontend::test {
namespace {

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A sine generator feeding a file output of each mode: ONLINE.SIM written step by step,
// OFFLINE.SIM at the end of the run. Paced to real time, 1000 s long: only a stop ends it soon.
TExampleSystem TwoOutputs(long double endTime, bool realTime) {
  return {"TWO.BSY", "ONLINE.SIM", [endTime, realTime](TMainForm& f) {
            f.EndTime = endTime;
            f.StepSize = 0.01L;
            f.RealTime = realTime;
            auto* g = dynamic_cast<blocks::TGenerator*>(f.CreateBlock(301, false, true, true, -1, false));
            ASSERT_NE(g, nullptr);
            g->BlockName = "Quelle";
            g->xPos = 50, g->yPos = 100;
            int x = 250;
            for (const char* file : {"ONLINE.SIM", "OFFLINE.SIM"}) {
              auto* out = dynamic_cast<display::TFileOutput*>(
                  f.CreateBlock(display::TFileOutput::kTypeId, false, true, true, -1, false));
              ASSERT_NE(out, nullptr);
              out->BlockName = std::string(file) == "OFFLINE.SIM" ? "Offline" : "Online";
              out->xPos = x, out->yPos = 100;
              x += 150;
              out->FileName = file;
              out->Offline = std::string(file) == "OFFLINE.SIM";
              auto* c = new model::TConnection(&f, g, 1, RGB(0, 0, 255));
              c->DestBlock = out;
              c->DestInput = 1;
              out->Inputs[1] = {g, 1};
              f.ConnList.Add(c);
            }
          }};
}

class InterruptedRunTest : public ProgramTest {
 protected:
  // The program started on `system` /S /C with `shell` before it in the same shell; its pid.
  pid_t Spawn(const std::string& system, const std::string& shell = {}) {
    const std::string command = shell + "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY" +
                                " -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + (dir / "config").string() +
                                "' VELIX_CONTROL_SOCKET='" + ControlSocket() + "' '" + VELIX_BINARY_DIR +
                                "/RTVelix' '" + system + "' /S /C 2>err.txt >/dev/null";
    const pid_t pid = SpawnShell(command);
    EXPECT_GT(pid, 0);
    return pid;
  }
  // The exit status of the program, -1 when it died of a signal; a job still running after a
  // minute is killed and fails the test.
  static int Wait(pid_t pid) {
    int status = 0;
    for (int k = 0; k < 6000; ++k) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
  std::string System(const TExampleSystem& example) {
    const std::string path = (dir / example.FileName).string();
    EXPECT_TRUE(WriteExample(example, path));
    return path;
  }
};

TEST_F(InterruptedRunTest, TerminationSignalEndsTheRunWithEveryStepWritten) {
  for (const int signal : {SIGTERM, SIGINT}) {
    fs::remove(dir / "work" / "ONLINE.SIM");
    fs::remove(dir / "work" / "OFFLINE.SIM");
    const pid_t pid = Spawn(System(TwoOutputs(1000, true)));
    ASSERT_GT(pid, 0);
    // The run is under way once the online file holds a few steps.
    for (int k = 0; k < 6000 && CountLines(ReadAll(dir / "work" / "ONLINE.SIM")) < 5; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, signal);
    EXPECT_EQ(Wait(pid), 128 + signal) << ReadAll(dir / "err.txt");
    // Both files hold every step done, the offline one written by the end sequence.
    const std::string online = ReadAll(dir / "work" / "ONLINE.SIM");
    EXPECT_GE(CountLines(online), 5);
    EXPECT_EQ(ReadAll(dir / "work" / "OFFLINE.SIM"), online);
  }
}

TEST_F(InterruptedRunTest, FileOutputWhoseWritesFailEndsTheJobWithStatusTwo) {
  // 10,000 steps of about 50 bytes in each file; the files may grow to 24 KiB (48 blocks of
  // 512 bytes), so both are cut in the middle of the run. Beyond the limit writes fail with
  // EFBIG; the signal that comes with them is at its default (ending the process) until the
  // program itself ignores it.
  const std::string system = System(TwoOutputs(100, false));
  const pid_t pid = Spawn(system, "ulimit -f 48; ");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid), 2);
  const std::string err = ReadAll(dir / "err.txt");
  for (const char* block : {"Online", "Offline"}) {
    const std::string file = std::string(block) == "Online" ? "ONLINE.SIM" : "OFFLINE.SIM";
    const std::string message = std::string(block) + ": Die Ausgabedatei \"";
    const std::size_t at = err.find(message);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(message, at + 1), std::string::npos) << "reported once\n" << err;
    const std::size_t lineEnd = err.find('\n', at);
    EXPECT_NE(err.substr(at, lineEnd - at).find(file + "\" kann nicht geschrieben werden"), std::string::npos) << err;
    EXPECT_NE(err.substr(at, lineEnd - at).find("Die Datei ist zu groß"), std::string::npos) << err;
    EXPECT_GT(fs::file_size(dir / "work" / file), 0u);
  }
}

// A sine generator feeding a TCP output client of the peer at `port`, whose wait for the
// peer's confirmation lasts five minutes.
TExampleSystem ClientOfSilentPeer(int port) {
  return {"CLIENT.BSY", "", [port](TMainForm& f) {
            f.EndTime = 1000;
            f.StepSize = 0.01L;
            f.RealTime = false;
            auto* g = dynamic_cast<blocks::TGenerator*>(f.CreateBlock(301, false, true, true, -1, false));
            ASSERT_NE(g, nullptr);
            g->BlockName = "Quelle";
            g->xPos = 50, g->yPos = 100;
            auto* client = dynamic_cast<coupling::TTCPOutClient*>(
                f.CreateBlock(coupling::TTCPOutClient::kTypeId, false, true, true, -1, false));
            ASSERT_NE(client, nullptr);
            client->BlockName = "Client";
            client->xPos = 250, client->yPos = 100;
            client->ServerName = "127.0.0.1";
            client->Port = port;
            client->TimeOut = 300000;
            auto* c = new model::TConnection(&f, g, 1, RGB(0, 0, 255));
            c->DestBlock = client;
            c->DestInput = 1;
            client->Inputs[1] = {g, 1};
            f.ConnList.Add(c);
          }};
}

// Without a display, a run whose TCP client waits for a silent peer still serves its event loop:
// the control socket answers during the wait, and its stop ends the wait (the block's time-out
// of five minutes is its own, not a hold on the job).
TEST_F(InterruptedRunTest, ControlSocketStopEndsAClientsWaitForItsPeer) {
  // The peer takes the connection and reads the request, and never confirms it.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const pid_t pid = Spawn(System(ClientOfSilentPeer(ntohs(a.sin_port))));
  ASSERT_GT(pid, 0);
  auto readable = [](int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 60000) == 1;
  };
  ASSERT_TRUE(readable(listener)) << ReadAll(dir / "err.txt");
  const int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(readable(peer));
  char request[64];
  ASSERT_GT(recv(peer, request, sizeof request, 0), 0);

  // The client now waits for the confirmation. The stop command is answered and ends the run:
  // the program ends as a stopped job does, having sent its peer nothing more, and closes the
  // connection. (A wait that held the stop would end only when Wait kills the program.)
  EXPECT_EQ(shell::SendRemoteCommand(ControlSocket(), "WM 0x7F0C"), "OK");
  EXPECT_EQ(Wait(pid), 0) << ReadAll(dir / "err.txt");
  ASSERT_TRUE(readable(peer));
  EXPECT_EQ(recv(peer, request, sizeof request, 0), 0) << "a further request after the stop";
  close(peer);
  close(listener);
}

}  // namespace
}  // namespace velix::frontend::test
