// The TCP blocks run by the program itself, unattended (`RTVelix <system> /S /C`), against the
// same python3 peers as the compiled controller of the same blocks: both send the peers the
// same lines and read the same values from them (clients against peer servers, servers
// against peer clients).
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "model/Connection.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/PeerClients.h"
#include "tests/coupling/Peer.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::codegen::test {
namespace {

using coupling::test::TPeer;

constexpr long double kStep = 0.125L;
constexpr long double kLevel = 1234.5678L;  // the constant the output blocks send besides the time

// A system file of real blocks for the program: built in a fresh form and saved.
class TProgramSystem {
 public:
  TProgramSystem() {
    Form.SetDefaults();
    Form.CurrentDayNumber = [] { return 46000; };
    Form.FileAccessMode = 100;
  }
  template <class T>
  T* Block(int32_t typeId, const std::string& name) {
    auto* b = dynamic_cast<T*>(Form.CreateBlock(typeId, false, true, true, -1, false));
    if (b == nullptr) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
    b->BlockName = name;
    b->xPos = 50 + 100 * (Form.BlockList.Count() % 6);
    b->yPos = 50 + 100 * (Form.BlockList.Count() / 6);
    return b;
  }
  void Wire(model::TBlock* src, int k, model::TBlock* dst, int i) {
    auto* c = new model::TConnection(&Form, src, k, RGB(0, 0, 255));
    c->DestBlock = dst;
    c->DestInput = i;
    dst->Inputs[i] = {src, k};
    Form.ConnList.Add(c);
  }
  // The time and the constant, the values the output blocks send.
  std::pair<model::TBlock*, model::TBlock*> Sources() {
    auto* t = Block<blocks::TSimTime>(blocks::TSimTime::kTypeId, "Zeit");
    auto* c = Block<blocks::TConst>(blocks::TConst::kTypeId, "Pegel");
    c->C = kLevel;
    return {t, c};
  }
  // Output `k` of `src` into a *.SIM file written every step in the start-up folder.
  void Record(model::TBlock* src, int k, const std::string& file) {
    auto* out = Block<display::TFileOutput>(display::TFileOutput::kTypeId, "Datei" + std::to_string(k));
    out->FileName = file;
    Wire(src, k, out, 1);
  }
  TMainForm Form;
};

// The values of a *.SIM file, one per line ("time   value").
std::vector<long double> SimValues(const std::string& text) {
  std::vector<long double> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream row(line);
    long double t = 0, v = 0;
    if (row >> t >> v) values.push_back(v);
  }
  return values;
}

std::vector<std::string> LinesOf(TPeer& peer, size_t count) {
  std::vector<std::string> lines;
  while (lines.size() < count)
    if (auto line = peer.NextLine(20000)) lines.push_back(*line);
    else break;
  return lines;
}

class CommunicateProgram : public frontend::test::ProgramTest {
 protected:
  // Starts the program on `system` in the background, as Run does in the foreground.
  pid_t Start(const std::string& system) {
    const std::string command = "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                                " XDG_CONFIG_HOME='" + (dir / "config").string() + "' VELIX_CONTROL_SOCKET='" +
                                ControlSocket() + (std::string("' timeout 120 '") + VELIX_BINARY_DIR + "/RTVelix' ") + system +
                                " /S /C 2>err.txt >/dev/null";
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  // One command line to the program's control socket; its answer.
  std::string Command(const std::string& line) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", ControlSocket().c_str());
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && write(fd, line.data(), line.size()) > 0) {
      char c = 0;
      while (read(fd, &c, 1) == 1 && c != '\n') answer += c;
    }
    close(fd);
    return answer;
  }
};

// The input client reads what the peer server replays on every connection; the output client
// sends the time and a constant to a confirming peer. First the program, then the compiled
// controller of the same two blocks.
TEST_F(CommunicateProgram, ClientsSendAndReadWhatTheCompiledControllerDoes) {
  TPeer servers("tcp_peer.py", {"replay", "0", "4;5", "4;x;6", "1;-0.5;1E-7;8", "  2.5;+3e2;.5", "7"});
  TPeer receiver("tcp_peer.py", {"confirm", "0"});
  const int answerPort = servers.WaitReady(), confirmPort = receiver.WaitReady();
  ASSERT_GT(answerPort, 0);
  ASSERT_GT(confirmPort, 0);
  const int steps = 6;
  {
    TProgramSystem s;
    blocks::test::SetRun(s.Form, kStep, steps, 0);
    auto* in = s.Block<coupling::TTCPInClient>(coupling::TTCPInClient::kTypeId, "Holen");
    in->Port = answerPort, in->ServerName = "localhost";
    in->SetValuePins(3);
    auto* out = s.Block<coupling::TTCPOutClient>(coupling::TTCPOutClient::kTypeId, "Liefern");
    out->Port = confirmPort;
    out->SetValuePins(2);
    const auto [time, level] = s.Sources();
    s.Wire(time, 1, out, 1);
    s.Wire(level, 1, out, 2);
    for (int k = 1; k <= 3; ++k) s.Record(in, k, "IN" + std::to_string(k) + ".SIM");
    ASSERT_TRUE(s.Form.SaveAs((dir / "CLIENTS.BSY").string()));
  }
  std::string err;
  ASSERT_EQ(Run("CLIENTS.BSY /S /C", err), 0) << err;
  const std::vector<std::string> program = LinesOf(receiver, steps + 1);
  ASSERT_EQ(program.size(), steps + 1u) << err;

  TEngineCompare c(kStep, 0, 2);
  c.Steps = steps;
  blocks::test::SetRun(c.Form, kStep, steps, 0);
  auto* in = new coupling::TTCPInClient(&c.Form);
  in->Port = answerPort, in->ServerName = "localhost", in->NumOutputs = 3;
  c.Marked(in, {});
  auto* out = new coupling::TTCPOutClient(&c.Form);
  out->Port = confirmPort, out->NumInputs = 2;
  c.Marked(out, {c.Source([](int k) { return k * kStep; }), c.Source([](int) { return kLevel; })});
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  // The peer saw the program's lines, the headless engine's and the compiled controller's.
  const std::vector<std::string> later = LinesOf(receiver, 2u * (steps + 1));
  ASSERT_EQ(later.size(), 2u * (steps + 1));
  EXPECT_EQ(std::vector<std::string>(later.begin() + steps + 1, later.end()), program);
  EXPECT_EQ(program[2], "values 0.25;1234.5678");
  ASSERT_EQ(c.Compiled.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    const std::vector<long double> file = SimValues(ReadAll((dir / "work" / ("IN" + std::to_string(k) + ".SIM")).string()));
    EXPECT_EQ(file, c.Compiled[k - 1]) << "output " << k;
  }
  EXPECT_EQ(c.Compiled[2][3], 0.5L);
}

