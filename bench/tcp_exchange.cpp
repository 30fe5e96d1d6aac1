// An input client and an output server of the TCP blocks in one diagram, 10,000 steps through
// the real run (RunToEnd) on loopback, against a hand-written blocking request/answer loop
// over loopback sockets doing the same exchange (request "Send", answer the value line, parse
// it). Prints the seconds of each; the last line is "ratio: <blocks / hand loop>".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

constexpr int kSteps = 10000;

// A source whose one output is the current time, so the server has a changing value to send each
// step.
class TRamp : public model::TBlock {
 public:
  explicit TRamp(TMainForm* f) : TBlock(f, "RAMP", 9001, 0, 1, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double t, long double) override { Outputs[1] = t; }
};

// Binds port 0 on loopback so the system picks a free port, reads that port back and closes,
// leaving it for the blocks or the hand loop to bind.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Blocks(long double& last) {
  TMainForm form;
  form.StepSize = 0.001L;
  // 10,000 steps of 0.001 s end at 10 s.
  form.EndTime = 0.001L * kSteps;
  const int port = FreePort();
  auto* ramp = new TRamp(&form);
  form.BlockList.Add(ramp);
  auto* server = new coupling::TTCPOutServer(&form);
  server->Port = port;
  form.BlockList.Add(server);
  server->Inputs[1] = {ramp, 1};
  auto* client = new coupling::TTCPInClient(&form);
  client->Port = port;
  form.BlockList.Add(client);
  TScriptedUiServices ui;
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto start = std::chrono::steady_clock::now();
  run.RunToEnd();
  const double s = Seconds(start);
  // The client's output after the last step, printed beside the hand loop's last value as a check
  // that the exchange carried values.
  last = client->Outputs[1];
  form.ClearModel();
  return s;
}

// Server thread and client loop on loopback; the client sends "Send" kSteps + 1 times, k =
// 0..10000, and parses each answer as one value.
double HandLoop(long double& last) {
  const int port = FreePort();
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  // Lets the listener bind the port FreePort just released.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listener, 1);
  std::thread server([listener, one] {
    const int c = accept(listener, nullptr, nullptr);
    // Nagle's algorithm off on both ends, so each short request and answer is sent at once instead
    // of being held for coalescing.
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buf[256];
    for (int k = 0;; ++k) {
      if (recv(c, buf, sizeof buf, 0) <= 0) break;
      // The k-th answer is 0.001 * k, so the final answer, k = 10000, is 10.
      const std::string line = rtl::GeneralRealText(0.001L * k);
      send(c, line.data(), line.size(), 0);
    }
    close(c);
  });
  const auto start = std::chrono::steady_clock::now();
  const int c = socket(AF_INET, SOCK_STREAM, 0);
  setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
  char buf[256];
  for (int k = 0; k <= kSteps; ++k) {
    send(c, "Send", 4, 0);
    // One recv is taken as the whole answer line.
    const ssize_t n = recv(c, buf, sizeof buf, 0);
    if (n <= 0) break;
    long double v = 0;
    if (rtl::ParseReal(std::string(buf, static_cast<size_t>(n)), v)) last = v;
  }
  // Closing the client makes the server's recv return 0, which ends its loop; joining after the
  // timing keeps thread shutdown out of the seconds.
  close(c);
  const double s = Seconds(start);
  server.join();
  close(listener);
  return s;
}

}  // namespace

int main() {
  long double lastBlocks = 0, lastHand = 0;
  const double blocks = Blocks(lastBlocks);
  const double hand = HandLoop(lastHand);
  std::printf("blocks: %.3f s (last value %.3Lf)\n", blocks, lastBlocks);
  std::printf("hand loop: %.3f s (last value %.3Lf)\n", hand, lastHand);
  // Above 1 the blocks take longer than the hand loop for the same exchange.
  std::printf("ratio: %.2f\n", blocks / hand);
  return 0;
}
