// The TCP blocks against python3 peers over real loopback sockets, during unattended runs:
// handshakes, value lines, command-case and time-out rules, statuses, a held port, a missing
// and a closing peer, and an input client and output server in one diagram.
#include <algorithm>
#include <chrono>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "tests/coupling/CouplingFixture.h"

namespace velix::coupling::test {

namespace {

// Records every status a block shows, through its window.
class TStatusLog : public display::TOutputView {
 public:
  explicit TStatusLog(TTCPBlock& b) : block_(b) {}
  void WindowDataChanged() override {}
  void Invalidate() override {
    if (Statuses.empty() || Statuses.back() != block_.StatusText) Statuses.push_back(block_.StatusText);
  }
  void RepaintNow() override {}
  std::vector<std::string> Statuses;

 private:
  TTCPBlock& block_;
};

TStatusLog& Watch(TTCPBlock& b) {
  auto view = std::make_unique<TStatusLog>(b);
  TStatusLog& log = *view;
  b.SetView(std::move(view));
  return log;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// In its step `step`, lets a test act (start a peer, ...) and then handles the form's socket
// events until the peer printed `until` (or ended), collecting the peer's lines.
class TGate : public model::TBlock {
 public:
  TGate(TMainForm* f, int step) : TBlock(f, "GATE", 9003, 0, 0, 0, 0, 72, 52, false, -1), step_(step) {}
  std::function<void()> OnStep;
  TPeer* Peer = nullptr;
  std::string Until;
  std::vector<std::string> Lines;
  void Simulate(long double t, long double) override {
    if (static_cast<int>(t) != step_) return;
    if (OnStep) OnStep();
    if (Peer == nullptr || Until.empty()) return;
    // The peer's lines decide; the limit only ends the step when the peer hangs (the lines then
    // miss what the test expects). It is a time, not a count of rounds: a round that finds a
    // socket event returns at once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      CouplingState(Owner()).SocketEvents.Process(5);
      while (auto line = Peer->NextLine(0)) {
        Lines.push_back(*line);
        if (*line == Until) return;
      }
      if (Peer->Ended()) return;
    }
  }

 private:
  int step_;
};

class TcpRun : public CouplingTest {
 protected:
  template <class B>
  B* AddBlock(const std::string& name, int port, int pins) {
    auto* b = Add(form, new B(&form));
    b->BlockName = name;
    b->Port = port;
    if constexpr (std::is_base_of_v<TTCPClientBlock, B>) b->ServerName = "127.0.0.1";
    if (b->NumInputs > 0) b->NumInputs = static_cast<uint8_t>(pins);
    else b->NumOutputs = static_cast<uint8_t>(pins);
    return b;
  }
  TSignal* Constant(long double v) { return Add(form, new TSignal(&form, [v](long double) { return v; })); }
  TProbe* Probe(model::TBlock* source, int n) {
    auto* p = Add(form, new TProbe(&form, n));
    for (int i = 1; i <= n; ++i) blocks::test::Wire(form, source, i, p, i);
    return p;
  }
  std::vector<long double> At(TProbe* p, size_t step) {
    std::vector<long double> v;
    for (auto& column : p->Values) v.push_back(column.at(step));
    return v;
  }
  std::vector<std::string> PeerLines(TPeer& peer, const std::string& prefix) {
    std::vector<std::string> out;
    while (auto line = peer.NextLine(0))
      if (line->rfind(prefix, 0) == 0) out.push_back(*line);
    return out;
  }
};

TEST_F(TcpRun, InputClientReadsValueLinesFromAnOutputServerPeer) {
  TPeer peer("tcp_peer.py", {"answer", "0", "4;5", "4;x;6", "1;-0.5;1E-7;8"});
  const int port = peer.WaitReady();
  ASSERT_GT(port, 0);
  auto* client = AddBlock<TTCPInClient>("In", port, 3);
  TStatusLog& status = Watch(*client);
  auto* probe = Probe(client, 3);
  SetRun(form, 1, 2, 0);
  ASSERT_TRUE(Run());
  using V = std::vector<long double>;
  EXPECT_EQ(At(probe, 0), (V{4, 5, 5}));  // fewer fields: the last one repeats
  EXPECT_EQ(At(probe, 1), (V{4, 0, 6}));  // no number: 0 for that output only
  EXPECT_EQ(At(probe, 2), (V{1, -0.5L, 1e-7L}));  // fields beyond the outputs are ignored
  EXPECT_EQ(PeerLines(peer, "request"), (std::vector<std::string>{"request Send", "request Send", "request Send"}));
  EXPECT_TRUE(Has(status.Statuses, "Verbindung aufgebaut"));
  EXPECT_EQ(client->StatusText, "Verbindung beendet");
}

TEST_F(TcpRun, OutputClientDeliversWithTheTwoStageHandshake) {
  TPeer peer("tcp_peer.py", {"confirm", "0"});
  const int port = peer.WaitReady();
  auto* client = AddBlock<TTCPOutClient>("Out", port, 2);
  client->RequestCommand = "RECEIVE";  // the server compares without regard to case
  client->ConfirmCommand = "ok";       // and so does the client
  blocks::test::Wire(form, Constant(1), 1, client, 1);
  blocks::test::Wire(form, Constant(-0.5L), 1, client, 2);
  SetRun(form, 1, 2, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(client->StatusText, "Verbindung beendet");
  // Run start and two steps; the peer has printed each before confirming it.
  EXPECT_EQ(PeerLines(peer, "values"), std::vector<std::string>(3, "values 1;-0.5"));
}

TEST_F(TcpRun, OutputServerAnswersOnlyItsExactCommand) {
  const int port = FreePort();
  auto* server = AddBlock<TTCPOutServer>("Srv", port, 3);
  TStatusLog& status = Watch(*server);
  blocks::test::Wire(form, Constant(1), 1, server, 1);
  blocks::test::Wire(form, Constant(-0.5L), 1, server, 2);
  blocks::test::Wire(form, Constant(1e-7L), 1, server, 3);
  auto* gate = Add(form, new TGate(&form, 1));
  std::unique_ptr<TPeer> peer;
  gate->OnStep = [&] {
    peer = std::make_unique<TPeer>("tcp_peer.py",
                                   std::vector<std::string>{"client", std::to_string(port), "--unanswered", "send",
                                                            "--unanswered", "Send\r\n", "Send"});
    gate->Peer = peer.get();
  };
  gate->Until = "done";
  SetRun(form, 1, 2, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(gate->Lines, (std::vector<std::string>{"ready " + std::to_string(port), "none", "none",
                                                    "answer 1;-0.5;1E-7", "done"}));
  EXPECT_TRUE(Has(status.Statuses, "Warte auf Anfrage..."));
  EXPECT_TRUE(Has(status.Statuses, "Verbindung aufgebaut (1)"));
  EXPECT_EQ(server->StatusText, "Inaktiv");
}

TEST_F(TcpRun, InputServerConfirmsEveryArrivalAndTakesValueLines) {
  const int port = FreePort();
  auto* server = AddBlock<TTCPInServer>("Srv", port, 3);
  auto* gate = Add(form, new TGate(&form, 1));
  auto* probe = Probe(server, 3);
  std::unique_ptr<TPeer> peer;
  gate->OnStep = [&] {
    peer = std::make_unique<TPeer>(
        "tcp_peer.py", std::vector<std::string>{"client", std::to_string(port), "receive", "4;x;6", "Receive", "7"});
    gate->Peer = peer.get();
  };
  gate->Until = "done";
  SetRun(form, 1, 2, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(gate->Lines, (std::vector<std::string>{"ready " + std::to_string(port), "answer OK", "answer OK",
                                                    "answer OK", "answer OK", "done"}));
  using V = std::vector<long double>;
  EXPECT_EQ(At(probe, 0), (V{0, 0, 0}));  // cleared at run start
  EXPECT_EQ(At(probe, 2), (V{7, 7, 7}));  // the last line, "7", repeated into every output
  EXPECT_EQ(server->StatusText, "Inaktiv");
}

// A peer on Windows sends and expects the command texts as Windows-1252 bytes (the peer script
// speaks Latin-1, which holds the same bytes for these letters).
TEST_F(TcpRun, CommandsWithUmlautsTravelAsWindows1252Bytes) {
  setenv("PYTHONUTF8", "1", 1);  // the peer's arguments and printed lines are UTF-8 on any locale
  const int outPort = FreePort();
  auto* outServer = AddBlock<TTCPOutServer>("Aus", outPort, 1);
  outServer->RequestCommand = "Größe";
  blocks::test::Wire(form, Constant(3), 1, outServer, 1);
  const int inPort = FreePort();
  auto* inServer = AddBlock<TTCPInServer>("Ein", inPort, 1);
  inServer->RequestCommand = "Empfänger";
  inServer->ConfirmCommand = "Bestätigt";
  auto* probe = Probe(inServer, 1);
  auto* askOut = Add(form, new TGate(&form, 1));
  auto* askIn = Add(form, new TGate(&form, 1));
  std::unique_ptr<TPeer> outPeer, inPeer;
  askOut->OnStep = [&] {
    outPeer = std::make_unique<TPeer>("tcp_peer.py", std::vector<std::string>{"client", std::to_string(outPort), "Größe"});
    askOut->Peer = outPeer.get();
  };
  askIn->OnStep = [&] {
    // Only a to z change case in the comparison: "ä" stays as it is.
    inPeer = std::make_unique<TPeer>("tcp_peer.py",
                                     std::vector<std::string>{"client", std::to_string(inPort), "EMPFäNGER", "7"});
    askIn->Peer = inPeer.get();
  };
  askOut->Until = askIn->Until = "done";
  SetRun(form, 1, 2, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(askOut->Lines, (std::vector<std::string>{"ready " + std::to_string(outPort), "answer 3", "done"}));
  EXPECT_EQ(askIn->Lines, (std::vector<std::string>{"ready " + std::to_string(inPort), "answer Bestätigt",
                                                     "answer Bestätigt", "done"}));
  EXPECT_EQ(probe->Values[0].back(), 7);  // the command left the outputs alone; "7" was a value line
}

TEST_F(TcpRun, APortHeldByThePeerGivesTheServersMessageAndTheRunGoesOn) {
  TPeer peer("tcp_peer.py", {"hold", "0"});
  const int port = peer.WaitReady();
  AddBlock<TTCPOutServer>("Srv", port, 1);
  SetRun(form, 1, 1, 0);
  EXPECT_TRUE(Run());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text,
            "Unzulässige Portnummer in TCPOutServer-BlockSrv oder TCP/IP-Protokoll nicht installiert!");
  EXPECT_EQ(ui.Boxes()[0].Caption, "Warnung");
}

TEST_F(TcpRun, MissingPeerThenOneStartedMidRun) {
  const int port = FreePort();
  auto* gate = Add(form, new TGate(&form, 2));
  std::unique_ptr<TPeer> peer;
  gate->OnStep = [&] {
    peer = std::make_unique<TPeer>("tcp_peer.py", std::vector<std::string>{"answer", std::to_string(port), "7"});
    ASSERT_EQ(peer->WaitReady(), port);
  };
  auto* client = AddBlock<TTCPInClient>("In", port, 1);
  client->TimeOut = 300;
  TStatusLog& status = Watch(*client);
  auto* probe = Probe(client, 1);
  SetRun(form, 1, 3, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(probe->Values[0], (std::vector<long double>{0, 0, 7, 7}));
  ASSERT_GE(status.Statuses.size(), 2u);
  EXPECT_TRUE(status.Statuses[0] == "Verbindungsfehler" || status.Statuses[0] == "Time Out" ||
              status.Statuses[0] == SocketErrorText(ECONNREFUSED))
      << status.Statuses[0];
  EXPECT_TRUE(Has(status.Statuses, "Verbindung aufgebaut"));
}

TEST_F(TcpRun, PeerClosingGivesServerClosedThenAReconnect) {
  TPeer peer("tcp_peer.py", {"closing", "0", "2"});
  const int port = peer.WaitReady();
  auto* client = AddBlock<TTCPInClient>("In", port, 1);
  TStatusLog& status = Watch(*client);
  auto* probe = Probe(client, 1);
  SetRun(form, 1, 3, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(probe->Values[0], (std::vector<long double>{1, 1, 1, 1}));
  const auto closed = std::find(status.Statuses.begin(), status.Statuses.end(), "Server geschlossen");
  ASSERT_NE(closed, status.Statuses.end()) << ::testing::PrintToString(status.Statuses);
  EXPECT_NE(std::find(closed, status.Statuses.end(), "Verbindung aufgebaut"), status.Statuses.end());
}

TEST_F(TcpRun, ZeroTimeOutEndsTheWaitAtOnce) {
  TPeer peer("tcp_peer.py", {"answer", "0", "1"});  // never answers "Receive"
  const int port = peer.WaitReady();
  auto* client = AddBlock<TTCPOutClient>("Out", port, 1);
  client->TimeOut = 0;
  TStatusLog& status = Watch(*client);
  SetRun(form, 1, 1, 0);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Has(status.Statuses, "Time Out"));
  EXPECT_EQ(client->StatusText, "Verbindung beendet");
}

TEST_F(TcpRun, ClientAndServerInOneDiagramExchangeStepByStep) {
  const int port = FreePort();
  auto* server = AddBlock<TTCPOutServer>("Srv", port, 1);
  blocks::test::Wire(form, Add(form, new TSignal(&form, [](long double t) { return 2 * t; })), 1, server, 1);
  auto* client = AddBlock<TTCPInClient>("In", port, 1);
  auto* probe = Probe(client, 1);
  SetRun(form, 1, 5, 0);
  ASSERT_TRUE(Run());
  ASSERT_EQ(probe->Values[0].size(), 6u);
  for (size_t k = 1; k < 6; ++k) EXPECT_EQ(probe->Values[0][k], 2.0L * k) << k;
}

// Counts the rounds of the form's socket dispatcher: each round asks every registered socket
// what it waits for. It waits for nothing itself, so it adds no event and shortens no sleep.
class TRoundCounter : public TPollable {
 public:
  int PollFd() const override { return -1; }
  short PollInterest() const override {
    ++Rounds;
    return 0;
  }
  void HandlePoll(short) override {}
  mutable int Rounds = 0;
};

// The data wait runs out after its fixed limit and says so; meanwhile it sleeps between socket
// events instead of asking again and again. A round that finds no event sleeps its full slice
// (up to 1000 ms for the core alone, 10 ms where the program's events are served as well), so
// a slower machine only gives fewer rounds; a spinning wait gives thousands.
TEST_F(TcpRun, ATimedOutWaitSleepsInsteadOfSpinning) {
  struct Row {
    const char* name;
    bool programEvents;  // the program's event pump hooked in
    int sliceMs;
  } rows[] = {{"the core alone", false, 1000}, {"with the program's events served", true, 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form.ClearModel();
    TPeer peer("tcp_peer.py", {"answer", "0", "1"});
    const int port = peer.WaitReady();
    ASSERT_GT(port, 0);
    auto* client = AddBlock<TTCPInClient>("In", port, 1);
    client->RequestCommand = "Gib";  // never answered: the data wait runs out
    TStatusLog& status = Watch(*client);
    int served = 0;
    if (row.programEvents) CouplingState(&form).ProcessPendingEvents = [&served] { ++served; };
    TRoundCounter rounds;
    CouplingState(&form).SocketEvents.Add(&rounds);
    SetRun(form, 1, 0, 0);
    const bool ran = Run();
    CouplingState(&form).SocketEvents.Remove(&rounds);
    CouplingState(&form).ProcessPendingEvents = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(Has(status.Statuses, "Time Out")) << ::testing::PrintToString(status.Statuses);
    EXPECT_EQ(peer.NextLine(), "request Gib");
    // The run's one data wait takes at most limit / slice sleeping rounds plus its last one or
    // two; the connection and the step add a handful.
    const int most = static_cast<int>(TTCPInClient::kDataWaitMs / row.sliceMs) + 2 + 20;
    EXPECT_LE(rounds.Rounds, most);
    if (row.programEvents) {
      EXPECT_GT(served, 0) << "the program's events wait while the block waits";
      EXPECT_LE(served, most);
    }
  }
}

}  // namespace
}  // namespace velix::coupling::test

namespace velix::coupling::test {
namespace {

TEST_F(TcpRun, TheSettingsMayRestrictTheServersToOneAddress) {
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = previous ? previous : "";
  fs::create_directories(dir / "config" / "Tessor Engineering");
  std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
      << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\TCP]\nListenAddress=127.0.0.2\n";
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  struct Case {
    const char* serverName;
    long double expected;
  } cases[] = {{"127.0.0.2", 2}, {"127.0.0.1", 0}};
  for (const Case& c : cases) {
    form.ClearModel();
    const int port = FreePort();
    auto* server = AddBlock<TTCPOutServer>("Srv", port, 1);
    blocks::test::Wire(form, Constant(2), 1, server, 1);
    auto* client = AddBlock<TTCPInClient>("In", port, 1);
    client->ServerName = c.serverName;
    client->TimeOut = 100;
    auto* probe = Probe(client, 1);
    SetRun(form, 1, 1, 0);
    ASSERT_TRUE(Run());
    EXPECT_EQ(probe->Values[0].back(), c.expected) << c.serverName;
  }
  if (previous) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace velix::coupling::test