// The servers in a run paced in real time: the peer clients connect while it runs (they try
// again until the program listens), and once both are done the run is stopped through the
// program's control socket. The compiled controller then serves the same peers.
TEST_F(CommunicateProgram, ServersAnswerThePeersAsTheCompiledControllerDoes) {
  const int outPort = coupling::test::FreePort(), inPort = coupling::test::FreePort();
  const std::vector<TClientPeer> peers = {
      {"asker.txt", outPort, {"Send", "Send"}},
      {"giver.txt", inPort, {"Receive", "0.25;-2;3e-3", "RECEIVE", "x;1E2"}},
  };
  const long double values[] = {-2.5e-7L, 123456789012345.0L, kLevel};
  {
    TProgramSystem s;
    blocks::test::SetRun(s.Form, kStep, 960, 0);  // two minutes, the end of a hang only
    s.Form.RealTime = true;
    s.Form.TolerateLateness = true;
    auto* in = s.Block<coupling::TTCPInServer>(coupling::TTCPInServer::kTypeId, "Annehmen");
    in->Port = inPort;
    in->SetValuePins(3);
    auto* out = s.Block<coupling::TTCPOutServer>(coupling::TTCPOutServer::kTypeId, "Bereitstellen");
    out->Port = outPort;
    out->SetValuePins(3);
    for (int k = 1; k <= 3; ++k) {
      auto* c = s.Block<blocks::TConst>(blocks::TConst::kTypeId, "Wert" + std::to_string(k));
      c->C = values[k - 1];
      s.Wire(c, 1, out, k);
      s.Record(in, k, "IN" + std::to_string(k) + ".SIM");
    }
    ASSERT_TRUE(s.Form.SaveAs((dir / "SERVERS.BSY").string()));
  }
  const pid_t program = Start("SERVERS.BSY");
  ASSERT_GT(program, 0);
  std::map<std::string, std::vector<std::string>> seen;
  for (const TClientPeer& p : peers) {
    TPeer peer("tcp_peer.py", p.Args());
    while (auto line = peer.NextLine(60000)) {
      seen[p.File].push_back(*line);
      if (*line == "done") break;
    }
  }
  EXPECT_EQ(Command("WM 0x7F0C\n"), "OK");
  int status = -1;
  waitpid(program, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << status << " " << ReadAll((dir / "err.txt").string());

  TEngineCompare c(kStep, 0, 2);
  c.Steps = 4;
  blocks::test::SetRun(c.Form, kStep, c.Steps, 0);
  auto* in = new coupling::TTCPInServer(&c.Form);
  in->Port = inPort, in->NumOutputs = 3;
  c.Marked(in, {});
  auto* out = new coupling::TTCPOutServer(&c.Form);
  out->Port = outPort, out->NumInputs = 3;
  std::vector<model::TBlock*> sources;
  for (long double v : values) sources.push_back(c.Source([v](int) { return v; }));
  c.Marked(out, sources);
  c.DriverPrelude = kServePrelude;
  c.DriverHooks[1] = ServeHook(c.Dir, peers, {"TCPOutServer_poll(&" + c.StructOf(out) + ", 5);",
                                              "TCPInServer_poll(&" + c.StructOf(in) + ", 0);"});
  const std::string error =
      c.Run({"-D_POSIX_C_SOURCE=200809L", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
  ASSERT_EQ(error, "") << error;
  for (const TClientPeer& p : peers) {
    std::vector<std::string> compiled;
    std::istringstream lines(ReadAll(c.Dir / p.File));
    for (std::string line; std::getline(lines, line);) compiled.push_back(line);
    EXPECT_EQ(seen[p.File], compiled) << p.File;
    EXPECT_EQ(compiled.size(), p.Texts.size() + 2) << p.File;  // ready, one answer each, done
  }
  EXPECT_EQ(seen["asker.txt"][1], "answer -2.5E-7;123456789012345;1234.5678");
  // The input server's outputs: 0 before the peer came, at the end the values of its last line.
  ASSERT_EQ(c.Compiled.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    const std::vector<long double> file = SimValues(ReadAll((dir / "work" / ("IN" + std::to_string(k) + ".SIM")).string()));
    ASSERT_GT(file.size(), 1u) << k;
    EXPECT_EQ(file.front(), c.Compiled[k - 1].front()) << k;
    EXPECT_EQ(file.back(), c.Compiled[k - 1].back()) << k;
  }
}

}  // namespace
}  // namespace velix::codegen::test
